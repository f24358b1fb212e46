#include "shell/not_yet_realized.h"

#include "shell/application.h"
#include "state/programm.h"

namespace shell {

void NochNichtRealisiert(Anwendung& anwendung) {
    Meldungsdarstellung darstellung;
    darstellung.hintergrundBild = anwendung.P().pfade.GrafikPfad + "baustelle1.gif";
    darstellung.textTransparent = true;
    darstellung.textFarbe = ui::Rgb(255, 0, 0);
    darstellung.schriftGroesse = 24;
    // The next message is laid out in the box's standard look again.
    anwendung.Meldung().AufOkWarten(Knopfart::Ok, Farbart::Hellrot,
                                    "not yet\n\n    realized!    \n", {}, darstellung);
}

}  // namespace shell
