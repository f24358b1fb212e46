// The machine picture of the main window, one step per tick of TimerZyklus.
#include "shell/frm_service.h"
#include "shell/machine_picture_cycle.h"
#include "state/programm.h"

namespace shell {

void frmService::TimerZyklus_Timer() {
    const int typ = p_.maschine.Maschinentyp;
    if (typ != -1 && (state::Gesetzt(p_.verbindung.OfflineTestmode) || getComOpen())) {
        BildZyklusTyp = static_cast<std::uint8_t>(typ);
    } else {
        BildZyklusTyp = NaechsterBildZyklusTyp(BildZyklusTyp);
    }
    // A type without a picture, or a pair missing from the install tree, paints the pair
    // loaded last again.
    if (const Maschinenbild* paar = MaschinenbildVon(BildZyklusTyp)) {
        const std::string bild = p_.pfade.MaschinenGrafikPfad + paar->bild;
        const std::string maske = p_.pfade.MaschinenGrafikPfad + paar->maske;
        if (Vorhanden(bild) && Vorhanden(maske)) {
            PictureMaschine[0].SetPicture(bild);
            PictureMaschine[1].SetPicture(maske);
        }
    }
    // Type 33 has no picture: after the T17F the cycle goes on with 34.
    if (BildZyklusTyp == 32) ++BildZyklusTyp;
    DisplayMaschine.Cls();
    DisplayMaschine.PaintPicture(PictureMaschine[1], 0, 0, -1, -1, ui::RasterOp::MergePaint);
    DisplayMaschine.PaintPicture(PictureMaschine[0], 0, 0, -1, -1, ui::RasterOp::SrcAnd);
}

}  // namespace shell
