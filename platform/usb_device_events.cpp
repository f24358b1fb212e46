#include "platform/usb_device_events.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// {A5DCBF10-6530-11D2-901F-00C04FB951ED}, the USB device interface class, as the record holds
// it: the first three fields little-endian, the last eight bytes as they stand.
constexpr std::array<std::uint8_t, 16> kUsbDeviceClass = {
    0x10, 0xBF, 0xDC, 0xA5, 0x30, 0x65, 0xD2, 0x11, 0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED};

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

std::vector<std::uint8_t> UsbInterfaceRecord(const std::string& name) {
    std::vector<std::uint8_t> record;
    const std::size_t size = device_broadcast::kNameOffset + name.size() + 1;
    record.reserve(size);
    PutLittleEndian(record, static_cast<std::uint32_t>(size));
    PutLittleEndian(record, device_broadcast::kDeviceInterface);
    PutLittleEndian(record, 0);
    record.insert(record.end(), kUsbDeviceClass.begin(), kUsbDeviceClass.end());
    record.insert(record.end(), name.begin(), name.end());
    record.push_back(0);
    return record;
}

bool UsbDeviceEventSource::Start(Receiver receiver, PathOf pathOf) {
    Stop();
    delivery_ = std::make_shared<Delivery>();
    delivery_->receiver = std::move(receiver);
    delivery_->pathOf = std::move(pathOf);
    if (Open()) return true;
    delivery_.reset();
    return false;
}

void UsbDeviceEventSource::Stop() {
    if (delivery_ == nullptr) return;
    Close();
    delivery_.reset();
}

std::string UsbDeviceEventSource::ModelName(const std::string& path) const {
    if (delivery_ == nullptr) return "";
    const auto it = delivery_->models.find(path);
    return it == delivery_->models.end() ? "" : it->second;
}

void UsbDeviceEventSource::Hand(UsbDeviceEvent event) {
    loop_.Post([weak = std::weak_ptr<Delivery>(delivery_), event = std::move(event)] {
        // Held for the whole delivery: the receiver may stop the source.
        if (const std::shared_ptr<Delivery> delivery = weak.lock()) delivery->Deliver(event);
    });
}

void UsbDeviceEventSource::Delivery::Deliver(const UsbDeviceEvent& event) {
    const std::string path = pathOf ? pathOf(event.name) : event.name;
    // The model name is known from the arrival on and stays until the removal is delivered.
    if (event.code == device_broadcast::kArrival) models[path] = event.model;
    if (receiver) receiver(event.code, event.record.data());
    if (event.code == device_broadcast::kRemoval) models.erase(path);
}

}  // namespace platform
