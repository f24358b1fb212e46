#include "comm/serial_component.h"

#include <utility>

#include "ui/loop.h"

namespace comm {

SerielleSchnittstelle::SerielleSchnittstelle(platform::SerialPort& port, ui::Loop& loop)
    // A port closed meanwhile has not hung up.
    : port_(port), wache_(&loop, [this] {
          if (!port_.PortOpen()) return 0;
          const int wartend = port_.InBufferCount();
          return port_.LastError() != 0 ? -1 : wartend;
      }) {}

int SerielleSchnittstelle::SetPortOpen(bool offen) {
    // A closed descriptor must not stay watched, and a new one starts without a hang-up.
    wache_.Reset();
    return port_.SetPortOpen(offen);
}

bool SerielleSchnittstelle::EingangMelden(std::function<void()> melden) {
    const int fd = port_.NativeHandle();
    if (fd < 0 || wache_.HungUp()) return false;
    // A watch that has not run yet tells of what came since it began too: the count (a system
    // call every engine cycle) is spent only before a new one.
    if (!wache_.Armed() && port_.InBufferCount() > 0) return false;  // the engine reads what waits
    return wache_.Arm(fd, std::move(melden));
}

}  // namespace comm
