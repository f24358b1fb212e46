// Applying the German language file: it is parsed and applied whole at every window activation
// and every message box, so one application must stay well below a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "shell/caption_branches.h"
#include "shell/language_file_parser.h"
#include "state/programm.h"
#include "tester/tester_texts.h"

namespace {

void BM_ApplyGermanLanguageFile(benchmark::State& state) {
    // The repository's install tree, found from this source file's place.
    const auto pfad = std::filesystem::path(__FILE__).parent_path().parent_path() /
                      "data/drive_c/Quorvell/Zorvik_Service/language/deutsch/formular.dsch";
    auto datei = shell::Textdatei::Oeffnen(pfad);
    if (!datei.ok()) {
        state.SkipWithError("formular.dsch not found");
        return;
    }
    auto p = std::make_unique<state::Programm>();
    shell::Beschriftungszweige zweige;
    tester::TestertexteEintragen(zweige);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            shell::SprachdateiLesen(*p, zweige, datei.value, shell::Codepage::Windows1252));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * datei.value.Laenge()));
}
BENCHMARK(BM_ApplyGermanLanguageFile);

}  // namespace
