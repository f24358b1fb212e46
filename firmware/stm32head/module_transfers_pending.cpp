// Stand-ins until the charger and MFM transfers are merged: they say so and change nothing.
#include <string>

#include "firmware/frame/download_frame.h"
#include "firmware/stm32head/module_transfers.h"

namespace firmware {

namespace {

bool NochNichtVorhanden(Anfragefenster& fenster, const char* ziel) {
    fenster.Ausgabe(std::string(ziel) + ": download not available in this build", kRot);
    return false;
}

}  // namespace

bool DavLaderDownload(shell::Anwendung&, Anfragefenster& fenster) {
    return NochNichtVorhanden(fenster, "charger");
}

bool MfmDownload(shell::Anwendung&, Anfragefenster& fenster) {
    return NochNichtVorhanden(fenster, "MFM");
}

}  // namespace firmware
