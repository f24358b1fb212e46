// The serial component over a real port: before the engine sleeps it asks for a notice of
// arriving input, which the loop's watch of the port's descriptor gives once.
#include "comm/serial_component.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/clock.h"
#include "tests/platform/pty_pair.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/real_loop_turns.h"
#include "ui/loop.h"

namespace {

class SerialComponentTest : public ::testing::Test {
protected:
    SerialComponentTest() {
        pty.LinkAsComPort(home.path(), 1);
        port.SetCommPort(1);
        // Nothing else is due for a minute: only the descriptor ends a wait sooner.
        loop.At(clock.NowMs() + 60000, [] {});
    }

    // Loop turns until `bedingung` holds; false after 5 s of real time.
    bool Bis(const std::function<bool()>& bedingung) {
        return testsupport::TurnsUntil(loop, bedingung, std::chrono::seconds(5));
    }

    TempFolder home;
    platform::HostEnv env{home.path()};
    PtyPair pty;
    platform::SerialPort port{env};
    platform::RealClock clock;
    ui::Loop loop{clock};
    comm::SerielleSchnittstelle bauteil{port, loop};
    int meldungen = 0;
    std::function<void()> melden = [this] { ++meldungen; };
};

TEST_F(SerialComponentTest, ArrivingInputIsToldOnceAndWaitingInputIsLeftToTheEngine) {
    EXPECT_FALSE(bauteil.EingangMelden(melden));  // closed: nothing to watch
    ASSERT_EQ(bauteil.SetPortOpen(true), 0);
    ASSERT_TRUE(bauteil.EingangMelden(melden));
    ASSERT_TRUE(bauteil.EingangMelden(melden));  // asking again keeps the one watch

    pty.Write({0xAA, 0x01});
    ASSERT_TRUE(Bis([&] { return meldungen > 0; }));
    EXPECT_EQ(meldungen, 1);
    EXPECT_TRUE(loop.WatchedDescriptors().empty());

    // Unread input: the engine reads it itself, no watch would stay quiet.
    EXPECT_FALSE(bauteil.EingangMelden(melden));
    EXPECT_EQ(bauteil.Input().size(), 2u);
    EXPECT_TRUE(bauteil.EingangMelden(melden));

    // Input that comes while a watch waits: asked again, the watch that has not run yet tells of
    // it, once.
    pty.Write({0xAA});
    pollfd lesbar{port.NativeHandle(), POLLIN, 0};
    ASSERT_EQ(::poll(&lesbar, 1, 5000), 1);  // there, and no loop turn has run the watch yet
    EXPECT_TRUE(bauteil.EingangMelden(melden));
    ASSERT_TRUE(Bis([&] { return meldungen > 1; }));
    EXPECT_EQ(meldungen, 2);
    EXPECT_EQ(bauteil.Input().size(), 1u);
    EXPECT_TRUE(bauteil.EingangMelden(melden));

    // Closing ends the watch.
    ASSERT_EQ(bauteil.SetPortOpen(false), 0);
    EXPECT_TRUE(loop.WatchedDescriptors().empty());
    EXPECT_EQ(meldungen, 2);
}

// Each count is a system call: the one the watch took when it fired answers the engine's next
// ask, and after a read that took everything or a discard the next ask is answered with none.
// The ask after that goes to the driver again. Bytes written meanwhile show which answered.
TEST_F(SerialComponentTest, ACountJustTakenAnswersTheNextAskOnce) {
    ASSERT_EQ(bauteil.SetPortOpen(true), 0);
    ASSERT_TRUE(bauteil.EingangMelden(melden));
    pty.Write({0xAA, 0x01});
    ASSERT_TRUE(Bis([&] { return meldungen > 0; }));
    auto nachlegen = [&](std::uint8_t byte, int wartend) {
        pty.Write({byte});
        return Bis([&] { return port.InBufferCount() == wartend; });  // the port itself
    };

    ASSERT_TRUE(nachlegen(0x02, 3));
    EXPECT_EQ(bauteil.InBufferCount(), 2);  // the watch's count
    EXPECT_EQ(bauteil.InBufferCount(), 3);
    EXPECT_EQ(bauteil.LastError(), 0);

    EXPECT_EQ(bauteil.Input().size(), 3u);
    ASSERT_TRUE(nachlegen(0x03, 1));
    EXPECT_EQ(bauteil.InBufferCount(), 0);  // none left after the read
    EXPECT_EQ(bauteil.InBufferCount(), 1);

    ASSERT_EQ(bauteil.SetInBufferCount(0), 0);
    ASSERT_TRUE(nachlegen(0x04, 1));
    EXPECT_EQ(bauteil.InBufferCount(), 0);  // none left after the discard
    EXPECT_EQ(bauteil.InBufferCount(), 1);

    // Any other call forgets a kept count.
    EXPECT_EQ(bauteil.Input().size(), 1u);
    ASSERT_TRUE(nachlegen(0x05, 1));
    ASSERT_EQ(bauteil.Output(std::vector<std::uint8_t>{0x10}), 0);
    EXPECT_EQ(bauteil.InBufferCount(), 1);
}

// The engine asks for the count at the start of every cycle. While the watch waits on a quiet
// line the answer is none, and the driver is not asked: what comes meanwhile the watch counts
// when the loop runs it, and that count answers the engine's next ask.
TEST_F(SerialComponentTest, ACountWhileTheWatchWaitsAsksTheDriverNothing) {
    ASSERT_EQ(bauteil.SetPortOpen(true), 0);
    ASSERT_TRUE(bauteil.EingangMelden(melden));
    const std::uint64_t vorher = port.LineCalls();
    EXPECT_EQ(bauteil.InBufferCount(), 0);
    EXPECT_EQ(bauteil.InBufferCount(), 0);
    EXPECT_EQ(port.LineCalls(), vorher);

    pty.Write({0xAA, 0x01});
    pollfd lesbar{port.NativeHandle(), POLLIN, 0};
    ASSERT_EQ(::poll(&lesbar, 1, 5000), 1);  // there, and no loop turn has run the watch yet
    EXPECT_EQ(bauteil.InBufferCount(), 0);
    EXPECT_EQ(port.LineCalls(), vorher);
    ASSERT_TRUE(Bis([&] { return meldungen > 0; }));
    EXPECT_EQ(port.LineCalls(), vorher + 1) << "the watch's count";
    EXPECT_EQ(bauteil.InBufferCount(), 2);
    EXPECT_EQ(bauteil.Input().size(), 2u);
    EXPECT_EQ(bauteil.LastError(), 0);
}

TEST_F(SerialComponentTest, AHungUpLineIsToldOnceAndThenNoLongerPromised) {
    ASSERT_EQ(bauteil.SetPortOpen(true), 0);
    ASSERT_TRUE(bauteil.EingangMelden(melden));

    pty.CloseMaster();
    ASSERT_TRUE(Bis([&] { return meldungen > 0; }));

    // Its descriptor stays readable without a byte: the engine looks for itself from now on.
    EXPECT_FALSE(bauteil.EingangMelden(melden));
    EXPECT_TRUE(loop.WatchedDescriptors().empty());
}

}  // namespace
