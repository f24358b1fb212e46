// The STM32 head's update hub: its target list and routing per head kind and bus configuration,
// the head image's version rule (refused before the head is asked into its boot loader, the
// switch image first, or the image alone), the switch image's two passes with the wait between
// them, and head runs against the simulated machine with the flash compared: to their end, with
// a spoiled block answer sent again, and with a lost link that leaves the head in its boot loader
// for the next start.
#include "firmware/stm32head/stm32_head_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "firmware/standard/frm_software_update.h"
#include "shell/frm_meldung.h"
#include "sim/answers.h"
#include "sim/block_checks.h"
#include "sim/block_commands.h"
#include "sim/fault.h"
#include "sim/modes.h"
#include "tests/firmware/download_rig.h"
#include "tests/support/case_names.h"
#include "ui/loop.h"

namespace {

using state::kFalsch;
using state::kWahr;

constexpr std::size_t kLaenge = 0x80000;

class Stm32HeadUpdateTest : public ::testing::Test, public testsupport::DownloadRig {
protected:
    explicit Stm32HeadUpdateTest(std::optional<int> maschinentyp = std::nullopt)
        : DownloadRig(sim::Family::Stm32Head, maschinentyp) {}

    // Online over the serial route (the head greets with 1) or, as a head that asks for it, over
    // the second library's route.
    void Verbinden(bool zweiteBibliothek = false) {
        if (zweiteBibliothek) {
            M().State().identity.route.quietMs = 3000;
        } else {
            M().State().identity.greetingStatus = 1;
        }
        DownloadRig::Verbinden();
        ASSERT_EQ(P().verbindung.QtrvGewuenscht, zweiteBibliothek ? kWahr : kFalsch);
    }

    firmware::M_KopfSTM32_SoftwareUpdate& F() {
        return A().Fenster<firmware::M_KopfSTM32_SoftwareUpdate>();
    }
    std::vector<std::string> Eintraege() {
        std::vector<std::string> e;
        for (int i = 4; i < F().Maschinentyp.ListCount(); ++i)
            e.push_back(F().Maschinentyp.List(i));
        return e;
    }
    static platform::Bytes Bild(int v1, int v2) {
        platform::Bytes b(kLaenge, 0xFF);
        for (std::size_t i = 0x5000; i < 0x5000 + 4096; ++i) b[i] = static_cast<std::uint8_t>(i);
        b[0x7FFF0] = static_cast<std::uint8_t>(v1);
        b[0x7FFF1] = static_cast<std::uint8_t>(v2);
        SummeAusgleichen(b, kAusgleich);
        return b;
    }
    // The word that makes an image's sum fit, inside its pattern.
    static constexpr std::size_t kAusgleich = 0x5FFE;
    // The head after the switch image: it restarts within one answer watchdog, so the status
    // poll between the passes loses at most one answer, and comes back in its boot loader (the
    // simulated head returns to its program after every image). Runs `beiText` for (17, 7) and
    // (18, 7) as they show.
    void Umschalten(std::function<void(int text)> beiText) {
        M().State().blocks.restartMs = 1500;
        loop.When([this] { return Zeigt(17); },
                  [this, beiText] {
                      sim::mode::EnterBootLoader(M());
                      beiText(17);
                  });
        loop.When([this] { return Zeigt(18); }, [beiText] { beiText(18); });
    }
    // The message panel shows text (index, 7).
    bool Zeigt(int index) {
        return F().Meldungsrahmen.Visible() && F().Meldungsfenster.Caption() == T(index, 7);
    }
    bool KopfflashGleich(const platform::Bytes& bild) {
        const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::Head);
        return flash.EndBlockTaken() && flash.Read(0x5000, kLaenge - 0x5000) ==
                                            platform::Bytes(bild.begin() + 0x5000, bild.end());
    }
    bool DeInitGerufen() {
        const auto& aufrufe = qtrv.Log().Calls();
        return std::any_of(aufrufe.begin(), aufrufe.end(),
                           [](const auto& c) { return c.name == std::string("QTRV_Dll_DeInit"); });
    }
    void Waehlen(int gruppe, const std::string& ordner, const platform::Bytes& bild) {
        Schreiben("Modul_STM32/" + ordner + "/firmware", "kopf.PIC", bild);
        F().Show();
        F().Maschinentyp.SelectItemByUser(gruppe);
        const int i = F().UpdateFile.FindItem("kopf.PIC");
        ASSERT_GE(i, 0);
        F().UpdateFile.ClickItem(i);
        ASSERT_TRUE(F().start.Enabled());
    }
};

// --- the target list and the folders the entries lead to ---

struct Ziellistenfall {
    const char* name;
    int kopfUntertyp;
    int variante3;
    int maschinentyp;
    std::vector<int> vorhanden;
    int cleanVersion;
    // (text index of group 2, folder below the machine data) for every entry after the heads
    std::vector<std::pair<int, std::string>> eintraege;
};
void PrintTo(const Ziellistenfall& f, std::ostream* os) { *os << f.name; }

const Ziellistenfall kListenfaelle[] = {
    {"kind 3 lists only the MFM module even with a charger",
     3,
     0,
     100,
     {5, 12, 7},
     0,
     {{41, "module\\Mfm\\Verbrenner\\"}}},
    {"kind 2 lists the MFM module and the charger",
     2,
     0,
     160,
     {7},
     0,
     {{41, "module\\Mfm\\Bat\\"}, {6, "module\\OnboardladerDav\\"}}},
    {"kind 1 with clean modules of a new version and a charger",
     1,
     0,
     170,
     {5, 6, 12},
     0x53,
     {{3, "module\\cleanmodul\\"}, {3, "module\\cleanmodul\\"}, {6, "module\\OnboardladerDav\\"}}},
    {"kind 1 with a clean module of an old version lists none", 1, 0, 170, {5}, 50, {}},
    {"a dual PM drive module", 1, 3, 170, {}, 0, {{19, "module\\zapi_dualpmtrac\\"}}},
    {"an asynchronous drive on a type 150 goes to the dual PM folder",
     1,
     2,
     150,
     {},
     0,
     {{9, "module\\zapi_dualpmtrac\\"}}},
    {"an asynchronous drive on a type 170", 1, 2, 170, {}, 0, {{9, "module\\zapi_dozodoz\\"}}},
    {"kind 0 lists the heads only", 0, 3, 170, {5, 6, 7, 12}, 0, {}},
};

class Stm32HeadListTest : public Stm32HeadUpdateTest,
                          public ::testing::WithParamInterface<Ziellistenfall> {};

TEST_P(Stm32HeadListTest, TheListFollowsTheBusConfigurationAndEachEntryItsFolder) {
    const Ziellistenfall& fall = GetParam();
    state::Programm& p = P();
    p.maschine.KopfUntertyp = static_cast<std::uint8_t>(fall.kopfUntertyp);
    p.maschine.Maschinentyp = static_cast<std::int16_t>(fall.maschinentyp);
    p.module.ModulVarianteNachAdresse[3] = static_cast<std::uint8_t>(fall.variante3);
    for (int a : fall.vorhanden) p.module.ModulVorhanden[static_cast<std::size_t>(a)] = kWahr;
    p.module.Cleanmodul1Version = static_cast<std::uint8_t>(fall.cleanVersion);
    p.module.Cleanmodul2Version = static_cast<std::uint8_t>(fall.cleanVersion);
    F().Show();
    ASSERT_EQ(F().Maschinentyp.ListCount(), 4 + static_cast<int>(fall.eintraege.size()));
    EXPECT_EQ(F().Maschinentyp.List(3), T(1, 2) + "   T24KL");
    const std::vector<std::string> eintraege = Eintraege();
    for (std::size_t i = 0; i < fall.eintraege.size(); ++i) {
        EXPECT_EQ(eintraege[i].rfind(T(fall.eintraege[i].first, 2), 0), 0u) << eintraege[i];
        F().Maschinentyp.SelectItemByUser(static_cast<int>(4 + i));
        EXPECT_EQ(p.auswahl.ModellOrdner, fall.eintraege[i].second) << eintraege[i];
        EXPECT_EQ(p.maschine.Maschinentyp, fall.maschinentyp);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, Stm32HeadListTest, ::testing::ValuesIn(kListenfaelle),
                         testsupport::FallName());

TEST_F(Stm32HeadUpdateTest, ChoosingAHeadGroupChangesTheMachineTypeUntilTheWindowCloses) {
    P().maschine.Maschinentyp = 171;
    P().maschine.TypGruppeT470K = kWahr;
    F().Show();
    EXPECT_EQ(F().Maschinentyp.ListIndex(), -1);  // no machine, no preselection
    F().Maschinentyp.SelectItemByUser(3);
    EXPECT_EQ(P().maschine.Maschinentyp, 160);
    EXPECT_EQ(P().maschine.TypGruppeT24KL, kWahr);
    EXPECT_EQ(P().maschine.TypGruppeT470K, kFalsch);
    EXPECT_EQ(P().auswahl.ModellOrdner, "Modul_STM32\\T24KL\\");
    F().abbruch.ClickByUser();
    EXPECT_FALSE(F().Visible());
    EXPECT_EQ(P().maschine.Maschinentyp, 171);
    EXPECT_EQ(P().maschine.TypGruppeT470K, kWahr);
    EXPECT_EQ(P().maschine.TypGruppeT24KL, kFalsch);
}

// --- the version rule ---

enum class Ausgang { Abgelehnt, Umschaltbild, Direkt };

struct Kopfversionsfall {
    const char* name;
    int gruppe;  // list index
    const char* ordner;
    int v1, v2;
    int adresse2;
    bool qtrv;
    bool supervisor;
    Ausgang ausgang;
};
void PrintTo(const Kopfversionsfall& f, std::ostream* os) { *os << f.name; }

const Kopfversionsfall kVersionsfaelle[] = {
    {"T24KL 2.2 over the second route is refused", 3, "T24KL", 2, 2, 0, true, false,
     Ausgang::Abgelehnt},
    {"T24KL 2.2 over the serial route loads alone", 3, "T24KL", 2, 2, 0, false, false,
     Ausgang::Direkt},
    {"T24KL 2.3 over the serial route needs the switch image", 3, "T24KL", 2, 3, 0, false, false,
     Ausgang::Umschaltbild},
    {"T470K serial with address 2 at 0 needs the switch image", 1, "T470K", 5, 0, 0, false, false,
     Ausgang::Umschaltbild},
    {"T470K serial in supervisor mode loads alone", 1, "T470K", 5, 0, 80, false, true,
     Ausgang::Direkt},
    {"the exempt image never needs the switch image", 1, "T470K", 19, 0, 0, false, false,
     Ausgang::Direkt},
    {"address 2 at 79 refuses a later image", 2, "T350K", 3, 0, 79, true, false,
     Ausgang::Abgelehnt},
    {"address 2 at 80 takes it over the second route", 2, "T350K", 3, 0, 80, true, false,
     Ausgang::Direkt},
};

class Stm32HeadVersionTest : public Stm32HeadUpdateTest,
                             public ::testing::WithParamInterface<Kopfversionsfall> {};

TEST_P(Stm32HeadVersionTest, TheRuleDecidesBeforeTheHeadIsAskedIntoItsBootLoader) {
    const Kopfversionsfall& fall = GetParam();
    Verbinden(fall.qtrv);
    platform::Bytes bild = Bild(fall.v1, fall.v2);
    if (fall.v1 == 19) {
        bild[0x7FFFE] = 99;
        bild[0x7FFFF] = 255;
        SummeAusgleichen(bild, kAusgleich);
    }
    Schreiben("Modul_STM32", "KopfCpu_QTRV_Switch.PIC", Bild(9, 9));
    Waehlen(fall.gruppe, fall.ordner, bild);
    P().module.ModulVersionNachAdresse[2] = static_cast<std::uint8_t>(fall.adresse2);
    P().shell.SupervisorAktiv = fall.supervisor ? kWahr : kFalsch;

    std::vector<std::string> meldungen;
    bool gesendet = false;
    // Each message is noted and acknowledged; the first block ends the run.
    std::function<void()> beobachten = [&] {
        loop.When(
            [&] {
                return F().Meldungsrahmen.Visible() ||
                       F().Outputwindow.Text().find(T(29, 7)) != std::string::npos;
            },
            [&] {
                if (F().Meldungsrahmen.Visible()) {
                    meldungen.push_back(F().Meldungsfenster.Caption());
                    if (F().UebertragungLaeuft) F().abbruch.ClickByUser();
                    F().MeldungOkButton.ClickByUser();
                    beobachten();
                } else {
                    gesendet = true;
                    F().abbruch.ClickByUser();
                }
            });
    };
    beobachten();
    F().start.ClickByUser();

    switch (fall.ausgang) {
        case Ausgang::Abgelehnt:
            EXPECT_EQ(meldungen, std::vector<std::string>{T(14, 7)});
            EXPECT_EQ(Anzahl(233), 0);
            break;
        case Ausgang::Umschaltbild:
            EXPECT_EQ(meldungen, std::vector<std::string>{T(16, 7)});
            EXPECT_EQ(Anzahl(233), 1);
            break;
        case Ausgang::Direkt:
            EXPECT_TRUE(meldungen.empty());
            EXPECT_TRUE(gesendet);
            EXPECT_EQ(Anzahl(233), 1);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(VersionRule, Stm32HeadVersionTest, ::testing::ValuesIn(kVersionsfaelle),
                         testsupport::FallName());

// --- a whole head run ---

TEST_F(Stm32HeadUpdateTest, AHeadImageRunsToItsEndBlockAndTheFlashEqualsIt) {
    Verbinden();
    const platform::Bytes bild = Bild(2, 2);
    Waehlen(3, "T24KL", bild);
    // Every block at the 50 ms tick takes longer than the usual budget.
    loop.SetVirtualBudget(30 * 60 * 1000);
    F().start.ClickByUser();

    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
    EXPECT_TRUE(F().Fertig.Enabled());
    EXPECT_EQ(Anzahl(233), 1);
    // Every block is sent in this window, the pages of 0xFF included.
    EXPECT_EQ(Anzahl(210) + Anzahl(212), 7872 + 1);
    const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::Head);
    EXPECT_TRUE(flash.EndBlockTaken());
    EXPECT_EQ(flash.Read(0x5000, kLaenge - 0x5000),
              platform::Bytes(bild.begin() + 0x5000, bild.end()));
    EXPECT_EQ(P().postfach.Kommando, 230);
    EXPECT_EQ(A().Fenster<shell::frmService>().Timer2.Interval(), 10000);
}

// --- the switch image before a later-generation image on the serial route ---

struct Umschaltfall {
    const char* name;
    std::optional<std::int64_t> quittiertNach;  // ms after (17, 7) showed; none: never
    std::int64_t vonMs, bisMs;                  // when the chosen image's first block goes out
};
void PrintTo(const Umschaltfall& f, std::ostream* os) { *os << f.name; }

const Umschaltfall kUmschaltfaelle[] = {
    {"acknowledged at once still waits out six seconds", 0, 6000, 7100},
    {"acknowledged after eight seconds", 8000, 8000, 8100},
    {"never acknowledged goes on after nine seconds", std::nullopt, 9000, 10100},
};

class Stm32HeadSwitchTest : public Stm32HeadUpdateTest,
                            public ::testing::WithParamInterface<Umschaltfall> {
protected:
    // A T470K head (kind 1) whose boot loader takes one-step blocks.
    Stm32HeadSwitchTest() : Stm32HeadUpdateTest(170) {}

    std::vector<std::int64_t> Erstbloecke() const {
        std::vector<std::int64_t> t;
        for (const auto& r : maschine.maschine.Requests())
            if (r.command == 212 && r.data[0] == 0x40 && r.data[1] == 0x01) t.push_back(r.atMs);
        return t;
    }
};

TEST_P(Stm32HeadSwitchTest, TheSwitchImageGoesFirstAndTheProgramEndsAfterTheChosenImage) {
    const Umschaltfall& fall = GetParam();
    Verbinden();
    M().State().oneStepBootLoader = true;
    const platform::Bytes umschaltbild = Bild(9, 9);
    platform::Bytes bild = Bild(5, 0);
    bild[0x6000] = 0x5A;  // differs from the switch image
    SummeAusgleichen(bild, kAusgleich);
    Schreiben("Modul_STM32", "KopfCpu_QTRV_Switch.PIC", umschaltbild);
    Waehlen(1, "T470K", bild);
    P().module.ModulVersionNachAdresse[2] = 80;
    loop.SetVirtualBudget(60 * 60 * 1000);

    int bloeckeBei16 = -1;
    loop.When([this] { return Zeigt(16); },
              [this, &bloeckeBei16] {
                  bloeckeBei16 = Anzahl(212);
                  F().MeldungOkButton.ClickByUser();
              });
    std::int64_t bei17 = -1;
    bool ersteImFlash = false;
    bool zweitesImFlash = false;
    int onlineBei18 = -1;
    Umschalten([&](int text) {
        if (text == 17) {
            bei17 = Now();
            ersteImFlash = KopfflashGleich(umschaltbild);
            if (fall.quittiertNach)
                loop.At(Now() + *fall.quittiertNach, [this] {
                    if (Zeigt(17)) F().MeldungOkButton.ClickByUser();
                });
        } else {
            zweitesImFlash = KopfflashGleich(bild);
            onlineBei18 = P().verbindung.Online;
            F().MeldungOkButton.ClickByUser();
        }
    });

    EXPECT_THROW(F().start.ClickByUser(), ui::ExitRequested);

    EXPECT_EQ(bloeckeBei16, 0);
    EXPECT_EQ(Anzahl(233), 1);
    EXPECT_TRUE(ersteImFlash);
    const std::vector<std::int64_t> erste = Erstbloecke();
    ASSERT_EQ(erste.size(), 2u);
    ASSERT_GE(bei17, 0);
    EXPECT_GE(erste[1] - bei17, fall.vonMs);
    EXPECT_LT(erste[1] - bei17, fall.bisMs);
    EXPECT_EQ(Anzahl(212), 2 * (7872 + 1));
    // The program ends once the chosen image is in and the connection is closed.
    EXPECT_TRUE(zweitesImFlash);
    EXPECT_EQ(onlineBei18, 0);
    EXPECT_EQ(Anzahl(230), 0);
    EXPECT_TRUE(DeInitGerufen());
}

INSTANTIATE_TEST_SUITE_P(Passes, Stm32HeadSwitchTest, ::testing::ValuesIn(kUmschaltfaelle),
                         testsupport::FallName());

// --- faults on the head's blocks over the second library's route ---

class Stm32HeadFaultTest : public Stm32HeadUpdateTest {
protected:
    // A later-generation T350K image over the second library's route.
    void Bereit() {
        Verbinden(true);
        bild = Bild(3, 0);
        Waehlen(2, "T350K", bild);
        P().module.ModulVersionNachAdresse[2] = 80;
    }
    int Bloecke() const { return Anzahl(210) + Anzahl(212); }
    int Gesendet(std::uint16_t adresse) const {
        int n = 0;
        for (const auto& r : maschine.maschine.Requests())
            if ((r.command == 210 || r.command == 212) && (r.data[0] | r.data[1] << 8) == adresse)
                ++n;
        return n;
    }
    // The answer to the block command 210 of block kBlock comes with a wrong checksum `mal` times.
    void PruefsummeVerderben(int mal) {
        sim::Fault fehler;
        fehler.kind = sim::FaultKind::CorruptChecksum;
        fehler.command = 210;
        fehler.after = kBlock;
        fehler.times = mal;
        M().InjectFault(fehler);
    }

    static constexpr int kBlock = 40;
    platform::Bytes bild;
};

TEST_F(Stm32HeadFaultTest, ASpoiledChecksumOnABlockAnswerSendsThatBlockAgain) {
    Bereit();
    PruefsummeVerderben(1);
    F().start.ClickByUser();

    EXPECT_EQ(Gesendet(320 + kBlock), 2);
    EXPECT_EQ(Gesendet(320 + kBlock + 1), 1);
    EXPECT_EQ(Bloecke(), 7872 + 1 + 1);
    EXPECT_TRUE(KopfflashGleich(bild));
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
    EXPECT_EQ(F().Outputwindow.Text().find(T(9, 7)), std::string::npos);
}

enum class Kopfstoerung { Kabel, ZweiPruefsummen };

struct Kopfstoerfall {
    const char* name;
    Kopfstoerung art;
};
void PrintTo(const Kopfstoerfall& f, std::ostream* os) { *os << f.name; }

const Kopfstoerfall kKopfstoerfaelle[] = {
    {"a pulled cable", Kopfstoerung::Kabel},
    {"two spoiled checksums in a row", Kopfstoerung::ZweiPruefsummen},
};

class Stm32HeadFailureTest : public Stm32HeadFaultTest,
                             public ::testing::WithParamInterface<Kopfstoerfall> {};

TEST_P(Stm32HeadFailureTest, TheRunFailsTheHeadStaysInItsBootLoaderAndTheWindowCompletesIt) {
    Bereit();
    if (GetParam().art == Kopfstoerung::Kabel) {
        sim::ArmBlockFault(M(), {sim::BlockFaultKind::PullCable, 320 + kBlock, 1});
    } else {
        PruefsummeVerderben(2);
    }
    // The notice of the cut run stays until its OK, which the technician gives; the lost-link
    // message waits behind it.
    SchnittmeldungenQuittieren();
    std::string meldung;
    loop.When(
        [this] {
            return !schnittmeldungen.empty() && A().Erstellt<shell::frmMeldung>() &&
                   A().Fenster<shell::frmMeldung>().Visible();
        },
        [&] { meldung = A().Fenster<shell::frmMeldung>().Labelmeldung.Caption(); });
    F().start.ClickByUser();

    // The link is dropped: the engine's recovery aborts the run, closes the window and says so,
    // after the notice that the head holds no whole image.
    ASSERT_EQ(schnittmeldungen.size(), 1u);
    EXPECT_TRUE(schnittmeldungen[0].ends_with("\n" + T(52, 7))) << schnittmeldungen[0];
    EXPECT_EQ(meldung, T(37, 1));
    EXPECT_NE(P().verbindung.Online, 1);
    EXPECT_EQ(P().firmware.UpdateAbbruch, kWahr);
    EXPECT_FALSE(F().Visible());
    EXPECT_FALSE(F().UebertragungLaeuft);
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
    EXPECT_EQ(Gesendet(320 + kBlock + 1), 0);
    EXPECT_FALSE(M().State().bootLoader.Flash(sim::FlashTarget::Head).EndBlockTaken());
    EXPECT_TRUE(sim::mode::InBootLoader(M()));

    M().ClearFaults();
    if (M().CablePulled()) M().PlugCable();
    A().Fenster<shell::frmService>().DisplayComputer[0].ClickByUser();
    const std::int64_t jetzt = Now();
    loop.WaitUntil(
        [this, jetzt] { return P().modus.BootModusAktiv == kWahr || Now() - jetzt > 10000; });
    ASSERT_EQ(P().modus.BootModusAktiv, kWahr);
    // From its boot loader the head greets over the serial route, where a later-generation
    // image goes after the switch image, and the program ends.
    ASSERT_EQ(P().verbindung.QtrvGewuenscht, kFalsch);
    M().ClearLogs();
    Schreiben("Modul_STM32", "KopfCpu_QTRV_Switch.PIC", Bild(9, 9));
    Waehlen(2, "T350K", bild);
    loop.SetVirtualBudget(60 * 60 * 1000);
    loop.When([this] { return Zeigt(16); }, [this] { F().MeldungOkButton.ClickByUser(); });
    bool imFlash = false;
    Umschalten([&](int text) {
        if (text == 18) imFlash = KopfflashGleich(bild);
        F().MeldungOkButton.ClickByUser();
    });

    EXPECT_THROW(F().start.ClickByUser(), ui::ExitRequested);

    EXPECT_EQ(Anzahl(233), 0);
    EXPECT_TRUE(imFlash);
}

INSTANTIATE_TEST_SUITE_P(Faults, Stm32HeadFailureTest, ::testing::ValuesIn(kKopfstoerfaelle),
                         testsupport::FallName());

// --- the Cleanmodul selection and the hand-over to the standard window ---

class Stm32HeadCleanmodulTest : public Stm32HeadUpdateTest {
protected:
    // A T350K head (kind 1) lists the clean modules.
    Stm32HeadCleanmodulTest() : Stm32HeadUpdateTest(150) {}

    // Over the second library's route, the charger chosen with a complete image.
    void LaderWaehlen() {
        Verbinden(true);
        ASSERT_EQ(P().module.ModulVorhanden[12], kWahr);
        platform::Bytes lader(65536, 0x33);
        const std::string kennung = "DAVLader";
        std::copy(kennung.begin(), kennung.end(), lader.begin() + 0xF8);
        Schreiben("module/OnboardladerDav/firmware", "lader.pic", lader);
        F().Show();
        F().Maschinentyp.SelectItemByUser(F().EintragLader - 1);
        ASSERT_EQ(P().auswahl.ModellOrdner, "module\\OnboardladerDav\\");
        F().UpdateFile.ClickItem(F().UpdateFile.FindItem("lader.pic"));
    }

    // Over the second library's route, both clean modules listed, the head's byte pair at 62
    // known, and the image of the clean module in place.
    void Bereit() {
        Verbinden(true);
        ASSERT_EQ(P().verbindung.QtrvAktiv, kWahr);
        P().module.ModulVorhanden[5] = kWahr;
        P().module.ModulVorhanden[6] = kWahr;
        P().module.Cleanmodul1Version = 0x53;
        P().module.Cleanmodul2Version = 0x53;
        M().Module(1).Write16(62, {7, 9});
        Schreiben("module/cleanmodul/firmware", "clean.PIC",
                  Abbild(firmware::ImageKind::Cleanmodul, 53));
    }
    void CleanmodulWaehlen(int modul) {
        F().Show();
        const std::string kennung = "/Clone-" + std::to_string(modul);
        int eintrag = -1;
        for (int i = 4; i < F().Maschinentyp.ListCount(); ++i)
            if (F().Maschinentyp.List(i).find(kennung) != std::string::npos) eintrag = i;
        ASSERT_GE(eintrag, 4);
        F().Maschinentyp.SelectItemByUser(eintrag);
        F().UpdateFile.ClickItem(F().UpdateFile.FindItem("clean.PIC"));
        ASSERT_TRUE(F().start.Enabled());
    }
    std::vector<platform::vendor::LibraryCall> IndexAufrufe() {
        std::vector<platform::vendor::LibraryCall> a;
        for (const auto& c : qtrv.Log().Calls())
            if (c.name.find("ParameterIndex") != std::string::npos) a.push_back(c);
        return a;
    }
    std::optional<std::size_t> Zuerst(int befehl) const {
        const auto& r = maschine.maschine.Requests();
        for (std::size_t i = 0; i < r.size(); ++i)
            if (r[i].command == befehl) return i;
        return std::nullopt;
    }
};

struct Cleanfall {
    const char* name;
    int modul;
    std::vector<std::string> aufrufe;
};
void PrintTo(const Cleanfall& f, std::ostream* os) { *os << f.name; }

const Cleanfall kCleanfaelle[] = {
    {"clean module 1 extends the index", 1, {"QTRV_Dll_ExtendParameterIndex"}},
    {"clean module 2 clears it first",
     2,
     {"QTRV_Dll_ClearParameterIndex", "QTRV_Dll_ExtendParameterIndex"}},
};

class Stm32HeadCleanmodulSelectionTest : public Stm32HeadCleanmodulTest,
                                         public ::testing::WithParamInterface<Cleanfall> {};

TEST_P(Stm32HeadCleanmodulSelectionTest, TheHeadLearnsTheChoiceAt62AndTheHandOverReportsHere) {
    const Cleanfall& fall = GetParam();
    Bereit();
    CleanmodulWaehlen(fall.modul);
    // Noted when service mode is asked for: the long transfer after it pushes them out of the log.
    std::vector<platform::vendor::LibraryCall> aufrufe;
    loop.When([this] { return Anzahl(231) > 0; }, [&] { aufrufe = IndexAufrufe(); });
    F().start.ClickByUser();

    std::vector<std::string> namen;
    for (const auto& c : aufrufe) namen.push_back(c.name);
    EXPECT_EQ(namen, fall.aufrufe);
    const std::string pfad = P().pfade.SprachPfad + P().sprache.SprachOrdner +
                             "Parameterlisten\\Modul_STM32\\"
                             "Systemparameter_KopfCpuSTM32_T350K.txt@";
    ASSERT_FALSE(aufrufe.empty());
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(aufrufe.back().args[0]),
              std::vector<std::uint8_t>(pfad.begin(), pfad.end()));
    EXPECT_EQ(std::get<std::int64_t>(aufrufe.back().args[1]), 1);
    // Read, then the choice written beside the byte that was read, then the hand-over.
    EXPECT_EQ(M().Module(1).Read16(62, 2),
              (platform::Bytes{static_cast<std::uint8_t>(fall.modul - 1), 9}));
    const auto lesen = Zuerst(5);
    const auto schreiben = Zuerst(11);
    const auto uebergabe = Zuerst(100);
    ASSERT_TRUE(lesen && schreiben && uebergabe);
    EXPECT_LT(*lesen, *schreiben);
    EXPECT_LT(*schreiben, *uebergabe);
    // The standard window ran hidden and reported into the hub.
    EXPECT_FALSE(A().Fenster<firmware::frmSoftwareUpdate>().Visible());
    EXPECT_TRUE(M().State().bootLoader.Flash(sim::FlashTarget::CleanModule).EndBlockTaken());
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
    EXPECT_NE(F().Outputwindow.Text().find(T(10, 7)), std::string::npos);
    EXPECT_TRUE(F().Fertig.Enabled());
    EXPECT_TRUE(F().Visible());
}

INSTANTIATE_TEST_SUITE_P(Modules, Stm32HeadCleanmodulSelectionTest,
                         ::testing::ValuesIn(kCleanfaelle), testsupport::FallName());

TEST_F(Stm32HeadCleanmodulTest, AbbruchInTheServiceModeWaitEndsWithoutReadWriteOrHandOver) {
    Bereit();
    // The head leaves normal operation but never reports service mode.
    M().SetHandler(231, [this](const sim::Request&) -> std::optional<sim::Reply> {
        return sim::Done(231, [this] { sim::mode::Enter(M(), 0); });
    });
    CleanmodulWaehlen(1);
    loop.When([this] { return Anzahl(231) > 0; }, [this] { F().abbruch.ClickByUser(); });
    F().start.ClickByUser();

    EXPECT_TRUE(F().Visible());
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(9, 7));
    EXPECT_NE(F().Outputwindow.Text().find(T(9, 7)), std::string::npos);
    EXPECT_FALSE(Zuerst(5));
    EXPECT_FALSE(Zuerst(11));
    EXPECT_FALSE(Zuerst(100));
    EXPECT_EQ(Anzahl(214), 0);
    EXPECT_EQ(M().Module(1).Read16(62, 2), (platform::Bytes{7, 9}));
    // Service mode is still left: the hello brings the head back to normal operation.
    EXPECT_TRUE(Zuerst(230));
    EXPECT_EQ(P().modus.ModusNormal, kWahr);
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
}

// --- the head's boot-mode wait, abbruch on the fast route, and the offline test mode ---

TEST_F(Stm32HeadUpdateTest, StatB0Bit5InTheBootModeWaitEndsTheStartWithTheAbortText) {
    Verbinden();
    // The head takes the request but reports that it cannot enter its boot loader.
    M().SetHandler(233, [this](const sim::Request&) -> std::optional<sim::Reply> {
        return sim::Done(233, [this] { M().SetStatB(0, 0x20); });
    });
    Waehlen(3, "T24KL", Bild(2, 2));
    F().start.ClickByUser();

    EXPECT_EQ(Anzahl(233), 1);
    EXPECT_EQ(Anzahl(210) + Anzahl(212), 0);
    EXPECT_EQ(P().firmware.UpdateAbbruch, kWahr);
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(9, 7));
    EXPECT_NE(F().Outputwindow.Text().find(T(9, 7)), std::string::npos);
    EXPECT_EQ(F().Outputwindow.Text().find(T(52, 7)), std::string::npos);
    EXPECT_TRUE(F().Visible());
    EXPECT_FALSE(F().start.Enabled());
    EXPECT_TRUE(F().abbruch.Enabled());
}

TEST_F(Stm32HeadUpdateTest, AbbruchAtTheFiveMillisecondTickKeepsTheWindowAndItsAbortTexts) {
    Verbinden(true);
    P().module.ModulVersionNachAdresse[2] = 80;
    Waehlen(2, "T350K", Bild(3, 0));
    int takt = 0;
    loop.When([this] { return P().postfach.BlockNr == 40; },
              [this, &takt] {
                  takt = A().Fenster<shell::frmService>().Timer2.Interval();
                  F().abbruch.ClickByUser();
              });
    F().start.ClickByUser();

    EXPECT_EQ(takt, 5);
    EXPECT_EQ(A().Fenster<shell::frmService>().Timer2.Interval(), 500);
    EXPECT_TRUE(F().Visible());
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(9, 7));
    EXPECT_NE(F().Outputwindow.Text().find(T(9, 7)), std::string::npos);
    EXPECT_NE(F().Outputwindow.Text().find(T(52, 7)), std::string::npos);
    EXPECT_FALSE(F().Fertig.Enabled());
    const int gesendet = Anzahl(210) + Anzahl(212);
    EXPECT_LT(gesendet, 50);
    loop.WaitFor(2000);
    EXPECT_EQ(Anzahl(210) + Anzahl(212), gesendet);
    // Once the run is over, abbruch closes the window.
    F().abbruch.ClickByUser();
    EXPECT_FALSE(F().Visible());
}

TEST_F(Stm32HeadUpdateTest, TheOfflineTestModeLoadsTheHeadWithoutATelegram) {
    P().verbindung.OfflineTestmode = kWahr;
    P().maschine.Maschinentyp = 160;
    P().maschine.TypGruppeT24KL = kWahr;
    Waehlen(3, "T24KL", Bild(2, 2));
    F().start.ClickByUser();

    EXPECT_TRUE(M().Requests().empty());
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
    EXPECT_EQ(P().modus.BootModusAktiv, kFalsch);
    EXPECT_EQ(P().modus.ModusNormal, kWahr);
    EXPECT_TRUE(F().Fertig.Enabled());
    EXPECT_EQ(F().Outputwindow.Text().find(T(9, 7)), std::string::npos);
}

TEST_F(Stm32HeadCleanmodulTest, AChargerRunOverTheSecondRouteLeavesOnlyTheTextsOkBeforeTheEnd) {
    LaderWaehlen();
    bool fertigFrei = true;
    bool abbruchFrei = true;
    loop.When([this] { return Zeigt(18); },
              [&] {
                  fertigFrei = F().Fertig.Enabled();
                  abbruchFrei = F().abbruch.Enabled();
                  F().MeldungOkButton.ClickByUser();
              });

    EXPECT_THROW(F().start.ClickByUser(), ui::ExitRequested);

    EXPECT_TRUE(M().State().bootLoader.Flash(sim::FlashTarget::Charger).EndBlockTaken());
    EXPECT_FALSE(fertigFrei);
    EXPECT_FALSE(abbruchFrei);
}

// Closed by its title bar while the end text waits, the window can take no OK any more: the
// program ends as after the OK instead of waiting for ever.
TEST_F(Stm32HeadCleanmodulTest, ClosingByTheTitleBarAtTheProgramEndTextEndsTheProgram) {
    LaderWaehlen();
    loop.When([this] { return Zeigt(18); }, [this] { F().CloseByUser(); });

    EXPECT_THROW(F().start.ClickByUser(), ui::ExitRequested);

    EXPECT_FALSE(F().Visible());
    EXPECT_TRUE(M().State().bootLoader.Flash(sim::FlashTarget::Charger).EndBlockTaken());
}

TEST_F(Stm32HeadUpdateTest, AbbruchDuringAnMfmRunAtThirtyMillisecondsKeepsTheWindowAndItsTexts) {
    Verbinden();
    ASSERT_EQ(P().maschine.KopfUntertyp, 2);
    platform::Bytes lader(640, 0x11);
    Schreiben("module/Mfm", "bootloader_II.hex", lader);
    Schreiben("module/Mfm/Bat/firmware", "mfm.hex", platform::Bytes(32768, 0x22));
    F().Show();
    F().Maschinentyp.SelectItemByUser(4);
    ASSERT_EQ(P().auswahl.ModellOrdner, "module\\Mfm\\Bat\\");
    F().UpdateFile.ClickItem(F().UpdateFile.FindItem("mfm.hex"));
    int takt = 0;
    loop.When(
        [this] { return P().postfach.BlockDaten[1] == 4 && P().postfach.BlockDaten[0] == 20; },
        [this, &takt] {
            takt = A().Fenster<shell::frmService>().Timer2.Interval();
            F().abbruch.ClickByUser();
        });
    // The closing box of the serial route is answered.
    loop.When(
        [this] {
            return A().Erstellt<shell::frmMeldung>() && A().Fenster<shell::frmMeldung>().Visible();
        },
        [this] {
            shell::frmMeldung& box = A().Fenster<shell::frmMeldung>();
            loop.Post([&box] { box.Button[0].ClickByUser(); });
        });
    F().start.ClickByUser();

    EXPECT_EQ(takt, 30);
    EXPECT_TRUE(F().Visible());
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(9, 7));
    EXPECT_NE(F().Outputwindow.Text().find(T(9, 7)), std::string::npos);
    EXPECT_NE(F().Outputwindow.Text().find(T(52, 7)), std::string::npos);
    EXPECT_FALSE(F().Fertig.Enabled());
    EXPECT_FALSE(F().UebertragungLaeuft);
}

}  // namespace
