#include "platform/udev_usb_monitor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "ui/loop.h"

namespace {

// Without devices and without root: the monitor opens, its thread ends on Stop, and everything
// it held is given back, so it opens again.
TEST(UdevUsbMonitorTest, StartsStopsAndStartsAgain) {
    platform::RealClock clock;
    ui::Loop loop(clock);
    platform::UdevUsbMonitor monitor(loop);
    const auto receiver = [](std::uint32_t, const std::uint8_t*) {};
    const auto pathOf = [](const std::string& name) { return name; };
    if (!monitor.Start(receiver, pathOf)) GTEST_SKIP() << "no udev netlink monitor here";
    EXPECT_TRUE(monitor.Running());

    monitor.Stop();
    EXPECT_FALSE(monitor.Running());

    EXPECT_TRUE(monitor.Start(receiver, pathOf));
    monitor.Stop();
}

}  // namespace
