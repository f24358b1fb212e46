#pragma once
// The program's shared state: everything that crosses windows, one instance per program.
//
// It lies below every layer that uses it: the running program owns one, each window and the
// engine get a reference to it, so a test that builds a fresh Programm starts from the state a
// freshly started program has. Its groups are plain data; their fields carry the system's names,
// widths and start values.
//
// What one window family alone uses lives in its folder (shell::Anwendung::Zustand holds it),
// what only the engine uses in comm/; the groups here are read by more than one floor.
//
// The tables make a Programm large (more than a megabyte): create it on the heap or as a
// static of main(), and pass it by reference. Copying is deleted so that no window holds a copy.
#include "state/addon_state.h"
#include "state/caption_store.h"
#include "state/detection_state.h"
#include "state/developer_state.h"
#include "state/display_text_state.h"
#include "state/engine_state.h"
#include "state/factory_state.h"
#include "state/file_state.h"
#include "state/firmware_state.h"
#include "state/install_paths.h"
#include "state/language_state.h"
#include "state/link_state.h"
#include "state/machine_identity.h"
#include "state/mailbox.h"
#include "state/message_box_state.h"
#include "state/mode_flags.h"
#include "state/module_table.h"
#include "state/parameter_images.h"
#include "state/parameter_selection.h"
#include "state/shell_state.h"
#include "state/status_state.h"
#include "state/tester_exchange.h"
#include "state/text_table.h"
#include "state/unfinished_runs.h"

namespace ui {
class App;
}

namespace state {

struct Programm {
    Programm() = default;
    Programm(const Programm&) = delete;
    Programm& operator=(const Programm&) = delete;

    // The form model whose windows post to the machine: the posting seam asks it which
    // window's code runs (comm/mailbox_sharing.h). nullptr where no windows run (the engine's
    // own tests): every post then counts as the same caller's.
    const ui::App* fenstermodell = nullptr;

    // --- machine communication ---
    state::Kommandopostfach postfach;      // the command mailbox and its answer fields
    state::Protokollzustand protokoll;     // telegram in flight, poll tick, seconds counters
    state::Erkennungszustand erkennung;    // detection and connect-routine flags
    state::Verbindungszustand verbindung;  // Online, offline test mode, routes, command set
    state::Modusflags modus;               // status bytes and mode flags
    state::Modultabelle module;            // bus configuration and identification tables
    state::Maschinenidentitaet maschine;   // family, machine type, type groups, name tables

    // --- application shell ---
    Installationspfade pfade;              // the fixed install tree
    Sprachzustand sprache;                 // program language and language file
    Dateizustand datei;                    // field reader and scratch paths
    Texttabelle texte;                     // texts from the language file
    Beschriftungsspeicher beschriftungen;  // captions of the windows from the language file
    Meldungszustand meldung;               // message box answer and activation flags
    Shellzustand shell;                    // supervisor mode, program end, screen scale, simulation

    // --- parameter editing ---
    state::Parameterabbilder abbilder;  // value images and their machine copies
    state::Parameterauswahl auswahl;    // chosen machine type and module

    // --- service windows ---
    state::Statuszustand status;                // bus-configuration stop flag
    state::Testeraustausch tester;              // tester output queue and stop flag
    state::Firmwarezustand firmware;            // download and converter flags
    state::Displaytextzustand displaytext;      // display-text loaders and editors
    state::Werkparameterzustand werkparameter;  // factory-parameter windows
    state::Anbausatzzustand anbausaetze;        // add-on windows
    state::Entwicklerzustand entwickler;        // developer switches and bus-monitor flags
    state::Schreiblaufbuch schreiblaeufe;       // writes on their way and those the line cut
};

}  // namespace state
