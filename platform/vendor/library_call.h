#pragma once
// What a library stand-in records of each call, for tests: the routine's name, its arguments in
// order (numbers, and byte strings for texts and frames; an out-argument is recorded with the
// value the routine wrote into it) and the result.
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::vendor {

using CallArgument = std::variant<std::int64_t, std::vector<std::uint8_t>>;

struct LibraryCall {
    std::string name;
    std::vector<CallArgument> args;
    std::int32_t result = 0;
    // For example: DLNEX_DllInit("\\.\COM3@") = 0. Bytes outside printable ASCII as \xHH.
    std::string ToString() const;
};

inline std::vector<std::uint8_t> BytesOf(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// The bytes a write routine sends: 0..highestIndex, or the whole buffer when the index lies
// outside it (the routine then sends nothing, and the log shows what it was given).
inline std::span<const std::uint8_t> SentPart(std::int32_t highestIndex,
                                              std::span<const std::uint8_t> buffer) {
    if (highestIndex < 0 || static_cast<std::size_t>(highestIndex) >= buffer.size()) return buffer;
    return buffer.first(static_cast<std::size_t>(highestIndex) + 1);
}

// The most recent calls; the oldest are dropped beyond the capacity, so a long run of the real
// program (which polls the byte count every millisecond) does not grow without end.
class CallLog {
public:
    static constexpr std::size_t kCapacity = 10000;

    // The real program switches recording off: the engine polls the byte count every cycle.
    void SetRecording(bool on) { recording_ = on; }
    bool Recording() const { return recording_; }

    void Add(LibraryCall call);
    // Records a call when recording is on; the arguments are copied only then.
    std::int32_t Record(const char* name, std::initializer_list<CallArgument> args,
                        std::int32_t result) {
        if (recording_) Add({name, std::vector<CallArgument>(args), result});
        return result;
    }
    const std::deque<LibraryCall>& Calls() const { return calls_; }
    std::vector<LibraryCall> Named(std::string_view name) const;
    void Clear() { calls_.clear(); }

private:
    std::deque<LibraryCall> calls_;
    bool recording_ = true;
};

}  // namespace platform::vendor
