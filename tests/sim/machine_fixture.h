#pragma once
// A simulated machine (a standard one unless told otherwise) on one end of an in-process channel
// and a byte-level "tool" on the other, on the virtual clock. The tool end records every arrival
// with its time.
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_channel.h"
#include "sim/checksum.h"
#include "sim/family.h"
#include "sim/machine.h"
#include "tests/support/hex.h"
#include "tests/support/simulated_machine.h"
#include "tests/support/virtual_loop.h"

namespace simtest {

using platform::Bytes;

using testsupport::Hex;

// A frame in the normal framing, request or answer alike: AA, length, payload, checksum.
inline Bytes Frame(const Bytes& commandAndData) {
    Bytes frame{0xAA, static_cast<std::uint8_t>(commandAndData.size())};
    frame.insert(frame.end(), commandAndData.begin(), commandAndData.end());
    frame.push_back(sim::ChecksumOf(frame, 0, frame.size()));
    return frame;
}
inline Bytes Frame(const std::string& hex) { return Frame(Hex(hex)); }

inline Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The checksum a module's block carries at byte 32: over the 32 bytes before it.
inline std::uint8_t ChecksumOfBlock(const Bytes& block) {
    return sim::ChecksumOfSum(std::accumulate(block.begin(), block.begin() + 32, 0u));
}

// The status poll and a standard machine's answer to it.
inline constexpr const char* kPoll = "AA 01 01 53";
inline constexpr const char* kPollAnswer = "AA 06 01 00 01 76 00 00 D6";

struct Arrival {
    std::int64_t atMs;
    Bytes bytes;
};

// The machine and the tool end as a plain object, for loops over families and machine types.
class SimMachineRig : public VirtualLoop {
public:
    explicit SimMachineRig(sim::Family family = sim::Family::Standard,
                           std::optional<int> machineType = std::nullopt,
                           platform::LineModel line = {})
        : simulated_(loop, line, family, machineType) {
        tool->SetOnReceive([this] { arrivals.push_back({Now(), tool->ReadAll()}); });
    }

    void Send(const std::string& hex) { tool->Write(Hex(hex)); }
    void Send(const Bytes& bytes) { tool->Write(bytes); }
    void Run(std::int64_t ms) { loop.WaitFor(ms); }
    // Sends one request frame and returns what came back within 100 ms.
    Bytes Exchange(const Bytes& request) {
        ForgetReceived();
        Send(request);
        Run(100);
        return Received();
    }

    // Everything that arrived at the tool end, in order.
    Bytes Received() const {
        Bytes all;
        for (const Arrival& arrival : arrivals)
            all.insert(all.end(), arrival.bytes.begin(), arrival.bytes.end());
        return all;
    }
    void ForgetReceived() { arrivals.clear(); }

private:
    testsupport::Simulierte simulated_;

public:
    const std::shared_ptr<platform::ByteEndpoint>& tool = simulated_.WerkzeugEnde();
    sim::Machine& machine = simulated_.maschine;
    std::vector<Arrival> arrivals;
};

// The same as a fixture.
class SimMachineTest : public ::testing::Test, public SimMachineRig {
protected:
    explicit SimMachineTest(platform::LineModel line = {},
                            sim::Family family = sim::Family::Standard,
                            std::optional<int> machineType = std::nullopt)
        : SimMachineRig(family, machineType, line) {}
    using SimMachineRig::Run;  // not the framework's own Run
};

// The same with the line model of 38,400 baud.
class SimMachineOnLineTest : public SimMachineTest {
protected:
    SimMachineOnLineTest() : SimMachineTest(platform::LineModel{.enabled = true}) {}
};

}  // namespace simtest
