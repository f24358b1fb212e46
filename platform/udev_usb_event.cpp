/*
 * Sorts udev events by their properties and builds the broadcast event for those that matter.
 * Subsystem, device type, action and the two ids are checked in turn, and the first mismatch ends
 * the work with nothing. Only then is the device name put together, and the record is made from
 * that finished name, so the two agree.
 */
#include "platform/udev_usb_event.h"

#include <cctype>

namespace platform {

namespace {

// An absent property reads as "", so callers treat missing and empty alike.
std::string Property(const UdevProperties& properties, const std::string& key) {
    const auto it = properties.find(key);
    return it == properties.end() ? "" : it->second;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The last component of the device path: the port path on the bus, such as "1-1.4".
std::string KernelName(const std::string& devpath) {
    // "/devices/usb1/1-1/1-1.4" gives "1-1.4"; a path without a slash is returned whole.
    const std::size_t slash = devpath.rfind('/');
    return slash == std::string::npos ? devpath : devpath.substr(slash + 1);
}

}  // namespace

std::optional<UsbDeviceEvent> UsbDeviceEventOf(const UdevProperties& properties) {
    if (Property(properties, "SUBSYSTEM") != "usb" ||
        Property(properties, "DEVTYPE") != "usb_device") {
        return std::nullopt;
    }
    const std::string action = Property(properties, "ACTION");
    UsbDeviceEvent event;
    if (action == "add") {
        event.code = device_broadcast::kArrival;
    } else if (action == "remove") {
        event.code = device_broadcast::kRemoval;
    } else {
        return std::nullopt;
    }
    const std::string vendor = Property(properties, "ID_VENDOR_ID");
    const std::string product = Property(properties, "ID_MODEL_ID");
    if (vendor.empty() || product.empty()) return std::nullopt;
    std::string instance = Property(properties, "ID_SERIAL_SHORT");
    if (instance.empty()) instance = KernelName(Property(properties, "DEVPATH"));

    // Only the ids are upper-cased ("1a2b" becomes "VID_1A2B"); the serial or bus path keeps its
    // case.
    event.name = "\\\\?\\USB#VID_" + Upper(vendor) + "&PID_" + Upper(product) + "#" + instance +
                 "#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
    event.record = UsbInterfaceRecord(event.name);
    event.model = Property(properties, "ID_MODEL");
    return event;
}

}  // namespace platform
