// Answers whose handling depends on more than the status byte: echo checks, the single
// controllers' 16-bit mapping, the tester fields, the give-up rule of display blocks, the bus
// monitor chain, the mailbox changing under an answer, and the download end's link reset.
#include <gtest/gtest.h>

#include "comm/command_codes.h"
#include "comm/request_builders.h"
#include "tests/comm/comm_fixture.h"

namespace {

using namespace commtest;
using comm::Befehlssatz;

// Builds the request for the code in the mailbox and returns the whole frame. laenge leaves out
// the start byte, the length byte and the closing byte, hence the 3: a laenge of 4 gives a frame
// of 7 bytes.
Bytes Gebaut(Umfeld& f, Befehlssatz satz) {
    const comm::Anfrage a = comm::AnfrageBauen(f.p, f.telegramm, satz);
    EXPECT_EQ(a.status, comm::Anfragestatus::Gebaut);
    const auto& s = f.telegramm.SendePuffer;
    return {s.begin(), s.begin() + a.laenge + 3};
}

// A read takes two commands: 7 names module, address and count, and its accepted answer moves the
// mailbox to 8, which fetches the data. The answer to 8 then sets LeseFertig and clears the code.
TEST(ReadAnswerTest, ReadOfTenBytesAtAddress40OfModule2GoesOutAsTheProtocolShows) {
    Umfeld f;
    auto& pf = f.p.postfach;
    pf.LeseModul = 2;
    pf.LeseAdresse = 40;
    pf.LeseAnzahl = 10;
    pf.Kommando = 7;
    EXPECT_EQ(Gebaut(f, Befehlssatz::Standard), (Bytes{0xAA, 0x04, 0x07, 0x02, 0x28, 0x0A, 0x16}));

    Auswerten(f, 7, Antwortrahmen(7, 2, {1}));
    ASSERT_EQ(pf.Kommando, 8);
    EXPECT_EQ(Gebaut(f, Befehlssatz::Standard), (Bytes{0xAA, 0x01, 0x08, 0x4C}));
    EXPECT_EQ(f.telegramm.AntwortLaenge, 16);

    Bytes daten{1, 2, 40, 0};
    for (std::uint8_t i = 1; i <= 10; ++i) daten.push_back(i);  // positions 7..16
    Auswerten(f, 8, Antwortrahmen(8, 16, daten));
    EXPECT_EQ(pf.LeseFertig, kWahr);
    EXPECT_EQ(pf.Kommando, 0);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(pf.LeseDaten[i], i + 1);
}

// The translation touches the wire alone: answers arrive with 29 and 30, while the evaluation is
// called with 5 and 6 and the mailbox steps from 5 to 6. The 16-bit address 0x0102 is echoed low
// byte first, as 02 01.
TEST(ReadAnswerTest, SingleControllerSetSends5As29And6As30ButTheMailboxShows5And6) {
    Umfeld f;
    auto& pf = f.p.postfach;
    f.p.verbindung.SinglesteuerungModus = kWahr;
    pf.LeseModul = 1;
    pf.LeseAdresse = 0x0102;
    pf.LeseAnzahl = 2;
    pf.Kommando = 5;
    const Bytes erste = Gebaut(f, Befehlssatz::Einzel);
    EXPECT_EQ(erste[1], 5);   // L 5
    EXPECT_EQ(erste[2], 29);  // wire byte

    Auswerten(f, 5, Antwortrahmen(29, 2, {1}));
    ASSERT_EQ(pf.Kommando, 6);
    EXPECT_EQ(Gebaut(f, Befehlssatz::Einzel)[2], 30);

    Auswerten(f, 6, Antwortrahmen(30, 9, {1, 1, 0x02, 0x01, 0, 0x55, 0x66}));
    EXPECT_EQ(pf.LeseFertig, kWahr);
    EXPECT_EQ(pf.Kommando, 0);
    EXPECT_EQ(pf.LeseDaten[0], 0x55);
    EXPECT_EQ(pf.LeseDaten[1], 0x66);
}

struct EchoFall {
    const char* name;
    std::uint8_t code;
    Bytes antwortAbStatus;
};

// Another request's answer (a late one, one the line mixed up) takes nothing over and is asked
// for again once, as a garbled answer is: the error counter stays, so the retry rule applies.
TEST(ReadAnswerTest, AWrongModuleOrAddressEchoTakesNothingAndIsRetriedOnce) {
    const std::vector<EchoFall> faelle = {
        {"8: address 41 for 40", 8, {1, 2, 41, 0, 0xAA, 0}},
        {"8: module 3 for 2", 8, {1, 3, 40, 0, 0xAA, 0}},
        {"6: high byte 3 for 2", 6, {1, 2, 0x28, 0x03, 0, 0xAA, 0}},
        {"6: module 1 for 2", 6, {1, 1, 0x28, 0x02, 0, 0xAA, 0}},
        {"4: address 1 for 0", 4, {1, 2, 1, 0, 0x10, 0x04}},
    };
    for (const EchoFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Umfeld f;
        auto& pf = f.p.postfach;
        pf.LeseModul = 2;
        pf.LeseAnzahl = 1;
        // The address for code 6 needs both bytes: an answer with 28 03 matches 0x0228 in the low
        // byte and must still fail on the high one.
        pf.LeseAdresse = fall.code == 8 ? 40 : fall.code == 6 ? 0x0228 : 0;
        // The length for one data byte is 1 + 6 = 7 with an 8-bit address and 1 + 7 = 8 for code
        // 6, whose echo has one address byte more.
        const std::uint8_t a = fall.code == 8 ? 7 : 8;
        Beantworten(f, fall.code, a, fall.antwortAbStatus);
        EXPECT_EQ(pf.KommFehler, 105);
        EXPECT_EQ(pf.FehlerZaehler, 0);
        EXPECT_EQ(pf.LeseFertig, kFalsch);
        EXPECT_EQ(pf.Kommando, fall.code);
        EXPECT_EQ(pf.LeseDaten[0], 0) << "no data taken";
    }
}

// TesterObjektAdresse starts at 77 so that its reset to 0 is visible. AntwortKennung takes the
// address read, and the low and high byte fields take the first and second data byte.
TEST(ReadAnswerTest, EightBitReadFillsTheTesterFields) {
    Umfeld f;
    auto& pf = f.p.postfach;
    pf.LeseModul = 2;
    pf.LeseAdresse = 40;
    pf.LeseAnzahl = 2;
    pf.TesterObjektAdresse = 77;
    Beantworten(f, 26, 8, {1, 2, 40, 0, 0x12, 0x34, 0});
    EXPECT_EQ(pf.AntwortKennung, 40);
    EXPECT_EQ(pf.AntwortLowByte, 0x12);
    EXPECT_EQ(pf.AntwortHighByte, 0x34);
    EXPECT_EQ(pf.AntwortKommando, 26);
    EXPECT_EQ(pf.TesterObjektAdresse, 0);
}

// The echo 40 9C is read low byte first as 0x9C40 = 40000. Filling KopfDatenblock beforehand tells
// copied zeros from bytes left alone: byte 3 turns 0, byte 40 keeps 0xEE.
TEST(ReadAnswerTest, SixteenBitReadFillsTheHeadTesterFields) {
    Umfeld f;
    auto& pf = f.p.postfach;
    pf.KopfDatenblock.fill(0xEE);  // an earlier, longer read
    pf.TesterObjektAdresse = 5;
    pf.TesterRamAdresse = 6;
    pf.LeseModul = 1;
    pf.LeseAdresse = 40000;  // above 32767: kept whole
    pf.LeseAnzahl = 3;
    Beantworten(f, 6, 10, {1, 1, 0x40, 0x9C, 0, 0x11, 0x22, 0x33, 0});
    EXPECT_EQ(pf.AntwortAdresse, 40000);
    EXPECT_EQ(pf.AntwortKennung, 40000);
    EXPECT_EQ(pf.AntwortModul, 1);
    EXPECT_EQ(pf.AntwortLowByte, 0x11);
    EXPECT_EQ(pf.AntwortHighByte, 0x22);
    EXPECT_EQ(pf.TesterObjektAdresse, 0);
    EXPECT_EQ(pf.TesterRamAdresse, 0);
    EXPECT_EQ(pf.KopfDatenblock[2], 0x33);
    // the first 40 bytes of LeseDaten, whatever the count
    EXPECT_EQ(pf.KopfDatenblock[3], 0);
    EXPECT_EQ(pf.KopfDatenblock[40], 0xEE) << "byte 40 is not copied";
}

// AntwortKennung starts at 9 so that a write would show. With Steuerungsfamilie 1 the 9 survives,
// whereas the test above finds the address there.
TEST(ReadAnswerTest, AddressZeroIsReportedAs65535AndFamily1KeepsItsValueCode) {
    Umfeld f;
    auto& pf = f.p.postfach;
    f.p.maschine.Steuerungsfamilie = 1;
    pf.AntwortKennung = 9;
    pf.LeseModul = 128;
    pf.LeseAdresse = 0;
    pf.LeseAnzahl = 1;
    Beantworten(f, 30, 8, {1, 128, 0, 0, 0, 0x42, 0});
    EXPECT_EQ(pf.LeseFertig, kWahr);
    EXPECT_EQ(pf.AntwortAdresse, 0xFFFF);
    EXPECT_EQ(pf.AntwortKennung, 9);
}

// The answer that uses BusyAkzeptieren ends the request as done, clears the flag and leaves
// BusyZaehler at 0. The second busy answer takes the normal path and is counted.
TEST(ModuleStatusAnswerTest, OneBusyAnswerCountsAsDoneWhenTheTestWindowAcceptsIt) {
    Umfeld f;
    auto& pf = f.p.postfach;
    pf.BusyAkzeptieren = kWahr;
    Beantworten(f, 4, 8, {2});
    EXPECT_EQ(pf.LeseFertig, kWahr);
    EXPECT_EQ(pf.Kommando, 0);
    EXPECT_EQ(pf.BusyAkzeptieren, kFalsch);
    EXPECT_EQ(pf.BusyZaehler, 0);

    pf.LeseFertig = kFalsch;
    Beantworten(f, 4, 8, {2});
    EXPECT_EQ(pf.LeseFertig, kFalsch) << "only once";
    EXPECT_EQ(pf.BusyZaehler, 1);
}

struct AufgabeFall {
    std::int16_t blockNr;
    int aufgegebenBeiBusy;
};

// Blocks 0 and 127 tolerate twelve busy answers and end at the 13th, block 5 ends at the 6th.
// Giving up finishes the request like a success, without an error code, so BlockAufgegeben and the
// missing BlockQuittiert tell the two apart.
TEST(DisplayBlockAnswerTest, ABusyBlockIsGivenUpAfterItsLimitWithoutError) {
    for (const AufgabeFall fall : {AufgabeFall{0, 13}, AufgabeFall{127, 13}, AufgabeFall{5, 6}}) {
        SCOPED_TRACE(::testing::Message() << "BlockNr " << fall.blockNr);
        Umfeld f;
        auto& pf = f.p.postfach;
        pf.BlockNr = fall.blockNr;
        pf.Kommando = 202;
        for (int n = 1; n < fall.aufgegebenBeiBusy; ++n) {
            Auswerten(f, 202, Antwortrahmen(202, 2, {2}));
            ASSERT_EQ(pf.Kommando, 202) << "busy answer " << n;
            ASSERT_EQ(pf.BlockAufgegeben, kFalsch);
        }
        Auswerten(f, 202, Antwortrahmen(202, 2, {2}));
        EXPECT_EQ(pf.BlockAufgegeben, kWahr);
        EXPECT_EQ(pf.Kommando, 0);
        EXPECT_EQ(pf.KommandoFertig, kWahr);
        EXPECT_EQ(pf.BusyZaehler, 0);
        EXPECT_EQ(pf.KommFehler, 0);
        EXPECT_EQ(pf.BlockQuittiert, kFalsch);
    }
}

// Twenty busy answers go past both limits above, 6 and 13. Under code 202 block 5 would be dropped
// at the sixth; under 200 it stays posted and the counter runs on.
TEST(DisplayBlockAnswerTest, TheTwoStepTextBlockIsNeverGivenUp) {
    Umfeld f;
    auto& pf = f.p.postfach;
    pf.BlockNr = 5;
    pf.Kommando = 200;
    for (int n = 0; n < 20; ++n) Auswerten(f, 200, Antwortrahmen(200, 2, {2}));
    EXPECT_EQ(pf.Kommando, 200);
    EXPECT_EQ(pf.BusyZaehler, 20);
    EXPECT_EQ(pf.BlockAufgegeben, kFalsch);
}

TEST(DownloadEndAnswerTest, ResetsTheLinkThroughTheHybridConnectBeforeTheStatusCounts) {
    Umfeld f;
    auto& pf = f.p.postfach;
    std::vector<std::string> ablauf;
    // The hook runs while the answer is being evaluated, so a BlockQuittiert that is still false
    // in here proves the order. It also empties the mailbox, which the evaluation has to cope with
    // afterwards.
    f.routinen.beiHybridVerbinden = [&] {
        ablauf.push_back("HybridVerbinden");
        EXPECT_EQ(pf.BlockQuittiert, kFalsch) << "the reset runs first";
        // With the channel open the connect routine resets the link: an empty mailbox.
        pf.Kommando = 0;
        pf.KommandoGesendet = 0;
    };
    Beantworten(f, 254, 2, {1});
    EXPECT_EQ(ablauf, (std::vector<std::string>{"HybridVerbinden"}));
    EXPECT_EQ(pf.BlockQuittiert, kWahr);
    EXPECT_EQ(pf.Kommando, 0);
    EXPECT_EQ(pf.KommFehler, 0);

    // A refusal, status 3, goes through the reset as well: the hook has run a second time.
    pf.BlockQuittiert = kFalsch;
    Beantworten(f, 254, 2, {3});
    EXPECT_EQ(ablauf.size(), 2u);
    EXPECT_EQ(pf.BlockAbgelehnt, kWahr);
}

// Codes 21, 22 and 23 fill BusmonPuffer in thirds at offsets 0, 240 and 480. The word in the head
// of the first block goes to BusmonPointer, that of the third to BusmonDiffKomm.
TEST(BusMonitorAnswerTest, ChainsThreeBlocksAndKeepsTheThirdInTheMailbox) {
    Umfeld f;
    auto& pf = f.p.postfach;
    // lo and hi form one word, so 0x34, 0x01 gives 0x0134. The data follow after these three head
    // bytes, 240 of them with the same filler, so each block can be told apart in the buffer.
    const auto block = [](std::uint8_t lo, std::uint8_t hi, std::uint8_t fuellung) {
        Bytes b{0x77, lo, hi};  // position 3 is not evaluated
        b.resize(3 + 240 + 1, fuellung);
        b[3] = fuellung;
        return b;
    };
    Beantworten(f, 21, 244, block(0x34, 0x01, 0x11));
    EXPECT_EQ(pf.BusmonPointer, 0x0134);
    EXPECT_EQ(pf.Kommando, 22);
    EXPECT_EQ(pf.KommandoFertig, kWahr);
    EXPECT_EQ(pf.BusmonPuffer[0], 0x11);
    EXPECT_EQ(pf.BusmonPuffer[239], 0x11);

    Auswerten(f, 22, Antwortrahmen(22, 244, block(0, 0, 0x22)));
    EXPECT_EQ(pf.Kommando, 23);
    EXPECT_EQ(pf.BusmonPuffer[240], 0x22);
    EXPECT_EQ(pf.BusmonPuffer[479], 0x22);

    // Both flags are cleared per round, so a set BusmonSnapshotFertig comes from this very answer.
    // KommandoFertig stays false for 23, and a repeat overwrites 480 to 719 instead of appending.
    for (int n = 0; n < 3; ++n) {
        pf.KommandoFertig = kFalsch;
        pf.BusmonSnapshotFertig = kFalsch;
        Auswerten(f, 23, Antwortrahmen(23, 244, block(0xD0, 0x02, 0x33)));
        EXPECT_EQ(pf.Kommando, 23) << "fetched again and again";
        EXPECT_EQ(pf.BusmonSnapshotFertig, kWahr);
        EXPECT_EQ(pf.KommandoFertig, kFalsch);
    }
    EXPECT_EQ(pf.BusmonDiffKomm, 0x02D0);
    EXPECT_EQ(pf.BusmonPuffer[480], 0x33);
    EXPECT_EQ(pf.BusmonPuffer[719], 0x33);
    EXPECT_EQ(pf.BusmonPuffer[720], 0) << "nothing beyond the ring";
}

// The stop request is used up by the answer that obeys it; left set, it would also end the next
// chain early.
TEST(BusMonitorAnswerTest, StopEndsTheChainAfterTheCurrentBlock) {
    for (const std::uint8_t code : {std::uint8_t{21}, std::uint8_t{22}}) {
        Umfeld f;
        f.p.entwickler.BusmonStop = kWahr;
        Beantworten(f, code, 244, {});
        EXPECT_EQ(f.p.postfach.Kommando, 0);
        EXPECT_EQ(f.p.entwickler.BusmonStop, kFalsch);
    }
}

// Unlike 23, code 24 also sets KommandoFertig. The stop request does not clear the code here, but
// it is still used up.
TEST(BusMonitorAnswerTest, Block4StoresTheSnapshotAndKeepsItsCode) {
    Umfeld f;
    f.p.entwickler.BusmonStop = kWahr;
    Bytes b{0, 5, 0};
    b.resize(244, 0x44);
    Beantworten(f, 24, 244, b);
    EXPECT_EQ(f.p.postfach.Kommando, 24);
    EXPECT_EQ(f.p.postfach.KommandoFertig, kWahr);
    EXPECT_EQ(f.p.postfach.BusmonDiffKomm, 5);
    EXPECT_EQ(f.p.postfach.BusmonPuffer[480], 0x44);
    EXPECT_EQ(f.p.postfach.BusmonSnapshotFertig, kWahr);
    EXPECT_EQ(f.p.entwickler.BusmonStop, kFalsch);
}

// The first of the five bytes is data and not a status, so it lands in SafetyStatus[0]; the sixth
// element stays 0.
TEST(SafetySensorAnswerTest, StoresTheFiveBytesAndKeeps41InTheMailbox) {
    Umfeld f;
    Beantworten(f, 41, 6, {0x01, 0x02, 0x03, 0x04, 0x05});
    EXPECT_EQ(f.p.postfach.SafetyStatus, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(f.p.postfach.SafetyDatenNeu, kWahr);
    EXPECT_EQ(f.p.postfach.Kommando, 41);
}

// Status 20 counts as finished rather than failed: KommandoFertig is set and KommFehler stays 0.
TEST(IdentificationStatusTest, Status20EndsTheRequestWithoutIdentification) {
    Umfeld f;
    Beantworten(f, 250, 2, {20});
    EXPECT_EQ(f.p.postfach.Kommando, 0);
    EXPECT_EQ(f.p.postfach.KommandoFertig, kWahr);
    EXPECT_EQ(f.p.postfach.KommFehler, 0);
}

// A window that posted another code while a request was in flight keeps it.
struct NeuerCodeFall {
    std::uint8_t code;
    std::uint8_t a;
    Bytes antwort;
};

TEST(MailboxChangedInFlightTest, TheAnswerLeavesTheWindowsNewCode) {
    const std::vector<NeuerCodeFall> faelle = {
        {1, 6, {0, 0x01, 0, 0, 0}},  // status poll
        {100, 2, {1}},               // chain only if still posted
        {101, 2, {1}},
        {151, 5, {1, 155, 1, 2}},
        {250, 2, {1}},
        {14, 2, {1}},  // done clears only the code in flight
        {234, 2, {1}},
    };
    for (const NeuerCodeFall& fall : faelle) {
        SCOPED_TRACE(::testing::Message() << "code " << int(fall.code));
        Umfeld f;
        auto& pf = f.p.postfach;
        // Preset so that an answer that clears or overwrites the tester's request would show.
        f.p.tester.TesterKommando = 7;
        f.p.tester.TesterMesswertKennung = 155;
        pf.Kommando = 13;  // the window's new request
        // The code in flight is passed separately from the mailbox, which already holds 13.
        // Follow-up codes, completion and clearing must therefore depend on the two still being
        // equal, or the window's request would be lost.
        Auswerten(f, fall.code, Antwortrahmen(fall.code, fall.a, fall.antwort));
        EXPECT_EQ(pf.Kommando, 13);
        EXPECT_EQ(pf.KommandoFertig, kFalsch);
        EXPECT_EQ(pf.KommFehler, 0);
        EXPECT_EQ(f.p.tester.TesterKommando, 7);
        EXPECT_EQ(f.p.tester.TesterMesswertKennung, 155);
        EXPECT_EQ(f.p.modus.ServicemodulUpdateModus, kFalsch);
    }
}

// 107 puts the counter at 2 straight away, where the echo mismatch with 105 leaves it at 0 for
// another try.
TEST(AnswerDispatchTest, AnAnswerToACodeTheTableDoesNotKnowIsFatal107) {
    Umfeld f;
    Auswerten(f, 99, Antwortrahmen(99, 2, {1}));
    EXPECT_EQ(f.p.postfach.KommFehler, 107);
    EXPECT_EQ(f.p.postfach.FehlerZaehler, 2);
}

}  // namespace
