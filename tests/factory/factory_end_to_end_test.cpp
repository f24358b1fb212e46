// The real program against machine-sim on a pseudo-terminal linked as COM1, a standard machine:
// connect, archive every module into a new folder, change a value on the machine, load the
// archive back and see the value restored. Real time, every wait bounded.
#include <chrono>
#include <filesystem>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "factory/factory_windows.h"
#include "factory/frm_werkparameter.h"
#include "platform/host_files.h"
#include "shell/frm_file_save_open.h"
#include "state/programm.h"
#include "tests/shell/real_program.h"
#include "ui/loop.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(FactoryEndToEndTest, ArchivesAStandardMachineAndLoadingTheArchiveRestoresAChangedValue) {
    endtoend::EchtesProgramm programm({"--com", "1", "--family", "standard"});
    ASSERT_TRUE(programm.bereit);
    factory::WerkparameterFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(programm.anwendung.P().verbindung.Online, 1);

    const fs::path modellordner = programm.zuhause.path() /
                                  "drive_c/Quorvell/Zorvik_Service/maschinendaten/Modul_PIC18/"
                                  "tv260_470/modulparameter";
    shell::Anwendung& a = programm.anwendung;
    state::Programm& p = a.P();
    // Arms the chooser's answer for one command and returns at once, so it is called before each
    // click. The folder is made first, since the chooser can only offer what exists.
    const auto nehmen = [&](const std::string& name) {
        fs::create_directories(modellordner / name);
        programm.schleife.When(
            [&a] {
                // The second half is asked only once the window has been created.
                return a.Erstellt<shell::File_SaveOpen>() &&
                       a.Fenster<shell::File_SaveOpen>().Visible();
            },
            [&a, name] {
                shell::File_SaveOpen& w = a.Fenster<shell::File_SaveOpen>();
                const std::string pfad = w.AktOrdner() + name + "\\";
                // Expanding the selected node first brings the sub-folders into the tree, so that
                // the new folder has a node whose key can be looked up.
                if (w.PathTree.SelectedItem())
                    w.PathTree.ExpandByUser(w.PathTree.SelectedItem()->Key());
                w.PathTree.ClickNode(w.Knotenschluessel(pfad));
                w.CmdSaveOpen.ClickByUser();
            });
    };
    const auto archiv = [&](const std::string& name) {
        return platform::ReadFileBytes(modellordner / name / "archiv.fahr").value;
    };
    auto& w = a.Fenster<factory::frmWerkparameter>();
    w.Show();
    programm.schleife.DoEvents();
    const auto start = std::chrono::steady_clock::now();
    nehmen("E1");
    w.Command[2].ClickByUser();
    EXPECT_EQ(w.Statuszeile.Caption(), p.texte.Texte[16][16]);
    // These files hold 32 bytes without a checksum byte, unlike the 33 of a hybrid module.
    for (const char* e : {"cpu", "fahr", "cl1", "zub"})
        EXPECT_EQ(fs::file_size(modellordner / "E1" / (std::string("archiv.") + e)), 32u) << e;
    const platform::Bytes gesichert = archiv("E1");
    // The size is settled before byte 5 is read below.
    ASSERT_EQ(gesichert.size(), 32u);

    // A value of the drive module changes on the machine after the archive was written.
    constexpr std::uint8_t kStelle = 5;
    const std::uint8_t neu[] = {static_cast<std::uint8_t>(gesichert[kStelle] ^ 0x5A)};
    // An emergency stop bounds the wait for the write; it is cancelled as soon as the wait is
    // over, so that it cannot strike during the later commands.
    const auto bremse = programm.NotbremseSetzen(20000);
    // The write goes through the program's own mailbox to module 1, whose archive file is
    // archiv.fahr, and only counts once it was accepted.
    ASSERT_EQ(comm::SchreibenPosten(p, comm::KommandoSchreibenAnfrage, 1, kStelle, neu),
              comm::Postergebnis::Gepostet);
    // Waits for the write command with its follow-up steps and the mailbox's finished flag;
    // archiving earlier could still catch the old value.
    const comm::Wartebedingung geschrieben{
        comm::Kommandocodes::MitFolgeschritten(comm::KommandoSchreibenAnfrage),
        &p.postfach.SchreibFertig,
        {}};
    EXPECT_EQ(comm::KommandoAbwarten(p, programm.schleife, geschrieben),
              comm::Warteergebnis::Fertig);
    programm.schleife.Cancel(bremse);
    // This second archive proves that the change reached the machine. Without it, the restored
    // value at the end could simply be one that never changed.
    nehmen("E2");
    w.Command[2].ClickByUser();
    ASSERT_EQ(archiv("E2").size(), 32u);
    EXPECT_EQ(archiv("E2")[kStelle], neu[0]);

    // Loading the first archive back restores it.
    nehmen("E1");
    w.Command[1].ClickByUser();
    EXPECT_EQ(w.Statuszeile.Caption(), p.texte.Texte[13][16]);
    EXPECT_EQ(w.Statuszeile.BackColor(), factory::Werkparameterfenster::kGruen);
    // A third archive reads the machine again, so the comparison judges what the drive now holds
    // and not just the success message.
    nehmen("E3");
    w.Command[2].ClickByUser();
    EXPECT_EQ(archiv("E3"), gesichert);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
    programm.sim.Stop();
}

}  // namespace
