/*
 * Loads display texts or graphic files into an STM32 head by way of the shared loader window.
 * ModelleFuellen picks one type group by the machine's flags and keeps its first type in basis_.
 * Maschinentyp_Click adds the list index to it, stores the resulting type and derives
 * GrafikModell. That flag then steers Tabellenpfad and Lauf to the matching tables and locks the
 * graphic options on text-only models. For graphics, Lauf gives GrafikLaden a reader that searches
 * the folder for each item.
 */
#include "displaytext/frm_kopf_stm32_load_display.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <map>

#include "displaytext/table_files.h"
#include "displaytext/table_paths.h"
#include "platform/host_path.h"
#include "shell/application.h"
#include "state/programm.h"

namespace displaytext {

namespace {

constexpr ui::Twips kStmOptionB = 3500, kStmOptionH = 300;

struct Stm32Ladeoption {
    ui::OptionButton M_KopfSTM32_LoadDisplay::*knopf;
    const char* caption;
    Grafikart art;
    // False for the language texts alone, which stay selectable on every model and are skipped by
    // the graphic loop.
    bool grafik;
};
constexpr Stm32Ladeoption kStm32Optionen[] = {
    {&M_KopfSTM32_LoadDisplay::SelectUniText, "Uni-Text", Grafikart::UniText, true},
    {&M_KopfSTM32_LoadDisplay::SelectLanguageText, "Sprach-Texte", Grafikart::UniText, false},
    {&M_KopfSTM32_LoadDisplay::SelectVollbild, "Bilder", Grafikart::Bild, true},
    {&M_KopfSTM32_LoadDisplay::SelectIcon16, "Icon 16x16", Grafikart::Icon16, true},
    {&M_KopfSTM32_LoadDisplay::SelectIcon32, "Icon 32x32", Grafikart::Icon32, true},
    {&M_KopfSTM32_LoadDisplay::SelectIcon48, "Icon 48x48", Grafikart::Icon48, true},
    {&M_KopfSTM32_LoadDisplay::SelectIcon64, "Icon64x64", Grafikart::Icon64, true},
};

// The model list by the first type group flag set: its names and the type of its first entry.
struct Stm32Typgruppe {
    state::VbBool state::Maschinenidentitaet::*flagge;
    int basis;
    int anzahl;
};
// Order counts, since ModelleFuellen stops at the first group whose flag is set. A new group also
// needs a case in NamensListe and entries in the picture map.
constexpr Stm32Typgruppe kTypgruppen[] = {
    {&state::Maschinenidentitaet::TypGruppeZW_Medium, 100, 16},
    {&state::Maschinenidentitaet::TypGruppeT470K, 170, 2},
    {&state::Maschinenidentitaet::TypGruppeT350K, 150, 2},
    {&state::Maschinenidentitaet::TypGruppeT24KL, 160, 1},
};

// Keyed by machine type, that is base plus list index: index 3 in the group from 100 is type 103
// and shows ZW270_260KQaVemm_40.jpg. A type without an entry leaves the picture as it was.
const std::map<int, const char*> kStm32Bildstaemme{
    {100, "ZW270_260KJ"},      {101, "ZW270_260KY"},      {102, "ZW270_260KQa"},
    {103, "ZW270_260KQaVemm"}, {104, "ZW270_280KJ"},      {105, "ZW270_280KY"},
    {106, "ZW270_280KQa"},     {107, "ZW270_280KQaVemm"}, {108, "ZW290_300KJ"},
    {109, "ZW290_300KY"},      {110, "ZW290_300KQa"},     {111, "ZW290_300KTovel"},
    {112, "ZW270_260KNVX"},    {113, "ZW270_280KNVX"},    {114, "ZW290_300KNVX"},
    {115, "ZW290_300KTovel"},  {150, "T350K_Orvanex"},    {151, "T350K_Tellurn"},
    {160, "T24KL"},            {170, "TV470"},            {171, "TV470"},
};

// The graphic-display model of a type (the order of the "texte" tables' model folders).
int GrafikModellVon(int typ) { return typ >= 170 ? 2 : typ >= 160 ? 1 : 0; }

std::string KleinGeschrieben(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Names are read from index 1, so entry k takes name k + 1. Base 160 is served by the default
// branch.
const std::string& NamensListe(const state::Maschinenidentitaet& m, int basis, int k) {
    const std::size_t i = static_cast<std::size_t>(k + 1);
    switch (basis) {
        case 100: return m.TypNamenZW_Medium.at(i);
        case 170: return m.TypNamenT470K.at(i);
        case 150: return m.TypNamenT350K.at(i);
        default: return m.TypNamenT24KL.at(i);
    }
}

}  // namespace

std::optional<std::string> ErsteDateiNachMuster(const platform::HostEnv& env,
                                                 const std::string& ordner,
                                                 const std::string& stamm,
                                                 const std::string& endung) {
    const std::string s = KleinGeschrieben(stamm), e = KleinGeschrieben(endung);
    // With the error code, a folder that cannot be opened yields an empty iteration and so no
    // result, not an exception.
    std::error_code fehler;
    std::optional<std::string> beste;
    for (const auto& eintrag :
         std::filesystem::directory_iterator(platform::HostPath(env, ordner), fehler)) {
        if (!eintrag.is_regular_file(fehler)) continue;
        const std::string name = eintrag.path().filename().string();
        const std::string k = KleinGeschrieben(name);
        // The length test keeps stem and extension from sharing letters: stem "ab" with extension
        // "bc" must not accept "abc". It also keeps the subtraction below from wrapping around.
        if (k.size() < s.size() + e.size() || k.compare(0, s.size(), s) != 0 ||
            k.compare(k.size() - e.size(), e.size(), e) != 0)
            continue;
        // Directory order is unspecified, so the smallest lower-case name is kept to give a
        // repeatable result. The name is returned in its own spelling, which opening it needs
        // where case counts.
        if (!beste || k < KleinGeschrieben(*beste)) beste = name;
    }
    return beste;
}

M_KopfSTM32_LoadDisplay::M_KopfSTM32_LoadDisplay(ui::App& app, shell::Anwendung& anwendung)
    : Ladefenster(app, anwendung, "M_KopfSTM32_LoadDisplay") {
    for (const Stm32Ladeoption& o : kStm32Optionen) (this->*o.knopf).OnClick = [this] { Option_Click(); };
}

void M_KopfSTM32_LoadDisplay::Design() {
    Ladefenster::Design();
    FrameSelect.SetCaption("");
    int n = 0;
    for (const Stm32Ladeoption& o : kStm32Optionen) {
        ui::OptionButton& k = this->*o.knopf;
        k.SetCaption(o.caption);
        k.Move(100, 200 + n++ * (kStmOptionH + 50), kStmOptionB - 200, kStmOptionH);
    }
    // Seven rows of 350 plus the margins of 200 and 100 give a frame height of 2750.
    FrameSelect.Move(0, 0, kStmOptionB, 200 + n * (kStmOptionH + 50) + 100);
    // Until a type is clicked, the window counts as text-only.
    GrafikModell = false;
}

void M_KopfSTM32_LoadDisplay::VorAuswahl() {
    SelectLanguageText.SetValue(true);
    Option_Click();
}

void M_KopfSTM32_LoadDisplay::Option_Click() {
    const bool texte = SelectLanguageText.Value();
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&LabelSprache1, &Sprache1, &RestoreSprache})
        c->SetVisible(texte);
    ImageFlagge1.SetVisible(texte && p_.displaytext.SprachAuswahl1 != -1);
}

// Type 151 with the T350K flag set gives base 150 and entry 1. A type outside the chosen group
// still fills the list but preselects nothing. With no flag set the list gets no names and basis_
// keeps its value.
int M_KopfSTM32_LoadDisplay::ModelleFuellen() {
    for (const Stm32Typgruppe& g : kTypgruppen) {
        if (!state::Gesetzt(p_.maschine.*g.flagge)) continue;
        basis_ = g.basis;
        for (int k = 0; k < g.anzahl; ++k) Maschinentyp.AddItem(NamensListe(p_.maschine, g.basis, k));
        const int eintrag = p_.maschine.Maschinentyp - g.basis;
        return eintrag >= 0 && eintrag < g.anzahl ? eintrag : -1;
    }
    return -1;
}

void M_KopfSTM32_LoadDisplay::Maschinentyp_Click() {
    Fertig.SetEnabled(false);
    if (Maschinentyp.ListIndex() < 0) return;
    // A run needs a language too; while none is chosen, this click leaves the button as it is.
    if (p_.displaytext.SprachAuswahl1 != -1) Start.SetEnabled(true);
    const int typ = basis_ + Maschinentyp.ListIndex();
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(typ);
    p_.auswahl.ModellOrdner = "Modul_STM32\\";
    const auto stamm = kStm32Bildstaemme.find(typ);
    if (stamm != kStm32Bildstaemme.end()) MaschineZeigen(std::string(stamm->second) + "_40.jpg");
    // One comparison is enough: the text-only group ends at 115, and the graphic groups start at
    // 150, 160 and 170.
    GrafikModell = typ >= 150;
    for (const Stm32Ladeoption& o : kStm32Optionen)
        (this->*o.knopf).SetEnabled(!o.grafik || GrafikModell);
}

// Text-only models share model 0, while graphic types 150/151, 160 and 170/171 use models 0, 1 and
// 2. The stored choice must already be a machine type, so Maschinentyp_Click has to run first.
std::string M_KopfSTM32_LoadDisplay::Tabellenpfad(int sprachindex) const {
    if (!GrafikModell)
        return TabellenPfad(p_, {Tabellenart::Textdisplay, 0, Sprachgruppe::A, sprachindex});
    return TabellenPfad(p_, {Tabellenart::Grafikdisplay,
                             GrafikModellVon(p_.auswahl.MaschinenTypAuswahl), Sprachgruppe::A,
                             sprachindex});
}

void M_KopfSTM32_LoadDisplay::Lauf() {
    if (SelectLanguageText.Value()) {
        // The variant follows the same flag as Tabellenpfad, so the block layout fits the tables
        // being read.
        TexteLaden(VarianteVon(GrafikModell ? Tabellenart::Grafikdisplay : Tabellenart::Textdisplay));
        return;
    }
    for (const Stm32Ladeoption& o : kStm32Optionen) {
        if (!o.grafik || !(this->*o.knopf).Value()) continue;
        const Grafikform& form = GrafikformVon(o.art);
        // The path joins data folder, model folder and the graphic kind's own folder. File names
        // are appended without a separator, so the result has to end in one.
        const std::string ordner =
            p_.pfade.MaschinendatenPfad +
            ModellOrdnerVon({Tabellenart::Grafikdisplay,
                             GrafikModellVon(p_.auswahl.MaschinenTypAuswahl)}) +
            form.ordner;
        const platform::HostEnv& env = a_.Env();
        // The reader looks up each item when it is called. The uni-text item searches by prefix
        // alone, the others by prefix and number, and an item with no matching file returns
        // nothing.
        GrafikLaden(form, Paarregel::ZweitesNullen,
                    [&form, ordner, &env](int item) -> std::optional<Grafikbytes> {
                        const std::string stamm =
                            item == kUniTextItem ? std::string(form.praefix)
                                                 : std::string(form.praefix) + ItemNummer(item);
                        const auto name = ErsteDateiNachMuster(env, ordner, stamm, form.endung);
                        if (!name) return std::nullopt;
                        return TabelleLesen(env, ordner + *name, form.groesse);
                    });
        return;
    }
}

// The frame is placed from the width alone, so the height is ignored.
void M_KopfSTM32_LoadDisplay::WeitereAnordnen(ui::Twips breite, ui::Twips /*hoehe*/) {
    AuswahlrahmenAnordnen(FrameSelect, breite);
}

}  // namespace displaytext
