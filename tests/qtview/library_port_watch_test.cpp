// A library of the real program on a pseudo-terminal, behind the Qt front end's wait: the
// library's port watch ends the blocked wait when its answer arrives, also after the library
// has closed the port and opened it again (the same descriptor number, a new watch).
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/port_name.h"
#include "platform/vendor/serial_route.h"
#include "qt_fixture.h"
#include "tests/platform/pty_pair.h"

namespace {

TEST_F(QtViewTest, ALibrarysAnswerEndsTheBlockedWaitEachTimeItsPortIsOpened) {
    Turn();
    PtyPair pty;
    pty.LinkAsComPort(home.path().toStdString(), 1);
    platform::vendor::DlnexStandIn lib(platform::vendor::SerialEndpointFactory(
        platform::HostEnv(home.path().toStdString()), &loop));
    const std::vector<std::uint8_t> answer{0xAA, 0x02, 0xE6, 0x01, 0x6B};

    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_EQ(lib.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        bool told = false;
        ASSERT_TRUE(lib.NotifyOnInput([&] { told = true; }));
        // Nothing else is due for 10 s: only the port's watch can end the wait sooner.
        bool late = false;
        const platform::CallbackId bound = loop.At(clock.NowMs() + 10000, [&] { late = true; });
        std::thread machine([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            pty.Write(answer);
        });
        while (!told && !late) loop.DoEvents();
        machine.join();
        loop.Cancel(bound);
        EXPECT_TRUE(told);
        std::int32_t count = 0;
        EXPECT_EQ(lib.DLNEX_ConvGetByteCount(count), 0);
        EXPECT_EQ(count, 5);
        lib.DLNEX_DllDeInit();
    }
}

}  // namespace
