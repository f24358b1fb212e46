#pragma once
// The files of the factory-parameter windows: the factory file "standard" and the archive file
// "archiv", each with the module kind's extension, holding one module's block in the raw
// value-file form of parameter/value_files.h.
//
// Reading goes through parameter::WertdateiLesen and never changes the disk: a missing file or
// one shorter than the module's size is a failure and stays as it was. Before an archive is
// loaded its files are looked at (ArchivdateiPruefen): one of another size than its module's, or
// whose checksum byte does not match where the block has one, is named to the technician. Writing
// goes through parameter::WertdateiSchreiben, whole and atomic, so a file holds exactly the
// module's bytes and a failed or refused write leaves the old file whole. An existing file with
// content is replaced only after the question (15, 10).
#include <cstddef>
#include <optional>
#include <string>

#include "platform/host_files.h"

namespace shell {
class Anwendung;
}

namespace factory {

// The last byte of a module's file as the block's checksum byte over the bytes before it.
enum class Pruefsummenbyte {
    Keines,    // the block has none
    Verlangt,  // a file whose byte does not match is not read
    Gefragt,   // such a file is read, but only after the technician's yes (ArchivdateiPruefen)
};

// How a module's file is read: its size and its checksum byte.
struct Dateiform {
    std::size_t groesse = 0;
    Pruefsummenbyte pruefsumme = Pruefsummenbyte::Keines;
};

enum class Dateilesung {
    Gelesen,
    Fehlt,             // missing or shorter than the size
    PruefsummeFalsch,  // the checksum byte does not match where it must
};

struct Dateiinhalt {
    Dateilesung stand = Dateilesung::Fehlt;
    platform::Bytes bytes;  // the first `groesse` bytes when read
};

// What an archive file holds against its module's block, looked at before anything is written.
enum class Archivbefund {
    Passt,       // the module's size, and its checksum byte matches where the block has one
    Fehlt,       // no file: the archive holds nothing for the module
    Groesse,     // another size than the module's
    Pruefsumme,  // the module's size, but its checksum byte does not match
};

struct Archivpruefung {
    Archivbefund befund = Archivbefund::Fehlt;
    std::size_t groesse = 0;  // the file's bytes
};

// Looks at a module's archive file at a system path; nothing on disk changes.
Archivpruefung ArchivdateiPruefen(const shell::Anwendung& a, const std::string& pfad,
                                  const Dateiform& form);

// Reads a module's file at a system path.
Dateiinhalt ModuldateiLesen(const shell::Anwendung& a, const std::string& pfad,
                            const Dateiform& form);

// Writes a module's file at a system path. A file that exists with content is replaced only
// when the technician answers yes to (15, 10); no, a closed box or a failed write give false.
bool ModuldateiSchreiben(shell::Anwendung& a, const std::string& pfad,
                         const platform::Bytes& inhalt);

}  // namespace factory
