#include "comm/serial_component.h"

#include <utility>

#include "ui/loop.h"

namespace comm {

int SerielleSchnittstelle::SetPortOpen(bool offen) {
    // A closed descriptor must not stay watched, and a new one starts without a hang-up.
    WacheBeenden();
    aufgelegt_ = false;
    return port_.SetPortOpen(offen);
}

bool SerielleSchnittstelle::EingangMelden(std::function<void()> melden) {
    const int fd = port_.NativeHandle();
    if (fd < 0 || aufgelegt_) return false;
    if (port_.InBufferCount() > 0) return false;  // the engine reads what waits
    melden_ = std::move(melden);
    if (wache_ != 0) return true;
    wache_ = loop_.WatchReadable(fd, [this] {
        wache_ = 0;
        if (port_.PortOpen() && port_.InBufferCount() == 0) aufgelegt_ = true;
        if (std::function<void()> melden = std::exchange(melden_, {})) melden();
    });
    return true;
}

void SerielleSchnittstelle::WacheBeenden() {
    if (wache_ != 0) loop_.Cancel(wache_);
    wache_ = 0;
    melden_ = {};
}

}  // namespace comm
