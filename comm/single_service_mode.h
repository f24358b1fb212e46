#pragma once
// Service mode of the single controllers: the head's two-byte command word at address 2 is
// written with 2, 0 (service mode) or 0, 0 (normal operation). Each family has its pair; a
// routine whose condition does not hold does nothing at all. The routines wait by letting the
// message loop run; a link given up meanwhile (KommAbbruch) ends every wait.
#include <functional>

namespace state {
struct Programm;
}
namespace ui {
class Loop;
}

namespace comm {

// Hybrid: only a head with software version 19 or later. "On" sets ServiceModusAktiv only when
// the write was acknowledged, or in offline test mode (as if it had been). "Off" is true when
// it wrote (and so brought ModusNormal), false when the condition kept it from writing.
void HybridServiceModusEin(state::Programm& p, ui::Loop& loop);
bool HybridServiceModusAus(state::Programm& p, ui::Loop& loop);

// Compact: only a head above software version 32, and never in offline test mode. "On" sets
// ServiceModusAktiv only when the write was acknowledged; "off" as the hybrid's.
void KompaktServiceModusEin(state::Programm& p, ui::Loop& loop);
bool KompaktServiceModusAus(state::Programm& p, ui::Loop& loop);

// STM32 compact: after the write, status polls until the controller reports service mode.
// False when it did not within 10 s, when the link was given up or in offline test mode; the
// caller reports the failure with its own text. `ende` (when given) ends the polling at once,
// as a failure: the window was closed or its operation cancelled.
inline constexpr int Stm32ServiceModusGrenzeSekunden = 10;
bool Stm32KompaktServiceModusEin(state::Programm& p, ui::Loop& loop,
                                 const std::function<bool()>& ende = {});
// The controller leaves service mode by its command word alone (the hello 230 and the general
// leave send it nothing): the word back to 0, 0 once the mailbox is free, nothing while the link
// is given up. True when the controller acknowledged it, and in offline test mode.
bool Stm32KompaktServiceModusAus(state::Programm& p, ui::Loop& loop);

// Dravlon: machine type 35 with the charger chosen (ModulTyp 2) switches node 2 first. "On"
// reads the head's module status and takes ServiceModusAktiv from its bit 4. `ende` (when
// given) is asked after each write: once it holds, nothing more is sent.
void DravlonServiceModusEin(state::Programm& p, ui::Loop& loop,
                            const std::function<bool()>& ende = {});
void DravlonServiceModusAus(state::Programm& p, ui::Loop& loop);

}  // namespace comm
