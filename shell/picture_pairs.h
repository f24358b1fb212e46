#pragma once
// The picture pairs of the windows: a picture and its mask held in two hidden boxes, painted over
// each other into a visible one.
#include <string>

#include "ui/controls.h"

namespace shell {

class Anwendung;

// Loads `datei` and its mask ("<name>Mask.<ext>", found whatever the case of its letters) from
// the install root's folder `ordner` into the pair; a missing file leaves its box empty.
void BildpaarLaden(const Anwendung& a, ui::ControlArray<ui::PictureBox>& paar,
                   const std::string& ordner, const std::string& datei);
// The same from the program path `ordnerpfad`, with the mask named where it is not the usual
// name ("" = the usual one).
void BildpaarAusPfadLaden(const Anwendung& a, ui::ControlArray<ui::PictureBox>& paar,
                          const std::string& ordnerpfad, const std::string& datei,
                          const std::string& maske = "");
// Clears `ziel` and paints the pair into it; a pair not wholly loaded paints nothing.
void BildpaarMalen(ui::PictureBox& ziel, ui::ControlArray<ui::PictureBox>& paar);

}  // namespace shell
