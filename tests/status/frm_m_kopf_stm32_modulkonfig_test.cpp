// The bus configuration of the STM32 head family: frames and status rows by head class from the
// status images, the poll tick while the view is open, and the head's version block.
#include "status/frm_m_kopf_stm32_modulkonfig.h"

#include <map>
#include <vector>

#include "tests/status/view_rig.h"
#include "tests/support/case_names.h"

namespace statustest {
namespace {

using status::kHellgruen;
using status::kHellrot;

struct Zelle {
    int panel;
    int zeile;
    std::string text;
    ui::Color farbe;
};

// komm, konfig and fehler feed rows 2, 3 and 4. A set bit means kJa in green in row 2, kNein in
// red in row 3, and kJa or an error number in red in row 4. An all-zero image therefore gives a
// red row 2 above green rows 3 and 4, except where a module's rows are fixed.
struct Klassenfall {
    std::string name;
    int klasse;
    std::vector<std::uint8_t> adressen;
    std::array<std::uint8_t, 4> komm{}, konfig{}, fehler{};
    bool komplett = false;
    // The key is the index the view looks up, which need not be the bus address: the class 2
    // charger at address 7 uses 12.
    std::map<int, std::uint8_t> nummern;    // ModulFehlerNummer by k
    std::map<int, std::uint8_t> versionen;  // ModulVersionNachAdresse by address
    std::vector<Zelle> zellen;
    // The default lets a case leave the list out, and then no caption is checked. An empty string
    // inside the list does demand an empty caption.
    std::vector<std::string> beschriftungen{};
    friend void PrintTo(const Klassenfall& f, std::ostream* os) { *os << f.name; }
};

class Stm32HeadViewTest : public ViewRig {
protected:
    Stm32HeadViewTest() : ViewRig(sim::Family::Stm32Head) { EngineAnhalten(); }
    // Fills the slots in the order given, so slot s belongs to frame s; the slot is not the
    // address. Slots beyond the list keep their values.
    void Module(const std::vector<std::uint8_t>& adressen) {
        for (std::size_t s = 0; s < adressen.size(); ++s) {
            p.module.ModulAdresse[s] = adressen[s];
            p.module.ModulVersion[s] = 0x21;
            p.module.ModulVariante[s] = 3;
        }
    }
    // Initialised after ViewRig but before the constructor body, so Ansicht can use the rig and
    // EngineAnhalten runs with the view already there.
    status::M_KopfSTM32_Modulkonfig& v = Ansicht<status::M_KopfSTM32_Modulkonfig>();
};

class Stm32HeadClassTest : public Stm32HeadViewTest,
                           public ::testing::WithParamInterface<Klassenfall> {};

TEST_P(Stm32HeadClassTest, RowsFollowTheStatusImagesOfTheClass) {
    const Klassenfall& f = GetParam();
    p.maschine.KopfUntertyp = static_cast<std::uint8_t>(f.klasse);
    p.verbindung.QtrvGewuenscht = kWahr;  // no version block to read
    Module(f.adressen);
    p.module.ModulStatusKomm = f.komm;
    p.module.ModulStatusKonfig = f.konfig;
    p.module.ModulFehlerAktiv = f.fehler;
    p.module.FehlerNummernKomplett = f.komplett ? kWahr : kFalsch;
    for (const auto& [k, n] : f.nummern)
        p.module.ModulFehlerNummer[static_cast<std::size_t>(k)] = n;
    for (const auto& [a, n] : f.versionen)
        p.module.ModulVersionNachAdresse[static_cast<std::size_t>(a)] = n;

    ZeigenBis(v, [&] { return v.TimerZyklus.Enabled(); });

    for (const Zelle& z : f.zellen) {
        EXPECT_EQ(Text(v, z.panel, z.zeile), z.text) << "panel " << z.panel << " row " << z.zeile;
        EXPECT_EQ(Farbe(v, z.panel, z.zeile), z.farbe) << "panel " << z.panel << " row " << z.zeile;
    }
    for (std::size_t k = 0; k < f.beschriftungen.size(); ++k)
        EXPECT_EQ(v.Frame_Modul[static_cast<int>(k)].Caption(), f.beschriftungen[k]);
}

// The bits do not follow one scheme. Address 9 reports an error in byte 1 bit 1 (8 + 1 = 9) but
// its communication in byte 0 bit 7. The class 2 charger at address 7 has its error in byte 1 bit
// 4, and 8 + 4 = 12 is also the index of its number, so 44 appears and not the 5 stored under key
// 7. Addresses 5 and 6 both have their communication bits set; address 5 is red because its
// version entry is 0.
INSTANTIATE_TEST_SUITE_P(
    Classes, Stm32HeadClassTest,
    ::testing::Values(
        Klassenfall{"class 1 head and service module have fixed rows",
                    1,
                    {1, 2},
                    {},
                    {},
                    {0x01, 0, 0, 0},
                    false,
                    {},
                    {},
                    {{0, 2, kJa, kHellgruen},
                     {0, 3, kJa, kHellgruen},
                     {0, 4, kJa, kHellrot},
                     {1, 2, kJa, kHellgruen},
                     {1, 3, kJa, kHellgruen},
                     {1, 4, kNein, kHellgruen}},
                    {"(1,2)", "(7,2)"}},
        Klassenfall{"class 1 error at address 9 shows its number once complete",
                    1,
                    {1, 9},
                    {0x80, 0, 0, 0},
                    {},
                    {0, 0x02, 0, 0},
                    true,
                    {{9, 9}},
                    {},
                    {{1, 2, kJa, kHellgruen}, {1, 3, kJa, kHellgruen}, {1, 4, "9", kHellrot}},
                    {"(1,2)", ""}},
        Klassenfall{"class 1 error at address 9 before the numbers are complete",
                    1,
                    {1, 9},
                    {},
                    {},
                    {0, 0x02, 0, 0},
                    false,
                    {{9, 9}},
                    {},
                    {{1, 2, kNein, kHellrot}, {1, 4, kJa, kHellrot}}},
        Klassenfall{"class 1 clean module without its version stays red",
                    1,
                    {1, 5, 6},
                    {0x08 | 0x10, 0, 0, 0},
                    {},
                    {},
                    false,
                    {},
                    {{5, 0}, {6, 0x30}},
                    {{1, 2, kNein, kHellrot}, {2, 2, kJa, kHellgruen}},
                    {"(1,2)", "(3,2)-1", "(3,2)-2"}},
        Klassenfall{"class 2 charger uses bits 2.0 and 1.4 and number 12",
                    2,
                    {1, 7},
                    {0, 0, 0x01, 0},
                    {0, 0, 0x01, 0},
                    {0, 0x10, 0, 0},
                    true,
                    {{12, 44}, {7, 5}},
                    {},
                    {{1, 2, kJa, kHellgruen}, {1, 3, kNein, kHellrot}, {1, 4, "44", kHellrot}},
                    {"(1,2)", "(6,2)"}},
        Klassenfall{"class 3 power module reads byte 1 bit 5",
                    3,
                    {1, 3, 4},
                    {0, 0x20, 0, 0},
                    {0, 0, 0, 0},
                    {0, 0, 0, 0},
                    false,
                    {},
                    {},
                    {{1, 2, kJa, kHellgruen}, {1, 4, kNein, kHellgruen}, {2, 2, kNein, kHellrot}},
                    {"(1,2)", "(16,2)", "(17,2)"}}),
    testsupport::FallName());

TEST_F(Stm32HeadViewTest, SixModulesOfClassOneGiveSixFramesAndFiveArrows) {
    p.maschine.KopfUntertyp = 1;
    p.verbindung.QtrvGewuenscht = kWahr;
    Module({1, 2, 3, 5, 7, 12});
    ZeigenBis(v, [&] { return v.TimerZyklus.Enabled(); });
    // Six modules fill frames 0 to 5. An arrow joins two neighbours, so there is one fewer, 0 to
    // 4.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(v.Frame_Modul[k].Visible(), k < 6) << k;
    for (int k = 0; k < 9; ++k) EXPECT_EQ(v.VerbindungSichtbar(k), k < 5) << k;
    // Six entries take 0.8 of the height set on activation: 11520 * 0.95 * 0.8 = 8755.2, hence the
    // tolerance of 1.
    EXPECT_NEAR(v.Height(), 11520 * 0.95 * 0.8, 1);
    EXPECT_EQ(v.Frame_Modul[5].Caption(), "(6,2)");
}

TEST_F(Stm32HeadViewTest, AnErrorNumberAppearsOnlyOnceTheNumbersAreComplete) {
    p.maschine.KopfUntertyp = 1;
    p.verbindung.QtrvGewuenscht = kWahr;
    Module({1, 3});
    p.module.ModulFehlerAktiv = {0x08, 0, 0, 0};
    p.module.ModulFehlerNummer[3] = 17;
    std::string vorher;
    // Runs once the first pass has ended. Bit 3 of byte 0 has already put kJa into row 4 for
    // address 3, and the flag set here lets the next pass replace it with 17, the number at index
    // 3.
    loop.When([&] { return v.TimerZyklus.Enabled(); },
              [&] {
                  vorher = Text(v, 1, 4);
                  p.module.FehlerNummernKomplett = kWahr;
              });
    ZeigenBis(v, [&] { return Text(v, 1, 4) == "17"; });
    EXPECT_EQ(vorher, kJa);
    EXPECT_EQ(Farbe(v, 1, 4), kHellrot);
}

TEST_F(Stm32HeadViewTest, ThePollTickRunsAtFiftyMillisecondsWhileTheViewIsOpen) {
    p.maschine.KopfUntertyp = 2;
    p.verbindung.QtrvGewuenscht = kWahr;
    Module({1, 2});
    std::vector<std::int64_t> takte;
    const auto merken = [&] { takte.push_back(fenster->Timer2.Interval()); };
    // merken runs while the view is still open and records 50; the call after ZeigenBis records
    // 500. The second round repeats this with the close box, so both ways of closing must restore
    // the slower tick.
    ZeigenBis(
        v, [&] { return v.TimerZyklus.Enabled(); }, merken);
    merken();  // after Abbruch
    loop.When([&] { return v.TimerZyklus.Enabled(); },
              [&] {
                  merken();
                  v.CloseByUser();
              });
    v.Show();  // opened again, closed by its close box
    merken();
    EXPECT_EQ(takte, (std::vector<std::int64_t>{50, 500, 50, 500}));
}

// Does not call EngineAnhalten, unlike Stm32HeadViewTest, because the version block has to come
// through a real request and its reply.
class Stm32HeadSerialTest : public ViewRig {
protected:
    Stm32HeadSerialTest() : ViewRig(sim::Family::Stm32Head, 170) {}
};

TEST_F(Stm32HeadSerialTest, WithoutTheSecondLibraryTheHeadsVersionBlockIsRead) {
    Verbunden();
    // The head answers over the second library's route; the view is told the library is not
    // wanted, so it takes the version from the head's block.
    sim::Machine& kopf = qtrvMaschine ? qtrvMaschine->maschine : Maschine();
    p.verbindung.QtrvGewuenscht = kFalsch;
    p.maschine.KopfUntertyp = 1;
    kopf.Module(1).Write16(630, {0x05, 0x02, 0x11, 0x07, 1, 2, 3, 4, 5, 6, 7, 8});
    // Clearing the log after connecting leaves the view's own read as the one entry: 12 values
    // from 630 at address 1.
    kopf.ClearLogs();
    auto& v = Ansicht<status::M_KopfSTM32_Modulkonfig>();
    ZeigenBis(v, [&] { return v.TimerZyklus.Enabled(); });
    EXPECT_EQ(Lesungen(kopf, 5), (std::vector<Lesung>{{1, 630, 12}}));
    EXPECT_EQ(v.MSFlexGrid[0].TextMatrix(1, 0), "(10,4)");
    // The first four values give two versions in decimal: 0x05 and 0x02 become 5.2, 0x11 and 0x07
    // become 17.7.
    EXPECT_EQ(Text(v, 0, 0), "5.2");
    EXPECT_EQ(Text(v, 0, 1), "17.7");
    EXPECT_EQ(p.status.KopfVersionsbyte[11], 8);
    // The view has to release the mailbox after its read, or it would stay marked as busy for
    // later requests.
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
}

}  // namespace
}  // namespace statustest
