#pragma once
// A picture painted over its mask, as the windows show their pictures on any ground.
namespace ui {
class PictureBox;
}

namespace shell {

// Paints the mask with MERGEPAINT, then the picture with SRCAND, both at (0, 0). A pair that is
// not loaded (a file missing from the install tree) paints nothing.
void UeberMaskeMalen(ui::PictureBox& ziel, const ui::PictureBox& bild, const ui::PictureBox& maske);

}  // namespace shell
