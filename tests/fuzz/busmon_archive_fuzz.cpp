// Any file as the bus monitor's archive: the viewer finds records only where five 0xAA bytes
// stand, no record is longer than a ring or runs past the file, and each decodes by the
// viewer's rules online and offline without fault.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "diagnostics/busmon_archive.h"
#include "diagnostics/busmon_decoding.h"
#include "tests/fuzz/fuzz_input_file.h"

namespace {

// Calls abort so that the fuzzer records the input as a crash; unlike assert, it also works in
// builds with NDEBUG.
void Require(bool condition) {
    if (!condition) std::abort();
}

// The static is built on the first call, so one path serves every input of the process.
const std::filesystem::path& Datei() {
    static const fuzztest::InputFile datei("busmon_archive_fuzz");
    return datei.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // The inner scope closes the stream, so the bytes are flushed before Oeffnen reads them,
        // and trunc drops the rest of a longer earlier input.
        std::ofstream aus(Datei(), std::ios::binary | std::ios::trunc);
        aus.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    diagnostics::Archivinhalt inhalt;
    Require(inhalt.Oeffnen(Datei()) == diagnostics::Archivzugang::Offen);
    Require(inhalt.Laenge() == static_cast<std::int64_t>(size));
    diagnostics::Busmonumfeld umfeld;
    umfeld.familie = size > 0 ? data[0] % 7 : 0;
    umfeld.kopfUntertyp = size > 1 ? data[1] % 5 : 0;
    for (std::size_t i = 0; i < umfeld.modulAdresse.size() && i + 2 < size; ++i)
        umfeld.modulAdresse[i] = static_cast<std::uint8_t>(data[i + 2] % 16);
    umfeld.trigger.fill(true);
    for (int s = 1; s <= inhalt.SatzAnzahl(); ++s) {
        const std::int64_t anfang = *inhalt.SatzAnfang(s);
        Require(anfang >= 7);
        for (std::int64_t p = anfang - 5; p < anfang; ++p) Require(inhalt.Byte(p) == 0xAA);
        const auto satz = inhalt.Satz(s);
        Require(static_cast<int>(satz.size()) == inhalt.SatzLaenge(s));
        Require(satz.size() <= static_cast<std::size_t>(diagnostics::kRingLaenge));
        // Positions count from 1: a record of 3 bytes starting at 7 ends at 9, so the file needs
        // at least 9 bytes and 7 + 3 may reach 9 + 1.
        Require(anfang + static_cast<std::int64_t>(satz.size()) <= inhalt.Laenge() + 1);
        // The size check above keeps this copy inside the ring; cells after a short record stay
        // zero.
        std::array<std::uint8_t, diagnostics::kRingLaenge> ring{};
        for (std::size_t i = 0; i < satz.size(); ++i) ring[i] = satz[i];
        for (bool online : {true, false}) {
            umfeld.online = online;
            diagnostics::Ringzellen zellen;
            diagnostics::Markenstand marken;
            diagnostics::Dekodieren(diagnostics::Busmonregel::Archiv, umfeld, ring, zellen, marken,
                                    static_cast<int>(satz.size()));
        }
    }
    // Reads just outside 1 to Laenge() give 0 rather than failing.
    Require(inhalt.Byte(0) == 0 && inhalt.Byte(inhalt.Laenge() + 1) == 0);
    return 0;
}
