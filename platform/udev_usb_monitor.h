#pragma once
// USB device events from udev's netlink monitor. A thread of its own blocks on the monitor and
// on a stop signal, turns each event of a whole USB device into the device-interface broadcast
// and hands it to the loop; nothing polls.
#include <thread>

#include "platform/usb_device_events.h"

struct udev;
struct udev_monitor;

namespace platform {

class UdevUsbMonitor final : public UsbDeviceEventSource {
public:
    explicit UdevUsbMonitor(Scheduler& loop) : UsbDeviceEventSource(loop) {}
    ~UdevUsbMonitor() override;

private:
    // False when udev or netlink is not available.
    bool Open() override;
    void Close() override;
    void Run();
    void Release();

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    int stopFd_ = -1;
    std::thread thread_;
};

}  // namespace platform
