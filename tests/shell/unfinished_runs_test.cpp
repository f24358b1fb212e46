// Writes the line cuts, against the simulated machine on the virtual clock: one table of the
// windows that write into the machine piece by piece (editors, a download, a factory archive
// loaded back), each cut at a chosen step (the first piece, one in the middle, the last). For
// each: what the machine then holds (from the simulator's state), what the technician is told
// (a notice of its own before the lost-link message, naming the piece and what the machine
// holds), what the next opening of the editor or the next connect says, and that a run of the
// same kind that completes ends the telling.
#include "shell/unfinished_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "factory/frm_werkparameter.h"
#include "firmware/firmware_windows.h"
#include "firmware/image/intel_hex_conversion.h"
#include "firmware/servicemodule/frm_servicemodul_update.h"
#include "firmware/standard/frm_software_update.h"
#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"
#include "parameter/frm_kompakt_parameter.h"
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
#include "parameter/frm_parameter_auswahl.h"
#include "parameter/frm_parameter_modul.h"
#include "parameter/parameter_windows.h"
#include "platform/host_files.h"
#include "sim/block_checks.h"
#include "sim/block_commands.h"
#include "sim/boot_loader.h"
#include "sim/modes.h"
#include "sim/single_controller_hooks.h"
#include "state/programm.h"
#include "tests/factory/factory_rig.h"
#include "tests/firmware/download_rig.h"
#include "tests/support/case_names.h"
#include "tests/support/connectable_families.h"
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
}

class CutRunTest;

// Where the cut is told again: at the editor's next opening, or at the next connect.
enum class Wiederholung { Oeffnen, Verbinden };

// A window that writes piece by piece, as the table drives it.
// How the technician connects the machine.
enum class Anschluss {
    Bibliothek,  // the computer picture on the library's serial route
    Kopfgruss,   // so, with the STM32 head's greeting 1
    Seriell,     // a single controller on COM1: the family scroll bar, the computer picture
    // The service module on COM1 in place of a machine: its update asks for no link, and a
    // standard machine takes its place on the line for the next connect.
    Servicemodul,
};

struct Schreibfenster {
    const char* name;
    sim::Family familie;
    int typ;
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
        : ProgrammRig(f.familie, f.typ >= 0 ? std::optional<int>(f.typ) : std::nullopt,
                      SchreibendeFensterRegistrieren, testsupport::Leitungen::BeideBibliotheken) {
        // COM1 and the CAN library's stand-in reach a single controller on one line.
        if (f.anschluss == Anschluss::Seriell) {
            M().State().identity.route.quietMs = sim::kOneLineRouteQuietMs;
            // A head software that takes service mode by its command word, without prompts.
            sim::SetHeadSoftware(M(), 40);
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
        // A download row sends the image twice, at the line's pace.
        loop.SetVirtualBudget(3 * kBudgetMs);
    }
    const Schreibfenster& F() const { return *GetParam().fenster; }

    void Verbinden() {
        switch (F().anschluss) {
            case Anschluss::Bibliothek: SeriellVerbinden(); return;
            case Anschluss::Kopfgruss: KopfSeriellVerbinden(); return;
            case Anschluss::Seriell:
            case Anschluss::Servicemodul: break;
        }
        A().Start();
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        ASSERT_EQ(ports.SetCommPort(1), 0);
        if (F().anschluss == Anschluss::Servicemodul) return;
        Haupt().VScroll.SetValue(kKompaktPosition);
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitUntil([this] { return P().verbindung.Online == 1 && P().postfach.Kommando == 0; });
        ASSERT_EQ(P().verbindung.Online, 1);
    }
    // The compact family's place on the main window's family scroll bar.
    static constexpr int kKompaktPosition = 2;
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
        if (!stattModul) {
            const testsupport::Verbindungsfall standard{"standard", sim::Family::Standard, 0, 0};
            stattModul = std::make_unique<testsupport::Simulierte>(loop, platform::LineModel{},
                                                                   standard.familie, standard.typ);
            standard.MaschineEinrichten(stattModul->maschine);
        }
        ports.Anschliessen(1, stattModul->WerkzeugEnde());
        Haupt().VScroll.SetValue(0);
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
        return std::ranges::any_of(gezeigteMeldungen,
                                   [this](const std::string& m) { return m.starts_with(T(37, 1) + "\n"); });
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

    Bytes vorher;                     // what the machine held before the write
    std::vector<Bytes> archiviert;    // the factory archive's blocks as the machine held them
    std::string zaehlwort;
    fs::path archivordner;

    // The compact controller's block: a changed byte in its first and in its last piece; the
    // service-mode word goes out before them by the same command.
    static constexpr int kKompaktGeaendert[] = {0, 60};
    static constexpr int kKompaktSchreiben = 13;
    parameter::kompaktParameter& Kompakteditor() {
        return A().Fenster<parameter::kompaktParameter>();
    }
    void KompaktblockAendern() {
        for (int i : kKompaktGeaendert) P().abbilder.KompaktWerte[static_cast<std::size_t>(i)] ^= 1;
    }
    void KompakteditorOeffnen() {
        Haupt().mnukompaktmodparameter.ClickByUser();
        loop.WaitUntil([this] { return !Kompakteditor().VorgangLaeuft; });
    }

    M_KopfSTM32_Parameter_Modul& Kopfeditor() { return A().Fenster<M_KopfSTM32_Parameter_Modul>(); }
    frmparameter_modul& Standardeditor() { return A().Fenster<frmparameter_modul>(); }
    firmware::frmSoftwareUpdate& Download() { return A().Fenster<firmware::frmSoftwareUpdate>(); }
    factory::frmWerkparameter& Werk() { return A().Fenster<factory::frmWerkparameter>(); }

    void KopfeditorOeffnen() {
        ASSERT_NO_FATAL_FAILURE(Waehlen<M_KopfSTM32_Parameter_Auswahl>(1));
        loop.WaitUntil([this] { return !Kopfeditor().VorgangLaeuft; });
    }
    void KopfblockAendern() {
        for (int z : kKopfGeaendert) ++Wert(z, 1);
    }
    void StandardeditorOeffnen() {
        ASSERT_NO_FATAL_FAILURE(Waehlen<frmparameter_auswahl>(kFahrmodul));
        loop.WaitUntil([this] { return !Standardeditor().VorgangLaeuft; });
    }
    void FahrwertAendern() { Wert(5, kFahrmodul) = static_cast<std::uint8_t>(Wert(5, kFahrmodul) + 2); }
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
        const int i = Download().UpdateFile.FindItem("kopf.PIC");
        ASSERT_GE(i, 0);
        Download().UpdateFile.ClickItem(i);
    }
    Bytes Archivblock(std::uint8_t modul) { return M().Module(modul).Read8(0, 32); }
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
    void KabelZiehenBeiBlock(int adresse) {
        sim::ArmBlockFault(M(), sim::BlockFault{sim::BlockFaultKind::PullCable,
                                                static_cast<std::uint16_t>(adresse), 1});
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
        const fs::path ordner = fs::path(A().HostPfad(P().pfade.MaschinendatenPfad)) /
                                "module" / "servicemodul" / "firmware";
        fs::create_directories(ordner);
        ASSERT_TRUE(platform::WriteFileAtomic(
                        ordner / "modul.PIC",
                        testsupport::DownloadRig::Abbild(firmware::ImageKind::ServiceConventional))
                        .ok());
        ModulhinweiseQuittieren();
        Servicemodul().Show();
        Servicemodul().TypServmodulNoCan.ClickByUser();
        const int i = Servicemodul().UpdateFile.FindItem("modul.PIC");
        ASSERT_GE(i, 0);
        Servicemodul().UpdateFile.ClickItem(i);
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
    void ArchivLaden() {
        OrdnerNehmen(Modellordner("Modul_PIC18/tv260_470"), "A1");
        Werk().Command[1].ClickByUser();
    }
};

const Schreibfenster kKopfeditor{
    "STM32 head editor", sim::Family::Stm32Head, 150, Anschluss::Kopfgruss, 5,
    Wiederholung::Oeffnen,
    [](CutRunTest& t) {
        t.zaehlwort = t.T(66, 1);
        t.KopfeditorOeffnen();
        t.vorher = t.M().Module(1).Read16(0, 264);
        t.KopfblockAendern();
    },
    [](CutRunTest& t, int k) { t.M().PullCableAtRequest(k, comm::KommandoSchreiben16Anfrage); },
    [](CutRunTest& t) { t.Kopfeditor().WriteMaschine.ClickByUser(); },
    [](CutRunTest& t) {
        const Bytes jetzt = t.M().Module(1).Read16(0, 264);
        return static_cast<int>(std::ranges::count_if(CutRunTest::kKopfGeaendert, [&](int z) {
            return jetzt[static_cast<std::size_t>(z)] != t.vorher[static_cast<std::size_t>(z)];
        }));
    },
    [](CutRunTest& t) { t.KopfeditorOeffnen(); },
    [](CutRunTest& t) -> const ui::Label* { return &t.Kopfeditor().Statuszeile; },
    [](CutRunTest& t) {
        t.KopfblockAendern();
        t.Kopfeditor().WriteMaschine.ClickByUser();
        EXPECT_EQ(t.Kopfeditor().Statuszeile.Caption(), t.T(21, 6));
        t.Kopfeditor().Abbruch.ClickByUser();
    },
};

const Schreibfenster kStandardeditor{
    "standard editor", sim::Family::Standard, 0, Anschluss::Bibliothek, 1, Wiederholung::Oeffnen,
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
    [](CutRunTest& t) -> const ui::Label* { return &t.Standardeditor().Statuszeile; },
    [](CutRunTest& t) {
        t.FahrwertAendern();
        t.Standardeditor().WriteMaschine.ClickByUser();
        EXPECT_EQ(t.Standardeditor().Statuszeile.Caption(), t.T(21, 6));
        t.Standardeditor().Abbruch.ClickByUser();
    },
};

const Schreibfenster kKompakteditor{
    "compact editor", sim::Family::Compact, 20, Anschluss::Seriell, 2, Wiederholung::Oeffnen,
    [](CutRunTest& t) {
        t.zaehlwort = t.T(66, 1);
        t.KompakteditorOeffnen();
        t.vorher = t.M().Module(1).Read8(16, 64);
        t.KompaktblockAendern();
    },
    [](CutRunTest& t, int k) { t.M().PullCableAtRequest(k + 1, CutRunTest::kKompaktSchreiben); },
    [](CutRunTest& t) { t.Kompakteditor().WriteMaschine.ClickByUser(); },
    [](CutRunTest& t) {
        const Bytes jetzt = t.M().Module(1).Read8(16, 64);
        return static_cast<int>(std::ranges::count_if(CutRunTest::kKompaktGeaendert, [&](int i) {
            return jetzt[static_cast<std::size_t>(i)] != t.vorher[static_cast<std::size_t>(i)];
        }));
    },
    [](CutRunTest& t) { t.KompakteditorOeffnen(); },
    [](CutRunTest& t) -> const ui::Label* { return &t.Kompakteditor().Statuszeile; },
    [](CutRunTest& t) {
        t.KompaktblockAendern();
        t.Kompakteditor().WriteMaschine.ClickByUser();
        EXPECT_EQ(t.Kompakteditor().Statuszeile.Caption(), t.T(21, 6));
        t.Kompakteditor().Abbruch.ClickByUser();
    },
};

const Schreibfenster kKopfdownload{
    "standard head download", sim::Family::Standard, 0, Anschluss::Bibliothek,
    CutRunTest::kDownloadBloecke,
    Wiederholung::Verbinden,
    [](CutRunTest& t) {
        t.zaehlwort = t.T(7, 7);
        t.DownloadWaehlen();
    },
    [](CutRunTest& t, int k) { t.KabelZiehenBeiBlock(CutRunTest::kErsterBlock + k - 1); },
    [](CutRunTest& t) { t.Download().start.ClickByUser(); },
    [](CutRunTest& t) {
        return static_cast<int>(t.M().State().bootLoader.Taken().size());
    },
    [](CutRunTest&) {},
    [](CutRunTest&) -> const ui::Label* { return nullptr; },
    [](CutRunTest& t) {
        t.M().State().blocks.faults.clear();
        t.DownloadWaehlen();
        t.Download().start.ClickByUser();
        EXPECT_EQ(t.Download().StatusBar1.Panel("Spalte1").Text(), t.T(10, 7));
        EXPECT_TRUE(t.M().State().bootLoader.Flash(sim::FlashTarget::Head).EndBlockTaken());
        t.Download().Fertig.ClickByUser();
        // The head's restart wait, its greeting and the detection after it.
        t.loop.WaitFor(45000);
    },
};

const Schreibfenster kWerkarchiv{
    "factory archive load", sim::Family::Standard, 0, Anschluss::Bibliothek, 6,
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
    [](CutRunTest&) {},
    [](CutRunTest&) -> const ui::Label* { return nullptr; },
    [](CutRunTest& t) {
        t.Werk().Show();
        t.loop.DoEvents();
        t.ArchivLaden();
        EXPECT_EQ(t.Werk().Statuszeile.Caption(), t.T(13, 16));
        t.Werk().Hide();
    },
};

// The service module's update, which runs with no machine online: the line cut in the
// application's pass. The next connect (of a machine in its place) says it.
const Schreibfenster kServicemodul{
    "service module update", sim::Family::ServiceModule, -1, Anschluss::Servicemodul,
    CutRunTest::kModulAnwendungBloecke, Wiederholung::Verbinden,
    [](CutRunTest& t) {
        t.zaehlwort = t.T(7, 7);
        t.ServicemodulWaehlen();
    },
    [](CutRunTest& t, int k) { t.KabelZiehenBeiBlock(CutRunTest::kModulBootloaderBloecke + k - 1); },
    [](CutRunTest& t) { t.Servicemodul().start.ClickByUser(); },
    [](CutRunTest& t) { return t.ModulAnwendungAngekommen(); },
    [](CutRunTest&) {},
    [](CutRunTest&) -> const ui::Label* { return nullptr; },
    [](CutRunTest& t) {
        // The machine off the line and the module back on it; its window opened afresh.
        t.Trennen();
        t.ports.Anschliessen(1, t.maschine.WerkzeugEnde());
        t.M().State().blocks.faults.clear();
        t.Servicemodul().abbruch.ClickByUser();
        t.ServicemodulWaehlen();
        t.Servicemodul().start.ClickByUser();
        EXPECT_EQ(t.Servicemodul().StatusBar1.Panel("Spalte1").Text(), t.T(10, 7));
        EXPECT_EQ(t.ModulAnwendungAngekommen(), CutRunTest::kModulAnwendungBloecke);
        t.Servicemodul().Fertig.ClickByUser();
    },
};

const Schnittfall kSchnittfaelle[] = {
    {&kKopfeditor, 1, 68, 1},
    {&kKopfeditor, 3, 68, 1},
    {&kKopfeditor, 5, 69, 1},  // the last piece: it may have arrived
    {&kStandardeditor, 1, 69, 1},
    {&kKompakteditor, 1, 68, 1},
    {&kKompakteditor, 2, 69, 1},
    {&kKopfdownload, 1, 52, 7},
    {&kKopfdownload, CutRunTest::kDownloadBloecke / 2, 52, 7},
    {&kKopfdownload, CutRunTest::kDownloadBloecke, 52, 7},
    {&kWerkarchiv, 2, 68, 1},
    {&kWerkarchiv, 4, 68, 1},
    {&kWerkarchiv, 6, 68, 1},
    {&kServicemodul, 1, 52, 7},
    {&kServicemodul, 400, 52, 7},
};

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
    // Told first, in a notice of its own; the lost-link message, where the drop shows one,
    // came after it, and nothing else.
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_TRUE(IstSchnittmeldung(gezeigteMeldungen[0], fall.k)) << gezeigteMeldungen[0];
    EXPECT_LE(gezeigteMeldungen.size(), 2u);
    for (std::size_t i = 1; i < gezeigteMeldungen.size(); ++i)
        EXPECT_EQ(gezeigteMeldungen[i], T(37, 1));

    // The next opening (an editor) or the next connect says it again, before anything else.
    gezeigteMeldungen.clear();
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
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
        EXPECT_EQ(F().statuszeile(*this)->Caption(), T(18, 6));
    } else {
        Trennen();
        ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    }
    EXPECT_FALSE(SchnittmeldungDabei());
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutRunTest, ::testing::ValuesIn(kSchnittfaelle),
                         testsupport::FallName());

// --- a download ended by Abbruch --------------------------------------------------------------
// The line stays; the controller keeps the blocks before the Abbruch and stays in its boot
// loader. The window says so in red, and the next connect says it again as after a cut (its
// first line the abort's) until a run of the same kind completes.

// The standard head's download: Abbruch once block `k` is on its way.
const Schreibfenster kKopfdownloadAbbruch{
    "standard head download", kKopfdownload.familie, kKopfdownload.typ,
    kKopfdownload.anschluss, kKopfdownload.teile, Wiederholung::Verbinden,
    kKopfdownload.vorbereiten,
    [](CutRunTest& t, int k) {
        t.loop.When(
            [&t, k] {
                const auto& lauf = t.P().schreiblaeufe.laufend;
                return lauf && lauf->teil >= k;
            },
            [&t] { t.Download().abbruch.ClickByUser(); });
    },
    kKopfdownload.schreiben, kKopfdownload.angekommen, kKopfdownload.wiederOeffnen,
    kKopfdownload.statuszeile, kKopfdownload.vollstaendig,
};

class AbortedDownloadTest : public CutRunTest {};

const Schnittfall kAbbruchfaelle[] = {
    {&kKopfdownloadAbbruch, 1, 52, 7},
    {&kKopfdownloadAbbruch, CutRunTest::kDownloadBloecke / 2, 52, 7},
};

TEST_P(AbortedDownloadTest, TheWindowSaysTheFlashIsIncompleteAndTheNextConnectAgain) {
    const Schnittfall& fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(Bereitmachen(fall.k));
    F().schreiben(*this);
    loop.WaitFor(5000);

    // The machine holds the blocks before the Abbruch (the one on its way may have arrived),
    // not the whole image, and stays in its boot loader; the link stands and nobody was told
    // anything in a box.
    EXPECT_GE(F().angekommen(*this), fall.k - 1);
    EXPECT_LE(F().angekommen(*this), fall.k);
    EXPECT_FALSE(M().State().bootLoader.Flash(sim::FlashTarget::Head).EndBlockTaken());
    EXPECT_TRUE(sim::mode::InBootLoader(M()));
    EXPECT_EQ(P().verbindung.Online, 1);
    EXPECT_TRUE(gezeigteMeldungen.empty());
    // The window: the abort, and in red that the controller must be loaded again.
    EXPECT_EQ(Download().StatusBar1.Panel("Spalte1").Text(), T(9, 7));
    const std::string ausgabe = Download().Outputwindow.Text();
    EXPECT_TRUE(ausgabe.ends_with(T(9, 7) + "\r" + T(52, 7))) << ausgabe;
    Download().abbruch.ClickByUser();
    EXPECT_FALSE(Download().Visible());

    // The next connect says it again, before anything else: what ended the run, the block on
    // its way, what the controller holds.
    Trennen();
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    ASSERT_FALSE(gezeigteMeldungen.empty());
    const std::string& meldung = gezeigteMeldungen[0];
    EXPECT_TRUE(meldung.starts_with(T(9, 7) + "\n")) << meldung;
    EXPECT_NE(meldung.find(Zaehler(fall.k)), std::string::npos) << meldung;
    EXPECT_TRUE(meldung.ends_with("\n" + T(52, 7))) << meldung;

    // A run of the same kind that completes ends it.
    ASSERT_NO_FATAL_FAILURE(F().vollstaendig(*this));
    gezeigteMeldungen.clear();
    Trennen();
    ASSERT_NO_FATAL_FAILURE(NeuVerbinden());
    EXPECT_TRUE(std::ranges::none_of(gezeigteMeldungen, [this](const std::string& m) {
        return m.starts_with(T(9, 7) + "\n");
    }));
}

INSTANTIATE_TEST_SUITE_P(Aborts, AbortedDownloadTest, ::testing::ValuesIn(kAbbruchfaelle),
                         testsupport::FallName());

}  // namespace
