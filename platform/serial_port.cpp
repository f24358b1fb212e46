#include "platform/serial_port.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

speed_t SpeedOf(int baud) {
    switch (baud) {
        case 110: return B110;
        case 300: return B300;
        case 600: return B600;
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        default: return B115200;  // the settings parser admits nothing else
    }
}

tcflag_t DataBitsFlag(int bits) {
    switch (bits) {
        case 5: return CS5;
        case 6: return CS6;
        case 7: return CS7;
        default: return CS8;
    }
}

// The master side of a pseudo-terminal (a port linked to /dev/ptmx) has a terminal number.
bool IsPseudoTerminalMaster(int fd) {
    unsigned int number = 0;
    return ::ioctl(fd, TIOCGPTN, &number) == 0;
}

bool HasHungUp(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
}

int OpenErrorNumber(int err) {
    switch (err) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
        case ENOTDIR: return comm_error::kDeviceUnavailable;
        case EBUSY:  // another opener set exclusive mode
            return comm_error::kPortAlreadyOpen;
        default: return comm_error::kHardwareNotAvailable;
    }
}

}  // namespace

SerialPort::SerialPort(HostEnv env) : env_(std::move(env)) {}

SerialPort::~SerialPort() { Close(); }

std::filesystem::path SerialPort::DevicePath(int port) const {
    const auto link = env_.DosDevicesFolder() / ("com" + std::to_string(port));
    std::error_code ec;
    if (std::filesystem::symlink_status(link, ec).type() != std::filesystem::file_type::not_found &&
        !ec) {
        return link;
    }
    return "/dev/ttyS" + std::to_string(port - 1);
}

int SerialPort::SetCommPort(int port) {
    if (PortOpen()) return Fail(comm_error::kNotValidWhileOpen);
    if (port < kFirstPort || port > kLastPort) return Fail(comm_error::kInvalidPortNumber);
    port_ = port;
    return Fail(comm_error::kNone);
}

int SerialPort::SetSettings(std::string_view settings) {
    const auto parsed = SerialSettings::Parse(settings);
    if (!parsed) return Fail(comm_error::kInvalidPropertyValue);
    settings_ = *parsed;
    return Fail(PortOpen() ? ApplyLineSettings() : comm_error::kNone);
}

int SerialPort::SetHandshaking(Handshaking handshaking) {
    handshaking_ = handshaking;
    return Fail(PortOpen() ? ApplyLineSettings() : comm_error::kNone);
}

int SerialPort::SetInputLen(int bytes) {
    if (bytes < 0) return Fail(comm_error::kInvalidPropertyValue);
    inputLen_ = bytes;
    return Fail(comm_error::kNone);
}

int SerialPort::SetInBufferSize(int bytes) {
    if (PortOpen()) return Fail(comm_error::kNotValidWhileOpen);
    if (bytes < 1) return Fail(comm_error::kInvalidPropertyValue);
    inBufferSize_ = bytes;
    return Fail(comm_error::kNone);
}

int SerialPort::SetOutBufferSize(int bytes) {
    if (PortOpen()) return Fail(comm_error::kNotValidWhileOpen);
    if (bytes < 1) return Fail(comm_error::kInvalidPropertyValue);
    outBufferSize_ = bytes;
    return Fail(comm_error::kNone);
}

int SerialPort::SetRThreshold(int bytes) {
    if (bytes < 0) return Fail(comm_error::kInvalidPropertyValue);
    rThreshold_ = bytes;
    return Fail(comm_error::kNone);
}

int SerialPort::SetSThreshold(int bytes) {
    if (bytes < 0) return Fail(comm_error::kInvalidPropertyValue);
    sThreshold_ = bytes;
    return Fail(comm_error::kNone);
}

int SerialPort::SetPortOpen(bool open) {
    if (!open) {
        Close();
        return Fail(comm_error::kNone);
    }
    if (PortOpen()) return Fail(comm_error::kPortAlreadyOpen);
    return Fail(Open());
}

int SerialPort::Open() {
    const auto path = DevicePath(port_);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return OpenErrorNumber(errno);
    if (!::isatty(fd)) {
        ::close(fd);
        return comm_error::kDeviceUnavailable;
    }
    // The lock keeps out every other opener, root included; exclusive mode keeps out ordinary
    // users' programs that do not lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? comm_error::kPortAlreadyOpen
                                  : comm_error::kHardwareNotAvailable;
    }
    ::ioctl(fd, TIOCEXCL);
    fd_ = fd;
    countsAfterHangUp_ = IsPseudoTerminalMaster(fd);
    if (const int error = ApplyLineSettings(); error != comm_error::kNone) {
        Close();
        return error;
    }
    ::tcflush(fd_, TCIOFLUSH);
    keptOutput_.clear();
    return comm_error::kNone;
}

void SerialPort::Close() {
    if (fd_ < 0) return;
    ::tcflush(fd_, TCIOFLUSH);  // closing never waits for output to drain
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    keptOutput_.clear();
}

int SerialPort::ApplyLineSettings() {
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) return comm_error::kCouldNotSetCommState;
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD | DataBitsFlag(settings_.dataBits);
    switch (settings_.parity) {
        case Parity::None: break;
        case Parity::Even: tio.c_cflag |= PARENB; break;
        case Parity::Odd: tio.c_cflag |= PARENB | PARODD; break;
        case Parity::Mark: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
        case Parity::Space: tio.c_cflag |= PARENB | CMSPAR; break;
    }
    if (settings_.stopBits == 2) tio.c_cflag |= CSTOPB;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (handshaking_ == Handshaking::XonXoff || handshaking_ == Handshaking::RtsCtsXonXoff)
        tio.c_iflag |= IXON | IXOFF;
    if (handshaking_ == Handshaking::RtsCts || handshaking_ == Handshaking::RtsCtsXonXoff)
        tio.c_cflag |= CRTSCTS;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = SpeedOf(settings_.baud);
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0 ||
        ::tcsetattr(fd_, TCSANOW, &tio) != 0) {
        return comm_error::kCouldNotSetCommState;
    }
    return comm_error::kNone;
}

bool SerialPort::LineHungUp() {
    ++lineCalls_;
    return HasHungUp(fd_);
}

bool SerialPort::FlushKeptOutput() {
    std::size_t done = 0;
    bool deviceOk = true;
    while (done < keptOutput_.size()) {
        ++lineCalls_;
        ++writes_;
        const ssize_t n = ::write(fd_, keptOutput_.data() + done, keptOutput_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            break;  // the driver is full; the rest goes on a later call
        } else {
            deviceOk = false;  // the device failed: what it did not take is lost
            done = keptOutput_.size();
        }
    }
    keptOutput_.erase(keptOutput_.begin(), keptOutput_.begin() + static_cast<std::ptrdiff_t>(done));
    return deviceOk;
}

SerialPort::Bytes SerialPort::Input() {
    Bytes data;
    if (!PortOpen()) {
        Fail(comm_error::kPortNotOpen);
        return data;
    }
    FlushKeptOutput();
    std::uint8_t chunk[4096];
    for (;;) {
        std::size_t want = sizeof chunk;
        if (inputLen_ > 0) want = std::min(want, static_cast<std::size_t>(inputLen_) - data.size());
        if (want == 0) break;
        ++lineCalls_;
        const ssize_t n = ::read(fd_, chunk, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // Without data a read gives 0 (no minimum count is set), and so does a device that
        // has hung up (unplugged adapter, far end of a pseudo-terminal closed); poll tells them
        // apart. A failure after some bytes is reported by the next call.
        if (n < 0 || (n == 0 && LineHungUp())) {
            Fail(data.empty() ? comm_error::kReadError : comm_error::kNone);
            return data;
        }
        if (n == 0) break;
        data.insert(data.end(), chunk, chunk + n);
        // Fewer bytes than asked for: nothing more waits, and another read would only say so.
        if (static_cast<std::size_t>(n) < want) break;
    }
    Fail(comm_error::kNone);
    return data;
}

int SerialPort::Output(std::span<const std::uint8_t> data) {
    if (!PortOpen()) return Fail(comm_error::kPortNotOpen);
    keptOutput_.insert(keptOutput_.end(), data.begin(), data.end());
    return Fail(FlushKeptOutput() ? comm_error::kNone : comm_error::kHardwareNotAvailable);
}

int SerialPort::InBufferCount() {
    if (!PortOpen()) {
        Fail(comm_error::kPortNotOpen);
        return 0;
    }
    FlushKeptOutput();
    int count = 0;
    ++lineCalls_;
    // A terminal device's hang-up (an adapter unplugged, the far end of a pseudo-terminal
    // closed) fails the count itself; the master side of a pseudo-terminal (a port linked to
    // /dev/ptmx) still counts 0 after its far end closed, and only poll tells that from a
    // quiet line. Only there is the poll spent: a polling engine counts many times a second.
    if (::ioctl(fd_, FIONREAD, &count) != 0 ||
        (count == 0 && countsAfterHangUp_ && LineHungUp())) {
        Fail(comm_error::kReadError);
        return 0;
    }
    Fail(comm_error::kNone);
    return count;
}

int SerialPort::SetInBufferCount(int count) {
    if (!PortOpen()) return Fail(comm_error::kPortNotOpen);
    if (count != 0) return Fail(comm_error::kInvalidPropertyValue);
    ++lineCalls_;
    ::tcflush(fd_, TCIFLUSH);
    return Fail(comm_error::kNone);
}

int SerialPort::OutBufferCount() {
    if (!PortOpen()) {
        Fail(comm_error::kPortNotOpen);
        return 0;
    }
    FlushKeptOutput();
    int queued = 0;
    ++lineCalls_;
    if (::ioctl(fd_, TIOCOUTQ, &queued) != 0) queued = 0;
    Fail(comm_error::kNone);
    return queued + static_cast<int>(keptOutput_.size());
}

int SerialPort::SetOutBufferCount(int count) {
    if (!PortOpen()) return Fail(comm_error::kPortNotOpen);
    if (count != 0) return Fail(comm_error::kInvalidPropertyValue);
    keptOutput_.clear();
    ++lineCalls_;
    ::tcflush(fd_, TCOFLUSH);
    return Fail(comm_error::kNone);
}

}  // namespace platform
