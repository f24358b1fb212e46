#pragma once
// The module downloads the STM32 head's hub runs in its own window: the on-board charger and
// the MFM module. Each reports into the requesting window; true when the module took its image.
namespace shell {
class Anwendung;
}

namespace firmware {

class Anfragefenster;

bool DavLaderDownload(shell::Anwendung& anwendung, Anfragefenster& fenster);
bool MfmDownload(shell::Anwendung& anwendung, Anfragefenster& fenster);

}  // namespace firmware
