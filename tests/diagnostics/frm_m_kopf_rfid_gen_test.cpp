// The key-tag editor: its first activation, typing into the record's cells with the mirror
// rule, the level, language and rights controls, the check byte, and "Lesen" and "Schreiben"
// against the simulated STM32 head on the virtual clock.
#include "diagnostics/frm_m_kopf_rfid_gen.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "sim/rfid_tag.h"
#include "tests/status/counter_rig.h"
#include "ui/error.h"

namespace diagnosticstest {
namespace {

using countertest::Anfrage;
using diagnostics::M_Kopf_Rfid_Gen;
using diagnostics::Rechte;
using diagnostics::Tagabbild;
using platform::Bytes;
using state::kWahr;

constexpr int kDez = M_Kopf_Rfid_Gen::SpalteDezimal;
constexpr int kHex = M_Kopf_Rfid_Gen::SpalteHex;
constexpr ui::Color kGruen = ui::Rgb(0, 255, 0);

// Shared base of both fixtures. A test drives the window through clicks and keys as a user would,
// then compares the image in TagDaten, the grid text and the option controls, which must agree.
// The simulated head, the virtual clock and the mailbox come from the base rig.
class RfidRig : public countertest::ZaehlerRig {
protected:
    RfidRig() : ZaehlerRig(sim::Family::Stm32Head) {}
    // Clearing the logs last keeps the traffic of connecting out of the request lists that the
    // tests compare in full.
    void Anschliessen() {
        Verbunden();
        p.maschine.Steuerungsfamilie = 5;
        p.verbindung.Online = 1;
        Ziel().ClearLogs();
    }
    // Fetches the window at the first call and keeps the pointer. Tests go on using the same
    // object after it has been hidden or closed.
    M_Kopf_Rfid_Gen& W() {
        if (!w_) w_ = &Fenster<M_Kopf_Rfid_Gen>();
        return *w_;
    }
    ui::FlexGrid& G() { return W().TabelleTag[0]; }
    std::string Zelle(int zeile, int spalte) { return G().TextMatrix(zeile, spalte); }
    // Bytes count from 0 but grid rows from 1, as row 0 holds the headings: byte b stands in row b
    // + 1, so byte 16 is row 17.
    int Byte(int b) { return W().TagDaten[static_cast<std::size_t>(b)]; }
    // Keys into a cell as a person presses them there.
    void Tasten(int zeile, int spalte, const std::vector<int>& tasten, int shift = 0) {
        G().ClickCell(zeile, spalte);
        for (int t : tasten) {
            int taste = t;
            G().HandleKeyDown(taste, shift);
        }
    }
    static std::vector<int> Ziffern(const std::string& text) {
        std::vector<int> t;
        for (char c : text) t.push_back(c);
        return t;
    }
    // A sample tag: a UID, lock and one-time bytes, level 3 and language 4 with some rights.
    static Tagabbild Mustertag() {
        Tagabbild tag{};
        const std::uint8_t kopf[16] = {0x04, 0x11, 0x22, 0xBB, 0x33, 0x44, 0x55, 0x66,
                                       0x55, 0x48, 0x01, 0x02, 0xE1, 0x10, 0x12, 0x00};
        std::copy(std::begin(kopf), std::end(kopf), tag.begin());
        // Byte 16 packs language times 8 plus level: 4 * 8 + 3 = 35. Levels count from 1 and
        // languages from 0, so this byte selects User[2] and Sprache[4].
        tag[16] = 4 * 8 + 3;
        // 0x81 sets bits 0 and 7 of the first T350 rights byte; the 0x06 in byte 24 sets bits 1
        // and 2 of the second ZW rights.
        tag[21] = 0x81;
        tag[24] = 0x06;
        // Bytes 16 to 38 are the record and 40 to 62 its mirror, 24 further on. Every change to
        // one copy must reach the other.
        for (int k = 16; k <= 38; ++k)
            tag[static_cast<std::size_t>(k + 24)] = tag[static_cast<std::size_t>(k)];
        // Calculated last, over the filled record; bytes 39 and 63 are still 0 while the function
        // runs. Changing a byte after this line would leave a stale check byte.
        tag[39] = tag[63] = diagnostics::TagCrcBerechnen(tag);
        return tag;
    }
    // The tag the head holds.
    void TagInDerMaschine(const Tagabbild& tag) {
        Ziel().State().rfidTag = Bytes(tag.begin(), tag.end());
    }
    // Keeps command 11, the one "Schreiben" sends. Reads go out as command 5 and are dropped here,
    // so an empty result does not mean that nothing at all was sent.
    std::vector<Anfrage> Schreibanfragen() {
        std::vector<Anfrage> out;
        for (const Anfrage& a : Anfragen())
            if (a.befehl == 11) out.push_back(a);
        return out;
    }
    // The grid shows every byte of the image in decimal and hexadecimal.
    void ZeigtDasAbbild(const Tagabbild& tag) {
        for (int b = 0; b < diagnostics::TagLaenge; ++b) {
            SCOPED_TRACE(b);
            const int wert = tag[static_cast<std::size_t>(b)];
            EXPECT_EQ(Zelle(b + 1, kDez), std::to_string(wert));
            char hex[4];
            // %X pads nothing, so the value 1 is expected as "1" and not "01". The largest value,
            // FF, fits the buffer with its terminator.
            std::snprintf(hex, sizeof hex, "%X", wert);
            EXPECT_EQ(Zelle(b + 1, kHex), hex);
        }
    }
    M_Kopf_Rfid_Gen* w_ = nullptr;
};

class RfidEditorTest : public RfidRig {};

TEST_F(RfidEditorTest, TheFirstActivationShowsAnEmptyImageWithLanguageZero) {
    W().Show();
    EXPECT_EQ(W().Caption(), "RFID Tag lesen/editieren");
    EXPECT_EQ(W().TagDaten, Tagabbild{});
    EXPECT_TRUE(W().Sprache[0].Value());
    // Byte 16 is 0 in an empty image: that is language 0, which has a button, but level 0, which
    // has none.
    for (int k = 0; k < diagnostics::TagStufen; ++k) EXPECT_FALSE(W().User[k].Value()) << k;
    EXPECT_TRUE(W().OptionMaschine[0].Value());
    EXPECT_TRUE(W().Right_ZW_Medium[0].Visible());
    EXPECT_FALSE(W().Right_T350K[1].Visible());
    EXPECT_EQ(G().Rows(), 65);
    EXPECT_EQ(G().Cols(), 6);
    for (int zeile = 1; zeile <= 64; ++zeile) {
        // Rows 17 and 41 are byte 16 and its mirror. They show "0" after activation, while the
        // other cells stay blank although their bytes are 0 as well.
        const bool null = zeile == 17 || zeile == 41;
        EXPECT_EQ(Zelle(zeile, kDez), null ? "0" : "") << zeile;
        EXPECT_EQ(Zelle(zeile, kHex), null ? "0" : "") << zeile;
    }
    EXPECT_EQ(Zelle(0, 4), "Wert/Dez");
    EXPECT_EQ(Zelle(4, 1), "BCC0");
    EXPECT_EQ(Zelle(17, 3), "USER = 1-5 / Language");
    EXPECT_EQ(Zelle(64, 1), "CRC");
    EXPECT_EQ(G().Width(), 600 + 1000 + 2000 + 2000 + 1000 + 1000 + 500);
}

// One typing case. The mirror's decimal text has a field of its own because the typed cell keeps
// the text as typed: "007" stays there while the mirror shows "7".
struct Tippfall {
    const char* name;
    int zeile;
    std::vector<int> tasten;
    int shift;
    const char* zelle;
    int wert;
    const char* spiegelDez;
};

TEST_F(RfidEditorTest, TypingSetsTheByteAndItsMirror) {
    // Backspace and Delete clear the whole cell, not one digit: 1, 2, Backspace leaves "". A
    // fourth digit that takes 255 to 2550 blanks both copies and sets the byte to 0.
    const Tippfall faelle[] = {
        {"255", 21, {'2', '5', '5'}, 0, "255", 255, "255"},
        {"above 255 empties both", 21, {'2', '5', '5', '0'}, 0, "", 0, ""},
        {"leading zeros stay", 18, {'0', '0', '7'}, 0, "007", 7, "7"},
        {"backspace", 19, {'1', '2', ui::vk::kBack}, 0, "", 0, "0"},
        {"delete", 19, {'9', ui::vk::kDelete, '4'}, 0, "4", 4, "4"},
        {"a letter supplies nothing", 20, {'3', 'A', '1'}, 0, "31", 31, "31"},
        {"the last row of the record", 39, {'8', '8'}, 0, "88", 88, "88"},
    };
    W().Show();
    for (const Tippfall& f : faelle) {
        SCOPED_TRACE(f.name);
        const int byte = f.zeile - 1;
        // Rows 19 and 21 serve two cases each, so the cell is emptied first; otherwise new digits
        // would be appended to those of the case before.
        Tasten(f.zeile, kDez, {ui::vk::kBack});
        Tasten(f.zeile, kDez, f.tasten, f.shift);
        EXPECT_EQ(Zelle(f.zeile, kDez), f.zelle);
        EXPECT_EQ(Byte(byte), f.wert);
        EXPECT_EQ(Byte(byte + 24), f.wert);
        char hex[4];
        std::snprintf(hex, sizeof hex, "%X", f.wert);
        // The hexadecimal cells of both copies follow the byte, not the typed text, so they agree
        // even where the decimal cells differ. An emptied cell still gives "0" here.
        EXPECT_EQ(Zelle(f.zeile, kHex), hex);
        EXPECT_EQ(Zelle(f.zeile + 24, kHex), hex);
        EXPECT_EQ(Zelle(f.zeile + 24, kDez), f.spiegelDez);
    }
    // With Shift, Ctrl or Alt held a digit supplies nothing.
    Tasten(20, kDez, {ui::vk::kBack});
    Tasten(20, kDez, {'5'});
    // If the shifted key counted, the cell would read "56".
    Tasten(20, kDez, {'6'}, 1);
    EXPECT_EQ(Zelle(20, kDez), "5");
    EXPECT_EQ(Byte(19), 5);
}

TEST_F(RfidEditorTest, KeysOutsideTheRecordsDecimalCellsChangeNothing) {
    W().Show();
    // Typing works in the decimal cells of rows 17 to 39 alone. Rows 1 and 16 belong to the
    // header, 40 and 64 hold the check byte, and the other pairs lie in columns that take no keys.
    const std::pair<int, int> zellen[] = {{1, kDez},  {16, kDez}, {40, kDez}, {64, kDez},
                                          {17, kHex}, {20, 3},    {25, 2},    {30, 1}};
    for (auto [zeile, spalte] : zellen) {
        SCOPED_TRACE(std::to_string(zeile) + "/" + std::to_string(spalte));
        const Tagabbild vorher = W().TagDaten;
        const std::string text = Zelle(zeile, spalte);
        // Backspace stands between the digits because a cell that wrongly accepted it would lose
        // its text.
        Tasten(zeile, spalte, {'5', ui::vk::kBack, '7'});
        EXPECT_EQ(W().TagDaten, vorher);
        EXPECT_EQ(Zelle(zeile, spalte), text);
    }
}

TEST_F(RfidEditorTest, ControlsAndTypedValuesMeetInByteSixteenAndTheRightsBytes) {
    W().Show();
    // The T350 rights show only under this option, so it is chosen before their boxes are clicked.
    W().OptionMaschine[1].ClickByUser();
    W().RightT350_1_Bits[0].ClickByUser();
    W().RightT350_1_Bits[7].ClickByUser();
    // Bits 0 and 7 give 1 + 128 = 129, or 81 in hexadecimal, in byte 21 and in its mirror, byte
    // 45.
    EXPECT_EQ(Byte(21), 129);
    EXPECT_EQ(Byte(45), 129);
    EXPECT_EQ(Zelle(22, kHex), "81");
    EXPECT_EQ(Zelle(46, kDez), "129");

    // 21 = 2 * 8 + 5, so a typed value must select level 5, which is User[4], and language 2.
    Tasten(17, kDez, {ui::vk::kBack, '2', '1'});
    EXPECT_EQ(Byte(16), 21);
    EXPECT_EQ(Byte(40), 21);
    EXPECT_TRUE(W().User[4].Value());
    EXPECT_TRUE(W().Sprache[2].Value());

    W().User[1].ClickByUser();  // level 2, language kept
    EXPECT_EQ(Byte(16), 2 * 8 + 2);
    W().Sprache[3].ClickByUser();  // language 3, level kept
    EXPECT_EQ(Byte(16), 3 * 8 + 2);
    EXPECT_EQ(Zelle(41, kDez), "26");

    W().OptionMaschine[0].ClickByUser();
    Tasten(24, kDez, {ui::vk::kBack, '6'});  // byte 23: bits 1 and 2 of the ZW rights 1
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(W().Right1_Bits[bit].Value(), bit == 1 || bit == 2 ? 1 : 0) << bit;
    EXPECT_EQ(Byte(23), 6);

    // The machine option only switches which rights are visible; the image must come through
    // unchanged.
    const Tagabbild vorher = W().TagDaten;
    ASSERT_FALSE(W().Right_T350K[0].Visible());
    W().OptionMaschine[1].ClickByUser();
    EXPECT_TRUE(W().Right_T350K[0].Visible());
    EXPECT_FALSE(W().Right_ZW_Medium[0].Visible());
    EXPECT_EQ(W().TagDaten, vorher);
}

// Random keys and clicks: the mirror rule holds and every value cell shows its byte.
TEST_F(RfidEditorTest, AnySequenceOfKeysAndClicksKeepsTheMirrorAndTheCells) {
    W().Show();
    // The fixed seed makes each run repeat the same 600 steps, so a failure can be reproduced.
    std::mt19937 zufall(4444);
    const int tasten[] = {'0', '1', '2', '5', '9', ui::vk::kBack, ui::vk::kDelete, 'X'};
    for (int schritt = 0; schritt < 600; ++schritt) {
        switch (zufall() % 4) {
            case 0:
                // 17 plus 0 to 22 covers exactly the rows that accept typing, 17 to 39.
                Tasten(17 + static_cast<int>(zufall() % 23), kDez, {tasten[zufall() % 8]});
                break;
            case 1: W().User[static_cast<int>(zufall() % 5)].ClickByUser(); break;
            case 2: W().Sprache[static_cast<int>(zufall() % 20)].ClickByUser(); break;
            default: {
                const Rechte r = static_cast<Rechte>(zufall() % 4);
                const bool t350 = r == Rechte::T350_1 || r == Rechte::T350_2;
                // Brings the chosen rights group into view before one of its bits is clicked.
                W().OptionMaschine[t350 ? 1 : 0].ClickByUser();
                W().Bits(r)[static_cast<int>(zufall() % 8)].ClickByUser();
            }
        }
    }
    for (int b = 16; b <= 38; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(Byte(b), Byte(b + 24));
        for (int zeile : {b + 1, b + 25}) {
            const std::string text = Zelle(zeile, kDez);
            // A blank cell is valid only for the value 0. It needs its own branch because
            // std::stoi throws on an empty string.
            if (text.empty())
                EXPECT_EQ(Byte(b), 0);
            else
                EXPECT_EQ(std::stoi(text), Byte(b));
        }
    }
}

TEST_F(RfidEditorTest, CrcBerechnenShowsTheCheckByteInBothCopies) {
    W().Show();
    W().Command[M_Kopf_Rfid_Gen::KnopfCrc].ClickByUser();
    for (int zeile : {40, 64}) {
        // 123, hexadecimal 7B, is the check byte of the empty image. Later tests use it to tell
        // that the calculation ran although no tag was read.
        EXPECT_EQ(Zelle(zeile, kDez), "123");
        EXPECT_EQ(Zelle(zeile, kHex), "7B");
    }
}

class RfidHeadTest : public RfidRig {
protected:
    RfidHeadTest() { Anschliessen(); }
};

TEST_F(RfidHeadTest, LesenShowsTheTagAndSchreibenSendsItWithItsHeaderAndANewCheckByte) {
    const Tagabbild tag = Mustertag();
    TagInDerMaschine(tag);
    W().Show();
    // Taken before the click, because a successful read must give the button its old colour back,
    // whereas a failed one leaves it green.
    const ui::Color farbe = W().Command[0].BackColor();
    W().Command[M_Kopf_Rfid_Gen::KnopfLesen].ClickByUser();
    EXPECT_EQ(Anfragen(), (std::vector<Anfrage>{{5, 1, 400, {64}}}));
    EXPECT_EQ(W().TagDaten, tag);
    ZeigtDasAbbild(tag);
    EXPECT_EQ(W().Command[0].BackColor(), farbe);
    EXPECT_TRUE(W().User[2].Value());
    EXPECT_TRUE(W().Sprache[4].Value());
    EXPECT_EQ(W().RightT350_1_Bits[7].Value(), 1);
    EXPECT_EQ(W().Right2_Bits[2].Value(), 1);
    EXPECT_EQ(W().Right2_Bits[0].Value(), 0);

    W().Sprache[2].ClickByUser();
    // Drops the read from the log before the write is recorded.
    Ziel().ClearLogs();
    W().Command[M_Kopf_Rfid_Gen::KnopfSchreiben].ClickByUser();
    Tagabbild erwartet = tag;
    // Language 2 with level 3 kept gives 2 * 8 + 3 = 19 in both copies.
    erwartet[16] = erwartet[40] = 2 * 8 + 3;
    erwartet[39] = erwartet[63] = diagnostics::TagCrcBerechnen(erwartet);
    // Were the two check bytes equal, the comparisons below could not show that "Schreiben"
    // calculated a new one.
    ASSERT_NE(erwartet[39], tag[39]);
    EXPECT_EQ(Schreibanfragen(),
              (std::vector<Anfrage>{{11, 1, 402, Bytes(erwartet.begin(), erwartet.end())}}));
    EXPECT_EQ(Ziel().State().rfidTag, Bytes(erwartet.begin(), erwartet.end()));
    // The simulator's own calculation over the stored tag must agree with the program's.
    EXPECT_EQ(sim::RfidTagCheckByte(Ziel().State().rfidTag), erwartet[39]);
    EXPECT_EQ(W().TagDaten, erwartet);
    EXPECT_EQ(W().Command[1].BackColor(), W().Command[2].BackColor());
    EXPECT_EQ(p.postfach.Beschaeftigt, state::kFalsch);
}

// After a disconnect the seam refuses the read: nothing waits, nothing is left in the mailbox
// for the next connect, and the technician reads why.
TEST_F(RfidHeadTest, LesenAfterADisconnectSendsNothingSaysSoAndLeavesTheWindowUsable) {
    W().Show();
    // The link drops only after the window has opened, so the refusal comes from the click itself.
    p.verbindung.Online = 0;
    umgebung.boxen.clear();
    W().Command[M_Kopf_Rfid_Gen::KnopfLesen].ClickByUser();
    // Gives a request that had been left behind time to go out before the log is checked.
    Laufen(2000);
    EXPECT_TRUE(Anfragen().empty());
    EXPECT_EQ(umgebung.boxen, (std::vector<std::string>{"ok " + p.texte.Texte[1][1]}));
    EXPECT_EQ(p.postfach.Kommando, comm::KommandoKeins);
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    EXPECT_EQ(p.postfach.Beschaeftigt, state::kFalsch);
    for (int k : {M_Kopf_Rfid_Gen::KnopfLesen, M_Kopf_Rfid_Gen::KnopfSchreiben,
                  M_Kopf_Rfid_Gen::KnopfCrc})
        EXPECT_TRUE(W().Command[k].Enabled()) << k;
    EXPECT_FALSE(W().TagGelesen);
}

TEST_F(RfidHeadTest, SchreibenWithoutAReadSendsNothing) {
    W().Show();
    W().Command[M_Kopf_Rfid_Gen::KnopfSchreiben].ClickByUser();
    Laufen(2000);
    EXPECT_TRUE(Schreibanfragen().empty());
    EXPECT_EQ(W().Command[1].BackColor(), kGruen);
    // The check byte is calculated and shown even though the write is refused.
    EXPECT_EQ(Zelle(40, kDez), "123");
    EXPECT_EQ(Zelle(64, kHex), "7B");
}

// The watchdog ends the wait; the engine then gives the link up (and unloads the windows).
TEST_F(RfidHeadTest, ASilentHeadEndsTheWaitThroughTheWatchdog) {
    W().Show();
    Ziel().GoSilent();
    const std::int64_t start = Now();
    // The click returns only once the wait is over, so the checks below need no further running of
    // the loop.
    W().Command[M_Kopf_Rfid_Gen::KnopfLesen].ClickByUser();
    EXPECT_EQ(p.postfach.KommAbbruch, 1);
    EXPECT_EQ(p.postfach.KommFehler, 101);
    EXPECT_GE(Now() - start, 2000);
    EXPECT_EQ(p.postfach.Beschaeftigt, state::kFalsch);
    // The flag must stay false after a failed read, since a write without a successful read sends
    // nothing.
    EXPECT_FALSE(W().TagGelesen);
}

// A read that does not end done (here lost from the mailbox) leaves image and grid as they
// were, and "Lesen" green.
TEST_F(RfidHeadTest, AFailedReadLeavesTheImageAndLesenStaysGreen) {
    TagInDerMaschine(Mustertag());
    W().Show();
    // Typed content makes the image differ from both an empty one and the sample tag, so a reset
    // or a partial fill would show.
    Tasten(18, kDez, {'4', '2'});
    const Tagabbild vorher = W().TagDaten;
    // Empties the mailbox as soon as the read request appears in it. The error is then 107, not
    // the 101 of the silent head.
    loop.When([this] { return p.postfach.Kommando == comm::KommandoLesen16Anfrage; },
              [this] { p.postfach.Kommando = comm::KommandoKeins; /* lost */ });
    W().Command[M_Kopf_Rfid_Gen::KnopfLesen].ClickByUser();
    EXPECT_EQ(p.postfach.KommFehler, 107);
    EXPECT_EQ(W().TagDaten, vorher);
    EXPECT_EQ(Zelle(18, kDez), "42");
    EXPECT_EQ(Zelle(1, kDez), "");
    EXPECT_EQ(W().Command[0].BackColor(), kGruen);
    EXPECT_FALSE(W().TagGelesen);
}

TEST_F(RfidHeadTest, AReturnToTheWindowKeepsTheImage) {
    const Tagabbild tag = Mustertag();
    TagInDerMaschine(tag);
    W().Show();
    W().Command[M_Kopf_Rfid_Gen::KnopfLesen].ClickByUser();
    ASSERT_EQ(W().TagDaten, tag);
    // Hiding keeps the image; closing the window through "zurück" resets it.
    W().Hide();
    W().Show();
    EXPECT_EQ(W().TagDaten, tag);
    ZeigtDasAbbild(tag);
    EXPECT_TRUE(W().Sprache[4].Value());
}

TEST_F(RfidHeadTest, OfflineNothingIsSent) {
    Offline();
    W().Show();
    W().Command[M_Kopf_Rfid_Gen::KnopfLesen].ClickByUser();
    W().Command[M_Kopf_Rfid_Gen::KnopfSchreiben].ClickByUser();
    EXPECT_TRUE(Anfragen().empty());
    EXPECT_EQ(W().Command[0].BackColor(), kGruen);
    EXPECT_EQ(W().Command[1].BackColor(), kGruen);
    // Only "Schreiben" leaves this value: it puts the check byte into the image even when offline.
    EXPECT_EQ(W().TagDaten[39], 123);
}

// "zurück" while "Lesen" waits: the window closes at once, and the answer finds a reset window
// whose rows it must not fill; the window opens and reads again.
TEST_F(RfidHeadTest, ZurueckWhileLesenWaitsClosesTheWindowAndTheAnswerTouchesNothing) {
    TagInDerMaschine(Mustertag());
    W().Show();
    // Registered before the click, because the hook has to run inside the wait that the click
    // starts.
    loop.When([this] { return p.postfach.Kommando == comm::KommandoLesen16Anfrage; },
              [this] { W().Abbruch.ClickByUser(); });
    W().Command[M_Kopf_Rfid_Gen::KnopfLesen].ClickByUser();
    EXPECT_FALSE(W().Loaded());
    EXPECT_EQ(W().TagDaten, Tagabbild{});
    EXPECT_FALSE(W().TagGelesen);
    EXPECT_EQ(p.postfach.Beschaeftigt, state::kFalsch);
    // The request had already gone out when the window closed, so one entry is expected.
    EXPECT_EQ(Anfragen().size(), 1U);

    W().Show();
    W().Command[M_Kopf_Rfid_Gen::KnopfLesen].ClickByUser();
    EXPECT_EQ(W().TagDaten, Mustertag());
    ZeigtDasAbbild(Mustertag());
}

// While a read waits, the window's own buttons take no click (a write would overwrite the
// pending read); "zurück" stays. They come back when the answer is in.
TEST_F(RfidHeadTest, ItsOwnButtonsTakeNoClickWhileItWaitsOnTheHead) {
    TagInDerMaschine(Mustertag());
    W().Show();
    std::vector<bool> frei;
    loop.When([this] { return p.postfach.Kommando == comm::KommandoLesen16Anfrage; },
              [&] {
                  // Records the states during the wait, the three command buttons first and
                  // "zurück" last, matching the order of the expected list.
                  for (int i = 0; i < 3; ++i) frei.push_back(W().Command[i].Enabled());
                  frei.push_back(W().Abbruch.Enabled());
                  // A click on a disabled control throws, which proves that the write cannot start
                  // during the read.
                  EXPECT_THROW(W().Command[M_Kopf_Rfid_Gen::KnopfSchreiben].ClickByUser(),
                               ui::InputRefused);
              });
    W().Command[M_Kopf_Rfid_Gen::KnopfLesen].ClickByUser();
    EXPECT_EQ(frei, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(W().TagDaten, Mustertag());
    EXPECT_TRUE(Schreibanfragen().empty());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(W().Command[i].Enabled()) << i;
}

TEST_F(RfidHeadTest, ZurueckClosesTheWindow) {
    W().Show();
    W().Abbruch.ClickByUser();
    EXPECT_FALSE(W().Visible());
}

}  // namespace
}  // namespace diagnosticstest
