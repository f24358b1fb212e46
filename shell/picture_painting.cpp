/*
 * Whitens the ground under the mask's black pixels first, so that the AND then leaves the picture
 * there.
 */
#include "shell/picture_painting.h"

namespace shell {

void UeberMaskeMalen(ui::PictureBox& ziel, const ui::PictureBox& bild,
                     const ui::PictureBox& maske) {
    ziel.PaintPicture(maske, 0, 0, -1, -1, ui::RasterOp::MergePaint);
    ziel.PaintPicture(bild, 0, 0, -1, -1, ui::RasterOp::SrcAnd);
}

}  // namespace shell
