// The service module's update against the simulated service module, with no machine online:
// which files are sent and how, the fallback to the application alone, and every way a run can
// end early.
#include "firmware/servicemodule/frm_servicemodul_update.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "shell/frm_service.h"
#include "sim/block_commands.h"
#include "sim/boot_loader.h"
#include "tests/firmware/download_rig.h"
#include "tests/support/case_names.h"

namespace {

using firmware::ImageKind;
using state::kFalsch;
using state::kWahr;

class ServicemodulRig : public testsupport::DownloadRig {
public:
    // The wait for messages is armed before a test body runs, so even a message at the very start
    // of a run finds its answer.
    ServicemodulRig() : DownloadRig(sim::Family::ServiceModule) {
        // Every message of the window is acknowledged as it comes.
        Quittieren();
    }

    firmware::frmServicemodulUpdate& F() { return A().Fenster<firmware::frmServicemodulUpdate>(); }

    // Opens the window, ticks the kind and chooses the file written there.
    void Waehlen(const std::string& name, const platform::Bytes& inhalt, bool can = false) {
        // The file is written before the window opens, so it is there when the kind is ticked and
        // the list is filled.
        Schreiben(can ? "module/servicemodul/firmware/can" : "module/servicemodul/firmware", name,
                  inhalt);
        F().Show();
        (can ? F().TypServmodulCan : F().TypServmodulNoCan).ClickByUser();
        const int i = F().UpdateFile.FindItem(name);
        // A failed ASSERT leaves only this helper; the test body that called it runs on.
        ASSERT_GE(i, 0);
        F().UpdateFile.ClickItem(i);
        ASSERT_TRUE(F().start.Enabled());
    }
    std::string Spalte1() { return F().StatusBar1.Panel("Spalte1").Text(); }
    bool Ausgegeben(int index, int gruppe) {
        return F().Outputwindow.Text().find(T(index, gruppe)) != std::string::npos;
    }
    bool RouteOffen() { return A().Fenster<shell::frmService>().getComOpen(); }
    // The simulator keeps the service module's blocks under the Head target, so the flash checks
    // here read that one.
    const sim::FlashImage& Flash() { return M().State().bootLoader.Flash(sim::FlashTarget::Head); }

    std::vector<std::string> meldungen;

private:
    // Waits for the next message, notes its caption and clicks OK. Without it a run would stand at
    // a message nobody answers, since the click on start returns only when the run is over.
    void Quittieren() {
        loop.When(
            [this] {
                // Erstellt is asked first, so the condition does not reach for the window through
                // F() before it has been created.
                return A().Erstellt<firmware::frmServicemodulUpdate>() &&
                       F().Meldungsrahmen.Visible() && F().MeldungOkButton.Visible();
            },
            [this] {
                meldungen.push_back(F().Meldungsfenster.Caption());
                F().MeldungOkButton.ClickByUser();
                // Arms the wait again from its own action, so a second message in the same run is
                // answered and recorded too.
                Quittieren();
            });
    }
};

// --- the files ----------------------------------------------------------------------------------

platform::Bytes Konventionell() {
    return testsupport::DownloadRig::Abbild(ImageKind::ServiceConventional);
}
platform::Bytes MitCan() { return testsupport::DownloadRig::Abbild(ImageKind::ServiceCan); }
platform::Bytes Gekuerzt(platform::Bytes b, std::size_t laenge) {
    b.resize(laenge);
    return b;
}

enum class Dateiergebnis { Konventionell, Can, Abgelehnt, OhneBootloader };

struct Dateifall {
    const char* name;
    // A function rather than the bytes, so the image is built when its case runs and not while the
    // static table is initialised.
    std::function<platform::Bytes()> datei;
    bool canModul;  // the simulated module is the kind with CAN
    Dateiergebnis ergebnis;
    std::size_t gesendet;  // bytes of the file that reach the flash
};

void PrintTo(const Dateifall& f, std::ostream* os) { *os << f.name; }

// The two length cases pin the limit: 64769 bytes are accepted, 64768 are refused. Of the accepted
// file 64768 bytes, 1012 blocks of 64, reach the flash and the byte after them stays behind.
const Dateifall kDateien[] = {
    {"the conventional image", Konventionell, false, Dateiergebnis::Konventionell, 64768},
    {"64769 bytes", [] { return Gekuerzt(Konventionell(), 64769); }, false,
     Dateiergebnis::Konventionell, 64768},
    {"64768 bytes", [] { return Gekuerzt(Konventionell(), 64768); }, false,
     Dateiergebnis::Abgelehnt, 0},
    {"a CAN image under the kind without CAN", MitCan, true, Dateiergebnis::Can, 131072},
    {"131072 bytes without the identification",
     [] {
         platform::Bytes b = MitCan();
         // The length stays at 131072, so the one changed byte of the identification is what gets
         // the file refused.
         b[firmware::kServiceCanTextOffset] = 'X';
         return b;
     },
     true, Dateiergebnis::Abgelehnt, 0},
    {"a Cleanmodul image",
     [] { return testsupport::DownloadRig::Abbild(ImageKind::Cleanmodul, 53); }, false,
     Dateiergebnis::Abgelehnt, 0},
    {"an STM32 head image", [] { return testsupport::DownloadRig::Abbild(ImageKind::HeadStm32); },
     false, Dateiergebnis::Abgelehnt, 0},
    {"an empty file", [] { return platform::Bytes{}; }, false, Dateiergebnis::Abgelehnt, 0},
    {"an image without its boot loader",
     [] {
         platform::Bytes b = Konventionell();
         // Only these two bytes differ from the image accepted in the first case, so they alone
         // lead to the boot loader message.
         b[12] = b[13] = 0xFF;
         return b;
     },
     false, Dateiergebnis::OhneBootloader, 0},
};

class ServicemodulFileTest : public ::testing::TestWithParam<Dateifall>, public ServicemodulRig {};

TEST_P(ServicemodulFileTest, TheFileDecidesTheTransferAndARefusedOneSendsNothing) {
    const Dateifall& fall = GetParam();
    // The simulated module has to match the file, not the kind ticked: Waehlen is called without
    // can, and the CAN image still takes the CAN transfer.
    M().State().serviceModuleCan = fall.canModul;
    const platform::Bytes datei = fall.datei();
    Waehlen("sample.PIC", datei);
    F().start.ClickByUser();

    if (fall.ergebnis == Dateiergebnis::Abgelehnt ||
        fall.ergebnis == Dateiergebnis::OhneBootloader) {
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_EQ(meldungen[0], fall.ergebnis == Dateiergebnis::Abgelehnt ? T(22, 7) : T(3, 14));
        // The file is judged by its content alone, before the machine is asked anything.
        EXPECT_TRUE(M().Requests().empty());
        EXPECT_FALSE(F().UebertragungLaeuft);
        EXPECT_FALSE(F().start.Enabled());
        EXPECT_FALSE(F().UpdateFile.Enabled());
        EXPECT_FALSE(F().Maschinentyp.Enabled());
        EXPECT_EQ(P().firmware.ServicemodulUpdateLaeuft, kFalsch);
        // Nothing is deleted, an empty file neither.
        EXPECT_TRUE(std::filesystem::exists(A().HostPfad(
            P().pfade.MaschinendatenPfad + "module\\servicemodul\\firmware\\sample.PIC")));
        return;
    }
    EXPECT_EQ(Spalte1(), T(10, 7));
    EXPECT_TRUE(F().Fertig.Enabled());
    EXPECT_FALSE(F().UebertragungLaeuft);
    EXPECT_FALSE(RouteOffen());
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
    if (fall.ergebnis == Dateiergebnis::Can) {
        // 131072 bytes are 2048 blocks of 64, plus the block that ends the transfer. The CAN image
        // goes out in one pass, without 234.
        EXPECT_EQ(Anzahl(212), 2049);
        EXPECT_EQ(Anzahl(234), 0);
    } else {
        EXPECT_EQ(meldungen, std::vector<std::string>{T(4, 14)});
        EXPECT_EQ(Anzahl(236), 1);
        EXPECT_EQ(Anzahl(234), 1);
        // Two passes, each with its own end block. Boot loader: blocks 0 to 71, 72 + 1 = 73.
        // Application: blocks 72 to 1011, 940 + 1 = 941.
        EXPECT_EQ(Anzahl(212), 73 + 941);
        EXPECT_TRUE(Ausgegeben(39, 7));
        EXPECT_TRUE(Ausgegeben(41, 7));
    }
    EXPECT_TRUE(Flash().EndBlockTaken());
    const sim::FlashComparison vergleich = sim::CompareFlash(
        Flash(), 0, platform::Bytes(datei.begin(), datei.begin() + fall.gesendet));
    EXPECT_TRUE(vergleich.Equal());
    // The first block past the image, 64768 / 64 = 1012 or 131072 / 64 = 2048, must be unwritten.
    // This catches a surplus byte of the file sent as a further block.
    EXPECT_FALSE(Flash().HasBlock(static_cast<std::uint32_t>(fall.gesendet / 64)));
}

INSTANTIATE_TEST_SUITE_P(Files, ServicemodulFileTest, ::testing::ValuesIn(kDateien),
                         testsupport::FallName());

// --- the fallback and the mode already on -------------------------------------------------------

class ServicemodulUpdateTest : public ::testing::Test, public ServicemodulRig {};

TEST_F(ServicemodulUpdateTest, TickingAKindShowsItsPictureOverItsMaskAndItsFiles) {
    F().Show();
    EXPECT_EQ(F().Hinweisbox.Caption(), T(19, 7));
    F().TypServmodulNoCan.ClickByUser();
    F().TypServmodulCan.ClickByUser();
    EXPECT_EQ(F().TypServmodulNoCan.Value(), 0);
    EXPECT_EQ(F().Hinweisbox.Caption(), T(20, 7));
    EXPECT_TRUE(F().UpdateFile.Visible());
    EXPECT_EQ(F().UpdateFile.ListIndex(), -1);
    EXPECT_EQ(F().UpdateFile.Path(),
              P().pfade.MaschinendatenPfad + "module\\servicemodul\\firmware\\can\\");
    // Both files of the pair are there, the mask found whatever its case.
    const auto& ops = F().DisplayMaschine.PaintOps();
    ASSERT_EQ(ops.size(), 2u);
    for (const auto& op : ops) EXPECT_TRUE(std::filesystem::exists(A().HostPfad(op.file)));
    EXPECT_NE(ops[1].file.find("servicemodul_150_CAN.jpg"), std::string::npos);

    // A second click on the ticked kind unticks it, which brings back the first hint and hides the
    // list again.
    F().TypServmodulCan.ClickByUser();
    EXPECT_EQ(F().Hinweisbox.Caption(), T(19, 7));
    EXPECT_FALSE(F().UpdateFile.Visible());
    EXPECT_FALSE(F().start.Enabled());
}

TEST_F(ServicemodulUpdateTest, AModuleThatIgnores236GetsTheApplicationAlone) {
    // With 236 ignored, the run has to leave its wait by itself and go on with 234 and the
    // application: 941 blocks instead of 73 + 941, and no message.
    M().State().serviceModuleIgnoresBootUpdate = true;
    const platform::Bytes datei = Konventionell();
    Waehlen("sample.PIC", datei);
    F().start.ClickByUser();

    EXPECT_EQ(Spalte1(), T(10, 7));
    EXPECT_EQ(Anzahl(234), 1);
    EXPECT_EQ(Anzahl(212), 941);
    EXPECT_TRUE(meldungen.empty());
    EXPECT_FALSE(Flash().HasBlock(0));
    // The application starts at byte 72 * 64 = 4608 of the file and keeps its place at flash block
    // 72 when sent alone.
    EXPECT_TRUE(sim::CompareFlash(Flash(), 72,
                                  platform::Bytes(datei.begin() + 72 * 64, datei.begin() + 64768))
                    .Equal());
}

TEST_F(ServicemodulUpdateTest, WithTheModeAlreadyOnTheBootLoaderPassStartsAtOnce) {
    // The program's flag and the simulated module's mode describe the same state, so they are set
    // together.
    P().modus.ServicemodulUpdateModus = kWahr;
    M().State().serviceModuleMode = sim::ServiceModuleMode::BootLoader;
    Waehlen("sample.PIC", Konventionell());
    F().start.ClickByUser();

    EXPECT_EQ(Anzahl(236), 0);
    EXPECT_EQ(M().Requests().front().command, 212);
    EXPECT_EQ(Spalte1(), T(10, 7));
}

// --- every early end ----------------------------------------------------------------------------

enum class Phase { Moduswarten, Bootmeldung, Bootdurchgang, Neustart, Anwendung, Canneustart };
// Abbruch and Titelleiste are clicks by the user. Kabel is a fault armed in the simulator and does
// not go through ausloesen.
enum class Weg { Abbruch, Titelleiste, Kabel };

struct Abbruchfall {
    const char* name;
    Phase phase;
    Weg weg;
};

void PrintTo(const Abbruchfall& f, std::ostream* os) { *os << f.name; }

const Abbruchfall kAbbrueche[] = {
    {"abbruch while 236 waits", Phase::Moduswarten, Weg::Abbruch},
    {"title bar while 236 waits", Phase::Moduswarten, Weg::Titelleiste},
    {"abbruch at the boot loader message", Phase::Bootmeldung, Weg::Abbruch},
    {"abbruch in the boot loader pass", Phase::Bootdurchgang, Weg::Abbruch},
    {"abbruch while the module restarts", Phase::Neustart, Weg::Abbruch},
    {"abbruch in the application pass", Phase::Anwendung, Weg::Abbruch},
    {"title bar in the application pass", Phase::Anwendung, Weg::Titelleiste},
    {"cable pulled in the application pass", Phase::Anwendung, Weg::Kabel},
    {"abbruch in the CAN restart", Phase::Canneustart, Weg::Abbruch},
};

class ServicemodulAbortTest : public ::testing::TestWithParam<Abbruchfall>,
                              public ServicemodulRig {};

TEST_P(ServicemodulAbortTest, TheRunEndsFailedInTheOpenWindowAndSendsNothingMore) {
    const Abbruchfall& fall = GetParam();
    const bool can = fall.phase == Phase::Canneustart;
    M().State().serviceModuleCan = can;
    // A module that answered 236 would end this wait; ignoring it keeps the wait open until the
    // abort comes.
    if (fall.phase == Phase::Moduswarten) M().State().serviceModuleIgnoresBootUpdate = true;
    Waehlen("sample.PIC", can ? MitCan() : Konventionell());

    auto ausloesen = [this, &fall] {
        if (fall.weg == Weg::Titelleiste) {
            F().CloseByUser();
        } else {
            F().abbruch.ClickByUser();
        }
    };
    // -1 means that 236 has not been seen yet, since 0 could be a real clock reading. The
    // conditions hold references to this local, which outlives the click on start that runs them.
    std::int64_t beginn = -1;
    switch (fall.phase) {
        case Phase::Moduswarten:
            loop.When([this] { return Anzahl(236) == 1; }, [this, &beginn] { beginn = Now(); });
            loop.When([this, &beginn] { return beginn >= 0 && Now() - beginn > 1500; }, ausloesen);
            break;
        case Phase::Bootmeldung:
            // Abbruch comes while the message waits.
            loop.When([this] { return Ausgegeben(39, 7); }, ausloesen);
            break;
        case Phase::Bootdurchgang:
            loop.When([this] { return Anzahl(212) == 30; }, ausloesen);
            break;
        case Phase::Neustart: loop.When([this] { return Ausgegeben(41, 7); }, ausloesen); break;
        case Phase::Anwendung:
            if (fall.weg == Weg::Kabel) {
                sim::ArmBlockFault(M(), sim::BlockFault{sim::BlockFaultKind::PullCable, 72 + 400});
            } else {
                // The count runs over both passes: 73 blocks of the boot loader pass, then 400 of
                // the application's 941.
                loop.When([this] { return Anzahl(212) == 73 + 400; }, ausloesen);
            }
            break;
        case Phase::Canneustart:
            loop.When(
                [this] {
                    // The moment is put together from the state: route closed, no command in the
                    // mailbox, no block sent. That also holds before the start, so the window's
                    // two flags must show a run under way.
                    return !RouteOffen() && P().postfach.Kommando == 0 && Anzahl(212) == 0 &&
                           F().UebertragungLaeuft && F().Uebertragung;
                },
                ausloesen);
            break;
    }
    // The triggers must be armed before this click: it returns only after the run has ended, and
    // the checks below read the final state.
    F().start.ClickByUser();

    EXPECT_EQ(Spalte1(), T(9, 7));
    EXPECT_TRUE(Ausgegeben(9, 7));
    EXPECT_FALSE(Ausgegeben(10, 7));
    EXPECT_TRUE(F().Visible());
    EXPECT_FALSE(F().UebertragungLaeuft);
    EXPECT_FALSE(F().Fertig.Enabled());
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
    EXPECT_EQ(P().modus.ServicemodulUpdateModus, kFalsch);
    EXPECT_EQ(P().firmware.ServicemodulUpdateLaeuft, kFalsch);
    EXPECT_FALSE(F().Uebertragung);
    EXPECT_FALSE(RouteOffen());
    // The end block of the boot loader pass may already have been taken, so that alone proves
    // nothing. Together with block 1011, the application's last, it would mean a complete image.
    EXPECT_FALSE(Flash().EndBlockTaken() && Flash().HasBlock(1011));
    if (fall.phase == Phase::Moduswarten) {
        // An abort during the wait must not be taken for the module's silence, which would lead on
        // to 234 and the application alone.
        EXPECT_EQ(Anzahl(234), 0);
    }
    if (fall.phase == Phase::Bootmeldung || fall.phase == Phase::Moduswarten) {
        EXPECT_EQ(Anzahl(212), 0);
    }

    const int gesendet = Anzahl(212);
    // The loop runs on after the end, to catch a timer or a late answer that would start the
    // sending again.
    loop.WaitFor(5000);
    EXPECT_EQ(Anzahl(212), gesendet);
    // Now Abbruch closes the window.
    F().abbruch.ClickByUser();
    EXPECT_FALSE(F().Visible());
}

INSTANTIATE_TEST_SUITE_P(Aborts, ServicemodulAbortTest, ::testing::ValuesIn(kAbbrueche),
                         testsupport::FallName());

}  // namespace
