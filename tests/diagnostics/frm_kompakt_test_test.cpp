// The communication test against simulated compact and hybrid controllers on COM1, on the
// virtual clock: the identification after the engine reset, a write of block fields read back,
// the cycle counter, and the poll tick that runs again after closing.
#include "diagnostics/frm_kompakt_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "diagnostics/diagnostics_windows.h"
#include "platform/host_files.h"
#include "shell/application.h"
#include "sim/machine_state.h"
#include "sim/module_boot_loader.h"
#include "tests/parameter/parameter_program.h"
#include "tests/support/port_board.h"
#include "tests/support/program_rig.h"

namespace {

using diagnostics::KompaktTest;

struct KompaktSchreibung {
    int adresse = 0;
    std::vector<std::uint8_t> daten;
    bool operator==(const KompaktSchreibung&) const = default;
};

// Brings a program online with a compact or hybrid controller on COM1 and records its 8-bit
// writes. The connection is made in the constructor, so each test starts with a standing link.
class KompaktTestRig : public testsupport::ProgrammRig {
public:
    explicit KompaktTestRig(sim::Family familie)
        : ProgrammRig(familie, std::nullopt, diagnostics::DiagnoseFensterRegistrieren) {
        sim::AddWriteObserver(M().State(), [this](std::uint8_t, bool sechzehn,
                                                  std::uint16_t adresse, const sim::Bytes& d) {
            // 16-bit writes and writes to address 2 are left out, so a test cannot check those
            // through this list. It is not cleared after connecting, unlike the machine's own
            // logs.
            if (!sechzehn && adresse != 2) schreibungen.push_back({adresse, d});
        });
        A().Start();
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        // EXPECT instead of ASSERT, because the ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_EQ(ports.SetCommPort(1), 0);
        // Position 1 is the hybrid; anything else is connected as compact, so a further family
        // would need its own position here.
        Haupt().VScroll.SetValue(familie == sim::Family::Hybrid ? 1 : 2);
        Haupt().DisplayComputer[0].ClickByUser();
        // The mailbox must be empty as well, or a late command of the connection would appear in
        // the cleared log.
        loop.WaitUntil([this] { return P().verbindung.Online == 1 && P().postfach.Kommando == 0; });
        EXPECT_EQ(P().verbindung.Online, 1);
        M().ClearLogs();
    }

    // Opens the window by name, as the tests do, and waits for the identification to end.
    KompaktTest& Oeffnen() {
        KompaktTest& f = A().Fenster<KompaktTest>();
        f.Show();
        // Either text ends the wait, the one for success and the one for no controller found. A
        // return therefore does not prove an identification; a test that needs it checks the
        // caption.
        loop.WaitUntil([&f] {
            const std::string s = f.LabelStatus.Caption();
            return s.find("abgeschlossen") != std::string::npos ||
                   s.find("keine") != std::string::npos;
        });
        return f;
    }

    // Command codes in the order received, including the repeated ones, so that tests can check
    // both sequence and number.
    std::vector<std::uint8_t> Befehle() const {
        std::vector<std::uint8_t> b;
        for (const sim::Request& r : maschine.maschine.Requests()) b.push_back(r.command);
        return b;
    }

    // A file below the machine-data folder, with bytes n * 7 + saat.
    platform::Bytes Datei(const std::string& ordner, const std::string& name, std::size_t laenge,
                          int saat) {
        platform::Bytes b(laenge);
        // The cast wraps at 256: with saat 3, byte 36 is 255 and byte 37 is 6. As 7 is odd, no
        // value repeats within 256 bytes, so a swapped or shifted block shows up. Different seeds
        // keep the files apart.
        for (std::size_t i = 0; i < laenge; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + saat);
        const std::filesystem::path pfad =
            std::filesystem::path(A().HostPfad(P().pfade.MaschinendatenPfad)) / ordner;
        std::filesystem::create_directories(pfad);
        EXPECT_TRUE(platform::WriteFileAtomic(pfad / name, b).ok());
        return b;
    }

    testsupport::Portfeld ports;
    std::vector<KompaktSchreibung> schreibungen;
};

// Runs the same tests on both single controllers; the parameter is the simulated family.
class KompaktTestFamilien : public ::testing::TestWithParam<sim::Family> {};

TEST_P(KompaktTestFamilien, ResetsTheEngineAndIdentifiesTheSingleController) {
    KompaktTestRig r(GetParam());
    KompaktTest& f = r.Oeffnen();
    EXPECT_EQ(f.LabelStatus.Caption(), "Adressierung Singlesteuerung abgeschlossen");
    // The hello goes out before the identification request.
    const std::vector<std::uint8_t> b = r.Befehle();
    const auto hallo = std::find(b.begin(), b.end(), 230);
    ASSERT_NE(hallo, b.end());
    // The search for 250 starts at the hello, not at the beginning, and so checks the order as
    // well as the presence.
    EXPECT_NE(std::find(hallo, b.end(), 250), b.end());
    const state::Programm& p = r.P();
    // The blank in front is the sign position of a positive number.
    EXPECT_EQ(f.TextModulAdresse.Text(), " " + std::to_string(p.module.KopfAdresse));
    EXPECT_GT(p.module.KopfAdresse, 0);
    char typ[8];
    // Upper-case hex without leading zeros, the way the window shows the type.
    std::snprintf(typ, sizeof typ, "%X", p.module.SingleModulTyp[0]);
    EXPECT_EQ(f.Modultyp.Caption(), std::string("Hex:  ") + typ);
    EXPECT_NE(f.Modulversion.Caption(), "");
    EXPECT_FALSE(f.CommandSingle.Enabled());  // no choice and no count yet
}

TEST_P(KompaktTestFamilien, WritesTheBlockFieldsAndReadsThemBack) {
    KompaktTestRig r(GetParam());
    KompaktTest& f = r.Oeffnen();
    f.TextAnzahl.SetText("5");
    // Read as decimal here, so the write is expected at 40 and not at 0x40.
    f.TextAdresse.SetText("40");
    f.OptionSchreiben.ClickByUser();
    // Count 5: the block fields of bytes 2, 3 and 4.
    EXPECT_TRUE(f.TextDatenLowBlock[0].Enabled());
    EXPECT_TRUE(f.TextDatenHighBlock[0].Enabled());
    EXPECT_TRUE(f.TextDatenLowBlock[1].Enabled());
    // With count 5 the last byte has index 4. The first two bytes have their own fields, block 0
    // takes 2 and 3, block 1 takes 4 and, from count 6 on, 5.
    EXPECT_FALSE(f.TextDatenHighBlock[1].Enabled());
    // The fields take decimal numbers or hex with "&h". The high field of block 0 is left blank on
    // purpose and goes out as 0.
    f.TextDatenLow.SetText("17");
    f.TextDatenHigh.SetText("&h20");
    f.TextDatenLowBlock[0].SetText("3");
    f.TextDatenLowBlock[1].SetText("255");
    ASSERT_TRUE(f.CommandSingle.Enabled());
    f.CommandSingle.ClickByUser();
    EXPECT_EQ(f.LabelStatus.Caption(), "Ende Schreiboperation");
    // One write with all five bytes, not one per field.
    EXPECT_EQ(r.schreibungen, (std::vector<KompaktSchreibung>{{40, {17, 0x20, 3, 0, 255}}}));

    f.OptionLesen.ClickByUser();
    // Switching to reading empties the fields, so the values checked below can only come from the
    // controller.
    EXPECT_EQ(f.TextDatenLow.Text(), "");
    f.CommandSingle.ClickByUser();
    EXPECT_EQ(f.LabelStatus.Caption(), "Ende Leseoperation");
    // Results are shown in hex without padding, although input is decimal: 17 comes back as 11,
    // 255 as FF and 3 as 3.
    EXPECT_EQ(f.TextDatenLow.Text(), "11");
    EXPECT_EQ(f.TextDatenHigh.Text(), "20");
    EXPECT_EQ(f.TextDatenLowBlock[0].Text(), "3");
    EXPECT_EQ(f.TextDatenHighBlock[0].Text(), "0");
    EXPECT_EQ(f.TextDatenLowBlock[1].Text(), "FF");
    // Byte 5 lies beyond the count and stays empty instead of showing 0.
    EXPECT_EQ(f.TextDatenHighBlock[1].Text(), "");
}

INSTANTIATE_TEST_SUITE_P(KompaktUndHybrid, KompaktTestFamilien,
                         ::testing::Values(sim::Family::Compact, sim::Family::Hybrid));

TEST(KompaktTestTest, RejectedInputLeavesSingleDisabled) {
    struct Fall {
        const char* anzahl;
        const char* adresse;
        const char* low;
        // Whether both buttons, single and cyclic, may be used with this input.
        bool frei;
    };
    // The first row is valid, and each later one spoils a single field: the count outside 1..14,
    // or address or data above 255. A failure thus points at one limit.
    const std::vector<Fall> faelle = {{"2", "40", "1", true},
                                      {"15", "40", "1", false},
                                      {"0", "40", "1", false},
                                      {"2", "256", "1", false},
                                      {"2", "40", "256", false}};
    KompaktTestRig r(sim::Family::Compact);
    KompaktTest& f = r.Oeffnen();
    f.OptionSchreiben.ClickByUser();
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.anzahl) + " " + fall.adresse + " " + fall.low);
        // All three fields are set anew in each row, since the window is shared and a bad value of
        // the previous row would otherwise still block.
        f.TextAnzahl.SetText(fall.anzahl);
        f.TextAdresse.SetText(fall.adresse);
        f.TextDatenLow.SetText(fall.low);
        EXPECT_EQ(f.CommandSingle.Enabled(), fall.frei);
        EXPECT_EQ(f.CommandZyklus.Enabled(), fall.frei);
    }
    // A count outside 1..14 empties the field.
    f.TextAnzahl.SetText("15");
    EXPECT_EQ(f.TextAnzahl.Text(), "");
}

TEST(KompaktTestTest, CyclicReadsCountUntilClickedAgainAndClosingPollsAgain) {
    KompaktTestRig r(sim::Family::Compact);
    KompaktTest& f = r.Oeffnen();
    f.TextAnzahl.SetText("2");
    f.TextAdresse.SetText("16");
    f.OptionLesen.ClickByUser();
    // The identification's requests must go, as the reads are counted over the whole log below.
    r.M().ClearLogs();
    // Stop from inside the fourth cycle, while its read waits.
    r.loop.When([&f] { return f.Zyklen() == 4; }, [&f] { f.CommandZyklus.ClickByUser(); });
    // This click returns only when the cycle has been stopped, so the hook that clicks again has
    // to be set beforehand. Without it the test would not come back.
    f.CommandZyklus.ClickByUser();
    const std::vector<std::uint8_t> b = r.Befehle();
    // The fourth read was already under way at the second click and is finished; a fifth is not
    // begun.
    EXPECT_EQ(std::count(b.begin(), b.end(), 7), 4);
    EXPECT_FALSE(f.LabelZyklusCounter.Visible());
    EXPECT_TRUE(f.CommandSingle.Enabled());
    EXPECT_TRUE(f.TextAdresse.Enabled());

    f.Unload();
    // While this mode is on, the window has the line to itself; it must be off for normal polling.
    EXPECT_EQ(r.P().verbindung.SinglesteuerungModus, state::kFalsch);
    // The link was online before the window opened, and closing puts that state back.
    EXPECT_EQ(r.P().verbindung.Online, 1);
    // The poll tick runs again and its status poll reaches the controller: AA 01 01 and the
    // checksum, twice within a second and a half at 500 ms.
    r.M().ClearLogs();
    // 1500 ms hold three intervals of 500 ms, but where the first tick falls is open, so two polls
    // are demanded.
    r.loop.WaitFor(1500);
    EXPECT_EQ(r.A().Umgebung().PollIntervall(), 500);
    const auto& anfragen = r.maschine.maschine.Requests();
    ASSERT_GE(anfragen.size(), 2u);
    // Nothing but status polls may follow; a leftover request of the window would fail here.
    for (const sim::Request& q : anfragen) {
        EXPECT_EQ(q.command, comm::KommandoStatusAbfrage);
        ASSERT_EQ(q.raw.size(), 4u);
        EXPECT_EQ(q.raw[0], 0xAA);
        EXPECT_EQ(q.raw[1], 0x01);
        EXPECT_EQ(q.raw[2], 0x01);
    }
}

TEST(KompaktTestTest, ClosingLeavesALinkThatWasNeverOnlineOffline) {
    KompaktTestRig r(sim::Family::Compact);
    // The link drops before the window opens: the channel is closed and nothing is restored.
    r.Haupt().DisplayComputer[0].ClickByUser();
    r.loop.WaitUntil([&r] { return r.P().verbindung.Online == 0; });
    KompaktTest& f = r.A().Fenster<KompaktTest>();
    f.Show();
    // A fixed time rather than Oeffnen, whose wait is for an identification result that a closed
    // channel need not give.
    r.loop.WaitFor(3000);
    f.Unload();
    // Cleared after closing, so the check below covers what the program sends on its own from then
    // on.
    r.M().ClearLogs();
    r.loop.WaitFor(1500);
    EXPECT_EQ(r.P().verbindung.Online, 0);
    EXPECT_TRUE(r.maschine.maschine.Requests().empty());
}

}  // namespace

namespace {

TEST(KompaktTestFehlerTest, ASilentControllerEndsTheReadWithAnErrorAndAFreshEngine) {
    KompaktTestRig r(sim::Family::Compact);
    KompaktTest& f = r.Oeffnen();
    f.TextAnzahl.SetText("2");
    f.TextAdresse.SetText("16");
    f.OptionLesen.ClickByUser();
    // Only now, after the identification: with a controller silent from the start the window would
    // not get as far as a read.
    r.M().GoSilent();
    // Returns once the retries are used up, so the results can be checked at once.
    f.CommandSingle.ClickByUser();
    EXPECT_EQ(f.LabelStatus.Caption(), "Fehler bei Leseoperation");
    // A failed read leaves the field empty rather than showing a value that was never received.
    EXPECT_EQ(f.TextDatenLow.Text(), "");
    // The reset: nothing pending, nothing counted, no abort left behind.
    EXPECT_EQ(r.P().postfach.Kommando, 0);
    EXPECT_EQ(r.P().postfach.FehlerZaehler, 0);
    EXPECT_EQ(r.P().postfach.KommAbbruch, 0);
    // The controls are released on the error path too, so the window can be used again.
    EXPECT_TRUE(f.OptionTexte.Enabled());
}

}  // namespace

namespace {

// The bytes a stage must hold: the file, its last block filled up with 0xFF.
platform::Bytes KompaktAufgefuellt(platform::Bytes b) {
    // Rounds up to whole blocks of 64: 200 becomes 256 and 130 becomes 192, while 64 stays as it
    // is and an empty file stays empty.
    b.resize((b.size() + 63) / 64 * 64, 0xFF);
    return b;
}

// The end block uses the same command as the data blocks and is told apart by its first two data
// bytes. The size is checked before they are read.
bool KompaktEndblock(const sim::Request& q) {
    return q.command == 212 && q.data.size() >= 2 && q.data[0] == 0xAA && q.data[1] == 0xAA;
}

struct KompaktLadefall {
    sim::Family familie;
    // Whether the text file is loaded as a third stage after the firmware.
    bool texte;
};

class KompaktTestDownload : public ::testing::TestWithParam<KompaktLadefall> {};

TEST_P(KompaktTestDownload, LoadsBootLoaderFirmwareAndTextsBlockByBlock) {
    const KompaktLadefall fall = GetParam();
    KompaktTestRig r(fall.familie);
    // Makes the controller answer busy to the status read after the download, which the count at
    // the end of the test relies on.
    r.M().State().moduleBootLoader.busyStatusAfterDownload = true;
    // The folder is "hybrid" for the compact controller as well. The lengths cover two files with
    // a partly filled last block and one of exactly one block.
    const platform::Bytes bootloader = r.Datei("hybrid", "bootloader_II.hex", 200, 3);
    const platform::Bytes firmware = r.Datei("hybrid/tv15_23/firmware", "fw.hex", 130, 11);
    const platform::Bytes texte = r.Datei("hybrid/tv15_23/firmware", "texte.hex", 64, 5);
    std::vector<ui::Request> dialoge;
    r.app.SetRequestAnswerer([&](ui::Request& q) {
        // Copied before it is answered, so flags and folder are kept as the window asked for them.
        // The copy also makes the size 1 during the first dialog, which selects the firmware.
        dialoge.push_back(q);
        q.AcceptFile(q.initDir + (dialoge.size() == 1 ? "fw.hex" : "texte.hex"));
    });
    KompaktTest& f = r.Oeffnen();
    ASSERT_TRUE(f.CommandDownload.Enabled());
    f.OptionTexte.SetValue(fall.texte);
    // Drops the identification, so the positions in the log below belong to the download.
    r.M().ClearLogs();
    f.CommandDownload.ClickByUser();

    EXPECT_EQ(f.LabelStatus.Caption(), "Download fertig");
    EXPECT_FALSE(f.CommandAbbruchDownload.Visible());
    EXPECT_EQ(r.A().Umgebung().PollIntervall(), 500);
    // The boot loader is taken without asking, so there is one dialog fewer than files loaded.
    ASSERT_EQ(dialoge.size(), fall.texte ? 2u : 1u);
    for (const ui::Request& q : dialoge) {
        EXPECT_EQ(q.flags, 0x80206);
        EXPECT_EQ(q.initDir,
                  "C:\\Quorvell\\Zorvik_Service\\maschinendaten\\hybrid\\tv15_23\\firmware\\");
    }

    // Each file in a stage of its own, from 0, 1024 and 20480, filled up with 0xFF.
    struct Erwartet {
        std::uint32_t ab;
        platform::Bytes inhalt;
    };
    // The padded files leave gaps: the boot loader ends at 256, the firmware at 1024 + 192 = 1216.
    // Contents that ran on into the next stage would be noticed by start address and length.
    std::vector<Erwartet> erwartet = {{0, bootloader}, {1024, firmware}};
    if (fall.texte) erwartet.push_back({20480, texte});
    const auto& stufen = r.M().State().moduleBootLoader.closed;
    ASSERT_EQ(stufen.size(), erwartet.size());
    // The stages are compared in the order they were closed, which fixes the sequence boot loader,
    // firmware, texts.
    for (std::size_t i = 0; i < stufen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stufen[i].command, 212);
        EXPECT_EQ(stufen[i].mode, 2);
        EXPECT_EQ(stufen[i].lowest, erwartet[i].ab);
        EXPECT_EQ(sim::StageBytes(r.M(), stufen[i]), KompaktAufgefuellt(erwartet[i].inhalt));
    }

    // The waits: 16 changes of the seconds counter after the boot loader's end block before
    // the next mode request, two after the last end block before the request with 0; its
    // status read was answered busy once and counted as done.
    const auto& q = r.M().Requests();
    std::vector<std::size_t> endbloecke;
    // One end block for each file. The positions are kept because the waits are measured from
    // them.
    for (std::size_t i = 0; i < q.size(); ++i)
        if (KompaktEndblock(q[i])) endbloecke.push_back(i);
    ASSERT_EQ(endbloecke.size(), erwartet.size());
    const std::size_t naechsterModus = endbloecke[0] + 1;
    ASSERT_LT(naechsterModus, q.size());
    // The request directly after the end block is already the mode request, so nothing else, not
    // even a poll, is sent during the pause.
    EXPECT_EQ(q[naechsterModus].command, 3);
    const std::int64_t pause = q[naechsterModus].atMs - q[endbloecke[0]].atMs;
    // The first change of a seconds counter comes after anything from 0 to 1 s, so 16 changes last
    // between 15 and 16 s. The upper limit leaves room for the transfer.
    EXPECT_GT(pause, 15000);
    EXPECT_LT(pause, 17000);
    const std::size_t null = endbloecke.back() + 1;
    // Asks for one more request than the next lines index, since the status read has to follow the
    // mode request.
    ASSERT_LT(null + 1, q.size());
    EXPECT_EQ(q[null].command, 3);
    EXPECT_EQ(q[null].data.back(), 0);
    const std::int64_t vorNull = q[null].atMs - q[endbloecke.back()].atMs;
    // Two changes of the seconds counter last between 1 and 2 s, again with some room above.
    EXPECT_GT(vorNull, 1000);
    EXPECT_LT(vorNull, 2500);
    // Exactly one status read: a busy answer must not lead to a second one.
    EXPECT_EQ(std::count_if(q.begin() + static_cast<std::ptrdiff_t>(null), q.end(),
                            [](const sim::Request& x) { return x.command == 4; }),
              1);
}

// Hybrid with texts and compact without, so both families and both the two-stage and the
// three-stage run are covered.
INSTANTIATE_TEST_SUITE_P(HybridUndKompakt, KompaktTestDownload,
                         ::testing::Values(KompaktLadefall{sim::Family::Hybrid, true},
                                           KompaktLadefall{sim::Family::Compact, false}));

TEST(KompaktTestDownloadFehler, AMissingFileShowsTheMessageAndIsNotCreated) {
    KompaktTestRig r(sim::Family::Hybrid);
    // The boot loader is there, so the chosen firmware file is the one thing missing.
    r.Datei("hybrid", "bootloader_II.hex", 200, 3);
    r.app.SetRequestAnswerer([](ui::Request& q) { q.AcceptFile(q.initDir + "fehlt.hex"); });
    KompaktTest& f = r.Oeffnen();
    r.M().ClearLogs();
    bool versteckt = false;
    r.loop.When([&] { return parametertest::BoxZeigt(r.A(), r.P().texte.Texte[22][7]); },
                [&] {
                    // Has to be noted while the box is open; afterwards the window is visible
                    // again and the state is gone.
                    versteckt = !f.Visible();
                    r.A().Fenster<shell::frmMeldung>().CloseByUser();
                });
    f.CommandDownload.ClickByUser();
    EXPECT_TRUE(versteckt);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.LabelStatus.Caption(), "Download abgebrochen/mißlungen");
    // The files are checked before anything is sent. Otherwise the controller would be left with a
    // new boot loader and no firmware.
    EXPECT_TRUE(r.M().Requests().empty());
    // Opening a file in a creating mode would leave an empty one behind, and the next attempt
    // would find it.
    EXPECT_FALSE(std::filesystem::exists(
        std::filesystem::path(r.A().HostPfad(r.P().pfade.MaschinendatenPfad)) /
        "hybrid/tv15_23/firmware/fehlt.hex"));
    EXPECT_TRUE(std::filesystem::exists(
        std::filesystem::path(r.A().HostPfad(r.P().pfade.MaschinendatenPfad)) /
        "hybrid/bootloader_II.hex"));
}

}  // namespace

namespace {

TEST(KompaktTestDownloadFehler, AbbruchInThePauseAfterTheBootLoaderEndsTheRun) {
    KompaktTestRig r(sim::Family::Hybrid);
    r.Datei("hybrid", "bootloader_II.hex", 200, 3);
    r.Datei("hybrid/tv15_23/firmware", "fw.hex", 130, 11);
    r.app.SetRequestAnswerer([](ui::Request& q) { q.AcceptFile(q.initDir + "fw.hex"); });
    KompaktTest& f = r.Oeffnen();
    // This text stands in the status during the long wait after the boot loader, when no request
    // is in flight. The hook runs inside the download click and so has to be set first.
    r.loop.When([&] { return f.LabelStatus.Caption().find("Flash wird") != std::string::npos; },
                [&] { f.CommandAbbruchDownload.ClickByUser(); });
    f.CommandDownload.ClickByUser();
    EXPECT_EQ(f.LabelStatus.Caption(), "Download abgebrochen/mißlungen");
    EXPECT_FALSE(f.CommandAbbruchDownload.Visible());
    // The abort flag is taken back, so it does not end a later download at its start.
    EXPECT_EQ(r.P().firmware.UpdateAbbruch, state::kFalsch);
    // Only the boot loader went: no firmware header, no 254.
    ASSERT_EQ(r.M().State().moduleBootLoader.closed.size(), 1u);
    const std::vector<std::uint8_t> b = r.Befehle();
    EXPECT_EQ(std::count(b.begin(), b.end(), 254), 0);
}

}  // namespace
