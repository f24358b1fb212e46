/*
 * Maps machine type codes to picture pairs, steps through the codes for the display without a
 * machine, and reads the picture folder's time stamp. The table and the step function are separate
 * lists: a new type needs a row for its picture and, where plain counting does not reach it, a
 * case for its turn. The stepping keeps no state; the caller passes in the last code.
 */
#include "shell/machine_picture_cycle.h"

namespace shell {

namespace {

struct Bildzeile {
    int typ;
    Maschinenbild paar;
};

// The lookup scans for typ, so the rows need not be sorted; 115 shares its files with 111.
constexpr Bildzeile kBilder[] = {
    {0, {"tv260_470_150Pixel.jpg", "tv260_470_150PixelMask.jpg"}},
    {1, {"dorvanix_150Pixel.jpg", "dorvanix_150PixelMask.jpg"}},
    {2, {"zw310_350_150Pixel.jpg", "zw310_350_150PixelMask.jpg"}},
    {3, {"tv470_150Pixel.jpg", "tv470_150PixelMask.jpg"}},
    {10, {"tv23.jpg", "tv23Mask.jpg"}},
    {11, {"zw23_17.jpg", "zw23_17Mask.jpg"}},
    {12, {"zw23_17KQaezt.jpg", "zw23_17KQaeztMask.jpg"}},
    {20, {"tv13_18.jpg", "tv13_18Mask.jpg"}},
    {21, {"tv12_13.jpg", "tv12_13Mask.jpg"}},
    {30, {"t13n.jpg", "t13nMask.jpg"}},
    {31, {"t13f.jpg", "t13fMask.jpg"}},
    {32, {"t17f.jpg", "t17fMask.jpg"}},
    {34, {"t21f.jpg", "t21fMask.jpg"}},
    {35, {"t310f.jpg", "t310fMask.jpg"}},
    {40, {"T12_16N_150.jpg", "T12_16N_150_Mask.jpg"}},
    {50, {"hybridmodulmaschine_1.jpg", "hybridmodulmaschine_1Mask.jpg"}},
    {100, {"ZW270_260KJ_150.jpg", "ZW270_260KJ_150Mask.jpg"}},
    {101, {"ZW270_260KY_150.jpg", "ZW270_260KY_150Mask.jpg"}},
    {102, {"ZW270_260KQa_150.jpg", "ZW270_260KQa_150Mask.jpg"}},
    {103, {"ZW270_260KQaVemm_150.jpg", "ZW270_260KQaVemm_150Mask.jpg"}},
    {104, {"ZW270_280KJ_150.jpg", "ZW270_280KJ_150Mask.jpg"}},
    {105, {"ZW270_280KY_150.jpg", "ZW270_280KY_150Mask.jpg"}},
    {106, {"ZW270_280KQa_150.jpg", "ZW270_280KQa_150Mask.jpg"}},
    {107, {"ZW270_280KQaVemm_150.jpg", "ZW270_280KQaVemm_150Mask.jpg"}},
    {108, {"ZW290_300KJ_150.jpg", "ZW290_300KJ_150Mask.jpg"}},
    {109, {"ZW290_300KY_150.jpg", "ZW290_300KY_150Mask.jpg"}},
    {110, {"ZW290_300KQa_150.jpg", "ZW290_300KQa_150Mask.jpg"}},
    {111, {"ZW290_300KQaVemm_150.jpg", "ZW290_300KQaVemm_150Mask.jpg"}},
    {115, {"ZW290_300KQaVemm_150.jpg", "ZW290_300KQaVemm_150Mask.jpg"}},
    {112, {"ZW270_260KNVX_150.jpg", "ZW270_260KNVX_150Mask.jpg"}},
    {113, {"ZW270_280KNVX_150.jpg", "ZW270_280KNVX_150Mask.jpg"}},
    {114, {"ZW290_300KNVX_150.jpg", "ZW290_300KNVX_150Mask.jpg"}},
    {150, {"T350K_Orvanex_150Pixel.jpg", "T350K_Orvanex_150PixelMask.jpg"}},
    {151, {"T350K_Tellurn_150Pixel.jpg", "T350K_Tellurn_150PixelMask.jpg"}},
    {160, {"T24KL_150Pixel.jpg", "T24KL_150PixelMask.jpg"}},
    // The file system finds type 3's picture under this spelling.
    {170, {"tv470_150PIXEL.jpg", "tv470_150PixelMask.jpg"}},
};

}  // namespace

// The pointer refers to the constant table, so it stays valid and the caller frees nothing.
const Maschinenbild* MaschinenbildVon(int typ) {
    for (const Bildzeile& z : kBilder) {
        if (z.typ == typ) return &z.paar;
    }
    return nullptr;
}

std::vector<Maschinenbild> AlleMaschinenbilder() {
    std::vector<Maschinenbild> alle;
    for (const Bildzeile& z : kBilder) alle.push_back(z.paar);
    return alle;
}

// Jumps the larger gaps and otherwise counts up: 0, 1, 2, 3, 10, 11, 12, 20 and so on to 170,
// which wraps to 0. After 32 comes 33, which has no row, so a caller must expect nullptr from
// MaschinenbildVon. Starting at 0, 50 is not reached, since 40 leads to 100.
std::uint8_t NaechsterBildZyklusTyp(std::uint8_t typ) {
    switch (typ) {
        case 3: return 10;
        case 12: return 20;
        case 21: return 30;
        case 35: return 40;
        case 40: return 100;
        case 115: return 150;
        case 150: return 151;
        case 151: return 160;
        case 160: return 170;
        default: break;
    }
    // Codes above 114 without a case start over, so the increment below cannot overflow the byte.
    if (typ > 114) return 0;
    return static_cast<std::uint8_t>(typ + 1);
}

}  // namespace shell

namespace shell {

std::optional<std::filesystem::file_time_type> GemaltesMaschinenbild::OrdnerStand(
    const std::filesystem::path& ordner) {
    // The error_code overload reports a missing or unreadable folder here instead of throwing.
    std::error_code fehler;
    const std::filesystem::file_time_type stand = std::filesystem::last_write_time(ordner, fehler);
    if (fehler) return std::nullopt;
    return stand;
}

}  // namespace shell
