// Caption tables of the main window and the shell dialogs: groups 1, 3, 10 and 14.
#include "shell/caption_table_types.h"
#include "shell/caption_tables.h"
#include "state/programm.h"

namespace shell::beschriftung {

using namespace state;

namespace {

constexpr const char* kHaupt = "frmService";
constexpr const char* kPasswort = "frmPassworteingabe";
constexpr const char* kMeldung = "frmMeldung";

// One record can name several menu items, because the same function has a separate item per
// machine family. All of them are in the main window and receive the same text.
Zeile Menue(int index, std::initializer_list<const char*> menues) {
    Zeile zeile{index, index, {}, {}};
    for (const char* menue : menues) zeile.ziele.push_back(Caption(kHaupt, menue));
    return zeile;
}

// Stores the name in the shared text table and sets no caption itself. The family number is
// captured because it does not follow from the record index.
Zeile Familienname(int index, int familie) {
    return {index, index, {}, [familie](Programm& p, int, const std::string& text) {
                p.texte.SteuerungsNamen[static_cast<std::size_t>(familie)] = text;
            }};
}

// A status bar panel is addressed by its key and not by a control index, so panels can't share a
// range row even where their records are consecutive.
Zeile Panel(int index, const char* schluessel) {
    return {index, index, {PanelTooltip(kHaupt, "sbrStatus", schluessel)}, {}};
}

// Accepted indexes that change nothing.
Zeile Nichts(int von, int bis) { return {von, bis, {}, {}}; }

}  // namespace

const Tabelle& TabelleGruppe1() {
    // The lambda runs once, at the first call, and fills the table row by row. Group 1 treats an
    // index without a row as a bad record, so each index a language file may contain needs a row
    // here.
    static const Tabelle tabelle = [] {
        Tabelle t;
        // The title carries the program version and the machine's version suffix behind the text.
        t.push_back({0, 0, {}, [](Programm& p, int, const std::string& text) {
                         // Stored without the version, which is only added for the window title in
                         // the next step; the message box uses the bare text too.
                         p.texte.HauptfensterTitelText = text;
                         p.beschriftungen.Setzen(Fenstertitel(kHaupt),
                                                 HauptfensterTitel(text, p.maschine.VersionsText));
                         // The message box is titled with the program's name in the language.
                         p.beschriftungen.Setzen(Fenstertitel(kMeldung), text);
                     }});
        // In the online simulation the family label keeps the simulation's caption.
        t.push_back({1, 1, {}, [](Programm& p, int, const std::string& text) {
                         // Returning before both assignments leaves the shared text as unchanged
                         // as the caption. The record still counts as applied.
                         if (state::Gesetzt(p.shell.OnlineSimulationMode)) return;
                         p.beschriftungen.Setzen(Caption(kHaupt, "LabelSteuerung"), text);
                         p.texte.LabelSteuerungText = text;
                     }});
        // Record and family number do not keep a constant distance: 2 to 5 give families 0 to 3,
        // but 6 and 7 give 5 and 6, and family 4 comes from record 8. This is why each name has
        // its own row instead of a range.
        t.push_back(Familienname(2, 0));
        t.push_back(Familienname(3, 1));
        t.push_back(Familienname(4, 2));
        t.push_back(Familienname(5, 3));
        t.push_back(Familienname(6, 5));
        t.push_back(Familienname(7, 6));
        // The hybrid module's name, so that its family label is not left empty.
        t.push_back(Familienname(8, 4));
        // Goes only to the shared text, so applying this record alone changes no window.
        t.push_back({19, 19, {}, [](Programm& p, int, const std::string& text) {
                         p.texte.SteuerungOfflineText = text;
                     }});
        t.push_back(Menue(20, {"mnuDatei"}));
        t.push_back(Menue(21, {"mnuFileExit"}));
        t.push_back(Menue(30, {"mnuEinstellung"}));
        t.push_back(Menue(31, {"mnuParaSeriell"}));
        t.push_back(Menue(32, {"mnuBetrieb"}));
        // Without this row, records 33 to 36 would be reported as errors, although they have no
        // control to write to. Records 85 to 88 below are accepted for the same reason.
        t.push_back(Nichts(33, 36));
        t.push_back(Menue(37, {"mnuofflinemode"}));
        t.push_back(Menue(50, {"mnuService"}));
        t.push_back(Menue(51, {"mnuBuskonfiguration", "mnuhybridkonfiguration",
                               "mnukompaktkonfiguration", "mnuDravlonKompaktkonfiguration"}));
        t.push_back(Menue(52, {"mnumodparameter", "mnuhybridmodparameter", "mnukompaktmodparameter",
                               "mnuDravlonKompaktparameter"}));
        t.push_back(Menue(53, {"mnuLoadDisplaytexte", "mnuHybridLoadTexte", "mnuKompaktLoadTexte",
                               "mnuDravlonKompaktLoadTexte"}));
        t.push_back(Menue(54, {"mnuLoadSoftware", "mnuHybridLoadSoftware", "mnuKompaktLoadSoftware",
                               "mnuDravlonKompaktLoadSoftware"}));
        t.push_back(Menue(
            55, {"mnuAddons", "mnuKompaktAddons", "mnuHybridAddons", "mnuDravlonAnbausätze"}));
        t.push_back(Menue(56, {"mnuFehlerarchiv", "mnuHybridFehlerArchiv",
                               "mnuDravlonKompaktFehlerArchiv", "mnuStm32KompaktFehlerarchiv"}));
        t.push_back(Menue(57, {"mnuTestermode", "mnuDravlonTestermode", "mnuHybridTestermode",
                               "mnuStm32KompaktMaschinentestfunktion"}));
        t.push_back(Menue(58, {"mnuSpezialFunktionen", "mnuDravlonSpezialFunktionen",
                               "mnuStm32KompaktSpezialFunktionen"}));
        t.push_back(Menue(59, {"mnuwerkparameter", "mnuhybridwerkparameter",
                               "mnukompaktwerkparameter", "mnudravlonwerkparameter"}));
        t.push_back(Menue(60, {"mnuBS", "mnuStm32KompaktBsZaehler"}));
        t.push_back(Menue(61, {"mnuBSread"}));
        t.push_back(Menue(62, {"mnuBSwrite"}));
        t.push_back(Menue(63, {"mnuEraseEeprom"}));
        t.push_back(Menue(64, {"mnuServicezaehler", "mnuDravlonServicezaehler"}));
        t.push_back(
            Menue(65, {"mnuseriennummer", "mnuDravlonSeriennummer", "mnuStm32KompakSeriennummer"}));
        t.push_back(Menue(80, {"mnuzusatz"}));
        t.push_back(Menue(81, {"mnudisplayedit"}));
        t.push_back(Menue(82, {"mnupasswort"}));
        t.push_back(Menue(83, {"mnupasswortenter"}));
        t.push_back(Menue(84, {"mnupasswortedit"}));
        t.push_back(Nichts(85, 88));
        t.push_back(Menue(90, {"mnuhilfe"}));
        t.push_back(Menue(91, {"mnuDravlonBS"}));
        t.push_back(Menue(92, {"mnuDravlonEeprom"}));
        // Eight tool tips for one control array: record 100 belongs to element 0 and record 107 to
        // element 7.
        t.push_back({100, 107, {Tooltip(kHaupt, "Imagetool", 0)}, {}});
        // A row of its own, because this is another control that starts at element 0. Within the
        // range above, record 108 would be shifted to Imagetool 8.
        t.push_back({108, 108, {Tooltip(kHaupt, "DisplayComputer", 0)}, {}});
        t.push_back({119, 119, {Tooltip(kHaupt, "Label_on_offline")}, {}});
        t.push_back(Panel(120, "Status"));
        t.push_back(Panel(121, "Mode"));
        t.push_back(Panel(122, "StatB0"));
        t.push_back(Panel(123, "StatB1"));
        t.push_back(Panel(124, "StatB2"));
        t.push_back(Panel(125, "StatB3"));
        t.push_back(Panel(126, "StatB4"));
        t.push_back(Panel(127, "AnzKommWied"));
        t.push_back(Panel(128, "Message"));
        // Eighteen elements, 0 to 17: record 135 has offset 5 and sets the tool tip of ImageFlagge
        // 5.
        t.push_back({130, 147, {Tooltip(kHaupt, "ImageFlagge", 0)}, {}});
        t.push_back({200, 200, {Caption(kPasswort, "ok")}, {}});
        t.push_back({201, 201, {Caption(kPasswort, "abbruch")}, {}});
        t.push_back({202, 202, {Fenstertitel(kPasswort)}, {}});
        t.push_back({203, 203, {Caption(kPasswort, "Label1")}, {}});
        t.push_back({204, 204, {Caption(kPasswort, "Label11")}, {}});
        t.push_back({205, 205, {Caption(kPasswort, "Label2")}, {}});
        // These are visible captions, unlike the tool tips of the ranges above. Records 300 to 309
        // go to Labeltool 0 to 9.
        t.push_back({300, 309, {Caption(kHaupt, "Labeltool", 0)}, {}});
        return t;
    }();
    return tabelle;
}

// All rows belong to one window. An index outside them, such as 3, makes the record a bad one, as
// in group 1.
const Tabelle& TabelleGruppe3() {
    static const Tabelle tabelle{
        {1, 1, {Fenstertitel("frmEinstellung")}, {}},
        {2, 2, {Caption("frmEinstellung", "LabelComPort")}, {}},
        {100, 100, {Caption("frmEinstellung", "ok")}, {}},
        {101, 101, {Caption("frmEinstellung", "abbruch")}, {}},
        {102, 102, {Caption("frmEinstellung", "autosearch")}, {}},
    };
    return tabelle;
}

// There is no row for index 100. Unlike in group 3, such a gap does no harm: a record with an
// unknown index is ignored in this group.
const Tabelle& TabelleGruppe10() {
    static const Tabelle tabelle{
        {1, 1, {Caption("File_SaveOpen", "LabelVerzeichnisNeu")}, {}},
        {2, 2, {Caption("File_SaveOpen", "LabelDateiNeu")}, {}},
        {3, 3, {Caption("File_SaveOpen", "LabelDateiTyp")}, {}},
        {101, 101, {Caption("File_SaveOpen", "Abbruch")}, {}},
        {102, 102, {Caption("File_SaveOpen", "VerzeichnisCreate")}, {}},
        {103, 103, {Caption("File_SaveOpen", "VerzeichnisDelete")}, {}},
        {104, 104, {Caption("File_SaveOpen", "FileDelete")}, {}},
    };
    return tabelle;
}

// One range row serves the three buttons, so their order in the control array must match the
// record order: record 1 goes to Button 0 and record 3 to Button 2. The title of this window comes
// from record 0 of group 1.
const Tabelle& TabelleGruppe14() {
    // The message box's buttons: OK, yes, no.
    static const Tabelle tabelle{
        {1, 3, {Caption(kMeldung, "Button", 0)}, {}},
    };
    return tabelle;
}

}  // namespace shell::beschriftung
