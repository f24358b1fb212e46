#pragma once
// The machine picture of the main window: the picture of the connected (or simulated) machine,
// or, while none is connected, the pictures of all machine types in turn, one per tick of the
// picture timer.
#include <cstdint>
#include <vector>

namespace shell {

// A machine picture and its mask in the machine picture folder.
struct Maschinenbild {
    const char* bild;
    const char* maske;
};

// The picture pair of a machine type code; nullptr for a type without a picture (33, 171 …).
const Maschinenbild* MaschinenbildVon(int typ);

// Every picture pair of the table, in table order (for the check of the install tree).
std::vector<Maschinenbild> AlleMaschinenbilder();

// The type code shown after `typ` while no machine is connected.
std::uint8_t NaechsterBildZyklusTyp(std::uint8_t typ);

}  // namespace shell
