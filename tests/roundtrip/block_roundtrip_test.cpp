// Firmware and display blocks from the tool's mailbox into a simulated boot loader, block by
// block as a download window sends them, with busy, refused and given-up blocks.
#include <gtest/gtest.h>

#include "comm/command_codes.h"
#include "comm/error_codes.h"
#include "sim/modes.h"
#include "tests/roundtrip/roundtrip_rig.h"

namespace roundtrip {
namespace {

using sim::Family;
using sim::FaultKind;
using sim::FlashTarget;

std::array<std::uint8_t, 66> Musterblock(std::uint16_t adresse) {
    std::array<std::uint8_t, 66> b{};
    b[0] = static_cast<std::uint8_t>(adresse);
    b[1] = static_cast<std::uint8_t>(adresse >> 8);
    for (std::size_t i = 2; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(adresse * 5 + i);
    return b;
}

Bytes Daten(const std::array<std::uint8_t, 66>& block) {
    return Bytes(block.begin() + 2, block.end());
}

// What a download window does per block: clear the result flags, fill the payload, post the
// block command and wait for one of the flags.
void BlockSenden(Pruefstand& r, std::uint8_t code, const std::array<std::uint8_t, 66>& block,
                 std::int16_t nummer) {
    auto& pf = r.f.p.postfach;
    pf.BlockQuittiert = kFalsch;
    pf.BlockAbgelehnt = kFalsch;
    pf.BlockAufgegeben = kFalsch;
    pf.BlockDaten = block;
    pf.BlockNr = nummer;
    r.Senden(code, [&pf] {
        return Gesetzt(pf.BlockQuittiert) || Gesetzt(pf.BlockAbgelehnt) ||
               Gesetzt(pf.BlockAufgegeben);
    });
}

TEST(BlockRoundTripTest, AOneStepFirmwareDownloadWithABusyAndARefusedBlock) {
    Pruefstand r(Family::Standard);
    // The boot loader takes every block as it comes: the engine's handling is under test here,
    // not the order of the blocks.
    r.maschine.State().blocks.region = {};
    r.maschine.State().oneStepBootLoader = true;
    const auto& pf = r.f.p.postfach;

    // The head restarts into its boot loader; the status poll tells which block command it takes.
    r.Senden(comm::KommandoSoftwareUpdateModusEin);
    r.Senden(comm::KommandoStatusAbfrage);
    ASSERT_EQ(r.f.p.modus.BootModusAktiv, kWahr);
    ASSERT_EQ(r.f.p.modus.BootloaderEinschritt, kWahr);

    BlockSenden(r, 212, Musterblock(0), 0);
    EXPECT_EQ(pf.BlockQuittiert, kWahr);

    r.maschine.InjectFault({.kind = FaultKind::AnswerBusy, .times = 1, .command = 212});
    BlockSenden(r, 212, Musterblock(1), 1);
    EXPECT_EQ(pf.BlockQuittiert, kWahr);
    EXPECT_EQ(pf.BusyZaehler, 1);

    r.maschine.InjectFault({.kind = FaultKind::AnswerRefused, .times = 1, .command = 212});
    BlockSenden(r, 212, Musterblock(2), 2);
    EXPECT_EQ(pf.BlockAbgelehnt, kWahr);
    EXPECT_EQ(pf.BlockQuittiert, kFalsch);
    EXPECT_EQ(pf.KommFehler, 0);  // refused is no error here: the window decides

    BlockSenden(r, 212, Musterblock(3), 3);
    EXPECT_EQ(pf.BlockQuittiert, kWahr);

    std::array<std::uint8_t, 66> ende{};
    ende[0] = ende[1] = 0xAA;
    BlockSenden(r, 212, ende, 4);
    EXPECT_EQ(pf.BlockQuittiert, kWahr);

    // The machine heard block 1 twice and stored every block it acknowledged, nothing else.
    EXPECT_EQ(r.GehoerteBytes(), (std::vector<std::uint8_t>{233, 1, 212, 212, 212, 212, 212, 212}));
    const sim::FlashImage& flash = r.maschine.State().bootLoader.Flash(FlashTarget::Head);
    EXPECT_EQ(flash.BlockCount(), 3u);
    for (std::uint16_t adresse : {0, 1, 3})
        EXPECT_EQ(flash.Read(64u * adresse, 64), Daten(Musterblock(adresse))) << adresse;
    EXPECT_FALSE(flash.HasBlock(2));
    EXPECT_TRUE(flash.EndBlockTaken());
    for (const sim::TakenBlock& b : r.maschine.State().bootLoader.Taken()) EXPECT_EQ(b.filler, 0);

    // After the end block the head runs its application again.
    r.Senden(comm::KommandoStatusAbfrage);
    EXPECT_EQ(r.f.p.modus.ModusNormal, kWahr);
    EXPECT_EQ(r.f.p.modus.BootModusAktiv, kFalsch);
}

TEST(BlockRoundTripTest, ATwoStepFirmwareBlockRefusedInItsSecondStepEndsWithError108) {
    Pruefstand r(Family::Standard);
    r.maschine.State().blocks.region = {};
    BlockSenden(r, 210, Musterblock(7), 7);
    ASSERT_EQ(r.f.p.postfach.BlockQuittiert, kWahr);

    r.maschine.InjectFault({.kind = FaultKind::AnswerRefused, .times = 1, .command = 211});
    BlockSenden(r, 210, Musterblock(8), 8);

    EXPECT_EQ(r.GehoerteBytes(), (std::vector<std::uint8_t>{210, 211, 210, 211}));
    EXPECT_EQ(r.f.p.postfach.KommFehler, comm::KommFehlerAbgelehnt);
    EXPECT_EQ(r.f.p.postfach.FehlerZaehler, 2);
    const sim::FlashImage& flash = r.maschine.State().bootLoader.Flash(FlashTarget::Head);
    EXPECT_TRUE(flash.HasBlock(7));
    EXPECT_FALSE(flash.HasBlock(8));
}

// A display-data block that keeps the machine busy is given up without an error: after the 6th
// busy answer, or after the 13th for the first and the last block of a table.
TEST(BlockRoundTripTest, ABusyDisplayBlockIsGivenUpAfterItsNumbersBusyAnswers) {
    for (const auto& [nummer, gehoert] : {std::pair{5, 6}, std::pair{0, 13}, std::pair{127, 13}}) {
        SCOPED_TRACE(nummer);
        Pruefstand r(Family::Standard);
        sim::mode::Enter(r.maschine, sim::mode::kDisplayText);
        r.maschine.InjectFault(
            {.kind = FaultKind::AnswerBusy, .times = sim::kPersistent, .command = 204});
        std::array<std::uint8_t, 66> block{};
        block[0] = 1;
        block[1] = static_cast<std::uint8_t>(nummer);
        BlockSenden(r, 204, block, static_cast<std::int16_t>(nummer));

        EXPECT_EQ(r.maschine.Requests().size(), static_cast<std::size_t>(gehoert));
        const auto& pf = r.f.p.postfach;
        EXPECT_EQ(pf.BlockAufgegeben, kWahr);
        EXPECT_EQ(pf.KommFehler, 0);
        EXPECT_EQ(pf.Kommando, 0);
        EXPECT_EQ(r.maschine.State().bootLoader.DisplayBlockCount(204, 1), 0u);
    }
}

// The end of a single controller's download: the link is reset through its hook before the
// answer's status is handled, whatever the status.
TEST(BlockRoundTripTest, TheDownloadEndOfASingleControllerResetsTheLinkFirst) {
    Pruefstand r(Family::Compact, 20);
    // Blocks as they come, without the boot loader's stages: the link reset is under test.
    r.maschine.State().moduleBootLoader.enabled = false;
    r.Einzelsatz();
    auto& pf = r.f.p.postfach;
    pf.LeseModul = 1;
    pf.ModusWert = 2;
    r.Senden(comm::KommandoModulModusAnfrage);
    ASSERT_EQ(r.maschine.State().nodes[1].mode, 2);
    BlockSenden(r, 212, Musterblock(0), 0);
    ASSERT_EQ(pf.BlockQuittiert, kWahr);

    r.maschine.InjectFault({.kind = FaultKind::AnswerRefused, .times = 1, .command = 254});
    BlockSenden(r, comm::KommandoDownloadEnde, {}, 0);
    EXPECT_EQ(pf.BlockAbgelehnt, kWahr);
    EXPECT_EQ(r.maschine.State().downloadEnds, 0);

    BlockSenden(r, comm::KommandoDownloadEnde, {}, 0);
    EXPECT_EQ(pf.BlockQuittiert, kWahr);
    EXPECT_EQ(pf.Kommando, 0);
    EXPECT_EQ(r.linkResets, (std::vector<state::VbBool>{kFalsch, kFalsch}));
    EXPECT_EQ(r.maschine.State().downloadEnds, 1);
    EXPECT_EQ(r.maschine.State().nodes[1].mode, 0);
    EXPECT_EQ(r.GehoerteBytes(), (std::vector<std::uint8_t>{3, 4, 212, 254, 254}));
}

}  // namespace
}  // namespace roundtrip
