#pragma once
// The entry list of the add-on windows and its writer: parameter writes collected as entries,
// written in runs of consecutive addresses, one mailbox write per run.
//
// Contract of WriteParameterblock:
// - Entries 0 .. letzterStart are examined in order; an entry with job 0 is not used. A run is
//   an entry and the following ones with the same job and module and an address one higher
//   each; the slot after letzterStart may only extend a run.
// - Each run is posted through comm::SchreibenPosten (values as bytes, or as words low byte
//   first) and waited for. True when every run was acknowledged, or in offline test mode (then
//   nothing is posted). Any other end of a wait (link aborted, request lost, the caller's stop)
//   or a refused posting ends the writing at once: false, nothing more is posted.
// - Beschaeftigt is -1 while it writes and 0 afterwards.
#include <cstdint>
#include <functional>
#include <span>

namespace state {
struct Programm;
}
namespace ui {
class Loop;
}

namespace addons {

struct ParameterEintrag {
    std::uint16_t wert = 0;     // a byte, or a 16-bit word (hybrid)
    std::int32_t adresse = 0;   // parameter address, or word number (hybrid)
    std::uint8_t modul = 0;     // bus node
    std::uint8_t auftrag = 0;   // write command code; 0 = not used
};

enum class Wertbreite { Byte, Wort };

bool WriteParameterblock(state::Programm& p, ui::Loop& loop,
                         std::span<const ParameterEintrag> liste, int letzterStart,
                         Wertbreite breite, const std::function<bool()>& stopp);

}  // namespace addons
