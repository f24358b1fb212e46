/*
 * Guards the number boxes of the counter windows while the user types. EingabePruefen runs after
 * the key has already changed the box, so it cannot block a key but puts back the text the caller
 * keeps in letzterText. ZiffernOhneBlanks supplies the bare digits for the check.
 */
#include "status/counter_entry_check.h"

#include "status/counter_text.h"
#include "ui/text_controls.h"
#include "ui/types.h"

namespace status {

namespace {

constexpr int kClear = 12;
constexpr int kZiffernblock0 = 96;
constexpr int kZiffernblock9 = 105;

bool Erlaubt(int keyCode) {
    switch (keyCode) {
        case ui::vk::kBack:
        case kClear:
        case ui::vk::kLeft:
        case ui::vk::kRight:
        case ui::vk::kDelete: return true;
        default:
            return (keyCode >= '0' && keyCode <= '9') ||
                   (keyCode >= kZiffernblock0 && keyCode <= kZiffernblock9);
    }
}

}  // namespace

std::string ZiffernOhneBlanks(const std::string& text) {
    const std::size_t anfang = text.find_first_not_of(' ');
    if (anfang == std::string::npos) return "";
    const std::string ziffern = text.substr(anfang);
    // A blank between or after digits also makes the text invalid: "1 2" gives "".
    if (ziffern.find_first_not_of("0123456789") != std::string::npos) return "";
    return ziffern;
}

void EingabePruefen(ui::TextBox& box, std::string& letzterText, int keyCode, int shift,
                    Eingabegrenze grenze) {
    const int halten = ui::shift::kShift | ui::shift::kCtrl | ui::shift::kAlt;
    // The checks below then run on the text just put back.
    if ((shift & halten) != 0 || !Erlaubt(keyCode)) box.SetText(letzterText);
    const std::string& text = box.Text();
    if (text.find_first_not_of(' ') == std::string::npos) return;  // empty but for blanks
    const std::string ziffern = ZiffernOhneBlanks(text);
    // The length is tested before the conversion, so Ziffernwert sees no more digits than the
    // limit allows. For hours, 65535 passes and 65536 is put back.
    if (!ziffern.empty() && ziffern.size() <= grenze.laengeHoechstens &&
        Ziffernwert(ziffern) < grenze.wertUnter) {
        // Kept without leading blanks, while the box itself is left alone so that the cursor is
        // not disturbed by a new text.
        letzterText = ziffern;
    } else {
        box.SetText(letzterText);
    }
}

}  // namespace status
