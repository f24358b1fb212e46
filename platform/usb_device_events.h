#pragma once
// Plugging and unplugging of whole USB devices, delivered as the system's device-interface
// broadcast: the event code and a record of size, device type, reserved word, interface class
// GUID and, from byte 28, the device name as zero-terminated ANSI text. Beside the events the
// source keeps each device's model name, which the receiver finds under the registry path it
// makes of the device name (the stand-in for the system registry's friendly names). The loop
// outlives the source.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scheduler.h"

namespace platform {

namespace device_broadcast {
inline constexpr std::uint32_t kArrival = 0x8000;
inline constexpr std::uint32_t kRemoval = 0x8004;
inline constexpr std::uint32_t kDeviceInterface = 5;
inline constexpr std::size_t kNameOffset = 28;
}  // namespace device_broadcast

// One arrival or removal as the receiver gets it.
struct UsbDeviceEvent {
    std::uint32_t code = 0;            // device_broadcast::kArrival or kRemoval
    std::vector<std::uint8_t> record;  // the broadcast record
    std::string name;                  // the device name the record carries
    std::string model;                 // the device's model name, "" when it has none
};

// The broadcast record for a USB device-interface event naming `name`; its size counts the
// name and its terminating zero.
std::vector<std::uint8_t> UsbInterfaceRecord(const std::string& name);

class UsbDeviceEventSource {
public:
    // Runs on the loop's thread with the event code and the record.
    using Receiver = std::function<void(std::uint32_t code, const std::uint8_t* record)>;
    // The registry path the receiver makes of a device name.
    using PathOf = std::function<std::string(const std::string& name)>;

    explicit UsbDeviceEventSource(Scheduler& loop) : loop_(loop) {}
    virtual ~UsbDeviceEventSource() = default;
    UsbDeviceEventSource(const UsbDeviceEventSource&) = delete;
    UsbDeviceEventSource& operator=(const UsbDeviceEventSource&) = delete;

    // Starts delivering (a running source is stopped first). False when no event can come;
    // nothing is delivered then.
    bool Start(Receiver receiver, PathOf pathOf);
    // Nothing is delivered once this returns, not even an event already handed to the loop.
    // Call from the loop's thread; subclasses call it in their destructor.
    void Stop();
    bool Running() const { return delivery_ != nullptr; }
    // The model name kept from the device's arrival under `path`, "" when none is known.
    std::string ModelName(const std::string& path) const;

protected:
    // Opens the event source; its events go to Hand() until Close() returns.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Hands one event to the loop's thread; may be called from the source's own thread
    // between Open() and the return of Close().
    void Hand(UsbDeviceEvent event);

private:
    // What a delivery needs; events already posted hold it weakly, so a stop drops them.
    struct Delivery {
        Receiver receiver;
        PathOf pathOf;
        std::map<std::string, std::string> models;  // by registry path
        void Deliver(const UsbDeviceEvent& event);
    };

    Scheduler& loop_;
    std::shared_ptr<Delivery> delivery_;
};

}  // namespace platform
