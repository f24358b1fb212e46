// The developer test inputs on the virtual clock: the service-interval value, the display cells
// written to a simulated standard machine, the 7-bit switch, and a hybrid controller's word
// written and read back at byte level; without a connection nothing is posted.
#include "diagnostics/frm_entwickler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diagnostics/developer_inputs.h"
#include "diagnostics/diagnostics_windows.h"
#include "platform/vendor/dlnex_library.h"
#include "platform/vendor/port_name.h"
#include "shell/frm_meldung.h"
#include "shell/vendor_libraries.h"
#include "sim/machine_state.h"
#include "sim/single_controller_hooks.h"
#include "tests/parameter/parameter_program.h"
#include "tests/support/port_board.h"
#include "tests/support/program_rig.h"

namespace {

using diagnostics::frmEntwickler;

// A 16-bit write the machine received.
struct DisplayWortschreibung {
    int modul = 0;
    int adresse = 0;
    // Payload bytes in the order they were sent; for a 16-bit value that is low byte first.
    std::vector<std::uint8_t> daten;
    bool operator==(const DisplayWortschreibung&) const = default;
};

// Records the 16-bit writes the simulated machine receives, so that a test can compare the whole
// list, including that it stayed empty. The observer captures this, so a rig has to stay where it
// was built while the machine runs.
class EntwicklerRig : public testsupport::ProgrammRig {
public:
    // The STM32 head is reached through the second library and therefore gets both libraries
    // wired; the other families need the first one alone. Without typ the family's own default
    // machine is used.
    explicit EntwicklerRig(sim::Family familie, std::optional<int> typ = std::nullopt)
        : ProgrammRig(familie, typ, diagnostics::DiagnoseFensterRegistrieren,
                      familie == sim::Family::Stm32Head
                          ? testsupport::Leitungen::BeideBibliotheken
                          : testsupport::Leitungen::NurErsteBibliothek) {
        // Registered before Start, so no write can slip past the list. 8-bit writes are dropped
        // here, which means an empty list says nothing about them.
        sim::AddWriteObserver(M().State(), [this](std::uint8_t modul, bool sechzehn,
                                                  std::uint16_t adresse, const sim::Bytes& d) {
            if (sechzehn) schreibungen.push_back({modul, adresse, d});
        });
        A().Start();
    }

    // Connects over COM1. The position selects the controller kind on the scroll bar: 0 standard,
    // 1 hybrid, 2 compact, 3 Dravlon, 4 STM32 compact. It must match the family given to the
    // constructor. A failing ASSERT leaves this method but not the calling test, which then runs
    // on without a link.
    void Verbinden(int position) {
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        ASSERT_EQ(ports.SetCommPort(1), 0);
        Haupt().VScroll.SetValue(position);
        Haupt().DisplayComputer[0].ClickByUser();
        // Online alone is not enough: a command of the connection may still sit in the mailbox,
        // and its traffic would land in the logs after they were cleared.
        loop.WaitUntil([this] { return P().verbindung.Online == 1 && P().postfach.Kommando == 0; });
        ASSERT_EQ(P().verbindung.Online, 1);
        // From here on both logs hold nothing but what the test itself causes.
        schreibungen.clear();
        M().ClearLogs();
    }

    // The STM32 head over the second library's route: online with its configuration read.
    void KopfVerbinden() {
        // The order counts: revision, library initialisation, CAN flag and route timing are all in
        // place before the click that starts the connection.
        qtrv.SetRevision(shell::Herstellerbibliotheken::kQtrvRevision);
        ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        P().verbindung.CanAktiv = state::kWahr;
        M().State().identity.route.quietMs = 3000;
        Haupt().DisplayComputer[0].ClickByUser();
        // Waits for the valid bus configuration rather than for Online, since the module options
        // of the window depend on a head whose modules are known.
        loop.WaitUntil([this] {
            return P().module.BuskonfigGueltig == state::kWahr && P().postfach.Kommando == 0;
        });
        ASSERT_EQ(P().maschine.Steuerungsfamilie, 5);
        schreibungen.clear();
        M().ClearLogs();
    }

    // Opens the window on the first call and hands back the same one later, without a second Show
    // and so without a second activation. After an Unload the next call shows it again.
    frmEntwickler& F() {
        frmEntwickler& f = A().Fenster<frmEntwickler>();
        if (!f.Visible()) f.Show();
        return f;
    }

    testsupport::Portfeld ports;
    std::vector<DisplayWortschreibung> schreibungen;
};

TEST(DeveloperInputsTest, TextsReadAsTheFieldsMeanThem) {
    using diagnostics::HexzahlLesen;
    using diagnostics::WartungswertAus;
    using diagnostics::ZahlLesen;
    // Hours times 60 plus minutes, with minutes above 59 allowed: 2 * 60 + 75 = 195.
    EXPECT_EQ(WartungswertAus("2", "75"), 195);
    EXPECT_EQ(WartungswertAus(" 1", "0.5"), 60);  // halves to the even neighbour
    // The result is held within 0 to 32767, the positive range of a 16-bit integer: -3 hours would
    // be -180 and gives 0, 600 hours would be 36000 and gives 32767.
    EXPECT_EQ(WartungswertAus("-3", "0"), 0);
    EXPECT_EQ(WartungswertAus("600", "0"), 32767);
    EXPECT_EQ(WartungswertAus("abc", ""), 0);
    // Hex input accepts both cases and outer blanks, up to 32 bits. A ninth digit, a foreign
    // character or an empty text yields nullopt rather than 0, so a caller can tell wrong input
    // from a real zero.
    EXPECT_EQ(HexzahlLesen("1a2b"), 0x1A2Bu);
    EXPECT_EQ(HexzahlLesen(" FFFFFFFF "), 0xFFFFFFFFu);
    EXPECT_EQ(HexzahlLesen("100000000"), std::nullopt);
    EXPECT_EQ(HexzahlLesen("12g"), std::nullopt);
    EXPECT_EQ(HexzahlLesen(""), std::nullopt);
    // Decimal input is laxer: "&h" switches to hex, blanks are skipped even between digits, and
    // reading stops at the first character that does not fit. "0x10" therefore gives 0, and "abc"
    // too. Only a number too large for the result is nullopt.
    EXPECT_EQ(ZahlLesen("&h20"), 32);
    EXPECT_EQ(ZahlLesen(" 1000"), 1000);
    EXPECT_EQ(ZahlLesen("abc"), 0);
    EXPECT_EQ(ZahlLesen("99999999999"), std::nullopt);
    EXPECT_EQ(ZahlLesen("1 2"), 12);
    EXPECT_EQ(ZahlLesen("0x10"), 0);
    // Both rules reach the service value: "1 0" is 10 hours and "0x5" is 0 minutes, hence 600.
    EXPECT_EQ(WartungswertAus("1 0", "0x5"), 600);
}

TEST(DeveloperInputsTest, TheServiceIntervalValueIsPublishedInMinutes) {
    EntwicklerRig r(sim::Family::Standard);
    frmEntwickler& f = r.F();
    f.Std.SetText("2");
    f.Min.SetText("75");
    f.ok1.ClickByUser();
    // The click carries the surplus minutes over into the hours: 195 minutes become 3 hours 15.
    // The leading blank is the sign position of a positive number.
    EXPECT_EQ(f.Std.Text(), " 3");
    EXPECT_EQ(f.Min.Text(), " 15");
    EXPECT_EQ(r.P().entwickler.WartungResetLow, 195);
    EXPECT_EQ(r.P().entwickler.WartungResetHigh, 0);
    // The minutes field still holds " 15" from the first click, so the value is 500 * 60 + 15 =
    // 30015. Its high byte is 30015 / 256 = 117.
    f.Std.SetText("500");
    f.ok1.ClickByUser();
    EXPECT_EQ(f.Wartungswert(), 30015);
    EXPECT_EQ(r.P().entwickler.WartungResetHigh, 30015 / 256);
    // Kept for the run: the next opening shows it again.
    f.Unload();
    frmEntwickler& wieder = r.F();
    EXPECT_EQ(wieder.Std.Text(), " 500");
    EXPECT_EQ(wieder.Min.Text(), " 15");
}

struct DisplayZellenFall {
    const char* name;
    // What the user does in the open window, run once the machine is online.
    std::function<void(frmEntwickler&)> handlung;
    // The complete list of expected writes in order; a repeated or extra write fails the case too.
    std::vector<DisplayWortschreibung> schreibungen;
};

TEST(DeveloperInputsTest, DisplaySettingsAreWrittenToModuleZeroAsSoonAsTheyChange) {
    // Cell 54 holds the contrast, 55 the bias as 0x50 plus the option index, 56 the resistor as
    // 0x20 plus the index. Bias[5] thus writes 0x55. The standard values 32, 83, 39 are contrast
    // 32, 0x53 and 0x27, that is Bias[3] and Resistor[7].
    const std::vector<DisplayZellenFall> faelle = {
        {"bias 10", [](frmEntwickler& f) { f.Bias[5].ClickByUser(); }, {{0, 55, {0x55}}}},
        {"resistor 0", [](frmEntwickler& f) { f.Resistor[0].ClickByUser(); }, {{0, 56, {0x20}}}},
        {"remembered option",
         [](frmEntwickler& f) {
             f.Bias[2].ClickByUser();
             f.Bias[1].ClickByUser();
             // Only the last value is remembered. Bias[1] replaced it in between, so going back to
             // Bias[2] is a change again and is written.
             f.Bias[2].ClickByUser();
         },
         {{0, 55, {0x52}}, {0, 55, {0x51}}, {0, 55, {0x52}}}},
        {"standard values",
         [](frmEntwickler& f) { f.Standarddisplay.ClickByUser(); },
         {{0, 54, {32, 83, 39}}}},
        {"standard then its options",
         [](frmEntwickler& f) {
             f.Standarddisplay.ClickByUser();
             // 83 is 0x53 and 39 is 0x27, exactly what the standard write has just stored, so
             // these two clicks add no write.
             f.Bias[3].ClickByUser();
             f.Resistor[7].ClickByUser();
         },
         {{0, 54, {32, 83, 39}}}},
        {"slider dragged and released",
         [](frmEntwickler& f) {
             // Dragging moves the caption alone; the write waits for the release. That is why 40
             // never reaches the machine and a second release at 41 stays silent.
             f.Kontrastregler.DragTo(40);
             EXPECT_EQ(f.KontrastValue.Caption(), "40");
             f.Kontrastregler.DragTo(41);
             f.Kontrastregler.ReleaseByUser();
             f.Kontrastregler.ReleaseByUser();
         },
         {{0, 54, {41}}}},
    };
    for (const DisplayZellenFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // A new rig for each case: remembered values live on in the program, and a value left by
        // one case would suppress the write of the next.
        EntwicklerRig r(sim::Family::Standard);
        r.Verbinden(0);
        frmEntwickler& f = r.F();
        fall.handlung(f);
        // Checked without a wait, because the click runs the message loop until the write has
        // finished.
        EXPECT_EQ(r.schreibungen, fall.schreibungen);
        EXPECT_EQ(r.P().postfach.Beschaeftigt, state::kFalsch);
    }
}

// A single controller has no module 0: it takes the display write's first step and refuses the
// second, and the link ended without a word. There the display settings are not offered: shown
// disabled, and a change that reaches them all the same writes nothing.
TEST(DeveloperInputsTest, OnASingleControllerTheDisplaySettingsAreNotOfferedAndTheLinkHolds) {
    struct Einzelsteuerung {
        const char* name;
        sim::Family familie;
        int typ;
        // Scroll bar position handed to Verbinden; it has to select the same controller as
        // familie.
        int rollbalken;
    };
    const Einzelsteuerung faelle[] = {{"hybrid", sim::Family::Hybrid, 10, 1},
                                      {"compact", sim::Family::Compact, 20, 2},
                                      {"Dravlon", sim::Family::Dravlon, 30, 3},
                                      {"STM32 compact", sim::Family::Stm32Compact, 40, 4}};
    for (const Einzelsteuerung& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EntwicklerRig r(fall.familie, fall.typ);
        // The serial port and the CAN library's stand-in reach the machine on one line.
        r.M().State().identity.route.quietMs = sim::kOneLineRouteQuietMs;
        r.MeldungenQuittieren();
        r.Verbinden(fall.rollbalken);
        frmEntwickler& f = r.F();
        // The explicit element type is needed, as pointers to different control classes share no
        // deduced type.
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 &f.Bias[2], &f.Resistor[1], &f.Kontrastregler, &f.Standarddisplay})
            EXPECT_FALSE(c->Reachable()) << c->Name();
        // As a person reaches them where they can be reached, and as code reaches them.
        if (f.Standarddisplay.Reachable()) f.Standarddisplay.ClickByUser();
        // Direct calls get past the disabled state, so the handlers themselves have to refuse on a
        // single controller. Disabling the controls would not be enough.
        f.Bias_Click(2);
        f.Resistor_Click(1);
        f.Kontrastregler.SetValue(50);
        f.Kontrastregler_MouseUp();
        f.Standarddisplay_Click();
        // Gives a posted command time to go out and to bring the link down, which would happen
        // after the calls have returned.
        r.loop.WaitFor(5000);
        // 11 and 12 are the two steps of a 16-bit write. The cast makes a failure print the code
        // as a number instead of a character.
        for (const sim::Request& q : r.M().Requests())
            EXPECT_TRUE(q.command != 11 && q.command != 12) << int(q.command);
        EXPECT_EQ(r.P().verbindung.Online, 1);
        EXPECT_EQ(r.P().postfach.KommFehler, 0);
        EXPECT_EQ(r.P().postfach.Beschaeftigt, state::kFalsch);
        // The rest of the window stays offered.
        EXPECT_TRUE(f.Ostasia.Reachable());
        EXPECT_TRUE(f.ok1.Reachable());
    }
}

TEST(DeveloperInputsTest, WithoutAConnectionNothingIsPostedAndTheMenusStayUsable) {
    // No Verbinden here: the window opens on a program that is offline.
    EntwicklerRig r(sim::Family::Standard);
    frmEntwickler& f = r.F();
    f.Bias[4].ClickByUser();
    f.Standarddisplay.ClickByUser();
    // The mailbox must stay free. A command posted while offline would be waiting for the next
    // connection.
    EXPECT_EQ(r.P().postfach.Kommando, 0);
    EXPECT_EQ(r.P().postfach.Beschaeftigt, state::kFalsch);
    EXPECT_TRUE(r.M().Requests().empty());
}

TEST(DeveloperInputsTest, TheSevenBitSwitchFramesTheNextRequestAndClearingItRestoresTheIcon) {
    EntwicklerRig r(sim::Family::Standard);
    r.Verbinden(0);
    frmEntwickler& f = r.F();
    f.Ostasia.ClickByUser();
    EXPECT_EQ(r.P().entwickler.Uebertragung7Bit, state::kWahr);
    // The switch itself sends nothing; a changed display option is used to provoke a request whose
    // framing can be looked at.
    f.Bias[6].ClickByUser();
    ASSERT_EQ(r.schreibungen.size(), 1u);
    bool siebenBit = false;
    for (const sim::Request& q : r.M().Requests())
        if (q.command == 11) siebenBit = q.framing == sim::Framing::SevenBit;
    EXPECT_TRUE(siebenBit);
    f.Ostasia.ClickByUser();
    EXPECT_EQ(r.P().entwickler.Uebertragung7Bit, state::kFalsch);
    EXPECT_EQ(r.P().verbindung.SiebenBitIcon, state::kFalsch);
    EXPECT_NE(r.Haupt().Icon().find("supervisor.ico"), std::string::npos) << r.Haupt().Icon();
}

TEST(DeveloperInputsTest, TheHybridWordIsWrittenLowByteFirstAndReadBack) {
    EntwicklerRig r(sim::Family::Hybrid);
    r.Verbinden(1);
    frmEntwickler& f = r.F();
    ASSERT_TRUE(f.FrameReadAbsolut.Visible());
    // For the hybrid the address field is hex without a prefix: "40" is 0x40, not 40.
    f.TextReadAbsolut.SetText("40");
    f.WriteDaten.SetText("1a2b");
    f.Start[1].ClickByUser();
    ASSERT_EQ(r.schreibungen.size(), 1u);
    EXPECT_EQ(r.schreibungen[0].adresse, 0x40);
    // 0x1A2B goes out as 2B, then 1A, and the display joins the two bytes again, so a swap on one
    // side alone would show.
    EXPECT_EQ(r.schreibungen[0].daten, (std::vector<std::uint8_t>{0x2B, 0x1A}));
    EXPECT_EQ(f.WertReadAbsolut[1].Text(), "1A2B");
    EXPECT_EQ(f.WertReadAbsolut[0].Text(), "1A2B");
    // Both buttons have to come back after the run: reading is possible again and the write button
    // is no longer pressed.
    EXPECT_TRUE(f.Start[0].Enabled());
    EXPECT_FALSE(f.Start[1].Value());

    // A word above FFFF is wrong input: the box shows, nothing is written.
    f.WriteDaten.SetText("10000");
    // Has to be armed before the click, because the box is open while the click is still running.
    parametertest::SchliessenWenn(r.A(), r.loop, "Eingabe ist keine Hexzahl!");
    f.Start[1].ClickByUser();
    EXPECT_EQ(r.schreibungen.size(), 1u);
    // The earlier reading is cleared, so that 1A2B is not taken for the result of the rejected
    // input.
    EXPECT_EQ(f.WertReadAbsolut[0].Text(), "");
    EXPECT_TRUE(f.Start[1].Enabled());
}

}  // namespace

namespace {

// A 16-bit read (5) the machine received: module, address and count.
struct EntwicklerWortlesung {
    int modul = 0;
    int adresse = 0;
    int anzahl = 0;
    bool operator==(const EntwicklerWortlesung&) const = default;
};

// Decodes the logged requests in the order received. The data are module, address low byte,
// address high byte and count: 2048 arrives as 0, 8. The size check comes first, as the four bytes
// are indexed directly.
std::vector<EntwicklerWortlesung> EntwicklerWortlesungen(sim::Machine& m) {
    std::vector<EntwicklerWortlesung> l;
    for (const sim::Request& q : m.Requests())
        if (q.command == 5 && q.data.size() == 4)
            l.push_back({q.data[0], q.data[1] | (q.data[2] << 8), q.data[3]});
    return l;
}

TEST(DeveloperInputsTest, TheStm32HeadShowsItsDisplayCellsOnActivation) {
    EntwicklerRig r(sim::Family::Stm32Head);
    r.KopfVerbinden();
    frmEntwickler& f = r.F();
    // One read of the three cells, from module 0 where the writes go.
    EXPECT_EQ(EntwicklerWortlesungen(r.M()), (std::vector<EntwicklerWortlesung>{{0, 54, 3}}));
    // The simulated head holds the same cell values as the standard setting: contrast 32, Bias[3]
    // and Resistor[7].
    EXPECT_EQ(f.Kontrastregler.Value(), 32);
    EXPECT_EQ(f.KontrastValue.Caption(), "32");
    EXPECT_TRUE(f.Bias[3].Value());
    EXPECT_TRUE(f.Resistor[7].Value());
    // They are the remembered values now: choosing them again writes nothing.
    f.Bias[3].ClickByUser();
    f.Resistor[7].ClickByUser();
    EXPECT_TRUE(r.schreibungen.empty());
    EXPECT_TRUE(f.FrameReadAbsolut.Visible());
}

TEST(DeveloperInputsTest, TheStm32HeadReadsTheWordOfTheChosenModule) {
    struct Fall {
        int modul;  // index of the option
        // Module number in the request. It is not the option index: 0, 1, 2, 3 stand for 1, 3, 4,
        // 5.
        int knoten;
        const char* gezeigt;
    };
    const Fall faelle[] = {
        {0, 1, "FF  /  0A"}, {1, 3, "30  /  03"}, {2, 4, "40  /  04"}, {3, 5, "50  /  05"}};
    EntwicklerRig r(sim::Family::Stm32Head);
    r.KopfVerbinden();
    frmEntwickler& f = r.F();
    // On the head the address is read as decimal unless "&h" precedes it, so 0x800 is 2048. The
    // hybrid takes the same field as plain hex.
    f.TextReadAbsolut.SetText("&h800");
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.knoten);
        // Without this the read of the window's activation, and later that of the previous row,
        // would stand in the list beside the expected one.
        r.M().ClearLogs();
        f.Modul[fall.modul].ClickByUser();
        f.Start[0].ClickByUser();
        EXPECT_EQ(EntwicklerWortlesungen(r.M()),
                  (std::vector<EntwicklerWortlesung>{{fall.knoten, 2048, 2}}));
        EXPECT_EQ(f.WertReadAbsolut[0].Text(), fall.gezeigt);
        // The rows share one window, so a button left disabled would also block the next row.
        EXPECT_TRUE(f.Start[0].Enabled());
    }
}

// A display option chosen while "Start Lesen" waits writes nothing over the read: the read
// comes back whole and the link holds.
TEST(DeveloperInputsTest, ADisplayOptionDuringAReadWritesNothing) {
    EntwicklerRig r(sim::Family::Stm32Head);
    r.KopfVerbinden();
    frmEntwickler& f = r.F();
    r.loop.WaitUntil([&r] { return r.P().postfach.Kommando == 0; });  // the activation's reads
    r.schreibungen.clear();
    r.M().ClearLogs();
    f.TextReadAbsolut.SetText("100");
    f.Modul[0].ClickByUser();
    bool gewaehlt = false;
    // The hook has to be set before Start[0] is clicked: the read is posted and answered inside
    // that click, and this is the only moment at which the mailbox holds it.
    r.loop.When([&r] { return r.P().postfach.Kommando == comm::KommandoLesen16Anfrage; },
                [&] {
                    // Picks whichever of the two is not selected yet, so the click is a real
                    // change and not ignored as a remembered value.
                    f.Bias[(f.Bias[5].Value() ? 4 : 5)].ClickByUser();
                    gewaehlt = true;
                });
    f.Start[0].ClickByUser();
    // Shows that the hook ran; otherwise the empty write list would prove nothing.
    EXPECT_TRUE(gewaehlt);
    EXPECT_TRUE(r.schreibungen.empty());
    EXPECT_EQ(EntwicklerWortlesungen(r.M()), (std::vector<EntwicklerWortlesung>{{1, 100, 2}}));
    EXPECT_EQ(r.P().postfach.KommAbbruch, 0);
    EXPECT_EQ(r.P().verbindung.Online, 1);
}

// While a display write (11, then its second step 12) is posted or in flight, another change of
// a display setting writes nothing; the control keeps showing what was chosen.
TEST(DeveloperInputsTest, DisplayChangesWhileAWriteIsPendingAreIgnored) {
    struct Fall {
        const char* name;
        // Tells from the program state whether the moment for the second change has come.
        std::function<bool(const state::Programm&)> waehrend;
    };
    // Kommando is what waits in the mailbox, KommandoGesendet what is on the line. The second case
    // hits the gap between the steps, where nothing is in flight but the write is only half done.
    const std::vector<Fall> faelle = {
        {"11 in flight",
         [](const state::Programm& p) { return p.postfach.KommandoGesendet == 11; }},
        {"12 posted",
         [](const state::Programm& p) {
             return p.postfach.Kommando == 12 && p.postfach.KommandoGesendet == 0;
         }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EntwicklerRig r(sim::Family::Standard);
        r.Verbinden(0);
        frmEntwickler& f = r.F();
        bool geklickt = false;
        // Runs inside the click on Bias[1] below, whose write is then under way. The captured
        // references stay valid because that click returns before the loop body ends.
        r.loop.When([&] { return fall.waehrend(r.P()); },
                    [&] {
                        geklickt = true;
                        f.Resistor[2].ClickByUser();
                        f.Standarddisplay.ClickByUser();
                        f.Kontrastregler.DragTo(50);
                        f.Kontrastregler.ReleaseByUser();
                    });
        f.Bias[1].ClickByUser();
        ASSERT_TRUE(geklickt);
        // Only the first choice arrives, 0x50 + 1 at cell 55. The changes made meanwhile are not
        // sent later either.
        EXPECT_EQ(r.schreibungen, (std::vector<DisplayWortschreibung>{{0, 55, {0x51}}}));
        EXPECT_TRUE(f.Resistor[2].Value());  // the control shows what was chosen
        EXPECT_EQ(r.P().postfach.Beschaeftigt, state::kFalsch);
    }
}

}  // namespace
