/*
 * Drives a fake event source on a virtual loop and records what its receiver is given. Send only
 * hands an event to the loop; the receiver runs when Zustellen lets the loop work. The receiver
 * looks the model name up during delivery, so the recorded text shows whether the name was still
 * known at that moment.
 */
#include "platform/usb_device_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_usb_events.h"
#include "tests/support/virtual_loop.h"

namespace {

namespace broadcast = platform::device_broadcast;

class UsbDeviceEventSourceTest : public VirtualLoopTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(quelle.Start(
            [this](std::uint32_t code, const std::uint8_t*) {
                gesehen.push_back(std::to_string(code) + " " + quelle.ModelName(Pfad("dev")));
            },
            [](const std::string& name) { return Pfad(name); }));
    }
    static std::string Pfad(const std::string& name) { return "path of " + name; }
    // Runs everything handed to the loop so far.
    void Zustellen() {
        loop.Post([] {});
        loop.DoEvents();
    }

    // The loop belongs to the base class, so it exists before this member is built and outlives
    // it.
    testsupport::FakeUsbEvents quelle{loop};
    std::vector<std::string> gesehen;
};

TEST_F(UsbDeviceEventSourceTest, ModelNameIsKeptFromTheArrivalUntilTheRemovalIsDelivered) {
    quelle.Send(broadcast::kArrival, "dev", "Adapter");
    quelle.Send(broadcast::kRemoval, "dev");
    EXPECT_EQ(quelle.ModelName(Pfad("dev")), "");  // nothing is delivered before the loop runs

    Zustellen();

    // The arrival and removal codes in decimal. The name is still there while the removal is
    // delivered and gone right after.
    EXPECT_EQ(gesehen, (std::vector<std::string>{"32768 Adapter", "32772 Adapter"}));
    EXPECT_EQ(quelle.ModelName(Pfad("dev")), "");
}

TEST_F(UsbDeviceEventSourceTest, StopDropsEventsAlreadyHandedToTheLoop) {
    quelle.Send(broadcast::kArrival, "dev", "Adapter");
    quelle.Stop();

    Zustellen();

    EXPECT_TRUE(gesehen.empty());
    EXPECT_FALSE(quelle.Running());
    EXPECT_EQ(quelle.closes, 1);
}

TEST_F(UsbDeviceEventSourceTest, ASourceThatCannotOpenDeliversNothing) {
    // SetUp has already started the source, so it is stopped first to make Start open it anew.
    quelle.Stop();
    quelle.openSucceeds = false;

    EXPECT_FALSE(quelle.Start(
        [this](std::uint32_t, const std::uint8_t*) { gesehen.push_back("?"); }, nullptr));
    quelle.Send(broadcast::kArrival, "dev", "Adapter");
    Zustellen();

    EXPECT_TRUE(gesehen.empty());
    EXPECT_FALSE(quelle.Running());
}

}  // namespace
