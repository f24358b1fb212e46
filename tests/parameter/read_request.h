#pragma once
// A list read as an editor asks for it, for the list tests.
#include "parameter/parameter_list_reader.h"
#include "parameter/parameter_lists.h"
#include "state/file_state.h"

namespace parametertest {

inline parameter::Leseauftrag Auftrag(parameter::Listenart art, int anzahl = 0, int bereich = 0,
                                      int crc = 0, bool can = false) {
    parameter::Leseauftrag a;
    a.art = art;
    a.parameterAnzahl = anzahl;
    a.bereich = bereich;
    a.crcAnzahl = crc;
    a.canGewuenscht = can;
    return a;
}

// What a read fills: the lists and the field reader's state, fresh as in a new program.
struct Leseziel {
    parameter::Parameterlisten listen;
    state::Dateizustand datei;
};

}  // namespace parametertest
