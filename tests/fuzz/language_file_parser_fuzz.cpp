// Any file as a language file, decoded with one of the tool's code pages: the parser applies
// what it may and stops at the first bad record, and never reads or writes out of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "shell/caption_branches.h"
#include "shell/language_file_parser.h"
#include "shell/language_table.h"
#include "state/programm.h"
#include "tester/tester_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The size picks the language, so that every code page meets every kind of file.
    const shell::Sprachzeile& sprache = shell::Sprachtabelle()[size % shell::kSprachenAnzahl];
    // One program for every file, as the tool applies language after language to its own: the
    // texts are only ever overwritten. (A fresh one would cost more than the parse.)
    static const auto p = std::make_unique<state::Programm>();
    // The tester texts as the running program has them registered.
    static const shell::Beschriftungszweige zweige = [] {
        shell::Beschriftungszweige z;
        tester::TestertexteEintragen(z);
        return z;
    }();
    shell::Textdatei datei{platform::Bytes(data, data + size)};
    shell::SprachdateiLesen(*p, zweige, datei, sprache.codepage);
    // A second reading starts again from the top, as each window activation does.
    shell::SprachdateiLesen(*p, zweige, datei, sprache.codepage);
    return 0;
}
