// Any file as a measured-value record file: the reader hands out bounded lines whose positions
// only grow, every line reads the same through both parsers, and the evaluation reads, pages and
// selects on it without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "diagnostics/evaluation_channels.h"
#include "diagnostics/record_file_lines.h"
#include "tests/fuzz/fuzz_input_file.h"

namespace {

// Aborting turns a failed expectation into a crash that the fuzzer reports with its input; unlike
// assert, it also works when NDEBUG is set.
void Require(bool condition) {
    if (!condition) std::abort();
}

// The name is fixed for the process, so each input overwrites the last one's file, which goes when
// the static object is destroyed at exit.
const std::string& Datei() {
    static const fuzztest::InputFile datei("record_file_lines_fuzz");
    static const std::string pfad = datei.Path().string();
    return pfad;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // The enclosing block closes the stream, so the bytes are flushed before the reader opens
        // the path.
        std::ofstream aus(Datei(), std::ios::binary | std::ios::trunc);
        aus.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    diagnostics::Messwertzeilenleser leser;
    Require(leser.Oeffnen(Datei()));
    std::string_view zeile;
    std::uint64_t vorher = 0;
    while (leser.NaechsteZeile(zeile)) {
        Require(!zeile.empty() && zeile.size() <= 1024);
        Require(zeile.find_first_of("\r\n") == std::string_view::npos);
        // Strict growth up to size also bounds the loop: it cannot hand out more lines than the
        // input has bytes.
        Require(leser.Position() > vorher && leser.Position() <= size);
        vorher = leser.Position();
        const auto satz = diagnostics::MesswertsatzLesen(zeile);
        const auto code = diagnostics::MesswertcodeLesen(zeile);
        Require(satz.has_value() == code.has_value());
        if (!satz) continue;
        Require(*code == satz->code);
        Require(!diagnostics::Werttext(*satz).empty());
    }

    diagnostics::Auswertekanaele kanaele;
    Require(kanaele.Lesen(Datei(), "MwDatei.txt"));
    const std::int64_t a = size > 0 ? data[0] : 0;
    // The end is never below the start: bytes 10 and 5 give 10 to 15, an empty input 0 to 1.
    const std::int64_t e = size > 1 ? a + data[1] : a + 1;
    for (int i = 0; i < diagnostics::kKanaele; ++i) {
        if (!kanaele.K(i).KanalBelegt) continue;
        // The condition does the paging; four pages at most keep a long file from slowing the run.
        for (int n = 0; n < 4 && kanaele.SeiteVor(i); ++n) {
        }
        (void)kanaele.SeiteZurueck(i);
        (void)kanaele.Mittelwert(i);
        if (kanaele.Auswaehlen(i, a, e)) (void)kanaele.SeiteVor(i);
    }
    return 0;
}
