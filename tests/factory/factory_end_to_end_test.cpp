// The real program against machine-sim on a pseudo-terminal linked as COM1, a standard machine:
// connect, archive every module into a new folder, load the archive back. Real time, every wait
// bounded.
#include <chrono>
#include <filesystem>

#include "factory/factory_windows.h"
#include "factory/frm_werkparameter.h"
#include "platform/host_files.h"
#include "shell/frm_file_save_open.h"
#include "tests/shell/real_program.h"
#include "ui/loop.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(FactoryEndToEndTest, ArchivesAStandardMachineAndLoadsTheArchiveBack) {
    endtoend::EchtesProgramm programm({"--com", "1", "--family", "standard"});
    ASSERT_TRUE(programm.bereit);
    factory::WerkparameterFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(programm.anwendung.P().verbindung.Online, 1);

    const fs::path ordner = programm.zuhause.path() /
                            "drive_c/Quorvell/Zorvik_Service/maschinendaten/Modul_PIC18/"
                            "tv260_470/modulparameter/E1";
    fs::create_directories(ordner);
    shell::Anwendung& a = programm.anwendung;
    const auto nehmen = [&] {
        programm.schleife.When(
            [&a] {
                return a.Erstellt<shell::File_SaveOpen>() &&
                       a.Fenster<shell::File_SaveOpen>().Visible();
            },
            [&a] {
                shell::File_SaveOpen& w = a.Fenster<shell::File_SaveOpen>();
                const std::string pfad = w.AktOrdner() + "E1\\";
                if (w.PathTree.SelectedItem())
                    w.PathTree.ExpandByUser(w.PathTree.SelectedItem()->Key());
                w.PathTree.ClickNode(w.Knotenschluessel(pfad));
                w.CmdSaveOpen.ClickByUser();
            });
    };
    auto& w = a.Fenster<factory::frmWerkparameter>();
    w.Show();
    programm.schleife.DoEvents();
    const auto start = std::chrono::steady_clock::now();
    nehmen();
    w.Command[2].ClickByUser();
    EXPECT_EQ(w.Statuszeile.Caption(), a.P().texte.Texte[16][16]);
    for (const char* e : {"cpu", "fahr", "cl1", "zub"})
        EXPECT_EQ(fs::file_size(ordner / (std::string("archiv.") + e)), 32u) << e;

    nehmen();
    w.Command[1].ClickByUser();
    EXPECT_EQ(w.Statuszeile.Caption(), a.P().texte.Texte[13][16]);
    EXPECT_EQ(w.Statuszeile.BackColor(), factory::Werkparameterfenster::kGruen);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
    programm.sim.Stop();
}

}  // namespace
