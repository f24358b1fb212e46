/*
 * Lets the user choose a module, the T310F's charger or, in boot-loader mode, an STM32 compact
 * controller, and hands the choice to the shared download window. A list click runs ListeGeklickt,
 * which prepares the model folder, file pattern and pictures. A start click turns the same choice
 * into a transfer description before Starten runs, while Ziel, Bildordner, Laufname and Laufziel
 * work out their answers from the current controls and the shared program state. Lader and
 * Stm32Eintrag tell the cases apart, and BootloaderModus keeps them from both being true.
 */
#include "firmware/single_controller/frm_dravlonsoftwaredownload.h"

#include "shell/application.h"
#include "shell/picture_pairs.h"
#include "state/programm.h"

namespace firmware {

namespace {

using state::Gesetzt;
using state::kWahr;

constexpr std::uint16_t kBedienteilStart = 10240;
constexpr int kT310fEintrag = 5;
// The Dravlon table has six models, indexes 0 to 5, so the entry added in boot-loader mode comes
// at 6.
constexpr int kStm32Eintrag = 6;
constexpr std::uint16_t kLaderStart = 0x6100;
constexpr int kLaderNummer = 1024;
// The record of runs keeps the operating panel's and the charger's apart from the controller's
// own program (-1, which the STM32 compact entry loads as well).
constexpr std::int16_t kLaufzielBedienteil = 1;
constexpr std::int16_t kLaufzielLader = 2;

}  // namespace

dravlonSoftwaredownload::dravlonSoftwaredownload(ui::App& app, shell::Anwendung& anwendung)
    : Modulladefenster(app, anwendung, DravlonFirmware()) {
    Maschinentyp.OnClick = [this] { ListeGeklickt(); };
    start.OnClick = [this] { StartGeklickt(); };
    Leistungsmodul.OnClick = [this] { MusterSetzen(); };
    Bedienteil.OnClick = [this] { MusterSetzen(); };
}

void dravlonSoftwaredownload::Design() {
    Modulladefenster::Design();
    FrameModultyp.SetCaption("");
    Leistungsmodul.SetCaption("Leistungsmodul");
    Bedienteil.SetCaption("Bedienteil");
    Leistungsmodul.SetValue(true);
    EintragAnzahl = 0;
}

void dravlonSoftwaredownload::FensterInit() {
    DravlonDownloadLayout();
    DravlonDownloadInit();
}

void dravlonSoftwaredownload::MusterSetzen() {
    // The charger is tested first because LaderGewaehlt also sets Bedienteil, which would
    // otherwise select "*.B_hex".
    UpdateFile.SetPattern(Lader() ? "*.hex" : Bedienteil.Value() ? "*.B_hex" : "*.L_hex");
}

bool dravlonSoftwaredownload::Lader() const {
    // EintragAnzahl is 0 when no charger was added. With six models plus the charger it is 7, so
    // index 6 is the charger and index 5 still the T310F itself.
    return !BootloaderModus() && EintragAnzahl > 0 && Maschinentyp.ListIndex() == EintragAnzahl - 1;
}

void dravlonSoftwaredownload::StartGeklickt() {
    if (Stm32Eintrag()) p_.maschine.Stm32KompaktBootloaderModus = kWahr;
    ArtWaehlen(Lader() ? TceLader() : Stm32Eintrag() ? Stm32KompaktFirmware() : DravlonFirmware());
    // The library transfer runs the event loop, so the options stay locked until Starten returns;
    // a click in between would change what Ziel and Laufname report.
    FrameModultyp.SetEnabled(false);
    Starten();
    FrameModultyp.SetEnabled(true);
}

void dravlonSoftwaredownload::DravlonDownloadLayout() {
    Ladelayout();
    if (State() == ui::WindowState::Minimized) return;
    if (!Bedienteil.Value()) Leistungsmodul.SetValue(true);
    MusterSetzen();
    // Ends the 900-high frame 100 above the file list (a list top of 4000 gives 3000 to 3900)
    // before the left column is arranged.
    FrameModultyp.Move(Outputwindow.Left(), UpdateFile.Top() - 100 - 900, 2600, 900);
    LinkeSpalteOrdnen({&FrameModultyp});
    // The options fill their frame, which may have given way to the machine picture.
    Leistungsmodul.Move(120, 200, FrameModultyp.Width() - 240, 300);
    Bedienteil.Move(120, 520, FrameModultyp.Width() - 240, 300);
}

void dravlonSoftwaredownload::DravlonDownloadInit() {
    EintragAnzahl = 0;
    Ladeinit();
    FrameModultyp.SetEnabled(true);
    // Index 5 on the list's type base of 30 is type 35, the one machine offered the charger.
    if (!BootloaderModus() && p_.auswahl.MaschinenTypAuswahl == kT310fEintrag) {
        Maschinentyp.AddItem(T(6, 2));
        EintragAnzahl = Maschinentyp.ListCount();
    }
    if (BootloaderModus()) {
        // A controller in its boot loader may also be an STM32 compact controller.
        Maschinentyp.AddItem(T(12, 2) + "  [" + p_.maschine.TypNamenStm32Kompakt[1] + "]");
        p_.auswahl.MaschinenTypAuswahl = -1;
        Maschinentyp.SetListIndex(-1);
        Bedienteil.SetValue(false);
        // ListeGeklickt does not enable this option again in boot-loader mode, so the power module
        // remains the only choice.
        Bedienteil.SetEnabled(false);
        Leistungsmodul.SetValue(true);
        MusterSetzen();
    }
    Maschinentyp.SetEnabled(true);
    UpdateFile.SetEnabled(true);
}

void dravlonSoftwaredownload::ListeGeklickt() {
    if (!BootloaderModus()) Bedienteil.SetEnabled(true);
    // Comes before the branches because LaderGewaehlt disables the option again; choosing another
    // entry afterwards frees it.
    Leistungsmodul.SetEnabled(true);
    if (Lader()) {
        LaderGewaehlt();
    } else if (Stm32Eintrag()) {
        Stm32Gewaehlt();
    } else {
        MusterSetzen();
        Maschinentyp_Click();
    }
    start.SetEnabled(!UpdateFile.FileName().empty());
    abbruch.SetEnabled(true);
}

bool dravlonSoftwaredownload::Stm32Eintrag() const {
    return BootloaderModus() && Maschinentyp.ListIndex() == kStm32Eintrag;
}

void dravlonSoftwaredownload::Stm32Gewaehlt() {
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(Maschinentyp.ListIndex());
    p_.auswahl.ModellOrdner = "Kompakt_STM32\\t12_16n\\";
    UpdateFile.SetPattern("*.pic");
    BilderZeigen("Grafik\\Maschinen\\", "T12_16N_150.jpg", "T12_16N_150_Mask.jpg");
}

// Callers set MaschinenTypAuswahl and ModellOrdner first, because Bildordner builds the file
// list's path from both.
void dravlonSoftwaredownload::BilderZeigen(const std::string& ordner, const std::string& bild,
                                           const std::string& maske) {
    shell::BildpaarAusPfadLaden(a_, PictureMaschine,
                                p_.pfade.LaufwerkPfad + p_.pfade.BasisOrdner + ordner, bild, maske);
    shell::BildpaarMalen(DisplayMaschine, PictureMaschine);
    UpdateFile.SetPath(p_.pfade.MaschinendatenPfad + Bildordner());
    UpdateFile.SetVisible(true);
    UpdateFile.SetEnabled(true);
    Outputwindow.SetVisible(true);
    UpdateFile_Click();
}

void dravlonSoftwaredownload::LaderGewaehlt() {
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(Maschinentyp.ListIndex());
    p_.auswahl.ModellOrdner = "module\\OnboardladerTce\\";
    Leistungsmodul.SetEnabled(false);
    Bedienteil.SetValue(true);
    MusterSetzen();
    BilderZeigen("Grafik\\Module\\", "lademodul_T310F_40.jpg", "lademodul_T310F_40Mask.JPG");
}

Modulladefenster::Ladeziel dravlonSoftwaredownload::Ziel() const {
    // The last value is the library's block number: 0, as for the power module, selects its
    // firmware download, a non-zero value a block download. The charger's differs from its cable
    // start, 1024 against 0x6100.
    if (Lader()) return {8, 213, kLaderStart, kLaderNummer};
    if (Bedienteil.Value()) return {8, 213, kBedienteilStart, kBedienteilStart};
    return {2, 212, 1024, 0};
}

std::string dravlonSoftwaredownload::Bildordner() const {
    std::string ordner = p_.auswahl.ModellOrdner + "firmware\\";
    const bool can = Gesetzt(p_.verbindung.CanGewuenscht);
    if (Gesetzt(p_.maschine.T17FVarianteL)) {
        ordner += "variante_L\\";
        if (can) ordner += "CAN\\";
    } else if (can && p_.auswahl.MaschinenTypAuswahl < 6) {
        // The charger and the STM32 entry are stored as index 6 and get no CAN subfolder here,
        // while a T21F, index 4, does.
        ordner += "CAN\\";
    }
    return ordner;
}

std::string dravlonSoftwaredownload::Laufname() const {
    // The charger and the STM32 compact controller are entries of the list; otherwise the
    // option names the module.
    if (Lader() || Stm32Eintrag()) return Caption() + " - " + Maschinentyp.Text();
    const ui::OptionButton& modul = Bedienteil.Value() ? Bedienteil : Leistungsmodul;
    return Caption() + " - " + modul.Caption();
}

std::int16_t dravlonSoftwaredownload::Laufziel() const {
    if (Lader()) return kLaufzielLader;
    return Bedienteil.Value() ? kLaufzielBedienteil : -1;
}

bool dravlonSoftwaredownload::BootloaderModus() const {
    return Gesetzt(p_.maschine.CanBootloaderModus);
}

}  // namespace firmware
