#pragma once
// Faults the simulated machine can put into its answers, for tests of the tool's error handling.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace sim {

enum class FaultKind {
    DropAnswer,        // the request is carried out, but its answer is lost
    Silent,            // the request is heard, but neither carried out nor answered
    CorruptChecksum,   // the checksum byte of the answer is wrong
    WrongEcho,         // the echo byte differs from the command byte
    AnswerBusy,        // status 2: not carried out
    AnswerRefused,     // status 3: not carried out
    AnswerNotAllowed,  // status 4: not carried out
    AnswerStatus,      // the status byte `status`: not carried out
    TruncateAnswer,    // only the first `bytes` bytes of the answer go out
    DelayAnswer,       // the answer goes out `ms` later than usual
    SplitAnswer,       // the answer goes out in pieces of `bytes` bytes, `ms` apart
    StrayAddress,      // a read answer echoes the next address, as another request's answer
};

// The status faults keep the answer's length (the tool waits for as many bytes as the command's
// answer has) and zero its data; they spoil only answers that carry a status byte and leave the
// others armed.

inline constexpr int kPersistent = -1;

struct Fault {
    FaultKind kind = FaultKind::DropAnswer;
    // How many answers it spoils; kPersistent keeps it until the faults are cleared.
    int times = 1;
    // Only answers to this command byte; any answer when empty.
    std::optional<std::uint8_t> command{};
    // Answers it lets pass untouched before it takes effect, counted like `times`: with
    // `command` 11 and `after` 3 the fourth 16-bit write is the first it spoils, so a clear or a
    // block transfer fails in its middle.
    int after = 0;
    std::int64_t ms = 0;
    std::size_t bytes = 0;
    std::uint8_t status = 0;  // AnswerStatus only
};

}  // namespace sim
