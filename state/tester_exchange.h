#pragma once
// What the tester windows hand to the engine: the output queue of four entries (code and
// node), the standard tester's value request and the stop flag of every polling loop.
#include <cstdint>

#include "state/vb_types.h"

namespace state {

struct Testeraustausch {
    std::int16_t TesterKommando = 0;        // pending output code (head of the queue); 0 = none
    std::uint8_t TesterKommandoModul = 0;   // its node
    std::int16_t TesterKommando2 = 0;       // second queue entry
    std::uint8_t TesterKommandoModul2 = 0;  // its node
    std::int16_t TesterKommando3 = 0;       // third queue entry
    std::uint8_t TesterKommandoModul3 = 0;  // its node
    std::int16_t TesterKommando4 = 0;       // fourth queue entry
    std::uint8_t TesterKommandoModul4 = 0;  // its node

    std::uint8_t TesterMesswertKennung = 0;  // pending value code 150..188 of command 150; 0 none
    std::uint8_t TesterObjektModul = 0;      // node of the pending head-tester read
    VbBool TesterStop = kFalsch;             // -1 ends every tester's polling loop
};

}  // namespace state
