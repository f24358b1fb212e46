/*
 * Turns two counter readings into a span in milliseconds: start and Halt store raw counts as
 * halves, SpanneMs joins them and scales by the frequency read once at construction, so RunTime
 * needs start and then Halt before it.
 */
#include "comm/xtimer.h"

namespace comm {

namespace {

const platform::PerformanceCounter& SystemZaehler() {
    // Built on first use and kept until the program ends, because default-built stopwatches hold a
    // reference to it.
    static const platform::MonotonicCounter zaehler;
    return zaehler;
}

constexpr double ZweiHoch32 = 4294967296.0;

}  // namespace

xTimer::xTimer() : xTimer(SystemZaehler()) {}

xTimer::xTimer(const platform::PerformanceCounter& zaehler)
    : zaehler_(zaehler), frequenz_(AlsDouble(Aufteilen(zaehler.Frequency()))) {}

void xTimer::start() { startZaehler_ = Aufteilen(zaehler_.Count()); }

void xTimer::Halt() { stopZaehler_ = Aufteilen(zaehler_.Count()); }

double xTimer::RunTime() const { return SpanneMs() - kalibrierOffsetMs_; }

void xTimer::Calibrieren() {
    start();
    Halt();
    kalibrierOffsetMs_ = SpanneMs();
}

xTimer::Zaehlerstand xTimer::Aufteilen(std::int64_t wert) {
    const auto bits = static_cast<std::uint64_t>(wert);
    return {static_cast<std::uint32_t>(bits), static_cast<std::int32_t>(bits >> 32)};
}

// LowPart 5 and HighPart 1 give 5 + 4294967296 = 4294967301.
double xTimer::AlsDouble(Zaehlerstand wert) {
    return static_cast<double>(wert.LowPart) + static_cast<double>(wert.HighPart) * ZweiHoch32;
}

double xTimer::SpanneMs() const {
    return (AlsDouble(stopZaehler_) - AlsDouble(startZaehler_)) / frequenz_ * 1000.0;
}

}  // namespace comm
