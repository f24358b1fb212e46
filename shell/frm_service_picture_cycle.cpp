// The machine picture of the main window, one step per tick of TimerZyklus, painted also into
// the serial port settings dialog.
#include "shell/application.h"
#include "shell/frm_einstellung.h"
#include "shell/frm_service.h"
#include "shell/machine_picture_cycle.h"
#include "shell/picture_over_mask.h"
#include "state/programm.h"

namespace shell {

void frmService::TimerZyklus_Timer() {
    const int typ = p_.maschine.Maschinentyp;
    if (typ != -1 && (state::Gesetzt(p_.verbindung.OfflineTestmode) || getComOpen())) {
        BildZyklusTyp = static_cast<std::uint8_t>(typ);
    } else {
        BildZyklusTyp = NaechsterBildZyklusTyp(BildZyklusTyp);
    }
    // The dialog paints the same machine: it is loaded, hidden, when it is not yet.
    frmEinstellung& einstellung = a_.Fenster<frmEinstellung>();
    if (!einstellung.Loaded()) einstellung.Load();
    // A type without a picture, or a pair missing from the install tree, paints the pair
    // loaded last again. Every type's pair goes into the dialog too, so that its own layout
    // paints the machine the main window shows.
    if (const Maschinenbild* paar = MaschinenbildVon(BildZyklusTyp)) {
        const std::string bild = p_.pfade.MaschinenGrafikPfad + paar->bild;
        const std::string maske = p_.pfade.MaschinenGrafikPfad + paar->maske;
        if (Vorhanden(bild) && Vorhanden(maske)) {
            PictureMaschine[0].SetPicture(bild);
            PictureMaschine[1].SetPicture(maske);
            einstellung.PictureMaschine[0].SetPicture(bild);
            einstellung.PictureMaschine[1].SetPicture(maske);
        }
    }
    // Type 33 has no picture: after the T17F the cycle goes on with 34.
    if (BildZyklusTyp == 32) ++BildZyklusTyp;
    DisplayMaschine.Cls();
    UeberMaskeMalen(DisplayMaschine, PictureMaschine[0], PictureMaschine[1]);
    einstellung.DisplayMaschine.Cls();
    UeberMaskeMalen(einstellung.DisplayMaschine, PictureMaschine[0], PictureMaschine[1]);
}

}  // namespace shell
