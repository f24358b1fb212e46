#pragma once
// A pseudo-terminal standing in for a serial line: the program opens the slave side as a COM
// port (through a dosdevices link), the test plays the machine on the master side.
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

class PtyPair {
public:
    PtyPair() {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        slaveName_ = name;
        ::close(slave);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair() { CloseMaster(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& SlaveName() const { return slaveName_; }

    // The far end goes away, as when the machine's cable is pulled from a USB adapter.
    void CloseMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

    // Makes the slave reachable as COM<port> below a $ZORVIK_HOME.
    void LinkAsComPort(const std::filesystem::path& home, int port) const {
        std::filesystem::create_directories(home / "dosdevices");
        std::filesystem::create_symlink(slaveName_,
                                        home / "dosdevices" / ("com" + std::to_string(port)));
    }

    void Write(const std::vector<std::uint8_t>& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0) done += static_cast<std::size_t>(n);
        }
    }

    // Everything the program sent, reading until `count` bytes came or a second passed.
    std::vector<std::uint8_t> Read(std::size_t count) const {
        std::vector<std::uint8_t> got;
        WaitFor(master_, [&] {
            std::uint8_t chunk[4096];
            ssize_t n;
            while ((n = ::read(master_, chunk, sizeof chunk)) > 0)
                got.insert(got.end(), chunk, chunk + n);
            return got.size() >= count;
        });
        return got;
    }

    // Reads whatever is there now (a short grace period for bytes on their way).
    std::vector<std::uint8_t> Drain() const {
        std::vector<std::uint8_t> got;
        std::uint8_t chunk[4096];
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) break;
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n <= 0) break;
            got.insert(got.end(), chunk, chunk + n);
        }
        return got;
    }

    // Polls `fd` until done() holds, for at most a second of real time.
    static bool WaitFor(int fd, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, 10);
        }
        return true;
    }

private:
    int master_ = -1;
    std::string slaveName_;
};
