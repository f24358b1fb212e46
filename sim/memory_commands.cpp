/*
 * Fills the machine's handler table with the request pairs that read and write module memory, and
 * with the pair that sets a node's mode and reads back its status. The two handlers of a pair
 * share one pending slot: the first parses its request and stores it through the reply's effect,
 * the second works from what is stored. One installer serves reads and one serves writes, with the
 * address width and the view as parameters. A malformed request gets no answer, while a
 * well-formed one that cannot be carried out gets a refused status.
 */
#include "sim/memory_commands.h"

#include <memory>
#include <optional>

#include "sim/answers.h"
#include "sim/command_word.h"
#include "sim/module_boot_loader.h"

namespace sim {
namespace {

struct Access {
    std::uint8_t module = 0;
    std::uint16_t address = 0;
    std::size_t count = 0;
    Bytes data;  // a write's bytes
};

// The six bytes are echo, status, module, address, count and a trailing byte. With the 255-byte
// limit an 8-bit read can return at most 249 bytes, a 16-bit read 248.
constexpr std::size_t kRead8Overhead = 6;   // echo, status, module, address, byte, ..., byte
constexpr std::size_t kRead16Overhead = 7;  // the same with two address bytes
constexpr std::size_t kLongestAnswer = 255;

// Module, address (one or two bytes) and count at the start of a first step.
std::optional<Access> AccessOf(const Request& request, bool sixteenBit) {
    // The header is module, address and count, so the count is its last byte: index 2 with a
    // one-byte address, index 3 with two.
    const std::size_t header = sixteenBit ? 4 : 3;
    if (request.data.size() < header) return std::nullopt;
    Access access;
    access.module = request.data[0];
    // The low address byte comes first: 0xE8, 0x03 is address 1000.
    access.address = sixteenBit ? static_cast<std::uint16_t>(request.data[1] | request.data[2] << 8)
                                : request.data[1];
    access.count = request.data[header - 1];
    access.data.assign(request.data.begin() + header, request.data.end());
    return access;
}

// Where an 8-bit access starts in the 8-bit memory: its own address unless a view places it.
std::optional<std::uint8_t> Start8(const AddressView& view, const Access& access) {
    // The cast loses nothing for an 8-bit access, whose address was a single byte. For a 16-bit
    // access the result is cut off, and the callers do not use it.
    if (!view) return static_cast<std::uint8_t>(access.address);
    return view(access.address, access.count);
}

// An object of the module taken at another count than its own (BusModule::Object).
bool RefusedByObject(const BusModule& module, bool sixteenBit, bool write, const Access& access,
                     std::optional<std::uint8_t> start8) {
    // An 8-bit caller must have checked that start8 holds a value before coming here; a 16-bit
    // access does not look at it.
    const std::uint16_t at = sixteenBit ? access.address : *start8;
    return module.Reaches(sixteenBit, write, at, access.count) == BusModule::Reach::Refused;
}

void InstallRead(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte,
                 bool sixteenBit, AddressView view = {}) {
    // Shared ownership, because both handlers and the effect outlive this function. The slot is
    // empty until a first step has been carried out.
    auto pending = std::make_shared<std::optional<Access>>();
    machine.SetHandler(requestByte, [=](const Request& request) -> std::optional<Reply> {
        std::optional<Access> read = AccessOf(request, sixteenBit);
        // A read carries nothing behind its count, so extra bytes make the request malformed.
        if (!read || !read->data.empty()) return std::nullopt;
        // Stored as the effect, so a first step answered busy leaves the earlier access in place.
        return Done(requestByte, [pending, read] { *pending = read; });
    });
    machine.SetHandler(resultByte, [=, &machine](const Request& request) -> std::optional<Reply> {
        if (!request.data.empty()) return std::nullopt;
        if (!*pending) return Status(resultByte, kStatusRefused);
        const Access& read = **pending;
        const std::size_t length = read.count + (sixteenBit ? kRead16Overhead : kRead8Overhead);
        const BusModule* module = machine.FindModule(read.module);
        // Checked before the refusals below, which are given the length of a full answer: an 8-bit
        // read of 250 bytes would need 256, more than an answer may have, so it gets the plain
        // status.
        if (length > kLongestAnswer) return Status(resultByte, kStatusRefused);
        const std::optional<std::uint8_t> start8 = Start8(view, read);
        if (!module || (!sixteenBit && !start8))
            return StatusOfLength(resultByte, kStatusRefused, length);
        if (RefusedByObject(*module, sixteenBit, false, read, start8))
            return StatusOfLength(resultByte, kStatusRefused, length);
        // Echoes the address as requested, not the place the view found for it; a 16-bit address
        // adds its high byte next.
        Bytes answer{resultByte, kStatusDone, read.module, static_cast<std::uint8_t>(read.address)};
        if (sixteenBit) answer.push_back(static_cast<std::uint8_t>(read.address >> 8));
        answer.push_back(static_cast<std::uint8_t>(read.count));  // not read by the tool
        const Bytes data = sixteenBit ? module->Read16(read.address, read.count)
                                      : module->Read8(*start8, read.count);
        answer.insert(answer.end(), data.begin(), data.end());
        answer.push_back(0);  // not read by the tool
        return answer;
    });
}

void InstallWrite(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte,
                  bool sixteenBit, AddressView view = {}) {
    auto pending = std::make_shared<std::optional<Access>>();
    machine.SetHandler(requestByte, [=](const Request& request) -> std::optional<Reply> {
        std::optional<Access> write = AccessOf(request, sixteenBit);
        // The count must match the bytes that came: count 2 with three data bytes gets no answer,
        // and the slot keeps its former access.
        if (!write || write->data.size() != write->count) return std::nullopt;
        return Done(requestByte, [pending, write] { *pending = write; });
    });
    machine.SetHandler(resultByte, [=, &machine](const Request& request) -> std::optional<Reply> {
        if (!request.data.empty()) return std::nullopt;
        if (!*pending || !machine.FindModule((*pending)->module))
            return Status(resultByte, kStatusRefused);
        const std::optional<std::uint8_t> start8 = Start8(view, **pending);
        if (!sixteenBit && !start8) return Status(resultByte, kStatusRefused);
        if (RefusedByObject(*machine.FindModule((*pending)->module), sixteenBit, true, **pending,
                            start8))
            return Status(resultByte, kStatusRefused);
        // Memory changes only when this effect runs. The slot is not emptied afterwards, so a
        // repeated second step writes the same bytes again and calls the observer again.
        return Done(resultByte, [&machine, pending, sixteenBit, start8] {
            const Access& write = **pending;
            BusModule& module = machine.Module(write.module);
            const std::uint16_t at = sixteenBit ? write.address : *start8;
            if (sixteenBit) {
                module.Write16(at, write.data);
            } else {
                module.Write8(static_cast<std::uint8_t>(at), write.data);
            }
            // Called after the write, so an observer that reads the module finds the new bytes.
            if (machine.State().onWrite)
                machine.State().onWrite(write.module, sixteenBit, at, write.data);
        });
    });
}

constexpr std::uint8_t kModeRequest = 3;
constexpr std::uint8_t kModuleStatus = 4;
constexpr std::size_t kModuleStatusLength = 8;

// Example: mode 8 with notReadyUntilMs 5000 gives 0x05 at 4000 ms and 0x04 from 5000 ms on. The
// two reasons for not being ready are independent; either sets bit 0.
std::uint8_t StatusHigh(const NodeMode& node, std::int64_t nowMs) {
    std::uint8_t bits = node.notReady || nowMs < node.notReadyUntilMs ? 0x01 : 0x00;
    if (node.mode == 2 || node.mode == 8) bits |= 0x04;
    if (node.mode == 4) bits |= 0x08;
    return bits;
}

}  // namespace

void InstallRead8(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte,
                  AddressView view) {
    InstallRead(machine, requestByte, resultByte, false, std::move(view));
}
void InstallRead16(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte) {
    InstallRead(machine, requestByte, resultByte, true);
}
void InstallWrite8(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte,
                   AddressView view) {
    InstallWrite(machine, requestByte, resultByte, false, std::move(view));
}
void InstallWrite16(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte) {
    InstallWrite(machine, requestByte, resultByte, true);
}

void InstallModuleMode(Machine& machine) {
    auto pending = std::make_shared<std::optional<std::uint8_t>>();
    machine.SetHandler(kModeRequest,
                       [pending, &machine](const Request& request) -> std::optional<Reply> {
                           // Exactly three bytes are required, though the middle one is not used.
                           if (request.data.size() != 3) return std::nullopt;
                           const std::uint8_t node = request.data[0];
                           const std::uint8_t mode = request.data[2];
                           // The node is remembered even when it is not on the bus, so the status
                           // read that follows is refused instead of reporting the node asked for
                           // before.
                           return Done(kModeRequest, [pending, &machine, node, mode] {
                               *pending = node;
                               if (machine.FindModule(node)) RequestNodeMode(machine, node, mode);
                           });
                       });
    machine.SetHandler(
        kModuleStatus, [pending, &machine](const Request& request) -> std::optional<Reply> {
            if (!request.data.empty()) return std::nullopt;
            const BusModule* module = *pending ? machine.FindModule(**pending) : nullptr;
            if (!module) return StatusOfLength(kModuleStatus, kStatusRefused, kModuleStatusLength);
            const std::uint8_t commandWord = module->Read8(kCommandWordAddress, 1)[0];
            const std::uint8_t low = (commandWord & kCommandServiceMode) ? 0x10 : 0x00;
            // A node without an entry has had no mode recorded and reports a high byte of 0. Using
            // find avoids adding an entry by merely asking.
            const auto node = machine.State().nodes.find(**pending);
            const std::uint8_t high =
                node == machine.State().nodes.end() ? 0 : StatusHigh(node->second, machine.NowMs());
            // Echo, status, node, address 0 (the mode request reads no address), one byte nobody
            // reads, status low and high byte, one byte nobody reads.
            return Reply(Bytes{kModuleStatus, kStatusDone, **pending, 0, 0, low, high, 0});
        });
}

}  // namespace sim
