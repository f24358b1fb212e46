/*
 * Feeds hand-built udev property maps to UsbDeviceEventOf and checks whether a broadcast comes
 * out, and with which code, name, record and model. Each case starts from the same complete
 * adapter and alters at most a property or two, so a failing case points at the property that
 * decided it. The expected record in the table comes from UsbInterfaceRecord itself; its byte
 * layout is pinned by the last test alone, so the two tests belong together.
 */
#include "platform/udev_usb_event.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "tests/support/case_names.h"
#include "tests/support/hex.h"

namespace {

using platform::UdevProperties;
namespace broadcast = platform::device_broadcast;

// The properties udev sends for an FTDI adapter plugged into port 1-1.4.
UdevProperties FtdiAdapter(const std::string& action) {
    return {
        {"ACTION", action},          {"SUBSYSTEM", "usb"},
        {"DEVTYPE", "usb_device"},   {"DEVPATH", "/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1.4"},
        {"ID_VENDOR_ID", "0403"},    {"ID_MODEL_ID", "6001"},
        {"ID_SERIAL_SHORT", "A1B2"}, {"ID_MODEL", "FT232R_USB_UART"}};
}

// Takes the map by value, so calls can be nested and the caller's map stays as it was. An empty
// value removes the key altogether: these cases test a missing property, not one that is present
// but empty.
UdevProperties With(UdevProperties properties, const std::string& key, const std::string& value) {
    if (value.empty()) {
        properties.erase(key);
    } else {
        properties[key] = value;
    }
    return properties;
}

// Written in text order; the record test expects the same GUID with its first three groups
// byte-reversed, a5dcbf10 as 10 BF DC A5, and the rest as it stands.
constexpr const char* kGuid = "#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

struct EventCase {
    std::string what;
    UdevProperties properties;
    std::optional<std::uint32_t> code;  // none: the event is dropped
    std::string name;
};

// gtest finds this by argument-dependent lookup and prints the case's text instead of its raw
// bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.what; }

class UdevUsbEventTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(UdevUsbEventTest, BecomesTheBroadcastOfAWholeDeviceOrNothing) {
    const EventCase& c = GetParam();
    const std::optional<platform::UsbDeviceEvent> event = platform::UsbDeviceEventOf(c.properties);
    // ASSERT, because the lines below dereference both optionals: from here on either both hold a
    // value or neither does.
    ASSERT_EQ(event.has_value(), c.code.has_value());
    if (!event) return;
    EXPECT_EQ(event->code, *c.code);
    EXPECT_EQ(event->name, c.name);
    EXPECT_EQ(event->record, platform::UsbInterfaceRecord(c.name));
    EXPECT_EQ(event->model, "FT232R_USB_UART");
}

INSTANTIATE_TEST_SUITE_P(
    Events, UdevUsbEventTest,
    ::testing::Values(
        EventCase{"add of a usb device", FtdiAdapter("add"), broadcast::kArrival,
                  std::string("\\\\?\\USB#VID_0403&PID_6001#A1B2") + kGuid},
        EventCase{"remove of a usb device", FtdiAdapter("remove"), broadcast::kRemoval,
                  std::string("\\\\?\\USB#VID_0403&PID_6001#A1B2") + kGuid},
        EventCase{"device without serial named by its bus path",
                  With(FtdiAdapter("add"), "ID_SERIAL_SHORT", ""), broadcast::kArrival,
                  std::string("\\\\?\\USB#VID_0403&PID_6001#1-1.4") + kGuid},
        EventCase{"hex ids in capitals",
                  With(With(FtdiAdapter("add"), "ID_VENDOR_ID", "1a86"), "ID_MODEL_ID", "7523"),
                  broadcast::kArrival, std::string("\\\\?\\USB#VID_1A86&PID_7523#A1B2") + kGuid},
        EventCase{"interface of a device", With(FtdiAdapter("add"), "DEVTYPE", "usb_interface"),
                  std::nullopt, ""},
        EventCase{"tty node of a device", With(FtdiAdapter("add"), "SUBSYSTEM", "tty"),
                  std::nullopt, ""},
        EventCase{"bind", FtdiAdapter("bind"), std::nullopt, ""},
        EventCase{"unbind", FtdiAdapter("unbind"), std::nullopt, ""},
        EventCase{"change", FtdiAdapter("change"), std::nullopt, ""},
        EventCase{"device without vendor id", With(FtdiAdapter("add"), "ID_VENDOR_ID", ""),
                  std::nullopt, ""}),
    testsupport::FallName());

TEST(UsbInterfaceRecordTest, HoldsHeaderClassAndTerminatedNameFromByte28) {
    const std::string name = std::string("\\\\?\\USB#VID_0403&PID_6001#A1B2") + kGuid;
    // 30 characters up to the serial plus 39 of the GUID suffix; with the 28 bytes ahead and the
    // closing zero that makes 98, the 0x62 the record starts with.
    ASSERT_EQ(name.size(), 69u);

    // size 28 + 69 + 1, device interface, reserved, the USB device class in its byte order
    std::vector<std::uint8_t> expected = testsupport::Hex(
        "62 00 00 00 05 00 00 00 00 00 00 00 "
        "10 BF DC A5 30 65 D2 11 90 1F 00 C0 4F B9 51 ED");
    expected.insert(expected.end(), name.begin(), name.end());
    expected.push_back(0);
    EXPECT_EQ(platform::UsbInterfaceRecord(name), expected);
}

}  // namespace
