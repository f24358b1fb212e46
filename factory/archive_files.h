#pragma once
// The files of the factory-parameter windows: the factory file "standard" and the archive file
// "archiv", each with the module kind's extension, holding one module's block in the raw
// value-file form of parameter/value_files.h.
//
// Reading goes through parameter::WertdateiLesen and never changes the disk: a missing file or
// one shorter than the module's size is a failure and stays as it was. Writing goes through
// parameter::WertdateiSchreiben, whole and atomic, so a file holds exactly the module's bytes
// and a failed or refused write leaves the old file whole. An existing file with content is
// replaced only after the question (15, 10).
#include <cstddef>
#include <optional>
#include <string>

#include "platform/host_files.h"

namespace shell {
class Anwendung;
}

namespace factory {

// How a module's file is read: its size, and whether its last byte must be the block checksum
// of the bytes before it (a file without that byte cannot pass).
struct Dateiform {
    std::size_t groesse = 0;
    bool pruefsumme = false;
};

enum class Dateilesung {
    Gelesen,
    Fehlt,             // missing or shorter than the size
    PruefsummeFalsch,  // the checksum byte does not match
};

struct Dateiinhalt {
    Dateilesung stand = Dateilesung::Fehlt;
    platform::Bytes bytes;  // the first `groesse` bytes when read
};

// Reads a module's file at a system path.
Dateiinhalt ModuldateiLesen(const shell::Anwendung& a, const std::string& pfad,
                            const Dateiform& form);

// Writes a module's file at a system path. A file that exists with content is replaced only
// when the technician answers yes to (15, 10); no, a closed box or a failed write give false.
bool ModuldateiSchreiben(shell::Anwendung& a, const std::string& pfad,
                         const platform::Bytes& inhalt);

}  // namespace factory
