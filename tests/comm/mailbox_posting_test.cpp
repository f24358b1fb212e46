// Posting refuses a request that breaks the limits before Kommando is written, so the engine
// never sees it; an aborted connection or the offline test mode posts nothing either. The
// builder refuses the same requests when a window wrote the mailbox directly. Blocks and mode
// requests are checked down to the telegram the engine builds from them.
#include "comm/mailbox_posting.h"

#include <gtest/gtest.h>

#include "comm/command_codes.h"
#include "comm/request_builders.h"
#include "tests/comm/comm_fixture.h"

namespace {

using namespace commtest;
using comm::Postergebnis;

// One read request and the result it must give. Address and count are signed 32-bit, so a row can
// hold values outside the range, such as -1 or 65536.
struct LeseFall {
    const char* name;
    std::uint8_t code;
    std::int32_t adresse;
    std::int32_t anzahl;
    Postergebnis erwartet;
};

// The limits go with the code: 7 and 25 take addresses 0 to 255 and 7 at most 246 bytes, while 5
// and 29 take addresses up to 65535 and 5 at most 245 bytes. Address and count are judged
// separately: 246 bytes at address 255 pass, although together they run past 255.
TEST(MailboxPostingTest, ReadsAreCheckedAgainstTheirLimits) {
    const std::vector<LeseFall> faelle = {
        {"8-bit, 246 bytes at 255", 7, 255, 246, Postergebnis::Gepostet},
        {"8-bit, 247 bytes", 7, 0, 247, Postergebnis::Unzulaessig},
        {"8-bit, address 256", 7, 256, 1, Postergebnis::Unzulaessig},
        {"8-bit, address -1", 25, -1, 1, Postergebnis::Unzulaessig},
        {"8-bit, count -1", 25, 0, -1, Postergebnis::Unzulaessig},
        {"16-bit, 245 bytes at 65535", 5, 65535, 245, Postergebnis::Gepostet},
        {"16-bit, 246 bytes", 5, 0, 246, Postergebnis::Unzulaessig},
        {"16-bit, address 65536", 29, 65536, 1, Postergebnis::Unzulaessig},
        {"a write code is no read", 13, 0, 1, Postergebnis::Unzulaessig},
    };
    for (const LeseFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // A fresh environment for each row, so the zero checks below can't be upset by fields an
        // earlier row posted.
        Umfeld f;
        auto& pf = f.p.postfach;
        // The flag starts out kFalsch, so it is raised first. Only then can the row tell an
        // accepted read, which clears it, from a refused one, which leaves it standing.
        pf.LeseFertig = kWahr;
        const Postergebnis ergebnis =
            comm::LesenPosten(f.p, fall.code, 2, fall.adresse, fall.anzahl);
        EXPECT_EQ(ergebnis, fall.erwartet);
        // Branches on the actual result, not the expected one, so after a mismatch the fields are
        // still checked against what the call reported.
        if (ergebnis == Postergebnis::Gepostet) {
            EXPECT_EQ(pf.Kommando, fall.code);
            EXPECT_EQ(pf.LeseFertig, kFalsch);
            EXPECT_EQ(pf.LeseModul, 2);
            EXPECT_EQ(pf.LeseAdresse, fall.adresse);
            EXPECT_EQ(pf.LeseAnzahl, fall.anzahl);
        } else {
            EXPECT_EQ(pf.Kommando, 0);
            EXPECT_EQ(pf.LeseFertig, kWahr) << "a refused read touches nothing";
            EXPECT_EQ(pf.LeseAnzahl, 0);
        }
    }
}

// The count is a size_t because it sizes the payload vector, so a negative count can't be
// expressed here as it can for reads.
struct SchreibFall {
    const char* name;
    std::uint8_t code;
    std::int32_t adresse;
    std::size_t anzahl;
    Postergebnis erwartet;
};

// The limit is on the telegram length L, not on the byte count: L is the count plus 4 for 8-bit
// addresses and plus 5 for 16-bit ones. So 249 + 4 = 253 and 248 + 5 = 253 pass, while one byte
// more gives 254 and is refused.
TEST(MailboxPostingTest, WritesAreCheckedAgainstTheTelegramLength) {
    const std::vector<SchreibFall> faelle = {
        {"8-bit, L 253", 13, 255, 249, Postergebnis::Gepostet},
        {"8-bit, L 254", 13, 0, 250, Postergebnis::Unzulaessig},
        {"8-bit, address 256", 27, 256, 1, Postergebnis::Unzulaessig},
        {"16-bit, L 253", 11, 65535, 248, Postergebnis::Gepostet},
        {"16-bit, L 254", 31, 0, 249, Postergebnis::Unzulaessig},
        {"16-bit, address 65536", 11, 65536, 1, Postergebnis::Unzulaessig},
        {"a read code is no write", 7, 0, 1, Postergebnis::Unzulaessig},
    };
    for (const SchreibFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Umfeld f;
        auto& pf = f.p.postfach;
        pf.SchreibFertig = kWahr;
        // 0x5A differs from the zero that SchreibDaten starts with, so a copied byte can be told
        // from an untouched one.
        const Bytes daten(fall.anzahl, 0x5A);
        const Postergebnis ergebnis = comm::SchreibenPosten(f.p, fall.code, 1, fall.adresse, daten);
        EXPECT_EQ(ergebnis, fall.erwartet);
        if (ergebnis == Postergebnis::Gepostet) {
            EXPECT_EQ(pf.Kommando, fall.code);
            EXPECT_EQ(pf.SchreibFertig, kFalsch);
            EXPECT_EQ(pf.SchreibAnzahl, static_cast<std::int16_t>(fall.anzahl));
            // The last payload byte, index 248 for 249 bytes, shows that the copy reached the end
            // of the data.
            EXPECT_EQ(pf.SchreibDaten[fall.anzahl - 1], 0x5A);
        } else {
            EXPECT_EQ(pf.Kommando, 0);
            EXPECT_EQ(pf.SchreibFertig, kWahr);
            // Still zero, so the limits are checked before any payload byte is copied into the
            // mailbox.
            EXPECT_EQ(pf.SchreibDaten[0], 0);
        }
    }
}

TEST(MailboxPostingTest, NothingIsPostedWhileAbortedOrInOfflineTestMode) {
    Umfeld abgebrochen;
    abgebrochen.p.postfach.KommAbbruch = 1;
    // Code 7 with address 40 and 10 bytes is within the limits, so the abort alone decides the
    // result.
    EXPECT_EQ(comm::LesenPosten(abgebrochen.p, 7, 2, 40, 10), Postergebnis::Abgebrochen);
    EXPECT_EQ(abgebrochen.p.postfach.Kommando, 0);

    Umfeld offline;
    offline.p.verbindung.OfflineTestmode = kWahr;
    EXPECT_EQ(comm::KommandoPosten(offline.p, 231), Postergebnis::OfflineTestmodus);
    EXPECT_EQ(offline.p.postfach.Kommando, 0);
}

// KommandoPosten gets only a code, so it takes the length from the field already in the mailbox:
// 250 + 4 = 254 is over the limit for code 13. The same leftover count doesn't hinder code 230,
// which uses no fields.
TEST(MailboxPostingTest, APostedCodeIsCheckedAgainstTheFieldsAsTheyStand) {
    Umfeld f;
    auto& pf = f.p.postfach;
    pf.SchreibAnzahl = 250;
    EXPECT_EQ(comm::KommandoPosten(f.p, 13), Postergebnis::Unzulaessig);
    EXPECT_EQ(pf.Kommando, 0);
    EXPECT_EQ(comm::KommandoPosten(f.p, 230), Postergebnis::Gepostet) << "no fields, no limits";
    EXPECT_EQ(comm::KommandoPosten(f.p, 0), Postergebnis::Gepostet) << "0 cancels";
    // The post of 0 has overwritten the 230 posted just before it, which is how a request is
    // cancelled through this call.
    EXPECT_EQ(pf.Kommando, 0);
}

struct BlockFall {
    const char* name;
    std::uint8_t code;
    std::size_t laenge;
    Postergebnis erwartet;
};

TEST(MailboxPostingTest, BlocksAreCheckedAndGoOutAsPosted) {
    const std::vector<BlockFall> faelle = {
        {"firmware block, 66 bytes", comm::KommandoFirmwareblock, 66, Postergebnis::Gepostet},
        {"forwarded block, 2 bytes", comm::KommandoFirmwareblockWeiterleitung, 2,
         Postergebnis::Gepostet},
        {"display text block, 66 bytes", comm::KommandoDisplayTextblock, 66,
         Postergebnis::Gepostet},
        {"67 bytes", comm::KommandoFirmwareblock, 67, Postergebnis::Unzulaessig},
        {"a read code is no block", comm::KommandoLesenAnfrage, 2, Postergebnis::Unzulaessig},
        {"a block's answer step is no block", comm::KommandoFirmwareblockErgebnis, 2,
         Postergebnis::Unzulaessig},
    };
    for (const BlockFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Umfeld f;
        auto& pf = f.p.postfach;
        // The payload below holds the values 1 to 67 at most, so 0xEE always marks a byte that
        // BlockPosten did not write.
        pf.BlockDaten.fill(0xEE);
        pf.BlockQuittiert = kWahr;
        pf.BlockAbgelehnt = kWahr;
        pf.BlockAufgegeben = kWahr;
        // Ascending values, so a shifted or swapped byte shows up on the wire as well as a missing
        // one.
        Bytes nutzdaten(fall.laenge);
        for (std::size_t i = 0; i < nutzdaten.size(); ++i)
            nutzdaten[i] = static_cast<std::uint8_t>(i + 1);
        // Block number 300 doesn't fit in one byte, so a field or conversion cut to 8 bits would
        // return 44 in the check below.
        const Postergebnis ergebnis = comm::BlockPosten(f.p, fall.code, 300, nutzdaten);
        EXPECT_EQ(ergebnis, fall.erwartet);
        if (ergebnis != Postergebnis::Gepostet) {
            EXPECT_EQ(pf.Kommando, 0);
            EXPECT_EQ(pf.BlockNr, 0);
            EXPECT_EQ(pf.BlockQuittiert, kWahr) << "a refused block touches nothing";
            EXPECT_EQ(pf.BlockAbgelehnt, kWahr);
            EXPECT_EQ(pf.BlockAufgegeben, kWahr);
            EXPECT_TRUE(std::ranges::all_of(pf.BlockDaten, [](auto b) { return b == 0xEE; }));
            continue;
        }
        EXPECT_EQ(pf.Kommando, fall.code);
        EXPECT_EQ(pf.BlockNr, 300);
        EXPECT_EQ(pf.BlockQuittiert, kFalsch);
        EXPECT_EQ(pf.BlockAbgelehnt, kFalsch);
        EXPECT_EQ(pf.BlockAufgegeben, kFalsch);
        // On the wire: the command byte, then all 66 bytes of BlockDaten, the payload first and
        // what the bytes after it held before.
        comm::Sendetelegramm telegramm;
        // The builder reads the mailbox just as BlockPosten left it. A failed ASSERT leaves the
        // whole test body, so the rows after it would not run.
        ASSERT_EQ(comm::AnfrageBauen(f.p, telegramm, comm::Befehlssatz::Standard).status,
                  comm::Anfragestatus::Gebaut);
        const auto& s = telegramm.SendePuffer;
        EXPECT_EQ(s[2], fall.code);
        // For the 2-byte block, s[3] is 1, s[4] is 2 and s[5] to s[68] are 0xEE: a short payload
        // is neither padded with zeros nor shortens the telegram.
        for (std::size_t i = 0; i < 66; ++i)
            EXPECT_EQ(s[3 + i], i < fall.laenge ? nutzdaten[i] : 0xEE) << "byte " << i;
    }
}

// A mode request shares LeseModul and LeseFertig with the reads, so posting one clears the done
// flag of an earlier read.
TEST(MailboxPostingTest, AModeRequestNamesTheNodeAndTheMode) {
    Umfeld f;
    auto& pf = f.p.postfach;
    // A leftover high part. If ModusPosten set only ModusWert, the 9 would go out in s[4] in front
    // of the mode.
    pf.ModusWertHigh = 9;
    pf.LeseFertig = kWahr;
    EXPECT_EQ(comm::ModusPosten(f.p, 0x21, 4), Postergebnis::Gepostet);
    EXPECT_EQ(pf.Kommando, comm::KommandoModulModusAnfrage);
    EXPECT_EQ(pf.LeseFertig, kFalsch);
    EXPECT_EQ(pf.LeseModul, 0x21);
    EXPECT_EQ(pf.ModusWertHigh, 0);
    EXPECT_EQ(pf.ModusWert, 4);
    comm::Sendetelegramm telegramm;
    ASSERT_EQ(comm::AnfrageBauen(f.p, telegramm, comm::Befehlssatz::Einzel).status,
              comm::Anfragestatus::Gebaut);
    const auto& s = telegramm.SendePuffer;
    EXPECT_EQ(s[3], 0x21);
    EXPECT_EQ(s[4], 0);
    EXPECT_EQ(s[5], 4);
}

// Unlike a request that breaks the limits, one stopped by the link state still fills its fields
// and clears its done flags; only Kommando stays 0.
TEST(MailboxPostingTest, ABlockOrModeRequestWhileAbortedOrOfflineSetsItsFieldsAndPostsNothing) {
    // A full block of 66 bytes, so BlockDaten[65] below is its last byte.
    const Bytes block(66, 0x42);
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "aborted");
        Umfeld f;
        auto& pf = f.p.postfach;
        if (offline) {
            f.p.verbindung.OfflineTestmode = kWahr;
        } else {
            pf.KommAbbruch = 1;
        }
        const Postergebnis erwartet =
            offline ? Postergebnis::OfflineTestmodus : Postergebnis::Abgebrochen;
        pf.BlockQuittiert = kWahr;
        EXPECT_EQ(comm::BlockPosten(f.p, comm::KommandoFirmwareblock, 7, block), erwartet);
        EXPECT_EQ(pf.BlockNr, 7);
        EXPECT_EQ(pf.BlockDaten[65], 0x42);
        EXPECT_EQ(pf.BlockQuittiert, kFalsch);
        EXPECT_EQ(comm::ModusPosten(f.p, 0x21, 2), erwartet);
        EXPECT_EQ(pf.ModusWert, 2);
        // Checked after both calls, so it covers the block and the mode request alike.
        EXPECT_EQ(pf.Kommando, 0);
    }
}

TEST(MailboxPostingTest, ARequestIsTakenBackWhateverTheLinkDoes) {
    // 0 is a usable link, 1 an abort and 2 the offline test mode.
    for (const int zustand : {0, 1, 2}) {
        SCOPED_TRACE(zustand);
        Umfeld f;
        // Written directly, because a post would leave Kommando at 0 in states 1 and 2 and there
        // would be nothing to take back.
        f.p.postfach.Kommando = comm::KommandoFirmwareblock;
        f.p.postfach.KommAbbruch = zustand == 1 ? 1 : 0;
        f.p.verbindung.OfflineTestmode = zustand == 2 ? kWahr : kFalsch;
        comm::AnfrageZuruecknehmen(f.p);
        EXPECT_EQ(f.p.postfach.Kommando, comm::KommandoKeins);
    }
}

TEST(MailboxPostingTest, DoneFlagsChangeOnlyWhereNamed) {
    using comm::Fertigmeldung;
    using Feld = state::VbBool state::Kommandopostfach::*;
    const std::vector<std::pair<Fertigmeldung, Feld>> flags = {
        {Fertigmeldung::Kommando, &state::Kommandopostfach::KommandoFertig},
        {Fertigmeldung::Lesen, &state::Kommandopostfach::LeseFertig},
        {Fertigmeldung::Schreiben, &state::Kommandopostfach::SchreibFertig},
        {Fertigmeldung::BlockQuittiert, &state::Kommandopostfach::BlockQuittiert},
        {Fertigmeldung::BlockAbgelehnt, &state::Kommandopostfach::BlockAbgelehnt},
        {Fertigmeldung::BlockAufgegeben, &state::Kommandopostfach::BlockAufgegeben},
    };
    // Each flag is tried both ways against all six: set alone while the others are down, then
    // cleared alone while the others are up. A message mapped to the wrong field fails in both
    // directions.
    for (const auto& [meldung, feld] : flags) {
        Umfeld f;
        auto& pf = f.p.postfach;
        comm::FertigmeldungenSetzen(f.p, {meldung});
        for (const auto& [andere, anderesFeld] : flags)
            EXPECT_EQ(pf.*anderesFeld, andere == meldung ? kWahr : kFalsch);
        for (const auto& [andere, anderesFeld] : flags) pf.*anderesFeld = kWahr;
        comm::FertigmeldungenLoeschen(f.p, {meldung});
        for (const auto& [andere, anderesFeld] : flags)
            EXPECT_EQ(pf.*anderesFeld, andere == meldung ? kFalsch : kWahr);
        EXPECT_EQ(pf.Kommando, 0) << "nothing is posted";
    }
}

TEST(MailboxPostingTest, ATesterReadIsNotedInItsOwnFieldAndDroppedWithZero) {
    Umfeld f;
    auto& pf = f.p.postfach;
    // 40000 is above 32767, so the address must not pass through a signed 16-bit value on its way
    // to the field.
    comm::TesterlesungVormerken(f.p, comm::Testerlesung::Ram, 40000);
    EXPECT_EQ(pf.TesterRamAdresse, 40000);
    EXPECT_EQ(pf.TesterObjektAdresse, 0);
    comm::TesterlesungVormerken(f.p, comm::Testerlesung::Objekt, 0x1234);
    EXPECT_EQ(pf.TesterObjektAdresse, 0x1234);
    EXPECT_EQ(pf.TesterRamAdresse, 40000);
    // Address 0 drops only the note of the kind named; the object address stays.
    comm::TesterlesungVormerken(f.p, comm::Testerlesung::Ram, 0);
    EXPECT_EQ(pf.TesterRamAdresse, 0);
    EXPECT_EQ(pf.TesterObjektAdresse, 0x1234);
    EXPECT_EQ(pf.Kommando, 0) << "nothing is posted";
}

// The setter writes the mailbox fields itself, going round the checks of the posting functions.
struct DirektFall {
    const char* name;
    std::uint8_t code;
    std::function<void(state::Kommandopostfach&)> setzen;
};

// The builder applies the read limits to the second steps too: code 8 is refused at 247 bytes like
// code 7, and code 6 at 246. The write of 300 bytes would give L = 305.
TEST(RequestBuilderTest, RefusesAMailboxWrittenPastTheLimitsAndWritesNothing) {
    const std::vector<DirektFall> faelle = {
        {"8-bit read of 247", 7, [](auto& pf) { pf.LeseAnzahl = 247; }},
        {"its second step", 8, [](auto& pf) { pf.LeseAnzahl = 247; }},
        {"16-bit second step of 246", 6, [](auto& pf) { pf.LeseAnzahl = 246; }},
        {"negative count", 30, [](auto& pf) { pf.LeseAnzahl = -1; }},
        {"8-bit read at 300", 7, [](auto& pf) { pf.LeseAdresse = 300; }},
        {"write of 300 bytes", 11, [](auto& pf) { pf.SchreibAnzahl = 300; }},
    };
    for (const DirektFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Umfeld f;
        // A filled buffer makes any write visible; the checks at index 0 and 255 would catch a
        // telegram begun before the refusal.
        f.telegramm.SendePuffer.fill(0xEE);
        fall.setzen(f.p.postfach);
        f.p.postfach.Kommando = fall.code;
        EXPECT_EQ(comm::AnfrageBauen(f.p, f.telegramm, comm::Befehlssatz::Einzel).status,
                  comm::Anfragestatus::Unzulaessig);
        EXPECT_EQ(f.telegramm.SendePuffer[0], 0xEE);
        EXPECT_EQ(f.telegramm.SendePuffer[255], 0xEE);
    }
}

}  // namespace
