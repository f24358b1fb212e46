#pragma once
// Parameter value files (Wertdatei): the raw parameter block of one module, byte i of the file
// being row i of the block, with no header. The same layout serves for a module kind's default
// file ("standard" with the kind's extension), for the files a user saves from an editor and
// for the archive files of the factory-parameter windows.
//
// The helpers here are the only way the program reads and writes these files: reading never
// changes anything on disk; writing replaces the file whole and atomically, so a saved file
// holds exactly the block and a failed write leaves the old file as it was. Every editor's
// default writer uses them, and an editor hands them to the chooser (shell/frm_file_save_open.h)
// as its writer, so the chooser saves a file whose layout it does not know.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_error.h"
#include "platform/host_files.h"
#include "shell/frm_file_save_open.h"

namespace state {
struct Programm;
}

namespace shell {
class Anwendung;
}

namespace parameter {

// The file content of the current family (Steuerungsfamilie) from the in-memory images; `n` is
// the parameter count the editor hands to the chooser. No content: the family writes nothing
// (family 6 with a module type other than 1, or an unknown family).
//   0 standard                   ParameterWerte rows 0..31 of ModulTyp           32 bytes
//   1 hybrid                     HybridParameterAnzahl words, low byte first     156 bytes
//   2 compact                    KompaktWerte 0..CrcAnzahl-1                     32 or 42
//   3 Dravlon                    KompaktWerte 0..n-1                             n (128)
//   3 machine type 35, module 2  ParameterWerte rows 0..n of module type 2       n + 1
//   4 hybrid module, 5 STM32 head ParameterWerte rows 0..n of ModulTyp           33 or 264
//   6 STM32 compact, module 1    KompaktWerte 0..n, checksum at n                129
std::optional<platform::Bytes> WertdateiInhalt(const state::Programm& p, int n);

enum class Wertdateistand {
    Gelesen,  // the bytes asked for are there
    Fehlt,    // no such file
    ZuKurz,   // the file holds fewer bytes than asked for
};

struct Wertdateilesung {
    Wertdateistand stand = Wertdateistand::Fehlt;
    platform::Bytes bytes;    // the first n bytes when read
    std::size_t groesse = 0;  // the whole file's bytes, when there is a file
};

// Reads the first `n` bytes of the value file at a system path; nothing on disk changes.
Wertdateilesung WertdateiLesen(const shell::Anwendung& a, std::string_view systemPfad,
                               std::size_t n);

// Writes the value file at a system path whole and atomically, creating the missing folders
// of its path below the install root. A path outside the install root is refused (75).
platform::FileError WertdateiSchreiben(const shell::Anwendung& a, std::string_view systemPfad,
                                       const platform::Bytes& inhalt);

// The install root on the host: LaufwerkPfad + BasisOrdner.
std::string Installationswurzel(const shell::Anwendung& a);

// The writer an editor hands to the chooser: the content of the current family for the
// chooser's parameter count, written by WertdateiSchreiben.
shell::Wertdateischreiber WertdateischreiberVon(const shell::Anwendung& a);

}  // namespace parameter
