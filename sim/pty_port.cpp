/*
 * Carries bytes between the simulated machine and a program on a pseudo-terminal, using
 * non-blocking descriptors driven by a poll loop. Write queues output and sends what the terminal
 * takes at once; HandlePoll sends the rest, collects input for ReadAll and calls the receive
 * callback. Inotify events keep a count of openers, and its return to zero resets both directions.
 */
#include "sim/pty_port.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace sim {
namespace {

// Output that nobody reads is not kept beyond this.
constexpr std::size_t kMaxPendingOutput = 64 * 1024;

[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

PtyPort::PtyPort() {
    std::array<char, 256> name{};
    if (openpty(&master_, &slave_, name.data(), nullptr, nullptr) != 0) ThrowErrno("openpty");
    slavePath_ = name.data();
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // ReadMaster and FlushOutput loop until a call returns nothing more; on a blocking descriptor
    // they would hang the poll loop.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

    // Raw 8N1 at 38,400 baud: no echo of the machine's answers back to itself, no line editing.
    termios settings{};
    tcgetattr(slave_, &settings);
    cfmakeraw(&settings);
    cfsetspeed(&settings, B38400);
    settings.c_cflag |= CLOCAL | CREAD;
    if (tcsetattr(slave_, TCSANOW, &settings) != 0) ThrowErrno("tcsetattr");

    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ < 0) ThrowErrno("inotify_init1");
    // The watch starts after openpty has opened the port's own slave descriptor, so openers_
    // counts only later opens.
    if (inotify_add_watch(watch_, slavePath_.c_str(), IN_OPEN | IN_CLOSE) < 0) {
        ThrowErrno("inotify_add_watch");
    }
}

PtyPort::~PtyPort() {
    for (int fd : {watch_, slave_, master_}) {
        if (fd >= 0) close(fd);
    }
}

void PtyPort::Write(const platform::Bytes& data) {
    output_.insert(output_.end(), data.begin(), data.end());
    // Going over the limit drops the whole queue, the newest data included, not just the oldest
    // bytes.
    if (output_.size() > kMaxPendingOutput) output_.clear();
    FlushOutput();
}

platform::Bytes PtyPort::ReadAll() {
    platform::Bytes taken;
    taken.swap(input_);
    return taken;
}

void PtyPort::AddPollFds(std::vector<pollfd>& fds) const {
    // POLLOUT is asked for only with output waiting; otherwise a writable master would wake poll
    // at once every time.
    fds.push_back({master_, static_cast<short>(POLLIN | (output_.empty() ? 0 : POLLOUT)), 0});
    fds.push_back({watch_, POLLIN, 0});
}

void PtyPort::HandlePoll(const pollfd* fds) {
    // Opens and closes go first, so that input left by a program that has gone is flushed before
    // ReadMaster can deliver it.
    if (fds[1].revents & POLLIN) ReadWatchEvents();
    if (fds[0].revents & POLLOUT) FlushOutput();
    if (fds[0].revents & POLLIN) ReadMaster();
}

void PtyPort::ReadMaster() {
    std::array<std::uint8_t, 1024> buffer{};
    bool got = false;
    for (;;) {
        const ssize_t n = read(master_, buffer.data(), buffer.size());
        if (n <= 0) break;
        input_.insert(input_.end(), buffer.begin(), buffer.begin() + n);
        got = true;
    }
    // Called once after the master is drained, so one call can cover several reads.
    if (got && onReceive_) onReceive_();
}

void PtyPort::FlushOutput() {
    while (!output_.empty()) {
        const ssize_t n = write(master_, output_.data(), output_.size());
        if (n <= 0) break;  // full (EAGAIN): poll reports when it can take more
        output_.erase(output_.begin(), output_.begin() + n);
    }
}

void PtyPort::ReadWatchEvents() {
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = read(watch_, buffer.data(), buffer.size());
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            if (event->mask & IN_OPEN) ++openers_;
            if (event->mask & IN_CLOSE) openers_ = openers_ > 0 ? openers_ - 1 : 0;
            // Events vary in length: each header is followed by len bytes of name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    // Tested after all queued events, so a close and a reopen read together leave the count at 1
    // and flush nothing.
    if (openers_ == 0) {
        ioctl(slave_, TIOCNXCL);
        tcflush(slave_, TCIOFLUSH);
        tcflush(master_, TCIOFLUSH);
        input_.clear();
        output_.clear();
    }
}

}  // namespace sim
