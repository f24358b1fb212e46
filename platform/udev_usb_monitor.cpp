/*
 * Runs the udev listener thread from set-up to shutdown. Open() creates the handles and starts the
 * thread last; Run() then waits on the monitor and the stop descriptor together. Close() signals,
 * joins and only then releases, so the thread never uses a freed handle and the members need no
 * lock.
 */
#include "platform/udev_usb_monitor.h"

#include <cerrno>
#include <cstdint>
#include <libudev.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

#include "platform/udev_usb_event.h"

namespace platform {

namespace {

UdevProperties PropertiesOf(udev_device* device) {
    UdevProperties properties;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_device_get_properties_list_entry(device)) {
        const char* value = udev_list_entry_get_value(entry);
        properties[udev_list_entry_get_name(entry)] = value != nullptr ? value : "";
    }
    // UsbDeviceEventOf() looks the action up in the map, so it is stored there beside the listed
    // properties.
    if (const char* action = udev_device_get_action(device)) properties["ACTION"] = action;
    return properties;
}

}  // namespace

// Stop() has to run here: in the base destructor the virtual Close() would no longer reach this
// class.
UdevUsbMonitor::~UdevUsbMonitor() { Stop(); }

bool UdevUsbMonitor::Open() {
    udev_ = udev_new();
    if (udev_ != nullptr) monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    // The first step to fail skips the rest, and Release() undoes whatever was already made.
    const bool ready =
        monitor_ != nullptr &&
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", "usb_device") >= 0 &&
        udev_monitor_enable_receiving(monitor_) >= 0 &&
        (stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) >= 0;
    if (!ready) {
        Release();
        return false;
    }
    thread_ = std::thread([this] { Run(); });
    return true;
}

void UdevUsbMonitor::Close() {
    const std::uint64_t one = 1;
    // Nobody reads the counter back, so the signal also holds when the thread is not yet in
    // poll().
    if (write(stopFd_, &one, sizeof one) < 0) {
        // Only a full counter refuses it, and a full counter wakes the thread as well.
    }
    if (thread_.joinable()) thread_.join();
    Release();
}

void UdevUsbMonitor::Release() {
    if (stopFd_ >= 0) close(stopFd_);
    stopFd_ = -1;
    if (monitor_ != nullptr) udev_monitor_unref(monitor_);
    monitor_ = nullptr;
    if (udev_ != nullptr) udev_unref(udev_);
    udev_ = nullptr;
}

void UdevUsbMonitor::Run() {
    pollfd fds[2] = {{udev_monitor_get_fd(monitor_), POLLIN, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Checked before the monitor, so a stop wins over a device event that is ready at the same
        // time.
        if (fds[1].revents != 0) return;
        // Such a descriptor would make poll() return at once every time, so the thread ends.
        if (fds[0].revents & (POLLHUP | POLLNVAL)) return;
        if (fds[0].revents == 0) continue;
        // Empty when the datagram was not for us (another sender, a filtered device).
        udev_device* device = udev_monitor_receive_device(monitor_);
        if (device == nullptr) continue;
        std::optional<UsbDeviceEvent> event = UsbDeviceEventOf(PropertiesOf(device));
        udev_device_unref(device);
        if (event) Hand(std::move(*event));
    }
}

}  // namespace platform
