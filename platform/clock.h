#pragma once
// Time sources. The loop reads a 64-bit monotonic millisecond clock; the engine reads the
// classic unsigned 32-bit millisecond tick that wraps from 2^32-1 to 0.
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds since an arbitrary origin; never goes backwards.
    virtual std::int64_t NowMs() const = 0;
    // The 32-bit tick view (wraps). Offset lets tests start it near the wrap.
    std::uint32_t TickCount() const {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(NowMs() + tickOffset_));
    }
    void SetTickOffset(std::int64_t offset) { tickOffset_ = offset; }
    // True for the test clock: the loop jumps to the next due item instead of sleeping.
    virtual bool IsVirtual() const { return false; }

private:
    std::int64_t tickOffset_ = 0;
};

class RealClock final : public Clock {
public:
    std::int64_t NowMs() const override;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::int64_t startMs = 0) : now_(startMs) {}
    std::int64_t NowMs() const override { return now_; }
    bool IsVirtual() const override { return true; }
    void AdvanceTo(std::int64_t ms) {
        if (ms > now_) now_ = ms;
    }
    void Advance(std::int64_t ms) {
        if (ms > 0) now_ += ms;
    }

private:
    std::int64_t now_;
};

// A high-resolution counter with its frequency (counts per second), for the stopwatch.
class PerformanceCounter {
public:
    virtual ~PerformanceCounter() = default;
    virtual std::int64_t Frequency() const = 0;
    virtual std::int64_t Count() const = 0;
};

// Real counter: the monotonic clock in nanoseconds.
class MonotonicCounter final : public PerformanceCounter {
public:
    std::int64_t Frequency() const override { return 1'000'000'000; }
    std::int64_t Count() const override;
};

}  // namespace platform
