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

const Ladeart kHybridFirmware{
    .fenster = "hybridsoftwaredownload",
    .familie = 1,
    .modelle = kHybridModelle,
    .typBasis = 10,
    .listenText = 10,
    .namenInKlammern = true,
    .bildordner = "firmware\\",
    .bootloaderStufe = true,
    .bootloaderAnzeige = 96,
    .bootloaderDatei = "hybrid\\bootloader_II.hex",
    .bootloaderStart = 0,
    .moduswechselZwischen = true,
    .kennung = "",
    .kennungAb = 0,
    .bildStart = 1024,
    .mindestLaenge = 32768,
    .bildAnzeige = 1024,
    .vorbereitung = Startvorbereitung::AlleLoeschen,
    .startflag = Startflag::BootModus,
    .offlineModulStatus = 4,
    .erstblockWechsel = 15,
    .erstblockText = 33,
    .gesamtGrenze = 20,
    .folgeGrenze = 2,
    .einmalZurueck = false,
    .pauseVorKopf = false,
    .bereitPruefen = false,
    .aufrufbericht = false,
    .bibliothek = false,
    .kopfText = 34,
    .bootloaderEndeText = 35,
    .zwischenText = 0,
    .bildKopfZeile = false,
    .bildStartText = 0,
    .schritt4LeertAnzeige = false,
    .zehnImSchritt12 = true,
    .modusNullPruefen = false,
    .rueckkehr = Rueckkehr::TrennenVerbinden,
    .erfolgMit254 = true,
    .zuruecksetzenBeiKommAbbruch = false,
    .freigabeEintrag = -1,
    .sperrText = 0,
    .offlineTypSetzen = true,
};

const Ladeart kKompaktFirmware{
    .fenster = "kompaktSoftwareDownload",
    .familie = 2,
    .modelle = kKompaktModelle,
    .typBasis = 20,
    .listenText = 11,
    .namenInKlammern = true,
    .bildordner = "firmware\\",
    .bootloaderStufe = false,
    .bootloaderAnzeige = 0,
    .bootloaderDatei = "hybrid\\bootloader_II.hex",
    .bootloaderStart = 0,
    .moduswechselZwischen = true,
    .kennung = "",
    .kennungAb = 0,
    .bildStart = 1024,
    .mindestLaenge = 18432,
    .bildAnzeige = 0,
    .vorbereitung = Startvorbereitung::NurBootmodus,
    .startflag = Startflag::BootModus,
    .offlineModulStatus = 0,
    .erstblockWechsel = 3,
    .erstblockText = 38,
    .gesamtGrenze = 0,
    .folgeGrenze = 2,
    .einmalZurueck = false,
    .pauseVorKopf = false,
    .bereitPruefen = false,
    .aufrufbericht = false,
    .bibliothek = false,
    .kopfText = 0,
    .bootloaderEndeText = 0,
    .zwischenText = 0,
    .bildKopfZeile = true,
    .bildStartText = 35,
    .schritt4LeertAnzeige = false,
    .zehnImSchritt12 = false,
    .modusNullPruefen = true,
    .rueckkehr = Rueckkehr::MitPause,
    .erfolgMit254 = false,
    .zuruecksetzenBeiKommAbbruch = true,
    .freigabeEintrag = 1,
    .sperrText = 14,
    .offlineTypSetzen = true,
};

const Ladeart kHybridTexte{
    .fenster = "hybridtextdownload",
    .familie = 1,
    .modelle = kHybridModelle,
    .typBasis = 10,
    .listenText = 10,
    .namenInKlammern = true,
    .bildordner = "texte\\",
    .bootloaderStufe = true,
    .bootloaderAnzeige = 96,
    .bootloaderDatei = "hybrid\\bootloader_II.hex",
    .bootloaderStart = 0,
    .moduswechselZwischen = true,
    .kennung = "",
    .kennungAb = 0,
    .bildStart = 0x5000,
    .mindestLaenge = 32768,
    .bildAnzeige = 1240,
    .vorbereitung = Startvorbereitung::DisplaytextOffline,
    .startflag = Startflag::DisplaytextModus,
    .offlineModulStatus = 4,
    .erstblockWechsel = 0,
    .erstblockText = 0,
    .gesamtGrenze = 0,
    .folgeGrenze = 2,
    .einmalZurueck = false,
    .pauseVorKopf = false,
    .bereitPruefen = false,
    .aufrufbericht = false,
    .bibliothek = false,
    .kopfText = 34,
    .bootloaderEndeText = 0,
    .zwischenText = 36,
    .bildKopfZeile = false,
    .bildStartText = 0,
    .schritt4LeertAnzeige = true,
    .zehnImSchritt12 = true,
    .modusNullPruefen = false,
    .rueckkehr = Rueckkehr::Ohne,
    .erfolgMit254 = true,
    .zuruecksetzenBeiKommAbbruch = false,
    .freigabeEintrag = -1,
    .sperrText = 0,
    .offlineTypSetzen = false,
};

const Ladeart kKompaktTexte{
    .fenster = "kompaktTextDownload",
    .familie = 2,
    .modelle = kKompaktModelle,
    .typBasis = 20,
    .listenText = 11,
    .namenInKlammern = true,
    .bildordner = "texte\\",
    .bootloaderStufe = false,
    .bootloaderAnzeige = 0,
    .bootloaderDatei = "hybrid\\bootloader_II.hex",
    .bootloaderStart = 0,
    .moduswechselZwischen = true,
    .kennung = "",
    .kennungAb = 0,
    .bildStart = 0x5000,
    .mindestLaenge = 8192,
    .bildAnzeige = 0,
    .vorbereitung = Startvorbereitung::NurBootmodus,
    .startflag = Startflag::BootModus,
    .offlineModulStatus = 0,
    .erstblockWechsel = 0,
    .erstblockText = 0,
    .gesamtGrenze = 0,
    .folgeGrenze = 2,
    .einmalZurueck = false,
    .pauseVorKopf = false,
    .bereitPruefen = false,
    .aufrufbericht = false,
    .bibliothek = false,
    .kopfText = 0,
    .bootloaderEndeText = 0,
    .zwischenText = 0,
    .bildKopfZeile = true,
    .bildStartText = 0,
    .schritt4LeertAnzeige = false,
    .zehnImSchritt12 = false,
    .modusNullPruefen = true,
    .rueckkehr = Rueckkehr::MitPause,
    .erfolgMit254 = false,
    .zuruecksetzenBeiKommAbbruch = false,
    .freigabeEintrag = 1,
    .sperrText = 15,
    .offlineTypSetzen = false,
};

constexpr Ladermodell kDravlonModelle[] = {
    {"dravlon\\t13n\\", "t13n.jpg", "T13N"}, {"dravlon\\t13f\\", "t13f.jpg", "T13F"},
    {"dravlon\\t17f\\", "t17f.jpg", "T17F"}, {"dravlon\\t19k\\", "t19k.jpg", "T19K"},
    {"dravlon\\t21f\\", "t21f.jpg", "T21F"}, {"dravlon\\t310f\\", "t310f.jpg", "T310F"},
};

constexpr Ladermodell kStm32KompaktModelle[] = {
    {"Kompakt_STM32\\t12_16n\\", "T12_16N_150.jpg", "T12/16N"},
};

// The Dravlon and STM32 compact controllers: no boot-loader stage, a pause before the header,
// up to 49 refusals without progress, download mode left until bit 2 clears, then reconnected.
constexpr Ladeart DravlonArt(std::string_view fenster, int familie,
                             std::span<const Ladermodell> modelle, int typBasis, int listenText) {
    return Ladeart{
        .fenster = fenster,
        .familie = familie,
        .modelle = modelle,
        .typBasis = typBasis,
        .listenText = listenText,
        .namenInKlammern = true,
        .bildordner = "firmware\\",
        .bootloaderStufe = false,
        .bootloaderAnzeige = 0,
        .bootloaderDatei = "hybrid\\bootloader_II.hex",
        .bootloaderStart = 0,
        .moduswechselZwischen = true,
        .kennung = "",
        .kennungAb = 0,
        .bildStart = 1024,
        .mindestLaenge = 18432,
        .bildAnzeige = 0,
        .vorbereitung =
            familie == 3 ? Startvorbereitung::NurBootmodus : Startvorbereitung::NurOffline,
        .startflag = Startflag::BootModus,
        .offlineModulStatus = 0,
        .erstblockWechsel = 3,
        .erstblockText = 43,
        .gesamtGrenze = 0,
        .folgeGrenze = 49,
        .einmalZurueck = true,
        .pauseVorKopf = true,
        .bereitPruefen = true,
        .aufrufbericht = true,
        .bibliothek = true,
        .kopfText = 0,
        .bootloaderEndeText = 0,
        .zwischenText = 0,
        .bildKopfZeile = true,
        .bildStartText = 35,
        .schritt4LeertAnzeige = false,
        .zehnImSchritt12 = false,
        .modusNullPruefen = true,
        .rueckkehr = familie == 3 ? Rueckkehr::MitPause : Rueckkehr::NurPause,
        .erfolgMit254 = false,
        .zuruecksetzenBeiKommAbbruch = true,
        .freigabeEintrag = -1,
        .sperrText = 0,
        .offlineTypSetzen = true,
    };
}

constexpr Ladeart kDravlonFirmware =
    DravlonArt("dravlonSoftwaredownload", 3, kDravlonModelle, 30, 12);
constexpr Ladeart kStm32KompaktFirmware =
    DravlonArt("STM32_Kompakt_SoftwareUpdate", 6, kStm32KompaktModelle, 40, 1);

// The T310F's on-board charger behind the Dravlon controller: its boot loader from 0x6000, then
// the firmware from 0x6100, both with block command 213 and a pause before each header.
constexpr Ladeart TceLaderArt() {
    Ladeart a = DravlonArt("dravlonSoftwaredownload", 3, kDravlonModelle, 30, 12);
    a.bildordner = "firmware\\";
    a.bootloaderStufe = true;
    a.bootloaderDatei = "module\\OnboardladerTce\\BootloaderII_lader_tce.hex";
    a.bootloaderStart = 0x6000;
    a.kopfText = 34;
    a.bildStart = 0x6100;
    a.mindestLaenge = 12800;
    a.kennung = "TCELader";
    a.kennungAb = 248;
    a.moduswechselZwischen = false;
    a.bildStartText = 50;
    a.erstblockText = 49;
    a.folgeGrenze = 2;
    a.aufrufbericht = false;
    return a;
}

constexpr Ladeart kTceLader = TceLaderArt();

// The Dravlon display texts (block command 202 in display-text mode) and, for the T21F and
// T310F, the display graphics (213): one file per run, from 0x5000 on (texts by language slot),
// no wait after the first block; back to normal operation through greeting, disconnect and a
// ten-second pause.
constexpr Ladeart DravlonDisplayArt(bool grafik) {
    Ladeart a = DravlonArt("dravlonTextDownload", 3, kDravlonModelle, 30, 12);
    a.mindestLaenge = 2048;
    a.bildStart = 0x5000;
    a.vorbereitung = Startvorbereitung::DisplaytextOffline;
    a.startflag = Startflag::DisplaytextModus;
    a.erstblockWechsel = 0;
    a.erstblockText = 0;
    a.folgeGrenze = 2;
    a.einmalZurueck = false;
    a.bereitPruefen = false;
    a.aufrufbericht = false;
    a.bildKopfZeile = false;
    a.kopfZeileMitName = true;
    a.bildStartText = 0;
    a.modusNullPruefen = grafik;
    a.rueckkehr = Rueckkehr::ZehnSekunden;
    a.bibliothekText = 0;
    a.aufgegebenWiederholen = true;
    return a;
}

constexpr Ladeart kDravlonTexte = DravlonDisplayArt(false);
constexpr Ladeart kDravlonGrafik = DravlonDisplayArt(true);

}  // namespace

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
