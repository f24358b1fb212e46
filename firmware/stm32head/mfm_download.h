#pragma once
// The MFM module behind the STM32 head: its boot loader from block 0, then its firmware from
// block 1024, each followed by a timed wait. The steps move on only between telegrams, and the
// engine's status poll goes on in between (the run leaves Beschaeftigt alone).
#include <cstdint>
#include <string>

#include "firmware/image/download_image_format.h"
#include "platform/host_files.h"

namespace shell {
class Anwendung;
}

namespace firmware {

class Anfragefenster;

class MfmUebertragung {
public:
    MfmUebertragung(shell::Anwendung& anwendung, Anfragefenster& fenster);
    // True when the firmware's end block was acknowledged and the last wait has passed.
    bool Ausfuehren();

    // Tick limits of the timed steps (in changes of Sekunden2): before the boot loader, before
    // the first firmware block, before the second one, after the firmware's end block.
    static constexpr int kVorBootloader = 2;
    static constexpr int kVorFirmware = 5;
    static constexpr int kVorZweitemBlock = 9;
    static constexpr int kNachFirmware = 4;

    bool MfmFertig = false;
    bool MfmErstblockWarten = false;
    int MfmAblehnungenInFolge = 0;
    int MfmAblehnungenGesamt = 0;

private:
    bool DateienPruefen();
    bool Vorbereiten();
    void Schritt();
    // The block at index_ of the file (the end block past its end); sets endblock_.
    firmware::DownloadBlock BlockBauen(const platform::Bytes& datei);
    void BlockSenden(const firmware::DownloadBlock& block);
    // True when the block just sent was refused (handled); then the step goes back.
    bool Abgelehnt(int zurueck);
    void Anzeigen();
    void TickZaehlen();
    void Beenden(bool abgebrochen);

    shell::Anwendung& a_;
    Anfragefenster& f_;
    platform::Bytes bootloader_;
    platform::Bytes firmware_;
    int schritt_ = 0;
    int index_ = 0;
    std::uint16_t blockadresse_ = 0;
    bool endblock_ = false;
    int bootloaderBloecke_ = 0;
    int firmwareBloecke_ = 0;
    int limit_ = 0;
    int ticks_ = 0;
    std::int16_t gesehen_ = 0;
    bool route_ = false;
    bool ersterQuittiert_ = false;
    bool firmwareEndeQuittiert_ = false;
};

}  // namespace firmware
