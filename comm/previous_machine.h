#pragma once
// What a new connection forgets of the machine before it. A controller that answered only from
// its boot loader, or an STM32 head of the T24KL group, must not make the next machine look the
// same: its status bar, its menus, or detection's step 200, which would take a boot-loader state
// left over for a machine found.
namespace state {
struct Maschinenidentitaet;
struct Programm;
}  // namespace state

namespace comm {

// The six type-group flags of the STM32 head family.
void TypgruppenLoeschen(state::Maschinenidentitaet& m);

// CanBootloaderModus and Stm32KompaktBootloaderModus: a single controller answers only from its
// boot loader. Going offline and a lost link clear them too: then no controller answers at all,
// and the status bar must not go on showing "online - boot loader".
void EinzelBootloaderLoeschen(state::Maschinenidentitaet& m);

// Going online, every connect routine and the start of detection: the boot-loader states (the
// one-step boot loader BootloaderEinschritt among them) and the type groups.
void VorigeMaschineVergessen(state::Programm& p);

}  // namespace comm
