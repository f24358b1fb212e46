/*
 * Turns USB arrival and removal notifications into German messages for one hooked window. Hooking
 * stores the receiving object and starts the event source, whose callback hands each record to the
 * evaluation; this extracts the device name, maps it to a registry path, asks the source for the
 * friendly name and raises the text on the object. Object, window and registration flag exist
 * once, so a new hook first undoes the previous one.
 */
#include "comm/device_change.h"

#include <algorithm>
#include <cstddef>

#include "platform/usb_device_events.h"
#include "ui/app.h"
#include "ui/request.h"

namespace comm {

namespace {

namespace broadcast = platform::device_broadcast;

// The longest device name taken from a record.
constexpr std::size_t kNameMax = 129;

// Assembles the value lowest byte first, whatever the record's alignment; the caller guarantees
// four readable bytes at `offset`.
std::uint32_t Lesen32(const std::uint8_t* bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) |
           static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// The search resumes behind the inserted text, so a replacement containing `alt` is not replaced
// again. `alt` must not be empty, or the loop would never end.
void AllesErsetzen(std::string& text, std::string_view alt, std::string_view neu) {
    for (std::size_t pos = text.find(alt); pos != std::string::npos;
         pos = text.find(alt, pos + neu.size())) {
        text.replace(pos, alt.size(), neu);
    }
}

}  // namespace

clsDeviceChange::~clsDeviceChange() { modul_.ObjektEntfernt(*this); }

void clsDeviceChange::Hook(ui::Form& fenster) { modul_.DeviceChangeHook(*this, fenster); }

void clsDeviceChange::Unhook(ui::Form& fenster) { modul_.DeviceChangeUnhook(fenster); }

void clsDeviceChange::RaiseDevChangeInfo(const std::string& text) {
    // Calling an empty std::function throws, so an event without a handler is dropped here.
    if (DevChangeInfo) DevChangeInfo(text);
}

modDeviceChange::modDeviceChange(ui::App& app, platform::UsbDeviceEventSource& quelle)
    : app_(app), quelle_(quelle) {}

modDeviceChange::~modDeviceChange() {
    if (fenster_ != nullptr) DeviceChangeUnhook(*fenster_);
}

void modDeviceChange::DeviceChangeHook(clsDeviceChange& objekt, ui::Form& fenster) {
    if (fenster_ != nullptr) DeviceChangeUnhook(*fenster_);
    // Set before the start, so a notification arriving during it already finds its receiver.
    objekt_ = &objekt;
    registriert_ = quelle_.Start(
        [this](std::uint32_t ereignis, const std::uint8_t* record) {
            DeviceChangeAuswerten(ereignis, record);
        },
        [](const std::string& name) { return RegistryPfadAusName(name); });
    if (!registriert_) {
        app_.MsgBox("Das registrieren der Geräteschnittstelle ist fehlgeschlagen.",
                    ui::msgbox::kOkOnly | ui::msgbox::kInformation);
    }
    fenster_ = &fenster;
}

void modDeviceChange::DeviceChangeUnhook(ui::Form& fenster) {
    if (fenster_ != &fenster) return;
    // After a failed start there is nothing to stop, but the fields are cleared all the same.
    if (registriert_) quelle_.Stop();
    registriert_ = false;
    objekt_ = nullptr;
    fenster_ = nullptr;
}

void modDeviceChange::ObjektEntfernt(const clsDeviceChange& objekt) {
    if (objekt_ != &objekt) return;
    if (fenster_ != nullptr) DeviceChangeUnhook(*fenster_);
    objekt_ = nullptr;  // also while its failed registration is still being reported
}

void modDeviceChange::DeviceChangeAuswerten(std::uint32_t ereignis, const std::uint8_t* broadcast) {
    if (broadcast == nullptr) return;
    const std::uint32_t groesse = Lesen32(broadcast, 0);
    const std::uint32_t geraetetyp = Lesen32(broadcast, 4);
    // Before `::` only namespaces and types are looked up, so the parameter `broadcast` does not
    // hide the alias.
    const bool gesteckt = ereignis == broadcast::kArrival;
    if ((!gesteckt && ereignis != broadcast::kRemoval) ||
        geraetetyp != broadcast::kDeviceInterface) {
        return;
    }

    std::string name;
    // Bounded by the record's own size and the name limit; a size below the name offset yields an
    // empty name.
    const std::size_t ende = std::min<std::size_t>(groesse, broadcast::kNameOffset + kNameMax);
    for (std::size_t i = broadcast::kNameOffset; i < ende && broadcast[i] != 0; ++i)
        name += static_cast<char>(broadcast[i]);

    const std::string freundlicherName = RegistryWertLesen(RegistryPfadAusName(name));
    std::string text;
    if (!freundlicherName.empty()) {
        text = (gesteckt ? "Gerät wurde gesteckt: " : "Gerät wurde entfernt: ") + freundlicherName;
    } else {
        text = gesteckt ? "unbekanntes Gerät gesteckt!" : "unbekanntes Gerät entfernt!";
    }
    if (objekt_ != nullptr) objekt_->RaiseDevChangeInfo(text);
}

std::string modDeviceChange::RegistryWertLesen(const std::string& pfad) const {
    return quelle_.ModelName(pfad);
}

std::string RegistryPfadAusName(std::string_view geraetename) {
    std::string pfad(geraetename);
    AllesErsetzen(pfad, "#", "\\");
    AllesErsetzen(pfad, "\\\\?\\", "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\");
    // Cuts the separator before the brace too: `\\?\USB#A#B#{x}` ends in `Enum\USB\A\B`, then
    // gains `\FriendlyName`. A brace at position 0 leaves nothing, avoiding an unsigned underflow.
    if (const std::size_t klammer = pfad.find('{'); klammer != std::string::npos)
        pfad.resize(klammer > 0 ? klammer - 1 : 0);
    return pfad + "\\FriendlyName";
}

}  // namespace comm
