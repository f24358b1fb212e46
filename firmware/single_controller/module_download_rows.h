#pragma once
// What the module-boot-loader downloads of the single controllers (hybrid, compact, Dravlon,
// STM32 compact, the Dravlon's charger) do differently: one row per window. The windows share
// one step machine (module_download_window.h) that reads everything it does differently from
// its row, so a further controller is a further row.
//
// A row is grouped by what belongs together (the list, the image, the boot-loader stage, the
// start, the block loop, the output lines, the end). Every field defaults to what most rows do,
// so a row names only where its controller differs.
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

// The family's machine list: one entry per model, in the order of the machine types.
struct Maschinenliste {
    int familie = 0;
    std::span<const Ladermodell> modelle = {};
    int typBasis = 0;             // the machine type of list entry 0
    int listenText = 0;           // group-2 text before each entry's name
    bool namenInKlammern = true;  // the name follows as "  [name]", else as "   name"
};

// What choosing a list entry may do. The compact gate: only the type of entry `freigabe` (or
// -1: any) is loaded, with the notice `sperrText` for the others.
struct Listenwahl {
    int freigabe = -1;
    int sperrText = 0;
    bool offlineTypSetzen = true;  // a list click sets the simulated machine type
};

// The image: where it lies, where it goes, and what a start refuses.
struct Ladebild {
    std::string_view ordner = "firmware\\";  // below the model's folder: "firmware\" or "texte\"
    std::uint16_t start = 1024;
    std::size_t mindestLaenge = 18432;  // shorter images are refused
    // The image must carry this text at this offset (empty: no test).
    std::string_view kennung = {};
    std::size_t kennungAb = 0;
    int anzeige = 0;  // block total shown; 0: the image's length div 64
    // Where a following file of the same run goes (the window hands one in: the texts after the
    // firmware); it is loaded after download mode was asked for again.
    std::uint16_t folgeStart = 0x5000;
};

// The boot-loader stage, loaded before the image when there is one.
struct Bootloaderstufe {
    bool aktiv = false;
    std::string_view datei = "hybrid\\bootloader_II.hex";  // below the machine-data folder
    std::uint16_t start = 0;
    int anzeige = 0;                 // block total shown (0: its length div 64)
    bool moduswechselDanach = true;  // download mode is asked for again before the image
    // Changes of Sekunden2 after its end block before download mode is asked for again, while
    // the controller starts the boot loader and erases its flash (0: no pause).
    int pauseDanach = 0;
};

// How a run gets the controller into download mode.
struct Ladestart {
    Startvorbereitung vorbereitung = Startvorbereitung::NurBootmodus;
    Startflag flag = Startflag::BootModus;
    std::uint8_t offlineModulStatus = 0;  // what the offline shortcut puts into ModulStatusHigh
    bool bereitPruefen = false;  // download mode needs bit 0 ("not ready") clear, else asked again
    bool pauseVorKopf = true;    // two changes of Sekunden2 before each header
};

// How the block loop treats the answers to the blocks.
struct Blockregel {
    // After the first acknowledged image block: no further block before more than this many
    // changes of Sekunden2 (0: no wait).
    int erstblockWechsel = 0;
    int gesamtGrenze = 0;  // refusals of a run that abort it (above this; 0: no limit)
    int folgeGrenze = 2;   // refusals without progress that abort a run (above this)
    // A refusal steps back only once between two acknowledgements, and only passing the farthest
    // refused block counts as progress (the count in a row then also shows its highest value).
    bool einmalZurueck = false;
    bool aufgegebenWiederholen = false;  // a block the engine gave up after busy goes again
};

// The output lines of the steps (texts of group 7; 0: none) and what the display shows.
struct Ausgabetexte {
    int kopf = 0;                       // step 0, after the first header
    int bootloaderEnde = 0;             // step 3, after the boot loader's end block
    int zwischen = 0;                   // step 4
    int bildStart = 0;                  // step 8
    int erstblock = 0;                  // once the wait after the first image block is over
    int bibliothek = 43;                // once the library took the image
    bool bildKopfZeile = true;          // step 7: (25, 7) and (6, 7)
    bool kopfZeileMitName = false;      // step 7's line names the file
    bool zehnImSchritt12 = false;       // (10, 7) follows the request with 0, not the end
    bool schritt4LeertAnzeige = false;  // the display empties at step 4
};

// What follows the last stage.
struct Ladeende {
    bool modusNullPruefen = true;  // step 12 waits for bit 2 to clear (and asks again while set)
    Rueckkehr rueckkehr = Rueckkehr::MitPause;
    bool erfolgMit254 = false;                // success posts 254 and forgets the machine type
    bool zuruecksetzenBeiKommAbbruch = true;  // an aborted link is reset at the end
    int pauseVorNull = 0;  // changes of Sekunden2 before the request with 0 (0: none)
    // The controller restarts on the request with 0 and may answer its status read busy once.
    bool busyAkzeptieren = false;
    // In the offline test mode an abort is reported too ("Spalte1", "Spalte3" and its line).
    bool offlineAbbruchMelden = false;
};

struct Ladeart {
    std::string_view fenster = {};
    Maschinenliste liste = {};
    Listenwahl wahl = {};
    Ladebild bild = {};
    Bootloaderstufe bootloader = {};
    Ladestart start = {};
    Blockregel bloecke = {};
    Ausgabetexte texte = {};
    Ladeende ende = {};
    bool bibliothek = true;      // the CAN library carries the run while it is active
    bool aufrufbericht = false;  // an abort shows the library's call number and result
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
// The hybrid controller's boot loader, firmware and texts from the communication test: block
// addresses 0, 1024 and 20480, 16 s after the boot loader, 2 s before the request with 0.
const Ladeart& KommunikationstestLader();

}  // namespace firmware
