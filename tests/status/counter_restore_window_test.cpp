// The restore windows frmBsZaehler and M_KopfSTM32_BsZaehler: the entry check as a person types,
// and what a restore writes at the simulated machine; a write lost from the mailbox, a second
// click while the write runs, and archived values that do not fit the record.
#include "status/counter_restore_window.h"

#include <functional>
#include <memory>
#include <ostream>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_sharing.h"
#include "comm/mailbox_waiting.h"
#include "status/frm_bs_zaehler.h"
#include "status/frm_m_kopf_stm32_bs_zaehler.h"
#include "tests/status/counter_rig.h"
#include "tests/support/case_names.h"

namespace countertest {
namespace {

using platform::Bytes;
using A = Anfrage;

// --- the entry check -----------------------------------------------------------------------

// One step of a person: into a box (0 hours, 1 minutes) of a row, type a text, press a key, or
// change the text without a key (as a paste with the mouse does).
struct Schritt {
    int kasten;
    int zeile;
    std::string tippen;
    // A key code together with a text in tippen is one key that also types; with tippen empty it
    // is a bare key press, and 0 means no key.
    int taste = 0;
    int shift = 0;
    // When set, the step does nothing but replace the text; the other input fields are ignored.
    std::optional<std::string> einfuegen{};
};

struct Eingabefall {
    std::string name;
    std::vector<Schritt> schritte;
    int kasten;              // the box of row 0 looked at
    std::string text;        // its text afterwards
    // Compared with VorgabeStunden or VorgabeMinuten, the value the window falls back to when it
    // refuses an entry. It can differ from the visible text, as after emptying a box.
    std::string angenommen;  // its last accepted text
    friend void PrintTo(const Eingabefall& f, std::ostream* os) { *os << f.name; }
};

constexpr int kStunden = 0;
constexpr int kMinuten = 1;
constexpr int kStrg = ui::shift::kCtrl;

Schritt Tippen(int kasten, std::string text, int zeile = 0) { return {kasten, zeile, text}; }
Schritt Taste(int kasten, int taste, int shift = 0, int zeile = 0) {
    return {kasten, zeile, "", taste, shift};
}
Schritt Einfuegen(int kasten, std::string text) { return {kasten, 0, "", 0, 0, text}; }
// Empties the box that shows its "0" after set-up.
Schritt Leeren(int kasten) { return Taste(kasten, ui::vk::kBack); }

// The entry check needs no machine, so the rig is put into the offline test mode instead of being
// connected.
class CounterEntryCheckTest : public ZaehlerRig, public ::testing::WithParamInterface<Eingabefall> {
protected:
    CounterEntryCheckTest() : ZaehlerRig(sim::Family::Standard) { Offline(); }
};

TEST_P(CounterEntryCheckTest, KeysAreCheckedOnRowZerosBox) {
    const Eingabefall& f = GetParam();
    auto& w = Fenster<status::frmBsZaehler>();
    w.Show();
    for (const Schritt& s : f.schritte) {
        ui::TextBox& box =
            s.kasten == kStunden ? w.TextBoxStunden[s.zeile] : w.TextBoxMinuten[s.zeile];
        if (s.einfuegen) {
            // Changing the text this way sends no key, so the entry check does not run yet; the
            // next key press in the sequence triggers it and brings back the accepted text.
            box.SetText(*s.einfuegen);
            continue;
        }
        // PressKey and PressTypingKey are called on the window and name no box, so this click
        // decides which box receives the key.
        box.ClickByUser();
        if (s.taste != 0 && !s.tippen.empty()) {
            w.PressTypingKey(s.taste, s.shift, s.tippen);  // a key of the number pad
            continue;
        }
        // The text goes in before the key, should a step carry both; the number pad case has
        // already been handled above.
        if (!s.tippen.empty()) box.TypeText(s.tippen);
        if (s.taste != 0) w.PressKey(s.taste, s.shift);
    }
    // The result is read from row 0 even when a step pressed a key in another row, because the
    // check works on row 0's boxes.
    const ui::TextBox& box = f.kasten == kStunden ? w.TextBoxStunden[0] : w.TextBoxMinuten[0];
    EXPECT_EQ(box.Text(), f.text);
    EXPECT_EQ(f.kasten == kStunden ? w.VorgabeStunden : w.VorgabeMinuten, f.angenommen);
}

// The limits are 65535 hours and 59 minutes, checked key by key: 6553 followed by 6 would give
// 65536, so 6553 stays; 6 followed by 0 would give 60, so 6 stays. An empty box is left empty but
// not accepted: 12 shortened to 1 is accepted, the next Backspace shows nothing while 1 remains
// the accepted text. For the same reason the locked-row case ends with 0: emptying row 0 kept its
// first 0 accepted, and the key in row 1 writes it back.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CounterEntryCheckTest,
    ::testing::Values(
        Eingabefall{"typing 65536 leaves 6553",
                    {Leeren(kStunden), Tippen(kStunden, "65536")},
                    kStunden,
                    "6553",
                    "6553"},
        Eingabefall{"a sixth digit is refused",
                    {Leeren(kStunden), Tippen(kStunden, "12345"), Taste(kStunden, ui::vk::kEnd),
                     Tippen(kStunden, "1")},
                    kStunden,
                    "12345",
                    "12345"},
        Eingabefall{
            "typing 60 leaves 6", {Leeren(kMinuten), Tippen(kMinuten, "60")}, kMinuten, "6", "6"},
        Eingabefall{"number pad digits count as digits",
                    {Leeren(kMinuten), Schritt{kMinuten, 0, "4", 96 + 4}},
                    kMinuten,
                    "4",
                    "4"},
        Eingabefall{"Ctrl V puts the text back",
                    {Leeren(kStunden), Tippen(kStunden, "12"), Einfuegen(kStunden, "99999"),
                     Taste(kStunden, 'V', kStrg)},
                    kStunden,
                    "12",
                    "12"},
        Eingabefall{"Home puts the text back",
                    {Einfuegen(kStunden, "777"), Taste(kStunden, ui::vk::kHome)},
                    kStunden,
                    "0",
                    "0"},
        Eingabefall{"End puts the text back",
                    {Einfuegen(kMinuten, "45"), Taste(kMinuten, ui::vk::kEnd)},
                    kMinuten,
                    "0",
                    "0"},
        Eingabefall{"Up puts the text back",
                    {Einfuegen(kStunden, "5"), Taste(kStunden, ui::vk::kUp)},
                    kStunden,
                    "0",
                    "0"},
        Eingabefall{"Down puts the text back",
                    {Einfuegen(kStunden, "5"), Taste(kStunden, ui::vk::kDown)},
                    kStunden,
                    "0",
                    "0"},
        Eingabefall{"a letter puts the text back",
                    {Leeren(kMinuten), Tippen(kMinuten, "3a")},
                    kMinuten,
                    "3",
                    "3"},
        Eingabefall{"Backspace down to an empty box keeps the first digit accepted",
                    {Leeren(kStunden), Tippen(kStunden, "12"), Taste(kStunden, ui::vk::kBack),
                     Taste(kStunden, ui::vk::kBack)},
                    kStunden,
                    "",
                    "1"},
        Eingabefall{"a key in a locked row refills row zero",
                    {Leeren(kStunden), Taste(kStunden, 'A', 0, 1)},
                    kStunden,
                    "0",
                    "0"}),
    testsupport::FallName());

// --- what a restore writes -----------------------------------------------------------------

struct Restaurierfall {
    std::string name;
    bool standard;  // frmBsZaehler, else M_KopfSTM32_BsZaehler
    // Row 0 is the typed value, row 1 the archive under BS-KopfCpu, row 2 the archive under
    // BS-Cleanmodul.
    int zeile;
    // An empty stunden skips the typing altogether, minutes included.
    std::string stunden, minuten;  // typed into row 0
    // Empty means the key is not stored at all, which is how the case without an archive is set
    // up.
    std::string kopfArchiv, cleanArchiv;
    std::vector<A> schreiben;
    friend void PrintTo(const Restaurierfall& f, std::ostream* os) { *os << f.name; }
};

// The standard head takes the record three times in a row within one request, so 5, 210, 4 becomes
// nine bytes at address 512; the STM32 head takes it once.
Bytes Dreimal(Bytes b) {
    Bytes out;
    for (int i = 0; i < 3; ++i) out.insert(out.end(), b.begin(), b.end());
    return out;
}

class CounterRestoreTest : public ZaehlerRig {
protected:
    // The family has to match the window that is opened later, since module, address and number of
    // copies differ between the two heads.
    explicit CounterRestoreTest(bool standard = true)
        : ZaehlerRig(standard ? sim::Family::Standard : sim::Family::Stm32Head) {}

    // Creates and shows the window in one go, so archive keys a test needs are stored before the
    // call. The rig owns the window; the reference holds as long as the fixture lives.
    status::Zaehlerrestaurierung& Oeffnen(bool standard) {
        // The cast on the first branch gives both branches the common base type; two unrelated
        // window classes could not be joined by the conditional operator.
        status::Zaehlerrestaurierung& w =
            standard ? static_cast<status::Zaehlerrestaurierung&>(Fenster<status::frmBsZaehler>())
                     : Fenster<status::M_KopfSTM32_BsZaehler>();
        w.Show();
        return w;
    }
    static void Eintippen(status::Zaehlerrestaurierung& w, const std::string& stunden,
                          const std::string& minuten) {
        for (auto [box, text] :
             {std::pair{&w.TextBoxStunden[0], stunden}, std::pair{&w.TextBoxMinuten[0], minuten}}) {
            box->ClickByUser();
            // One Backspace is enough because a fresh box holds the single character 0. On a box
            // with a longer text the new digits would be added to what is left.
            w.PressKey(ui::vk::kBack);
            box->TypeText(text);
        }
    }
};

class CounterRestoreImageTest : public CounterRestoreTest,
                                public ::testing::WithParamInterface<Restaurierfall> {
protected:
    CounterRestoreImageTest() : CounterRestoreTest(GetParam().standard) {}
};

TEST_P(CounterRestoreImageTest, TheChosenRowIsWrittenIntoTheHeadRecord) {
    const Restaurierfall& f = GetParam();
    if (!f.kopfArchiv.empty()) umgebung.EinstellungSetzen("BS-KopfCpu", f.kopfArchiv);
    if (!f.cleanArchiv.empty()) umgebung.EinstellungSetzen("BS-Cleanmodul", f.cleanArchiv);
    // Connecting comes first and clears the log, so the comparison below sees exactly what the
    // restore sent.
    Verbinden(0);
    auto& w = Oeffnen(f.standard);
    if (!f.stunden.empty()) Eintippen(w, f.stunden, f.minuten);
    w.OptionBS[f.zeile].ClickByUser();
    w.Restaurieren.ClickByUser();

    // The whole list is compared: one write, with no read before it and no read back after it.
    EXPECT_EQ(Anfragen(), f.schreiben);
    EXPECT_EQ(w.LabelStatus.Caption(), "(10,13)");
    EXPECT_EQ(w.LabelStatus.BackColor(), status::kStatusGrau);
    EXPECT_TRUE(w.Restaurieren.Enabled());  // the same value can be written again
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
}

// 1234 hours split into 210 and 4, as 4 * 256 + 210 = 1234, with the minutes in front. The limit
// of 59 minutes belongs to typing alone: an archived 75 still fits its byte and goes out as 75,
// 12, 0. A missing archive counts as 0h 0m and is written like any other value.
INSTANTIATE_TEST_SUITE_P(
    Rows, CounterRestoreImageTest,
    ::testing::Values(Restaurierfall{"standard manual 1234 h 5 m three times at 512",
                                     true,
                                     0,
                                     "1234",
                                     "5",
                                     "",
                                     "",
                                     {A{11, 0, 512, Dreimal({5, 210, 4})}}},
                      Restaurierfall{"STM32 head archive once at 620",
                                     false,
                                     1,
                                     "",
                                     "",
                                     " 1234h 5m",
                                     "",
                                     {A{11, 1, 620, {5, 210, 4}}}},
                      Restaurierfall{"archived minutes above 59 are written unchanged",
                                     true,
                                     2,
                                     "",
                                     "",
                                     "",
                                     " 12h 75m",
                                     {A{11, 0, 512, Dreimal({75, 12, 0})}}},
                      Restaurierfall{"a row without an archive writes zeros",
                                     true,
                                     1,
                                     "",
                                     "",
                                     "",
                                     "",
                                     {A{11, 0, 512, Dreimal({0, 0, 0})}}}),
    testsupport::FallName());

TEST_F(CounterRestoreTest, RowsWithoutAnArchiveShowZero) {
    Offline();
    auto& w = Oeffnen(true);
    for (int zeile : {1, 2}) {
        EXPECT_EQ(w.TextBoxStunden[zeile].Text(), "0");
        EXPECT_EQ(w.TextBoxMinuten[zeile].Text(), "0");
        EXPECT_TRUE(w.TextBoxStunden[zeile].Locked());
    }
}

// The machine hears the write but stays silent, and the pending command is then cleared from the
// mailbox without a result. The window must not take the empty mailbox for success.
TEST_F(CounterRestoreTest, AWriteLostFromTheMailboxShowsTheFailureNotWritten) {
    Verbinden(0);
    auto& w = Oeffnen(true);
    Ziel().InjectFault({.kind = sim::FaultKind::Silent, .times = sim::kPersistent, .command = 11});
    // Registered before the click, because the click does not return until the write has ended.
    // The request is logged although it gets no answer, and that entry is the signal to clear the
    // command.
    loop.When([&] { return !Anfragen().empty(); }, [&] { p.postfach.Kommando = 0; });
    w.OptionBS[0].ClickByUser();
    w.Restaurieren.ClickByUser();

    EXPECT_EQ(w.LabelStatus.Caption(), "(15,13)");
    EXPECT_EQ(w.LabelStatus.BackColor(), status::kStatusHellrot);
    EXPECT_EQ(p.postfach.KommFehler, 107);
}

TEST_F(CounterRestoreTest, RestaurierenStaysDisabledWhileItsWriteRuns) {
    Verbinden(0);
    auto& w = Oeffnen(true);
    w.OptionBS[0].ClickByUser();
    // Stays empty if the callback never runs, which the assertion below tells apart from a button
    // found disabled.
    std::optional<bool> waehrend;
    // Runs inside the click further down, at the moment the write has reached the machine and its
    // end is still awaited.
    loop.When([&] { return !Anfragen().empty(); },
              [&] {
                  w.OptionBS[1].ClickByUser();  // a new choice does not bring it back either
                  waehrend = w.Restaurieren.Enabled();
              });
    w.Restaurieren.ClickByUser();

    ASSERT_TRUE(waehrend.has_value());
    EXPECT_FALSE(*waehrend);
    EXPECT_TRUE(w.Restaurieren.Enabled());
    // Choosing another row during the write must not send a second one.
    EXPECT_EQ(Anfragen().size(), 1U);
}

struct Zugrossfall {
    std::string name;
    std::string archiv;
    friend void PrintTo(const Zugrossfall& f, std::ostream* os) { *os << f.name; }
};

class CounterRestoreTooLargeTest : public CounterRestoreTest,
                                   public ::testing::WithParamInterface<Zugrossfall> {};

// A value that does not fit is refused before anything goes out, with its own text (16,13) in
// place of the (15,13) shown for a failed write.
TEST_P(CounterRestoreTooLargeTest, AnArchiveBeyondTheRecordWritesNothing) {
    umgebung.EinstellungSetzen("BS-KopfCpu", GetParam().archiv);
    Verbinden(0);
    auto& w = Oeffnen(true);
    w.OptionBS[1].ClickByUser();
    w.Restaurieren.ClickByUser();

    EXPECT_TRUE(Anfragen().empty());
    EXPECT_EQ(w.LabelStatus.Caption(), "(16,13)");
    EXPECT_EQ(w.LabelStatus.BackColor(), status::kStatusHellrot);
}

// Two bytes hold hours up to 65535 and one byte minutes up to 255, so the first two cases lie one
// above each limit. Thirty digits exceed even a 64-bit integer, so the conversion itself has to
// cope with overflow.
INSTANTIATE_TEST_SUITE_P(Archives, CounterRestoreTooLargeTest,
                         ::testing::Values(Zugrossfall{"hours 65536", " 65536h 5m"},
                                           Zugrossfall{"minutes 256", " 12h 256m"},
                                           Zugrossfall{"thirty digits",
                                                       " " + std::string(30, '9') + "h 0m"}),
                         testsupport::FallName());

// --- one line, many windows -------------------------------------------------------------------
// Another window of the program holds the line: its read of the counter record is pending, or
// its sequence holds it. Restaurieren's write is refused by the posting seam (the window itself
// asks nothing): it ends as not written, nothing reaches the machine, and the other window's
// read is answered with the record as it was. Once the line is free, the same click writes the
// record byte for byte.

// A window whose button runs the test's steps as that window's own code.
class ZaehlerNachbarfenster final : public ui::Form {
public:
    ZaehlerNachbarfenster(ui::App& app, std::string name) : ui::Form(app, std::move(name)) {
        // A click outside Als() finds beiKlick empty and does nothing.
        Knopf.OnClick = [this] {
            if (beiKlick) beiKlick();
        };
    }
    // The steps run inside the button's click, so the program counts them as this window's doing.
    // The click is finished when Als() returns, which lets a step capture the test's locals by
    // reference; clearing beiKlick afterwards keeps a later click from using them.
    void Als(std::function<void()> tat) {
        beiKlick = std::move(tat);
        Knopf.ClickByUser();
        beiKlick = nullptr;
    }
    ui::CommandButton Knopf{*this, "Knopf"};
    std::function<void()> beiKlick;

protected:
    void Design() override { Knopf.Move(100, 100, 1200, 400); }
};

struct Belegungsfall {
    std::string name;
    bool standard;
    bool anfrage;  // the other window's read is pending; else its sequence holds the line
    int modul;
    int adresse;
    Bytes satz;  // what 1234 h 5 m writes
    friend void PrintTo(const Belegungsfall& f, std::ostream* os) { *os << f.name; }
};

class CounterRestoreBusyLineTest : public CounterRestoreTest,
                                   public ::testing::WithParamInterface<Belegungsfall> {
protected:
    CounterRestoreBusyLineTest() : CounterRestoreTest(GetParam().standard) {
        // The seam tells the windows apart as in the program.
        p.fenstermodell = &app;
    }
    // Looks directly into the module's memory without using the line, over as many bytes as the
    // restore writes: nine at 512 for the standard head, three at 620 for the STM32 head.
    Bytes Satz() {
        const Belegungsfall& f = GetParam();
        return Ziel().Module(static_cast<std::uint8_t>(f.modul))
            .Read16(static_cast<std::uint16_t>(f.adresse), f.satz.size());
    }
};

TEST_P(CounterRestoreBusyLineTest, AWriteWhileAnotherWindowHoldsTheLineIsRefused) {
    const Belegungsfall& f = GetParam();
    Verbinden(0);
    auto& w = Oeffnen(f.standard);
    auto nachbar = ui::MakeForm<ZaehlerNachbarfenster>(app, "Nachbarfenster");
    nachbar->Show();
    Eintippen(w, "1234", "5");
    // Entry and choice are finished before the line is taken, so the restore click is the one step
    // that meets the busy line.
    w.OptionBS[0].ClickByUser();
    const Bytes vorher = Satz();
    // If the record already held the target value, the later check that it is unchanged would
    // prove nothing.
    ASSERT_NE(vorher, f.satz);

    nachbar->Als([&] {
        // The read is posted but not waited for, so it is still pending when Restaurieren is
        // clicked.
        if (f.anfrage) {
            ASSERT_EQ(comm::LesenPosten(p, comm::KommandoLesen16Anfrage,
                                        static_cast<std::uint8_t>(f.modul), f.adresse,
                                        static_cast<std::int32_t>(f.satz.size())),
                      comm::Postergebnis::Gepostet);
        } else {
            ASSERT_TRUE(comm::LeitungBelegen(p));
        }
    });
    w.Restaurieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), "(15,13)");
    EXPECT_EQ(w.LabelStatus.BackColor(), status::kStatusHellrot);
    // A refusal must leave the button usable, since the same click is repeated at the end.
    EXPECT_TRUE(w.Restaurieren.Enabled());
    if (f.anfrage) {
        // The refused write must not have taken over the mailbox: the pending request still
        // belongs to the neighbour, which then waits for its own answer.
        EXPECT_EQ(p.postfach.AnfrageVon, nachbar.get());
        comm::Warteergebnis ende{};
        nachbar->Als([&] {
            ende = comm::KommandoAbwarten(
                p, loop,
                {comm::Kommandocodes::Bereich(comm::KommandoLesen16Anfrage,
                                              comm::KommandoLesen16Ergebnis),
                 &p.postfach.LeseFertig,
                 {}});
        });
        EXPECT_EQ(ende, comm::Warteergebnis::Fertig);
        // The answer must match the record from before the click, which shows that the refused
        // write left the neighbour's read data intact.
        EXPECT_EQ(Bytes(p.postfach.LeseDaten.begin(), p.postfach.LeseDaten.begin() +
                                                          static_cast<std::ptrdiff_t>(vorher.size())),
                  vorher);
    } else {
        EXPECT_EQ(p.postfach.Beschaeftigt, kWahr);
        // The refused window must not release a hold it never had; the neighbour still owns the
        // line and gives it back itself.
        EXPECT_EQ(p.postfach.BeschaeftigtVon, nachbar.get());
        nachbar->Als([&] { comm::LeitungFreigeben(p); });
    }
    // Lets the loop run on after the line is free, so a write that had merely been queued instead
    // of refused would show up in the log.
    loop.WaitFor(1000);
    for (const A& a : Anfragen()) EXPECT_NE(a.befehl, 11) << "a write went out over the line";
    EXPECT_EQ(Satz(), vorher);
    EXPECT_EQ(p.verbindung.Online, 1);

    // The line is free: the same click writes the record as it stands in the request.
    Ziel().ClearLogs();
    // Nothing is typed or chosen again, so this also shows that the refusal kept the entry and the
    // selected row.
    w.Restaurieren.ClickByUser();
    EXPECT_EQ(Anfragen(), (std::vector<A>{A{11, f.modul, f.adresse, f.satz}}));
    // The request alone would not show that the machine accepted it; its memory now holds the new
    // record.
    EXPECT_EQ(Satz(), f.satz);
    EXPECT_EQ(w.LabelStatus.Caption(), "(10,13)");
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
}

// Each window meets both kinds of occupation, a pending read and a held sequence, because they are
// recorded in different mailbox fields, AnfrageVon and BeschaeftigtVon.
INSTANTIATE_TEST_SUITE_P(
    Windows, CounterRestoreBusyLineTest,
    ::testing::Values(
        Belegungsfall{"standard under another window's read", true, true, 0, 512,
                      Dreimal({5, 210, 4})},
        Belegungsfall{"standard under another window's sequence", true, false, 0, 512,
                      Dreimal({5, 210, 4})},
        Belegungsfall{"STM32 head under another window's read", false, true, 1, 620,
                      {5, 210, 4}},
        Belegungsfall{"STM32 head under another window's sequence", false, false, 1, 620,
                      {5, 210, 4}}),
    testsupport::FallName());

}  // namespace
}  // namespace countertest
