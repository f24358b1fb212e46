#pragma once
// A battery table read from its text, as the add-on windows read the table's file.
#include <string>

#include "addons/battery_table_reader.h"
#include "platform/host_files.h"
#include "shell/text_file_reader.h"
#include "state/file_state.h"

namespace addontest {

inline addons::Tabellenlesung TabelleAusText(const std::string& inhalt,
                                             const addons::Tabellenregeln& regeln) {
    shell::Textdatei datei{platform::Bytes(inhalt.begin(), inhalt.end())};
    state::Dateizustand feld;
    return addons::TabelleLesen(datei, regeln, feld);
}

}  // namespace addontest
