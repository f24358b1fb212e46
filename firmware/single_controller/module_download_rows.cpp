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
    .bildordner = "firmware\\",
    .bootloaderStufe = true,
    .bootloaderAnzeige = 96,
    .bildStart = 1024,
    .mindestLaenge = 32768,
    .bildAnzeige = 1024,
    .vorbereitung = Startvorbereitung::AlleLoeschen,
    .startflag = Startflag::BootModus,
    .offlineModulStatus = 4,
    .erstblockWechsel = 15,
    .erstblockText = 33,
    .gesamtGrenze = 20,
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
    .bildordner = "firmware\\",
    .bootloaderStufe = false,
    .bootloaderAnzeige = 0,
    .bildStart = 1024,
    .mindestLaenge = 18432,
    .bildAnzeige = 0,
    .vorbereitung = Startvorbereitung::NurBootmodus,
    .startflag = Startflag::BootModus,
    .offlineModulStatus = 0,
    .erstblockWechsel = 3,
    .erstblockText = 38,
    .gesamtGrenze = 0,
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
    .bildordner = "texte\\",
    .bootloaderStufe = true,
    .bootloaderAnzeige = 96,
    .bildStart = 0x5000,
    .mindestLaenge = 32768,
    .bildAnzeige = 1240,
    .vorbereitung = Startvorbereitung::DisplaytextOffline,
    .startflag = Startflag::DisplaytextModus,
    .offlineModulStatus = 4,
    .erstblockWechsel = 0,
    .erstblockText = 0,
    .gesamtGrenze = 0,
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
    .bildordner = "texte\\",
    .bootloaderStufe = false,
    .bootloaderAnzeige = 0,
    .bildStart = 0x5000,
    .mindestLaenge = 8192,
    .bildAnzeige = 0,
    .vorbereitung = Startvorbereitung::NurBootmodus,
    .startflag = Startflag::BootModus,
    .offlineModulStatus = 0,
    .erstblockWechsel = 0,
    .erstblockText = 0,
    .gesamtGrenze = 0,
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

}  // namespace

const Ladeart& HybridFirmware() { return kHybridFirmware; }
const Ladeart& KompaktFirmware() { return kKompaktFirmware; }
const Ladeart& HybridTexte() { return kHybridTexte; }
const Ladeart& KompaktTexte() { return kKompaktTexte; }

}  // namespace firmware
