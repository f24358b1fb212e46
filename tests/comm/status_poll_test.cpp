// The status answer: status bytes, mode flags from StatB1, the refusal bit of StatB0, the
// STM32 head family's nibble tables and the answer counter; then the mode routines and the poll
// tick.
#include "comm/status_poll.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "comm/mode_control.h"
#include "tests/comm/comm_fixture.h"

namespace {

using namespace commtest;
using Flag = state::VbBool state::Modusflags::*;
using M = state::Modusflags;

// ErwarteGenau checks just the flags listed here. A new mode flag must be added, or a wrong value
// in it goes unnoticed.
const std::vector<std::pair<Flag, const char*>> kAlleFlags = {
    {&M::ModusNormal, "ModusNormal"},
    {&M::ServiceModusAktiv, "ServiceModusAktiv"},
    {&M::BootModusAktiv, "BootModusAktiv"},
    {&M::DisplaytextModus, "DisplaytextModus"},
    {&M::TestmodusAktiv, "TestmodusAktiv"},
    {&M::NichtErlaubt, "NichtErlaubt"},
    {&M::CleanmodulUpdateModus, "CleanmodulUpdateModus"},
    {&M::MfmUpdateModus, "MfmUpdateModus"},
    {&M::ZapiUpdateModus, "ZapiUpdateModus"},
    {&M::OnboardladerUpdateModus, "OnboardladerUpdateModus"},
    {&M::ServicemodulUpdateModus, "ServicemodulUpdateModus"},
    {&M::BootloaderEinschritt, "BootloaderEinschritt"},
};

// Checks both directions: the flags in gesetzt must be kWahr and the other listed ones kFalsch. An
// empty list therefore demands that none is set.
void ErwarteGenau(const state::Modusflags& m, const std::vector<Flag>& gesetzt) {
    for (const auto& [flag, name] : kAlleFlags)
        EXPECT_EQ(m.*flag, std::ranges::find(gesetzt, flag) != gesetzt.end() ? kWahr : kFalsch)
            << name;
}

// Status answer: no status byte, positions 3..7 are StatB0..StatB4.
void Statusantwort(Umfeld& f, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2 = 0,
                   std::uint8_t b3 = 0, std::uint8_t b4 = 0) {
    // The 6 counts the command byte and the five status bytes.
    Auswerten(f, 1, Antwortrahmen(1, 6, {b0, b1, b2, b3, b4}));
}

// kopfUntertyp matters for bit 1 of StatB1, which means MFM or Cleanmodul depending on it. gesetzt
// is the complete set of flags expected, and fehler the expected KommFehler, 0 for none.
struct DecodierFall {
    const char* name;
    std::uint8_t statB0;
    std::uint8_t statB1;
    std::uint8_t kopfUntertyp;
    std::vector<Flag> gesetzt;
    int fehler;
};

// Bit 7 of StatB1 changes what other bits mean. 0x08 alone is display text, but 0x88 is the
// on-board charger; 0x84 is the boot loader with one step, and only 0x80 without those bits is the
// ZAPI drive. StatB0 0xBF has all bits except 0x40 set, which shows that no other bit counts as a
// refusal.
TEST(StatusPollTest, DecodesTheModeBits) {
    const std::vector<DecodierFall> faelle = {
        {"0x11 normal and service", 0, 0x11, 0, {&M::ModusNormal, &M::ServiceModusAktiv}, 0},
        {"0x84 boot loader, one step",
         0,
         0x84,
         0,
         {&M::BootModusAktiv, &M::BootloaderEinschritt},
         0},
        {"0x88 on-board charger, not display text", 0, 0x88, 0, {&M::OnboardladerUpdateModus}, 0},
        {"0x80 ZAPI drive", 0, 0x80, 0, {&M::ZapiUpdateModus}, 0},
        {"bit 1, head class 3: MFM", 0, 0x02, 3, {&M::MfmUpdateModus}, 0},
        {"bit 1, head class 2: MFM", 0, 0x02, 2, {&M::MfmUpdateModus}, 0},
        {"bit 1, head class 1: Cleanmodul", 0, 0x02, 1, {&M::CleanmodulUpdateModus}, 0},
        {"0x08 display text", 0, 0x08, 0, {&M::DisplaytextModus}, 0},
        {"0x24 boot and test mode", 0, 0x24, 0, {&M::BootModusAktiv, &M::TestmodusAktiv}, 0},
        {"0x40 not allowed", 0, 0x40, 0, {&M::NichtErlaubt}, 0},
        {"StatB0 0x40 refused, flags still decoded", 0x40, 0x01, 0, {&M::ModusNormal}, 108},
        {"StatB0 0xBF has no refusal bit", 0xBF, 0x00, 0, {}, 0},
    };
    for (const DecodierFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // A fresh Umfeld for each case, because NichtErlaubt and BootloaderEinschritt would carry
        // over from one case to the next.
        Umfeld f;
        f.p.maschine.KopfUntertyp = fall.kopfUntertyp;
        // the flags of an earlier answer are not kept
        f.p.modus.ServiceModusAktiv = kWahr;
        f.p.modus.ServicemodulUpdateModus = kWahr;
        // The answer belongs to command 1, so with that code posted it must empty the mailbox and
        // report the command as finished.
        f.p.postfach.Kommando = 1;
        // Three different values, so that swapped status positions would show.
        Statusantwort(f, fall.statB0, fall.statB1, 0x12, 0x34, 0x56);
        ErwarteGenau(f.p.modus, fall.gesetzt);
        EXPECT_EQ(f.p.postfach.KommFehler, fall.fehler);
        // A refusal leaves the counter at 2, yet the command still counts as finished below: the
        // mailbox does not stay occupied.
        EXPECT_EQ(f.p.postfach.FehlerZaehler, fall.fehler ? 2 : 0);
        EXPECT_EQ(f.p.modus.StatB0, fall.statB0);
        EXPECT_EQ(f.p.modus.StatB1, fall.statB1);
        EXPECT_EQ(f.p.modus.StatB2, 0x12);
        EXPECT_EQ(f.p.modus.StatB3, 0x34);
        EXPECT_EQ(f.p.modus.StatB4, 0x56);
        EXPECT_EQ(f.p.postfach.Kommando, 0);
        EXPECT_EQ(f.p.postfach.KommandoFertig, kWahr);
    }
}

// 0xC4 is 0x80 + 0x40 + 0x04: boot loader, one step and not allowed. After the following 0x01
// BootModusAktiv is gone, while the other two remain beside ModusNormal.
TEST(StatusPollTest, NotAllowedAndTheOneStepBootLoaderOutliveTheNextAnswer) {
    Umfeld f;
    Statusantwort(f, 0, 0xC4);
    Statusantwort(f, 0, 0x01);
    ErwarteGenau(f.p.modus, {&M::ModusNormal, &M::NichtErlaubt, &M::BootloaderEinschritt});
}

// With code 7 waiting, the answer to command 1 may neither clear it nor report it finished, or the
// posted command would be lost.
TEST(StatusPollTest, AnswerLeavesAnotherPostedCodeInTheMailbox) {
    Umfeld f;
    f.p.postfach.Kommando = 7;
    Statusantwort(f, 0, 0x11);
    EXPECT_EQ(f.p.postfach.Kommando, 7);
    EXPECT_EQ(f.p.postfach.KommandoFertig, kFalsch);
    EXPECT_EQ(f.p.modus.ServiceModusAktiv, kWahr) << "decoded all the same";
}

// komm, konfig and fehlerAktiv are the whole tables after the answer. fehlerNummern holds pairs of
// module and number, and modules not named there are not checked.
struct NibbleFall {
    const char* name;
    std::uint8_t b2, b3, b4;
    std::array<std::uint8_t, 4> komm, konfig, fehlerAktiv;
    std::vector<std::pair<std::size_t, std::uint8_t>> fehlerNummern;
};

// The high nibble of StatB2 selects a place and the low nibble is the value: 0x35 puts 5 into
// place 3, the high half of Komm(1), so 0xCC becomes 0x5C. Places 6 and 15 lie in Konfig(0) and
// FehlerAktiv(1). For StatB3 and StatB4 the high nibble is the module: StatB3 sets the number to
// its low nibble and clears the upper half (0xCC to 0x0F), then StatB4 replaces the upper half
// only (0xCC to 0x1C).
TEST(StatusPollTest, Stm32HeadAssemblesTheModuleTablesOneNibbleAtATime) {
    // Start: every table byte 0xCC, every error number 0xCC.
    const std::uint8_t c = 0xCC;
    const std::vector<NibbleFall> faelle = {
        {"0x35: high nibble of Komm(1)",
         0x35,
         0x00,
         0x00,
         {c, 0x5C, c, c},
         {c, c, c, c},
         {c, c, c, c},
         {{0, 0x00}}},
        {"0x6A: low nibble of Konfig(0)",
         0x6A,
         0x00,
         0x00,
         {c, c, c, c},
         {0xCA, c, c, c},
         {c, c, c, c},
         {{0, 0x00}}},
        {"0xF3: high nibble of FehlerAktiv(1)",
         0xF3,
         0x00,
         0x00,
         {c, c, c, c},
         {c, c, c, c},
         {c, 0x3C, c, c},
         {{0, 0x00}}},
        {"error number of module 4 from 0x47 and 0x42",
         0x00,
         0x47,
         0x42,
         {0xC0, c, c, c},
         {c, c, c, c},
         {c, c, c, c},
         {{4, 0x27}}},
        {"two modules: 0x4F and 0x51",
         0x00,
         0x4F,
         0x51,
         {0xC0, c, c, c},
         {c, c, c, c},
         {c, c, c, c},
         {{4, 0x0F}, {5, 0x1C}}},
    };
    for (const NibbleFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Umfeld f;
        auto& t = f.p.module;
        // A start of 0xCC makes written zeros visible: StatB2 = 0x00 turns Komm(0) into 0xC0,
        // which a table of zeros would hide.
        t.ModulStatusKomm.fill(c);
        t.ModulStatusKonfig.fill(c);
        t.ModulFehlerAktiv.fill(c);
        t.ModulFehlerNummer.fill(c);
        // The tables are filled for family 5; the next test shows the same kind of answer leaving
        // them alone for family 0.
        f.p.maschine.Steuerungsfamilie = 5;
        Statusantwort(f, 0, 0x01, fall.b2, fall.b3, fall.b4);
        EXPECT_EQ(t.ModulStatusKomm, fall.komm);
        EXPECT_EQ(t.ModulStatusKonfig, fall.konfig);
        EXPECT_EQ(t.ModulFehlerAktiv, fall.fehlerAktiv);
        for (const auto& [modul, nummer] : fall.fehlerNummern)
            EXPECT_EQ(t.ModulFehlerNummer[modul], nummer) << "module " << modul;
    }
}

// These bytes would change Komm(1) and give module 4 the number 0x27 if they were decoded.
TEST(StatusPollTest, OtherFamiliesLeaveTheModuleTablesAlone) {
    Umfeld f;
    f.p.maschine.Steuerungsfamilie = 0;
    Statusantwort(f, 0, 0x01, 0x35, 0x47, 0x42);
    EXPECT_EQ(f.p.module.ModulStatusKomm, (std::array<std::uint8_t, 4>{}));
    EXPECT_EQ(f.p.module.ModulFehlerNummer[4], 0);
}

// The 49th answer must not be enough and the 50th must be. The counter then stops, so the 51st
// leaves it at 50.
TEST(StatusPollTest, ErrorNumbersCountAsCompleteFromThe50thAnswerOn) {
    Umfeld f;
    for (int n = 1; n <= 49; ++n) Statusantwort(f, 0, 0x01);
    EXPECT_EQ(f.p.module.FehlerNummernKomplett, kFalsch);
    Statusantwort(f, 0, 0x01);
    EXPECT_EQ(f.p.module.FehlerNummernKomplett, kWahr);
    Statusantwort(f, 0, 0x01);
    EXPECT_EQ(f.p.module.StatusAntwortZaehler, 50) << "no longer counted";
}

// --- mode routines -------------------------------------------------------------------------------

TEST(ModeRoutinesTest, ClearingTheModeFlagsKeepsNotAllowedAndTheOneStepBootLoader) {
    // Sets all the listed flags first, so that the two left over were really spared. They are the
    // same two that outlive a status answer.
    Umfeld f;
    for (const auto& [flag, name] : kAlleFlags) f.p.modus.*flag = kWahr;
    comm::ModusFlagsLoeschen(f.p);
    ErwarteGenau(f.p.modus, {&M::NichtErlaubt, &M::BootloaderEinschritt});
}

// Online, ModusNormal is dropped at once but the service flag stays unset, because only posting
// 231 has happened so far. Offline no answer will come, so the flag is set directly and the
// mailbox stays empty.
TEST(ModeRoutinesTest, ServiceModeOnPosts231OrIsGrantedAtOnceOffline) {
    Umfeld online;
    online.p.modus.ModusNormal = kWahr;
    comm::ServiceModusEin(online.p);
    EXPECT_EQ(online.p.postfach.Kommando, 231);
    ErwarteGenau(online.p.modus, {});

    Umfeld offline;
    offline.p.verbindung.OfflineTestmode = kWahr;
    comm::ServiceModusEin(offline.p);
    EXPECT_EQ(offline.p.postfach.Kommando, 0);
    ErwarteGenau(offline.p.modus, {&M::ServiceModusAktiv});
}

// typ -1 stands for a controller whose type is not known yet. normal tells whether ModusNormal is
// set on return, without waiting for an answer.
struct AusFall {
    const char* name;
    bool offline;
    bool einzel;
    std::int16_t typ;
    int kommando;
    bool normal;
    int dravlonAufrufe;
};

// Posting 230 leaves ModusNormal unset until an answer arrives; the cases without a command set it
// themselves. A single controller is spared the hello only with a known type, so -1 takes the same
// way as the standard set.
TEST(ModeRoutinesTest, ServiceModeOffReturnsToNormalOperation) {
    const std::vector<AusFall> faelle = {
        {"standard set: the hello", false, false, 2, 230, false, 0},
        {"offline test mode", true, false, 2, 0, true, 0},
        {"single controller, known type", false, true, 20, 0, true, 0},
        {"Dravlon T310F first leaves its own service mode", false, true, 35, 0, true, 1},
        {"single controller, no type yet: the hello", false, true, -1, 230, false, 0},
    };
    for (const AusFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Umfeld f;
        int dravlon = 0;
        // Counts the calls in place of the real routine; only type 35 may cause one.
        f.routinen.beiDravlonServiceModusAus = [&] { ++dravlon; };
        f.p.verbindung.OfflineTestmode = fall.offline ? kWahr : kFalsch;
        f.p.verbindung.SinglesteuerungModus = fall.einzel ? kWahr : kFalsch;
        f.p.maschine.Maschinentyp = fall.typ;
        f.p.modus.ServiceModusAktiv = kWahr;
        comm::ServiceModusAus(f.u);
        EXPECT_EQ(f.p.postfach.Kommando, fall.kommando);
        EXPECT_EQ(f.p.modus.ModusNormal, fall.normal ? kWahr : kFalsch);
        EXPECT_EQ(f.p.modus.ServiceModusAktiv, kFalsch);
        EXPECT_EQ(dravlon, fall.dravlonAufrufe);
        EXPECT_EQ(f.fenster.serviceMenueFreigegeben, 1);
    }
}

// gesetzt lists the intervals the tick sets, in order; empty means it must leave the timer as it
// is.
struct TaktFall {
    std::int32_t intervall;
    bool einzel;
    std::vector<std::int32_t> gesetzt;
};

// In the standard set 1000 to 35000 go back to 500, while 500 and the shorter 50 and 30 stay. With
// a single controller even 6000 and 1000 are left alone.
TEST(ModeRoutinesTest, PollTickPutsOneShotIntervalsBackInTheStandardSet) {
    const std::vector<TaktFall> faelle = {
        {1000, false, {500}},  {6000, false, {500}}, {10000, false, {500}}, {20000, false, {500}},
        {35000, false, {500}}, {500, false, {}},     {50, false, {}},       {30, false, {}},
        {6000, true, {}},      {1000, true, {}},
    };
    for (const TaktFall& fall : faelle) {
        SCOPED_TRACE(::testing::Message() << fall.intervall << (fall.einzel ? " in K" : " in S"));
        Umfeld f;
        f.fenster.intervall = fall.intervall;
        f.p.verbindung.SinglesteuerungModus = fall.einzel ? kWahr : kFalsch;
        comm::PollTakt(f.u);
        EXPECT_EQ(f.fenster.gesetzteIntervalle, fall.gesetzt);
        // Expected in all cases, whether or not the interval was changed.
        EXPECT_EQ(f.p.protokoll.PollFlag, 1);
    }
}

}  // namespace
