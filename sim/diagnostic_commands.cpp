/*
 * Installs handlers that answer diagnostic requests from the machine's state. A handler checks the
 * request's length, returns nothing if it does not fit, and otherwise builds a payload that starts
 * with the command byte. Changes of state are not made while the reply is built but handed over as
 * an action attached to it. The two-step commands share a pending byte between their handlers, and
 * the bus-monitor blocks share the snapshot kept in the ring object.
 */
#include "sim/diagnostic_commands.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "sim/answers.h"
#include "sim/modes.h"

namespace sim {
namespace {

constexpr std::uint8_t kStatusPoll = 1;
constexpr std::uint8_t kOutputRequest = 100;
constexpr std::uint8_t kOutputResult = 101;
constexpr std::uint8_t kValueRequest = 150;
constexpr std::uint8_t kValueResult = 151;
constexpr std::size_t kValueAnswerLength = 5;
constexpr std::uint8_t kBusMonitorBlock1 = 21;
constexpr std::uint8_t kBusMonitorBlock4 = 24;
constexpr std::uint8_t kSafetyStatus = 41;

// The bit the head reports once the module a selector names is ready for its update.
std::uint8_t UpdateBitsOfSelector(std::uint8_t selector) {
    // Selectors outside 146..149 yield 0, which InstallTester takes as no mode change.
    switch (selector) {
        case 146:  // MFM module
        case 148:  // cleaning module
            return mode::kModuleUpdate;
        case 147: return mode::kDisplayText | mode::kHigh;  // on-board charger
        case 149: return mode::kHigh;                       // drive module
        default: return 0;
    }
}

// A one-byte first step whose byte the second step needs.
void InstallByteRequest(Machine& machine, std::uint8_t command,
                        std::shared_ptr<std::optional<std::uint8_t>> pending) {
    // The byte reaches the second step through the shared optional, which both handlers own. It is
    // written by the action given to Done, so until that runs the second step still sees the
    // earlier value, or none.
    machine.SetHandler(command, [command, pending](const Request& request) -> std::optional<Reply> {
        if (request.data.size() != 1) return std::nullopt;
        const std::uint8_t value = request.data[0];
        return Done(command, [pending, value] { *pending = value; });
    });
}

Bytes BusMonitorBlock(std::uint8_t command, const BusMonitorSnapshot& snapshot) {
    // Commands 21 to 24 map to blocks 0, 1, 2 and 2, so the ring offset is 0, 240 or 480 and the
    // copy below ends at byte 720 at the latest. A command below 21 would give a negative offset.
    const int block = std::min(command - kBusMonitorBlock1, 2);
    // The count is wider than the two bytes sent, so it is capped: 70000 goes out as 65535 rather
    // than wrapping to 4464, which would look like a smaller count.
    const std::uint32_t word =
        block < 2 ? snapshot.pointer : std::min<std::uint32_t>(snapshot.written, 0xFFFF);
    Bytes payload{command, 0, static_cast<std::uint8_t>(word),
                  static_cast<std::uint8_t>(word >> 8)};
    const auto first = snapshot.ring.begin() + block * kBusMonitorBlockBytes;
    payload.insert(payload.end(), first, first + kBusMonitorBlockBytes);
    return payload;
}

}  // namespace

void InstallStatusPoll(Machine& machine) {
    // A poll that carries data is not one the machine knows, so it stays unanswered.
    machine.SetHandler(kStatusPoll, [&machine](const Request& request) -> std::optional<Reply> {
        if (!request.data.empty()) return std::nullopt;
        Bytes payload{kStatusPoll};
        for (int i = 0; i < 5; ++i) payload.push_back(machine.StatB(i));
        return payload;
    });
}

void InstallTester(Machine& machine) {
    auto output = std::make_shared<std::optional<std::uint8_t>>();
    InstallByteRequest(machine, kOutputRequest, output);
    machine.SetHandler(
        kOutputResult, [&machine, output](const Request& request) -> std::optional<Reply> {
            if (!request.data.empty()) return std::nullopt;
            // Refused as long as no selector has been stored. A stored one is not cleared by use,
            // so a further 101 without a new 100 acts on the same selector.
            if (!*output) return Status(kOutputResult, kStatusRefused);
            const std::uint8_t command = **output;
            TesterValues& tester = machine.State().tester;
            // The predicate is optional; without one, no code is tied to test mode.
            if (tester.isTestFunction && tester.isTestFunction(command) &&
                (mode::Bits(machine) & mode::kTest) == 0) {
                return Status(kOutputResult, kStatusRefused, [&machine, command] {
                    machine.State().outputs.Note("tester: code " + std::to_string(command) +
                                                 " refused outside test mode");
                });
            }
            // The selector is captured by value, so a later 100 cannot change what this action
            // carries out. Update bits are added before the optional carryOut hook runs, so the
            // hook sees the new mode.
            return Done(kOutputResult, [&machine, command] {
                TesterValues& carried = machine.State().tester;
                carried.outputCommands.push_back(command);
                if (const std::uint8_t bits = UpdateBitsOfSelector(command))
                    mode::Add(machine, bits);
                if (carried.carryOut) carried.carryOut(command);
            });
        });

    auto value = std::make_shared<std::optional<std::uint8_t>>();
    InstallByteRequest(machine, kValueRequest, value);
    machine.SetHandler(
        kValueResult, [&machine, value](const Request& request) -> std::optional<Reply> {
            if (!request.data.empty()) return std::nullopt;
            // The refusal is given the length of the normal answer, five bytes: command, status,
            // code and the value with its low byte first.
            if (!*value) return StatusOfLength(kValueResult, kStatusRefused, kValueAnswerLength);
            const std::uint8_t code = **value;
            const std::uint16_t measured = machine.State().tester.ValueOf(code);
            return Reply(Bytes{kValueResult, kStatusDone, code, static_cast<std::uint8_t>(measured),
                               static_cast<std::uint8_t>(measured >> 8)});
        });
}

void InstallBusMonitor(Machine& machine) {
    machine.SetHandler(
        kBusMonitorBlock1, [&machine](const Request& request) -> std::optional<Reply> {
            if (!request.data.empty()) return std::nullopt;
            // The reply and the action work on one copy, so traffic recorded in between cannot
            // make the later blocks differ from block 1. If the action does not run, the snapshot
            // kept before stays in place and the written count goes on.
            const BusMonitorSnapshot snapshot = machine.State().busMonitor.Current();
            return Reply(BusMonitorBlock(kBusMonitorBlock1, snapshot),
                         [&machine, snapshot] { machine.State().busMonitor.Keep(snapshot); });
        });
    for (std::uint8_t command = kBusMonitorBlock1 + 1; command <= kBusMonitorBlock4; ++command) {
        machine.SetHandler(
            command, [&machine, command](const Request& request) -> std::optional<Reply> {
                if (!request.data.empty()) return std::nullopt;
                // Last hands out the kept copy, so these blocks belong together with block 1 even
                // while the ring is being overwritten.
                return Reply(BusMonitorBlock(command, machine.State().busMonitor.Last()));
            });
    }
}

void InstallSafetyStatus(Machine& machine) {
    machine.SetHandler(kSafetyStatus, [&machine](const Request& request) -> std::optional<Reply> {
        if (!request.data.empty()) return std::nullopt;
        Bytes payload{kSafetyStatus};
        const auto& status = machine.State().safetyStatus;
        // The status bytes follow the echoed command directly, with no done byte between them.
        payload.insert(payload.end(), status.begin(), status.end());
        return payload;
    });
}

}  // namespace sim
