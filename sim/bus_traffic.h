#pragma once
// Traffic on the machine's module bus, as its head CPU records it in the bus-monitor ring:
// telegrams of six bytes (source, command, address, Byte1, Byte2, checksum; the monitor never
// checks the checksum). machine-sim runs it so that the bus monitor has something to show; tests
// start it themselves or write the ring directly.
//
// Who talks, by family (the source bytes are those the monitor's decodes name):
// - standard (family 0): the head polls every configured module but itself; the module in slot s
//   sends with source s + 1, the head to it with 128 + s + 1;
// - STM32 head (family 5): the same with source s (slot 0, the head itself, is not polled);
// - hybrid module: a module sends with its name value (128 hybrid module 1, 129 charger, 132 drive
//   module, 133 cleaning module 1, 134 drive module 2, 100 service module), the head to it with
//   that value + 64 (192..227), or + 128 (228..254) for the service module;
// - single controllers: the controller sends with 192 + its node (low six bits), the service
//   module (node 8) below 192.
// The head (the controller) polls status, error and warning bytes of each partner in turn and
// the partner answers; at each new second of program time it sends a time stamp (address 6,
// the seconds in Byte1/Byte2; families 0, 5 and the hybrid module as broadcast 255), every third
// second a command word (address 2, Byte1 16) and every fifth second a parameter (address 16 and
// more). Each of these counts as one telegram of the rate.
#include <cstdint>
#include <deque>
#include <vector>

#include "sim/family.h"
#include "sim/machine.h"

namespace sim {

inline constexpr std::size_t kBusTelegramBytes = 6;
inline constexpr std::int64_t kBusTrafficTickMs = 10;

struct BusTelegram {
    std::uint8_t source = 0;
    std::uint8_t command = 0;
    std::uint8_t address = 0;
    std::uint8_t byte1 = 0;
    std::uint8_t byte2 = 0;
    friend bool operator==(const BusTelegram&, const BusTelegram&) = default;
};

// The telegram's six bytes; the sixth the low byte of the sum of the five.
Bytes TelegramBytes(const BusTelegram& telegram);

// A partner the head polls: the source byte of the head's telegrams to it and of its own.
struct BusPartner {
    std::uint8_t headSource = 0;
    std::uint8_t ownSource = 0;
};

struct BusPlan {
    std::vector<BusPartner> partners;  // empty: a machine with no recorded bus
    std::uint8_t broadcastSource = 255;
};

// The plan of an installed machine of `family`, from its bus configuration or identification.
BusPlan BusPlanOf(const Machine& machine, Family family);

// Makes the telegrams of a plan in order, as time goes on.
class BusTraffic {
public:
    explicit BusTraffic(BusPlan plan) : plan_(std::move(plan)) {}

    // The telegrams due from the previous call up to `nowMs` at `perSecond` telegrams a second.
    std::vector<BusTelegram> Until(std::int64_t nowMs, int perSecond);

private:
    BusTelegram NextPoll();
    void NoteSecond(std::int64_t second);

    BusPlan plan_;
    std::int64_t made_ = 0;        // telegrams made since the start
    std::int64_t startMs_ = -1;    // the first call's time
    std::int64_t lastSecond_ = 0;  // seconds since the start already stamped
    std::size_t partner_ = 0;
    std::size_t polledByte_ = 0;  // status, error, warning
    bool answerDue_ = false;
    std::deque<BusTelegram> timed_;  // time stamps, command words and parameters, first
};

// Records the plan's traffic into the machine's ring every 10 ms of program time for as long as
// the machine lives (the scheduler's callbacks must not outlive it: machine-sim runs both to the
// end, a test's loop ends with its machine). `perSecond` 0 records nothing.
void StartBusTraffic(Machine& machine, Family family, int perSecond);

}  // namespace sim
