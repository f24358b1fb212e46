#pragma once
// Faults the simulated machine can put into its answers, for tests of the tool's error handling.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace sim {

enum class FaultKind {
    DropAnswer,       // the request is carried out, but its answer is lost
    CorruptChecksum,  // the checksum byte of the answer is wrong
    WrongEcho,        // the echo byte differs from the command byte
    AnswerBusy,       // status 2 and nothing else; only answers that carry a status byte
    TruncateAnswer,   // only the first `bytes` bytes of the answer go out
    DelayAnswer,      // the answer goes out `ms` later than usual
    SplitAnswer,      // the answer goes out in pieces of `bytes` bytes, `ms` apart
};

inline constexpr int kPersistent = -1;

struct Fault {
    FaultKind kind = FaultKind::DropAnswer;
    // How many answers it spoils; kPersistent keeps it until the faults are cleared.
    int times = 1;
    // Only answers to this command byte; any answer when empty.
    std::optional<std::uint8_t> command{};
    std::int64_t ms = 0;
    std::size_t bytes = 0;
};

}  // namespace sim
