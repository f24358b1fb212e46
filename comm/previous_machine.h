#pragma once
// What a new connection forgets of the machine before it: an STM32 head of the T24KL group must
// not make the next machine look the same (its add-on menu locked, its tester texts).
namespace state {
struct Maschinenidentitaet;
struct Programm;
}  // namespace state

namespace comm {

// The six type-group flags of the STM32 head family.
void TypgruppenLoeschen(state::Maschinenidentitaet& m);

// Going online, every connect routine and the start of detection: the one-step boot loader
// BootloaderEinschritt and the type groups.
void VorigeMaschineVergessen(state::Programm& p);

}  // namespace comm
