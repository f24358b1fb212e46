// The measured-value evaluation on a generated day of recording at the fastest raster: 100 lines
// a second in three codes, 24 hours (8.64 million lines, about 225 MB), never stored in the
// repository. Run on purpose (zorvik_bench --benchmark_filter=Evaluation); every figure is a
// ratio of two times or sizes taken in the same run:
//   time_ratio       first read (Auswertekanaele::Lesen) / a plain read of the same file in
//                    64 KiB blocks counting its line ends (at most 5)
//   memory_ratio     peak resident memory of the first read of the day / of an hour, each in a
//                    process of its own (at most 1.1: the file is never held)
//   back_ratio       a page move back at the file's end / a page move forward (at most 3)
//   selection_ratio  a selection of the last 1,500 records / the first read (at most 1)
// The hours can be lowered with ZORVIK_BENCH_EVALUATION_HOURS for a quick look.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "diagnostics/evaluation_channels.h"

extern char** environ;

namespace {

constexpr const char* kSpeicherMessung = "ZORVIK_EVALUATION_MEMORY_FILE";
constexpr std::int64_t kZeilenJeStunde = 100 * 3600;
constexpr std::array<int, 3> kAuswertungCodes = {150, 151, 152};

// A child started with kSpeicherMessung set reads that file, prints its peak resident memory in
// KiB and ends before the benchmarks start.
[[maybe_unused]] const bool kSpeicherkind = [] {
    const char* datei = std::getenv(kSpeicherMessung);
    if (datei == nullptr) return false;
    diagnostics::Auswertekanaele kanaele;
    const bool gelesen = kanaele.Lesen(datei, "MwDatei.txt");
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    std::printf("%ld\n", gelesen ? nutzung.ru_maxrss : -1L);
    std::fflush(stdout);
    std::_Exit(0);
}();

double AuswertungSekunden(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

template <class F>
double Gemessen(F&& f) {
    const auto anfang = std::chrono::steady_clock::now();
    f();
    return AuswertungSekunden(std::chrono::steady_clock::now() - anfang);
}

// The file of `stunden` hours as the testers write it: one line every 10 ms, the codes in turn.
std::filesystem::path AufzeichnungSchreiben(const std::filesystem::path& ordner, int stunden) {
    const std::filesystem::path pfad = ordner / ("MwDatei_" + std::to_string(stunden) + "h.txt");
    std::FILE* f = std::fopen(pfad.c_str(), "wb");
    std::vector<char> puffer(1 << 20);
    std::setvbuf(f, puffer.data(), _IOFBF, puffer.size());
    const std::int64_t zeilen = stunden * kZeilenJeStunde;
    for (std::int64_t n = 0; n < zeilen; ++n) {
        const std::int64_t s = n / 100;
        std::fprintf(f, "%d,3,%d,%02d:%02d:%02d\r\n", kAuswertungCodes[n % 3],
                     static_cast<int>(n * 7 % 4000), static_cast<int>(s / 3600 % 24),
                     static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    }
    std::fclose(f);
    return pfad;
}

double SchlichtLesen(const std::filesystem::path& pfad, std::int64_t& zeilenenden) {
    return Gemessen([&] {
        std::FILE* f = std::fopen(pfad.c_str(), "rb");
        std::vector<char> block(64 * 1024);
        zeilenenden = 0;
        std::size_t n = 0;
        while ((n = std::fread(block.data(), 1, block.size(), f)) > 0) {
            for (std::size_t i = 0; i < n; ++i) zeilenenden += block[i] == '\n';
        }
        std::fclose(f);
    });
}

// Peak resident memory (KiB) of a process of its own that reads `pfad`.
long SpitzeImEigenenProzess(const std::filesystem::path& pfad) {
    std::vector<std::string> umgebung;
    for (char** e = environ; *e != nullptr; ++e) umgebung.emplace_back(*e);
    umgebung.push_back(std::string(kSpeicherMessung) + "=" + pfad.string());
    std::vector<char*> zeiger;
    for (std::string& e : umgebung) zeiger.push_back(e.data());
    zeiger.push_back(nullptr);
    int rohr[2];
    if (pipe(rohr) != 0) return -1;
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, rohr[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
    char programm[] = "/proc/self/exe";
    char* argumente[] = {programm, nullptr};
    pid_t kind = 0;
    const int fehler =
        posix_spawn(&kind, "/proc/self/exe", &aktionen, nullptr, argumente, zeiger.data());
    posix_spawn_file_actions_destroy(&aktionen);
    close(rohr[1]);
    long kib = -1;
    if (fehler == 0) {
        std::FILE* aus = fdopen(rohr[0], "r");
        if (std::fscanf(aus, "%ld", &kib) != 1) kib = -1;
        std::fclose(aus);
        int status = 0;
        waitpid(kind, &status, 0);
    } else {
        close(rohr[0]);
    }
    return kib;
}

void BM_EvaluationOfADayOfRecording(benchmark::State& state) {
    int stunden = 24;
    if (const char* h = std::getenv("ZORVIK_BENCH_EVALUATION_HOURS")) stunden = std::atoi(h);
    if (stunden < 2) stunden = 2;
    std::random_device zufall;
    const std::filesystem::path ordner =
        std::filesystem::temp_directory_path() / ("zorvik_evaluation_" + std::to_string(zufall()));
    std::filesystem::create_directories(ordner);
    const std::filesystem::path tag = AufzeichnungSchreiben(ordner, stunden);
    const std::filesystem::path stunde = AufzeichnungSchreiben(ordner, 1);

    for (auto _ : state) {
        std::int64_t zeilenenden = 0;
        const double schlicht = SchlichtLesen(tag, zeilenenden);
        diagnostics::Auswertekanaele kanaele;
        const double erstesLesen = Gemessen([&] { kanaele.Lesen(tag.string(), "MwDatei.txt"); });
        const std::int64_t anzahl = kanaele.K(1).KanalAnzahl;

        // Page to the channel's end, then move back and forward there, timing each move.
        while (kanaele.SeiteVor(1)) {
        }
        constexpr int kWiederholungen = 20;
        double zurueck = 0;
        double vor = 0;
        for (int i = 0; i < kWiederholungen; ++i) {
            zurueck += Gemessen([&] { kanaele.SeiteZurueck(1); });
            vor += Gemessen([&] { kanaele.SeiteVor(1); });
        }
        const double auswahl =
            Gemessen([&] { kanaele.Auswaehlen(1, anzahl - 1500, anzahl - 1); });

        const long speicherTag = SpitzeImEigenenProzess(tag);
        const long speicherStunde = SpitzeImEigenenProzess(stunde);

        state.counters["lines"] = static_cast<double>(zeilenenden);
        state.counters["plain_read_s"] = schlicht;
        state.counters["first_read_s"] = erstesLesen;
        state.counters["time_ratio"] = erstesLesen / schlicht;
        state.counters["memory_day_kib"] = static_cast<double>(speicherTag);
        state.counters["memory_hour_kib"] = static_cast<double>(speicherStunde);
        state.counters["memory_ratio"] =
            static_cast<double>(speicherTag) / static_cast<double>(speicherStunde);
        state.counters["back_us"] = zurueck / kWiederholungen * 1e6;
        state.counters["forward_us"] = vor / kWiederholungen * 1e6;
        state.counters["back_ratio"] = zurueck / vor;
        state.counters["selection_s"] = auswahl;
        state.counters["selection_ratio"] = auswahl / erstesLesen;
    }
    std::error_code fehler;
    std::filesystem::remove_all(ordner, fehler);
}
BENCHMARK(BM_EvaluationOfADayOfRecording)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
