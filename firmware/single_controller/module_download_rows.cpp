#include "firmware/single_controller/module_download_rows.h"

namespace firmware {

namespace {

constexpr Ladermodell kHybridModelle[] = {
    {"hybrid\\t23k\\", "tv23.jpg", "T23K"},
    {"hybrid\\zw23_17\\", "zw23_17.jpg", "ZW23/17"},
    {"hybrid\\zw23_17KQaezt\\", "zw23_17KQaezt.jpg", "ZW23/17KQa ezt"},
};

constexpr Ladermodell kKompaktModelle[] = {
    {"kompakt\\tv13_18\\", "tv13_18.jpg", "TV13/18"},
    {"kompakt\\tv12_13\\", "tv12_13.jpg", "TV12/13"},
};

constexpr Ladermodell kDravlonModelle[] = {
    {"dravlon\\t13n\\", "t13n.jpg", "T13N"}, {"dravlon\\t13f\\", "t13f.jpg", "T13F"},
    {"dravlon\\t17f\\", "t17f.jpg", "T17F"}, {"dravlon\\t19k\\", "t19k.jpg", "T19K"},
    {"dravlon\\t21f\\", "t21f.jpg", "T21F"}, {"dravlon\\t310f\\", "t310f.jpg", "T310F"},
};

constexpr Ladermodell kStm32KompaktModelle[] = {
    {"Kompakt_STM32\\t12_16n\\", "T12_16N_150.jpg", "T12/16N", "T12_16N_150_Mask.jpg"},
};

constexpr Maschinenliste kHybridListe{
    .familie = 1, .modelle = kHybridModelle, .typBasis = 10, .listenText = 10};
constexpr Maschinenliste kKompaktListe{
    .familie = 2, .modelle = kKompaktModelle, .typBasis = 20, .listenText = 11};
constexpr Maschinenliste kDravlonListe{
    .familie = 3, .modelle = kDravlonModelle, .typBasis = 30, .listenText = 12};
constexpr Maschinenliste kStm32KompaktListe{.familie = 6,
                                            .modelle = kStm32KompaktModelle,
                                            .typBasis = 40,
                                            .listenText = 1,
                                            .namenInKlammern = false};

// The hybrid controller: the boot loader first, then the image; no pause before a header, and
// the end neither waits for download mode to clear nor resets an aborted link.
constexpr Ladeart kHybridFirmware{
    .fenster = "hybridsoftwaredownload",
    .liste = kHybridListe,
    .bild = {.mindestLaenge = 32768, .anzeige = 1024},
    .bootloader = {.aktiv = true, .anzeige = 96},
    .start = {.vorbereitung = Startvorbereitung::AlleLoeschen,
              .offlineModulStatus = 4,
              .pauseVorKopf = false},
    .bloecke = {.erstblockWechsel = 15, .gesamtGrenze = 20},
    .texte = {.kopf = 34,
              .bootloaderEnde = 35,
              .erstblock = 33,
              .bildKopfZeile = false,
              .zehnImSchritt12 = true},
    .ende = {.modusNullPruefen = false,
             .rueckkehr = Rueckkehr::TrennenVerbinden,
             .erfolgMit254 = true,
             .zuruecksetzenBeiKommAbbruch = false},
    .bibliothek = false,
};

constexpr Ladeart kHybridTexte{
    .fenster = "hybridtextdownload",
    .liste = kHybridListe,
    .wahl = {.offlineTypSetzen = false},
    .bild = {.ordner = "texte\\", .start = 0x5000, .mindestLaenge = 32768, .anzeige = 1240},
    .bootloader = {.aktiv = true, .anzeige = 96},
    .start = {.vorbereitung = Startvorbereitung::DisplaytextOffline,
              .flag = Startflag::DisplaytextModus,
              .offlineModulStatus = 4,
              .pauseVorKopf = false},
    .texte = {.kopf = 34,
              .zwischen = 36,
              .bildKopfZeile = false,
              .zehnImSchritt12 = true,
              .schritt4LeertAnzeige = true},
    .ende = {.modusNullPruefen = false,
             .rueckkehr = Rueckkehr::Ohne,
             .erfolgMit254 = true,
             .zuruecksetzenBeiKommAbbruch = false},
    .bibliothek = false,
};

// The compact controller loads only the type of its second entry.
constexpr Ladeart kKompaktFirmware{
    .fenster = "kompaktSoftwareDownload",
    .liste = kKompaktListe,
    .wahl = {.freigabe = 1, .sperrText = 14},
    .start = {.pauseVorKopf = false},
    .bloecke = {.erstblockWechsel = 3},
    .texte = {.bildStart = 35, .erstblock = 38},
    .bibliothek = false,
};

constexpr Ladeart kKompaktTexte{
    .fenster = "kompaktTextDownload",
    .liste = kKompaktListe,
    .wahl = {.freigabe = 1, .sperrText = 15, .offlineTypSetzen = false},
    .bild = {.ordner = "texte\\", .start = 0x5000, .mindestLaenge = 8192},
    .start = {.pauseVorKopf = false},
    .ende = {.zuruecksetzenBeiKommAbbruch = false},
    .bibliothek = false,
};

// The Dravlon and STM32 compact controllers: up to 49 refusals without progress, download mode
// left until bit 2 clears, then reconnected (the STM32 one keeps its link and only pauses); an
// abort is reported in the offline test mode too.
constexpr Ladeart kDravlonFirmware{
    .fenster = "dravlonSoftwaredownload",
    .liste = kDravlonListe,
    .start = {.bereitPruefen = true},
    .bloecke = {.erstblockWechsel = 3, .folgeGrenze = 49, .einmalZurueck = true},
    .texte = {.bildStart = 35, .erstblock = 43},
    .ende = {.offlineAbbruchMelden = true},
    .aufrufbericht = true,
};

constexpr Ladeart kStm32KompaktFirmware{
    .fenster = "STM32_Kompakt_SoftwareUpdate",
    .liste = kStm32KompaktListe,
    .start = {.vorbereitung = Startvorbereitung::NurOffline, .bereitPruefen = true},
    .bloecke = {.erstblockWechsel = 3, .folgeGrenze = 49, .einmalZurueck = true},
    .texte = {.bildStart = 35, .erstblock = 43},
    .ende = {.rueckkehr = Rueckkehr::NurPause, .offlineAbbruchMelden = true},
    .aufrufbericht = true,
};

// The T310F's on-board charger behind the Dravlon controller: its boot loader from 0x6000, then
// the firmware from 0x6100, both with block command 213 and a pause before each header.
constexpr Ladeart kTceLader{
    .fenster = "dravlonSoftwaredownload",
    .liste = kDravlonListe,
    .bild = {.start = 0x6100, .mindestLaenge = 12800, .kennung = "TCELader", .kennungAb = 248},
    .bootloader = {.aktiv = true,
                   .datei = "module\\OnboardladerTce\\BootloaderII_lader_tce.hex",
                   .start = 0x6000,
                   .moduswechselDanach = false},
    .start = {.bereitPruefen = true},
    .bloecke = {.erstblockWechsel = 3, .einmalZurueck = true},
    .texte = {.kopf = 34, .bildStart = 50, .erstblock = 49},
    .ende = {.offlineAbbruchMelden = true},
};

// The Dravlon display texts (block command 202 in display-text mode) and, for the T21F and
// T310F, the display graphics (213): one file per run, from 0x5000 on (texts by language slot),
// no wait after the first block; back to normal operation through greeting, disconnect and a
// ten-second pause.
constexpr Ladeart DravlonAnzeigeArt(bool grafik) {
    return Ladeart{
        .fenster = "dravlonTextDownload",
        .liste = kDravlonListe,
        .bild = {.start = 0x5000, .mindestLaenge = 2048},
        .start = {.vorbereitung = Startvorbereitung::DisplaytextOffline,
                  .flag = Startflag::DisplaytextModus},
        .bloecke = {.aufgegebenWiederholen = true},
        .texte = {.bibliothek = 0, .bildKopfZeile = false, .kopfZeileMitName = true},
        .ende = {.modusNullPruefen = grafik, .rueckkehr = Rueckkehr::ZehnSekunden},
    };
}

constexpr Ladeart kDravlonTexte = DravlonAnzeigeArt(false);
constexpr Ladeart kDravlonGrafik = DravlonAnzeigeArt(true);

// The communication test's download: no list, no gate and no file tests of its own (the test
// window reads the files); the boot loader from 0 and, after a pause, the firmware from 1024,
// the texts from 20480; the request with 0 after two seconds, its status read may be busy once.
constexpr Ladeart kKommunikationstestLader{
    .fenster = "KompaktTestDownload",
    .liste = kHybridListe,
    .bild = {.mindestLaenge = 1, .folgeStart = 20480},
    .bootloader = {.aktiv = true, .pauseDanach = 16},
    .start = {.pauseVorKopf = false},
    .texte = {.bildKopfZeile = false},
    .ende = {.modusNullPruefen = false,
             .rueckkehr = Rueckkehr::Ohne,
             .zuruecksetzenBeiKommAbbruch = false,
             .pauseVorNull = 2,
             .busyAkzeptieren = true},
    .bibliothek = false,
};

}  // namespace

const Ladeart& KommunikationstestLader() { return kKommunikationstestLader; }
const Ladeart& TceLader() { return kTceLader; }
const Ladeart& DravlonTexte() { return kDravlonTexte; }
const Ladeart& DravlonGrafik() { return kDravlonGrafik; }
const Ladeart& DravlonFirmware() { return kDravlonFirmware; }
const Ladeart& Stm32KompaktFirmware() { return kStm32KompaktFirmware; }
const Ladeart& HybridFirmware() { return kHybridFirmware; }
const Ladeart& KompaktFirmware() { return kKompaktFirmware; }
const Ladeart& HybridTexte() { return kHybridTexte; }
const Ladeart& KompaktTexte() { return kKompaktTexte; }

}  // namespace firmware
