#pragma once
// A USB device event source the test drives: it opens or refuses to, and hands the events the
// test sends to the loop as the udev monitor's thread does.
#include <string>
#include <utility>

#include "platform/usb_device_events.h"

namespace testsupport {

class FakeUsbEvents final : public platform::UsbDeviceEventSource {
public:
    using UsbDeviceEventSource::UsbDeviceEventSource;
    ~FakeUsbEvents() override { Stop(); }

    bool openSucceeds = true;
    int opens = 0;
    int closes = 0;

    void Send(platform::UsbDeviceEvent event) { Hand(std::move(event)); }
    void Send(std::uint32_t code, const std::string& name, const std::string& model = "") {
        Send({code, platform::UsbInterfaceRecord(name), name, model});
    }

private:
    bool Open() override {
        ++opens;
        return openSucceeds;
    }
    void Close() override { ++closes; }
};

}  // namespace testsupport
