// Reading one value from a settings file with many keys: every read parses the file afresh
// (two running copies see each other's changes), so a read must stay linear in the file's size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings_store.h"

namespace {

constexpr const char* kApp = "Serviceprogramm Trasselwerk";

// A settings folder of its own with one file of `keys` keys in two sections.
class ManyKeys {
public:
    explicit ManyKeys(int keys) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zorvik-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        std::string text = "[Andere]\nk=v\n[Einstellungen]\n";
        for (int i = 0; i < keys; ++i) {
            text += "Schlüssel-" + std::to_string(i) + "=\" Wert " + std::to_string(i) + "\"\n";
        }
        std::ofstream(folder_ / (std::string(kApp) + ".ini"), std::ios::binary) << text;
    }
    ~ManyKeys() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    ManyKeys(const ManyKeys&) = delete;
    ManyKeys& operator=(const ManyKeys&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

void BM_SettingsReadWithManyKeys(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    ManyKeys file(keys);
    const platform::SettingsStore store(file.Folder());
    const std::string last = "schlüssel-" + std::to_string(keys - 1);  // found regardless of case
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetSetting(kApp, "einstellungen", last));
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_SettingsReadWithManyKeys)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(8000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
