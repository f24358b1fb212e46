#pragma once
// Stopwatch on the high-resolution performance counter: measures a span in milliseconds and can
// subtract the cost of the measurement itself (Calibrieren).
#include <cstdint>

#include "platform/clock.h"

namespace comm {

class xTimer {
public:
    // Uses the process's monotonic counter.
    xTimer();
    // Uses `zaehler`, which must outlive the stopwatch (tests pass a fake).
    explicit xTimer(const platform::PerformanceCounter& zaehler);

    void start();
    void Halt();
    // (stop - start) / frequency * 1000 - calibration offset, in milliseconds.
    double RunTime() const;
    // Takes a start and at once a stop count and keeps their distance as the offset that
    // RunTime subtracts; the start and stop counts are overwritten.
    void Calibrieren();

private:
    // A 64-bit counter value as the counter API hands it over: two 32-bit halves.
    struct Zaehlerstand {
        std::uint32_t LowPart = 0;
        std::int32_t HighPart = 0;
    };

    static Zaehlerstand Aufteilen(std::int64_t wert);
    // The low half counts as unsigned, so a low half at or above 2^31 is not taken as negative.
    static double AlsDouble(Zaehlerstand wert);
    double SpanneMs() const;

    const platform::PerformanceCounter& zaehler_;
    double frequenz_;
    Zaehlerstand startZaehler_;
    Zaehlerstand stopZaehler_;
    double kalibrierOffsetMs_ = 0.0;
};

}  // namespace comm
