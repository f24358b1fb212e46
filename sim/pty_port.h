#pragma once
// A byte endpoint on a pseudo-terminal, for serving the simulated machine to a real program:
// the program opens the slave device like a serial port, the machine talks through the master.
//
// The port keeps a slave descriptor of its own, so the master never hangs up while the program
// has the device closed (it closes and reopens it during detection). It watches the device for
// opens and closes: when the last opener is gone it clears the exclusive-use flag that the
// program may have set (with the master open the device is never really released, so the flag
// would otherwise lock every later open) and drops whatever was left in both directions.
#include <functional>
#include <poll.h>
#include <string>
#include <vector>

#include "platform/byte_channel.h"

namespace sim {

class PtyPort final : public platform::ByteEndpoint {
public:
    // Opens the pseudo-terminal in raw mode; throws std::system_error.
    PtyPort();
    ~PtyPort() override;
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    const std::string& SlavePath() const { return slavePath_; }

    void Write(const platform::Bytes& data) override;
    platform::Bytes ReadAll() override;
    std::size_t Available() const override { return input_.size(); }
    std::size_t Pending() const override { return output_.size(); }
    void DiscardInput() override { input_.clear(); }
    void DiscardOutput() override { output_.clear(); }
    void SetOnReceive(std::function<void()> fn) override { onReceive_ = std::move(fn); }

    // Driven by the program's poll loop: AddPollFds appends two entries, HandlePoll gets a
    // pointer to those two entries after poll() returned.
    void AddPollFds(std::vector<pollfd>& fds) const;
    void HandlePoll(const pollfd* fds);

private:
    void ReadMaster();
    void FlushOutput();
    void ReadWatchEvents();

    int master_ = -1;
    int slave_ = -1;
    int watch_ = -1;
    std::string slavePath_;
    platform::Bytes input_;
    platform::Bytes output_;
    int openers_ = 0;
    std::function<void()> onReceive_;
};

}  // namespace sim
