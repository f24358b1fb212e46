/*
 * Turns elapsed program time into bus telegrams and records them in the machine's monitor ring.
 * StartBusTraffic derives a fixed plan of partners from the machine, then a callback that
 * schedules its own successor asks Until for the telegrams now due. Until first queues the
 * time-driven telegrams of each newly reached second, then fills the due count from that queue
 * and, once it is empty, from the polling cycle. The position in both is kept in BusTraffic, which
 * the successive callbacks share.
 */
#include "sim/bus_traffic.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace sim {
namespace {

constexpr std::uint8_t kBusRead = 1;
constexpr std::uint8_t kBusWrite16 = 2;
constexpr std::uint8_t kBusWrite8 = 5;
constexpr std::uint8_t kBusStatusWord = 0;
constexpr std::uint8_t kBusCommandWord = 2;
constexpr std::uint8_t kBusTimeStamp = 6;
constexpr std::uint8_t kBusFirstOffset = 16;
constexpr std::uint8_t kBusOffsets = 32;
constexpr std::uint8_t kCommandTimeoutOff = 16;  // command-word bit: communication timeout off
// What the head asks each partner for, in turn, and what a partner answers in Byte1.
constexpr std::uint8_t kPolledBytes[] = {kBusStatusWord, 4 /* error */, 5 /* warning */};
// Runs parallel to kPolledBytes: NextPoll indexes both with polledByte_, so they must keep the
// same length and order.
constexpr std::uint8_t kPartnerAnswers[] = {0x01, 0x00, 0x00};
constexpr std::int64_t kCommandWordEverySeconds = 3;
constexpr std::int64_t kParameterEverySeconds = 5;

constexpr std::uint8_t kHeadCpuBit = 128;
constexpr std::uint8_t kSingleControllerBase = 192;
constexpr std::uint8_t kSingleNodeBits = 0x3F;
constexpr std::uint8_t kSingleServiceModuleNode = 8;
constexpr std::uint8_t kHybridHeadLowOffset = 64;        // module values 128..163 -> 192..227
constexpr std::uint8_t kHybridServiceModuleValue = 100;  // -> 228

// Hybrid-module bus: the name value a module of a bus address goes by.
struct HybridBusName {
    std::uint8_t address;
    std::uint8_t value;
};
constexpr HybridBusName kHybridBusNames[] = {
    {1, 128},   // hybrid module 1
    {2, 130},   // hybrid module 2
    {3, 132},   // drive module
    {4, 134},   // drive module 2
    {5, 133},   // cleaning module 1
    {6, 135},   // cleaning module 2
    {11, 129},  // charger
    {13, kHybridServiceModuleValue},
};

BusPartner HybridPartner(std::uint8_t value) {
    const std::uint8_t offset =
        value == kHybridServiceModuleValue ? kHeadCpuBit : kHybridHeadLowOffset;
    return {static_cast<std::uint8_t>(value + offset), value};
}

BusPlan HeadPlan(const Machine& machine, Family family) {
    BusPlan plan;
    const std::vector<ModuleSlot>& slots = machine.State().identity.configuration.slots;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        switch (family) {
            case Family::Standard: {
                // The break leaves the switch, not the loop, so the head's slot is skipped but
                // still counts in s: a module in slot 2 sends as 3 and is addressed as 131.
                if (slots[s].address == kStandardHeadAddress) break;
                const auto value = static_cast<std::uint8_t>(s + 1);
                plan.partners.push_back({static_cast<std::uint8_t>(kHeadCpuBit + value), value});
                break;
            }
            case Family::Stm32Head: {
                if (s == 0) break;  // the head itself
                const auto value = static_cast<std::uint8_t>(s);
                plan.partners.push_back({static_cast<std::uint8_t>(kHeadCpuBit + value), value});
                break;
            }
            default:
                // A slot whose address is not in the table adds no partner.
                for (const HybridBusName& name : kHybridBusNames) {
                    if (name.address == slots[s].address)
                        plan.partners.push_back(HybridPartner(name.value));
                }
        }
    }
    return plan;
}

}  // namespace

Bytes TelegramBytes(const BusTelegram& telegram) {
    Bytes bytes{telegram.source, telegram.command, telegram.address, telegram.byte1,
                telegram.byte2};
    // Summed before the sixth byte is appended: the broadcast stamp of second 1 adds up to 255 + 2
    // + 6 + 1 + 0 = 264, which is stored as 8.
    unsigned sum = 0;
    for (std::uint8_t b : bytes) sum += b;
    bytes.push_back(static_cast<std::uint8_t>(sum));
    return bytes;
}

BusPlan BusPlanOf(const Machine& machine, Family family) {
    switch (family) {
        case Family::Standard:
        case Family::Stm32Head:
        case Family::HybridModule: return HeadPlan(machine, family);
        case Family::Hybrid:
        case Family::Compact:
        case Family::Dravlon:
        case Family::Stm32Compact: {
            const std::vector<IdentEntry>& entries =
                machine.State().identity.identification.entries;
            // Without identification entries the node counts as 0 and the controller sends as 192;
            // node 69 is masked to 5 and gives 197.
            const std::uint8_t node = entries.empty() ? 0 : entries.front().node;
            const auto controller =
                static_cast<std::uint8_t>(kSingleControllerBase + (node & kSingleNodeBits));
            // The controller's own source doubles as the broadcast source, so its time stamps do
            // not carry 255.
            return {{{controller, kSingleServiceModuleNode}}, controller};
        }
        default: return {};
    }
}

void BusTraffic::NoteSecond(std::int64_t second) {
    if (plan_.partners.empty()) return;
    const BusPartner& commanded = plan_.partners.front();
    // The target moves on with each parameter: with three partners, second 5 picks index 1, second
    // 10 index 2 and second 15 index 0.
    const BusPartner& parametrised =
        plan_.partners[static_cast<std::size_t>(second / kParameterEverySeconds) %
                       plan_.partners.size()];
    // The low byte goes first, so second 300 is sent as 44, 1.
    timed_.push_back({plan_.broadcastSource, kBusWrite16, kBusTimeStamp,
                      static_cast<std::uint8_t>(second), static_cast<std::uint8_t>(second >> 8)});
    if (second % kCommandWordEverySeconds == 0)
        timed_.push_back(
            {commanded.headSource, kBusWrite16, kBusCommandWord, kCommandTimeoutOff, 0});
    if (second % kParameterEverySeconds == 0) {
        // The address cycles through 16..47; second 35 writes 35 to address 19.
        timed_.push_back({parametrised.headSource, kBusWrite8,
                          static_cast<std::uint8_t>(kBusFirstOffset + second % kBusOffsets),
                          static_cast<std::uint8_t>(second), 0});
    }
}

BusTelegram BusTraffic::NextPoll() {
    // Needs at least one partner; Until returns early on an empty plan.
    const BusPartner& partner = plan_.partners[partner_];
    const std::uint8_t address = kPolledBytes[polledByte_];
    if (!answerDue_) {
        answerDue_ = true;
        return {partner.headSource, kBusRead, address, 0, 0};
    }
    answerDue_ = false;
    const BusTelegram answer{partner.ownSource, kBusRead, address, kPartnerAnswers[polledByte_], 0};
    // Partner and byte advance after the answer, not the request, so both telegrams of a pair
    // match. With two partners, both are asked for status before either is asked for error.
    if (++partner_ == plan_.partners.size()) {
        partner_ = 0;
        polledByte_ = (polledByte_ + 1) % std::size(kPolledBytes);
    }
    return answer;
}

std::vector<BusTelegram> BusTraffic::Until(std::int64_t nowMs, int perSecond) {
    std::vector<BusTelegram> telegrams;
    if (plan_.partners.empty()) return telegrams;
    if (startMs_ < 0) startMs_ = nowMs;
    const std::int64_t elapsedMs = nowMs - startMs_;
    for (std::int64_t second = lastSecond_ + 1; second <= elapsedMs / 1000; ++second)
        NoteSecond(second);
    // The maximum keeps the mark from moving back if nowMs does, which would stamp seconds twice.
    lastSecond_ = std::max(lastSecond_, elapsedMs / 1000);
    // Counted from the start rather than from the last call, so fractions are not lost: at 250 a
    // second, 10 ms gives 2 and 20 ms gives 5.
    const std::int64_t due = elapsedMs * perSecond / 1000;
    for (; made_ < due; ++made_) {
        if (!timed_.empty()) {
            telegrams.push_back(timed_.front());
            timed_.pop_front();
        } else {
            telegrams.push_back(NextPoll());
        }
    }
    return telegrams;
}

namespace {

void ScheduleBusTraffic(Machine& machine, std::shared_ptr<BusTraffic> traffic, int perSecond) {
    // The captured shared pointer keeps the traffic state alive from one tick to the next.
    machine.Scheduler().After(kBusTrafficTickMs, [&machine, traffic, perSecond] {
        for (const BusTelegram& telegram : traffic->Until(machine.NowMs(), perSecond))
            machine.State().busMonitor.Record(TelegramBytes(telegram));
        ScheduleBusTraffic(machine, traffic, perSecond);
    });
}

}  // namespace

void StartBusTraffic(Machine& machine, Family family, int perSecond) {
    if (perSecond <= 0) return;
    auto traffic = std::make_shared<BusTraffic>(BusPlanOf(machine, family));
    traffic->Until(machine.NowMs(), perSecond);  // the start of its time
    ScheduleBusTraffic(machine, traffic, perSecond);
}

}  // namespace sim
