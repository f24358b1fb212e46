/*
 * Drives the start window in which a type entry and a language pick a display-text table. One
 * constant table gives each entry its table kind, model and picture; a second maps connected
 * machine types to entries. The click handlers store the choices in the shared program state, and
 * StandardWahl decides from them whether ok is enabled and the modal grid window opens. The last
 * list entry leaves for the Dravlon start window instead.
 */
#include "displaytext/frm_edit_texte.h"

#include <array>

#include "displaytext/display_languages.h"
#include "displaytext/frm_dravlon_edit_texte.h"
#include "displaytext/frm_edit1_texte.h"
#include "shell/application.h"
#include "state/programm.h"

namespace displaytext {

namespace {

// The type entries 0..7: list text (empty: from TypNamenStandard), table and picture.
struct Typeintrag {
    const char* text;
    Tabellenart art;
    int modell;
    const char* bild;
};

// The row number is both list index and stored choice, so moving a row also means changing
// kTypvorwahl. The row count must stay equal to kDravlonEintrag.
constexpr std::array<Typeintrag, 8> kTypeintraege{{
    {"", Tabellenart::Standardkopf, 0, "tv260_470_40.jpg"},
    {"", Tabellenart::Standardkopf, 1, "dorvanix_40.jpg"},
    {"", Tabellenart::Standardkopf, 2, "zw310_350_40.jpg"},
    {"", Tabellenart::Standardkopf, 3, "tv470_40.jpg"},
    {"ZW Mediumrange-Plimb", Tabellenart::Textdisplay, 0, "ZW270_260KJ_40.jpg"},
    {"TV350", Tabellenart::Grafikdisplay, 0, "T350K_Orvanex_40.jpg"},
    {"T24KL", Tabellenart::Grafikdisplay, 1, "T24KL_40.jpg"},
    {"TV470-Vonta", Tabellenart::Grafikdisplay, 2, "tv470_40.jpg"},
}};

struct Typvorwahl {
    int von, bis, eintrag;
};
constexpr Typvorwahl kTypvorwahl[] = {
    {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3},
    {100, 115, 4}, {150, 151, 5}, {160, 160, 6}, {170, 171, 7},
};

}  // namespace

std::optional<Tabellenwahl> StandardWahl(int eintrag, int sprachindex) {
    // Entry 8 fails the size test, so the Dravlon entry never yields a table here.
    if (eintrag < 0 || eintrag >= static_cast<int>(kTypeintraege.size()) || sprachindex < 0 ||
        sprachindex >= kSprachenAnzahl)
        return std::nullopt;
    const Typeintrag& e = kTypeintraege[static_cast<std::size_t>(eintrag)];
    return Tabellenwahl{e.art, e.modell, Sprachgruppe::A, sprachindex};
}

// Both ends of a range count: type 112 lies in 100 to 115 and gives entry 4, while 116 matches no
// range and gives -1.
int VorwahlFuerTyp(int maschinentyp) {
    for (const Typvorwahl& v : kTypvorwahl)
        if (maschinentyp >= v.von && maschinentyp <= v.bis) return v.eintrag;
    return -1;
}

frmEditTexte::frmEditTexte(ui::App& app, shell::Anwendung& anwendung)
    : Editorstartfenster(app, anwendung, "frmEditTexte") {}

void frmEditTexte::Design() {
    Editorstartfenster::Design();
    SetCaption("Display Texte editieren");
}

// Centres the lists: an inner width of 10500 leaves 6000 beside them, so they start at 3000.
ui::Twips frmEditTexte::ListenLinks(ui::Twips breite) const {
    return (breite - kListenBreite) / 2;
}

void frmEditTexte::AuswahlVorbereiten() {
    Grundzustand();
    p_.auswahl.MaschinenTypAuswahl = -1;
    p_.displaytext.SprachAuswahl1 = -1;
    ListeMaschinentyp.Clear();
    for (std::size_t i = 0; i < kTypeintraege.size(); ++i) {
        const std::string text = kTypeintraege[i].text;
        ListeMaschinentyp.AddItem(text.empty() ? p_.maschine.TypNamenStandard[i + 1] : text);
    }
    // Added after the eight table rows, so it lands on index 8, the value Maschinentyp_Click
    // compares with.
    ListeMaschinentyp.AddItem("T13N/T13F/T17F/T21F/T310F");
    ListeSprache.Clear();
    // Row and Sprachindex are the same number, which lets Sprache_Click store the list index
    // directly.
    for (int s = 0; s < kSprachenAnzahl; ++s) ListeSprache.AddItem(ListenEintrag(p_, s));
    // Stays last: the entry must exist before it is selected, and the click would otherwise have
    // its stored type reset to -1.
    if (MaschineDa()) {
        const int eintrag = VorwahlFuerTyp(p_.maschine.Maschinentyp);
        if (eintrag >= 0) ListeMaschinentyp.SetListIndex(eintrag);  // runs the type choice
    }
}

void frmEditTexte::Maschinentyp_Click() {
    const int eintrag = ListeMaschinentyp.ListIndex();
    if (eintrag < 0) return;
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(eintrag);
    // Has to return before the lookup below, because entry 8 lies past the last row of
    // kTypeintraege.
    if (eintrag == kDravlonEintrag) {
        a_.Fenster<DravlonEditTexte>().Show();
        Hide();
        return;
    }
    const Typeintrag& e = kTypeintraege[static_cast<std::size_t>(eintrag)];
    p_.auswahl.ModellOrdner = ModellOrdnerVon(Tabellenwahl{e.art, e.modell});
    MaschineZeigen(e.bild);
    OkFreigeben();
}

void frmEditTexte::Sprache_Click() {
    const int sprache = ListeSprache.ListIndex();
    if (sprache < 0) return;
    p_.displaytext.SprachAuswahl1 = static_cast<std::int16_t>(sprache);
    FlaggeZeigen(sprache);
    OkFreigeben();
}

void frmEditTexte::OkFreigeben() {
    ok.SetEnabled(StandardWahl(p_.auswahl.MaschinenTypAuswahl, p_.displaytext.SprachAuswahl1)
                      .has_value());
}

void frmEditTexte::ok_Click() {
    if (!StandardWahl(p_.auswahl.MaschinenTypAuswahl, p_.displaytext.SprachAuswahl1)) return;
    a_.Fenster<frmEdit1Texte>().Show(ui::ShowMode::Modal);
}

}  // namespace displaytext
