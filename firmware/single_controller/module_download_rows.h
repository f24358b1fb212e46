#pragma once
// What the module-boot-loader downloads of the hybrid and compact controllers do differently:
// one row per window. The windows share one step machine (module_download_window.h) that
// reads everything it does differently from its row, so a further controller is a further row.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace firmware {

// A model of the machine-type list: its folder below "maschinendaten\", its picture in
// "Grafik\Maschinen\" (the mask adds "Mask"), and the name the offline test mode simulates.
struct Ladermodell {
    std::string_view ordner;
    std::string_view bild;
    std::string_view name;
    std::string_view maske = {};  // empty: the picture's name with "Mask" before the extension
};

// The flag that the mode requests with value 2 wait for before the transfer.
enum class Startflag { BootModus, DisplaytextModus };

// How the start prepares the mode flags.
enum class Startvorbereitung {
    AlleLoeschen,        // mode flags cleared; offline BootModusAktiv set
    NurBootmodus,        // offline: flags cleared, BootModusAktiv set; else only BootModusAktiv 0
    DisplaytextOffline,  // BootModusAktiv 0; DisplaytextModus set exactly offline
    NurOffline,          // offline as NurBootmodus; online a controller already in its boot
                         // loader (BootModusAktiv) is not asked again
};

// What follows the request with 0 after the last stage.
enum class Rueckkehr {
    Ohne,              // nothing: the run ends
    TrennenVerbinden,  // disconnect, and connect anew once offline
    MitPause,          // disconnect, a pause, connect anew, wait until the machine is identified
    NurPause,          // the link stays: the run ends once the seconds counter moved on
    // The greeting, disconnect, ten seconds, one connect attempt (the library route tries until
    // the link is back).
    ZehnSekunden,
};

struct Ladeart {
    std::string_view fenster;
    int familie;
    std::span<const Ladermodell> modelle;
    int typBasis;                 // the machine type of list entry 0
    int listenText;               // group-2 text before each entry's name
    bool namenInKlammern;         // the name follows as "  [name]", else as "   name"
    std::string_view bildordner;  // below the model's folder: "firmware\" or "texte\"

    // Stages: the boot loader ("hybrid\bootloader_II.hex") first, or only the image.
    bool bootloaderStufe;
    int bootloaderAnzeige;  // block total shown for the boot loader (0: its length div 64)
    std::string_view bootloaderDatei;  // below the machine-data folder
    std::uint16_t bootloaderStart;
    bool moduswechselZwischen;  // download mode is asked for again between the stages
    // The image must carry this text at this offset (empty: no test).
    std::string_view kennung;
    std::size_t kennungAb;
    std::uint16_t bildStart;
    std::size_t mindestLaenge;  // shorter images are refused
    int bildAnzeige;            // block total shown; 0: the image's length div 64

    Startvorbereitung vorbereitung;
    Startflag startflag;
    std::uint8_t offlineModulStatus;  // what the offline shortcut puts into ModulStatusHigh

    // After the first acknowledged image block: no further block before more than this many
    // changes of Sekunden2 (0: no wait), then the output line `erstblockText`.
    int erstblockWechsel;
    int erstblockText;
    int gesamtGrenze;  // refusals of a run that abort it (above this; 0: no limit)
    int folgeGrenze;   // refusals without progress that abort a run (above this)
    // A refusal steps back only once between two acknowledgements, and only passing the farthest
    // refused block counts as progress (the count in a row then also shows its highest value).
    bool einmalZurueck;
    bool pauseVorKopf;   // two changes of Sekunden2 before the image's header
    bool bereitPruefen;  // download mode needs bit 0 ("not ready") clear, else asked again later
    bool aufrufbericht;  // an abort shows the library's call number and result
    bool bibliothek;     // the CAN library carries the run while it is active

    // Output lines of the steps (0: none).
    int kopfText;               // step 0, after the first header
    int bootloaderEndeText;     // step 3, after the boot loader's end block
    int zwischenText;           // step 4
    bool bildKopfZeile;         // step 7: (25, 7) and (6, 7)
    int bildStartText;          // step 8
    bool schritt4LeertAnzeige;  // the display empties at step 4
    bool zehnImSchritt12;       // (10, 7) follows the request with 0, not the end

    bool modusNullPruefen;  // step 12 waits for bit 2 to clear (and asks again while set)
    Rueckkehr rueckkehr;
    bool erfolgMit254;                 // success posts 254 and forgets the machine type
    bool zuruecksetzenBeiKommAbbruch;  // an aborted link is reset at the end

    // The compact gate: only the type of entry `freigabeEintrag` (or -1: any) is loaded, with
    // the notice `sperrText` for the others.
    int freigabeEintrag;
    int sperrText;
    bool offlineTypSetzen;  // a list click sets the simulated machine type

    int bibliothekText = 43;             // output line once the library took the image (0: none)
    bool kopfZeileMitName = false;       // step 7's line names the file
    bool aufgegebenWiederholen = false;  // a block the engine gave up after busy goes again
};

const Ladeart& HybridFirmware();
const Ladeart& KompaktFirmware();
const Ladeart& HybridTexte();
const Ladeart& KompaktTexte();
const Ladeart& DravlonFirmware();
const Ladeart& Stm32KompaktFirmware();
const Ladeart& TceLader();
const Ladeart& DravlonTexte();
const Ladeart& DravlonGrafik();

}  // namespace firmware
