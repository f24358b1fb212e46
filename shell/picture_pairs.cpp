/*
 * Keeps a picture at index 0 and its mask at index 1 of a box array; loading fills both boxes from
 * one folder path, and painting combines them only when both are filled.
 */
#include "shell/picture_pairs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "shell/application.h"
#include "shell/picture_over_mask.h"
#include "state/programm.h"

namespace shell {

void BildpaarLaden(const Anwendung& a, ui::ControlArray<ui::PictureBox>& paar,
                   const std::string& ordner, const std::string& datei) {
    const state::Programm& p = a.P();
    BildpaarAusPfadLaden(a, paar, p.pfade.LaufwerkPfad + p.pfade.BasisOrdner + ordner, datei);
}

void BildpaarAusPfadLaden(const Anwendung& a, ui::ControlArray<ui::PictureBox>& paar,
                          const std::string& ordnerpfad, const std::string& datei,
                          const std::string& maske) {
    // Without a dot rfind gives npos, which min cuts to the length: "a.b.bmp" gives "a.bMask.bmp",
    // and "a" gives "aMask".
    const std::size_t punkt = std::min(datei.rfind('.'), datei.size());
    const std::string maskenname =
        !maske.empty() ? maske : datei.substr(0, punkt) + "Mask" + datei.substr(punkt);
    int i = 0;
    for (const std::string& name : {datei, maskenname}) {
        const std::string pfad = ordnerpfad + name;
        // With an error code the check does not throw; a path that cannot be examined counts as a
        // missing file.
        std::error_code fehler;
        paar[i++].SetPicture(std::filesystem::is_regular_file(a.HostPfad(pfad), fehler) ? pfad
                                                                                        : "");
    }
}

void BildpaarMalen(ui::PictureBox& ziel, ui::ControlArray<ui::PictureBox>& paar) {
    ziel.Cls();
    // A missing picture leaves the box empty.
    if (!paar[0].Picture().empty() && !paar[1].Picture().empty())
        UeberMaskeMalen(ziel, paar[0], paar[1]);
}

}  // namespace shell
