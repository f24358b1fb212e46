/*
 * Loads language texts or one kind of graphic into the hybrid module by way of the shared loader
 * window. The option buttons decide the route: Lauf passes texts to TexteLaden, and for a graphic
 * it gives GrafikLaden a reader that builds the exact file name of each item. Option_Click keeps
 * the language controls in step with that choice, and language texts are the preselection.
 */
#include "displaytext/frm_hybridmodul_load_display.h"

#include <initializer_list>

#include "displaytext/table_files.h"
#include "displaytext/table_paths.h"
#include "shell/application.h"
#include "state/programm.h"

namespace displaytext {

namespace {

constexpr int kHybridmodulTyp = 50;
constexpr ui::Twips kOptionB = 3500, kOptionH = 300;

// Ties an option button to its caption and graphic kind, so handler setup, layout and the run walk
// one table.
struct HybridOption {
    ui::OptionButton M_Hybridmodul_LoadDisplay::*knopf;
    const char* caption;
    Grafikart art;  // for the graphic options
};
// The graphic kind in the Sprach-Texte row is not used: Lauf returns for that option before its
// loop reads the table.
constexpr HybridOption kHybridOptionen[] = {
    {&M_Hybridmodul_LoadDisplay::SelectUniText, "Uni-Text", Grafikart::UniText},
    {&M_Hybridmodul_LoadDisplay::SelectLanguageText, "Sprach-Texte", Grafikart::UniText},
    {&M_Hybridmodul_LoadDisplay::SelectVollbild, "Bilder", Grafikart::Bild},
    {&M_Hybridmodul_LoadDisplay::SelectIcon16, "Icon 16x16", Grafikart::Icon16},
    {&M_Hybridmodul_LoadDisplay::SelectIcon32, "Icon 32x32", Grafikart::Icon32},
};

}  // namespace

M_Hybridmodul_LoadDisplay::M_Hybridmodul_LoadDisplay(ui::App& app, shell::Anwendung& anwendung)
    : Ladefenster(app, anwendung, "M_Hybridmodul_LoadDisplay") {
    for (const HybridOption& o : kHybridOptionen) (this->*o.knopf).OnClick = [this] { Option_Click(); };
}

void M_Hybridmodul_LoadDisplay::Design() {
    Ladefenster::Design();
    FrameSelect.SetCaption("");
    int n = 0;
    for (const HybridOption& o : kHybridOptionen) {
        ui::OptionButton& k = this->*o.knopf;
        k.SetCaption(o.caption);
        k.Move(100, 200 + n++ * (kOptionH + 50), kOptionB - 200, kOptionH);
    }
    // Rows are 350 apart from 200 down, so the five options end in a frame 200 + 1750 + 100 = 2050
    // high.
    FrameSelect.Move(0, 0, kOptionB, 200 + n * (kOptionH + 50) + 100);
}

void M_Hybridmodul_LoadDisplay::VorAuswahl() {
    SelectLanguageText.SetValue(true);
    // Called directly, so the language controls fit the preselection whether or not SetValue
    // raises a click.
    Option_Click();
}

void M_Hybridmodul_LoadDisplay::Option_Click() {
    const bool texte = SelectLanguageText.Value();
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&LabelSprache1, &Sprache1, &RestoreSprache})
        c->SetVisible(texte);
    // The flag needs a chosen language as well; -1 means none.
    ImageFlagge1.SetVisible(texte && p_.displaytext.SprachAuswahl1 != -1);
}

// The list has one entry, so the preselection can only be 0, for type 50, or -1 for none.
int M_Hybridmodul_LoadDisplay::ModelleFuellen() {
    Maschinentyp.AddItem(p_.maschine.TypNamenHybridmodul[1]);
    return p_.maschine.Maschinentyp == kHybridmodulTyp ? 0 : -1;
}

void M_Hybridmodul_LoadDisplay::Maschinentyp_Click() {
    Fertig.SetEnabled(false);
    if (Maschinentyp.ListIndex() < 0) return;
    Start.SetEnabled(true);
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(Maschinentyp.ListIndex());
    p_.auswahl.ModellOrdner = ModellOrdnerVon({Tabellenart::Hybridmodul});
    MaschineZeigen("hybridmodulmaschine_1_40.jpg");
}

std::string M_Hybridmodul_LoadDisplay::Tabellenpfad(int sprachindex) const {
    return TabellenPfad(p_, {Tabellenart::Hybridmodul, 0, Sprachgruppe::A, sprachindex});
}

void M_Hybridmodul_LoadDisplay::Lauf() {
    if (SelectLanguageText.Value()) {
        TexteLaden(VarianteVon(Tabellenart::Hybridmodul));
        return;
    }
    // The text option has already returned, so the first set button found here is a graphic one.
    // With no button set, nothing is loaded.
    for (const HybridOption& o : kHybridOptionen) {
        if (!(this->*o.knopf).Value()) continue;
        const Grafikform& form = GrafikformVon(o.art);
        const std::string ordner = TabellenOrdner(p_, {Tabellenart::Hybridmodul});
        const platform::HostEnv& env = a_.Env();
        // The uni-text item has no number in its name; other items carry ItemNummer between prefix
        // and ending. The folder is captured by copy, while form and env refer to objects outside
        // the reader.
        GrafikLaden(form, Paarregel::BeideOderKeins,
                    [&form, ordner, &env](int item) -> std::optional<Grafikbytes> {
                        const std::string name =
                            item == kUniTextItem
                                ? std::string(form.praefix) + form.endung
                                : std::string(form.praefix) + ItemNummer(item) + form.endung;
                        return TabelleLesen(env, ordner + name, form.groesse);
                    });
        return;
    }
}

void M_Hybridmodul_LoadDisplay::WeitereAnordnen(ui::Twips breite, ui::Twips /*hoehe*/) {
    AuswahlrahmenAnordnen(FrameSelect, breite);
}

}  // namespace displaytext
