// The hybrid error archive against the simulated hybrid controller at byte level.
#include "status/frm_hybrid_error_archiv.h"

#include <vector>

#include "tests/status/archive_rig.h"

namespace archivtest {
namespace {

using status::hybridErrorArchiv;

class HybridArchiveTest : public ArchiveRig {
protected:
    HybridArchiveTest() : ArchiveRig(sim::Family::Hybrid, 10) {}
    // The wait lets the traffic from connecting finish before the logs are cleared, so Zugriffe
    // later shows just what the archive window sends. A failed ASSERT_EQ leaves only this helper;
    // the calling test runs on.
    void Online() {
        FamilieWaehlen(1);
        Klick();
        ASSERT_EQ(p.verbindung.Online, 1);
        loop.WaitUntil([&] { return p.postfach.Kommando == 0; });
        Maschine().ClearLogs();
    }
    std::vector<std::string> Spalte(const hybridErrorArchiv& f, int spalte) const {
        std::vector<std::string> werte;
        for (int z = 1; z <= 4; ++z) werte.push_back(Zelle(f, 0, z, spalte));
        return werte;
    }
};

TEST_F(HybridArchiveTest, ReadsTheHeadsTwentyFourBytesAndShowsTheNewestFirst) {
    Online();
    hybridErrorArchiv& f = Fenster<hybridErrorArchiv>();
    Oeffnen(f);
    EXPECT_EQ(Zugriffe(Maschine(), 25), (std::vector<Zugriff>{{p.module.KopfAdresse, 58, 24, {}}}));
    // The oldest is entry 2, so rows 4..1 show entries 2, 3, 0, 1.
    EXPECT_EQ(Spalte(f, 2), (std::vector<std::string>{" 75", " 12", " 41", " 3"}));
    // Rows follow the ring, not a sort by time: 10h stands above 100h because entry 3 comes after
    // the oldest entry 2. Entry 2 shows 29 seconds since its byte holds 59 and is halved.
    EXPECT_EQ(Spalte(f, 3), (std::vector<std::string>{" 152h :  30m  59s", " 150h :  5m  20s",
                                                      " 10h :  0m  5s", " 100h :  20m  29s"}));
    // Codes below 60 index the texts with code minus 1, so 12 gives [11,20] and [11,21]. Code 75
    // lies above that range: its designation stays empty and its text is the shared [59,21].
    EXPECT_EQ(Spalte(f, 1), (std::vector<std::string>{"", "[11,20]", "[40,20]", "[2,20]"}));
    EXPECT_EQ(Spalte(f, 4), (std::vector<std::string>{"[59,21]", "[11,21]", "[40,21]", "[2,21]"}));
    EXPECT_EQ(f.ErrorTabelle[0].ColWidth(2), 0);
    EXPECT_EQ(f.LabelErrorTabelle[0].Caption(), "  (10,2)  ");
    EXPECT_EQ(f.Statuszeile.Caption(), "(2,12)");
}

TEST_F(HybridArchiveTest, AClearIsOneWriteOfTwentyFourZeros) {
    Online();
    hybridErrorArchiv& f = Fenster<hybridErrorArchiv>();
    Oeffnen(f);
    Maschine().ClearLogs();
    bool knoepfeAus = false;
    // Registered before the click, since the click returns after the write is done and the
    // disabled buttons can be seen only while command 27 is pending.
    loop.When([&] { return p.postfach.Kommando == 27; },
              [&] { knoepfeAus = !f.RefreshButton.Enabled() && !f.ErrorPuffDelButton.Enabled(); });
    f.ErrorPuffDelButton.ClickByUser();
    EXPECT_EQ(
        Zugriffe(Maschine(), 27),
        (std::vector<Zugriff>{{p.module.KopfAdresse, 58, 24, std::vector<std::uint8_t>(24, 0)}}));
    EXPECT_TRUE(knoepfeAus);
    EXPECT_EQ(Spalte(f, 2), (std::vector<std::string>(4, "")));
    EXPECT_EQ(f.Statuszeile.Caption(), "(2,12)");  // the clear leaves the status line alone
    // The clear blanks the rows without reading the archive back. The refresh below then shows
    // that the 24 zeros in the controller also decode to four empty rows.
    EXPECT_TRUE(Zugriffe(Maschine(), 25).empty());
    f.RefreshButton.ClickByUser();
    EXPECT_EQ(Spalte(f, 4), (std::vector<std::string>(4, "")));
}

// A clear cannot start inside the read's wait and post over its request.
TEST_F(HybridArchiveTest, TheClearButtonIsDisabledWhileAReadRuns) {
    Online();
    hybridErrorArchiv& f = Fenster<hybridErrorArchiv>();
    // Starts as true so that the test fails if the hook does not run.
    bool loeschenMoeglich = true;
    loop.When([&] { return p.postfach.Kommando == 25; },
              [&] { loeschenMoeglich = f.ErrorPuffDelButton.Enabled(); });
    Oeffnen(f);
    EXPECT_FALSE(loeschenMoeglich);
    EXPECT_TRUE(f.ErrorPuffDelButton.Enabled());
}

TEST_F(HybridArchiveTest, ClosedWhileTheReadWaitsTheGridStaysEmpty) {
    Online();
    hybridErrorArchiv& f = Fenster<hybridErrorArchiv>();
    // The close arrives between the request and the end of the wait, so the read must not fill the
    // grid of a closed window.
    loop.When([&] { return p.postfach.Kommando == 25; }, [&] { f.CloseByUser(); });
    Oeffnen(f);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(Spalte(f, 2), (std::vector<std::string>(4, "")));
}

TEST_F(HybridArchiveTest, OfflineTheFourCodesCountOn) {
    p.verbindung.OfflineTestmode = kWahr;
    fenster->Timer3.SetEnabled(false);
    hybridErrorArchiv& f = Fenster<hybridErrorArchiv>();
    Oeffnen(f);
    EXPECT_EQ(Spalte(f, 2), (std::vector<std::string>{" 1", " 2", " 3", " 4"}));
    EXPECT_EQ(Zelle(f, 0, 1, 3), " 10h :  20m  30s");
    EXPECT_EQ(Zelle(f, 0, 4, 3), " 7h :  17m  27s");
    f.RefreshButton.ClickByUser();
    // The counter runs on across a refresh, 1 to 4 and then 5 to 8, but closing and reopening the
    // window starts it at 1 again.
    EXPECT_EQ(Spalte(f, 2), (std::vector<std::string>{" 5", " 6", " 7", " 8"}));
    f.CloseByUser();
    Oeffnen(f);
    EXPECT_EQ(Zelle(f, 0, 1, 2), " 1");
    f.ErrorPuffDelButton.ClickByUser();
    EXPECT_EQ(Spalte(f, 2), (std::vector<std::string>(4, "")));
    EXPECT_TRUE(Maschine().Requests().empty());
}

}  // namespace
}  // namespace archivtest
