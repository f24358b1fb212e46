#include "comm/xtimer.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/case_names.h"

namespace {

// A counter the test sets by hand; each read may also advance it by a fixed step, which plays
// the cost of reading it.
class FakeZaehler final : public platform::PerformanceCounter {
public:
    explicit FakeZaehler(std::int64_t frequenz) : frequenz_(frequenz) {}
    std::int64_t Frequency() const override { return frequenz_; }
    std::int64_t Count() const override {
        const std::int64_t wert = wert_;
        wert_ += schritt_;
        return wert;
    }
    void Setzen(std::int64_t wert) { wert_ = wert; }
    void Vorlaufen(std::int64_t zaehlungen) { wert_ += zaehlungen; }
    void SchrittProLesen(std::int64_t schritt) { schritt_ = schritt; }

private:
    std::int64_t frequenz_;
    mutable std::int64_t wert_ = 0;
    std::int64_t schritt_ = 0;
};

struct SpannenFall {
    std::int64_t start;
    std::int64_t stop;
    std::int64_t frequenz;
    double ms;
};

void PrintTo(const SpannenFall& fall, std::ostream* os) {
    *os << std::hex << "0x" << fall.start << " to 0x" << fall.stop << std::dec << " at "
        << fall.frequenz << "/s";
}

class XTimerSpanTest : public ::testing::TestWithParam<SpannenFall> {};

TEST_P(XTimerSpanTest, MeasuresExactlyWhateverTheLowHalf) {
    const auto fall = GetParam();
    FakeZaehler zaehler(fall.frequenz);
    comm::xTimer timer(zaehler);
    zaehler.Setzen(fall.start);
    timer.start();
    zaehler.Setzen(fall.stop);
    timer.Halt();
    EXPECT_EQ(timer.RunTime(), fall.ms);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, XTimerSpanTest,
    ::testing::Values(SpannenFall{1000, 1512, 1024, 500.0},
                      // low half of the start at 2^31, stop in the next high half
                      SpannenFall{0x0'8000'0000, 0x1'0000'0000, 0x8000'0000, 1000.0},
                      SpannenFall{0x1'FFFF'FF00, 0x2'0000'0100, 1024, 500.0},
                      // both low halves above 2^31 in the same high half
                      SpannenFall{0x3'8000'0000, 0x3'8000'0200, 1024, 500.0}),
    testsupport::FallName());

TEST(XTimerTest, RunTimeAfterCalibrierenIsZeroAndLaterSpansLoseTheReadingCost) {
    FakeZaehler zaehler(1024);
    zaehler.SchrittProLesen(8);  // 8 counts = 7.8125 ms per read
    comm::xTimer timer(zaehler);

    timer.Calibrieren();
    EXPECT_EQ(timer.RunTime(), 0.0);

    timer.start();
    zaehler.Vorlaufen(512);
    timer.Halt();
    EXPECT_EQ(timer.RunTime(), 500.0);
}

TEST(XTimerTest, RunTimeWithoutASpanIsMinusTheCalibrationOffset) {
    FakeZaehler zaehler(1024);
    comm::xTimer timer(zaehler);
    EXPECT_EQ(timer.RunTime(), 0.0);  // nothing measured, not calibrated

    zaehler.SchrittProLesen(8);
    timer.Calibrieren();
    zaehler.SchrittProLesen(0);
    timer.start();
    timer.Halt();
    EXPECT_EQ(timer.RunTime(), -7.8125);
}

TEST(XTimerTest, RunsOnTheMonotonicCounterByDefault) {
    comm::xTimer timer;
    timer.start();
    timer.Halt();
    EXPECT_GE(timer.RunTime(), 0.0);
}

}  // namespace
