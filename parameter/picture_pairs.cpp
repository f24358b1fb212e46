/*
 * Loads a picture and its mask into a pair of picture boxes and paints the two combined onto a
 * display box. Loading comes first, since painting with either picture empty only clears the
 * display.
 */
#include "parameter/picture_pairs.h"

#include <filesystem>
#include <system_error>

#include "shell/application.h"
#include "shell/picture_over_mask.h"
#include "state/programm.h"

namespace parameter {

void BildpaarLaden(const shell::Anwendung& a, ui::ControlArray<ui::PictureBox>& paar,
                   const std::string& ordner, const std::string& datei) {
    const state::Programm& p = a.P();
    const std::string wurzel = p.pfade.LaufwerkPfad + p.pfade.BasisOrdner + ordner;
    const std::size_t punkt = datei.rfind('.');
    // "Mask" goes before the last dot, so parameterlogo.jpg pairs with parameterlogoMask.jpg; a
    // name without a dot makes substr throw.
    const std::string maske = datei.substr(0, punkt) + "Mask" + datei.substr(punkt);
    int i = 0;
    for (const std::string& name : {datei, maske}) {
        const std::string pfad = wurzel + name;
        std::error_code fehler;
        // The error_code overload reports an unreadable path as false instead of throwing, and ""
        // replaces whatever the box held before.
        paar[i++].SetPicture(std::filesystem::is_regular_file(a.HostPfad(pfad), fehler) ? pfad
                                                                                        : "");
    }
}

void BildpaarMalen(ui::PictureBox& ziel, ui::ControlArray<ui::PictureBox>& paar) {
    ziel.Cls();
    // A missing picture leaves the box empty.
    if (!paar[0].Picture().empty() && !paar[1].Picture().empty())
        shell::UeberMaskeMalen(ziel, paar[0], paar[1]);
}

}  // namespace parameter
