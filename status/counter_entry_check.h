#pragma once
// The entry check of the counter boxes, run on every released key. With Shift, Ctrl or Alt held,
// or any key but Backspace, Clear, Left, Right, Delete and the digits (also of the number pad),
// the box gets its last accepted text back. Then an empty box (or one of blanks only) is left
// as it is; any other text becomes the new accepted text when it is a number below the box's
// value limit with at most its number of digits, else the last accepted text is put back.
// Leading blanks (the sign blank of a value read from the machine) count neither for the length
// nor for the value.
#include <cstdint>
#include <string>

namespace ui {
class TextBox;
}

namespace status {

struct Eingabegrenze {
    std::uint32_t wertUnter;
    std::size_t laengeHoechstens;
};

inline constexpr Eingabegrenze kStundenGrenze{65536, 5};
inline constexpr Eingabegrenze kMinutenGrenze{60, 2};
inline constexpr Eingabegrenze kSekundenGrenze{60, 2};

// `letzterText` is the box's last accepted text, digits only.
void EingabePruefen(ui::TextBox& box, std::string& letzterText, int keyCode, int shift,
                    Eingabegrenze grenze);

// The digits of a box text without its leading blanks; "" when anything else is in it.
std::string ZiffernOhneBlanks(const std::string& text);

}  // namespace status
