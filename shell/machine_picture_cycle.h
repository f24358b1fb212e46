#pragma once
// The machine picture of the main window: the picture of the connected (or simulated) machine,
// or, while none is connected, the pictures of all machine types in turn, one per tick of the
// picture timer.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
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

// What a tick of the picture cycle painted: the connected machine's type, the stamps of the
// picture boxes it set and painted (the main window's and the serial port dialog's) as the tick
// left them, and the picture folder on the disk with its modification time. A connected
// machine's tick finds all of it as it was and leaves the picture as it stands: nothing is
// looked up on the disk again, nor composed anew, until a box or the folder changes.
struct GemaltesMaschinenbild {
    int typ = -1;
    std::array<std::uint64_t, 6> staende{};
    std::filesystem::path ordner;
    std::filesystem::file_time_type ordnerStand{};

    // The picture folder's modification time; nothing where it cannot be read.
    static std::optional<std::filesystem::file_time_type> OrdnerStand(
        const std::filesystem::path& ordner);
};

}  // namespace shell
