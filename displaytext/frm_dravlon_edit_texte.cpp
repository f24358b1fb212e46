/*
 * Runs the Dravlon start window as a chain of choices held in the shared program state. A model
 * reveals the language groups, a group fills the language list, and a language sets one of the two
 * group positions. DravlonWahl turns model and positions into a table or into nothing. Its answer
 * enables ok and is asked again before the modal grid window opens.
 */
#include "displaytext/frm_dravlon_edit_texte.h"

#include <array>

#include "displaytext/display_languages.h"
#include "displaytext/frm_dravlon_edit1_texte.h"
#include "shell/application.h"
#include "state/programm.h"

namespace displaytext {

namespace {

constexpr int kDravlonModelle = 6;
constexpr int kDravlonErsterTyp = 30;
constexpr int kErstesModell21 = 4;  // T21F and T310F hold 20-character records
constexpr std::array<const char*, kDravlonModelle> kDravlonBilder{
    "t13n.jpg", "t13f.jpg", "t17f.jpg", "t19k.jpg", "t21f.jpg", "t310f.jpg"};

}  // namespace

// Exactly one group must hold a valid position: both set or both unset makes a equal b and gives
// no table. Model 4 with positions -1 and 0 gives a Dravlon21 table, group B, position 0.
std::optional<Tabellenwahl> DravlonWahl(int modell, int gruppeA, int gruppeB) {
    if (modell < 0 || modell >= kDravlonModelle) return std::nullopt;
    const bool a = gruppeA >= 0 && gruppeA < kGruppenPositionen;
    const bool b = gruppeB >= 0 && gruppeB < kGruppenPositionen;
    if (a == b) return std::nullopt;
    return Tabellenwahl{modell < kErstesModell21 ? Tabellenart::Dravlon17 : Tabellenart::Dravlon21,
                        modell, a ? Sprachgruppe::A : Sprachgruppe::B, a ? gruppeA : gruppeB};
}

DravlonEditTexte::DravlonEditTexte(ui::App& app, shell::Anwendung& anwendung)
    : Editorstartfenster(app, anwendung, "DravlonEditTexte") {
    Sprachgruppe_A.OnClick = [this] { Sprachgruppe_Click(Sprachgruppe::A); };
    Sprachgruppe_B.OnClick = [this] { Sprachgruppe_Click(Sprachgruppe::B); };
}

void DravlonEditTexte::Design() {
    Editorstartfenster::Design();
    SetCaption("Display-Texte für Q-Kompakt Steuerung T13/T17/T21/T310 editieren");
    Sprachgruppe_A.SetCaption("Sprachgruppe A");
    Sprachgruppe_B.SetCaption("Sprachgruppe B");
    DisplayMaschine.Move(0, 0, 2250, 2250);  // the Dravlon pictures have 150 pixels
    FrameSprachgruppe.Move(0, 0, kListenBreite, 1000);
    Sprachgruppe_A.Move(200, 250, 2500, 300);
    Sprachgruppe_B.Move(200, 600, 2500, 300);
    FrameSprachgruppe.SetVisible(false);
    ListeSprache.SetVisible(false);
    LabelSprache.SetVisible(false);
}

// Reuses the left edge of the lists, so the frame lines up with them: an inner width of 9000 puts
// it at 3000.
void DravlonEditTexte::WeitereAnordnen(ui::Twips breite, ui::Twips hoehe) {
    FrameSprachgruppe.Move(ListenLinks(breite), hoehe * 0.22, kListenBreite, 1000);
}

void DravlonEditTexte::AuswahlVorbereiten() {
    Grundzustand();
    FrameSprachgruppe.SetVisible(false);
    ListeSprache.SetVisible(false);
    LabelSprache.SetVisible(false);
    // Comes after Grundzustand, which may have cleared the picture, so the first model's picture
    // shows even with no machine connected.
    MaschineZeigen(kDravlonBilder[0]);
    p_.auswahl.MaschinenTypAuswahl = -1;
    p_.displaytext.SprachAuswahl1 = -1;
    p_.displaytext.SprachAuswahl2 = -1;
    ListeMaschinentyp.Clear();
    // Name 0 is skipped: list entry 0 takes name 1, and so the list index is the model number.
    for (std::size_t i = 1; i <= kDravlonModelle; ++i)
        ListeMaschinentyp.AddItem(p_.maschine.TypNamenDravlon[i]);
    // Types 30 to 35 become entries 0 to 5, so type 33 selects entry 3. The selection stays last
    // because it needs the filled list and its click overwrites the model choice reset above.
    const int typ = p_.maschine.Maschinentyp;
    if (MaschineDa() && typ >= kDravlonErsterTyp && typ < kDravlonErsterTyp + kDravlonModelle)
        ListeMaschinentyp.SetListIndex(typ - kDravlonErsterTyp);  // runs the model choice
}

void DravlonEditTexte::Maschinentyp_Click() {
    const int modell = ListeMaschinentyp.ListIndex();
    if (modell < 0) return;
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(modell);
    p_.auswahl.ModellOrdner = ModellOrdnerVon(Tabellenwahl{Tabellenart::Dravlon17, modell});
    MaschineZeigen(kDravlonBilder[static_cast<std::size_t>(modell)]);
    FrameSprachgruppe.SetVisible(true);
    Sprachgruppe_A.SetValue(false);
    Sprachgruppe_B.SetValue(false);
    ListeSprache.SetVisible(false);
    LabelSprache.SetVisible(false);
    ImageFlagge.SetVisible(false);
    OkFreigeben();
}

// Keeps the group because the list holds only positions within it; Sprache_Click needs gruppe_ to
// turn a row into a stored choice and a flag.
void DravlonEditTexte::Sprachgruppe_Click(Sprachgruppe gruppe) {
    gruppe_ = gruppe;
    ListeSprache.Clear();
    for (int i = 0; i < kGruppenPositionen; ++i)
        ListeSprache.AddItem(ListenEintrag(p_, GruppenplatzVon(gruppe, i).sprachindex));
    ListeSprache.SetVisible(true);
    LabelSprache.SetVisible(true);
    ImageFlagge.SetVisible(false);
}

void DravlonEditTexte::Sprache_Click() {
    const int position = ListeSprache.ListIndex();
    if (position < 0) return;
    const auto p = static_cast<std::int16_t>(position);
    // Setting the other group's position to -1 keeps at most one of them valid, as DravlonWahl
    // requires. Row 2 in group B stores -1 and 2.
    p_.displaytext.SprachAuswahl1 = gruppe_ == Sprachgruppe::A ? p : std::int16_t{-1};
    p_.displaytext.SprachAuswahl2 = gruppe_ == Sprachgruppe::B ? p : std::int16_t{-1};
    FlaggeZeigen(GruppenplatzVon(gruppe_, position).sprachindex);
    OkFreigeben();
}

// Uses the same test as ok_Click and the grid window, so all three agree on what a complete choice
// is.
void DravlonEditTexte::OkFreigeben() {
    ok.SetEnabled(DravlonWahl(p_.auswahl.MaschinenTypAuswahl, p_.displaytext.SprachAuswahl1,
                              p_.displaytext.SprachAuswahl2)
                      .has_value());
}

void DravlonEditTexte::ok_Click() {
    if (!DravlonWahl(p_.auswahl.MaschinenTypAuswahl, p_.displaytext.SprachAuswahl1,
                     p_.displaytext.SprachAuswahl2))
        return;
    a_.Fenster<DravlonEdit1Texte>().Show(ui::ShowMode::Modal);
}

}  // namespace displaytext
