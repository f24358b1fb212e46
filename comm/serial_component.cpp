#include "comm/serial_component.h"

#include <utility>

#include "ui/loop.h"

namespace comm {

SerielleSchnittstelle::SerielleSchnittstelle(platform::SerialPort& port, ui::Loop& loop)
    // A port closed meanwhile has not hung up.
    : port_(port), wache_(&loop, [this] {
          if (!port_.PortOpen()) return 0;
          const int wartend = port_.InBufferCount();
          AnzahlBehalten(wartend);
          return port_.LastError() != 0 ? -1 : wartend;
      }) {}

void SerielleSchnittstelle::AnzahlBehalten(int anzahl) {
    if (port_.LastError() == platform::comm_error::kNone)
        bekannteAnzahl_ = anzahl;
    else
        bekannteAnzahl_.reset();
}

int SerielleSchnittstelle::SetPortOpen(bool offen) {
    // A closed descriptor must not stay watched, and a new one starts without a hang-up.
    wache_.Reset();
    bekannteAnzahl_.reset();
    return port_.SetPortOpen(offen);
}

std::vector<std::uint8_t> SerielleSchnittstelle::Input() {
    std::vector<std::uint8_t> bytes = port_.Input();
    // A read that got less than it could take found nothing more with the driver.
    const int hoechstens = port_.InputLen();
    if (hoechstens == 0 || bytes.size() < static_cast<std::size_t>(hoechstens))
        AnzahlBehalten(0);
    else
        bekannteAnzahl_.reset();
    return bytes;
}

int SerielleSchnittstelle::Output(std::span<const std::uint8_t> bytes) {
    bekannteAnzahl_.reset();
    return port_.Output(bytes);
}

int SerielleSchnittstelle::InBufferCount() {
    if (const std::optional<int> anzahl = std::exchange(bekannteAnzahl_, std::nullopt))
        return *anzahl;
    if (wache_.Armed()) return 0;  // nothing came yet: the watch would have counted it
    return port_.InBufferCount();
}

int SerielleSchnittstelle::SetInBufferCount(int anzahl) {
    const int fehler = port_.SetInBufferCount(anzahl);
    AnzahlBehalten(0);
    return fehler;
}

int SerielleSchnittstelle::OutBufferCount() {
    bekannteAnzahl_.reset();
    return port_.OutBufferCount();
}

int SerielleSchnittstelle::SetOutBufferCount(int anzahl) {
    bekannteAnzahl_.reset();
    return port_.SetOutBufferCount(anzahl);
}

bool SerielleSchnittstelle::EingangMelden(std::function<void()> melden) {
    const int fd = port_.NativeHandle();
    if (fd < 0 || wache_.HungUp()) return false;
    // A watch that has not run yet tells of what came since it began too: the count (a system
    // call every engine cycle) is spent only before a new one.
    if (!wache_.Armed() && InBufferCount() > 0) return false;  // the engine reads what waits
    return wache_.Arm(fd, std::move(melden));
}

}  // namespace comm
