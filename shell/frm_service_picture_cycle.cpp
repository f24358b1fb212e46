// The machine picture of the main window, one step per tick of TimerZyklus, painted also into
// the serial port settings dialog.
#include <array>
#include <filesystem>

#include "shell/application.h"
#include "shell/frm_einstellung.h"
#include "shell/frm_service.h"
#include "shell/machine_picture_cycle.h"
#include "shell/picture_over_mask.h"
#include "state/programm.h"

namespace shell {

namespace {

// The stamps of the boxes a tick sets and paints, in the main window and in the dialog.
std::array<std::uint64_t, 6> BildStaende(const frmService& haupt, const frmEinstellung& dialog) {
    return {haupt.PictureMaschine[0].Version(),  haupt.PictureMaschine[1].Version(),
            haupt.DisplayMaschine.Version(),     dialog.PictureMaschine[0].Version(),
            dialog.PictureMaschine[1].Version(), dialog.DisplayMaschine.Version()};
}

}  // namespace

void frmService::TimerZyklus_Timer() {
    const int typ = p_.maschine.Maschinentyp;
    const bool verbunden =
        typ != -1 && (state::Gesetzt(p_.verbindung.OfflineTestmode) || getComOpen());
    // The dialog paints the same machine: it is loaded, hidden, when it is not yet.
    frmEinstellung& einstellung = a_.Fenster<frmEinstellung>();
    if (!einstellung.Loaded()) einstellung.Load();
    if (verbunden && GemaltesBild && GemaltesBild->typ == typ &&
        GemaltesBild->staende == BildStaende(*this, einstellung) &&
        GemaltesMaschinenbild::OrdnerStand(GemaltesBild->ordner) == GemaltesBild->ordnerStand)
        return;
    GemaltesBild.reset();
    BildZyklusTyp =
        verbunden ? static_cast<std::uint8_t>(typ) : NaechsterBildZyklusTyp(BildZyklusTyp);
    // A type without a picture, or a pair missing from the install tree, paints the pair
    // loaded last again. Every type's pair goes into the dialog too, so that its own layout
    // paints the machine the main window shows.
    std::filesystem::path gemaltIn;
    if (const Maschinenbild* paar = MaschinenbildVon(BildZyklusTyp)) {
        const std::string bild = p_.pfade.MaschinenGrafikPfad + paar->bild;
        const std::string maske = p_.pfade.MaschinenGrafikPfad + paar->maske;
        const std::filesystem::path bildPfad = a_.HostPfad(bild);
        std::error_code fehler;
        if (std::filesystem::is_regular_file(bildPfad, fehler) && Vorhanden(maske)) {
            PictureMaschine[0].SetPicture(bild);
            PictureMaschine[1].SetPicture(maske);
            einstellung.PictureMaschine[0].SetPicture(bild);
            einstellung.PictureMaschine[1].SetPicture(maske);
            if (verbunden) gemaltIn = bildPfad.parent_path();
        }
    }
    // Type 33 has no picture: after the T17F the cycle goes on with 34.
    if (BildZyklusTyp == 32) ++BildZyklusTyp;
    DisplayMaschine.Cls();
    UeberMaskeMalen(DisplayMaschine, PictureMaschine[0], PictureMaschine[1]);
    einstellung.DisplayMaschine.Cls();
    UeberMaskeMalen(einstellung.DisplayMaschine, PictureMaschine[0], PictureMaschine[1]);
    // A connected machine's pair as it was found: the next ticks leave it while it stands.
    if (!gemaltIn.empty()) {
        if (const auto stand = GemaltesMaschinenbild::OrdnerStand(gemaltIn))
            GemaltesBild =
                GemaltesMaschinenbild{typ, BildStaende(*this, einstellung), gemaltIn, *stand};
    }
}

}  // namespace shell
