#pragma once
// What the selection windows hand to the parameter editors (and what the factory, add-on and
// download windows set in their place): the machine type and module chosen, the block to read
// and the model folder.
#include <array>
#include <cstdint>
#include <string>

#include "state/vb_types.h"

namespace state {

struct Parameterauswahl {
    std::int16_t MaschinenTypAuswahl = -1;  // machine type (or list index) worked on; -1 none
    VbBool MaschinenTypPasst = kFalsch;     // the chosen type is the connected one, port open
    std::uint8_t ModulTyp = 0;              // module type the open editor works on
    std::int16_t ModulTypIndex = -1;        // chosen entry of the module list; -1 none
    std::array<std::int16_t, 21> ModulTypZuordnung{};  // module type of each module-list entry

    std::int16_t CrcAnzahl = 0;         // index of the checksum byte of the block being edited
    std::int16_t ParameterAnzahl = 0;   // records to read from the parameter list
    std::int16_t LeseAnzahlGesamt = 0;  // bytes the STM32 head editor reads from the machine

    std::string ModellOrdner;           // folder of the chosen model in the machine-data folder
    std::string DravlonParameterliste;  // full path of the Dravlon CAN parameter list
};

}  // namespace state
