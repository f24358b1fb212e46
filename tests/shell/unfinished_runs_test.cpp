// Writes the line cuts, against the simulated machine on the virtual clock: one table of the
// windows that write into the machine piece by piece (the editors of every family, the counter
// restore, the downloads of the heads, the modules behind them, display texts and pictures, the
// service module's update, a factory archive loaded back), each cut at a chosen step (the first
// piece, one in the middle, the last). For each: what the machine then holds (from the simulator's
// state), what the technician is told (a notice of its own, then the lost-link message and nothing
// else, naming the piece and what the machine holds), what the next opening of the window or the
// next connect says, and that a run of the same kind that completes ends the telling. A second
// table ends a download by Abbruch instead, the line standing. The last tables keep the cuts
// across a restart (a fresh program on the same settings file) and on a full disk.
#include "shell/unfinished_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "displaytext/displaytext_windows.h"
#include "displaytext/frm_hybridmodul_load_display.h"
#include "displaytext/frm_load_texte.h"
#include "displaytext/table_paths.h"
#include "factory/frm_werkparameter.h"
#include "firmware/firmware_windows.h"
#include "firmware/image/intel_hex_conversion.h"
#include "firmware/servicemodule/frm_servicemodul_update.h"
#include "firmware/single_controller/frm_dravlonsoftwaredownload.h"
#include "firmware/single_controller/frm_hybridsoftwaredownload.h"
#include "firmware/single_controller/frm_kompakt_software_download.h"
#include "firmware/single_controller/frm_stm32_kompakt_software_update.h"
#include "firmware/standard/frm_software_update.h"
#include "firmware/stm32head/stm32_head_update.h"
#include "parameter/frm_dravlon_parameter.h"
#include "parameter/frm_hybrid_parameter.h"
#include "parameter/frm_kompakt_parameter.h"
#include "parameter/frm_m_hybridmodul_parameter_auswahl.h"
#include "parameter/frm_m_hybridmodul_parameter_modul.h"
#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
#include "parameter/frm_parameter_auswahl.h"
#include "parameter/frm_parameter_modul.h"
#include "parameter/frm_stm32_kompakt_parameter.h"
#include "parameter/parameter_windows.h"
#include "platform/host_files.h"
#include "platform/settings_store.h"
#include "shell/settings_keys.h"
#include "sim/block_checks.h"
#include "sim/block_commands.h"
#include "sim/boot_loader.h"
#include "sim/display_text_blocks.h"
#include "sim/display_text_hooks.h"
#include "sim/modes.h"
#include "sim/module_boot_loader.h"
#include "sim/single_controller_hooks.h"
#include "state/programm.h"
#include "status/frm_bs_zaehler.h"
#include "status/status_windows.h"
#include "tests/factory/factory_rig.h"
#include "tests/firmware/download_rig.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/case_names.h"
#include "tests/support/connectable_families.h"
#include "tests/support/full_medium.h"
#include "tests/support/port_board.h"
#include "tests/support/program_rig.h"
#include "tools/make-firmware-samples/firmware_samples.h"

namespace {

namespace fs = std::filesystem;
using parameter::frmparameter_auswahl;
using parameter::frmparameter_modul;
using parameter::M_KopfSTM32_Parameter_Auswahl;
using parameter::M_KopfSTM32_Parameter_Modul;
using platform::Bytes;

void SchreibendeFensterRegistrieren(shell::Anwendung& a) {
    parameter::ParameterFensterRegistrieren(a);
    firmware::FirmwareFensterRegistrieren(a);
    factory::WerkparameterFensterRegistrieren(a);
    displaytext::DisplaytextFensterRegistrieren(a);
    status::StatusFensterRegistrieren(a);
}

class CutRunTest;

// How many 64-byte blocks of `bild`, from block address `ersterBlock` on, the flash of a single
// controller's node holds that its download mode `modus` writes (2: its firmware).
int BloeckeImKnotenflash(sim::Machine& m, std::uint8_t knoten, const Bytes& bild, int ersterBlock,
                         std::uint8_t modus = 2) {
    const sim::FlashImage& flash = sim::NodeFlash(m, knoten, modus);
    int n = 0;
    for (std::size_t b = 0; b * 64 < bild.size(); ++b) {
        const auto von = bild.begin() + static_cast<std::ptrdiff_t>(64 * b);
        n += flash.Read(static_cast<std::uint32_t>((ersterBlock + static_cast<int>(b)) * 64), 64) ==
                     Bytes(von, von + 64)
                 ? 1
                 : 0;
    }
    return n;
}

// Where the cut is told again: at the editor's next opening, or at the next connect.
enum class Wiederholung { Oeffnen, Verbinden };

// A window that writes piece by piece, as the table drives it.
// How the technician connects the machine.
enum class Anschluss {
    Bibliothek,  // the computer picture on the library's serial route
    Kopfgruss,   // so, with the STM32 head's greeting 1
    Kopfroute,   // an STM32 head that asks for the second library's route
    Seriell,     // a single controller on COM1: the family scroll bar, the computer picture
    // The service module on COM1 in place of a machine: its update asks for no link, and a
    // standard machine takes its place on the line for the next connect.
    Servicemodul,
};

struct Schreibfenster {
    const char* name;
    sim::Family familie;
    int typ;  // the machine type; -1: the family's own
    Anschluss anschluss;
    int teile;
    Wiederholung wiederholung;
    // Opens the window and makes it ready to write; the cut is armed after it.
    void (*vorbereiten)(CutRunTest&);
    // Ends the run as piece `k` is on its way: the cut table pulls the cable, the abort table
    // clicks Abbruch.
    void (*unterbrechen)(CutRunTest&, int k);
    // The click that starts the write.
    void (*schreiben)(CutRunTest&);
    // The pieces the machine holds of the run, from the simulator's state.
    int (*angekommen)(CutRunTest&);
    // After the reconnect: the next opening of an editor (nothing for the others).
    void (*wiederOeffnen)(CutRunTest&);
    // An editor's status line after that opening.
    const ui::Label* (*statuszeile)(CutRunTest&);
    // A run of the same kind that completes; the window closed after it.
    void (*vollstaendig)(CutRunTest&);
    // What the machine is before the first connect, where the family's own does not do.
    void (*einrichten)(CutRunTest&) = nullptr;
    // The status line after an opening with nothing cut; none: an editor's "read" text.
    const char* ruhestatus = nullptr;
    // Looks, after the reconnect, at what the program names the machine, where a cut leaves the
    // machine answering otherwise than before.
    void (*wiedergefunden)(CutRunTest&) = nullptr;
    // The abort table: the download window whose Abbruch ends the run, and the checks of what
    // machine-sim holds then (the target's mode, its image without the end block), of the link
    // and of the boxes shown; nullptr: the standard head's window, its boot loader, the link
    // standing and no box.
    firmware::Downloadrahmen& (*downloadfenster)(CutRunTest&) = nullptr;
    void (*nachAbbruch)(CutRunTest&) = nullptr;
};

struct Schnittfall {
    const Schreibfenster* fenster;
    int k;                        // the piece the line is cut at
    int folgeIndex, folgeGruppe;  // what the notice says the machine holds
};

void PrintTo(const Schnittfall& f, std::ostream* os) {
    *os << f.fenster->name << " at piece " << f.k;
}

// The program with every folder of windows that writes, on the machine of the case.
class SchnittRig : public testsupport::ProgrammRig {
public:
    explicit SchnittRig(const Schreibfenster& f)
        : ProgrammRig(f.familie, f.typ < 0 ? std::nullopt : std::optional<int>(f.typ),
                      SchreibendeFensterRegistrieren, testsupport::Leitungen::BeideBibliotheken) {
        // COM1 and the CAN library's stand-in reach a single controller on one line.
        if (f.anschluss == Anschluss::Seriell) {
            M().State().identity.route.quietMs = sim::kOneLineRouteQuietMs;
            // A compact head software that takes service mode by its command word, without
            // prompts.
            if (f.familie == sim::Family::Compact) sim::SetHeadSoftware(M(), 40);
        }
    }
    testsupport::Portfeld ports;
    // The standard machine that takes the service module's place on the line.
    std::unique_ptr<testsupport::Simulierte> stattModul;
};

class CutRunTest : public ::testing::TestWithParam<Schnittfall>,
                   public werktest::WerkHelfer<SchnittRig> {
public:
    CutRunTest() : WerkHelfer(*GetParam().fenster) {
        // A download row sends the image twice, at the line's pace (an STM32 head's at the
        // 50 ms tick).
        loop.SetVirtualBudget(60 * 60 * 1000);
    }
    const Schreibfenster& F() const { return *GetParam().fenster; }

    void Verbinden() {
        if (F().einrichten != nullptr) F().einrichten(*this);
        switch (F().anschluss) {
            case Anschluss::Bibliothek: SeriellVerbinden(); return;
            case Anschluss::Kopfgruss: KopfSeriellVerbinden(); return;
            case Anschluss::Kopfroute:
                M().State().identity.route.quietMs = 3000;
                SeriellVerbinden();
                return;
            case Anschluss::Seriell:
            case Anschluss::Servicemodul: break;
        }
        A().Start();
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        ASSERT_EQ(ports.SetCommPort(1), 0);
        if (F().anschluss == Anschluss::Servicemodul) return;
        Haupt().VScroll.SetValue(Familienposition(F().familie));
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitUntil([this] { return P().verbindung.Online == 1 && P().postfach.Kommando == 0; });
        ASSERT_EQ(P().verbindung.Online, 1);
    }
    // A single controller family's place on the main window's family scroll bar.
    static int Familienposition(sim::Family familie) {
        switch (familie) {
            case sim::Family::Hybrid: return 1;
            case sim::Family::Dravlon: return 3;
            case sim::Family::Stm32Compact: return 4;
            default: return 2;
        }
    }
    // The computer picture again once the cable is back, as the technician does.
    void NeuVerbinden() {
        M().PlugCable();
        if (F().anschluss == Anschluss::Servicemodul) MaschineStattModul();
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitFor(5000);
        ASSERT_EQ(P().verbindung.Online, 1);
    }
    // A standard machine on COM1 in the service module's place, the family bar on it.
    void MaschineStattModul() {
        const testsupport::Verbindungsfall standard{"standard", sim::Family::Standard, 0, 0};
        if (!stattModul) {
            stattModul = std::make_unique<testsupport::Simulierte>(loop, platform::LineModel{},
                                                                   standard.familie, standard.typ);
            standard.MaschineEinrichten(stattModul->maschine);
        }
        ports.Anschliessen(1, stattModul->WerkzeugEnde());
        Haupt().VScroll.SetValue(standard.position);
    }
    // A clean disconnect, where the link still stands (a head restarting after its download
    // may have ended it already).
    void Trennen() {
        if (P().verbindung.Online == 1) Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitFor(2000);
    }
    // The selection's entry of module type `modul`, chosen with OK.
    template <class S>
    void Waehlen(int modul) {
        S& wahl = A().Fenster<S>();
        wahl.Show();
        int eintrag = -1;
        for (int i = 0; i < wahl.Modultyp.ListCount(); ++i)
            if (P().auswahl.ModulTypZuordnung[static_cast<std::size_t>(i)] == modul) eintrag = i;
        ASSERT_GE(eintrag, 0);
        wahl.Modultyp.SelectItemByUser(eintrag);
        wahl.ok.ClickByUser();
    }
    std::uint8_t& Wert(int zeile, int modul) {
        return P().abbilder.ParameterWerte[static_cast<std::size_t>(zeile)]
                                          [static_cast<std::size_t>(modul)];
    }

    // How many of the places `stellen` hold other bytes now than before the write.
    int Geaendert(const Bytes& jetzt, std::span<const int> stellen) const {
        return static_cast<int>(std::ranges::count_if(stellen, [&](int i) {
            return jetzt[static_cast<std::size_t>(i)] != vorher[static_cast<std::size_t>(i)];
        }));
    }

    // "Teil k/n", "Block k/n" or "Modul k/n", as the notice counts.
    std::string Zaehler(int k) {
        return zaehlwort + " " + std::to_string(k) + "/" + std::to_string(F().teile);
    }
    bool IstSchnittmeldung(const std::string& text, int k) {
        const Schnittfall& fall = GetParam();
        return text.starts_with(T(37, 1) + "\n") && text.find(Zaehler(k)) != std::string::npos &&
               text.ends_with("\n" + T(fall.folgeIndex, fall.folgeGruppe));
    }
    bool SchnittmeldungZeigt() {
        return A().Erstellt<shell::frmMeldung>() && A().Fenster<shell::frmMeldung>().Visible() &&
               A().Fenster<shell::frmMeldung>().Labelmeldung.Caption().starts_with(T(37, 1) + "\n");
    }
    bool SchnittmeldungDabei() {
        return std::ranges::any_of(gezeigteMeldungen, [this](const std::string& m) {
            return m.starts_with(T(37, 1) + "\n");
        });
    }

    // --- what the rows use ---
    // The STM32 head block: one changed byte in each of its five pieces.
    static constexpr int kKopfGeaendert[] = {10, 70, 130, 200, 258};
    // The standard drive module's row 5 (factor 0,5).
    static constexpr int kFahrmodul = 1;
    // The standard head's image: blocks from 0x1600 to 0x1E000, 64 bytes each.
    static constexpr int kErsterBlock = 0x1600 / 64;
    static constexpr int kDownloadBloecke = (0x1E000 - 0x1600) / 64;
    // The present modules of a type-0 standard machine after its head, in the order the
    // archive writes them (the head goes first and keeps its block: its machine type is in it).
    static constexpr std::uint8_t kArchivmodule[] = {1, 2, 4, 5, 6};

    Bytes vorher;                   // what the machine held before the write
    std::vector<Bytes> archiviert;  // the factory archive's blocks as the machine held them
    std::string zaehlwort;
    fs::path archivordner;

    // The write's question is answered yes (the boxes stay open for the test while it writes).
    void MitJaSchreiben(ui::CommandButton& schreiben) {
        loop.When(
            [this] {
                return A().Erstellt<shell::frmMeldung>() &&
                       A().Fenster<shell::frmMeldung>().Visible() &&
                       A().Fenster<shell::frmMeldung>().Button[1].Visible();
            },
            [this] { A().Fenster<shell::frmMeldung>().Button[1].ClickByUser(); });
        schreiben.ClickByUser();
    }

    // The hybrid controller's block (node 128) goes whole in one piece; a head software
    // before 19 takes it without service mode.
    static constexpr std::uint8_t kHybridKnoten = 128;
    static constexpr int kHybridSchreiben = 27;
    parameter::hybridParameter& Hybrideditor() { return A().Fenster<parameter::hybridParameter>(); }
    void HybrideditorOeffnen() {
        Haupt().mnuhybridmodparameter.ClickByUser();
        loop.WaitUntil([this] { return !Hybrideditor().VorgangLaeuft; });
    }
    void HybridblockAendern() { P().abbilder.HybridWerte[0] ^= 1; }
    Bytes Hybridblock() { return M().Module(kHybridKnoten).Read8(16, 156); }

    // The Dravlon controller's power module firmware on the serial route: 288 blocks from
    // 1024 on, and the end block.
    static constexpr int kDravlonBloecke = 288;
    static constexpr int kDravlonErsterBlock = 1024;
    static constexpr std::uint8_t kDravlonLeistungsmodus = 2;
    firmware::dravlonSoftwaredownload& Dravlondownload() {
        return A().Fenster<firmware::dravlonSoftwaredownload>();
    }
    static Bytes Dravlonabbild() { return Muster(64 * kDravlonBloecke, 5); }
    void DravlonfirmwareWaehlen() {
        ASSERT_NO_FATAL_FAILURE(
            Bereitlegen("dravlon/t13n/firmware", "probe.L_hex", Dravlonabbild()));
        ASSERT_NO_FATAL_FAILURE(DravlondateiWaehlen());
    }
    // The window opened on the power module and the image clicked. A controller whose firmware
    // was cut identifies with no machine type (the serial route) or as a boot loader (the CAN
    // route): the window then names no model, and the technician chooses the first.
    void DravlondateiWaehlen() { DravlondateiWaehlen(false); }
    // The same with the operating panel (`bedienteil`, its image "probe.B_hex") or the power
    // module chosen.
    void DravlondateiWaehlen(bool bedienteil) {
        firmware::dravlonSoftwaredownload& w = Dravlondownload();
        w.Show();
        if (w.Maschinentyp.ListIndex() < 0) w.Maschinentyp.SelectItemByUser(0);
        (bedienteil ? w.Bedienteil : w.Leistungsmodul).ClickByUser();
        ASSERT_NO_FATAL_FAILURE(DateiAnklicken(w, bedienteil ? "probe.B_hex" : "probe.L_hex"));
    }
    // The blocks of the image the power module's flash holds.
    int DravlonbloeckeGenommen() {
        return DravlonbloeckeGenommen(kDravlonLeistungsmodus, kDravlonErsterBlock);
    }
    // The same in the flash of download mode `modus`, from block address `erster` on.
    int DravlonbloeckeGenommen(std::uint8_t modus, int erster) {
        return BloeckeImKnotenflash(M(), 1, Dravlonabbild(), erster, modus);
    }

    // The standard head's operating-hour counter, restored from the manual row: one request
    // carries the record three times over.
    status::frmBsZaehler& Zaehlerfenster() { return A().Fenster<status::frmBsZaehler>(); }
    void ZaehlerfensterOeffnen() {
        Zaehlerfenster().Show();
        loop.DoEvents();
    }
    void ZaehlerRestaurieren(const char* stunden) {
        Zaehlerfenster().OptionBS[0].ClickByUser();
        Zaehlerfenster().VorgabeStunden = stunden;
        Zaehlerfenster().VorgabeMinuten = "17";
        Zaehlerfenster().Restaurieren.ClickByUser();
    }
    Bytes Zaehlerstand() { return M().Module(0).Read16(512, 9); }

    // The Cleanmodul behind a standard head: blocks 88 on, 908 of them, and the end block.
    static constexpr int kCleanErsterBlock = 0x1600 / 64;
    static constexpr int kCleanBloecke = (0xF900 - 0x1600) / 64;
    void CleanmodulWaehlen() {
        ASSERT_NO_FATAL_FAILURE(
            Bereitlegen("module/cleanmodul/firmware", "clean.PIC",
                        testsupport::DownloadRig::Abbild(firmware::ImageKind::Cleanmodul, 53)));
        // The clean module's version, as the head reports it for its first clean module.
        P().module.ModulVorhanden[2] = state::kWahr;
        P().module.Cleanmodul1Version = 53;
        P().module.Cleanmodul2Version = 0;
        Download().Show();
        Download().Maschinentyp.SelectItemByUser(4);
        ASSERT_NO_FATAL_FAILURE(DateiAnklicken(Download(), "clean.PIC"));
    }

    // The first clean module listed by the head, with its image.
    void KopfCleanmodulWaehlen() {
        ASSERT_NO_FATAL_FAILURE(
            Bereitlegen("module/cleanmodul/firmware", "clean.PIC",
                        testsupport::DownloadRig::Abbild(firmware::ImageKind::Cleanmodul, 53)));
        P().module.ModulVorhanden[5] = state::kWahr;
        P().module.Cleanmodul1Version = 0x53;
        Kopfupdate().Show();
        int eintrag = -1;
        for (int i = 4; i < Kopfupdate().Maschinentyp.ListCount(); ++i)
            if (Kopfupdate().Maschinentyp.List(i).find("/Clone-1") != std::string::npos)
                eintrag = i;
        ASSERT_GE(eintrag, 4);
        Kopfupdate().Maschinentyp.SelectItemByUser(eintrag);
        ASSERT_NO_FATAL_FAILURE(DateiAnklicken(Kopfupdate(), "clean.PIC"));
    }

    frmparameter_modul& Standardeditor() { return A().Fenster<frmparameter_modul>(); }
    firmware::frmSoftwareUpdate& Download() { return A().Fenster<firmware::frmSoftwareUpdate>(); }
    factory::frmWerkparameter& Werk() { return A().Fenster<factory::frmWerkparameter>(); }

    void StandardeditorOeffnen() {
        ASSERT_NO_FATAL_FAILURE(Waehlen<frmparameter_auswahl>(kFahrmodul));
        loop.WaitUntil([this] { return !Standardeditor().VorgangLaeuft; });
    }
    void FahrwertAendern() {
        Wert(5, kFahrmodul) = static_cast<std::uint8_t>(Wert(5, kFahrmodul) + 2);
    }
    void DownloadWaehlen() {
        const std::string quelle =
            firmware_samples::SampleSource(firmware::ImageKind::HeadPic, 0xDF);
        const firmware::Konvertierung k = firmware::IntelHexKonvertieren(
            firmware::ImageKind::HeadPic, Bytes(quelle.begin(), quelle.end()));
        ASSERT_TRUE(k.ok);
        const fs::path ordner = fs::path(A().HostPfad(P().pfade.MaschinendatenPfad)) /
                                "Modul_PIC18" / "tv260_470" / "firmware";
        fs::create_directories(ordner);
        ASSERT_TRUE(platform::WriteFileAtomic(ordner / "kopf.PIC", k.abbild).ok());
        Download().Show();
        Download().Maschinentyp.SelectItemByUser(0);
        ASSERT_NO_FATAL_FAILURE(DateiAnklicken(Download(), "kopf.PIC"));
    }
    Bytes Archivblock(std::uint8_t modul) { return M().Module(modul).Read8(0, 32); }
    void ArchivLaden() {
        OrdnerNehmen(Modellordner("Modul_PIC18/tv260_470"), "A1");
        Werk().Command[1].ClickByUser();
    }

    // --- the downloads through the STM32 head and the display loaders ---
    static constexpr int kStm32Bloecke = 7872;
    static constexpr int kStm32ErsterBlock = 0x5000 / 64;
    static constexpr int kLaderBloecke = 1024;
    firmware::M_KopfSTM32_SoftwareUpdate& Kopfupdate() {
        return A().Fenster<firmware::M_KopfSTM32_SoftwareUpdate>();
    }
    // A T350K head image of versions v1.v2, its sum made to fit.
    static Bytes Stm32Bild(int v1, int v2) {
        Bytes b(0x80000, 0xFF);
        for (std::size_t i = 0x5000; i < 0x5000 + 4096; ++i) b[i] = static_cast<std::uint8_t>(i);
        b[0x7FFF0] = static_cast<std::uint8_t>(v1);
        b[0x7FFF1] = static_cast<std::uint8_t>(v2);
        testsupport::DownloadRig::SummeAusgleichen(b, 0x5FFE);
        return b;
    }
    // The file `name` in a download window's list, clicked.
    void DateiAnklicken(firmware::Downloadrahmen& w, const std::string& name) {
        const int i = w.UpdateFile.FindItem(name);
        ASSERT_GE(i, 0);
        w.UpdateFile.ClickItem(i);
    }
    void Bereitlegen(const std::string& ordner, const std::string& name, const Bytes& inhalt) {
        const fs::path ziel = fs::path(A().HostPfad(P().pfade.MaschinendatenPfad)) / ordner;
        fs::create_directories(ziel);
        ASSERT_TRUE(platform::WriteFileAtomic(ziel / name, inhalt).ok());
    }
    // The hub's entry `eintrag` (counted from 0) with the file `name`.
    void KopfupdateWaehlen(int eintrag, const std::string& name) {
        Kopfupdate().Show();
        Kopfupdate().Maschinentyp.SelectItemByUser(eintrag);
        ASSERT_NO_FATAL_FAILURE(DateiAnklicken(Kopfupdate(), name));
    }
    // The T350K group (the third entry) with a head image of v1.v2.
    void Stm32KopfWaehlen(int v1, int v2) {
        ASSERT_NO_FATAL_FAILURE(
            Bereitlegen("Modul_STM32/T350K/firmware", "kopf.PIC", Stm32Bild(v1, v2)));
        ASSERT_NO_FATAL_FAILURE(KopfupdateWaehlen(2, "kopf.PIC"));
    }
    // The charger's entry with an image that carries its identification.
    void LaderWaehlen() {
        Bytes lader(65536);
        for (std::size_t i = 0; i < lader.size(); ++i) lader[i] = static_cast<std::uint8_t>(i * 7);
        const std::string kennung = "DAVLader";
        std::copy(kennung.begin(), kennung.end(), lader.begin() + 0xF8);
        ASSERT_NO_FATAL_FAILURE(Bereitlegen("module/OnboardladerDav/firmware", "lader.pic", lader));
        Kopfupdate().Show();
        ASSERT_GT(Kopfupdate().EintragLader, 0);
        ASSERT_NO_FATAL_FAILURE(KopfupdateWaehlen(Kopfupdate().EintragLader - 1, "lader.pic"));
    }
    // The MFM module behind a T24KL head: its boot loader, then its firmware from 1024 on; the
    // rows cut the firmware.
    static constexpr int kMfmLaderBloecke = 10;
    static constexpr int kMfmBloecke = 512;
    static constexpr int kMfmErsteAdresse = 1024;
    static Bytes Muster(std::size_t n, int saat) {
        Bytes b(n);
        for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 11 + saat * 37);
        return b;
    }
    void MfmWaehlen() {
        ASSERT_NO_FATAL_FAILURE(
            Bereitlegen("module/Mfm", "bootloader_II.hex", Muster(64 * kMfmLaderBloecke, 1)));
        for (const char* ordner : {"module/Mfm/Bat/firmware", "module/Mfm/Bat_T24KL/firmware"})
            ASSERT_NO_FATAL_FAILURE(Bereitlegen(ordner, "mfm.hex", Muster(64 * kMfmBloecke, 2)));
        Kopfupdate().Show();
        ASSERT_GT(Kopfupdate().EintragMfm, 0);
        ASSERT_NO_FATAL_FAILURE(KopfupdateWaehlen(Kopfupdate().EintragMfm - 1, "mfm.hex"));
    }
    int MfmBloeckeGenommen() {
        return static_cast<int>(
            std::ranges::count_if(M().State().bootLoader.Taken(), [](const sim::TakenBlock& b) {
                const int adresse = b.payload[0] | b.payload[1] << 8;
                return adresse >= kMfmErsteAdresse && adresse < kMfmErsteAdresse + kMfmBloecke;
            }));
    }
    // Connected, every box closed as it comes, the window ready to write and the run's end
    // armed at piece `k`.
    void Bereitmachen(int k) {
        ASSERT_NO_FATAL_FAILURE(Verbinden());
        MeldungenQuittieren();
        ASSERT_NO_FATAL_FAILURE(F().vorbereiten(*this));
        gezeigteMeldungen.clear();
        F().unterbrechen(*this, k);
    }
    // Pulls the cable as the block at `adresse` arrives.
    void BlockSchneiden(int adresse) {
        sim::ArmBlockFault(M(), sim::BlockFault{sim::BlockFaultKind::PullCable,
                                                static_cast<std::uint16_t>(adresse), 1});
    }
    // The display block numbered b (0xAA: the end block) pulls the cable as it arrives.
    void AnzeigeblockSchneiden(int b) {
        sim::ArmDisplayBlockFault(M(), {sim::DisplayBlockFaultKind::PullCable,
                                        static_cast<std::uint8_t>(b), std::nullopt, 1, 0});
    }
    int BloeckeGenommen() { return static_cast<int>(M().State().bootLoader.Taken().size()); }
    // A download window's run that completes, its Fertig, and the restart and greeting after it.
    void DownloadVollenden(firmware::Downloadrahmen& w) {
        M().State().blocks.faults.clear();
        w.start.ClickByUser();
        EXPECT_EQ(w.StatusBar1.Panel("Spalte1").Text(), T(10, 7));
        w.Fertig.ClickByUser();
        loop.WaitFor(45000);
    }

    firmware::frmServicemodulUpdate& Servicemodul() {
        return A().Fenster<firmware::frmServicemodulUpdate>();
    }
    // The conventional image: 72 blocks of its boot loader, then the application's.
    static constexpr int kModulBootloaderBloecke = 72;
    static constexpr int kModulAnwendungBloecke = 940;
    // The service module's window opened afresh, the kind without CAN ticked and the image
    // chosen; its own notices (before the boot loader's pass) get their OK.
    void ServicemodulWaehlen() {
        ASSERT_NO_FATAL_FAILURE(Bereitlegen(
            "module/servicemodul/firmware", "modul.PIC",
            testsupport::DownloadRig::Abbild(firmware::ImageKind::ServiceConventional)));
        ModulhinweiseQuittieren();
        Servicemodul().Show();
        Servicemodul().TypServmodulNoCan.ClickByUser();
        ASSERT_NO_FATAL_FAILURE(DateiAnklicken(Servicemodul(), "modul.PIC"));
    }
    void ModulhinweiseQuittieren() {
        loop.When(
            [this] {
                return Servicemodul().Visible() && Servicemodul().Meldungsrahmen.Visible() &&
                       Servicemodul().MeldungOkButton.Visible();
            },
            [this] {
                Servicemodul().MeldungOkButton.ClickByUser();
                ModulhinweiseQuittieren();
            });
    }
    // The blocks of the application the module holds.
    int ModulAnwendungAngekommen() {
        const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::Head);
        int n = 0;
        for (int b = 0; b < kModulAnwendungBloecke; ++b)
            n += flash.HasBlock(static_cast<std::uint32_t>(kModulBootloaderBloecke + b)) ? 1 : 0;
        return n;
    }

    // The standard head's text table of the first language, 128 blocks.
    static constexpr int kTextBloecke = 128;
    displaytext::frmLoadTexte& Textlader() { return A().Fenster<displaytext::frmLoadTexte>(); }
    void TextladerOeffnen() {
        const std::string pfad = displaytext::TabellenPfad(
            P(), {displaytext::Tabellenart::Standardkopf, 0, displaytext::Sprachgruppe::A, 0});
        const fs::path ziel = A().HostPfad(pfad);
        fs::create_directories(ziel.parent_path());
        Bytes tabelle(64 * kTextBloecke);
        for (std::size_t i = 0; i < tabelle.size(); ++i)
            tabelle[i] = static_cast<std::uint8_t>(i * 13);
        ASSERT_TRUE(platform::WriteFileAtomic(ziel, tabelle).ok());
        Textlader().Show();
        loop.DoEvents();
        Textlader().Sprache1.SetListIndex(1);
    }
    int TextbloeckeGenommen() {
        int n = 0;
        for (std::uint8_t slot : M().State().bootLoader.DisplayTextSlots())
            n += static_cast<int>(M().State().bootLoader.DisplayBlockCount(202, slot));
        return n;
    }
    // The hybrid module's full picture 0, 32 blocks.
    static constexpr int kBildBloecke = 32;
    displaytext::M_Hybridmodul_LoadDisplay& Bildlader() {
        return A().Fenster<displaytext::M_Hybridmodul_LoadDisplay>();
    }
    void BildladerOeffnen() {
        const fs::path ziel = fs::path(A().HostPfad(P().pfade.MaschinendatenPfad)) / "hybridmodul" /
                              "Hybridmaschine_1" / "display";
        fs::create_directories(ziel);
        Bytes bild(64 * kBildBloecke);
        for (std::size_t i = 0; i < bild.size(); ++i)
            bild[i] = static_cast<std::uint8_t>(i * 5 + 1);
        ASSERT_TRUE(platform::WriteFileAtomic(ziel / "bild_00.pic", bild).ok());
        Bildlader().Show();
        loop.DoEvents();
        Bildlader().SelectVollbild.ClickByUser();
        Bildlader().Maschinentyp.SelectItemByUser(0);
    }
    // A display loader's run that completes; the window closed after it.
    void AnzeigeVollenden(displaytext::Ladefenster& w) {
        M().State().blocks.displayFaults.clear();
        w.Start.ClickByUser();
        EXPECT_EQ(w.StatusBar1.Panel("Spalte1").Text(), T(10, 7));
        w.Abbruch.ClickByUser();
        loop.WaitFor(2000);
    }
};

// A download or archive load is told again at the next connect: no window to open again.
void OhneOeffnen(CutRunTest&) {}
const ui::Label* OhneStatuszeile(CutRunTest&) { return nullptr; }

// A single controller's editor whose block lies at 16 on node 1 and goes in pieces by the
// serial write, its service-mode word first by the same command: the family's menu, the image
// bytes the rows change (one in each piece), the bytes of the block looked at, and whether
// the write asks first.
struct Einzelart {
    ui::Menu shell::frmService::*menue;
    std::span<const int> geaendert;
    int laenge;
    bool frage;
};
constexpr int kKompaktStellen[] = {0, 60};
constexpr int kStm32KompaktStellen[] = {0, 64};
constexpr int kDravlonStellen[] = {0, 3, 34};  // one in each of the serial route's segments
constexpr Einzelart kKompaktArt{&shell::frmService::mnukompaktmodparameter, kKompaktStellen, 64,
                                false};
constexpr Einzelart kStm32KompaktArt{&shell::frmService::mnukompaktmodparameter,
                                     kStm32KompaktStellen, 128, true};
constexpr Einzelart kDravlonArt{&shell::frmService::mnuDravlonKompaktparameter, kDravlonStellen,
                                128, false};
constexpr int kEinzelSchreiben = 13;

// A module editor's block of 264 bytes written in five 16-bit pieces: the selection, the module
// type it offers and the bus module that holds the block, and whether the write of a block
// whose read checksum did not fit asks first.
struct Blockart {
    int modul;
    bool frage;
};
constexpr Blockart kKopfArt{1, false};
constexpr Blockart kHybridmodulArt{0, true};

template <class Editor>
struct Editorzeile {
    static Editor& E(CutRunTest& t) { return t.A().Fenster<Editor>(); }
    static const ui::Label* Status(CutRunTest& t) { return &E(t).Statuszeile; }
    static void Schreiben(CutRunTest& t, bool frage) {
        if (frage) {
            t.MitJaSchreiben(E(t).WriteMaschine);
        } else {
            E(t).WriteMaschine.ClickByUser();
        }
    }
    // The write of the next change completes; the window is closed after it.
    static void Vollenden(CutRunTest& t, bool frage) {
        t.meldungenOffenLassen = frage;
        Schreiben(t, frage);
        t.meldungenOffenLassen = false;
        EXPECT_EQ(E(t).Statuszeile.Caption(), t.T(21, 6));
        E(t).Abbruch.ClickByUser();
    }
};

template <class Editor, const Einzelart& art>
struct Einzelzeile : Editorzeile<Editor> {
    using Z = Editorzeile<Editor>;
    static Bytes Block(CutRunTest& t) { return t.M().Module(1).Read8(16, art.laenge); }
    static void Aendern(CutRunTest& t) {
        for (int i : art.geaendert) t.P().abbilder.KompaktWerte[static_cast<std::size_t>(i)] ^= 1;
    }
    static void Oeffnen(CutRunTest& t) {
        (t.Haupt().*art.menue).ClickByUser();
        t.loop.WaitUntil([&t] { return !Z::E(t).VorgangLaeuft; });
    }
    static constexpr Schreibfenster Zeile(const char* name, sim::Family familie, int typ,
                                          void (*einrichten)(CutRunTest&)) {
        return {name,
                familie,
                typ,
                Anschluss::Seriell,
                static_cast<int>(art.geaendert.size()),
                Wiederholung::Oeffnen,
                [](CutRunTest& t) {
                    t.zaehlwort = t.T(66, 1);
                    Oeffnen(t);
                    t.vorher = Block(t);
                    Aendern(t);
                },
                [](CutRunTest& t, int k) { t.M().PullCableAtRequest(k + 1, kEinzelSchreiben); },
                [](CutRunTest& t) { Z::Schreiben(t, art.frage); },
                [](CutRunTest& t) { return t.Geaendert(Block(t), art.geaendert); },
                &Oeffnen,
                &Z::Status,
                [](CutRunTest& t) {
                    Aendern(t);
                    Z::Vollenden(t, art.frage);
                },
                einrichten};
    }
};

template <class Auswahl, class Editor, const Blockart& art>
struct Blockzeile : Editorzeile<Editor> {
    using Z = Editorzeile<Editor>;
    static Bytes Block(CutRunTest& t) {
        return t.M().Module(static_cast<std::uint8_t>(art.modul)).Read16(0, 264);
    }
    static void Aendern(CutRunTest& t) {
        for (int z : CutRunTest::kKopfGeaendert) ++t.Wert(z, art.modul);
    }
    static void Oeffnen(CutRunTest& t) {
        ASSERT_NO_FATAL_FAILURE(t.Waehlen<Auswahl>(art.modul));
        t.loop.WaitUntil([&t] { return !Z::E(t).VorgangLaeuft; });
    }
    static constexpr Schreibfenster Zeile(const char* name, sim::Family familie, int typ,
                                          Anschluss anschluss) {
        return {name,
                familie,
                typ,
                anschluss,
                static_cast<int>(std::size(CutRunTest::kKopfGeaendert)),
                Wiederholung::Oeffnen,
                [](CutRunTest& t) {
                    t.zaehlwort = t.T(66, 1);
                    Oeffnen(t);
                    t.vorher = Block(t);
                    Aendern(t);
                },
                [](CutRunTest& t, int k) {
                    t.M().PullCableAtRequest(k, comm::KommandoSchreiben16Anfrage);
                },
                [](CutRunTest& t) { Z::Schreiben(t, art.frage); },
                [](CutRunTest& t) { return t.Geaendert(Block(t), CutRunTest::kKopfGeaendert); },
                &Oeffnen,
                &Z::Status,
                [](CutRunTest& t) {
                    Aendern(t);
                    Z::Vollenden(t, art.frage);
                }};
    }
};

const Schreibfenster kKopfeditor =
    Blockzeile<M_KopfSTM32_Parameter_Auswahl, M_KopfSTM32_Parameter_Modul, kKopfArt>::Zeile(
        "STM32 head editor", sim::Family::Stm32Head, 150, Anschluss::Kopfgruss);
// The hybrid module's editor on its head block (module 0).
const Schreibfenster kHybridmoduleditor =
    Blockzeile<parameter::M_Hybridmodul_Parameter_Auswahl, parameter::M_Hybridmodul_Parameter_Modul,
               kHybridmodulArt>::Zeile("hybrid module editor", sim::Family::HybridModule, 50,
                                       Anschluss::Bibliothek);
const Schreibfenster kKompakteditor = Einzelzeile<parameter::kompaktParameter, kKompaktArt>::Zeile(
    "compact editor", sim::Family::Compact, 20, nullptr);
const Schreibfenster kStm32Kompakteditor =
    Einzelzeile<parameter::STM32_Kompakt_Parameter, kStm32KompaktArt>::Zeile(
        "STM32 compact editor", sim::Family::Stm32Compact, 40,
        [](CutRunTest& t) { sim::AskForNoRoute(t.M()); });
const Schreibfenster kDravloneditor = Einzelzeile<parameter::DravlonParameter, kDravlonArt>::Zeile(
    "Dravlon editor", sim::Family::Dravlon, 30, [](CutRunTest& t) { sim::AskForNoRoute(t.M()); });

const Schreibfenster kStandardeditor{
    "standard editor",
    sim::Family::Standard,
    0,
    Anschluss::Bibliothek,
    1,
    Wiederholung::Oeffnen,
    [](CutRunTest& t) {
        t.zaehlwort = t.T(66, 1);
        t.StandardeditorOeffnen();
        t.vorher = t.M().Module(CutRunTest::kFahrmodul).Read8(0, 32);
        t.FahrwertAendern();
    },
    [](CutRunTest& t, int k) { t.M().PullCableAtRequest(k, comm::KommandoSchreibenAnfrage); },
    [](CutRunTest& t) { t.Standardeditor().WriteMaschine.ClickByUser(); },
    [](CutRunTest& t) {
        return t.M().Module(CutRunTest::kFahrmodul).Read8(0, 32) == t.vorher ? 0 : 1;
    },
    [](CutRunTest& t) { t.StandardeditorOeffnen(); },
    &Editorzeile<frmparameter_modul>::Status,
    [](CutRunTest& t) {
        t.FahrwertAendern();
        Editorzeile<frmparameter_modul>::Vollenden(t, false);
    },
};

// A download window's row: its window, the choice of its image, the address of its first
// block, how many blocks of the image the machine holds, and whether a complete run left the
// image whole in the machine.
struct Downloadart {
    firmware::Downloadrahmen& (*fenster)(CutRunTest&);
    void (*waehlen)(CutRunTest&);
    int ersterBlock;
    int (*genommen)(CutRunTest&);
    bool (*ganz)(CutRunTest&);
};

template <const Downloadart& art>
constexpr Schreibfenster Downloadzeile(const char* name, sim::Family familie, int typ,
                                       Anschluss anschluss, int bloecke,
                                       void (*einrichten)(CutRunTest&) = nullptr) {
    return {name,
            familie,
            typ,
            anschluss,
            bloecke,
            Wiederholung::Verbinden,
            [](CutRunTest& t) {
                t.zaehlwort = t.T(7, 7);
                art.waehlen(t);
            },
            [](CutRunTest& t, int k) { t.BlockSchneiden(art.ersterBlock + k - 1); },
            [](CutRunTest& t) { art.fenster(t).start.ClickByUser(); },
            [](CutRunTest& t) { return art.genommen(t); },
            &OhneOeffnen,
            &OhneStatuszeile,
            [](CutRunTest& t) {
                art.waehlen(t);
                t.DownloadVollenden(art.fenster(t));
                EXPECT_TRUE(art.ganz(t));
            },
            einrichten};
}

int BlockAnzahl(CutRunTest& t) { return t.BloeckeGenommen(); }
template <sim::FlashTarget ziel>
bool Endblock(CutRunTest& t) {
    return t.M().State().bootLoader.Flash(ziel).EndBlockTaken();
}
firmware::Downloadrahmen& Hub(CutRunTest& t) { return t.Kopfupdate(); }
firmware::Downloadrahmen& Standarddownload(CutRunTest& t) { return t.Download(); }

constexpr Downloadart kKopfdownloadArt{
    &Standarddownload, [](CutRunTest& t) { t.DownloadWaehlen(); }, CutRunTest::kErsterBlock,
    &BlockAnzahl, &Endblock<sim::FlashTarget::Head>};
// The STM32 head's image over the serial route (greeting 1), an image that needs no switch
// image; every block goes, the empty pages too. From its boot loader the head greets on the
// serial route, where the complete run goes.
constexpr Downloadart kStm32KopfdownloadArt{&Hub, [](CutRunTest& t) { t.Stm32KopfWaehlen(2, 2); },
                                            CutRunTest::kStm32ErsterBlock, &BlockAnzahl,
                                            &Endblock<sim::FlashTarget::Head>};
// The charger behind a T350K head, its 1024 blocks and the end block.
constexpr Downloadart kLaderdownloadArt{&Hub, [](CutRunTest& t) { t.LaderWaehlen(); }, 0,
                                        &BlockAnzahl, &Endblock<sim::FlashTarget::Charger>};
// The MFM module behind a T24KL head, cut in its firmware.
constexpr Downloadart kMfmdownloadArt{
    &Hub, [](CutRunTest& t) { t.MfmWaehlen(); }, CutRunTest::kMfmErsteAdresse,
    [](CutRunTest& t) { return t.MfmBloeckeGenommen(); }, &Endblock<sim::FlashTarget::Mfm>};
// The Cleanmodul's image passed on by a standard head.
constexpr Downloadart kCleanmoduldownloadArt{
    &Standarddownload, [](CutRunTest& t) { t.CleanmodulWaehlen(); }, CutRunTest::kCleanErsterBlock,
    &BlockAnzahl, &Endblock<sim::FlashTarget::CleanModule>};
// The Dravlon controller's power module firmware on the serial route.
constexpr Downloadart kDravlondownloadArt{
    [](CutRunTest& t) -> firmware::Downloadrahmen& { return t.Dravlondownload(); },
    [](CutRunTest& t) { t.DravlonfirmwareWaehlen(); }, CutRunTest::kDravlonErsterBlock,
    [](CutRunTest& t) { return t.DravlonbloeckeGenommen(); },
    [](CutRunTest& t) { return t.DravlonbloeckeGenommen() == CutRunTest::kDravlonBloecke; }};
// The service module's application, after its boot loader's blocks.
constexpr Downloadart kServicemoduldownloadArt{
    [](CutRunTest& t) -> firmware::Downloadrahmen& { return t.Servicemodul(); },
    [](CutRunTest& t) { t.ServicemodulWaehlen(); }, CutRunTest::kModulBootloaderBloecke,
    [](CutRunTest& t) { return t.ModulAnwendungAngekommen(); },
    [](CutRunTest& t) {
        return t.ModulAnwendungAngekommen() == CutRunTest::kModulAnwendungBloecke;
    }};

const Schreibfenster kKopfdownload =
    Downloadzeile<kKopfdownloadArt>("standard head download", sim::Family::Standard, 0,
                                    Anschluss::Bibliothek, CutRunTest::kDownloadBloecke);
const Schreibfenster kStm32Kopfdownload =
    Downloadzeile<kStm32KopfdownloadArt>("STM32 head download", sim::Family::Stm32Head, 150,
                                         Anschluss::Kopfgruss, CutRunTest::kStm32Bloecke);
// The same over the second library's route, a later-generation image.
const Schreibfenster kStm32KopfdownloadRoute = [] {
    Schreibfenster zeile = Downloadzeile<kStm32KopfdownloadArt>(
        "STM32 head download on the second route", sim::Family::Stm32Head, 150,
        Anschluss::Kopfroute, CutRunTest::kStm32Bloecke);
    zeile.vorbereiten = [](CutRunTest& t) {
        t.zaehlwort = t.T(7, 7);
        t.Stm32KopfWaehlen(3, 0);
        t.P().module.ModulVersionNachAdresse[2] = 80;
    };
    return zeile;
}();
const Schreibfenster kLaderdownload =
    Downloadzeile<kLaderdownloadArt>("charger download", sim::Family::Stm32Head, 150,
                                     Anschluss::Kopfgruss, CutRunTest::kLaderBloecke);
const Schreibfenster kMfmdownload = Downloadzeile<kMfmdownloadArt>(
    "MFM download", sim::Family::Stm32Head, 160, Anschluss::Kopfgruss, CutRunTest::kMfmBloecke);
const Schreibfenster kCleanmoduldownload =
    Downloadzeile<kCleanmoduldownloadArt>("Cleanmodul download", sim::Family::Standard, 0,
                                          Anschluss::Bibliothek, CutRunTest::kCleanBloecke);
// The reconnect names the controller by its identification: whole, by its machine code; with
// its firmware cut, by its boot loader's answer (code 0, version 0), which on the serial route
// is a Dravlon of no known type, at the family's place of the scroll bar.
const Schreibfenster kDravlondownload = [] {
    Schreibfenster zeile = Downloadzeile<kDravlondownloadArt>(
        "Dravlon firmware download", sim::Family::Dravlon, 30, Anschluss::Seriell,
        CutRunTest::kDravlonBloecke, [](CutRunTest& t) { sim::AskForNoRoute(t.M()); });
    zeile.wiedergefunden = [](CutRunTest& t) {
        const bool unvollstaendig = t.M().State().moduleBootLoader.incomplete.count(1) != 0;
        EXPECT_EQ(t.P().maschine.Steuerungsfamilie, 3);
        EXPECT_EQ(t.Haupt().VScroll.Value(), 3);
        EXPECT_EQ(t.P().maschine.DravlonErkannt, state::kWahr);
        EXPECT_EQ(t.P().maschine.Maschinentyp, unvollstaendig ? -1 : 30);
    };
    return zeile;
}();
// The charger and the MFM module over the second library's route. A cut run leaves the
// program running there as on the serial route (only a run that completes over that route ends
// the program); the run that completes goes over the serial route, the head greeting with 1.
template <const Downloadart& art>
Schreibfenster Routendownloadzeile(const char* name, int typ, int bloecke) {
    Schreibfenster zeile =
        Downloadzeile<art>(name, sim::Family::Stm32Head, typ, Anschluss::Kopfroute, bloecke);
    zeile.vorbereiten = [](CutRunTest& t) {
        ASSERT_TRUE(state::Gesetzt(t.P().verbindung.QtrvAktiv));
        t.zaehlwort = t.T(7, 7);
        art.waehlen(t);
    };
    zeile.vollstaendig = [](CutRunTest& t) {
        t.Trennen();
        t.M().State().identity.greetingStatus = 1;
        t.Haupt().DisplayComputer[0].ClickByUser();
        t.loop.WaitUntil([&t] {
            return t.P().module.BuskonfigGueltig == state::kWahr && t.P().postfach.Kommando == 0;
        });
        ASSERT_EQ(t.P().verbindung.Online, 1);
        ASSERT_FALSE(state::Gesetzt(t.P().verbindung.QtrvAktiv));
        art.waehlen(t);
        t.DownloadVollenden(art.fenster(t));
        EXPECT_TRUE(art.ganz(t));
    };
    return zeile;
}
// The first clean module behind a T350K head, its image passed on by the standard window that
// reports into the head's.
constexpr Downloadart kKopfCleanmodulArt{&Hub, [](CutRunTest& t) { t.KopfCleanmodulWaehlen(); },
                                         CutRunTest::kCleanErsterBlock, &BlockAnzahl,
                                         &Endblock<sim::FlashTarget::CleanModule>};
const Schreibfenster kKopfCleanmodulRoute = Routendownloadzeile<kKopfCleanmodulArt>(
    "STM32 head Cleanmodul download on the second route", 150, CutRunTest::kCleanBloecke);
const Schreibfenster kLaderdownloadRoute = Routendownloadzeile<kLaderdownloadArt>(
    "charger download on the second route", 150, CutRunTest::kLaderBloecke);
const Schreibfenster kMfmdownloadRoute = Routendownloadzeile<kMfmdownloadArt>(
    "MFM download on the second route", 160, CutRunTest::kMfmBloecke);
// The service module's update, which runs with no machine online: the line cut in the
// application's pass. The next connect (of a machine in its place) says it; the run that
// completes goes to the module again, its window opened afresh.
const Schreibfenster kServicemodul = [] {
    Schreibfenster zeile = Downloadzeile<kServicemoduldownloadArt>(
        "service module update", sim::Family::ServiceModule, -1, Anschluss::Servicemodul,
        CutRunTest::kModulAnwendungBloecke);
    zeile.vollstaendig = [](CutRunTest& t) {
        t.Trennen();
        t.ports.Anschliessen(1, t.maschine.WerkzeugEnde());
        t.Servicemodul().abbruch.ClickByUser();
        t.ServicemodulWaehlen();
        t.DownloadVollenden(t.Servicemodul());
        EXPECT_TRUE(kServicemoduldownloadArt.ganz(t));
    };
    return zeile;
}();

const Schreibfenster kWerkarchiv{
    "factory archive load",
    sim::Family::Standard,
    0,
    Anschluss::Bibliothek,
    6,
    Wiederholung::Verbinden,
    [](CutRunTest& t) {
        t.zaehlwort = t.T(67, 1);
        t.Werk().Show();
        t.loop.DoEvents();
        t.OrdnerNehmen(t.Modellordner("Modul_PIC18/tv260_470"), "A1");
        t.Werk().Command[2].ClickByUser();  // archived as the machine holds it
        t.archiviert.clear();
        for (std::uint8_t m : CutRunTest::kArchivmodule) {
            t.archiviert.push_back(t.Archivblock(m));
            // The machine moves on: the archive differs from every module's block.
            Bytes anders = t.archiviert.back();
            for (auto& b : anders) b = static_cast<std::uint8_t>(b + 3);
            t.M().Module(m).Write8(0, anders);
        }
    },
    [](CutRunTest& t, int k) { t.M().PullCableAtRequest(k, comm::KommandoSchreibenAnfrage); },
    [](CutRunTest& t) { t.ArchivLaden(); },
    [](CutRunTest& t) {
        int n = 1;  // the head, written first (the rows cut after it)
        for (std::size_t i = 0; i < std::size(CutRunTest::kArchivmodule); ++i)
            n += t.Archivblock(CutRunTest::kArchivmodule[i]) == t.archiviert[i] ? 1 : 0;
        return n;
    },
    &OhneOeffnen,
    &OhneStatuszeile,
    [](CutRunTest& t) {
        t.Werk().Show();
        t.loop.DoEvents();
        t.ArchivLaden();
        EXPECT_EQ(t.Werk().Statuszeile.Caption(), t.T(13, 16));
        t.Werk().Hide();
    },
};

// The hybrid controller's editor: its one piece.
const Schreibfenster kHybrideditor{
    "hybrid editor",
    sim::Family::Hybrid,
    11,
    Anschluss::Seriell,
    1,
    Wiederholung::Oeffnen,
    [](CutRunTest& t) {
        t.zaehlwort = t.T(66, 1);
        t.HybrideditorOeffnen();
        t.vorher = t.Hybridblock();
        t.HybridblockAendern();
    },
    [](CutRunTest& t, int k) { t.M().PullCableAtRequest(k, CutRunTest::kHybridSchreiben); },
    [](CutRunTest& t) { t.Hybrideditor().WriteMaschine.ClickByUser(); },
    [](CutRunTest& t) { return t.Hybridblock() == t.vorher ? 0 : 1; },
    [](CutRunTest& t) { t.HybrideditorOeffnen(); },
    &Editorzeile<parameter::hybridParameter>::Status,
    [](CutRunTest& t) {
        t.HybridblockAendern();
        Editorzeile<parameter::hybridParameter>::Vollenden(t, false);
    },
    [](CutRunTest& t) { sim::SetHeadSoftware(t.M(), 18); },
};

// The standard head's counter restore: its one request.
const Schreibfenster kZaehlerrestaurierung{
    "counter restore",
    sim::Family::Standard,
    0,
    Anschluss::Bibliothek,
    1,
    Wiederholung::Oeffnen,
    [](CutRunTest& t) {
        t.zaehlwort = t.T(66, 1);
        t.ZaehlerfensterOeffnen();
        t.vorher = t.Zaehlerstand();
    },
    [](CutRunTest& t, int k) { t.M().PullCableAtRequest(k, comm::KommandoSchreiben16Anfrage); },
    [](CutRunTest& t) { t.ZaehlerRestaurieren("4321"); },
    [](CutRunTest& t) { return t.Zaehlerstand() == t.vorher ? 0 : 1; },
    [](CutRunTest& t) { t.ZaehlerfensterOeffnen(); },
    [](CutRunTest& t) -> const ui::Label* { return &t.Zaehlerfenster().LabelStatus; },
    [](CutRunTest& t) {
        t.ZaehlerRestaurieren("4322");
        EXPECT_EQ(t.Zaehlerfenster().LabelStatus.Caption(), t.T(10, 13));
        t.Zaehlerfenster().Abbruch.ClickByUser();
    },
    nullptr,
    "",
};

// The standard head's display texts: one language, its blocks (no end block on this head).
const Schreibfenster kTextdownload{
    "display text download",
    sim::Family::Standard,
    0,
    Anschluss::Bibliothek,
    CutRunTest::kTextBloecke,
    Wiederholung::Verbinden,
    [](CutRunTest& t) {
        t.zaehlwort = t.T(7, 7);
        t.TextladerOeffnen();
    },
    [](CutRunTest& t, int k) { t.AnzeigeblockSchneiden(k - 1); },
    [](CutRunTest& t) { t.Textlader().Start.ClickByUser(); },
    [](CutRunTest& t) { return t.TextbloeckeGenommen(); },
    &OhneOeffnen,
    &OhneStatuszeile,
    [](CutRunTest& t) {
        t.TextladerOeffnen();
        t.AnzeigeVollenden(t.Textlader());
    },
    [](CutRunTest& t) {
        sim::SetHeadVersion(t.M(), sim::Family::Standard, 0x30);
        sim::SetServiceModuleVersion(t.M(), sim::Family::Standard, 34);
    },
};

// A full picture into the hybrid module's display: its blocks and the end block.
const Schreibfenster kBilddownload{
    "picture download",
    sim::Family::HybridModule,
    -1,
    Anschluss::Bibliothek,
    CutRunTest::kBildBloecke + 1,
    Wiederholung::Verbinden,
    [](CutRunTest& t) {
        t.zaehlwort = t.T(7, 7);
        t.BildladerOeffnen();
    },
    [](CutRunTest& t, int k) { t.AnzeigeblockSchneiden(k == t.F().teile ? 0xAA : k - 1); },
    [](CutRunTest& t) { t.Bildlader().Start.ClickByUser(); },
    [](CutRunTest& t) {
        return static_cast<int>(t.M().State().bootLoader.DisplayBlockCount(204, 0));
    },
    &OhneOeffnen,
    &OhneStatuszeile,
    [](CutRunTest& t) {
        t.BildladerOeffnen();
        t.AnzeigeVollenden(t.Bildlader());
    },
};

// --- the compact, hybrid and STM32 compact firmware -----------------------------------------
// The single controllers' module boot loader takes the firmware block by block into the head
// node's flash from 1024 on, in download mode 2; the hybrid's boot loader goes first, from 0.
// The window's list entry, the image's folder, its blocks, and the boot loader's blocks (0: none).
struct Modulfirmware {
    std::uint8_t knoten;
    int eintrag;
    const char* ordner;
    const char* datei;
    int bloecke;
    int bootloaderBloecke;
    int saat;
};
constexpr int kModulErsterBlock = 1024;
constexpr Modulfirmware kKompaktModulfirmware{1, 1, "kompakt/tv12_13/firmware", "probe.hex", 288,
                                              0, 21};
constexpr Modulfirmware kHybridModulfirmware{128, 0, "hybrid/t23k/firmware", "probe.hex", 1024,
                                             96,  10};
constexpr Modulfirmware kStm32KompaktModulfirmware{
    1, 0, "Kompakt_STM32/t12_16n/firmware", "probe.pic", 288, 0, 40};

template <const Modulfirmware& m>
Bytes Modulabbild() {
    return CutRunTest::Muster(static_cast<std::size_t>(64 * m.bloecke), m.saat);
}
template <class W>
firmware::Downloadrahmen& Modulfirmwarefenster(CutRunTest& t) {
    return t.A().Fenster<W>();
}
// The window opened, its model chosen where the controller named none (a firmware cut leaves
// it without its version or code), and the image clicked.
template <class W, const Modulfirmware& m>
void ModulfirmwareWaehlen(CutRunTest& t) {
    if (m.bootloaderBloecke > 0) {
        ASSERT_NO_FATAL_FAILURE(t.Bereitlegen(
            "hybrid", "bootloader_II.hex",
            CutRunTest::Muster(static_cast<std::size_t>(64 * m.bootloaderBloecke), 3)));
    }
    ASSERT_NO_FATAL_FAILURE(t.Bereitlegen(m.ordner, m.datei, Modulabbild<m>()));
    W& w = t.A().Fenster<W>();
    w.Show();
    if (w.Maschinentyp.ListIndex() != m.eintrag) w.Maschinentyp.SelectItemByUser(m.eintrag);
    ASSERT_NO_FATAL_FAILURE(t.DateiAnklicken(w, m.datei));
    ASSERT_TRUE(w.start.Enabled());
}
template <const Modulfirmware& m>
int ModulbloeckeGenommen(CutRunTest& t) {
    return BloeckeImKnotenflash(t.M(), m.knoten, Modulabbild<m>(), kModulErsterBlock);
}
// The whole image, and the node's firmware stage closed by its end block.
template <const Modulfirmware& m>
bool ModulfirmwareGanz(CutRunTest& t) {
    return ModulbloeckeGenommen<m>(t) == m.bloecke &&
           t.M().State().moduleBootLoader.incomplete.count(m.knoten) == 0;
}
template <class W, const Modulfirmware& m>
constexpr Downloadart kModulfirmwareArt{&Modulfirmwarefenster<W>, &ModulfirmwareWaehlen<W, m>,
                                        kModulErsterBlock, &ModulbloeckeGenommen<m>,
                                        &ModulfirmwareGanz<m>};

const Schreibfenster kKompaktFirmwaredownload =
    Downloadzeile<kModulfirmwareArt<firmware::kompaktSoftwareDownload, kKompaktModulfirmware>>(
        "compact firmware download", sim::Family::Compact, 21, Anschluss::Seriell,
        kKompaktModulfirmware.bloecke);
const Schreibfenster kHybridFirmwaredownload =
    Downloadzeile<kModulfirmwareArt<firmware::hybridsoftwaredownload, kHybridModulfirmware>>(
        "hybrid firmware download", sim::Family::Hybrid, 10, Anschluss::Seriell,
        kHybridModulfirmware.bloecke);
// Over the cable: the controller asks for no route at its hello.
const Schreibfenster kStm32KompaktFirmwaredownload = Downloadzeile<
    kModulfirmwareArt<firmware::STM32_Kompakt_SoftwareUpdate, kStm32KompaktModulfirmware>>(
    "STM32 compact firmware download", sim::Family::Stm32Compact, 40, Anschluss::Seriell,
    kStm32KompaktModulfirmware.bloecke, [](CutRunTest& t) { sim::AskForNoRoute(t.M()); });

const std::vector<Schnittfall> kSchnittfaelle = [] {
    std::vector<Schnittfall> faelle{
        {&kKopfeditor, 1, 68, 1},         {&kKopfeditor, 3, 68, 1},
        {&kKopfeditor, 5, 69, 1},  // the last piece: it may have arrived
        {&kStandardeditor, 1, 69, 1},     {&kKompakteditor, 1, 68, 1},
        {&kKompakteditor, 2, 69, 1},      {&kWerkarchiv, 2, 68, 1},
        {&kWerkarchiv, 4, 68, 1},         {&kWerkarchiv, 6, 68, 1},
        {&kHybrideditor, 1, 69, 1},       {&kZaehlerrestaurierung, 1, 69, 1},
        {&kHybridmoduleditor, 1, 68, 1},  {&kHybridmoduleditor, 3, 68, 1},
        {&kHybridmoduleditor, 5, 69, 1},  {&kDravloneditor, 1, 68, 1},
        {&kDravloneditor, 2, 68, 1},      {&kDravloneditor, 3, 69, 1},
        {&kStm32Kompakteditor, 1, 68, 1}, {&kStm32Kompakteditor, 2, 69, 1},
        {&kDravlondownload, 1, 52, 7},    {&kServicemodul, 1, 52, 7},
        {&kServicemodul, 400, 52, 7},
    };
    // Every other download cut at its first block, one in the middle and its last.
    for (const Schreibfenster* f :
         {&kKopfdownload, &kStm32Kopfdownload, &kStm32KopfdownloadRoute, &kLaderdownload,
          &kMfmdownload, &kCleanmoduldownload, &kTextdownload, &kBilddownload})
        for (int k : {1, f->teile / 2, f->teile}) faelle.push_back({f, k, 52, 7});
    // The Dravlon firmware cut in the middle and at its last block: the controller answers from
    // its boot loader and is found again as a Dravlon of no known type.
    for (int k : {kDravlondownload.teile / 2, kDravlondownload.teile})
        faelle.push_back({&kDravlondownload, k, 52, 7});
    for (const Schreibfenster* f :
         {&kLaderdownloadRoute, &kMfmdownloadRoute, &kKopfCleanmodulRoute})
        for (int k : {1, f->teile / 2, f->teile}) faelle.push_back({f, k, 52, 7});
    for (const Schreibfenster* f : {&kKompaktFirmwaredownload, &kHybridFirmwaredownload})
        for (int k : {1, f->teile / 2, f->teile}) faelle.push_back({f, k, 52, 7});
    return faelle;
}();

TEST_P(CutRunTest, TheCutIsToldBeforeTheLostLinkAndAgainUntilARunOfItsKindCompletes) {
    const Schnittfall& fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(Bereitmachen(fall.k));
    // The notice stays over the drop until its OK: twenty seconds on it still stands, and the
    // lost-link message has not come over it. Then the technician closes the boxes.
    meldungenOffenLassen = true;
    bool standNoch = false;
    loop.When([this] { return SchnittmeldungZeigt(); },
              [this, &standNoch] {
                  loop.At(Now() + 20000, [this, &standNoch] {
                      standNoch = SchnittmeldungZeigt();
                      meldungenOffenLassen = false;
                  });
              });
    F().schreiben(*this);
    // The write's handler may return before the notice's OK (a single controller's editor) or
    // after it, when the lost-link message waited behind it inside the handler's wait.
    const std::int64_t bis = Now() + 30000;
    loop.WaitUntil([this, bis] { return !meldungenOffenLassen || Now() > bis; });
    loop.WaitFor(15000);
    EXPECT_TRUE(standNoch);

    // The machine holds the pieces before the cut, and none after it.
    EXPECT_EQ(F().angekommen(*this), fall.k - 1);
    EXPECT_NE(P().verbindung.Online, 1);
    // Told first, in a notice of its own; the lost-link message came after it (a single
    // controller's link as any other), and nothing else. The service module's update had no
    // link to lose: its notice alone.
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_TRUE(IstSchnittmeldung(gezeigteMeldungen[0], fall.k)) << gezeigteMeldungen[0];
    std::vector<std::string> erwartet{gezeigteMeldungen[0]};
    if (F().anschluss != Anschluss::Servicemodul) erwartet.push_back(T(37, 1));
    EXPECT_EQ(gezeigteMeldungen, erwartet);

    // The next opening (an editor) or the next connect says it again, before anything else.
    gezeigteMeldungen.clear();
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    if (F().wiedergefunden != nullptr) {
        ASSERT_NO_FATAL_FAILURE(F().wiedergefunden(*this));
    }
    if (F().wiederholung == Wiederholung::Oeffnen) {
        EXPECT_TRUE(gezeigteMeldungen.empty());
        ASSERT_NO_FATAL_FAILURE(F().wiederOeffnen(*this));
        // The block read back is not reported as read well.
        const ui::Label& status = *F().statuszeile(*this);
        EXPECT_EQ(status.Caption(), T(fall.folgeIndex, fall.folgeGruppe));
        EXPECT_EQ(status.BackColor(), frmparameter_modul::kHellrot);
    }
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_TRUE(IstSchnittmeldung(gezeigteMeldungen[0], fall.k)) << gezeigteMeldungen[0];

    // A run of the same kind that completes ends it: the next opening or connect says nothing.
    ASSERT_NO_FATAL_FAILURE(F().vollstaendig(*this));
    gezeigteMeldungen.clear();
    if (F().wiederholung == Wiederholung::Oeffnen) {
        ASSERT_NO_FATAL_FAILURE(F().wiederOeffnen(*this));
        EXPECT_EQ(F().statuszeile(*this)->Caption(),
                  F().ruhestatus != nullptr ? std::string(F().ruhestatus) : T(18, 6));
    } else {
        Trennen();
        ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    }
    EXPECT_FALSE(SchnittmeldungDabei());
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutRunTest, ::testing::ValuesIn(kSchnittfaelle),
                         testsupport::FallName());

// --- a download ended by Abbruch --------------------------------------------------------------
// The target keeps the blocks before the Abbruch and no whole image (a head stays in its boot
// loader, a module behind it in its update or without its end block). The window says so in
// red, and the next connect says it again as after a cut (its first line the abort's) until a
// run of the same kind completes.

// The standard head's download: Abbruch once block `k` is on its way.
const Schreibfenster kKopfdownloadAbbruch = [] {
    Schreibfenster zeile = kKopfdownload;
    zeile.unterbrechen = [](CutRunTest& t, int k) {
        t.loop.When(
            [&t, k] {
                const auto& lauf = t.P().schreiblaeufe.laufend;
                return lauf && lauf->teil >= k;
            },
            [&t] { t.Download().abbruch.ClickByUser(); });
    };
    return zeile;
}();

class AbortedDownloadTest : public CutRunTest {
public:
    // The row's run until the Abbruch at block k of its pass has settled: the target holds the
    // blocks before it (the one on its way may have arrived).
    void BisNachDemAbbruch(const Schnittfall& fall) {
        ASSERT_NO_FATAL_FAILURE(Bereitmachen(fall.k));
        F().schreiben(*this);
        loop.WaitFor(5000);
        EXPECT_GE(F().angekommen(*this), fall.k - 1);
        EXPECT_LE(F().angekommen(*this), fall.k);
    }
    // The notice of an aborted download: what ended it, block k on its way, what is lacking.
    void AbbruchmeldungPruefen(const std::string& meldung, int k) {
        EXPECT_TRUE(meldung.starts_with(T(9, 7) + "\n")) << meldung;
        EXPECT_NE(meldung.find(Zaehler(k)), std::string::npos) << meldung;
        EXPECT_TRUE(meldung.ends_with("\n" + T(52, 7))) << meldung;
    }
    // The next connect says the aborted run again, before anything else, and a run of the same
    // kind that completes ends it. `gesagt` checks the first box of that connect.
    void WiederGesagtBisZumGanzenLauf(const std::function<void(const std::string&)>& gesagt) {
        gezeigteMeldungen.clear();
        Trennen();
        ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
        ASSERT_FALSE(gezeigteMeldungen.empty());
        gesagt(gezeigteMeldungen[0]);
        ASSERT_NO_FATAL_FAILURE(F().vollstaendig(*this));
        gezeigteMeldungen.clear();
        Trennen();
        ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
        EXPECT_TRUE(std::ranges::none_of(gezeigteMeldungen, [this](const std::string& m) {
            return m.starts_with(T(9, 7) + "\n");
        }));
    }
};

// Arms the row's Abbruch: `klicken` once block `k` of the row's pass is on its way.
void AbbruchBeiBlock(CutRunTest& t, int k, std::function<void()> klicken) {
    t.loop.When(
        [&t, k] {
            const auto& lauf = t.P().schreiblaeufe.laufend;
            return lauf && lauf->teile == t.F().teile && lauf->teil >= k;
        },
        std::move(klicken));
}

// A download row ended by Abbruch in `fenster` once block `k` of the row's pass is on its way;
// `nachAbbruch` checks what machine-sim, the link and the boxes then hold.
Schreibfenster Abbruchzeile(const Schreibfenster& zeile,
                            firmware::Downloadrahmen& (*fenster)(CutRunTest&),
                            void (*nachAbbruch)(CutRunTest&)) {
    Schreibfenster abbruch = zeile;
    abbruch.downloadfenster = fenster;
    abbruch.nachAbbruch = nachAbbruch;
    abbruch.unterbrechen = [](CutRunTest& t, int k) {
        AbbruchBeiBlock(t, k, [&t] { t.F().downloadfenster(t).abbruch.ClickByUser(); });
    };
    return abbruch;
}

// The target's flash without its end block; the head in its boot loader (its own image) or
// not (a module's image it passes on).
template <sim::FlashTarget ziel, bool kopfImBootloader>
void OhneEndblock(CutRunTest& t) {
    EXPECT_FALSE(t.M().State().bootLoader.Flash(ziel).EndBlockTaken());
    EXPECT_EQ(sim::mode::InBootLoader(t.M()), kopfImBootloader);
}
// ... and the link stands, no box came.
template <sim::FlashTarget ziel, bool kopfImBootloader>
void OhneEndblockLinkSteht(CutRunTest& t) {
    OhneEndblock<ziel, kopfImBootloader>(t);
    EXPECT_EQ(t.P().verbindung.Online, 1);
    EXPECT_TRUE(t.gezeigteMeldungen.empty());
}

// The service module's update stopped in its application's pass: the module stays in that
// update, its application without the end block; its update runs with no link, and no box came.
const Schreibfenster kServicemodulAbbruch = [] {
    Schreibfenster zeile = Abbruchzeile(
        kServicemodul, [](CutRunTest& t) -> firmware::Downloadrahmen& { return t.Servicemodul(); },
        [](CutRunTest& t) {
            EXPECT_EQ(t.M().State().serviceModuleMode, sim::ServiceModuleMode::Application);
            EXPECT_FALSE(t.M().State().bootLoader.Flash(sim::FlashTarget::Head).EndBlockTaken());
            EXPECT_TRUE(t.gezeigteMeldungen.empty());
        });
    // The window was closed after the Abbruch: the complete run opens it afresh.
    zeile.vollstaendig = [](CutRunTest& t) {
        t.Trennen();
        t.ports.Anschliessen(1, t.maschine.WerkzeugEnde());
        t.ServicemodulWaehlen();
        t.DownloadVollenden(t.Servicemodul());
        EXPECT_TRUE(kServicemoduldownloadArt.ganz(t));
    };
    return zeile;
}();

// The downloads through the STM32 head and the standard head's Cleanmodul.
const Schreibfenster kStm32KopfdownloadAbbruch =
    Abbruchzeile(kStm32Kopfdownload, &Hub, &OhneEndblockLinkSteht<sim::FlashTarget::Head, true>);
const Schreibfenster kCleanmoduldownloadAbbruch =
    Abbruchzeile(kCleanmoduldownload, &Standarddownload,
                 &OhneEndblockLinkSteht<sim::FlashTarget::CleanModule, false>);
// A head download's abort row ended instead once the head has taken the request for its boot
// loader (233), before the first block: it has restarted into the boot loader and stays there.
Schreibfenster ImBootloaderAbgebrochen(const Schreibfenster& abbruchzeile, const char* name) {
    Schreibfenster zeile = abbruchzeile;
    zeile.name = name;
    zeile.unterbrechen = [](CutRunTest& t, int) {
        t.loop.When([&t] { return sim::mode::InBootLoader(t.M()); },
                    [&t] { t.F().downloadfenster(t).abbruch.ClickByUser(); });
    };
    return zeile;
}
const Schreibfenster kKopfdownloadAbbruchImBootloader =
    ImBootloaderAbgebrochen(Abbruchzeile(kKopfdownload, &Standarddownload, nullptr),
                            "standard head download in its boot loader");
const Schreibfenster kStm32KopfdownloadAbbruchImBootloader =
    ImBootloaderAbgebrochen(kStm32KopfdownloadAbbruch, "STM32 head download in its boot loader");
// The charger's and the MFM module's transfers build the link anew after an Abbruch; the MFM
// module's ends with a box that points to the status line.
const Schreibfenster kLaderdownloadAbbruch = Abbruchzeile(kLaderdownload, &Hub, [](CutRunTest& t) {
    OhneEndblock<sim::FlashTarget::Charger, false>(t);
    EXPECT_TRUE(t.gezeigteMeldungen.empty());
});
// (The MFM flash took the end block of the module's boot loader before its firmware.)
const Schreibfenster kMfmdownloadAbbruch = Abbruchzeile(kMfmdownload, &Hub, [](CutRunTest& t) {
    EXPECT_LT(t.MfmBloeckeGenommen(), CutRunTest::kMfmBloecke);
    EXPECT_FALSE(sim::mode::InBootLoader(t.M()));
});

// The compact, hybrid and STM32 compact firmware: the node keeps the blocks before the Abbruch
// and stays in download mode with its firmware incomplete.
template <const Modulfirmware& m>
void ModulfirmwareUnvollstaendig(CutRunTest& t) {
    EXPECT_LT(ModulbloeckeGenommen<m>(t), m.bloecke);
    EXPECT_EQ(t.M().State().moduleBootLoader.incomplete.count(m.knoten), 1u);
    EXPECT_EQ(t.M().State().nodes[m.knoten].mode, 2);
    // The 254 after the Abbruch ends the link with its answer: the notice says the abort, the
    // block on its way and what the controller lacks, and no other box comes.
    EXPECT_NE(t.P().verbindung.Online, 1);
    ASSERT_EQ(t.gezeigteMeldungen.size(), 1u) << ::testing::PrintToString(t.gezeigteMeldungen);
    const std::string& meldung = t.gezeigteMeldungen[0];
    EXPECT_TRUE(meldung.starts_with(t.T(9, 7) + "\n") &&
                meldung.find(t.Zaehler(t.GetParam().k)) != std::string::npos &&
                meldung.ends_with("\n" + t.T(52, 7)))
        << meldung;
}
const Schreibfenster kKompaktFirmwaredownloadAbbruch =
    Abbruchzeile(kKompaktFirmwaredownload, &Modulfirmwarefenster<firmware::kompaktSoftwareDownload>,
                 &ModulfirmwareUnvollstaendig<kKompaktModulfirmware>);
const Schreibfenster kHybridFirmwaredownloadAbbruch =
    Abbruchzeile(kHybridFirmwaredownload, &Modulfirmwarefenster<firmware::hybridsoftwaredownload>,
                 &ModulfirmwareUnvollstaendig<kHybridModulfirmware>);
const Schreibfenster kStm32KompaktFirmwaredownloadAbbruch = Abbruchzeile(
    kStm32KompaktFirmwaredownload, &Modulfirmwarefenster<firmware::STM32_Kompakt_SoftwareUpdate>,
    &ModulfirmwareUnvollstaendig<kStm32KompaktModulfirmware>);

// The Dravlon power module on the serial route, stopped after some blocks: the controller keeps
// them and its download mode, its firmware incomplete. The 254 after the Abbruch ends the link
// with its answer, so the window's notice stays over the drop until its OK. The reconnect finds
// a Dravlon of no known type, for which the window names no model and lists no image until the
// technician chooses the model; then the power module's image is listed, and a whole run from
// there loads it.
const Schreibfenster kDravlondownloadAbbruch = [] {
    Schreibfenster zeile = Abbruchzeile(
        kDravlondownload,
        [](CutRunTest& t) -> firmware::Downloadrahmen& { return t.Dravlondownload(); },
        [](CutRunTest& t) {
            EXPECT_EQ(t.M().State().moduleBootLoader.incomplete.count(1), 1u);
            EXPECT_EQ(t.M().State().nodes[1].mode, CutRunTest::kDravlonLeistungsmodus);
            EXPECT_LT(t.DravlonbloeckeGenommen(), CutRunTest::kDravlonBloecke);
            EXPECT_NE(t.P().verbindung.Online, 1);
            // Never "loaded"; the link the 254 ended is told by the notice that stays, alone,
            // and the main window no longer says online.
            const std::string ausgabe = t.Dravlondownload().Outputwindow.Text();
            EXPECT_EQ(ausgabe.find(t.T(10, 7)), std::string::npos) << ausgabe;
            ASSERT_EQ(t.gezeigteMeldungen.size(), 1u);
            static_cast<AbortedDownloadTest&>(t).AbbruchmeldungPruefen(t.gezeigteMeldungen[0],
                                                                       t.GetParam().k);
            EXPECT_FALSE(t.Haupt().Label_on_offline.Caption().starts_with(t.T(5, 1)))
                << t.Haupt().Label_on_offline.Caption();
            const state::Schreiblauf* lauf = t.A().Laeufe().Unvollstaendig(
                t.Dravlondownload().Name(), -1, state::Schreiblaufart::Download);
            ASSERT_NE(lauf, nullptr);
            EXPECT_TRUE(lauf->abgebrochen);
        });
    zeile.vollstaendig = [](CutRunTest& t) {
        EXPECT_EQ(t.P().maschine.Steuerungsfamilie, 3);
        EXPECT_EQ(t.P().maschine.Maschinentyp, -1);
        EXPECT_FALSE(state::Gesetzt(t.P().maschine.CanBootloaderModus));
        firmware::dravlonSoftwaredownload& w = t.Dravlondownload();
        w.Show();
        EXPECT_EQ(w.Maschinentyp.ListIndex(), -1);
        EXPECT_FALSE(w.UpdateFile.Visible());
        EXPECT_TRUE(w.Maschinentyp.Enabled());
        kDravlondownload.vollstaendig(t);
    };
    return zeile;
}();

const Schnittfall kAbbruchfaelle[] = {
    {&kKopfdownloadAbbruch, 1, 52, 7},
    {&kKopfdownloadAbbruch, CutRunTest::kDownloadBloecke / 2, 52, 7},
    {&kKopfdownloadAbbruchImBootloader, 0, 52, 7},
    {&kServicemodulAbbruch, 2, 52, 7},
    {&kServicemodulAbbruch, CutRunTest::kModulAnwendungBloecke / 2, 52, 7},
    {&kStm32KopfdownloadAbbruch, 1, 52, 7},
    {&kStm32KopfdownloadAbbruch, CutRunTest::kStm32Bloecke / 2, 52, 7},
    {&kCleanmoduldownloadAbbruch, 2, 52, 7},
    {&kCleanmoduldownloadAbbruch, CutRunTest::kCleanBloecke / 2, 52, 7},
    {&kLaderdownloadAbbruch, 2, 52, 7},
    {&kLaderdownloadAbbruch, CutRunTest::kLaderBloecke / 2, 52, 7},
    {&kMfmdownloadAbbruch, 2, 52, 7},
    {&kMfmdownloadAbbruch, CutRunTest::kMfmBloecke / 2, 52, 7},
    {&kStm32KopfdownloadAbbruchImBootloader, 0, 52, 7},
    {&kKompaktFirmwaredownloadAbbruch, 2, 52, 7},
    {&kKompaktFirmwaredownloadAbbruch, kKompaktModulfirmware.bloecke / 2, 52, 7},
    {&kHybridFirmwaredownloadAbbruch, 2, 52, 7},
    {&kHybridFirmwaredownloadAbbruch, kHybridModulfirmware.bloecke / 2, 52, 7},
    {&kDravlondownloadAbbruch, 20, 52, 7},
    {&kDravlondownloadAbbruch, CutRunTest::kDravlonBloecke / 2, 52, 7},
};

TEST_P(AbortedDownloadTest, TheWindowSaysTheFlashIsIncompleteAndTheNextConnectAgain) {
    const Schnittfall& fall = GetParam();
    // The machine holds the blocks before the Abbruch, not the whole image, and stays in its
    // boot loader; the link stands (the service module's update has none) and nobody was told
    // anything in a box.
    ASSERT_NO_FATAL_FAILURE(BisNachDemAbbruch(fall));
    if (F().nachAbbruch != nullptr) {
        F().nachAbbruch(*this);
    } else {
        EXPECT_FALSE(M().State().bootLoader.Flash(sim::FlashTarget::Head).EndBlockTaken());
        EXPECT_TRUE(sim::mode::InBootLoader(M()));
        EXPECT_EQ(P().verbindung.Online, 1);
        EXPECT_TRUE(gezeigteMeldungen.empty());
    }
    // The window: the abort, and in red that the controller must be loaded again.
    firmware::Downloadrahmen& fenster =
        F().downloadfenster != nullptr ? F().downloadfenster(*this) : Download();
    EXPECT_EQ(fenster.StatusBar1.Panel("Spalte1").Text(), T(9, 7));
    const std::string ausgabe = fenster.Outputwindow.Text();
    EXPECT_TRUE(ausgabe.ends_with(T(9, 7) + "\r" + T(52, 7))) << ausgabe;
    fenster.abbruch.ClickByUser();
    EXPECT_FALSE(fenster.Visible());
    // The next connect says it again, before anything else: what ended the run, the block on
    // its way, what the controller holds.
    WiederGesagtBisZumGanzenLauf(
        [&](const std::string& meldung) { AbbruchmeldungPruefen(meldung, fall.k); });
}

INSTANTIATE_TEST_SUITE_P(Aborts, AbortedDownloadTest, ::testing::ValuesIn(kAbbruchfaelle),
                         testsupport::FallName());

// --- display texts and pictures ended by Abbruch ---------------------------------------------
// The technician's Abbruch once block k of a language table or a picture is on its way, the
// link standing: the display holds part of it. The window's panel says the abort; as it has no
// output lines, the notice that stays until its OK says what was stopped, at which block, and
// that it must be loaded again; the next connect says it again until a whole run.
class AbortedDisplayLoadTest : public AbortedDownloadTest {
public:
    displaytext::Ladefenster& Lader();
    // After the stop at block k: the display holds the blocks before it, not all; the link
    // stands; the display mode was left, though the stop came while a block waited to go out;
    // and the notice alone told it: the abort, the block on its way, what the display lacks.
    void GestopptUndGesagt(int k) {
        EXPECT_LT(F().angekommen(*this), F().teile);
        EXPECT_EQ(P().verbindung.Online, 1);
        EXPECT_FALSE(sim::mode::InDisplayText(M()));
        ASSERT_EQ(gezeigteMeldungen.size(), 1u) << ::testing::PrintToString(gezeigteMeldungen);
        AbbruchmeldungPruefen(gezeigteMeldungen[0], k);
    }
};

template <int welcher>
Schreibfenster Anzeigeabbruchzeile(const Schreibfenster& zeile) {
    Schreibfenster abbruch = zeile;
    abbruch.unterbrechen = [](CutRunTest& t, int k) {
        AbbruchBeiBlock(t, k, [&t] {
            displaytext::Ladefenster& w =
                welcher == 0 ? static_cast<displaytext::Ladefenster&>(t.Textlader())
                             : t.Bildlader();
            w.Abbruch.ClickByUser();
        });
    };
    return abbruch;
}
const Schreibfenster kTextdownloadAbbruch = Anzeigeabbruchzeile<0>(kTextdownload);
const Schreibfenster kBilddownloadAbbruch = Anzeigeabbruchzeile<1>(kBilddownload);

displaytext::Ladefenster& AbortedDisplayLoadTest::Lader() {
    if (&F() == &kTextdownloadAbbruch) return Textlader();
    return Bildlader();
}

const Schnittfall kAnzeigeabbruchfaelle[] = {
    {&kTextdownloadAbbruch, 2, 52, 7},
    {&kTextdownloadAbbruch, CutRunTest::kTextBloecke / 2, 52, 7},
    {&kBilddownloadAbbruch, 2, 52, 7},
    {&kBilddownloadAbbruch, CutRunTest::kBildBloecke / 2, 52, 7},
};

TEST_P(AbortedDisplayLoadTest, TheNoticeSaysTheDisplayIsIncompleteAndTheNextConnectAgain) {
    const Schnittfall& fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(BisNachDemAbbruch(fall));
    EXPECT_EQ(Lader().StatusBar1.Panel("Spalte1").Text(), T(9, 7));
    ASSERT_NO_FATAL_FAILURE(GestopptUndGesagt(fall.k));
    Lader().Abbruch.ClickByUser();

    WiederGesagtBisZumGanzenLauf(
        [&](const std::string& meldung) { AbbruchmeldungPruefen(meldung, fall.k); });
}

INSTANTIATE_TEST_SUITE_P(Aborts, AbortedDisplayLoadTest, ::testing::ValuesIn(kAnzeigeabbruchfaelle),
                         testsupport::FallName());

// The menu opens the loaders modal, and no box comes up over a modal window: the notice takes
// the error path, which closes every window but the main one and shows it there. The display
// mode is left all the same, nothing is held for a later box, and the next connect says the
// abort again.
class AbortedModalDisplayLoadTest : public AbortedDisplayLoadTest {};

TEST_P(AbortedModalDisplayLoadTest, TheModeIsLeftAndTheNoticeSaidOverTheMainWindowAndAgain) {
    const Schnittfall& fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(Bereitmachen(fall.k));
    Lader().Hide();
    bool gestartet = false;
    loop.When([this] { return Lader().Visible(); },
              [this, &gestartet] {
                  gestartet = true;
                  ASSERT_NO_FATAL_FAILURE(F().vorbereiten(*this));
                  F().schreiben(*this);
                  loop.WaitFor(5000);
                  if (!Lader().Loaded()) return;
                  ADD_FAILURE() << "the loader stayed open";
                  (void)Lader().Unload();
              });
    Lader().Show(ui::ShowMode::Modal);
    ASSERT_TRUE(gestartet);
    EXPECT_FALSE(Lader().Loaded());
    EXPECT_FALSE(state::Gesetzt(P().meldung.AlleFormsEntladen));
    ASSERT_NO_FATAL_FAILURE(GestopptUndGesagt(fall.k));

    WiederGesagtBisZumGanzenLauf(
        [&](const std::string& meldung) { AbbruchmeldungPruefen(meldung, fall.k); });
}

INSTANTIATE_TEST_SUITE_P(Aborts, AbortedModalDisplayLoadTest,
                         ::testing::ValuesIn(kAnzeigeabbruchfaelle), testsupport::FallName());

// Closed by its close box in the middle of a run, the loader stops as by Abbruch: the display
// mode is left, though the close came while a block waited to go out, and the notice says the
// half-written table.
class ClosedDisplayLoadTest : public AbortedDisplayLoadTest {};

TEST_P(ClosedDisplayLoadTest, TheModeIsLeftAndTheHalfWrittenTableTold) {
    const Schnittfall& fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(Verbinden());
    MeldungenQuittieren();
    ASSERT_NO_FATAL_FAILURE(F().vorbereiten(*this));
    gezeigteMeldungen.clear();
    AbbruchBeiBlock(*this, fall.k, [this] { Lader().CloseByUser(); });
    F().schreiben(*this);
    loop.WaitFor(5000);

    EXPECT_FALSE(Lader().Visible());
    GestopptUndGesagt(fall.k);
}

INSTANTIATE_TEST_SUITE_P(Aborts, ClosedDisplayLoadTest, ::testing::ValuesIn(kAnzeigeabbruchfaelle),
                         testsupport::FallName());

// --- the Dravlon firmware on the CAN route ---------------------------------------------------
// The CAN library carries the power module's image and tells only how far it is, in percent.
// The line is cut as a chosen block arrives (early, half way, near the end). The notice names
// the window's target and the percentage the library last told, which is the share of the image
// (its end block counted) the controller acknowledged; the controller keeps those blocks and
// stays in download mode. The next connect finds it answering from its boot loader, says it
// again before anything else, and a run from there loads the whole image (and, as every run
// on a controller that answered from its boot loader, ends the program).

void DravlonCanfirmwareWaehlen(CutRunTest& t) {
    ASSERT_NO_FATAL_FAILURE(
        t.Bereitlegen("dravlon/t13n/firmware/CAN", "probe.L_hex", CutRunTest::Dravlonabbild()));
    ASSERT_NO_FATAL_FAILURE(t.DravlondateiWaehlen());
}

constexpr Downloadart kDravlonCandownloadArt{
    [](CutRunTest& t) -> firmware::Downloadrahmen& { return t.Dravlondownload(); },
    &DravlonCanfirmwareWaehlen, CutRunTest::kDravlonErsterBlock,
    [](CutRunTest& t) { return t.DravlonbloeckeGenommen(); },
    [](CutRunTest& t) { return t.DravlonbloeckeGenommen() == CutRunTest::kDravlonBloecke; }};
// The Dravlon asks for the CAN route at its hello (the family's own).
const Schreibfenster kDravlonCandownload = Downloadzeile<kDravlonCandownloadArt>(
    "Dravlon firmware download on the CAN route", sim::Family::Dravlon, 30, Anschluss::Seriell,
    CutRunTest::kDravlonBloecke);

class DravlonCanCutTest : public CutRunTest {
public:
    // The percentage the library tells once the controller has acknowledged `bloecke` blocks:
    // their share of the data blocks and the end block.
    static int Prozent(int bloecke) { return bloecke * 100 / (kDravlonBloecke + 1); }
    // "<the window> - <its target>: p %", as the notice names the run and how far it came.
    std::string WieWeit(int prozent) {
        return Dravlondownload().Caption() + " - " + Dravlondownload().Leistungsmodul.Caption() +
               ": " + std::to_string(prozent) + " %";
    }
    bool IstCanSchnittmeldung(const std::string& text, int prozent) {
        return text == T(37, 1) + "\n" + WieWeit(prozent) + "\n" + T(52, 7);
    }
    // The run from the boot loader with the image chosen: its message before the program end
    // gets its OK, the program ends, and the controller holds the whole image.
    void RettungslaufBisZumProgrammende() {
        loop.When(
            [this] {
                return Dravlondownload().Meldungsrahmen.Visible() &&
                       Dravlondownload().Meldungsfenster.Caption() == T(18, 7);
            },
            [this] { Dravlondownload().MeldungOkButton.ClickByUser(); });
        EXPECT_THROW(Dravlondownload().start.ClickByUser(), ui::ExitRequested);
        EXPECT_TRUE(kDravlonCandownloadArt.ganz(*this));
        EXPECT_EQ(M().State().moduleBootLoader.incomplete.count(1), 0u);
    }
};

const Schnittfall kDravlonCanfaelle[] = {
    {&kDravlonCandownload, 20, 52, 7},
    {&kDravlonCandownload, CutRunTest::kDravlonBloecke / 2, 52, 7},
    {&kDravlonCandownload, CutRunTest::kDravlonBloecke - 8, 52, 7},
};

TEST_P(DravlonCanCutTest, TheNoticeNamesTheModuleAndTheShareTheControllerHolds) {
    const Schnittfall& fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(Bereitmachen(fall.k));
    ASSERT_EQ(P().verbindung.CanAktiv, state::kWahr);
    F().schreiben(*this);
    loop.WaitFor(15000);

    // The controller holds the blocks before the cut, without the end block, and stays in
    // download mode with its firmware incomplete.
    const int gehalten = F().angekommen(*this);
    EXPECT_EQ(gehalten, fall.k - 1);
    EXPECT_EQ(M().State().moduleBootLoader.incomplete.count(1), 1u);
    EXPECT_EQ(M().State().nodes[1].mode, CutRunTest::kDravlonLeistungsmodus);
    EXPECT_NE(P().verbindung.Online, 1);
    // Told first as the line's cut, naming the module and the share it holds; then the lost
    // link, and nothing else.
    const int prozent = Prozent(gehalten);
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_TRUE(IstCanSchnittmeldung(gezeigteMeldungen[0], prozent)) << gezeigteMeldungen[0];
    EXPECT_EQ(gezeigteMeldungen, (std::vector<std::string>{gezeigteMeldungen[0], T(37, 1)}));
    const state::Schreiblauf* lauf =
        A().Laeufe().Unvollstaendig(Dravlondownload().Name(), -1, state::Schreiblaufart::Download);
    ASSERT_NE(lauf, nullptr);
    EXPECT_EQ(lauf->zaehlart, state::Zaehlart::Prozent);
    EXPECT_EQ(lauf->teil, prozent);

    // The next connect finds the controller answering from its boot loader, as the main window
    // says, and says the cut again before anything else.
    gezeigteMeldungen.clear();
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    EXPECT_TRUE(state::Gesetzt(P().maschine.CanBootloaderModus));
    EXPECT_EQ(P().maschine.Steuerungsfamilie, 3);
    EXPECT_EQ(Haupt().Label_on_offline.Caption(), T(5, 1) + " - " + T(47, 1));
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_TRUE(IstCanSchnittmeldung(gezeigteMeldungen[0], prozent)) << gezeigteMeldungen[0];

    // A run from the boot loader loads the whole image; the program ends after its message.
    ASSERT_NO_FATAL_FAILURE(DravlonCanfirmwareWaehlen(*this));
    RettungslaufBisZumProgrammende();
}

INSTANTIATE_TEST_SUITE_P(CanCuts, DravlonCanCutTest, ::testing::ValuesIn(kDravlonCanfaelle),
                         testsupport::FallName());

// --- the record across a restart ---------------------------------------------------------------
// The cut runs are kept in the settings: a program started afresh on the same settings file
// says them at its first connect, and the run of the same kind that completes takes them out of
// the file too. A settings file that takes nothing (a full disk) is told with the cut, which is
// then said again until the program ends.

constexpr const char* kEinstellungsdatei = "settings/Serviceprogramm Trasselwerk.ini";

class CutRecordTest : public CutRunTest {
public:
    // The cut runs as the settings file holds them.
    std::string GespeicherteSchnitte() {
        return platform::SettingsStore(home.path() / "settings")
            .GetSetting(shell::einstellung::kAnwendung, shell::einstellung::kSektion,
                        shell::einstellung::kUnvollstaendigeSchreiblaeufe);
    }
    // The write of the row, cut at piece `k`, its boxes closed; the notice it gave.
    std::string SchneidenUndLesen(int k) {
        Bereitmachen(k);
        F().schreiben(*this);
        loop.WaitFor(30000);
        EXPECT_NE(P().verbindung.Online, 1);
        return gezeigteMeldungen.empty() ? std::string() : gezeigteMeldungen.front();
    }
};

const Schnittfall kAufzeichnungsfaelle[] = {
    {&kKopfdownload, CutRunTest::kDownloadBloecke / 2, 52, 7},
    {&kMfmdownloadRoute, CutRunTest::kMfmBloecke / 2, 52, 7},
    {&kWerkarchiv, 4, 68, 1},
};

TEST_P(CutRecordTest, AProgramStartedAfreshSaysTheCutAtItsFirstConnect) {
    const Schnittfall& fall = GetParam();
    const std::string schnitt = SchneidenUndLesen(fall.k);
    ASSERT_TRUE(IstSchnittmeldung(schnitt, fall.k)) << schnitt;
    EXPECT_FALSE(GespeicherteSchnitte().empty());

    // Another program on the same settings, a machine of the family on its line.
    SchnittRig danach(F());
    danach.home.Put(kEinstellungsdatei, ReadText(home.path() / kEinstellungsdatei));
    danach.MeldungenQuittieren();
    if (F().anschluss == Anschluss::Kopfroute) danach.M().State().identity.route.quietMs = 3000;
    ASSERT_NO_FATAL_FAILURE(danach.SeriellVerbinden());
    danach.loop.WaitFor(5000);
    ASSERT_FALSE(danach.gezeigteMeldungen.empty());
    EXPECT_EQ(danach.gezeigteMeldungen.front(), schnitt);

    // The first program completes a run of the kind: the file holds the cut no more.
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    ASSERT_NO_FATAL_FAILURE(F().vollstaendig(*this));
    EXPECT_EQ(GespeicherteSchnitte(), "");
}

INSTANTIATE_TEST_SUITE_P(CutRecords, CutRecordTest, ::testing::ValuesIn(kAufzeichnungsfaelle),
                         testsupport::FallName());

// A run that completes over the second library's route ends the program; the cut it mends is
// out of the settings first, so that the next start says nothing of it.
class SecondRouteCutRecordTest : public CutRecordTest {
public:
    // The module whose flash a row's complete run fills.
    sim::FlashTarget Modulflash();
};

TEST_P(SecondRouteCutRecordTest, ARunThatCompletesIsOutOfTheSettingsBeforeTheProgramEnds) {
    const Schnittfall& fall = GetParam();
    ASSERT_TRUE(IstSchnittmeldung(SchneidenUndLesen(fall.k), fall.k));
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    ASSERT_TRUE(state::Gesetzt(P().verbindung.QtrvAktiv));
    ASSERT_FALSE(GespeicherteSchnitte().empty());

    M().State().blocks.faults.clear();
    ASSERT_NO_FATAL_FAILURE(F().vorbereiten(*this));
    // The text before the program end gets its OK.
    loop.When(
        [this] {
            return Kopfupdate().Meldungsrahmen.Visible() &&
                   Kopfupdate().Meldungsfenster.Caption() == T(18, 7);
        },
        [this] { Kopfupdate().MeldungOkButton.ClickByUser(); });
    EXPECT_THROW(Kopfupdate().start.ClickByUser(), ui::ExitRequested);
    EXPECT_TRUE(M().State().bootLoader.Flash(Modulflash()).EndBlockTaken());
    EXPECT_EQ(GespeicherteSchnitte(), "");
}

struct Routenlauf {
    Schnittfall fall;
    sim::FlashTarget modul;
};
const Routenlauf kZweiteRouteLaeufe[] = {
    {{&kMfmdownloadRoute, CutRunTest::kMfmBloecke / 2, 52, 7}, sim::FlashTarget::Mfm},
    {{&kLaderdownloadRoute, CutRunTest::kLaderBloecke / 2, 52, 7}, sim::FlashTarget::Charger},
};
const std::vector<Schnittfall> kZweiteRouteFaelle = [] {
    std::vector<Schnittfall> faelle;
    for (const Routenlauf& l : kZweiteRouteLaeufe) faelle.push_back(l.fall);
    return faelle;
}();

sim::FlashTarget SecondRouteCutRecordTest::Modulflash() {
    for (const Routenlauf& l : kZweiteRouteLaeufe)
        if (l.fall.fenster == &F()) return l.modul;
    ADD_FAILURE() << "no module for " << F().name;
    return sim::FlashTarget::Head;
}

INSTANTIATE_TEST_SUITE_P(CutRecords, SecondRouteCutRecordTest,
                         ::testing::ValuesIn(kZweiteRouteFaelle), testsupport::FallName());

class RefusedCutRecordTest : public CutRecordTest {};

TEST_P(RefusedCutRecordTest, IsToldWithTheCutAndTheCutIsSaidAgainUntilTheProgramEnds) {
    const Schnittfall& fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(Bereitmachen(fall.k));
    const std::string vorher = ReadText(home.path() / kEinstellungsdatei);
    {
        testsupport::VollerDatentraeger voll;
        F().schreiben(*this);
        loop.WaitFor(30000);
    }
    // One notice: the cut, then that the settings took nothing (the disk's error number) and
    // that the record holds until the program ends. The file is as it was.
    ASSERT_FALSE(gezeigteMeldungen.empty());
    const std::string& meldung = gezeigteMeldungen.front();
    const std::string nachsatz = "\n\n" + T(64, 1) + "61)\n" + T(65, 1);
    ASSERT_TRUE(meldung.ends_with(nachsatz)) << meldung;
    EXPECT_TRUE(IstSchnittmeldung(meldung.substr(0, meldung.size() - nachsatz.size()), fall.k))
        << meldung;
    EXPECT_EQ(gezeigteMeldungen.size(), 2u);  // and the lost link's
    EXPECT_EQ(ReadText(home.path() / kEinstellungsdatei), vorher);
    EXPECT_EQ(F().angekommen(*this), fall.k - 1);

    // The program runs on and says the cut at the next connect.
    gezeigteMeldungen.clear();
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_TRUE(IstSchnittmeldung(gezeigteMeldungen.front(), fall.k)) << gezeigteMeldungen.front();
}

const Schnittfall kVerweigerteFaelle[] = {
    {&kKopfdownload, CutRunTest::kDownloadBloecke / 2, 52, 7},
    {&kMfmdownloadRoute, CutRunTest::kMfmBloecke / 2, 52, 7},
};

INSTANTIATE_TEST_SUITE_P(RefusedRecords, RefusedCutRecordTest,
                         ::testing::ValuesIn(kVerweigerteFaelle), testsupport::FallName());

// --- Abbruch before the head took the request for its boot loader ----------------------------
// The head answers the request busy, so it stays in the mailbox: it is taken back and never goes
// out again, and the head keeps running its program. The window says the abort alone, and
// nothing is recorded.
const Schreibfenster kKopfdownloadAbbruchVorBootloader = [] {
    Schreibfenster zeile = kKopfdownload;
    zeile.name = "standard head download before its boot loader";
    zeile.unterbrechen = [](CutRunTest& t, int) {
        t.M().InjectFault({.kind = sim::FaultKind::AnswerBusy,
                           .times = 3,
                           .command = comm::KommandoSoftwareUpdateModusEin});
        t.loop.When(
            [&t] {
                return t.P().postfach.Kommando == comm::KommandoSoftwareUpdateModusEin &&
                       t.P().postfach.BusyZaehler > 0;
            },
            [&t] { t.Download().abbruch.ClickByUser(); });
    };
    return zeile;
}();

class AbortBeforeBootLoaderTest : public CutRunTest {};

const Schnittfall kVorBootloaderFaelle[] = {{&kKopfdownloadAbbruchVorBootloader, 0, 52, 7}};

TEST_P(AbortBeforeBootLoaderTest, TheRequestIsTakenBackAndNothingIsSaidOfTheFlash) {
    ASSERT_NO_FATAL_FAILURE(Bereitmachen(0));
    F().schreiben(*this);
    // Longer than the restart a head that took the request would report after.
    loop.WaitFor(15000);

    EXPECT_FALSE(sim::mode::InBootLoader(M()));
    EXPECT_EQ(BloeckeGenommen(), 0);
    EXPECT_EQ(P().verbindung.Online, 1);
    EXPECT_TRUE(gezeigteMeldungen.empty());
    EXPECT_EQ(Download().StatusBar1.Panel("Spalte1").Text(), T(9, 7));
    const std::string ausgabe = Download().Outputwindow.Text();
    EXPECT_TRUE(ausgabe.ends_with(T(9, 7))) << ausgabe;
    EXPECT_EQ(ausgabe.find(T(52, 7)), std::string::npos) << ausgabe;
    Download().abbruch.ClickByUser();

    Trennen();
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    EXPECT_TRUE(std::ranges::none_of(
        gezeigteMeldungen, [this](const std::string& m) { return m.starts_with(T(9, 7) + "\n"); }));
}

INSTANTIATE_TEST_SUITE_P(Aborts, AbortBeforeBootLoaderTest,
                         ::testing::ValuesIn(kVorBootloaderFaelle), testsupport::FallName());

// --- the STM32 compact firmware cut, on either route -----------------------------------------
// A controller whose firmware was cut after its first block answers from its boot loader (code 0,
// version 0), which asks for the CAN route at its hello: the next connect finds it so, as the
// main window says, and says the cut again before anything else. A run from there loads the
// whole image and, as every run on a controller that answered from its boot loader, ends the
// program after its message; the cut is out of the settings first. Cut at its first block, the
// controller kept its firmware and answers as before; the notice still stands, as the program
// cannot know whether that block arrived, until a run of its kind completes. Over the cable the
// notice counts blocks; through the CAN library, which tells only how far it is, the percentage
// it last told.
const Schreibfenster kStm32KompaktFirmwaredownloadCan = [] {
    Schreibfenster zeile = kStm32KompaktFirmwaredownload;
    zeile.name = "STM32 compact firmware download on the CAN route";
    zeile.einrichten = nullptr;  // the controller asks for the CAN route at its hello
    return zeile;
}();

// The run from the boot loader: the whole image, then the program ends after its message.
void Stm32KompaktRettungslauf(CutRunTest& t) {
    auto& w = t.A().Fenster<firmware::STM32_Kompakt_SoftwareUpdate>();
    t.M().State().blocks.faults.clear();
    ASSERT_NO_FATAL_FAILURE(t.F().vorbereiten(t));
    t.loop.When(
        [&t, &w] {
            return w.Meldungsrahmen.Visible() && w.Meldungsfenster.Caption() == t.T(18, 7);
        },
        [&w] { w.MeldungOkButton.ClickByUser(); });
    EXPECT_THROW(w.start.ClickByUser(), ui::ExitRequested);
    EXPECT_TRUE(ModulfirmwareGanz<kStm32KompaktModulfirmware>(t));
    EXPECT_EQ(t.A().Laeufe().Unvollstaendig(w.Name(), -1, state::Schreiblaufart::Download),
              nullptr);
}

class Stm32CompactFirmwareCutTest : public CutRecordTest {
public:
    firmware::Downloadrahmen& Fenster() {
        return A().Fenster<firmware::STM32_Kompakt_SoftwareUpdate>();
    }
    // The share of the image and its end block the controller acknowledged, as the library
    // tells it.
    static int Prozent(int bloecke) {
        return bloecke * 100 / (kStm32KompaktModulfirmware.bloecke + 1);
    }
    // `name`: the window's caption, as the notice names the run.
    bool IstMeldungDesSchnitts(const std::string& text, const std::string& name, int k,
                               bool ueberCan, int gehalten) {
        if (ueberCan)
            return text == T(37, 1) + "\n" + name + ": " + std::to_string(Prozent(gehalten)) +
                               " %\n" + T(52, 7);
        return IstSchnittmeldung(text, k) && text.find("\n" + name + ": ") != std::string::npos;
    }
};

TEST_P(Stm32CompactFirmwareCutTest, IsSaidAgainUntilARunOfItsKindLoadsTheImage) {
    const Schnittfall& fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(Bereitmachen(fall.k));
    const bool ueberCan = state::Gesetzt(P().verbindung.CanAktiv);
    ASSERT_EQ(ueberCan, F().einrichten == nullptr);
    const std::string name = Fenster().Caption();
    F().schreiben(*this);
    loop.WaitFor(30000);

    // The controller holds the blocks before the cut and stays in download mode, its firmware
    // incomplete once a block of it arrived. Told first, naming the window and how far it came;
    // then the lost link.
    const bool imBootloader = fall.k > 1;
    const int gehalten = F().angekommen(*this);
    EXPECT_EQ(gehalten, fall.k - 1);
    EXPECT_EQ(M().State().moduleBootLoader.incomplete.count(1), imBootloader ? 1u : 0u);
    EXPECT_EQ(M().State().nodes[1].mode, 2);
    EXPECT_NE(P().verbindung.Online, 1);
    ASSERT_FALSE(gezeigteMeldungen.empty());
    const std::string schnitt = gezeigteMeldungen[0];
    EXPECT_TRUE(IstMeldungDesSchnitts(schnitt, name, fall.k, ueberCan, gehalten)) << schnitt;
    EXPECT_EQ(gezeigteMeldungen, (std::vector<std::string>{schnitt, T(37, 1)}));
    EXPECT_FALSE(GespeicherteSchnitte().empty());

    gezeigteMeldungen.clear();
    if (imBootloader) M().State().identity.greetingStatus = 51;
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    EXPECT_EQ(state::Gesetzt(P().maschine.Stm32KompaktBootloaderModus), imBootloader);
    EXPECT_EQ(Haupt().Label_on_offline.Caption(),
              T(5, 1) + " - " + (imBootloader ? T(47, 1) : T(10, 1)));
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_EQ(gezeigteMeldungen[0], schnitt);

    if (!imBootloader) {
        M().State().blocks.faults.clear();
        ASSERT_NO_FATAL_FAILURE(F().vollstaendig(*this));
        EXPECT_EQ(GespeicherteSchnitte(), "");
        gezeigteMeldungen.clear();
        Trennen();
        ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
        EXPECT_FALSE(SchnittmeldungDabei());
        return;
    }
    ASSERT_NO_FATAL_FAILURE(Stm32KompaktRettungslauf(*this));
    EXPECT_EQ(GespeicherteSchnitte(), "");
}

const std::vector<Schnittfall> kStm32KompaktSchnittfaelle = [] {
    std::vector<Schnittfall> faelle;
    for (const Schreibfenster* f :
         {&kStm32KompaktFirmwaredownload, &kStm32KompaktFirmwaredownloadCan})
        for (int k : {1, f->teile / 2, f->teile}) faelle.push_back({f, k, 52, 7});
    return faelle;
}();

INSTANTIATE_TEST_SUITE_P(Cuts, Stm32CompactFirmwareCutTest,
                         ::testing::ValuesIn(kStm32KompaktSchnittfaelle), testsupport::FallName());

// The STM32 compact firmware ended by Abbruch: the 254 after it resets the link, and the notice
// says the abort with it. The controller stays in its boot loader, whose hello asks for the CAN
// route: the next connect finds it there and says the abort again; the run from there loads the
// whole image and ends the program.
class AbortedStm32CompactDownloadTest : public AbortedDownloadTest {};

TEST_P(AbortedStm32CompactDownloadTest, TheNoticeSaysTheAbortAndTheBootLoadersConnectAgain) {
    const Schnittfall& fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(BisNachDemAbbruch(fall));
    ASSERT_NO_FATAL_FAILURE(F().nachAbbruch(*this));
    firmware::Downloadrahmen& fenster = F().downloadfenster(*this);
    EXPECT_EQ(fenster.StatusBar1.Panel("Spalte1").Text(), T(9, 7));
    EXPECT_TRUE(fenster.Outputwindow.Text().ends_with(T(9, 7) + "\r" + T(52, 7)))
        << fenster.Outputwindow.Text();
    const std::string abbruch = gezeigteMeldungen.empty() ? "" : gezeigteMeldungen[0];
    fenster.abbruch.ClickByUser();

    gezeigteMeldungen.clear();
    Trennen();
    M().State().identity.greetingStatus = 51;
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    EXPECT_TRUE(state::Gesetzt(P().maschine.Stm32KompaktBootloaderModus));
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_EQ(gezeigteMeldungen[0], abbruch);
    ASSERT_NO_FATAL_FAILURE(Stm32KompaktRettungslauf(*this));
}

const Schnittfall kStm32KompaktAbbruchfaelle[] = {
    {&kStm32KompaktFirmwaredownloadAbbruch, 2, 52, 7},
    {&kStm32KompaktFirmwaredownloadAbbruch, kStm32KompaktModulfirmware.bloecke / 2, 52, 7},
};

INSTANTIATE_TEST_SUITE_P(Aborts, AbortedStm32CompactDownloadTest,
                         ::testing::ValuesIn(kStm32KompaktAbbruchfaelle), testsupport::FallName());

// --- the hybrid firmware cut between its two stages --------------------------------------------
// The line cut as the image's header goes out, after the boot loader's end block and the second
// switch into download mode: the controller holds the whole new boot loader and no block of the
// image, and stays in download mode. The run counts as incomplete from the first block of its
// first stage to the image's end block, so the notice names the boot loader's last block and
// says the controller must be loaded again; the next connect says it again until a whole run.
class HybridFirmwareBetweenStagesTest : public CutRunTest {};

const Schreibfenster kHybridFirmwareZwischenDenStufen = [] {
    Schreibfenster zeile = kHybridFirmwaredownload;
    zeile.name = "hybrid firmware download at the image's header";
    zeile.teile = kHybridModulfirmware.bootloaderBloecke;
    // The second header write: the image's, the first opened the boot loader's stage.
    zeile.unterbrechen = [](CutRunTest& t, int) {
        t.M().PullCableAtRequest(2, comm::KommandoSchreibenAnfrage);
    };
    return zeile;
}();

TEST_P(HybridFirmwareBetweenStagesTest, TheBootLoaderIsWholeAndTheRunIsToldAsIncomplete) {
    const Schnittfall& fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(Bereitmachen(fall.k));
    F().schreiben(*this);
    loop.WaitFor(30000);

    const sim::ModuleBootLoader& lader = M().State().moduleBootLoader;
    ASSERT_EQ(lader.closed.size(), 1u);
    EXPECT_EQ(lader.closed[0].node, kHybridModulfirmware.knoten);
    EXPECT_EQ(lader.closed[0].lowest, 0u);
    EXPECT_EQ(lader.closed[0].highest,
              static_cast<std::uint32_t>(kHybridModulfirmware.bootloaderBloecke - 1));
    EXPECT_FALSE(lader.stage.has_value());
    EXPECT_EQ(F().angekommen(*this), 0);
    EXPECT_EQ(M().State().nodes[kHybridModulfirmware.knoten].mode, 2);
    EXPECT_NE(P().verbindung.Online, 1);
    ASSERT_FALSE(gezeigteMeldungen.empty());
    const std::string schnitt = gezeigteMeldungen[0];
    EXPECT_TRUE(IstSchnittmeldung(schnitt, fall.k)) << schnitt;
    EXPECT_EQ(gezeigteMeldungen, (std::vector<std::string>{schnitt, T(37, 1)}));

    gezeigteMeldungen.clear();
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_EQ(gezeigteMeldungen[0], schnitt);
    ASSERT_NO_FATAL_FAILURE(F().vollstaendig(*this));
    gezeigteMeldungen.clear();
    Trennen();
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    EXPECT_FALSE(SchnittmeldungDabei());
}

const Schnittfall kZwischenDenStufenFaelle[] = {
    {&kHybridFirmwareZwischenDenStufen, kHybridModulfirmware.bootloaderBloecke, 52, 7}};

INSTANTIATE_TEST_SUITE_P(Cuts, HybridFirmwareBetweenStagesTest,
                         ::testing::ValuesIn(kZwischenDenStufenFaelle), testsupport::FallName());

// --- the Dravlon firmware stopped by Abbruch on the CAN route ----------------------------------
// The technician stops the library's transfer once the controller has taken `k` blocks. The
// controller keeps them (the library's last one may still come), stays in download mode with its
// firmware incomplete, and the 254 after the Abbruch ends the link with its answer. The window
// says the abort and in red what the controller lacks; its notice, naming the module and the
// share the library last told, stays over the drop and comes again first at the next connect.
// That connect finds the controller answering from its boot loader: the window then names no
// model and offers only the power module. The technician chooses the model, a whole run loads
// the image, and the record is out of the settings before the program ends after its message.
const Schreibfenster kDravlonCandownloadAbbruch = [] {
    Schreibfenster zeile = kDravlonCandownload;
    zeile.unterbrechen = [](CutRunTest& t, int k) {
        t.loop.When(
            [&t, k] {
                return sim::NodeFlash(t.M(), 1, CutRunTest::kDravlonLeistungsmodus).BlockCount() >=
                       static_cast<std::size_t>(k);
            },
            [&t] { t.Dravlondownload().abbruch.ClickByUser(); });
    };
    return zeile;
}();

// The row's run over the CAN library until its end (the Abbruch or the cut) has settled; the
// blocks of the image machine-sim then holds.
int UeberCanBisZumEnde(DravlonCanCutTest& t) {
    t.Bereitmachen(t.GetParam().k);
    if (::testing::Test::HasFatalFailure()) return 0;
    EXPECT_EQ(t.P().verbindung.CanAktiv, state::kWahr);
    t.F().schreiben(t);
    t.loop.WaitFor(15000);
    return t.F().angekommen(t);
}

class DravlonCanAbortTest : public DravlonCanCutTest {
public:
    // The cut and stopped runs as the settings file holds them.
    std::string GespeicherteLaeufe() {
        return platform::SettingsStore(home.path() / "settings")
            .GetSetting(shell::einstellung::kAnwendung, shell::einstellung::kSektion,
                        shell::einstellung::kUnvollstaendigeSchreiblaeufe);
    }
};

const Schnittfall kDravlonCanAbbruchfaelle[] = {
    {&kDravlonCandownloadAbbruch, 20, 52, 7},
    {&kDravlonCandownloadAbbruch, CutRunTest::kDravlonBloecke / 2, 52, 7},
};

TEST_P(DravlonCanAbortTest, TheShareIsToldAsStoppedAndTheRescueRunFromTheBootLoaderLoadsItWhole) {
    const Schnittfall& fall = GetParam();
    const int gehalten = UeberCanBisZumEnde(*this);
    // machine-sim: the blocks before the Abbruch, not the image, download mode kept.
    EXPECT_GE(gehalten, fall.k);
    EXPECT_LT(gehalten, kDravlonBloecke);
    EXPECT_EQ(M().State().moduleBootLoader.incomplete.count(1), 1u);
    EXPECT_EQ(M().State().nodes[1].mode, kDravlonLeistungsmodus);
    EXPECT_NE(P().verbindung.Online, 1);
    // The window: the abort and the red line, never "loaded".
    EXPECT_EQ(Dravlondownload().StatusBar1.Panel("Spalte1").Text(), T(9, 7));
    const std::string ausgabe = Dravlondownload().Outputwindow.Text();
    EXPECT_TRUE(ausgabe.ends_with(T(9, 7) + "\r" + T(52, 7))) << ausgabe;
    EXPECT_EQ(ausgabe.find(T(10, 7)), std::string::npos) << ausgabe;
    // Recorded as stopped, with the share the library told last (the controller may have
    // acknowledged a block after it).
    const state::Schreiblauf* lauf =
        A().Laeufe().Unvollstaendig(Dravlondownload().Name(), -1, state::Schreiblaufart::Download);
    ASSERT_NE(lauf, nullptr);
    EXPECT_TRUE(lauf->abgebrochen);
    EXPECT_EQ(lauf->zaehlart, state::Zaehlart::Prozent);
    EXPECT_LE(lauf->teil, Prozent(gehalten));
    EXPECT_GE(lauf->teil, Prozent(fall.k) - 1);
    const std::string abbruch = T(9, 7) + "\n" + WieWeit(lauf->teil) + "\n" + T(52, 7);
    EXPECT_EQ(gezeigteMeldungen, std::vector<std::string>{abbruch});
    EXPECT_FALSE(Haupt().Label_on_offline.Caption().starts_with(T(5, 1)))
        << Haupt().Label_on_offline.Caption();
    EXPECT_FALSE(GespeicherteLaeufe().empty());
    Dravlondownload().abbruch.ClickByUser();
    EXPECT_FALSE(Dravlondownload().Visible());

    // The next connect: the controller in its boot loader, the notice first.
    gezeigteMeldungen.clear();
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    EXPECT_TRUE(state::Gesetzt(P().maschine.CanBootloaderModus));
    EXPECT_EQ(Haupt().Label_on_offline.Caption(), T(5, 1) + " - " + T(47, 1));
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_EQ(gezeigteMeldungen[0], abbruch);

    // The window names no model and offers only the power module; chosen, the image is listed.
    Dravlondownload().Show();
    EXPECT_EQ(Dravlondownload().Maschinentyp.ListIndex(), -1);
    EXPECT_FALSE(Dravlondownload().UpdateFile.Visible());
    EXPECT_FALSE(Dravlondownload().Bedienteil.Enabled());
    ASSERT_NO_FATAL_FAILURE(DravlonCanfirmwareWaehlen(*this));
    EXPECT_TRUE(Dravlondownload().start.Enabled());
    RettungslaufBisZumProgrammende();
    EXPECT_EQ(GespeicherteLaeufe(), "");
}

INSTANTIATE_TEST_SUITE_P(Aborts, DravlonCanAbortTest, ::testing::ValuesIn(kDravlonCanAbbruchfaelle),
                         testsupport::FallName());

// --- the Dravlon operating panel's firmware cut on the CAN route -------------------------------
// The library carries the panel's image from 10240 on in the controller's graphics mode; the line
// is cut as a block half way arrives. The panel keeps the blocks before it, its program
// incomplete, while the controller's own firmware stays whole: the next connect finds the
// Dravlon as before, says the cut first, and a whole run of the panel's image ends the telling.

constexpr int kBedienteilErsterBlock = 10240;
constexpr std::uint8_t kBedienteilModus = 8;

void DravlonBedienteilWaehlen(CutRunTest& t) {
    ASSERT_NO_FATAL_FAILURE(
        t.Bereitlegen("dravlon/t13n/firmware/CAN", "probe.B_hex", CutRunTest::Dravlonabbild()));
    ASSERT_NO_FATAL_FAILURE(t.DravlondateiWaehlen(true));
}

// The blocks of the image the panel's program area holds.
int BedienteilbloeckeGenommen(CutRunTest& t) {
    return t.DravlonbloeckeGenommen(kBedienteilModus, kBedienteilErsterBlock);
}

constexpr Downloadart kDravlonBedienteilCanArt{
    [](CutRunTest& t) -> firmware::Downloadrahmen& { return t.Dravlondownload(); },
    &DravlonBedienteilWaehlen, kBedienteilErsterBlock, &BedienteilbloeckeGenommen,
    [](CutRunTest& t) {
        return BedienteilbloeckeGenommen(t) == CutRunTest::kDravlonBloecke &&
               t.M().State().moduleBootLoader.incompletePanel.empty();
    }};
const Schreibfenster kDravlonBedienteilCandownload = Downloadzeile<kDravlonBedienteilCanArt>(
    "Dravlon operating panel firmware on the CAN route", sim::Family::Dravlon, 30,
    Anschluss::Seriell, CutRunTest::kDravlonBloecke);

class DravlonPanelCanCutTest : public DravlonCanCutTest {
public:
    std::string PanelSchnitt(int prozent) {
        return T(37, 1) + "\n" + Dravlondownload().Caption() + " - " +
               Dravlondownload().Bedienteil.Caption() + ": " + std::to_string(prozent) + " %\n" +
               T(52, 7);
    }
};

const Schnittfall kDravlonBedienteilCanfaelle[] = {
    {&kDravlonBedienteilCandownload, CutRunTest::kDravlonBloecke / 2, 52, 7},
};

TEST_P(DravlonPanelCanCutTest, ThePanelKeepsItsBlocksAndTheNextConnectSaysItUntilAWholeRun) {
    const Schnittfall& fall = GetParam();
    const int gehalten = UeberCanBisZumEnde(*this);
    // machine-sim: the panel holds the blocks before the cut, its program incomplete; the
    // controller's own firmware is whole, the node still in graphics mode.
    EXPECT_EQ(gehalten, fall.k - 1);
    EXPECT_EQ(M().State().moduleBootLoader.incompletePanel.count(1), 1u);
    EXPECT_TRUE(M().State().moduleBootLoader.incomplete.empty());
    EXPECT_EQ(M().State().nodes[1].mode, kBedienteilModus);
    EXPECT_NE(P().verbindung.Online, 1);
    // Told first as the line's cut, naming the panel and its share; then the lost link alone.
    const int prozent = Prozent(gehalten);
    const std::string schnitt = PanelSchnitt(prozent);
    EXPECT_EQ(gezeigteMeldungen, (std::vector<std::string>{schnitt, T(37, 1)}));
    const std::string ausgabe = Dravlondownload().Outputwindow.Text();
    EXPECT_EQ(ausgabe.find(T(10, 7)), std::string::npos) << ausgabe;

    // The next connect finds the Dravlon as before and says the cut first.
    gezeigteMeldungen.clear();
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    EXPECT_FALSE(state::Gesetzt(P().maschine.CanBootloaderModus));
    EXPECT_EQ(P().maschine.Maschinentyp, 30);
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_EQ(gezeigteMeldungen[0], schnitt);

    // A whole run of the panel's image ends it: the next connect says nothing of it.
    ASSERT_NO_FATAL_FAILURE(F().vollstaendig(*this));
    EXPECT_TRUE(M().State().moduleBootLoader.incompletePanel.empty());
    gezeigteMeldungen.clear();
    Trennen();
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    EXPECT_FALSE(SchnittmeldungDabei());
}

// The power module's image is a target of its own: loaded whole after the panel's cut, it leaves
// the panel incomplete, and the next connect still says the panel's cut.
TEST_P(DravlonPanelCanCutTest, AWholeRunOfThePowerModuleLeavesThePanelsCutToldAgain) {
    UeberCanBisZumEnde(*this);
    ASSERT_FALSE(gezeigteMeldungen.empty());
    const std::string schnitt = gezeigteMeldungen[0];
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());

    ASSERT_NO_FATAL_FAILURE(DravlonCanfirmwareWaehlen(*this));
    DownloadVollenden(Dravlondownload());
    EXPECT_TRUE(kDravlonCandownloadArt.ganz(*this));
    EXPECT_EQ(M().State().moduleBootLoader.incompletePanel.count(1), 1u);
    gezeigteMeldungen.clear();
    Trennen();
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_EQ(gezeigteMeldungen[0], schnitt);
}

INSTANTIATE_TEST_SUITE_P(CanCuts, DravlonPanelCanCutTest,
                         ::testing::ValuesIn(kDravlonBedienteilCanfaelle), testsupport::FallName());

}  // namespace
