// The live counter window DravlonBsZaehler against the simulated Dravlon and STM32 compact
// controllers behind the CAN library's stand-in: the rows of each type, the list handed to the
// library, the live read, the writes of ticked rows in service mode, a write lost from the
// mailbox, and the values read as the rows' accepted texts.
#include "status/frm_dravlon_bs_zaehler.h"

#include <ostream>
#include <variant>

#include "platform/vendor/dlnex_stand_in.h"
#include "tests/status/counter_rig.h"
#include "tests/support/case_names.h"

namespace countertest {
namespace {

using platform::Bytes;
using A = Anfrage;

// Checks the live counter window from both sides: the requests that reach the simulated controller
// and the texts in the boxes. Opening the window hands a parameter list to the library and reads
// all rows in one request; ticked rows are later written back one by one inside service mode. A
// row takes four bytes from address 110 on, so row i lies at 110 + 4 * i. LiveCounterRig holds the
// shared helpers, and the fixtures derived from it choose the machine or stay offline. Logs are
// cleared just before the step under test, so that a comparison covers that step alone.
struct Typfall {
    std::string name;
    sim::Family familie;
    int typ;
    int position;  // of the family scroll bar
    int zeilen;
    double hoehe;  // of the screen
    std::string liste;
    friend void PrintTo(const Typfall& f, std::ostream* os) { *os << f.name; }
};

class LiveCounterRig : public ZaehlerRig {
protected:
    LiveCounterRig(sim::Family familie, int typ) : ZaehlerRig(familie, typ) {}

    // The boxes can be checked as soon as this returns, because the read is finished within Show.
    status::DravlonBsZaehler& Oeffnen() {
        auto& w = Fenster<status::DravlonBsZaehler>();
        w.Show();
        return w;
    }
    // The counters in the machine's memory: seconds, minutes, hours low, hours high each.
    Bytes Zaehler(int anzahl) { return Ziel().Module(1).Read8(110, 4 * anzahl); }
    // The form in which the window shows a value it has read: a blank in the sign's place, then
    // the digits, so 5 becomes " 5".
    static std::string Zahl(int wert) { return " " + std::to_string(wert); }
    // Keeps the requests with command 13, the writes, in the order they were sent. Reads and mode
    // queries are dropped.
    std::vector<A> Schreibvorgaenge() {
        std::vector<A> out;
        for (const A& a : Anfragen())
            if (a.befehl == 13) out.push_back(a);
        return out;
    }
};

class LiveCounterTypeTest : public LiveCounterRig, public ::testing::WithParamInterface<Typfall> {
protected:
    // The machine is built in the base constructor, so family and type are needed this early.
    // gtest sets the parameter before it constructs the fixture, which makes GetParam usable here.
    LiveCounterTypeTest() : LiveCounterRig(GetParam().familie, GetParam().typ) {}
};

TEST_P(LiveCounterTypeTest, HandsOverTheListReadsTheCountersAndShowsTheirRows) {
    const Typfall& f = GetParam();
    Verbinden(f.position);
    ASSERT_EQ(p.verbindung.CanAktiv, kWahr);
    ASSERT_EQ(p.maschine.Maschinentyp, f.typ);
    // Drops the library calls made while connecting; the counts of exactly one call below are
    // meant for the opening of the window.
    dlnex.Log().Clear();
    auto& w = Oeffnen();

    EXPECT_EQ(w.ZaehlerAnzahl, f.zeilen);
    EXPECT_DOUBLE_EQ(w.Height(), app.ScreenHeight() * f.hoehe);
    // Goes over all rows the window has, not just those of the type, so that a surplus row left
    // visible is noticed.
    for (int i = 0; i < status::DravlonBsZaehler::kZeilen; ++i) {
        EXPECT_EQ(w.FrameBS[i].Visible(), i < f.zeilen) << i;
        EXPECT_EQ(w.OptionBS[i].Visible(), i < f.zeilen) << i;
    }
    const auto aufrufe = dlnex.Log().Named("DLNEX_ConvAddParameterDescription");
    ASSERT_EQ(aufrufe.size(), 1U);
    const std::string pfad = p.pfade.SprachPfad + p.sprache.SprachOrdner + f.liste + "@";
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(aufrufe[0].args[0]),
              Bytes(pfad.begin(), pfad.end()));
    EXPECT_EQ(std::get<std::int64_t>(aufrufe[0].args[1]), 0);
    EXPECT_EQ(dlnex.Log().Named("DLNEX_ConvClearParameterList").size(), 1U);

    // One read fetches everything: command 7 at address 110 with the byte count as its data, 12
    // for three rows and 16 for four.
    EXPECT_EQ(Anfragen(),
              (std::vector<A>{A{7, 1, 110, {static_cast<std::uint8_t>(4 * f.zeilen)}}}));
    const Bytes z = Zaehler(f.zeilen);
    for (int i = 0; i < f.zeilen; ++i) {
        const auto b = static_cast<std::size_t>(4 * i);
        EXPECT_EQ(w.TextBoxSekunden[i].Text(), Zahl(z[b])) << i;
        EXPECT_EQ(w.TextBoxMinuten[i].Text(), Zahl(z[b + 1])) << i;
        // The hours come low byte first: 22 and 5 give 22 + 256 * 5 = 1302.
        EXPECT_EQ(w.TextBoxStunden[i].Text(), Zahl(z[b + 2] + 256 * z[b + 3])) << i;
    }
    EXPECT_EQ(w.LabelStatus.Caption(), "");
    EXPECT_FALSE(w.Restaurieren.Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Types, LiveCounterTypeTest,
    ::testing::Values(Typfall{"Dravlon type 30 three rows", sim::Family::Dravlon, 30, 3, 3, 0.65,
                              "Parameterlisten\\Dravlon\\Parameter_T13N_CAN.txt"},
                      Typfall{"STM32 compact type 40 four rows", sim::Family::Stm32Compact, 40, 4,
                              4, 0.75, "Parameterlisten\\Kompakt_STM32\\Parameter_TV1216.txt"}),
    testsupport::FallName());

class LiveCounterTest : public LiveCounterRig {
protected:
    // Connects as part of the construction, so each test starts online with a Dravlon machine of
    // type 30 and its three rows.
    LiveCounterTest() : LiveCounterRig(sim::Family::Dravlon, 30) { Verbinden(3); }

    static void Eintippen(status::DravlonBsZaehler& w, int zeile, const std::string& h,
                          const std::string& m, const std::string& s) {
        for (auto [box, text] :
             {std::pair{&w.TextBoxStunden[zeile], h}, std::pair{&w.TextBoxMinuten[zeile], m},
              std::pair{&w.TextBoxSekunden[zeile], s}}) {
            box->ClickByUser();
            // Deletes until nothing but blanks is left, not until the box is empty: the blank
            // before a number that was read may stay. That is why a typed 1302 is later found as "
            // 1302".
            while (box->Text().find_first_not_of(' ') != std::string::npos)
                w.PressKey(ui::vk::kBack);
            box->TypeText(text);
        }
    }
};

// The list path goes to the library in its code page, as every library path does: an "ä" of
// the install path is the one byte E4, not its two UTF-8 bytes.
TEST_F(LiveCounterTest, TheListPathGoesInTheLibrarysCodePage) {
    // Set after connecting and before the window opens, since the list path is put together on
    // opening. The expected bytes are built in three pieces around the single byte E4.
    p.pfade.SprachPfad = "C:\\Quorvell\\Zorvik_Service\\Sprachd\xC3\xA4teien\\";
    dlnex.Log().Clear();
    Oeffnen();
    const auto aufrufe = dlnex.Log().Named("DLNEX_ConvAddParameterDescription");
    ASSERT_EQ(aufrufe.size(), 1U);
    const std::string vorne = "C:\\Quorvell\\Zorvik_Service\\Sprachd";
    Bytes erwartet(vorne.begin(), vorne.end());
    erwartet.push_back(0xE4);
    const std::string hinten = "teien\\" + p.sprache.SprachOrdner +
                               "Parameterlisten\\Dravlon\\Parameter_T13N_CAN.txt@";
    erwartet.insert(erwartet.end(), hinten.begin(), hinten.end());
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(aufrufe[0].args[0]), erwartet);
}

TEST_F(LiveCounterTest, TickedRowsAreWrittenInRowOrderInsideServiceMode) {
    auto& w = Oeffnen();
    Eintippen(w, 0, "1302", "16", "0");
    // Row 2 is ticked but not edited, so its present bytes, at 110 + 4 * 2 = 118, are what must be
    // written back.
    const Bytes zeile2 = Ziel().Module(1).Read8(118, 4);
    w.OptionBS[0].ClickByUser();
    w.OptionBS[2].ClickByUser();
    ASSERT_TRUE(w.Restaurieren.Enabled());
    Ziel().ClearLogs();
    w.Restaurieren.ClickByUser();

    // Service mode is switched on with {2, 0} at address 2 and off with {0, 0} after the last row.
    // Between them go the ticked rows as seconds, minutes, hours low, hours high: 1302 is 0x0516,
    // hence 0x16 before 0x05. Row 1 is not ticked and is left out.
    EXPECT_EQ(Schreibvorgaenge(),
              (std::vector<A>{A{13, 1, 2, {2, 0}}, A{13, 1, 110, {0, 16, 0x16, 0x05}},
                              A{13, 1, 118, zeile2}, A{13, 1, 2, {0, 0}}}));
    // The service mode is asked for between its command word and the first counter.
    std::vector<int> befehle;
    // Takes the commands from the full request list, because Schreibvorgaenge would hide the query
    // between the writes. Just the first four are compared.
    for (const auto& r : Ziel().Requests()) befehle.push_back(r.command);
    EXPECT_EQ(std::vector<int>(befehle.begin(), befehle.begin() + 4),
              (std::vector<int>{13, 14, 3, 4}));
    EXPECT_EQ(w.LabelStatus.Caption(), "(10,13)");
    EXPECT_EQ(w.LabelStatus.BackColor(), status::kStatusGrau);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.OptionBS[i].Value(), 0);
    EXPECT_FALSE(w.Restaurieren.Enabled());
    EXPECT_EQ(w.TextBoxStunden[0].Text(), " 1302");  // the boxes keep what was written
    EXPECT_EQ(p.modus.ServiceModusAktiv, kFalsch);
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
}

TEST_F(LiveCounterTest, RowOneIsWrittenAt114AndReopeningShowsIt) {
    auto& w = Oeffnen();
    Eintippen(w, 1, "1234", "5", "30");
    w.OptionBS[1].ClickByUser();
    Ziel().ClearLogs();
    w.Restaurieren.ClickByUser();

    const std::vector<A> geschrieben = Schreibvorgaenge();
    ASSERT_EQ(geschrieben.size(), 3U);
    // Entry 0 and entry 2 are the service mode words around the row. 1234 is 4 * 256 + 210, so the
    // hours go out as 210 and 4.
    EXPECT_EQ(geschrieben[1], (A{13, 1, 114, {30, 5, 210, 4}}));
    w.Abbruch.ClickByUser();
    EXPECT_FALSE(w.Visible());
    w.Show();
    EXPECT_EQ(w.TextBoxStunden[1].Text(), " 1234");
    EXPECT_EQ(w.TextBoxMinuten[1].Text(), " 5");
    EXPECT_EQ(w.TextBoxSekunden[1].Text(), " 30");
}

TEST_F(LiveCounterTest, AWriteLostFromTheMailboxStopsTheRowsAndShowsTheFailure) {
    auto& w = Oeffnen();
    w.OptionBS[0].ClickByUser();
    w.OptionBS[2].ClickByUser();
    // The command word passes; the first counter write vanishes from the mailbox.
    Ziel().InjectFault(
        {.kind = sim::FaultKind::Silent, .times = sim::kPersistent, .command = 13, .after = 1});
    // The log then holds the service mode word and row 0. Clearing the command at that moment
    // makes the pending write disappear without an answer, which the window has to notice by
    // itself.
    loop.When([&] { return Schreibvorgaenge().size() == 2; }, [&] { p.postfach.Kommando = 0; });
    Ziel().ClearLogs();
    w.Restaurieren.ClickByUser();

    const std::vector<A> geschrieben = Schreibvorgaenge();
    // Row 2 was ticked as well, but after the loss nothing more is sent.
    ASSERT_EQ(geschrieben.size(), 2U);
    EXPECT_EQ(geschrieben[1].adresse, 110);
    EXPECT_EQ(w.LabelStatus.Caption(), "(15,13)");
    EXPECT_EQ(w.LabelStatus.BackColor(), status::kStatusHellrot);
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
}

TEST_F(LiveCounterTest, TheValuesReadAreTheRowsAcceptedTexts) {
    auto& w = Oeffnen();
    const Bytes z = Zaehler(3);
    const std::string minuten = std::to_string(z[1]);
    ui::TextBox& box = w.TextBoxMinuten[0];
    box.ClickByUser();
    w.PressKey(ui::vk::kLeft);  // the blank of the number counts for nothing
    EXPECT_EQ(box.Text(), " " + minuten);
    // The accepted text is kept without the sign blank, so the box changes from blank plus digits
    // to the digits alone.
    w.PressKey(ui::vk::kUp);  // puts back the value read, not an empty text
    EXPECT_EQ(box.Text(), minuten);
    EXPECT_EQ(w.LetzteMinuten[0], minuten);
    // Row 2 starts at byte 8; its hours are bytes 10 and 11.
    EXPECT_EQ(w.LetzteStunden[2], std::to_string(z[10] + 256 * z[11]));
}

TEST_F(LiveCounterTest, EveryKeyAndEveryTickMakesTheStatusLineGreyAndEmpty) {
    auto& w = Oeffnen();
    // A completed write first puts a text on the status line, otherwise there would be nothing for
    // the key to clear. The right arrow is used because it changes no digits.
    w.OptionBS[1].ClickByUser();
    w.Restaurieren.ClickByUser();
    ASSERT_EQ(w.LabelStatus.Caption(), "(10,13)");
    w.TextBoxStunden[0].ClickByUser();
    w.PressKey(ui::vk::kRight);
    EXPECT_EQ(w.LabelStatus.Caption(), "");
    EXPECT_EQ(w.LabelStatus.BackColor(), status::kStatusGrau);
}

class LiveCounterOfflineTest : public LiveCounterRig {
protected:
    LiveCounterOfflineTest() : LiveCounterRig(sim::Family::Dravlon, 30) {
        // Without a connection no machine is detected, so family and type are set by hand; the
        // window takes its rows from them.
        Offline();
        p.maschine.Steuerungsfamilie = 3;
        p.maschine.Maschinentyp = 30;
    }
};

TEST_F(LiveCounterOfflineTest, NothingIsReadOrWrittenAndServiceModeStaysSet) {
    auto& w = Oeffnen();
    EXPECT_EQ(w.TextBoxStunden[0].Text(), "");
    w.OptionBS[0].ClickByUser();
    w.Restaurieren.ClickByUser();

    // The log was never cleared in this test, so it covers the opening as well as the restore
    // click. The status text is the one of a completed write, although no request went out.
    EXPECT_TRUE(Ziel().Requests().empty());
    EXPECT_EQ(w.LabelStatus.Caption(), "(10,13)");
    EXPECT_EQ(p.modus.ServiceModusAktiv, kWahr);
    EXPECT_TRUE(dlnex.Log().Named("DLNEX_ConvAddParameterDescription").empty());
}

}  // namespace
}  // namespace countertest
