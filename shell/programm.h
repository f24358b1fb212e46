#pragma once
// The program's shared state: everything that crosses windows, one instance per program.
//
// The shell owns it because the shell starts and ends the program and opens every window; each
// window and the engine get a reference to it, so a test that builds a fresh Programm starts
// from the state a freshly started program has. The groups live with the subsystem that owns
// them; their fields carry the system's names, widths and start values.
//
// The tables make a Programm large (more than a megabyte): create it on the heap or as a
// static of main(), and pass it by reference. Copying is deleted so that no window holds a copy.
#include "addons/addon_state.h"
#include "comm/detection_state.h"
#include "comm/engine_state.h"
#include "comm/link_state.h"
#include "comm/machine_identity.h"
#include "comm/mailbox.h"
#include "comm/mode_flags.h"
#include "comm/module_table.h"
#include "diagnostics/developer_state.h"
#include "diagnostics/recording_settings.h"
#include "displaytext/display_text_state.h"
#include "factory/factory_state.h"
#include "firmware/firmware_state.h"
#include "parameter/edit_state.h"
#include "parameter/parameter_images.h"
#include "parameter/parameter_lists.h"
#include "parameter/parameter_selection.h"
#include "shell/caption_store.h"
#include "shell/file_state.h"
#include "shell/install_paths.h"
#include "shell/language_state.h"
#include "shell/message_box_state.h"
#include "shell/shell_state.h"
#include "shell/text_table.h"
#include "status/status_state.h"
#include "tester/slot_table.h"
#include "tester/tester_exchange.h"

namespace shell {

struct Programm {
    Programm() = default;
    Programm(const Programm&) = delete;
    Programm& operator=(const Programm&) = delete;

    // --- machine communication ---
    comm::Kommandopostfach postfach;      // the command mailbox and its answer fields
    comm::Protokollzustand protokoll;     // telegram in flight, poll tick, seconds counters
    comm::Erkennungszustand erkennung;    // detection and connect-routine flags
    comm::Verbindungszustand verbindung;  // Online, offline test mode, routes, command set
    comm::Modusflags modus;               // status bytes and mode flags
    comm::Modultabelle module;            // bus configuration and identification tables
    comm::Maschinenidentitaet maschine;   // family, machine type, type groups, name tables

    // --- application shell ---
    Installationspfade pfade;   // the fixed install tree
    Sprachzustand sprache;      // program language and language file
    Dateizustand datei;         // field reader and scratch paths
    Texttabelle texte;          // texts from the language file
    Beschriftungsspeicher beschriftungen;  // captions of the windows from the language file
    Meldungszustand meldung;    // message box answer and activation flags
    Shellzustand shell;         // supervisor mode, program end, screen scale, simulation

    // --- parameter editing ---
    parameter::Parameterabbilder abbilder;    // value images and their machine copies
    parameter::Parameterlisten listen;        // parameter descriptions and display texts
    parameter::Parameterauswahl auswahl;      // chosen machine type and module
    parameter::Editierzustand editierung;     // editing state of the open editor

    // --- service windows ---
    status::Statuszustand status;                   // bus-configuration stop flag
    tester::Slottabelle slots;                      // tester slot table
    tester::Testeraustausch tester;                 // tester output queue and stop flag
    firmware::Firmwarezustand firmware;             // download and converter flags
    displaytext::Displaytextzustand displaytext;    // display-text loaders and editors
    factory::Werkparameterzustand werkparameter;    // factory-parameter windows
    addons::Anbausatzzustand anbausaetze;           // add-on windows
    diagnostics::Entwicklerzustand entwickler;      // developer switches and bus-monitor flags
    diagnostics::Messwertaufzeichnung aufzeichnung; // measured-value recording
};

}  // namespace shell
