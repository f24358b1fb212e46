#pragma once
// The two modules an STM32 head passes 215 blocks on to: the on-board charger (after selector
// 147, checked at head address 900) and the MFM module (boot loader, then firmware, with timed
// waits between the phases). Both report into the window that requested them.
//
// The file to load is p.firmware.UpdateModulDatei (a full path below the machine-data folder);
// the MFM boot loader is kMfmBootloaderDatei below MaschinendatenPfad & kMfmBasisOrdner.
// True when the module took its whole image. A completed run over the second library's route
// ends the program (ui::ExitRequested).
namespace shell {
class Anwendung;
}

namespace firmware {

class Anfragefenster;

inline constexpr const char* kMfmBasisOrdner = "module\\Mfm\\";
inline constexpr const char* kMfmBootloaderDatei = "bootloader_II.hex";

bool DavLaderDownload(shell::Anwendung& anwendung, Anfragefenster& fenster);
bool MfmDownload(shell::Anwendung& anwendung, Anfragefenster& fenster);

}  // namespace firmware
