#pragma once
// A picture painted over its mask, as the main window and the selection windows show their
// machine and module pictures.
#include "ui/controls.h"

namespace shell {

// Paints `maske` (MERGEPAINT), then `bild` (SRCAND) into `ziel` at (0, 0).
void UeberMaskeMalen(ui::PictureBox& ziel, const ui::PictureBox& bild, const ui::PictureBox& maske);

}  // namespace shell
