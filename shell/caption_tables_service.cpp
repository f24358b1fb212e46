// Caption tables of the service windows: groups 4 to 9, 12 (titles, buttons and column heads),
// 13, 15, 16 and 17.
#include "shell/caption_table_types.h"
#include "state/programm.h"

namespace shell::beschriftung {

using namespace state;

namespace {

using Fenster = std::initializer_list<const char*>;

// A row for exactly one record, without a writer. As von equals bis, the offset in Anwenden is 0
// and each target keeps the control index it was built with.
Zeile Eintrag(int index, std::vector<Beschriftungsziel> ziele) {
    return {index, index, std::move(ziele), {}};
}

// Joins two target lists so that one record can reach windows whose controls are spelt
// differently. The first list is taken by value and extended; duplicates are kept.
std::vector<Beschriftungsziel> Und(std::vector<Beschriftungsziel> a,
                                   const std::vector<Beschriftungsziel>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The window lists below are shared by several rows, so adding a window to one gives it every
// record that uses the list. Its controls must then bear the names those rows use.
constexpr Fenster kKonfiguration{"frmModulKonfig",           "M_KopfSTM32_Modulkonfig",
                                 "hybridKonfiguration",      "kompaktKonfiguration",
                                 "dravlonKonfiguration",     "M_Hybridmodul_Modulkonfig",
                                 "STM32_Kompakt_Modulkonfig"};

constexpr Fenster kEditoren{"frmparameter_modul", "M_KopfSTM32_Parameter_Modul",
                            "hybridParameter",    "kompaktParameter",
                            "DravlonParameter",   "STM32_Kompakt_Parameter"};

// Used by group 6 for the cancel button and by group 16 for the title and the command buttons, so
// a change here affects two groups.
constexpr Fenster kWerkparameter{
    "frmWerkparameter",           "hybridWerkparameter",         "kompaktWerkparameter",
    "dravlonWerkparameter",       "M_Hybridmodul_Werkparameter", "M_KopfSTM32_Werkparameter",
    "STM32_Kompakt_Werkparameter"};

// The factory-parameter windows whose cancel button group 8 names as well.
constexpr Fenster kWerkparameterOhneStandard{"hybridWerkparameter", "kompaktWerkparameter",
                                             "dravlonWerkparameter", "M_Hybridmodul_Werkparameter",
                                             "M_KopfSTM32_Werkparameter"};

// Download windows whose start and cancel buttons are spelt "Start" / "Abbruch" ...
constexpr Fenster kTextLader{"frmLoadTexte", "M_Hybridmodul_LoadDisplay",
                             "M_KopfSTM32_LoadDisplay"};
// ... and those that spell them "start" / "abbruch".
constexpr Fenster kUebrigeLader{
    "frmSoftwareUpdate",      "M_KopfSTM32_SoftwareUpdate", "frmServicemodulUpdate",
    "hybridsoftwaredownload", "hybridtextdownload",         "kompaktSoftwareDownload",
    "kompaktTextDownload",    "dravlonSoftwaredownload",    "dravlonTextDownload"};

// The windows that load the converter's images and ask about a damaged one.
constexpr Fenster kAbbildLader{"frmSoftwareUpdate", "M_KopfSTM32_SoftwareUpdate",
                               "M_Hybridmodul_SoftwareUpdate", "frmServicemodulUpdate"};

// For controls that are spelt the same in both loader lists, together twelve windows. Start and
// cancel can't go through here, because their spelling differs between the lists; group 7 joins
// those two by hand.
std::vector<Beschriftungsziel> InAllenLadern(const char* steuerelement) {
    return Und(CaptionIn(kTextLader, steuerelement), CaptionIn(kUebrigeLader, steuerelement));
}

constexpr Fenster kArchive{"frmErrorArchiv",          "hybridErrorArchiv",
                           "dravlonErrorArchiv",      "M_Hybridmodul_ErrorArchiv",
                           "M_KopfSTM32_ErrorArchiv", "STM32_KompaktErrorArchiv"};

constexpr Fenster kAddons{"frmAddons",
                          "M_KopfSTM32_Addons",
                          "M_KopfSTM32_Addons_T350K",
                          "M_KopfSTM32_Addons_T24KL",
                          "M_KopfSTM32_Addons_T470K",
                          "STM32_Kompakt_Addons",
                          "kompaktAddons",
                          "hybridAddons",
                          "dravlonAddons"};

// Compared with Steuerungsfamilie each time a counter record is applied, not when the table is
// built.
constexpr int kFamilieStm32Kompakt = 6;

// A counter label of DravlonBsZaehler that applies only in (or only outside) family 6, which
// shares the window with the Dravlon family but names its counters differently.
Zeile ZaehlerLabel(int index, int labelIndex, bool nurFamilie6) {
    // The row has no fixed targets, since the table is built once while the family can differ at
    // each application. The lambda captures the label index and the condition by value, because it
    // outlives this call.
    return {index, index, {}, [labelIndex, nurFamilie6](Programm& p, int, const std::string& text) {
                const bool familie6 = p.maschine.Steuerungsfamilie == kFamilieStm32Kompakt;
                // A record meant for the other case leaves the label alone, yet still counts as
                // applied because its row was found. In family 6, record 11 stops here and record
                // 15 sets label 0; in other families it is the reverse.
                if (familie6 != nurFamilie6) return;
                p.beschriftungen.Setzen(Caption("DravlonBsZaehler", "LabelBS", labelIndex), text);
            }};
}

// The add-on headline is record 2 followed by record 3, composed in one assignment from both
// parts, so it reads the same after every application whatever order the records come in.
Zeile AddonUeberschrift(int index, bool ersterTeil) {
    // The flag selects which half this record replaces; the other half stays as last stored. Both
    // halves must be kept in the text table, because each record brings only one of them.
    return {index, index, {}, [ersterTeil](Programm& p, int, const std::string& text) {
                (ersterTeil ? p.texte.AddonUeberschriftTeil1 : p.texte.AddonUeberschriftTeil2) =
                    text;
                // The halves are joined without a separator, so a space between them has to come
                // from the texts: "Add-" and "ons" give "Add-ons".
                const std::string ueberschrift =
                    p.texte.AddonUeberschriftTeil1 + p.texte.AddonUeberschriftTeil2;
                // The whole headline is set in every add-on window after either record. Until the
                // second one arrives, it combines the new half with the stored other half.
                for (const auto& ziel : CaptionIn(kAddons, "LabelHeadline")) {
                    p.beschriftungen.Setzen(ziel, ueberschrift);
                }
            }};
}

}  // namespace

// As in the other groups, the table is a local static: it is built at the first call, and the
// reference and the row pointers found in it stay valid afterwards. Indexes between the rows, such
// as 2 to 99 here, are unknown and count as bad records in this group.
const Tabelle& TabelleGruppe4() {
    static const Tabelle tabelle{
        Eintrag(1, TitelVon(kKonfiguration)),
        Eintrag(100, CaptionIn(kKonfiguration, "Abbruch")),
    };
    return tabelle;
}

// The title goes to more windows than the other records: the hybrid, compact and Dravlon editors
// take it too, although their headline and buttons come from group 6. The remaining rows serve
// only the two selection windows.
const Tabelle& TabelleGruppe5() {
    static const Tabelle tabelle{
        Eintrag(
            1, TitelVon({"frmparameter_auswahl", "M_KopfSTM32_Parameter_Auswahl", "hybridParameter",
                         "kompaktParameter", "DravlonParameter", "DravlonParameter_Auswahl"})),
        Eintrag(2, CaptionIn({"frmparameter_auswahl", "M_KopfSTM32_Parameter_Auswahl"},
                             "LabelMaschinentyp")),
        Eintrag(3, CaptionIn({"frmparameter_auswahl", "M_KopfSTM32_Parameter_Auswahl"},
                             "LabelModultyp")),
        Eintrag(100, CaptionIn({"frmparameter_auswahl", "M_KopfSTM32_Parameter_Auswahl"}, "ok")),
        Eintrag(101,
                CaptionIn({"frmparameter_auswahl", "M_KopfSTM32_Parameter_Auswahl"}, "abbruch")),
    };
    return tabelle;
}

// Record 105 covers two kinds of window, the parameter editors and the factory-parameter windows,
// since both spell the cancel button "Abbruch".
const Tabelle& TabelleGruppe6() {
    static const Tabelle tabelle{
        Eintrag(1, CaptionIn(kEditoren, "headline")),
        Eintrag(100, CaptionIn(kEditoren, "ReadMaschine")),
        Eintrag(101, CaptionIn(kEditoren, "ReadDatei")),
        Eintrag(102, CaptionIn(kEditoren, "ReadStandard")),
        Eintrag(103, CaptionIn(kEditoren, "WriteMaschine")),
        Eintrag(104, CaptionIn(kEditoren, "WriteDatei")),
        Eintrag(105, Und(CaptionIn(kEditoren, "Abbruch"), CaptionIn(kWerkparameter, "Abbruch"))),
    };
    return tabelle;
}

// Text loaders and software loaders share this group but have separate title records, 1 and 10.
// Most other records reach only windows that have the control, hence the short lists. Records 100
// and 102 join both spellings of the start and cancel buttons, so that one text serves all windows
// of the two loader lists.
const Tabelle& TabelleGruppe7() {
    static const Tabelle tabelle{
        // The Dravlon text and STM32 compact loaders have no title of their own: they take the
        // one of their kind rather than show the name the code knows them by.
        Eintrag(1, TitelVon({"frmLoadTexte", "M_Hybridmodul_LoadDisplay", "M_KopfSTM32_LoadDisplay",
                             "hybridtextdownload", "kompaktTextDownload", "dravlonTextDownload"})),
        Eintrag(2, InAllenLadern("LabelMaschinentyp")),
        Eintrag(3, CaptionIn(kTextLader, "LabelSprache1")),
        Eintrag(4, CaptionIn({"frmLoadTexte"}, "LabelSprache2")),
        Eintrag(5, CaptionIn(kTextLader, "RestoreSprache")),
        Eintrag(6, CaptionIn({"frmLoadTexte"}, "FastSpeed")),
        Eintrag(10, TitelVon({"frmSoftwareUpdate", "M_KopfSTM32_SoftwareUpdate",
                              "frmServicemodulUpdate", "hybridsoftwaredownload",
                              "M_Hybridmodul_SoftwareUpdate", "kompaktSoftwareDownload",
                              "dravlonSoftwaredownload", "STM32_Kompakt_SoftwareUpdate"})),
        Eintrag(11, InAllenLadern("MeldungOkButton")),
        Eintrag(12, CaptionIn(kAbbildLader, "MeldungJaButton")),
        Eintrag(13, CaptionIn(kAbbildLader, "MeldungNeinButton")),
        Eintrag(20, CaptionIn({"dravlonSoftwaredownload"}, "Leistungsmodul")),
        Eintrag(21, CaptionIn({"dravlonSoftwaredownload"}, "Bedienteil")),
        Eintrag(22, CaptionIn({"dravlonTextDownload"}, "Text")),
        Eintrag(23, CaptionIn({"dravlonTextDownload"}, "Grafik")),
        Eintrag(24, CaptionIn({"M_KopfSTM32_LoadDisplay"}, "SelectUniText")),
        Eintrag(25, CaptionIn({"M_KopfSTM32_LoadDisplay"}, "SelectLanguageText")),
        Eintrag(26, CaptionIn({"M_KopfSTM32_LoadDisplay"}, "SelectVollbild")),
        Eintrag(27, CaptionIn({"dravlonTextDownload"}, "Sprachgruppe_A")),
        Eintrag(28, CaptionIn({"dravlonTextDownload"}, "Sprachgruppe_B")),
        Eintrag(29, CaptionIn({"dravlonTextDownload"}, "AlleSprachen")),
        Eintrag(100, Und(CaptionIn(kTextLader, "Start"), CaptionIn(kUebrigeLader, "start"))),
        Eintrag(101, InAllenLadern("Fertig")),
        Eintrag(102, Und(CaptionIn(kTextLader, "Abbruch"), CaptionIn(kUebrigeLader, "abbruch"))),
    };
    return tabelle;
}

// Record 101 also addresses the cancel buttons of five factory-parameter windows, which record 105
// of group 6 names as well. Changing the text of only one of these records can therefore leave the
// two in conflict.
const Tabelle& TabelleGruppe8() {
    static const Tabelle tabelle{
        Eintrag(1, TitelVon({"frmEditTexte"})),
        Eintrag(2, CaptionIn({"frmEditTexte"}, "LabelMaschinentyp")),
        Eintrag(3, CaptionIn({"frmEditTexte"}, "LabelSprache")),
        Eintrag(100, CaptionIn({"frmEditTexte"}, "ok")),
        Eintrag(101, Und(CaptionIn({"frmEditTexte"}, "abbruch"),
                         CaptionIn(kWerkparameterOhneStandard, "Abbruch"))),
    };
    return tabelle;
}

// Both save buttons and the cancel button have rows of their own, with consecutive indexes but
// different control names. A range row would not fit, because it advances a control's index and
// not its name.
const Tabelle& TabelleGruppe9() {
    static const Tabelle tabelle{
        Eintrag(1, TitelVon({"frmEdit1Texte"})),
        Eintrag(2, CaptionIn({"frmEdit1Texte"}, "LabelDatei1")),
        Eintrag(3, CaptionIn({"frmEdit1Texte"}, "LabelDatei2")),
        Eintrag(100, CaptionIn({"frmEdit1Texte"}, "speichern")),
        Eintrag(101, CaptionIn({"frmEdit1Texte"}, "speichern_unter")),
        Eintrag(102, CaptionIn({"frmEdit1Texte"}, "abbruch")),
    };
    return tabelle;
}

// Only the fixed captions and the column heads are listed. An index without a row is not yet
// unknown here: BeschriftungAnwenden tries it as an error text next.
const Tabelle& TabelleGruppe12() {
    static const Tabelle tabelle{
        Eintrag(1, TitelVon(kArchive)),
        Eintrag(2, CaptionIn(kArchive, "RefreshButton")),
        Eintrag(3, CaptionIn(kArchive, "ErrorPuffDelButton")),
        {10,
         16,
         {},
         [](Programm& p, int index, const std::string& text) {
             // Records 10 to 16 fill columns 0 to 6, so record 12 goes to column 2. The row's
             // bounds are what keeps the subtraction within the array; widening them needs a
             // larger array.
             p.texte.FehlerTabellenKopf[static_cast<std::size_t>(index - 10)] = text;
         }},
    };
    return tabelle;
}

// DravlonBsZaehler has its own records from 10 on, as its labels differ from those of the other
// counter windows. Records 11 and 15 both aim at its label 0 and are told apart by the family.
// Record 14 sets label 3 in family 6 only, while 12 and 13 apply in every family.
const Tabelle& TabelleGruppe13() {
    static const Tabelle tabelle{
        Eintrag(1, TitelVon({"frmBsZaehler", "DravlonBsZaehler", "M_KopfSTM32_BsZaehler"})),
        Eintrag(2, CaptionIn({"frmBsZaehler", "M_KopfSTM32_BsZaehler"}, "LabelHeadline")),
        Eintrag(3, CaptionIn({"frmBsZaehler", "M_KopfSTM32_BsZaehler"}, "LabelBS", 0)),
        Eintrag(4, CaptionIn({"frmBsZaehler", "M_KopfSTM32_BsZaehler"}, "LabelBS", 1)),
        Eintrag(5, CaptionIn({"frmBsZaehler"}, "LabelBS", 2)),
        Eintrag(10, CaptionIn({"DravlonBsZaehler"}, "LabelHeadline")),
        ZaehlerLabel(11, 0, false),
        Eintrag(12, CaptionIn({"DravlonBsZaehler"}, "LabelBS", 1)),
        Eintrag(13, CaptionIn({"DravlonBsZaehler"}, "LabelBS", 2)),
        ZaehlerLabel(14, 3, true),
        ZaehlerLabel(15, 0, true),
        Eintrag(100, CaptionIn({"frmBsZaehler", "DravlonBsZaehler", "M_KopfSTM32_BsZaehler"},
                               "Restaurieren")),
        Eintrag(101, CaptionIn({"frmBsZaehler", "DravlonBsZaehler", "M_KopfSTM32_BsZaehler"},
                               "Abbruch")),
    };
    return tabelle;
}

// Records 2 and 3 have writers instead of targets, because each supplies half of one headline. The
// other rows write the same text to the same control of all nine add-on windows.
const Tabelle& TabelleGruppe15() {
    static const Tabelle tabelle{
        Eintrag(1, TitelVon(kAddons)),
        AddonUeberschrift(2, true),
        AddonUeberschrift(3, false),
        Eintrag(10, CaptionIn(kAddons, "LabelKopfAddon")),
        Eintrag(11, CaptionIn(kAddons, "LabelKopfCombo")),
        Eintrag(100, CaptionIn(kAddons, "CommandAbbruch")),
        Eintrag(101, CaptionIn(kAddons, "CommandAktivieren")),
    };
    return tabelle;
}

// Record 1 titles the windows. The command buttons form a control array and share one range row:
// record 10 goes to Command 0, 11 to 1 and 12 to 2. The target has to start at index 0 rather than
// at the default -1, or the shift would put record 11 on element 0.
const Tabelle& TabelleGruppe16() {
    static const Tabelle tabelle{
        Eintrag(1, TitelVon(kWerkparameter)),
        {10, 12, CaptionIn(kWerkparameter, "Command", 0), {}},
    };
    return tabelle;
}

// One window only, so the targets are written as single-element lists without the helpers for
// several windows. An index without a row is ignored in this group.
const Tabelle& TabelleGruppe17() {
    constexpr const char* kFenster = "Vonta_SerienNrEingabe";
    static const Tabelle tabelle{
        Eintrag(1, {Fenstertitel(kFenster)}),
        Eintrag(10, {Caption(kFenster, "LabelHeadline")}),
        Eintrag(11, {Caption(kFenster, "LabelMaterialnummer")}),
        Eintrag(12, {Caption(kFenster, "LabelSeriennummer")}),
        Eintrag(100, {Caption(kFenster, "Uebernehmen")}),
        Eintrag(101, {Caption(kFenster, "Abbruch")}),
    };
    return tabelle;
}

}  // namespace shell::beschriftung
