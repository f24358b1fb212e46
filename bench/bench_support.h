#pragma once
// What the download benchmarks share: the line's byte and block times, the poll tick, when a
// block arrived, a repeatable image pattern and a temporary home holding a copy of the install
// tree.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <system_error>

#include "comm/command_codes.h"
#include "platform/host_files.h"
#include "sim/machine.h"
#include "tests/support/install_tree.h"

namespace benchsupport {

// One byte on the line at 38,400 baud: start bit, eight data bits, stop bit.
inline constexpr double kByteMs = 10.0 * 1000.0 / 38400.0;
inline constexpr double kByteS = kByteMs / 1000.0;
// A block telegram and its answer on the line (71 + 5 bytes), and the poll tick a paced transfer
// waits after every answer.
inline constexpr double kBlockLeitungMs = (71 + 5) * kByteMs;
inline constexpr double kTaktMs = 30.0;

// When the block with this address (or the end block) first arrived; -1: never.
inline std::int64_t Zeitpunkt(const sim::Machine& m, int adresse) {
    for (const auto& q : m.Requests()) {
        if (q.command == comm::KommandoFirmwareblock && q.data.size() >= 2 && (q.data[0] | q.data[1] << 8) == adresse)
            return q.atMs;
    }
    return -1;
}

// A repeatable pattern standing in for an image: no run of equal bytes, nothing to skip.
inline platform::Bytes Muster(std::size_t laenge, int saat) {
    platform::Bytes b(laenge);
    for (std::size_t i = 0; i < laenge; ++i)
        b[i] = static_cast<std::uint8_t>(i * 31 + (i >> 8) * 7 + static_cast<std::size_t>(saat));
    return b;
}

// A temporary home with the install tree copied in; removed with all it holds at the end.
class Zuhause {
public:
    Zuhause() {
        std::string vorlage =
            (std::filesystem::temp_directory_path() / "zorvik-bench-XXXXXX").string();
        if (mkdtemp(vorlage.data()) != nullptr) pfad_ = vorlage;
        testsupport::InstallationsbaumKopieren(pfad_);
    }
    ~Zuhause() {
        std::error_code fehler;
        std::filesystem::remove_all(pfad_, fehler);
    }
    Zuhause(const Zuhause&) = delete;
    Zuhause& operator=(const Zuhause&) = delete;
    const std::filesystem::path& Pfad() const { return pfad_; }

private:
    std::filesystem::path pfad_;
};

}  // namespace benchsupport
