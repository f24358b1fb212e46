// The STM32 add-on windows against the simulated STM32 head and STM32 compact controller on
// program time: rows, preselection, the write trace at byte level, the variants' differences.
#include "addons/stm32_addon_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <tuple>

#include "platform/vendor/library_call.h"
#include "sim/command_word.h"
#include "sim/modes.h"
#include "sim/standard_hooks.h"
#include "sim/stm32_head_addons.h"
#include "tests/addons/stm32_addon_rig.h"
#include "tests/support/case_names.h"

namespace {

using addontest::Ladesatz;
using addontest::Stm32AddonRig;
using addontest::Stm32Schreibung;
using Bytes = std::vector<std::uint8_t>;

// A block of its own for record `n`: byte i = n * 16 + i, the type code in 25, 26.
Bytes EigenerBlock(int n, int typ) {
    // For n = 4 and type 12, byte 0 is 64, byte 24 is 88 and byte 31 is 95, while bytes 25 and 26
    // become 12 and 0, low byte first. Values stay below 256 up to n = 14.
    Bytes b(32);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(n * 16 + i);
    b[25] = static_cast<std::uint8_t>(typ & 0xFF);
    b[26] = static_cast<std::uint8_t>(typ >> 8);
    return b;
}

// Records 0, 1, 3, 4 offered everywhere, record 2 nowhere; record 1 is the charger's block.
std::string Ladetabelle(const Bytes& lader) {
    // Since record 2 is not offered, list positions and record numbers part after 1: position 2 is
    // record 3 with code 12, position 3 is record 4 with code 5. The block of record r is built
    // with n = r + 1, so record 3 carries EigenerBlock(4, 12).
    Bytes sim = lader;
    return Ladesatz(3, "SAMPLE A", EigenerBlock(1, 3)) +
           Ladesatz(sim[25] | sim[26] << 8, "SAMPLE B", sim) +
           Ladesatz(4, "SAMPLE C", EigenerBlock(3, 4), "0;0;0;0;0") +
           Ladesatz(12, "SAMPLE D", EigenerBlock(4, 12)) + Ladesatz(5, "SAMPLE E", EigenerBlock(5, 5));
}

// The block the charger receives for a record: bytes 24 and 31 as the charger holds them.
Bytes Erwartet(Bytes satz, const Bytes& lader) {
    // These two bytes belong to the charger and not to the battery. For EigenerBlock(4, 12) the
    // table's 88 and 95 give way to what the charger held before. The record comes in by value, so
    // the caller's block stays as it was.
    satz[24] = lader[24];
    satz[31] = lader[31];
    return satz;
}

// Shares two helpers among the head tests; each test builds its own rig, because type, tables and
// machine memory have to be set before the connection.
class Stm32HeadAddonsTest : public ::testing::Test {
protected:
    template <class F>
    F& Fenster(Stm32AddonRig& rig) {
        return rig.A().Fenster<F>();
    }
    // Gives the 32 bytes a charger module holds. Taken before connecting they become record 1 of
    // the table; taken after an activation they show what arrived.
    static Bytes Lader(Stm32AddonRig& rig, std::uint8_t modul) {
        const auto b = rig.M().Module(modul).Read8(0, 32);
        return Bytes(b.begin(), b.end());
    }
};

// Follows a full activation on a battery type: the preselection from the charger's block, then
// three writes in a fixed order, then the return from service mode.
TEST_F(Stm32HeadAddonsTest, Type107PreselectsAndWritesHeadBytesChargerBlockAndCommandWord) {
    Stm32AddonRig rig{sim::Family::Stm32Head, 107};
    const Bytes lader = Lader(rig, 7);
    rig.Ladetabelle(Ladetabelle(lader));
    rig.Verbinden();
    rig.Oeffnen();
    auto& w = Fenster<addons::M_KopfSTM32_Addons>(rig);
    ASSERT_TRUE(w.Visible());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(w.Frameaddon[i].Visible()) << i;
    EXPECT_EQ(w.LabelAddon[0].Caption(), rig.T(120, 15));
    EXPECT_EQ(w.ComboAddon[0].ListCount(), 4);
    EXPECT_EQ(w.ComboAddon[0].ListIndex(), 1);  // the charger's block: record 1
    EXPECT_TRUE(w.CommandAktivieren.Enabled());

    // Drops the requests of connecting and opening, so that the first command seen below belongs
    // to the activation.
    rig.M().ClearLogs();
    w.ComboAddon[0].SelectItemByUser(2);  // record 3
    w.ComboAddon[3].SelectItemByUser(1);  // beacon both
    w.CommandAktivieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), rig.T(3, 15));
    // Position 2 is record 3, whose block is the fourth one built.
    const Bytes block = Erwartet(EigenerBlock(4, 12), lader);
    const std::vector<Stm32Schreibung> s = rig.Schreibungen();
    ASSERT_EQ(s.size(), 3u);
    // The first write goes to the head: command 11 writes 16-bit values, here three data bytes to
    // module 1 from address 5 on.
    EXPECT_EQ(std::make_tuple(s[0].befehl, s[0].modul, s[0].adresse, s[0].daten.size()),
              std::make_tuple(11, 1, 5, std::size_t{3}));
    // Just the two beacon bits are compared, because the rest of the byte is whatever the head
    // held before.
    EXPECT_EQ(s[0].daten[2] & 0x03, 0x03);  // beacon: both bits
    // The charger gets its block with command 13 first and the command word at address 2 after it.
    // The comparison covers the order, so the word may not overtake the block it refers to.
    const std::vector<Stm32Schreibung> lade{{13, 7, 0, block}, {11, 7, 2, {0, 16}}};
    EXPECT_EQ(std::vector<Stm32Schreibung>(s.begin() + 1, s.end()), lade);
    EXPECT_EQ(Lader(rig, 7), block);
    // The status line says done before the mailbox is empty, so the test waits before it looks for
    // the closing 230. The activation starts with 231 and ends with 230.
    rig.loop.WaitUntil([&] { return rig.P().postfach.Kommando == 0; });
    const std::vector<int> befehle = rig.Befehle();
    EXPECT_EQ(befehle.front(), 231);
    EXPECT_EQ(befehle.back(), 230);
}

// No table is laid out on purpose: were it read, the message with text 4, 9 would show. The first
// row is then an equipment row, with caption 100, 15 instead of the battery's 120, 15.
TEST_F(Stm32HeadAddonsTest, ACombustionTypeHasThreeRowsAndNeverReadsTheTable) {
    Stm32AddonRig rig{sim::Family::Stm32Head, 100};
    rig.Verbinden();
    rig.Oeffnen();
    auto& w = Fenster<addons::M_KopfSTM32_Addons>(rig);
    EXPECT_EQ(w.LabelAddon[0].Caption(), rig.T(100, 15));
    EXPECT_TRUE(w.Frameaddon[2].Visible());
    EXPECT_FALSE(w.Frameaddon[3].Visible());
    EXPECT_FALSE(rig.BoxZeigt(rig.T(4, 9)));
    // Command 7 is the one that reads the charger's block on the battery types; a combustion type
    // must not send it to anybody.
    for (const auto& r : rig.M().Requests()) EXPECT_NE(r.command, 7);
    // Head kind 3: the index is cleared, then the kind's lists.
    const auto index = rig.qtrv.Log().Named("QTRV_Dll_ExtendParameterIndex");
    EXPECT_EQ(rig.qtrv.Log().Named("QTRV_Dll_ClearParameterIndex").size(), 1u);
    EXPECT_EQ(index.size(), 4u);
}

// On the medium window an invalid table does not take the battery row away. The row stays visible
// but empty, disabled and unticked, and the equipment rows can still be written.
TEST_F(Stm32HeadAddonsTest, AnInvalidChargerTableLeavesTheRowEmptyUntickedAndWritesNoBlock) {
    Stm32AddonRig rig{sim::Family::Stm32Head, 107};
    rig.Ladetabelle(Ladesatz(1, "SAMPLE", EigenerBlock(1, 1)));  // one record: too few
    rig.Verbinden();
    // Arranged before the opening, because the message appears during it.
    rig.SchliessenWenn(rig.T(4, 9));
    rig.Oeffnen();
    auto& w = Fenster<addons::M_KopfSTM32_Addons>(rig);
    EXPECT_TRUE(w.Frameaddon[0].Visible());
    EXPECT_EQ(w.ComboAddon[0].ListCount(), 0);
    EXPECT_FALSE(w.ComboAddon[0].Enabled());
    EXPECT_EQ(w.AuswahlAddon[0].Value(), 0);
    EXPECT_FALSE(w.AuswahlAddon[0].Enabled());
    EXPECT_TRUE(w.CommandAktivieren.Enabled());
    rig.M().ClearLogs();
    w.CommandAktivieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), rig.T(3, 15));
    const auto s = rig.Schreibungen();
    // The one write left is the head's; there is neither a charger block nor a command word.
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].modul, 1);
}

// Closed at the table message or during the charger read: no later read goes out, the busy
// flag is free.
TEST_F(Stm32HeadAddonsTest, ClosingAtTheTableMessageOrTheChargerReadSendsNoLaterRead) {
    // The window is closed at two different points of its loading: at the message for the invalid
    // table, or as soon as the charger read is seen for the valid one. Both lie inside Oeffnen, so
    // the closing has to be registered with the loop beforehand.
    for (const bool tabelleGueltig : {false, true}) {
        SCOPED_TRACE(tabelleGueltig);
        Stm32AddonRig rig{sim::Family::Stm32Head, 107};
        const Bytes lader = Lader(rig, 7);
        rig.Ladetabelle(tabelleGueltig ? Ladetabelle(lader)
                                       : Ladesatz(1, "SAMPLE", EigenerBlock(1, 1)));
        rig.Verbinden();
        auto& w = Fenster<addons::M_KopfSTM32_Addons>(rig);
        std::size_t beimSchliessen = 0;
        bool geschlossen = false;
        // Notes how many requests had gone out at the moment of closing; whatever follows that
        // index came later. The message box is closed as well if it still shows, so that the
        // opening does not wait for it.
        const auto schliessen = [&] {
            geschlossen = true;
            beimSchliessen = rig.M().Requests().size();
            w.CloseByUser();
            if (rig.BoxZeigt(rig.T(4, 9))) rig.Box().CloseByUser();
        };
        if (tabelleGueltig)
            rig.loop.When(
                [&] {
                    // Recognises the charger read by command 7 with module 7 in its first data
                    // byte. The check for empty data protects the access to that byte.
                    return std::ranges::any_of(rig.M().Requests(), [](const sim::Request& r) {
                        return r.command == 7 && !r.data.empty() && r.data[0] == 7;
                    });
                },
                schliessen);
        else
            rig.loop.When([&] { return rig.BoxZeigt(rig.T(4, 9)); }, schliessen);
        rig.Oeffnen();
        rig.loop.WaitUntil([&] { return rig.P().postfach.Kommando == 0; });
        // Two more seconds of program time give a read that is still queued the chance to show
        // itself.
        rig.loop.WaitFor(2000);
        EXPECT_FALSE(w.Visible());
        // Without the closing the start index would still be 0, and the loop below would judge the
        // wrong requests.
        ASSERT_TRUE(geschlossen);
        const auto& r = rig.M().Requests();
        // Reads with commands 5 and 7 are ruled out after the closing; other commands, such as the
        // one that leaves service mode, may still go out.
        for (std::size_t i = beimSchliessen; i < r.size(); ++i)
            EXPECT_TRUE(r[i].command != 5 && r[i].command != 7) << i << ": " << int{r[i].command};
        EXPECT_EQ(rig.P().postfach.Beschaeftigt, state::kFalsch);
    }
}

// The block and the command word count as one step: if the word is not answered, the activation
// failed although the charger has acknowledged the block.
TEST_F(Stm32HeadAddonsTest, ALostCommandWordAfterAnAcknowledgedBlockIsAFailure) {
    Stm32AddonRig rig{sim::Family::Stm32Head, 107};
    rig.Ladetabelle(Ladetabelle(Lader(rig, 7)));
    rig.Verbinden();
    rig.Oeffnen();
    auto& w = Fenster<addons::M_KopfSTM32_Addons>(rig);
    // The head write is the first 16-bit write, the command word the second.
    rig.M().InjectFault({sim::FaultKind::Silent, sim::kPersistent, std::uint8_t{11}, 1});
    bool fertigGezeigt = false;
    // Watches the status line during the run. A "done" that is shown for a moment and then
    // replaced would escape a check made at the end.
    rig.loop.When([&] { return w.LabelStatus.Caption() == rig.T(3, 15); },
                  [&] { fertigGezeigt = true; });
    rig.M().ClearLogs();
    w.CommandAktivieren.ClickByUser();
    EXPECT_FALSE(fertigGezeigt);
    // The block went out and was acknowledged; the command word never arrived.
    EXPECT_EQ(std::ranges::count_if(rig.M().Requests(), [](const auto& r) { return r.command == 13; }), 1);
    // The simulated charger keeps the command words it received here; an empty list shows that the
    // lost one had no effect.
    EXPECT_TRUE(rig.M().State().chargerFollowUps.empty());
    // A lost link unloads the window; one that stays open shows the failure.
    if (w.Loaded()) {
        EXPECT_EQ(w.LabelStatus.Caption(), rig.T(5, 15));
    }
}

// A revision as the library reports it, byte by byte, and the number of block bytes the T350K
// sends at that revision.
struct Revisionsfall {
    std::array<std::uint8_t, 4> revision;
    std::size_t laenge;
};

// The limit is 4.4.1. The parts have to be compared by rank: 4.5.0 and 5.0.0 are newer although
// their third part is 0, and 3.9.9 is older although its later parts are larger.
TEST_F(Stm32HeadAddonsTest, T350KWritesTheWholeBlockFromRevision441On) {
    const std::vector<Revisionsfall> faelle = {
        {{3, 9, 9, 0}, 31}, {{4, 4, 0, 0}, 31}, {{4, 4, 1, 0}, 32}, {{4, 5, 0, 0}, 32},
        {{5, 0, 0, 0}, 32}};
    for (const Revisionsfall& f : faelle) {
        SCOPED_TRACE(f.laenge);
        Stm32AddonRig rig{sim::Family::Stm32Head, 150};
        const Bytes lader = Lader(rig, 12);
        rig.Ladetabelle(Ladetabelle(lader));
        rig.Verbinden();
        // Set after connecting and before opening, so it is in force for both the reading and the
        // activation.
        rig.qtrv.SetRevision(f.revision);
        rig.Oeffnen();
        auto& w = Fenster<addons::M_KopfSTM32_Addons_T350K>(rig);
        ASSERT_TRUE(w.Frameaddon[0].Visible());
        // Position 0 is record 0, a battery other than the charger's own at position 1.
        w.ComboAddon[0].SelectItemByUser(0);
        rig.M().ClearLogs();
        w.CommandAktivieren.ClickByUser();
        EXPECT_EQ(w.LabelStatus.Caption(), rig.T(3, 15));
        const auto s = rig.Schreibungen();
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[1].modul, 12);
        const Bytes voll = Erwartet(EigenerBlock(1, 3), lader);
        // The shorter form sends bytes 0 to 30 and leaves out byte 31, the last one; the remaining
        // bytes are the same in both forms.
        EXPECT_EQ(s[1].daten, Bytes(voll.begin(), voll.begin() + static_cast<long>(f.laenge)));
    }
}

// Byte 6 has a bit for each equipment row: bit 0 side broom, bit 1 chemical, bit 2 beacon. The
// value 0x05 therefore preselects on, off, on. Switching the broom off and the chemical on gives
// 0x06.
TEST_F(Stm32HeadAddonsTest, T350KPreselectsFromByte6AndWritesTheTickedRowsOnly) {
    Stm32AddonRig rig{sim::Family::Stm32Head, 150};
    rig.M().Module(1).Write16(5, {0x11, 0x05, 0x22});  // side broom and beacon fitted
    rig.Ladetabelle(Ladetabelle(Lader(rig, 12)));
    rig.Verbinden();
    rig.Oeffnen();
    auto& w = Fenster<addons::M_KopfSTM32_Addons_T350K>(rig);
    EXPECT_EQ(w.ComboAddon[1].ListIndex(), 1);
    EXPECT_EQ(w.ComboAddon[2].ListIndex(), 0);
    EXPECT_EQ(w.ComboAddon[3].ListIndex(), 1);
    w.ComboAddon[1].SelectItemByUser(0);  // side broom off
    w.ComboAddon[2].SelectItemByUser(1);  // chemical on
    // An unticked row keeps its bit as the machine has it: the beacon's 0x04 is still in the
    // written 0x06.
    w.AuswahlAddon[3].ClickByUser();      // the beacon row takes no part
    w.AuswahlAddon[0].ClickByUser();      // nor the battery
    rig.M().ClearLogs();
    w.CommandAktivieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), rig.T(3, 15));
    // All three bytes go out in one write, so the neighbours 0x11 and 0x22 must be sent back as
    // they were read.
    const std::vector<Stm32Schreibung> erwartet{{11, 1, 5, {0x11, 0x06, 0x22}}};
    EXPECT_EQ(rig.Schreibungen(), erwartet);
    const auto kopf = rig.M().Module(1).Read16(5, 3);
    EXPECT_EQ(Bytes(kopf.begin(), kopf.end()), (Bytes{0x11, 0x06, 0x22}));
}

TEST_F(Stm32HeadAddonsTest, T350KHandsItsListsAndShowsTheChargerPictureByTypeCode) {
    Stm32AddonRig rig{sim::Family::Stm32Head, 150};
    rig.Ladetabelle(Ladetabelle(Lader(rig, 12)));
    rig.Verbinden();
    rig.Oeffnen();
    auto& w = Fenster<addons::M_KopfSTM32_Addons_T350K>(rig);
    std::vector<std::int64_t> module;
    for (const auto& c : rig.qtrv.Log().Named("QTRV_Dll_ExtendParameterIndex"))
        module.push_back(std::get<std::int64_t>(c.args[1]));
    EXPECT_EQ(module, (std::vector<std::int64_t>{1, 3, 5, 7, 8, 12}));
    // Entry 1 is the list of module 3. The search is case-sensitive, so the name used for type
    // 151, DualPMFahrmodulParameter, would not match.
    const auto fahr = rig.qtrv.Log().Named("QTRV_Dll_ExtendParameterIndex")[1].ToString();
    EXPECT_NE(fahr.find("fahrmodulparameter"), std::string::npos);
    // Type codes up to 9 name their picture; a larger code the list position + 1.
    EXPECT_EQ(w.Batteriebild(0), "BattDavLader_3");
    EXPECT_EQ(w.Batteriebild(2), "BattDavLader_3");  // code 12 at position 2
    // Only the first activation of a showing reads.
    rig.M().ClearLogs();
    // This choice is not written to the machine. It serves as the witness: a second read on
    // activation would put the row back to what the head holds.
    w.ComboAddon[1].SelectItemByUser(1);
    // Bringing the main window up and the add-on window after it activates the latter again
    // without a new opening.
    rig.Haupt().Show();
    w.Show();
    rig.loop.DoEvents();
    EXPECT_TRUE(rig.M().Requests().empty() ||
                std::ranges::none_of(rig.M().Requests(), [](const auto& r) { return r.command == 5; }));
    EXPECT_EQ(w.ComboAddon[1].ListIndex(), 1);
}

// Unlike the medium window, the model windows hide the battery row when the table is invalid. The
// check is a templated lambda because both window classes have to pass through the same steps.
TEST_F(Stm32HeadAddonsTest, AModelWindowWithAnInvalidTableHidesTheBatteryRowWithItsList) {
    auto pruefen = [this]<class F>(int typ) {
        SCOPED_TRACE(typ);
        Stm32AddonRig rig{sim::Family::Stm32Head, typ};
        rig.Ladetabelle(Ladesatz(1, "SAMPLE", EigenerBlock(1, 1)));  // one record: too few
        rig.Verbinden();
        rig.SchliessenWenn(rig.T(4, 9));
        rig.Oeffnen();
        auto& w = Fenster<F>(rig);
        ASSERT_TRUE(w.Visible());
        EXPECT_FALSE(w.Frameaddon[0].Visible());
        // Visibility is kept per control, so the list is asked separately from the frame.
        EXPECT_FALSE(w.ComboAddon[0].Visible()) << "no list left alone without its row";
    };
    pruefen.operator()<addons::M_KopfSTM32_Addons_T350K>(150);
    pruefen.operator()<addons::M_KopfSTM32_Addons_T24KL>(160);
}

// The type decides where the charger is looked for. A charger at 7 and a valid table with its
// block are both present, yet the T350K goes by module 12 and shows no battery row.
TEST_F(Stm32HeadAddonsTest, T350KWithItsChargerAt7ButNotAt12HasNoBatteryRow) {
    Stm32AddonRig rig{sim::Family::Stm32Head, 150};
    sim::RemoveHeadModule(rig.M(), 12);
    rig.Ladetabelle(Ladetabelle(Lader(rig, 7)));
    rig.Verbinden();
    rig.Oeffnen();
    auto& w = Fenster<addons::M_KopfSTM32_Addons_T350K>(rig);
    EXPECT_FALSE(w.Frameaddon[0].Visible());
    EXPECT_TRUE(w.Frameaddon[1].Visible());
    // A missing charger is no table error, so no message may appear; the equipment rows work as
    // usual.
    EXPECT_FALSE(rig.BoxZeigt(rig.T(4, 9)));
    w.ComboAddon[2].SelectItemByUser(1);
    rig.M().ClearLogs();
    w.CommandAktivieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), rig.T(3, 15));
    const auto s = rig.Schreibungen();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].modul, 1);
}

// The T24KL shows two rows, battery and chemical. With the chemical row unticked the head's bytes
// are not written at all, so the first write is already the charger block.
TEST_F(Stm32HeadAddonsTest, T24KLWithTheChemicalRowUntickedWritesOnlyTheBattery) {
    Stm32AddonRig rig{sim::Family::Stm32Head, 160};
    const Bytes lader = Lader(rig, 7);
    rig.Ladetabelle(Ladetabelle(lader));
    rig.Verbinden();
    rig.Oeffnen();
    auto& w = Fenster<addons::M_KopfSTM32_Addons_T24KL>(rig);
    EXPECT_TRUE(rig.qtrv.Log().Named("QTRV_Dll_ClearParameterIndex").empty());
    EXPECT_EQ(w.ComboAddon[0].ListIndex(), 1);
    EXPECT_FALSE(w.Frameaddon[2].Visible());
    // Two rows shown, and still the window's full height: it is not shrunk.
    EXPECT_DOUBLE_EQ(w.Height(),
                     std::min<double>(11520, rig.app.ScreenHeight() / rig.P().shell.SkalierungY));
    w.AuswahlAddon[1].ClickByUser();
    // Position 3 is record 4, whose block is EigenerBlock(5, 5).
    w.ComboAddon[0].SelectItemByUser(3);
    rig.M().ClearLogs();
    w.CommandAktivieren.ClickByUser();
    const std::vector<Stm32Schreibung> erwartet{
        {13, 7, 0, Erwartet(EigenerBlock(5, 5), lader)}, {11, 7, 2, {0, 16}}};
    EXPECT_EQ(rig.Schreibungen(), erwartet);
}

// The T470K stores no block: the battery is known by its code alone, held by the head as a 16-bit
// word at address 29.
TEST_F(Stm32HeadAddonsTest, T470KWritesTheTypeCodeWordAt29) {
    Stm32AddonRig rig{sim::Family::Stm32Head, 170};
    // Code 12, low byte first. It belongs to record 3, which stands at position 2 because record 2
    // is not offered.
    rig.M().Module(1).Write16(29, {12, 0});
    rig.Ladetabelle(Ladetabelle(Lader(rig, 12)));
    rig.Verbinden();
    rig.Oeffnen();
    auto& w = Fenster<addons::M_KopfSTM32_Addons_T470K>(rig);
    EXPECT_EQ(w.ComboAddon[0].ListCount(), 4);
    EXPECT_EQ(w.ComboAddon[0].ListIndex(), 2);  // code 12: record 3
    EXPECT_FALSE(w.Frameaddon[1].Visible());
    w.ComboAddon[0].SelectItemByUser(3);
    rig.M().ClearLogs();
    w.CommandAktivieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), rig.T(3, 15));
    // One write of the code 5 as the bytes 5 and 0; no block and no command word follow it.
    const std::vector<Stm32Schreibung> erwartet{{11, 1, 29, {5, 0}}};
    EXPECT_EQ(rig.Schreibungen(), erwartet);
}

// The one-row windows: with the battery row unticked a picked battery does not enable the write,
// and the status line stays empty when the machine's code matches no battery.
template <class F>
void EinzeilerPruefen(Stm32AddonRig& rig, const char* name) {
    // The caller has to put a code into the machine that its table does not contain, because the
    // check starts from an empty selection.
    SCOPED_TRACE(name);
    rig.Verbinden();
    rig.Oeffnen();
    F& w = rig.A().Fenster<F>();
    ASSERT_TRUE(w.Visible());
    ASSERT_TRUE(w.Frameaddon[0].Visible());
    EXPECT_EQ(w.ComboAddon[0].ListIndex(), -1);  // no code matches
    EXPECT_EQ(w.LabelStatus.Caption(), "");
    ASSERT_EQ(w.AuswahlAddon[0].Value(), 1);
    // The row starts ticked. A click unticks it, and the later click ticks it again; the write is
    // then enabled at once, since the picked battery was kept.
    w.AuswahlAddon[0].ClickByUser();
    ASSERT_EQ(w.AuswahlAddon[0].Value(), 0);
    w.ComboAddon[0].SelectItemByUser(1);
    EXPECT_FALSE(w.CommandAktivieren.Enabled());
    w.AuswahlAddon[0].ClickByUser();
    EXPECT_TRUE(w.CommandAktivieren.Enabled());
}

TEST(Stm32OneRowAddonsTest, AnUntickedBatteryRowKeepsTheWriteOffAndTheStatusLineEmpty) {
    {
        Stm32AddonRig rig{sim::Family::Stm32Head, 170};
        // The table offers the codes 3, 0, 12 and 5, so 99 matches none of them.
        rig.M().Module(1).Write16(29, {99, 0});
        rig.Ladetabelle(Ladetabelle(Bytes(32, 0)));
        EinzeilerPruefen<addons::M_KopfSTM32_Addons_T470K>(rig, "T470K");
    }
    {
        Stm32AddonRig rig{sim::Family::Stm32Compact, 40};
        // The compact controller keeps its code at address 95, the T470K's head at 29. The table
        // here has the codes 1 and 7.
        rig.M().Module(1).Write16(95, {99, 0});
        rig.Kompakttabelle("1;\"SAMPLE A\";1;0;0;0;0;0;0;0;0;0\n7;\"SAMPLE B\";1;0;0;0;0;0;0;0;0;0\n");
        EinzeilerPruefen<addons::STM32_Kompakt_Addons>(rig, "compact");
    }
}

// A table not valid: the box is closed, the status line is empty.
TEST(Stm32OneRowAddonsTest, AnInvalidTableLeavesTheStatusLineEmpty) {
    Stm32AddonRig rig{sim::Family::Stm32Compact, 40};
    // The line breaks off after four fields, where a valid one has twelve, so the table is
    // rejected.
    rig.Kompakttabelle("1;\"SAMPLE A\";1;0\n");
    rig.Verbinden();
    rig.SchliessenWenn(rig.T(4, 9));
    rig.Oeffnen();
    auto& w = rig.A().Fenster<addons::STM32_Kompakt_Addons>();
    ASSERT_TRUE(w.Visible());
    // Like the model windows of the heads, the compact window hides its battery row when the table
    // is invalid.
    EXPECT_FALSE(w.Frameaddon[0].Visible());
    EXPECT_EQ(w.LabelStatus.Caption(), "");
}

// The charger table's box has its OK button, and closing the window takes the box away.
TEST(Stm32OneRowAddonsTest, TheTableBoxHasItsOkAndGoesWithTheWindow) {
    Stm32AddonRig rig{sim::Family::Stm32Head, 170};
    rig.Ladetabelle(Ladesatz(1, "SAMPLE NAME TOO LONG", EigenerBlock(1, 1)));
    rig.Verbinden();
    bool okSichtbar = false;
    bool boxBlieb = false;
    // The opening does not return while the box is up, so the box is examined and the window
    // closed from within the loop.
    rig.loop.When([&rig] { return rig.BoxZeigt(rig.T(4, 9)); },
                  [&rig, &okSichtbar, &boxBlieb] {
                      okSichtbar = rig.Box().Button[0].Visible();
                      rig.A().Fenster<addons::M_KopfSTM32_Addons_T470K>().CommandAbbruch.ClickByUser();
                      // A second later: is the box still there? (closed then, so nothing hangs)
                      rig.loop.At(rig.clock.NowMs() + 1000, [&rig, &boxBlieb] {
                          boxBlieb = rig.Box().Visible();
                          if (boxBlieb) rig.Box().CloseByUser();
                      });
                  });
    rig.Oeffnen();
    // Ends at once if the box went with its window; otherwise it lasts until the delayed check has
    // recorded and closed the box.
    rig.loop.WaitUntil([&rig] { return rig.clock.NowMs() > 0 && !rig.Box().Visible(); });
    auto& w = rig.A().Fenster<addons::M_KopfSTM32_Addons_T470K>();
    EXPECT_TRUE(okSichtbar);
    EXPECT_FALSE(w.Visible());
    EXPECT_FALSE(boxBlieb);
}

// Runs the same write over the serial and the CAN route; the parameter chooses the connection the
// rig makes.
class Stm32CompactAddonRouteTest : public ::testing::TestWithParam<addontest::Weg> {};

// 40000 is 156 * 256 + 64, so the bytes are 64 and 156, low byte first. The code lies above 32767
// and would not survive being held in a signed 16-bit number.
TEST_P(Stm32CompactAddonRouteTest, WritesACodeOf40000AsItsTwoBytesAt95) {
    Stm32AddonRig rig{sim::Family::Stm32Compact, 40, GetParam()};
    // Code 7 has a 0 in its third field and is not offered. The list therefore has two entries,
    // and position 1 is code 40000.
    rig.Kompakttabelle("1;\"SAMPLE A\";1;0;0;0;0;0;0;0;0;0\n7;\"SAMPLE B\";0;0;0;0;0;0;0;0;0;0\n"
                       "40000;\"SAMPLE C\";1;0;0;0;0;0;0;0;0;0\n");
    rig.Verbinden();
    rig.Oeffnen();
    auto& w = rig.A().Fenster<addons::STM32_Kompakt_Addons>();
    ASSERT_TRUE(w.Visible());
    EXPECT_EQ(w.ComboAddon[0].ListCount(), 2);
    EXPECT_FALSE(w.CommandAktivieren.Enabled());
    w.ComboAddon[0].SelectItemByUser(1);
    EXPECT_TRUE(w.CommandAktivieren.Enabled());
    rig.M().ClearLogs();
    w.CommandAktivieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), rig.T(3, 15));
    const auto s = rig.Schreibungen();
    ASSERT_FALSE(s.empty());
    // Looks at the last write and not at the count, so the check holds for both routes.
    EXPECT_EQ(s.back().adresse, 95);
    EXPECT_EQ(s.back().daten, (Bytes{64, 156}));
    const bool can = GetParam() == addontest::Weg::Can;
    // Makes sure that the run really took the route it was asked to take.
    EXPECT_EQ(rig.P().verbindung.CanAktiv, can ? state::kWahr : state::kFalsch);
}

// The compact controller leaves service mode by its own command word, however the activation
// ends: done, the window closed while the controller is asked into service mode, or closed while
// the type code is written. Afterwards machine-sim's command word and mode are normal operation,
// and the main window says so; a run that ended done says "done" only then.
struct KompaktEnde {
    const char* name;
    // The address of the write at which the window is closed; 0: the run ends by itself.
    int adresse;
    // GoogleTest finds this friend through the type and prints the case name instead of the raw
    // bytes of the structure.
    friend void PrintTo(const KompaktEnde& f, std::ostream* os) { *os << f.name; }
};

class Stm32CompactAddonLeaveTest : public ::testing::TestWithParam<KompaktEnde> {};

TEST_P(Stm32CompactAddonLeaveTest, TheControllerLeavesServiceModeOnEveryEnding) {
    const KompaktEnde& f = GetParam();
    Stm32AddonRig rig{sim::Family::Stm32Compact, 40};
    rig.Kompakttabelle("1;\"SAMPLE A\";1;0;0;0;0;0;0;0;0;0\n7;\"SAMPLE B\";1;0;0;0;0;0;0;0;0;0\n");
    rig.Verbinden();
    rig.Oeffnen();
    auto& w = rig.A().Fenster<addons::STM32_Kompakt_Addons>();
    ASSERT_TRUE(w.Visible());
    w.ComboAddon[0].SelectItemByUser(1);
    ASSERT_TRUE(w.CommandAktivieren.Enabled());
    rig.M().ClearLogs();
    bool geschlossen = false;
    // With address 0 no closing is registered, and the run goes through to its end.
    if (f.adresse != 0)
        rig.loop.When(
            [&] {
                // The argument true lists the service-mode words at address 2 as well. Without it
                // neither the case that closes at address 2 nor the first and last word checked
                // below could be seen.
                return std::ranges::any_of(rig.Schreibungen(true), [&](const Stm32Schreibung& a) {
                    return a.adresse == f.adresse;
                });
            },
            [&] {
                geschlossen = true;
                w.CommandAbbruch.ClickByUser();
            });
    w.CommandAktivieren.ClickByUser();
    rig.loop.WaitUntil([&] { return rig.P().postfach.Kommando == 0; });
    // Leaves time for words that are still to follow the closing, since the last one is what
    // matters.
    rig.loop.WaitFor(2000);
    // Fails if the awaited write never came; the case would otherwise be just another undisturbed
    // run.
    EXPECT_EQ(geschlossen, f.adresse != 0);
    // The service-mode word went out, and the word back to normal operation after it.
    const auto worte = rig.Schreibungen(true);
    ASSERT_FALSE(worte.empty());
    // The first word, 2, asks for service mode and the last, 0, ends it. Taking front and back
    // leaves room for the type code between them.
    EXPECT_EQ(worte.front().adresse, 2);
    EXPECT_EQ(worte.front().daten, (Bytes{2, 0}));
    EXPECT_EQ(worte.back().adresse, 2);
    EXPECT_EQ(worte.back().daten, (Bytes{0, 0}));
    // The machine's own memory is read besides the log, so the word must have been accepted and
    // not only sent.
    const auto wort = rig.M().Module(rig.P().module.KopfAdresse).Read8(sim::kCommandWordAddress, 2);
    EXPECT_EQ(Bytes(wort.begin(), wort.end()), sim::kWordNormal);
    // Masks out the service bit; the other mode bits are not judged here.
    EXPECT_EQ(sim::mode::Bits(rig.M()) & sim::mode::kService, 0);
    EXPECT_EQ(rig.Haupt().Label_on_offline.Caption(), rig.MaschinenzustandText());
    EXPECT_EQ(rig.P().modus.ServiceModusAktiv, state::kFalsch);
    if (f.adresse == 0)
        EXPECT_EQ(w.LabelStatus.Caption(), rig.T(3, 15));
    else
        EXPECT_FALSE(w.Visible());
}

INSTANTIATE_TEST_SUITE_P(Endings, Stm32CompactAddonLeaveTest,
                         ::testing::Values(KompaktEnde{"done", 0},
                                           // The service-mode word at 2.
                                           KompaktEnde{"closed while asked into service mode", 2},
                                           // The type code at 95.
                                           KompaktEnde{"closed during the type code", 95}),
                         testsupport::FallName());

INSTANTIATE_TEST_SUITE_P(Routes, Stm32CompactAddonRouteTest,
                         ::testing::Values(addontest::Weg::Seriell, addontest::Weg::Can),
                         [](const ::testing::TestParamInfo<addontest::Weg>& i) {
                             // The generated names become part of the test names and have to be
                             // unique within the suite.
                             return i.param == addontest::Weg::Can ? "CAN" : "serial";
                         });

}  // namespace

namespace {

struct Offlinefall {
    const char* name;
    int typ;
    int batteriezeilen;  // visible battery rows
};

// Shows the window without a connection, so the machine type that a connect would detect is set by
// hand. The window is closed again at the end because the next one opens on the same rig.
template <class F>
void OfflineOeffnenUndSchreiben(Stm32AddonRig& rig, const Offlinefall& f) {
    SCOPED_TRACE(f.name);
    rig.P().maschine.Maschinentyp = f.typ;
    F& w = rig.A().Fenster<F>();
    w.Show();
    rig.loop.DoEvents();
    ASSERT_TRUE(w.Visible());
    // A visible first row is not enough to tell, since the medium window can have an equipment row
    // there; the caption 120, 15 marks the battery row.
    EXPECT_EQ(w.Frameaddon[0].Visible() && w.LabelAddon[0].Caption() == rig.T(120, 15),
              f.batteriezeilen == 1);
    // The type-code windows want a battery picked even when one is preselected.
    if (w.Frameaddon[0].Visible() && w.ComboAddon[0].ListCount() > 0)
        w.ComboAddon[0].SelectItemByUser(0);
    ASSERT_TRUE(w.CommandAktivieren.Enabled());
    w.CommandAktivieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), rig.T(3, 15));
    w.CommandAbbruch.ClickByUser();
}

// The five windows share one rig and one request log. Each activation reports done, yet the log
// must still be empty after the last of them.
TEST(Stm32OfflineAddonsTest, EachWindowOpensWithItsTableAndWritesNothing) {
    Stm32AddonRig rig{sim::Family::Stm32Head, 107};
    rig.Ladetabelle(Ladetabelle(Bytes(32, 0)));
    rig.Kompakttabelle("1;\"SAMPLE A\";1;0;0;0;0;0;0;0;0;0\n");
    rig.A().Start();
    // In this mode the windows open and activate without a machine; the flag has to be set before
    // the first one is shown.
    rig.P().verbindung.OfflineTestmode = state::kWahr;
    rig.M().ClearLogs();
    OfflineOeffnenUndSchreiben<addons::M_KopfSTM32_Addons>(rig, {"ZW medium", 107, 0});
    OfflineOeffnenUndSchreiben<addons::M_KopfSTM32_Addons_T350K>(rig, {"T350K", 150, 1});
    OfflineOeffnenUndSchreiben<addons::M_KopfSTM32_Addons_T24KL>(rig, {"T24KL", 160, 1});
    OfflineOeffnenUndSchreiben<addons::M_KopfSTM32_Addons_T470K>(rig, {"T470K", 170, 1});
    OfflineOeffnenUndSchreiben<addons::STM32_Kompakt_Addons>(rig, {"compact", 40, 1});
    EXPECT_TRUE(rig.M().Requests().empty());
}

}  // namespace

namespace {

// A machine that acknowledges the service-mode request but never enters the mode: the wait
// ends at its 10 s limit, nothing is written and 230 still goes out.
struct Servicemodusfall {
    const char* name;
    sim::Family familie;
    int typ;
    // Called with the simulated machine before connecting; it makes the machine stay out of
    // service mode.
    void (*verweigern)(sim::Machine&);
};

template <class F>
void OhneServicemodusSchreiben(const Servicemodusfall& f) {
    SCOPED_TRACE(f.name);
    Stm32AddonRig rig{f.familie, f.typ};
    rig.Ladetabelle(Ladetabelle(Bytes(32, 0)));
    rig.Kompakttabelle("1;\"SAMPLE A\";1;0;0;0;0;0;0;0;0;0\n7;\"SAMPLE B\";1;0;0;0;0;0;0;0;0;0\n");
    f.verweigern(rig.M());
    rig.Verbinden();
    rig.Oeffnen();
    F& w = rig.A().Fenster<F>();
    ASSERT_TRUE(w.Visible());
    // Picks a battery where a row offers one, because a window that knows only the type code
    // enables its button after a choice.
    if (w.Frameaddon[0].Visible() && w.ComboAddon[0].ListCount() > 0)
        w.ComboAddon[0].SelectItemByUser(0);
    ASSERT_TRUE(w.CommandAktivieren.Enabled());
    rig.M().ClearLogs();
    // The click returns only when the activation has ended, so the difference in program time is
    // the length of the wait. The bounds of 9 s and 13 s leave room for the messages around the 10
    // s limit.
    const std::int64_t ab = rig.loop.NowMs();
    w.CommandAktivieren.ClickByUser();
    const std::int64_t dauer = rig.loop.NowMs() - ab;
    EXPECT_GE(dauer, 9000);
    EXPECT_LT(dauer, 13000);
    EXPECT_EQ(w.LabelStatus.Caption(), rig.T(5, 15));
    EXPECT_TRUE(rig.Schreibungen().empty());
    // The flag must not claim a mode the machine never confirmed.
    EXPECT_NE(rig.P().modus.ServiceModusAktiv, state::kWahr);
    rig.loop.WaitUntil([&] { return rig.P().postfach.Kommando == 0; });
    const std::vector<int> befehle = rig.Befehle();
    // Guards the access to the last element below; 230 is expected even though the mode was not
    // reached.
    ASSERT_FALSE(befehle.empty());
    EXPECT_EQ(befehle.back(), 230);
}

TEST(Stm32ServiceModeAddonsTest, AServiceModeNeverReachedEndsAfter10sAndWritesNothing) {
    OhneServicemodusSchreiben<addons::M_KopfSTM32_Addons>(
        {"head 107", sim::Family::Stm32Head, 107, sim::IgnoreServiceModeRequest});
    OhneServicemodusSchreiben<addons::M_KopfSTM32_Addons_T24KL>(
        {"T24KL", sim::Family::Stm32Head, 160, sim::IgnoreServiceModeRequest});
    // The compact controller as machine-sim --ignore-service-mode sets it up.
    OhneServicemodusSchreiben<addons::STM32_Kompakt_Addons>(
        {"compact", sim::Family::Stm32Compact, 40, sim::IgnoreServiceModeRequests});
}

// Only the T350K's charger block follows the second library's revision: the other heads write
// all 32 bytes whatever the library reports, and never ask it.
TEST(Stm32RevisionAddonsTest, AHeadOtherThanT350KWritesTheWholeBlockAtEveryRevision) {
    // The revisions on both sides of the T350K's limit, 4.4.1. Below it the T350K shortens its
    // block, and the T24KL used here must not.
    const std::array<std::array<std::uint8_t, 4>, 5> revisionen = {
        {{3, 9, 9, 0}, {4, 4, 0, 0}, {4, 4, 1, 0}, {4, 5, 0, 0}, {5, 0, 0, 0}}};
    for (const auto& r : revisionen) {
        SCOPED_TRACE(std::to_string(r[0]) + "." + std::to_string(r[1]) + "." + std::to_string(r[2]));
        Stm32AddonRig rig{sim::Family::Stm32Head, 160};
        const auto gelesen = rig.M().Module(7).Read8(0, 32);
        const Bytes lader(gelesen.begin(), gelesen.end());
        rig.Ladetabelle(Ladetabelle(lader));
        rig.Verbinden();
        rig.qtrv.SetRevision(r);
        rig.Oeffnen();
        auto& w = rig.A().Fenster<addons::M_KopfSTM32_Addons_T24KL>();
        ASSERT_TRUE(w.Frameaddon[0].Visible());
        w.ComboAddon[0].SelectItemByUser(0);
        rig.M().ClearLogs();
        // Cleared after the opening, so the check for the revision query covers the activation.
        rig.qtrv.Log().Clear();
        w.CommandAktivieren.ClickByUser();
        EXPECT_EQ(w.LabelStatus.Caption(), rig.T(3, 15));
        EXPECT_TRUE(rig.qtrv.Log().Named("QTRV_Dll_ConvGetSWRevision").empty());
        const auto s = rig.Schreibungen();
        const auto block = std::ranges::find_if(s, [](const Stm32Schreibung& d) { return d.befehl == 13; });
        // The iterator is used next, so a missing block has to end the test here.
        ASSERT_NE(block, s.end());
        EXPECT_EQ(block->modul, 7);
        // Comparing the whole vector checks the length too: 32 bytes even at 3.9.9.
        EXPECT_EQ(block->daten, Erwartet(EigenerBlock(1, 3), lader));
    }
}

}  // namespace

namespace {

// The medium window's equipment rows on the wire: preselection from the head's bytes at 16-bit
// addresses 5..7 and what the head holds after a write, on a combustion and a battery model.
struct Ausruestungsfall {
    const char* name;
    int typ;
    Bytes gelesen;
    std::array<int, 3> vorwahl;  // side broom, ksb, beacon
    std::array<int, 3> gewaehlt;
    // Bits that belong to no row keep the value read. In the third case 0xFF becomes 0x33 with
    // side broom and ksb off: the bits 0xCC are cleared and the others stay.
    Bytes geschrieben;
};

// Ksb reaches into two bytes: on type 100 it sets 0x08 in the first and 0x40 in the second, on
// type 107 additionally 0x80 in the first. With the side broom's 0x04 the 0x40 read there becomes
// 0xCC.
TEST(Stm32EquipmentAddonsTest, TheMediumWindowPreselectsFromAndWritesTheHeadBytes) {
    // The beacon uses the two low bits of the third byte, and its list positions are not their
    // value: 3 is position 1, 1 is position 2, 2 is position 3 and 0 is position 0. So 0xFE
    // preselects 3, and choosing 0 writes 0xFC.
    const std::vector<Ausruestungsfall> faelle = {
        {"combustion 100", 100, {0x04, 0x00, 0x03}, {1, 0, 1}, {0, 1, 2}, {0x08, 0x40, 0x01}},
        {"battery 107: ksb adds bit 7", 107, {0x40, 0x00, 0xFE}, {0, 0, 3}, {1, 1, 0},
         {0xCC, 0x40, 0xFC}},
        {"combustion 104: all off", 104, {0xFF, 0xFF, 0xFF}, {1, 1, 1}, {0, 0, 0}, {0x33, 0xBF, 0xFC}},
    };
    for (const Ausruestungsfall& f : faelle) {
        SCOPED_TRACE(f.name);
        Stm32AddonRig rig{sim::Family::Stm32Head, f.typ};
        rig.M().Module(1).Write16(5, f.gelesen);
        rig.Ladetabelle(Ladetabelle(Bytes(32, 0)));
        rig.Verbinden();
        rig.Oeffnen();
        auto& w = rig.A().Fenster<addons::M_KopfSTM32_Addons>();
        ASSERT_TRUE(w.Visible());
        // On a battery model the battery takes row 0 and the equipment starts at row 1; on a
        // combustion model it starts at row 0. The caption decides, and the offset is added to
        // each row index.
        const int erste = w.LabelAddon[0].Caption() == rig.T(120, 15) ? 1 : 0;
        // The battery is taken out, so that the head's bytes are the only write expected.
        if (erste == 1 && w.AuswahlAddon[0].Value() != 0) w.AuswahlAddon[0].ClickByUser();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(w.ComboAddon[erste + i].ListIndex(), f.vorwahl[static_cast<std::size_t>(i)]) << i;
            w.ComboAddon[erste + i].SelectItemByUser(f.gewaehlt[static_cast<std::size_t>(i)]);
        }
        rig.M().ClearLogs();
        w.CommandAktivieren.ClickByUser();
        EXPECT_EQ(w.LabelStatus.Caption(), rig.T(3, 15));
        const std::vector<Stm32Schreibung> erwartet{{11, 1, 5, f.geschrieben}};
        EXPECT_EQ(rig.Schreibungen(), erwartet);
        const auto kopf = rig.M().Module(1).Read16(5, 3);
        EXPECT_EQ(Bytes(kopf.begin(), kopf.end()), f.geschrieben);
    }
}

}  // namespace

namespace {

// The model windows stretch each row picture and its mask over the row's box; the medium
// window paints them in their own size.
template <class F>
void ZeilenbilderPruefen(const char* name, sim::Family familie, int typ, bool gestreckt) {
    SCOPED_TRACE(name);
    Stm32AddonRig rig{familie, typ};
    rig.Ladetabelle(Ladetabelle(Bytes(32, 0)));
    rig.Kompakttabelle("1;\"SAMPLE A\";1;0;0;0;0;0;0;0;0;0\n");
    rig.Verbinden();
    rig.Oeffnen();
    F& w = rig.A().Fenster<F>();
    ASSERT_TRUE(w.Visible());
    // Counts the paint operations over the visible rows. Without the count, a window that painted
    // no picture would pass, as the inner loop would have nothing to compare.
    int gemalt = 0;
    for (int i = 0; i < 4; ++i) {
        if (!w.Frameaddon[i].Visible()) continue;
        const auto& box = w.DisplayAddon[i];
        for (const ui::PaintOp& op : box.PaintOps()) {
            ++gemalt;
            // A stretched picture carries the inner size of its box; a width and height of -1
            // stand for the picture's own size.
            EXPECT_EQ(std::make_pair(op.width, op.height),
                      gestreckt ? std::make_pair(box.ScaleWidth(), box.ScaleHeight())
                                : std::make_pair(ui::Twips{-1}, ui::Twips{-1}))
                << i;
        }
    }
    EXPECT_GT(gemalt, 0);
}

// The medium window alone is expected to paint unstretched; the three model windows and the
// compact one fill the box, and the mask is held to the same size as its picture.
TEST(Stm32PictureAddonsTest, TheModelWindowsStretchTheirRowPictures) {
    ZeilenbilderPruefen<addons::M_KopfSTM32_Addons>("medium", sim::Family::Stm32Head, 107, false);
    ZeilenbilderPruefen<addons::M_KopfSTM32_Addons_T350K>("T350K", sim::Family::Stm32Head, 150, true);
    ZeilenbilderPruefen<addons::M_KopfSTM32_Addons_T24KL>("T24KL", sim::Family::Stm32Head, 160, true);
    ZeilenbilderPruefen<addons::M_KopfSTM32_Addons_T470K>("T470K", sim::Family::Stm32Head, 170, true);
    ZeilenbilderPruefen<addons::STM32_Kompakt_Addons>("compact", sim::Family::Stm32Compact, 40, true);
}

}  // namespace
