#pragma once
// A picture painted over its mask, as the windows show their pictures on any ground.
namespace ui {
class PictureBox;
}

namespace shell {

// How the pair fills the target: in the picture's own size, or stretched over the target's
// whole client area (ScaleWidth x ScaleHeight).
enum class Bildgroesse { Eigen, Gestreckt };

// Paints the mask with MERGEPAINT, then the picture with SRCAND, both at (0, 0) and in the same
// size. A pair that is not loaded (a file missing from the install tree) paints nothing.
void UeberMaskeMalen(ui::PictureBox& ziel, const ui::PictureBox& bild, const ui::PictureBox& maske,
                     Bildgroesse groesse = Bildgroesse::Eigen);

}  // namespace shell
