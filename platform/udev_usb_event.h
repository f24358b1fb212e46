#pragma once
// What a udev event of a USB device becomes: the plugging or unplugging of a whole device
// (subsystem "usb", device type "usb_device", action "add" or "remove") turns into the
// device-interface broadcast; anything else (interfaces, other subsystems, bind, unbind,
// change …) into nothing.
#include <map>
#include <optional>
#include <string>

#include "platform/usb_device_events.h"

namespace platform {

// A udev event's properties by name (ACTION, SUBSYSTEM, DEVTYPE, DEVPATH, ID_VENDOR_ID, …).
using UdevProperties = std::map<std::string, std::string>;

// The device is named "\\?\USB#VID_vvvv&PID_pppp#serial#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"
// with udev's sanitised serial, or its bus path (the kernel name, "1-1.4") when it has none.
// An event without vendor and product id names no device and becomes nothing.
std::optional<UsbDeviceEvent> UsbDeviceEventOf(const UdevProperties& properties);

}  // namespace platform
