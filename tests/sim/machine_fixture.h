#pragma once
// A simulated standard machine on one end of an in-process channel and a byte-level "tool" on
// the other, on the virtual clock. The tool end records every arrival with its time.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/byte_channel.h"
#include "sim/family.h"
#include "sim/machine.h"
#include "tests/support/virtual_loop.h"

namespace simtest {

using platform::Bytes;

// "AA 01 01 53" -> bytes.
inline Bytes Hex(const std::string& text) {
    std::istringstream in(text);
    Bytes bytes;
    std::string word;
    while (in >> word) bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
    return bytes;
}

struct Arrival {
    std::int64_t atMs;
    Bytes bytes;
};

class SimMachineTest : public VirtualLoopTest {
protected:
    explicit SimMachineTest(platform::LineModel line = {})
        : ends_(platform::MakeChannelPair(loop, line)),
          tool(ends_.first),
          machine(loop, ends_.second) {
        sim::InstallFamily(machine, sim::Family::Standard);
        tool->SetOnReceive([this] { arrivals.push_back({Now(), tool->ReadAll()}); });
    }

    void Send(const std::string& hex) { tool->Write(Hex(hex)); }
    void Run(std::int64_t ms) { loop.WaitFor(ms); }

    // Everything that arrived at the tool end, in order.
    Bytes Received() const {
        Bytes all;
        for (const Arrival& arrival : arrivals)
            all.insert(all.end(), arrival.bytes.begin(), arrival.bytes.end());
        return all;
    }
    void ForgetReceived() { arrivals.clear(); }

private:
    std::pair<std::shared_ptr<platform::ByteEndpoint>, std::shared_ptr<platform::ByteEndpoint>>
        ends_;

protected:
    std::shared_ptr<platform::ByteEndpoint> tool;
    sim::Machine machine;
    std::vector<Arrival> arrivals;
};

// The same with the line model of 38,400 baud.
class SimMachineOnLineTest : public SimMachineTest {
protected:
    SimMachineOnLineTest() : SimMachineTest(platform::LineModel{.enabled = true}) {}
};

}  // namespace simtest
