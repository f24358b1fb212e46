#include "shell/picture_over_mask.h"

#include "ui/controls.h"

namespace shell {

void UeberMaskeMalen(ui::PictureBox& ziel, const ui::PictureBox& bild,
                     const ui::PictureBox& maske) {
    if (bild.Picture().empty() || maske.Picture().empty()) return;
    ziel.PaintPicture(maske, 0, 0, -1, -1, ui::RasterOp::MergePaint);
    ziel.PaintPicture(bild, 0, 0, -1, -1, ui::RasterOp::SrcAnd);
}

}  // namespace shell
