/*
 * Turns a text file's leading number into its language slot and block address, and checks that its
 * length fits.
 */
#include "firmware/single_controller/language_slot.h"

namespace firmware {

namespace {

constexpr int kHoechsterSlot = 20;
constexpr std::uint16_t kTextbereich = 0x5000;
constexpr std::size_t kBlockLaenge = 64;

}  // namespace

std::optional<int> Sprachslot(std::string_view dateiname) {
    int slot = 0;
    std::size_t ziffern = 0;
    for (char c : dateiname) {
        if (c < '0' || c > '9') break;
        slot = slot * 10 + (c - '0');
        ++ziffern;
        // Stops before a long run of digits could overflow.
        if (slot > kHoechsterSlot) return std::nullopt;
    }
    if (ziffern == 0) return std::nullopt;
    return slot;
}

std::size_t SlotGroesse(int maschinentyp) {
    return (maschinentyp == 34 || maschinentyp == 35) ? 4096 : 2048;
}

std::uint16_t Textblockadresse(int slot, int maschinentyp) {
    // Addresses count 64-byte blocks, not bytes: slot 3 on type 35 starts at 20480 + 3 * 64 =
    // 20672, on type 30 at 20480 + 3 * 32 = 20576.
    const auto bloecke = static_cast<int>(SlotGroesse(maschinentyp) / kBlockLaenge);
    return static_cast<std::uint16_t>(kTextbereich + slot * bloecke);
}

bool TextdateiPasst(std::string_view dateiname, std::size_t laenge, int maschinentyp) {
    // For 2048-byte slots the two limits meet, so only exactly 2048 bytes pass.
    return Sprachslot(dateiname).has_value() && laenge >= kTextMindestLaenge &&
           laenge <= SlotGroesse(maschinentyp);
}

}  // namespace firmware
