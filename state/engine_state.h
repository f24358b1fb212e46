#pragma once
// State of the protocol engine that several engine routines, the link routines and some
// windows share: the telegram in flight, the poll tick, busy limits and the seconds counters.
#include <array>
#include <cstdint>

#include "state/vb_types.h"

namespace state {

struct Protokollzustand {
    // --- the telegram in flight ---
    std::array<std::uint8_t, 256> SendePuffer{};     // the request being sent
    std::array<std::uint8_t, 256> EmpfangsPuffer{};  // the answer as received
    std::uint8_t TelegrammLaenge = 0;                // L of the request
    std::uint8_t AntwortLaenge = 0;      // A, the expected answer length of the request in flight
    VbBool TelegrammGesendet = kFalsch;  // a telegram was handed to the channel, answer pending
    VbBool SendePufferLeer = kFalsch;    // the request has left the output buffer; watchdog runs
    std::uint8_t AntwortEmpfangen = 0;   // 1 = a complete answer was read in this cycle (byte flag)
    std::uint8_t AntwortPruefsumme = 0;  // checksum computed over the received answer
    std::uint8_t SendePruefsumme = 0;    // checksum of the request

    // --- timing of the cycle (the unsigned 32-bit millisecond tick, which wraps to 0) ---
    std::uint32_t ZeitJetzt = 0;        // millisecond tick at the start of the cycle
    std::uint32_t ZeitAntwort = 0;      // tick of the last answer; 0 after the tick wrapped
    std::uint32_t ZeitSeitAntwort = 0;  // ZeitJetzt - ZeitAntwort

    // --- poll tick, busy limit and the connection drop ---
    std::uint8_t PollFlag = 0;        // 1 = a poll tick is pending (byte flag)
    std::int16_t MaxBusy = 0;         // busy limit, recomputed after every evaluated answer
    std::int16_t MaxBusyAnzeige = 0;  // largest BusyZaehler seen, for the status bar
    VbBool QtrvSuche = kFalsch;       // second-library route open, machine type not yet known
    VbBool OnlineSitzung = kFalsch;   // opened by going online; lost-message not yet shown
    std::int16_t EntladeZaehler = 0;  // windows unloaded in the current connection drop

    // --- port search probe ---
    VbBool PortSucheProbe = kFalsch;    // one probe telegram of the port search is pending
    VbBool PortSucheAntwort = kFalsch;  // the last probe got a valid answer

    // --- seconds counters of the main window's 1 s timer: 0..30000, then 0 ---
    std::int16_t Sekunden = 0;   // reset by its users to time a wait
    std::int16_t Sekunden2 = 0;  // never reset; windows measure by its changes
};

}  // namespace state
