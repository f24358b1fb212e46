/*
 * Lays a picture on any ground in two raster passes, and leaves the target untouched unless both
 * boxes hold a picture.
 */
#include "shell/picture_over_mask.h"

#include "ui/controls.h"

namespace shell {

void UeberMaskeMalen(ui::PictureBox& ziel, const ui::PictureBox& bild, const ui::PictureBox& maske,
                     Bildgroesse groesse) {
    if (bild.Picture().empty() || maske.Picture().empty()) return;
    const bool gestreckt = groesse == Bildgroesse::Gestreckt;
    const ui::Twips breite = gestreckt ? ziel.ScaleWidth() : -1;
    const ui::Twips hoehe = gestreckt ? ziel.ScaleHeight() : -1;
    // Black mask pixels turn the ground white, so the AND below leaves the picture there; white
    // ones keep the ground.
    ziel.PaintPicture(maske, 0, 0, breite, hoehe, ui::RasterOp::MergePaint);
    ziel.PaintPicture(bild, 0, 0, breite, hoehe, ui::RasterOp::SrcAnd);
}

}  // namespace shell
