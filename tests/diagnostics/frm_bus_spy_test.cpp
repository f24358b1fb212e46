/*
 * Drives the bus spy window through captures, archive viewing and printing, and checks its cells
 * and captions, the archive file and the mailbox. The capture tests fill the ring of a simulated
 * head, register hooks on the event loop and then click a start button. That click runs the loop
 * itself and returns when the capture or view has ended, so hooks must be registered before it,
 * and a continuous run needs a hook or a stop trigger to end it. Further tests cover the second
 * library's route, compare the pacing of both routes and take one snapshot with the real program.
 */
#include "diagnostics/frm_bus_spy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "tester/record_file.h"
#include "tester/recording_settings.h"
#include "tests/diagnostics/bus_spy_rig.h"
#include "tests/shell/real_program.h"
#include "tests/support/full_medium.h"
#include "tests/tester/reconnect_rig.h"
#include "ui/error.h"
#include "ui/request.h"

namespace diagnosticstest {
namespace {

using diagnostics::kRingLaenge;

// The helpers read the archive's record format: a flag byte, five bytes 0xAA, then the data bytes.
// A whole ring of 720 bytes therefore makes a record of 726.
class BusSpyTest : public ::testing::Test, public BusSpyRig {
protected:
    // The ring bytes as the head holds them now, oldest first behind the boundary E.
    platform::Bytes RingAb(int e) {
        // The byte at the boundary is the newest and comes last: for e = 77 the copy runs from 78
        // to 719 and then from 0 to 77.
        platform::Bytes b;
        for (int i = 1; i <= kRingLaenge; ++i)
            b.push_back(Ring().Ring()[static_cast<std::size_t>((e + i) % kRingLaenge)]);
        return b;
    }
    // The records of the archive file: flag and data bytes.
    std::vector<std::pair<int, platform::Bytes>> Saetze() {
        // An archive that cannot be opened gives an empty list, so a test that expects records
        // fails on their number.
        diagnostics::Archivinhalt inhalt;
        std::vector<std::pair<int, platform::Bytes>> s;
        if (inhalt.Oeffnen(W().ArchivPfad()) != diagnostics::Archivzugang::Offen) return s;
        // Records are numbered from 1. SatzAnfang gives the position of the first data byte; the
        // flag opens the six-byte header before it, hence the 6 taken off.
        for (int n = 1; n <= inhalt.SatzAnzahl(); ++n)
            s.emplace_back(inhalt.Byte(*inhalt.SatzAnfang(n) - 6), inhalt.Satz(n));
        return s;
    }
    long Gesendet(std::uint8_t befehl) {
        // Counts since the last ClearLogs, so a test that means one capture clears the log first.
        const auto& r = M().Requests();
        return std::count_if(r.begin(), r.end(),
                             [befehl](const auto& q) { return q.command == befehl; });
    }
    void BeiZyklus(int n, std::function<void()> tun) {
        // Fires while the capture is running, once n cycles are counted. What the hook records
        // into the ring is therefore brought by snapshot n + 1: bytes added at cycle 1 become the
        // second archive record.
        loop.When([this, n] { return W().ZyklusZaehler() == n; }, std::move(tun));
    }
};

TEST_F(BusSpyTest, SingleStartArchivesTheHeadsWholeRingOnceAndDecodesIt) {
    Verbinden();
    // Each five bytes become a telegram of six. The three telegrams fill offsets 0 to 17, and
    // table row n + 1 shows offset n.
    Ring().Record(Telegramme({{0x81, 2, 2, 8, 0}, {0x01, 1, 52, 0, 0}, {0x80, 1, 0, 0, 0}}));
    // As a supervisor opens it: by the menu.
    P().shell.SupervisorAktiv = state::kWahr;
    Haupt().mnuBusmon.OnClick();
    loop.DoEvents();
    ASSERT_TRUE(W().Visible());
    EXPECT_TRUE(W().Start.Enabled());
    EXPECT_FALSE(W().FrameModuladresseArchivdatei.Visible());
    // Starts the request count anew, so that the counts below belong to this one snapshot.
    M().ClearLogs();
    W().Singlestart.ClickByUser();

    EXPECT_EQ(Gesendet(comm::KommandoBusmonitorBlock1), 1);
    EXPECT_EQ(Gesendet(comm::KommandoBusmonitorBlock3), 1);
    const auto saetze = Saetze();
    ASSERT_EQ(saetze.size(), 1u);
    EXPECT_EQ(Archivbytes().size(), 726u);
    EXPECT_EQ(saetze[0].first, 0x00);
    // The expectation is computed from the head's pointer after the capture, which holds because
    // nothing is recorded between the snapshot and this line.
    EXPECT_EQ(saetze[0].second, RingAb(diagnostics::SnapshotEnde(Ring().Pointer())));
    EXPECT_EQ(PollTakt(), 500);
    EXPECT_FALSE(W().Stopbutton.Enabled());
    EXPECT_TRUE(W().Druck.Enabled());
    EXPECT_EQ(W().Buspointer[2].Caption(), " 1");
    EXPECT_EQ(P().postfach.Kommando, 0);
    // The head's write: hex shows the kept source, the meanings come from the vocabulary.
    EXPECT_EQ(Zelle(1, 4), "Kopf-CPU:");
    // The source byte is 0x81, shown without its top bit: 0x81 - 0x80 = 1.
    EXPECT_EQ(Zelle(1, 2), "1");
    EXPECT_EQ(Zelle(3, 5), "Kommando-Wort");
    EXPECT_EQ(Zelle(4, 5), "Restart");
    // Row 9 is offset 8, the third byte (52) of the second telegram, which starts at offset 6.
    EXPECT_EQ(Zelle(9, 5), "Offsetadresse: 36");
    // Offset 12 starts the third telegram; its 0x80 without the top bit is address 0.
    EXPECT_EQ(Zelle(13, 5), "Broadcast");
    EXPECT_EQ(Zelle(1, 0), " 0");
    EXPECT_EQ(Zelle(1, 1), "Modul");
    // The time stamp stands behind the boundary of the snapshot before: none yet, so the
    // boundary counts as 0 and the stamp goes to row 2.
    EXPECT_EQ(W().Buspointer[0].Caption(), " 0");
    EXPECT_TRUE(Zelle(1, 6).empty());
    EXPECT_FALSE(Zelle(2, 6).empty());
}

TEST_F(BusSpyTest, ThePrintButtonAndTheHeadErrorTriggerAreSpelledRight) {
    A().Start();
    Zeigen();
    EXPECT_EQ(W().Druck.Caption(), "Ausgabe Standarddrucker");
    EXPECT_EQ(W().StopTrigger[diagnostics::kStopKopfFehler].Caption(), "Stop bei Kopf-CPU Fehler");
}

TEST_F(BusSpyTest, TheArchiveButtonStandsBesideStart) {
    A().Start();
    Zeigen();
    EXPECT_EQ(W().Archiv.Top(), W().Start.Top());
    EXPECT_EQ(W().Archiv.Left(), W().Start.Left() + W().Start.Width() + 600);
    // Standing to the right of Start must still leave the whole button inside the window.
    EXPECT_LE(W().Archiv.Left() + W().Archiv.Width(), W().ScaleWidth());
}

TEST_F(BusSpyTest, ACaptureArchivesOnlyNewBytesAndCountsAnOverrunAboveOneRing) {
    Verbinden();
    Ring().Record(platform::Bytes(60, 0x01));
    Zeigen();
    // The hooks add 60, 721 and 720 new bytes, one amount before each further snapshot, to test
    // both sides of the ring length. A position in the ring alone could not tell the large amounts
    // apart from small ones: 721 mod 720 is 1, and 720 mod 720 is 0.
    BeiZyklus(1, [this] { Ring().Record(platform::Bytes(60, 0x02)); });
    BeiZyklus(2, [this] { Ring().Record(platform::Bytes(721, 0x03)); });
    BeiZyklus(3, [this] { Ring().Record(platform::Bytes(720, 0x04)); });
    BeiZyklus(4, [this] { W().Stopbutton.ClickByUser(); });
    W().Start.ClickByUser();

    const auto saetze = Saetze();
    ASSERT_EQ(saetze.size(), 4u);
    EXPECT_EQ(saetze[0].second.size(), 720u);  // the first record holds the whole ring
    EXPECT_EQ(saetze[1].second, platform::Bytes(60, 0x02));
    EXPECT_EQ(saetze[2].first, 0x3F);  // 721 bytes: telegrams were lost
    EXPECT_EQ(saetze[2].second.size(), 720u);
    EXPECT_EQ(saetze[3].first, 0x00);  // exactly one ring is no overrun; the whole ring again
    EXPECT_EQ(saetze[3].second, platform::Bytes(720, 0x04));
    EXPECT_EQ(W().UeberlaufZaehler(), 1);
    EXPECT_EQ(W().Buspointer[4].Caption(), " 1");
    // Still 721 although the later snapshot brought 720 bytes, so this caption does not simply
    // follow the latest amount.
    EXPECT_EQ(W().Buspointer[7].Caption(), " 721");
    // The Stop during the wait still counts the cycle it ended.
    EXPECT_EQ(W().ZyklusZaehler(), 5);
    EXPECT_EQ(W().Buspointer[2].Caption(), " 5");
    EXPECT_EQ(P().postfach.Kommando, 0);
    EXPECT_EQ(PollTakt(), 500);
    EXPECT_TRUE(W().Start.Enabled());
}

// An archive that cannot be made, or a disk that fills up in the middle of a record: said once
// a capture, without a wait; the capture goes on and the file keeps whole records only.
TEST_F(BusSpyTest, AnArchiveThatCannotBeMadeIsSaidOnceAndTheCaptureGoesOn) {
    Verbinden();
    std::filesystem::create_directories(W().ArchivPfad());  // a folder of the archive's name
    Ring().Record(platform::Bytes(60, 0x01));
    Zeigen();
    MeldungenQuittieren();
    // Gives the capture a second record to store, so the single message below shows that a
    // repeated failure is not reported again.
    BeiZyklus(1, [this] { Ring().Record(platform::Bytes(60, 0x02)); });
    BeiZyklus(3, [this] { W().Stopbutton.ClickByUser(); });
    W().Start.ClickByUser();
    EXPECT_EQ(gezeigteMeldungen, std::vector<std::string>{T(21, 10)});
    EXPECT_GE(W().ZyklusZaehler(), 3);
    EXPECT_TRUE(W().Start.Enabled());
}

TEST_F(BusSpyTest, ADiskThatFillsUpKeepsTheWholeRecordsAndIsSaidOnce) {
    Verbinden();
    Ring().Record(platform::Bytes(60, 0x01));
    Zeigen();
    MeldungenQuittieren();
    // Declared outside the hooks so that the limit lasts over several cycles, until cycle 4 lifts
    // it. The hooks may hold it by reference because the click that runs them returns before this
    // function ends.
    std::unique_ptr<testsupport::VollerDatentraeger> voll;
    BeiZyklus(1, [&] {
        // The file already has 726 bytes and another whole ring would make 1452, so the limit of
        // 1000 is hit in the middle of the second record.
        voll = std::make_unique<testsupport::VollerDatentraeger>(1000);
        Ring().Record(platform::Bytes(721, 0x02));  // an overrun: the whole ring again
    });
    // This record would take 66 bytes, and 726 + 66 = 792 would fit under the limit. The file
    // still ends with one record, so after the first failure the capture writes nothing more.
    BeiZyklus(2, [this] { Ring().Record(platform::Bytes(60, 0x03)); });
    BeiZyklus(4, [&] {
        voll.reset();
        W().Stopbutton.ClickByUser();
    });
    W().Start.ClickByUser();
    EXPECT_EQ(gezeigteMeldungen, std::vector<std::string>{T(21, 10)});
    EXPECT_EQ(Archivbytes().size(), 726u) << "the first record alone, whole";
    EXPECT_EQ(Saetze().size(), 1u);
    EXPECT_GE(W().ZyklusZaehler(), 4);
}

TEST_F(BusSpyTest, AMarkedCommandWordStopsTheCaptureScrolledToIt) {
    Verbinden();
    Ring().Record(platform::Bytes(36, 0x01));
    Zeigen();
    W().StopTrigger[diagnostics::kStopKommando].SetValue(1);
    // Behind the 36 old bytes the first telegram starts at offset 36 and the second at 42. The
    // second one's bytes 2 and 1 at offsets 44 and 45 are the command word and its value, shown in
    // rows 45 and 46.
    BeiZyklus(1, [this] { Ring().Record(Telegramme({{0x01, 1, 0, 0, 0}, {0x81, 2, 2, 1, 0}})); });
    W().Start.ClickByUser();

    // No hook stops this capture: the trigger ends it in the cycle that finds the marked word.
    EXPECT_EQ(W().ZyklusZaehler(), 2);
    EXPECT_EQ(W().Buspointer[1].Caption(), "42");
    EXPECT_EQ(W().Buspointer[3].Caption(), "1");
    // The table is scrolled to the first byte of the telegram, not to the word itself: offset 42
    // is row 43.
    EXPECT_EQ(W().TabelleBusmon.TopRow(), 43);
    EXPECT_EQ(Zelle(45, 5), "Kommando-Wort");
    EXPECT_EQ(W().TabelleBusmon.Cell(45, 5).back, diagnostics::kFarbeHellgrau);
    EXPECT_EQ(Zelle(46, 5), "Shutdown");
    EXPECT_FALSE(W().Stopbutton.Enabled());
    EXPECT_EQ(P().postfach.Kommando, 0);
}

TEST_F(BusSpyTest, AWriteIndexBeyondTheRingIsTakenModuloTheRing) {
    Verbinden();
    Ring().Put(0, Telegramme({{0x81, 1, 0, 0, 0}}));
    Ring().SetPointer(800);  // 80 in the ring: the boundary is 77
    Zeigen();
    W().Singlestart.ClickByUser();
    const auto saetze = Saetze();
    ASSERT_EQ(saetze.size(), 1u);
    // The record begins with the byte behind the boundary, offset 78, and wraps round to 77.
    EXPECT_EQ(saetze[0].second, RingAb(77));
    W().Singlestart.ClickByUser();
    // The boundary of the snapshot before marks where the new bytes begin.
    EXPECT_EQ(W().Buspointer[0].Caption(), " 77");
    // With the boundary at 77 the new bytes begin at offset 78, which is row 79.
    EXPECT_FALSE(Zelle(79, 6).empty());
}

// A double click on "Single Start": the second click finds both starts disabled and Stop
// enabled while the snapshot is fetched, the capture ends as one, and the buttons come back.
TEST_F(BusSpyTest, ASingleCaptureTakesNoSecondStartUntilItEnds) {
    Verbinden();
    Ring().Record(platform::Bytes(60, 0x01));
    Zeigen();
    std::vector<bool> waehrend;
    // Block 2 in the mailbox means that the snapshot is under way and not yet complete, which is
    // when a second click would do harm.
    loop.When(
        [this] { return P().postfach.Kommando == comm::KommandoBusmonitorBlock2; },
        [&] {
            waehrend = {W().Start.Enabled(), W().Singlestart.Enabled(), W().Stopbutton.Enabled()};
            EXPECT_THROW(W().Singlestart.ClickByUser(), ui::InputRefused);
        });
    W().Singlestart.ClickByUser();
    // Had the hook never run, the vector would be empty and this comparison would fail as well.
    EXPECT_EQ(waehrend, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Saetze().size(), 1u);
    EXPECT_FALSE(W().AufzeichnungLaeuft());
    EXPECT_EQ(PollTakt(), 500);
    EXPECT_EQ(P().postfach.Kommando, 0);
    EXPECT_TRUE(W().Start.Enabled());
    EXPECT_TRUE(W().Singlestart.Enabled());
    EXPECT_FALSE(W().Stopbutton.Enabled());
}

TEST_F(BusSpyTest, ClosingTheWindowDuringACaptureEndsItAndFreesTheMailbox) {
    Verbinden();
    Zeigen();
    EXPECT_EQ(P().entwickler.BusSpyAktiv, state::kWahr);
    // The window closes from inside its own capture: the Start handler is still running and has to
    // find its way out of an unloaded window.
    BeiZyklus(2, [this] { W().CloseByUser(); });
    W().Start.ClickByUser();
    EXPECT_FALSE(W().Loaded());
    EXPECT_FALSE(W().AufzeichnungLaeuft());
    EXPECT_EQ(P().postfach.Kommando, 0);
    EXPECT_EQ(PollTakt(), 500);
    EXPECT_EQ(P().entwickler.BusSpyAktiv, state::kFalsch);
    const long gesendet = Gesendet(comm::KommandoBusmonitorBlock1);
    // A capture that had survived the closing would go on asking for blocks in these two seconds
    // and raise the count.
    loop.WaitFor(2000);
    EXPECT_EQ(Gesendet(comm::KommandoBusmonitorBlock1), gesendet);
}

TEST_F(BusSpyTest, APulledCableLeavesTheCaptureWaitingWithoutAMessageUntilStopSaysNoMachine) {
    Verbinden();
    Zeigen();
    MeldungenQuittieren();
    // The cable goes at the first request for block 2, so block 1 has been asked for but the
    // snapshot can never be completed.
    M().PullCableAtRequest(1, comm::KommandoBusmonitorBlock2);
    const std::int64_t start = Now();
    bool liefNoch = false;
    loop.When([this, start] { return Now() - start > 10000; },
              [this, &liefNoch] {
                  // Read before the Stop click, since afterwards the capture has ended and the
                  // answer would be false in either case.
                  liefNoch = W().AufzeichnungLaeuft();
                  W().Stopbutton.ClickByUser();
              });
    W().Start.ClickByUser();
    EXPECT_TRUE(liefNoch);
    EXPECT_EQ(P().verbindung.Online, 0);  // the link was dropped meanwhile
    EXPECT_TRUE(W().Loaded());
    // Nothing while it waited; the Stop says why it brought nothing.
    loop.WaitFor(1000);
    EXPECT_EQ(gezeigteMeldungen, std::vector<std::string>{T(1, 1)});
    EXPECT_EQ(W().ZyklusZaehler(), 1);  // the Stop ended the wait
    // Start needs a link, which is gone; the archive viewer works without one.
    EXPECT_FALSE(W().Start.Enabled());
    EXPECT_TRUE(W().Archiv.Enabled());
    // An incomplete snapshot leaves nothing in the file, not even a header.
    EXPECT_TRUE(Archivbytes().empty());
}

TEST_F(BusSpyTest, StartWithAReadChainLeftInTheMailboxOnlyClearsIt) {
    Verbinden();
    Zeigen();
    {
        // Left by the window's own earlier run.
        const ui::WindowCodeMark eigener = W().Application().MarkRunning(W());
        // The mark makes this posting count as the window's own. It ends with the block, so it is
        // gone before Start is clicked.
        comm::KommandoPosten(P(), comm::KommandoBusmonitorBlock3);
    }
    W().Start.ClickByUser();
    EXPECT_EQ(P().postfach.Kommando, 0);
    // This click took no snapshot but left the buttons as they are during a capture. Stop has to
    // be clicked once before Start can be used again, as the lines below do.
    EXPECT_FALSE(W().Start.Enabled());
    EXPECT_TRUE(W().Stopbutton.Enabled());
    EXPECT_EQ(W().ZyklusZaehler(), 0);
    W().Stopbutton.ClickByUser();
    BeiZyklus(1, [this] { W().Stopbutton.ClickByUser(); });
    W().Start.ClickByUser();
    EXPECT_GE(W().ZyklusZaehler(), 1);
}

TEST_F(BusSpyTest, TheViewerShowsARecordAndPagesOfflineNamingModulesFromTheAddressGrid) {
    A().Start();
    // Two records: a whole ring, then two telegrams.
    platform::Bytes datei{0x00, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    // 120 telegrams of six bytes make one ring of 720. They come from address 3, which has no name
    // until the address grid is given one.
    for (int k = 0; k < 120; ++k) {
        const platform::Bytes t = Telegramme({{3, 1, 0, 0, 0}});
        datei.insert(datei.end(), t.begin(), t.end());
    }
    const platform::Bytes zweiter = Telegramme({{0x83, 2, 2, 8, 0}, {0x05, 1, 4, 0, 0}});
    datei.insert(datei.end(), {0x3F, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA});
    datei.insert(datei.end(), zweiter.begin(), zweiter.end());
    std::filesystem::create_directories(std::filesystem::path(W().ArchivPfad()).parent_path());
    ASSERT_TRUE(platform::WriteFileAtomic(W().ArchivPfad(), datei).ok());
    Zeigen();
    EXPECT_FALSE(W().Start.Enabled());
    EXPECT_TRUE(W().FrameModuladresseArchivdatei.Visible());
    MeldungenQuittieren();
    // A tester records meanwhile: the viewer leaves its file alone.
    auto& aufzeichnung = A().Zustand<tester::Messwertaufzeichnung>();
    aufzeichnung.MesswertAufzeichnungAktiv = state::kWahr;
    // Stays open during the whole viewer run. The line written to it at the end shows that the
    // viewer neither closed the file nor reset the shared recording state.
    tester::Messwertdatei messwerte;
    const std::string ordner = A().HostPfad("C:\\Quorvell\\");
    messwerte.Oeffnen(aufzeichnung, "C:\\Quorvell\\", ordner, tester::Dateinamenregel::NurBasis,
                      "");
    ASSERT_TRUE(messwerte.Offen());

    std::vector<std::string> seiten;
    loop.When([this] { return W().ArchivAnzeigeLaeuft(); },
              [this, &seiten] {
                  // Taken before the grid is edited, so the name column is still empty. The key 3
                  // typed into row 2 then gives address 3 its module name, which appears on the
                  // next page drawn.
                  seiten.push_back(Zelle(1, 5) + "|" + W().Archivlaenge[2].Caption());
                  W().MSFlexModuladresseArchivdatei.SetRow(2);
                  W().MSFlexModuladresseArchivdatei.SetCol(1);
                  int taste = '3';
                  W().MSFlexModuladresseArchivdatei_KeyPress(taste);
                  W().Plus.ClickByUser();
                  // A condition that is true at once merely puts the check off to a later turn of
                  // the loop, when the viewer has drawn the page that Plus asked for. Checked
                  // right here, the table would still show the old page.
                  loop.When([] { return true; },
                            [this, &seiten] {
                                seiten.push_back(Zelle(1, 5) + "|" + W().Archivlaenge[2].Caption() +
                                                 "|" + Zelle(1, 0) + "|" + Zelle(1, 6) + "|" +
                                                 Zelle(13, 1));
                                W().Stopbutton.ClickByUser();
                            });
              });
    W().Archiv.ClickByUser();
    ASSERT_EQ(seiten.size(), 2u);
    EXPECT_EQ(seiten[0], "| 720");
    // The second record has 12 bytes and begins at data byte 720 + 1 = 721. Row 13 is empty, so
    // what the longer first record left there has been cleared.
    EXPECT_EQ(seiten[1], "Cleanmodul-1| 12| 721|???|");
    // The data of both records, 720 + 12, without their two headers of six bytes.
    EXPECT_EQ(W().Archivlaenge[0].Caption(), " 732");
    EXPECT_EQ(W().Archivlaenge[1].Caption(), "610");
    EXPECT_TRUE(W().Archiv.Enabled());
    EXPECT_FALSE(W().ArchivAnzeigeLaeuft());
    EXPECT_TRUE(gezeigteMeldungen.empty());
    EXPECT_EQ(aufzeichnung.MesswertDateiOffen, state::kWahr);
    EXPECT_TRUE(messwerte.ZeileSchreiben(aufzeichnung, 7, 0, 12));
    messwerte.Schliessen(aufzeichnung);
}

// A capture of about a day: 100 MB, a whole ring at its start and two telegrams at its end
// (sparse between them). The viewer shows it record by record and never deletes it.
TEST_F(BusSpyTest, ALongCapturesArchiveIsShownAndKept) {
    A().Start();
    const std::filesystem::path pfad = W().ArchivPfad();
    std::filesystem::create_directories(pfad.parent_path());
    constexpr std::int64_t kGross = 100LL * 1000 * 1000;
    const platform::Bytes kopf{0x00, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    platform::Bytes anfang = kopf;
    const platform::Bytes ring =
        Telegramme(std::vector<std::array<std::uint8_t, 5>>(120, {3, 1, 0, 0, 0}));
    anfang.insert(anfang.end(), ring.begin(), ring.end());
    platform::Bytes ende = kopf;
    const platform::Bytes zwei = Telegramme({{0x83, 2, 2, 8, 0}, {0x05, 1, 4, 0, 0}});
    ende.insert(ende.end(), zwei.begin(), zwei.end());
    {
        std::ofstream datei(pfad, std::ios::binary);
        datei.write(reinterpret_cast<const char*>(anfang.data()),
                    static_cast<std::streamsize>(anfang.size()));
        // Seeking beyond the end leaves a gap that reads as zeros. The position is chosen so that
        // the second record ends exactly at byte 100,000,000.
        datei.seekp(kGross - static_cast<std::int64_t>(ende.size()));
        datei.write(reinterpret_cast<const char*>(ende.data()),
                    static_cast<std::streamsize>(ende.size()));
    }
    ASSERT_EQ(std::filesystem::file_size(pfad), static_cast<std::uintmax_t>(kGross));
    Zeigen();
    MeldungenQuittieren();
    std::vector<std::string> seiten;
    loop.When([this] { return W().ArchivAnzeigeLaeuft(); },
              [this, &seiten] {
                  seiten.push_back(W().Archivlaenge[2].Caption());
                  W().Plus.ClickByUser();
                  loop.When([] { return true; },
                            [this, &seiten] {
                                seiten.push_back(W().Archivlaenge[2].Caption() + "|" + Zelle(1, 0));
                                W().Stopbutton.ClickByUser();
                            });
              });
    W().Archiv.ClickByUser();
    // Plus goes straight to the next header, across the gap. Without the two headers the data is
    // 100,000,000 - 12 bytes long, so its last 12 bytes begin at number 100,000,000 - 23, counted
    // from 1.
    EXPECT_EQ(seiten, (std::vector<std::string>{" 720", " 12| " + std::to_string(kGross - 23)}));
    EXPECT_EQ(W().Archivlaenge[0].Caption(), " " + std::to_string(kGross - 12));
    EXPECT_TRUE(gezeigteMeldungen.empty());
    EXPECT_EQ(std::filesystem::file_size(pfad), static_cast<std::uintmax_t>(kGross));
    // Removed by hand, because on a file system without sparse files it takes up its full 100 MB.
    std::filesystem::remove(pfad);
}

// Something in the archive's place that cannot be read is kept, and the user is told so.
TEST_F(BusSpyTest, AnArchiveThatCannotBeReadIsKeptAndReported) {
    A().Start();
    std::filesystem::create_directories(W().ArchivPfad());  // a folder of the archive's name
    Zeigen();
    MeldungenQuittieren();
    W().Archiv.ClickByUser();
    EXPECT_EQ(gezeigteMeldungen, std::vector<std::string>{T(19, 10)});
    // What cannot be read stays in place, unlike a readable file that is too short, which the
    // viewer deletes.
    EXPECT_TRUE(std::filesystem::is_directory(W().ArchivPfad()));
    EXPECT_FALSE(W().Druck.Enabled());
    EXPECT_FALSE(W().ArchivAnzeigeLaeuft());
    EXPECT_TRUE(W().Archiv.Enabled());
}

TEST_F(BusSpyTest, AnArchiveOfLessThanOneRingIsDeletedWithANotice) {
    A().Start();
    std::filesystem::create_directories(std::filesystem::path(W().ArchivPfad()).parent_path());
    // 719 lies one byte below the ring length, right at the limit this test is about.
    ASSERT_TRUE(platform::WriteFileAtomic(W().ArchivPfad(), platform::Bytes(719, 0xAA)).ok());
    Zeigen();
    MeldungenQuittieren();
    W().Archiv.ClickByUser();
    EXPECT_EQ(gezeigteMeldungen, std::vector<std::string>{"keine Archivdatei vorhanden"});
    EXPECT_FALSE(std::filesystem::exists(W().ArchivPfad()));
    EXPECT_FALSE(W().Druck.Enabled());
    EXPECT_TRUE(W().Archiv.Enabled());
}

TEST_F(BusSpyTest, AfterPrintingTheWindowTellsWhereThePagesWentUnlessThePrinterTookThem) {
    A().Start();
    Zeigen();
    MeldungenQuittieren();
    const auto& texte = A().P().texte.Texte;
    // The expected messages are built from these two texts. If one were empty, a case that needs a
    // message would look like one that needs none.
    ASSERT_FALSE(texte[60][1].empty());
    ASSERT_FALSE(texte[61][1].empty());
    const struct {
        const char* name;
        std::vector<ui::PrintResult> seiten;  // what the printing reports, page by page
        std::string meldung;
    } faelle[] = {
        {"printer", {{ui::PrintTarget::Printer, {}}, {ui::PrintTarget::Printer, {}}}, ""},
        {"files",
         {{ui::PrintTarget::File, "C:\\Quorvell\\Druck_1.pdf"},
          {ui::PrintTarget::File, "C:\\Quorvell\\Druck_2.pdf"}},
         texte[60][1] + "\nC:\\Quorvell\\Druck_1.pdf\nC:\\Quorvell\\Druck_2.pdf"},
        {"neither", {{ui::PrintTarget::Failed, {}}, {ui::PrintTarget::Failed, {}}}, texte[61][1]},
        {"one of two",
         {{ui::PrintTarget::File, "C:\\Quorvell\\Druck_3.pdf"}, {ui::PrintTarget::Failed, {}}},
         texte[61][1] + "\n" + texte[60][1] + "\nC:\\Quorvell\\Druck_3.pdf"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        std::size_t seite = 0;
        app.SetRequestAnswerer([&](ui::Request& r) {
            // Each print request takes the next prepared result. The bound keeps a request beyond
            // the list from reading past its end.
            if (r.Kind() == ui::RequestKind::Print && seite < f.seiten.size())
                r.printed = f.seiten[seite++];
        });
        gezeigteMeldungen.clear();
        W().Seitenauswahl[0].ClickByUser();
        // The page fields get 1 and 2, which makes two pages. The offset fields get 1 and 35 and
        // do not matter while pages are chosen.
        for (int i = 0; i < 4; ++i) W().Druckseiten[i].SetText(i == 1 ? "2" : i == 3 ? "35" : "1");
        // No capture or archive has enabled the button in this test, so it is enabled by hand.
        W().Druck.SetEnabled(true);
        W().Druck.ClickByUser();
        EXPECT_EQ(seite, 2u);
        EXPECT_EQ(gezeigteMeldungen, f.meldung.empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{f.meldung});
    }
}

TEST_F(BusSpyTest, PrintingTakesOnePictureOfTheWindowPerBlockOfTheRange) {
    A().Start();
    Zeigen();
    // The state of the window at the moment of one print request. It has to be noted inside the
    // answerer, because the window is put back before the click returns.
    struct Bild {
        int obersteZeile;
        bool zeigerSichtbar;
        bool startSichtbar;
    };
    std::vector<Bild> bilder;
    app.SetRequestAnswerer([this, &bilder](ui::Request& r) {
        if (r.Kind() != ui::RequestKind::Print) return;
        // A failure here leaves only the lambda; the picture is then missing from the list and the
        // comparison of the rows fails too.
        ASSERT_EQ(r.printForm, &W());
        EXPECT_EQ(r.printArea, ui::PrintArea::ClientArea);
        bilder.push_back(
            {W().TabelleBusmon.TopRow(), W().Frame1[0].Visible(), W().Start.Visible()});
    });
    // A block has 36 rows. Page 2 starts at (2 - 1) × 36 + 1 = 37 and page 10 at 325. Offset 100
    // is row 101, and blocks follow until offset 300, row 301, is covered: the last runs from 281
    // to 316. Page 0 is printed as page 1, and offset 5000 is brought down to 719, which is row
    // 720.
    const struct {
        const char* name;
        int auswahl;
        std::array<const char*, 4> felder;
        std::vector<int> zeilen;
    } faelle[] = {
        {"pages 2-10", 0, {"2", "10", "0", "35"}, {37, 73, 109, 145, 181, 217, 253, 289, 325}},
        {"page 0", 0, {"0", "0", "0", "35"}, {1}},
        {"offsets 100-300", 1, {"1", "1", "100", "300"}, {101, 137, 173, 209, 245, 281}},
        {"offset 5000", 1, {"1", "1", "5000", "5000"}, {720}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        bilder.clear();
        W().Seitenauswahl[f.auswahl].ClickByUser();
        for (int i = 0; i < 4; ++i)
            W().Druckseiten[i].SetText(f.felder[static_cast<std::size_t>(i)]);
        W().Druck.SetEnabled(true);
        W().Druck.ClickByUser();
        std::vector<int> zeilen;
        for (const Bild& b : bilder) {
            zeilen.push_back(b.obersteZeile);
            EXPECT_FALSE(b.startSichtbar);
        }
        EXPECT_EQ(zeilen, f.zeilen);
        ASSERT_FALSE(bilder.empty());
        EXPECT_TRUE(bilder[0].zeigerSichtbar);
        // The pointer frame belongs to the first picture alone. A case of one page has no second
        // picture to look at.
        if (bilder.size() > 1) {
            EXPECT_FALSE(bilder[1].zeigerSichtbar);
        }
        // What was hidden for the pictures is visible again once the printing is over.
        EXPECT_TRUE(W().Frame1[0].Visible());
        EXPECT_TRUE(W().Start.Visible());
    }
    // Typing corrects a page field at once; printing brings the offsets into the ring.
    W().Druckseiten[0].SetText("25");
    EXPECT_EQ(W().Druckseiten[0].Text(), "20");
    // The field still holds what the last case left: its 5000 was replaced by the ring's last
    // offset during the printing.
    EXPECT_EQ(W().Druckseiten[2].Text(), "719");
}

}  // namespace
}  // namespace diagnosticstest

namespace diagnosticstest {
namespace {

// These tests connect no machine: they write the buffers or the files themselves and start the
// window offline.
class BusSpyQtrvTest : public ::testing::Test, public BusSpyRig {
protected:
    void Vorbereiten() {
        A().Start();
        Zeigen();
        MeldungenQuittieren();
    }
    // The second library's route; without a line the engine leaves it again, so it is chosen
    // right before each click.
    void Route() { P().verbindung.QtrvGewuenscht = state::kWahr; }
    // The two files belong together by position: byte i of the second gives the class of byte i of
    // the first, so both need the same length. A failed ASSERT leaves only this helper, not the
    // test.
    void PaarAblegen(const platform::Bytes& bytes, const platform::Bytes& klassen) {
        std::filesystem::create_directories(std::filesystem::path(W().QtrvPfad(1)).parent_path());
        ASSERT_TRUE(platform::WriteFileAtomic(W().QtrvPfad(1), bytes).ok());
        ASSERT_TRUE(platform::WriteFileAtomic(W().QtrvPfad(2), klassen).ok());
    }
};

TEST_F(BusSpyQtrvTest, TheLiveViewMarksOnlyTheSideWhoseStopValueMatchesAndDrawsOnlyChanges) {
    Vorbereiten();
    long nachErstemBild = -1;
    loop.When([this] { return W().QtrvAktiv(); },
              [this, &nachErstemBild] {
                  EXPECT_EQ(W().StopTrigger[0].Caption(), "Stop bei Empfangs-Markbyte");
                  EXPECT_TRUE(W().stop_value[1].Visible());
                  EXPECT_FALSE(W().StopTrigger[2].Visible());
                  // The number of cells written so far. The nested hook compares it one turn
                  // later, before it changes the buffers itself.
                  nachErstemBild = W().Zellschreibungen();
                  loop.When([] { return true; },
                            [this, &nachErstemBild] {
                                // Nothing changed: the pass drew nothing.
                                EXPECT_EQ(W().Zellschreibungen(), nachErstemBild);
                                // The receiving side gets a stop value that is no number, the
                                // sending side gets 85. Offsets 10 and 20 then both hold 85 but
                                // with opposite classes, so a stop that ignored the class would
                                // mark both.
                                W().stop_value[0].SetText("abc");
                                W().StopTrigger[0].SetValue(1);
                                W().stop_value[1].SetText("85");
                                W().StopTrigger[5].SetValue(1);
                                P().postfach.BusmonPuffer[10] = 85;
                                // On this route the buffer holds the class of the byte at the same
                                // offset, not an older copy of the ring.
                                W().BusmonPufferAlt()[10] = diagnostics::kKlasseSendeMarkbyte;
                                P().postfach.BusmonPuffer[20] = 85;
                                W().BusmonPufferAlt()[20] = diagnostics::kKlasseEmpfangsMarkbyte;
                                P().postfach.BusmonPuffer[30] = 7;
                                W().BusmonPufferAlt()[30] = 120;
                            });
              });
    Route();
    // No Stop is clicked: the send trigger ends the view, and only then does this call return.
    W().Start_Click();
    EXPECT_FALSE(W().QtrvAktiv());
    EXPECT_EQ(Zelle(11, 1), "S");
    EXPECT_EQ(Zelle(11, 2), "0x55");
    EXPECT_EQ(Zelle(11, 3), "85");
    EXPECT_EQ(Zelle(11, 4), "Markbyte");
    EXPECT_EQ(W().TabelleBusmon.Cell(11, 4).back, diagnostics::kFarbeHellgrau);
    EXPECT_EQ(W().TabelleBusmon.Cell(21, 4).back,
              diagnostics::kFarbeWeiss);  // "abc" matches nothing
    EXPECT_EQ(Zelle(31, 4), "Daten");
    EXPECT_EQ(W().TabelleBusmon.Cell(31, 1).back, diagnostics::kFarbeGruen);
    EXPECT_EQ(W().Buspointer[1].Caption(), "8");
    EXPECT_EQ(W().Buspointer[3].Caption(), "1");
    // The hit is at offset 10. The view goes to two bytes before it, offset 8, which is row 9.
    EXPECT_EQ(W().TabelleBusmon.TopRow(), 9);
}

TEST_F(BusSpyQtrvTest, TheViewerPagesThePairAndDeletesAPairWithoutFrames) {
    // 1000 bytes make one page of 720 and a second of 280. The 0x02 and 0xAA set at offset 100 are
    // the frame start without which the viewer would delete the pair, as the last part of this
    // test shows.
    platform::Bytes bytes(1000, 0x11), klassen(1000, 20);
    bytes[100] = 0x02;
    bytes[101] = 0xAA;
    PaarAblegen(bytes, klassen);
    Vorbereiten();
    std::vector<std::string> gesehen;
    loop.When([this] { return W().ArchivAnzeigeLaeuft(); },
              [this, &gesehen] {
                  gesehen.push_back(Zelle(1, 0) + "|" + W().Archivlaenge[0].Caption());
                  W().Plus.ClickByUser();
                  loop.When([] { return true; },
                            [this, &gesehen] {
                                gesehen.push_back(Zelle(1, 0) + "|" + Zelle(280, 0) + "|" +
                                                  Zelle(281, 0) + "|" + Zelle(281, 3) + "|" +
                                                  Zelle(281, 1));
                                EXPECT_EQ(W().TabelleBusmon.Cell(281, 1).back,
                                          diagnostics::kFarbeGelb);
                                W().Stopbutton.ClickByUser();
                            });
              });
    Route();
    W().Archiv.ClickByUser();
    // The second page begins with byte 721, so row 280 is byte 721 + 279 = 1000, the last one. Row
    // 281 lies beyond the data: it is still numbered but has the value 0, no side and a yellow
    // background.
    EXPECT_EQ(gesehen, (std::vector<std::string>{"1| 2", "721|1000|1001|0|"}));

    // A long capture's pair (100 MB, sparse) is shown page by page and kept.
    {
        constexpr std::int64_t kGross = 100LL * 1000 * 1000;
        for (int n = 1; n <= 2; ++n) {
            // Truncating drops the 1000 bytes from before; otherwise they would remain at the
            // start and the gap would not be all zeros.
            std::ofstream datei(W().QtrvPfad(n), std::ios::binary | std::ios::trunc);
            const char anfang[2] = {n == 1 ? '\x02' : '\x14', n == 1 ? '\xAA' : '\x14'};
            datei.write(anfang, 2);
            // One byte written at the last position gives the file its full size without filling
            // it.
            datei.seekp(kGross - 1);
            datei.put('\0');
        }
        gesehen.clear();
        loop.When([this] { return W().ArchivAnzeigeLaeuft(); },
                  [this, &gesehen] {
                      gesehen.push_back(Zelle(1, 0) + "|" + Zelle(1, 3) + "|" +
                                        W().Archivlaenge[0].Caption());
                      W().Stopbutton.ClickByUser();
                  });
        Route();
        W().Archiv.ClickByUser();
        EXPECT_EQ(gesehen, (std::vector<std::string>{"1|2| 2"}));
        EXPECT_TRUE(gezeigteMeldungen.empty());
        EXPECT_EQ(std::filesystem::file_size(W().QtrvPfad(1)), static_cast<std::uintmax_t>(kGross));
    }

    // A pair of one ring without a frame start is no archive: both files go.
    PaarAblegen(platform::Bytes(720, 0x11), platform::Bytes(720, 20));
    Route();
    W().Archiv.ClickByUser();
    EXPECT_EQ(gezeigteMeldungen, std::vector<std::string>{"keine Archivdatei vorhanden"});
    EXPECT_FALSE(std::filesystem::exists(W().QtrvPfad(1)));
    EXPECT_FALSE(std::filesystem::exists(W().QtrvPfad(2)));
    EXPECT_FALSE(W().Druck.Enabled());
}

// The bus monitor's live view on the second library's route is paced as the serial view is: each
// snapshot reads the ring's three blocks once, and the next one is asked for when the last block
// is in. Counted at the simulated STM32 head on the virtual clock, two seconds of each view.
class BusmonitorAmKopf : public testertest::Wiederverbindungsrig {
public:
    explicit BusmonitorAmKopf(const testsupport::Verbindungsfall& fall)
        : Wiederverbindungsrig(fall, diagnostics::DiagnoseFensterRegistrieren) {}

    // The commands the machine heard from Start to Stop two seconds later.
    std::vector<int> ZweiSekundenLive() {
        Computerbild();
        EXPECT_EQ(P().verbindung.Online, 1);
        diagnostics::BusSpy& w = A().Fenster<diagnostics::BusSpy>();
        w.Show();
        loop.DoEvents();
        // Drops the requests of connecting and of opening the window, which would break the order
        // checked later.
        Maschine().ClearLogs();
        // The Stop is bound to the clock and not to a cycle count, because the number of snapshots
        // in a fixed time is the very thing measured.
        const std::int64_t stopp = Now() + 2000;
        loop.When([this, stopp] { return Now() >= stopp; }, [&w] { w.Stopbutton_Click(); });
        w.Start_Click();
        std::vector<int> befehle;
        for (const sim::Request& r : Maschine().Requests()) befehle.push_back(r.command);
        return befehle;
    }
};

// Where the commands leave the order 21, 22, 23, 21 ...; the size when they never do.
std::size_t AusDerFolge(const std::vector<int>& befehle) {
    // Relies on the three block commands having consecutive codes: entry 4 must be the first code
    // plus 4 % 3 = 1, the second block. An empty list counts as in order, which is why the test
    // also counts snapshots.
    for (std::size_t i = 0; i < befehle.size(); ++i)
        if (befehle[i] != comm::KommandoBusmonitorBlock1 + static_cast<int>(i % 3)) return i;
    return befehle.size();
}

TEST(BusSpyPacingTest, TheSecondLibrarysLiveViewReadsEachSnapshotOnceAsTheSerialViewDoes) {
    const testsupport::Verbindungsfall& seriell = testsupport::kVerbindbareFamilien[1];
    const testsupport::Verbindungsfall& zweite = testsupport::kVerbindbareFamilien[2];
    // The families are picked by index, so their routes are checked first; a reordered table would
    // otherwise compare the wrong pair.
    ASSERT_EQ(seriell.route, testsupport::Route::Seriell);
    ASSERT_EQ(zweite.route, testsupport::Route::ZweiteBibliothek);
    // Each rig is a temporary that is gone at the end of its line, so the two simulated machines
    // do not exist at the same time.
    const std::vector<int> a = BusmonitorAmKopf(seriell).ZweiSekundenLive();
    const std::vector<int> b = BusmonitorAmKopf(zweite).ZweiSekundenLive();
    EXPECT_EQ(AusDerFolge(a), a.size()) << "the serial view";
    EXPECT_EQ(AusDerFolge(b), b.size()) << "the second library's view";
    const auto dritte = [](const std::vector<int>& v) {
        return std::count(v.begin(), v.end(), comm::KommandoBusmonitorBlock3);
    };
    // The third block closes a snapshot, so its requests are what is counted. More than 100 in two
    // seconds means less than 20 ms for each. The two views may differ by one, depending on where
    // in a snapshot the Stop falls.
    EXPECT_GT(dritte(a), 100) << "snapshots of the serial view in two seconds";
    EXPECT_NEAR(dritte(b), dritte(a), 1) << "snapshots of the second library's view";
}

}  // namespace
}  // namespace diagnosticstest

// The real program against machine-sim --family standard on a pseudo-terminal as COM1: a
// supervisor opens the bus monitor by its menu and takes one snapshot; the archive holds one
// whole record of the simulated head's ring. Real time, every wait bounded.
namespace diagnosticstest {
namespace {

using namespace std::chrono_literals;

TEST(BusSpyEndToEndTest, SingleStartArchivesOneWholeRecordOfTheSimulatedHeadsRing) {
    endtoend::EchtesProgramm programm({"--com", "1", "--family", "standard"});
    ASSERT_TRUE(programm.bereit);
    diagnostics::DiagnoseFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    f.VScroll.SetValue(0);
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(programm.anwendung.P().verbindung.Online, 1);
    programm.anwendung.P().shell.SupervisorAktiv = state::kWahr;

    auto& w = programm.anwendung.Fenster<diagnostics::BusSpy>();
    // The handler is called directly and not through a click, so it is first checked to be bound.
    ASSERT_TRUE(f.mnuBusmon.OnClick);
    f.mnuBusmon.OnClick();
    ASSERT_TRUE(w.Visible());
    ASSERT_TRUE(w.Singlestart.Enabled());
    programm.schleife.WaitFor(1500);  // the head's bus fills the ring
    const auto start = std::chrono::steady_clock::now();
    // A snapshot that never came would leave the capture waiting: Stop ends it.
    programm.schleife.When([&] { return std::chrono::steady_clock::now() - start > 15s; },
                           [&] { w.Stopbutton_Click(); });
    w.Singlestart.ClickByUser();
    // Shows that the snapshot ended the capture and not the Stop after 15 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
    EXPECT_EQ(w.ZyklusZaehler(), 1);
    auto bytes = platform::ReadFileBytes(w.ArchivPfad());
    ASSERT_TRUE(bytes.ok());
    ASSERT_EQ(bytes.value.size(), 726u);
    EXPECT_EQ(bytes.value[0], 0x00);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(bytes.value[static_cast<std::size_t>(i)], 0xAA);
    // The record starts at a telegram: each six bytes are one of the simulator's telegrams,
    // their last byte the sum of the five before.
    int vomKopf = 0;
    // Starts behind the six header bytes: (726 - 6) / 6 = 120 telegrams.
    for (std::size_t t = 6; t + 6 <= bytes.value.size(); t += 6) {
        int summe = 0;
        for (std::size_t i = 0; i < 5; ++i) summe += bytes.value[t + i];
        // The checksum is one byte, so only the low eight bits of the sum are compared.
        EXPECT_EQ(bytes.value[t + 5], summe & 0xFF) << "telegram at " << t;
        // 129 is 0x81, the lowest source with the top bit and an address other than 0; 0x80 itself
        // is not counted.
        if (bytes.value[t] >= 129) ++vomKopf;
    }
    EXPECT_GT(vomKopf, 0);
    // Shown decoded: the head's polls and the modules' answers, named from the module table.
    bool kopf = false, modul = false, name = false;
    // Rows 1, 7, 13 up to 715 show the first bytes of the telegrams, where the sender is decoded.
    // The flags gather over the whole table because one telegram comes either from the head or
    // from a module. "Broadcast" does not count as a name, since it stands for no single module.
    for (int r = 1; r <= 720; r += 6) {
        kopf = kopf || w.TabelleBusmon.TextMatrix(r, 4) == "Kopf-CPU:";
        modul = modul || w.TabelleBusmon.TextMatrix(r, 4) == "Modul:";
        const std::string n = w.TabelleBusmon.TextMatrix(r, 5);
        name = name || (!n.empty() && n != "Broadcast");
    }
    EXPECT_TRUE(kopf && modul && name);
    programm.sim.Stop();
}

}  // namespace
}  // namespace diagnosticstest
