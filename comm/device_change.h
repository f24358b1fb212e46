#pragma once
// The device-change notifier: a window hooked through clsDeviceChange hears of every USB device
// plugged in or removed, as a text naming the device by its friendly name. The module's state
// exists once, so one window is hooked at a time. No window of the tool hooks it; it is ready
// for one. Hooking a window means the object raises its event for that window.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
class UsbDeviceEventSource;
}
namespace ui {
class App;
class Form;
}  // namespace ui

namespace comm {

class modDeviceChange;

// The object a window holds; its event DevChangeInfo carries the text of one arrival or
// removal. The module must outlive it.
class clsDeviceChange {
public:
    explicit clsDeviceChange(modDeviceChange& modul) : modul_(modul) {}
    // A hooked object unhooks its window first.
    ~clsDeviceChange();
    clsDeviceChange(const clsDeviceChange&) = delete;
    clsDeviceChange& operator=(const clsDeviceChange&) = delete;

    void Hook(ui::Form& fenster);
    void Unhook(ui::Form& fenster);

    // The event, raised synchronously on the user-interface thread.
    std::function<void(const std::string& text)> DevChangeInfo;
    void RaiseDevChangeInfo(const std::string& text);

private:
    modDeviceChange& modul_;
};

// Registration, evaluation and the friendly names.
class modDeviceChange {
public:
    // A failed registration is reported through `app`'s message box; the events come from
    // `quelle`. Both outlive the module.
    modDeviceChange(ui::App& app, platform::UsbDeviceEventSource& quelle);
    ~modDeviceChange();
    modDeviceChange(const modDeviceChange&) = delete;
    modDeviceChange& operator=(const modDeviceChange&) = delete;

    // Hooks `fenster` for `objekt`; a window hooked before is unhooked first. A failed
    // registration is reported and the window is hooked all the same (no event comes then).
    void DeviceChangeHook(clsDeviceChange& objekt, ui::Form& fenster);
    // Unhooks `fenster` when it is the hooked window; no event is raised after this.
    void DeviceChangeUnhook(ui::Form& fenster);
    // One notification: the event code and the broadcast record (nullptr: none).
    void DeviceChangeAuswerten(std::uint32_t ereignis, const std::uint8_t* broadcast);
    // The value under a full registry value path; "" when there is none.
    std::string RegistryWertLesen(const std::string& pfad) const;

    bool Eingehaengt() const { return fenster_ != nullptr; }

private:
    friend class clsDeviceChange;
    // The object goes away: its window is unhooked, so nothing raises on it any more.
    void ObjektEntfernt(const clsDeviceChange& objekt);

    ui::App& app_;
    platform::UsbDeviceEventSource& quelle_;
    clsDeviceChange* objekt_ = nullptr;
    bool registriert_ = false;     // in place of the notification handle
    ui::Form* fenster_ = nullptr;  // the hooked window
};

// The registry value path of a device name: every "#" becomes "\", "\\?\" becomes the device
// key of the local machine, the text from the character in front of the first "{" on is cut,
// and "\FriendlyName" is appended. A name without "{" keeps its whole text.
std::string RegistryPfadAusName(std::string_view geraetename);

}  // namespace comm
