/*
 * Checks how Dekodieren turns a ring of telegrams into one display cell per ring byte. Each test
 * fills a Busmonumfeld with family, head subtype, module table and stop triggers, decodes a ring
 * and looks at cells by ring index: telegram n starts at 6 * n, followed by its command, address,
 * Byte1, Byte2 and checksum. The Busmonregel chooses the naming and marking rules. Marks show in
 * the cells, and under the live rules they also reach the Markenstand, which the Archiv rule
 * leaves untriggered.
 */
#include "diagnostics/busmon_decoding.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

namespace diagnosticstest {
namespace {

using diagnostics::Busmonregel;
using diagnostics::Busmonumfeld;
using diagnostics::Markenstand;
using diagnostics::Ringzellen;

using Ring = std::array<std::uint8_t, diagnostics::kRingLaenge>;

// A ring whose telegram 0 is the given bytes (source, command, address, Byte1, Byte2) and whose
// other telegrams are module status reads of source 1.
Ring RingMit(std::initializer_list<std::uint8_t> telegramm, int telegrammNr = 0) {
    // telegrammNr moves the given bytes to another telegram; 100 puts them at ring index 600.
    // Bytes not given keep the fill, so {3, 1, 0} leaves Byte1, Byte2 and checksum at 0.
    Ring ring{};
    for (int k = 0; k < 120; ++k) {
        ring[static_cast<std::size_t>(6 * k)] = 1;
        ring[static_cast<std::size_t>(6 * k + 1)] = 1;
    }
    int i = 6 * telegrammNr;
    for (std::uint8_t b : telegramm) ring[static_cast<std::size_t>(i++)] = b;
    return ring;
}

// One telegram with its surroundings and the cells expected for it. The telegram is always number
// 0, so a role from 0 to 5 is also its ring index.
struct DekodierFall {
    const char* name;
    Busmonregel regel;
    std::vector<std::uint8_t> telegramm;
    int familie, kopfUntertyp;
    std::array<std::uint8_t, 3> module;  // ModulAdresse(0..2)
    int trigger;                         // checked StopTrigger, -1 none
    int zeile;                           // role (0..5) of the row looked at
    const char* quelle;                  // column 4 of the source row
    // The source without the flag part its rule takes off. Standard turns 0x81 into 1 but keeps
    // 128 and 255; Single turns 197 into 5 (less 192); Hybridmodul turns 192 into 128 (less 64)
    // and 228 into 100 (less 128).
    int anzeige;                         // hex cell of the source row
    const char* bedeutung;               // column 5 of `zeile`
    bool markiert;
};

// Unlike RingMit, this leaves the rest of the ring at zero. The table test compares the ring-wide
// trigger flag with a single cell, so no other telegram may set a mark. At most one trigger is
// checked, which ties a mark to that trigger alone.
Ringzellen Dekodiert(const DekodierFall& f, Markenstand& m) {
    Busmonumfeld u;
    u.familie = f.familie;
    u.kopfUntertyp = f.kopfUntertyp;
    for (std::size_t i = 0; i < 3; ++i) u.modulAdresse[i] = f.module[i];
    if (f.trigger >= 0) u.trigger[static_cast<std::size_t>(f.trigger)] = true;
    Ring ring{};
    for (std::size_t i = 0; i < f.telegramm.size(); ++i) ring[i] = f.telegramm[i];
    Ringzellen zellen;
    diagnostics::Dekodieren(f.regel, u, ring, zellen, m);
    return zellen;
}

TEST(BusmonDecoding, EachDecodeNamesTheBytesOfATelegramByItsRules) {
    using R = Busmonregel;
    // Neighbouring rows differ in one condition to pin a limit. Addresses from the offset range
    // are shown less 16, so 52 reads as 36 and 20 as 4, while 7 stays a global address. Byte1 of 8
    // is a restart but the combined bits 3 get no name. A head error needs both bytes to fit: 200
    // with 1 is named and marked, 191 with 1 or 200 with 3 is not, and the Single rule does not
    // name it at all.
    const DekodierFall faelle[] = {
        {"head 0x81 family 0", R::Standard, {0x81, 1, 0}, 0, 0, {1, 0, 0}, -1, 0, "Kopf-CPU:", 1, "Fahrmodul", false},
        {"module 128 broadcast", R::Standard, {128, 1, 0}, 0, 0, {1, 0, 0}, -1, 0, "Modul:", 128, "Broadcast", false},
        {"0xFF broadcast", R::Standard, {255, 1, 0}, 0, 0, {1, 0, 0}, -1, 0, "Kopf-CPU:", 255, "Broadcast", false},
        {"family 5 sub 2", R::Standard, {3, 1, 0}, 5, 2, {0, 0, 0}, -1, 0, "Modul:", 3, "", false},
        {"source 0 empty name", R::Standard, {0, 1, 0}, 0, 0, {1, 0, 0}, -1, 0, "Modul:", 0, "", false},
        {"source 0 bus-spy error", R::Standard, {0, 1, 0}, 0, 0, {1, 0, 0}, -1, 4, "Modul:", 0, "BUS-SPY Fehler", false},
        {"read 52 offset", R::Standard, {1, 1, 52}, 0, 0, {1, 0, 0}, -1, 2, "Modul:", 1, "Offsetadresse: 36", false},
        {"write 20 offset", R::Standard, {1, 2, 20}, 0, 0, {1, 0, 0}, 3, 2, "Modul:", 1, "Offsetadresse: 4", true},
        {"global 7", R::Standard, {1, 1, 7}, 0, 0, {1, 0, 0}, -1, 2, "Modul:", 1, "Globaladresse: 7", false},
        {"error byte marks", R::Standard, {1, 1, 4}, 0, 0, {1, 0, 0}, 0, 2, "Modul:", 1, "Fehler-Byte", true},
        {"restart", R::Standard, {0x81, 2, 2, 8}, 0, 0, {1, 0, 0}, -1, 3, "Kopf-CPU:", 1, "Restart", false},
        {"bits combined", R::Standard, {0x81, 2, 2, 3}, 0, 0, {1, 0, 0}, -1, 3, "Kopf-CPU:", 1, "", false},
        {"address reset", R::Standard, {5, 3, 255}, 0, 0, {1, 0, 0}, -1, 2, "Modul:", 5, "Adresse rücksetzen", false},
        {"addressing byte1", R::Standard, {5, 3, 255}, 0, 0, {1, 0, 0}, -1, 3, "Modul:", 5, "Modulvariante|Modultyp", false},
        {"addressing byte2", R::Standard, {5, 3, 255}, 0, 0, {1, 0, 0}, -1, 4, "Modul:", 5, "Version", false},
        {"checksum", R::Standard, {5, 3, 255}, 0, 0, {1, 0, 0}, -1, 5, "Modul:", 5, "CRC", false},
        {"head error", R::Standard, {0x81, 1, 0, 200, 1}, 0, 0, {8, 0, 0}, 5, 4, "Kopf-CPU:", 1, "Kopf CPU Fehler", true},
        {"no head error 191", R::Standard, {0x81, 1, 0, 191, 1}, 0, 0, {8, 0, 0}, 5, 4, "Kopf-CPU:", 1, "", false},
        {"no head error byte2 3", R::Standard, {0x81, 1, 0, 200, 3}, 0, 0, {8, 0, 0}, 5, 4, "Kopf-CPU:", 1, "", false},
        {"single 197", R::Single, {197, 1, 0}, 0, 0, {0, 0, 0}, -1, 0, "Single:", 5, "", false},
        {"single 255", R::Single, {255, 1, 0}, 0, 0, {0, 0, 0}, -1, 0, "Servmodul:", 255, "Broadcast", false},
        {"single 100", R::Single, {100, 1, 0}, 0, 0, {0, 0, 0}, -1, 0, "Servmodul:", 100, "", false},
        {"single read 52", R::Single, {197, 1, 52}, 0, 0, {0, 0, 0}, 3, 2, "Single:", 5, "Offsetadresse: 36", false},
        {"single write 52", R::Single, {197, 2, 52}, 0, 0, {0, 0, 0}, 3, 2, "Single:", 5, "Offsetadresse: 36", true},
        {"single no head error", R::Single, {200, 1, 0, 200, 1}, 0, 0, {8, 8, 8}, 5, 4, "Single:", 8, "", false},
        {"single command 7", R::Single, {197, 7, 0}, 0, 0, {0, 0, 0}, -1, 1, "Single:", 5, "", false},
        {"hybrid 192", R::Hybridmodul, {192, 1, 0}, 0, 0, {0, 0, 0}, -1, 0, "Kopf-CPU:", 128, "Hybridmodul-1", false},
        {"hybrid 203", R::Hybridmodul, {203, 1, 0}, 0, 0, {0, 0, 0}, -1, 0, "Kopf-CPU:", 139, "Zubehörmodul-2", false},
        {"hybrid 228", R::Hybridmodul, {228, 1, 0}, 0, 0, {0, 0, 0}, -1, 0, "Kopf-CPU:", 100, "Servicemodul", false},
        {"hybrid 204", R::Hybridmodul, {204, 1, 0}, 0, 0, {0, 0, 0}, -1, 0, "Kopf-CPU:", 140, "", false},
        {"hybrid 240", R::Hybridmodul, {240, 1, 0}, 0, 0, {0, 0, 0}, -1, 0, "Kopf-CPU:", 112, "", false},
        {"hybrid read 20", R::Hybridmodul, {192, 1, 20}, 0, 0, {0, 0, 0}, 4, 2, "Kopf-CPU:", 128, "Offsetadresse: 4", true},
        {"hybrid time stamp", R::Hybridmodul, {192, 2, 6}, 0, 0, {0, 0, 0}, 4, 2, "Kopf-CPU:", 128, "Zeitstempel", false},
        {"hybrid head error", R::Hybridmodul, {228, 1, 0, 200, 1}, 0, 0, {0, 0, 0}, 5, 4, "Kopf-CPU:", 100, "Kopf CPU Fehler", true},
        {"hybrid restart", R::Hybridmodul, {192, 2, 2, 8}, 0, 0, {0, 0, 0}, -1, 3, "Kopf-CPU:", 128, "Restart", false},
        {"viewer from", R::Archiv, {0x81, 1, 52}, 0, 0, {5, 0, 0}, 4, 0, "von:", 1, "Hubmodul2", false},
        {"viewer no 49..115 mark", R::Archiv, {0x81, 1, 52}, 0, 0, {5, 5, 5}, 4, 2, "von:", 1, "Offsetadresse: 36", false},
        {"viewer to", R::Archiv, {3, 1, 0}, 0, 0, {1, 2, 3}, -1, 0, "an:", 3, "Cleanmodul2", false},
        {"viewer info byte", R::Archiv, {1, 1, 0, 0, 0x80}, 0, 0, {2, 0, 0}, 1, 4, "an:", 1, "Info-Byte vorhanden", true},
        {"viewer no bus-spy error", R::Archiv, {0, 1, 0}, 0, 0, {1, 0, 0}, -1, 4, "an:", 0, "", false},
    };
    for (const DekodierFall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A fresh state per case, so that the flag checked below can only come from this decode.
        Markenstand m;
        const Ringzellen z = Dekodiert(f, m);
        // The source row is checked in every case, even where the case looks at another role.
        EXPECT_EQ(z[0].quelle, f.quelle);
        EXPECT_EQ(z[0].anzeige, f.anzeige);
        EXPECT_EQ(z[static_cast<std::size_t>(f.zeile)].bedeutung, f.bedeutung);
        EXPECT_EQ(z[static_cast<std::size_t>(f.zeile)].markiert, f.markiert);
        // A mark in the viewer is display only: the info byte row is marked there, but nothing
        // counts as triggered.
        EXPECT_EQ(m.ausgeloest, f.markiert && f.regel != Busmonregel::Archiv);
    }
}

TEST(BusmonDecoding, FamilyFiveNamesByTheHeadSubtype) {
    Busmonumfeld u;
    u.familie = 5;
    u.kopfUntertyp = 2;
    // Source 3 is looked up at entry 3 of the module table, and the value 4 found there gives the
    // name under head subtype 2.
    u.modulAdresse[3] = 4;
    Ringzellen z;
    Markenstand m;
    diagnostics::Dekodieren(Busmonregel::Standard, u, RingMit({3, 1, 0}), z, m);
    EXPECT_EQ(z[0].bedeutung, "MFM-Cleanmodul");
    EXPECT_EQ(z[0].hexFarbe, diagnostics::kFarbeRot);
    u.kopfUntertyp = 4;
    diagnostics::Dekodieren(Busmonregel::Standard, u, RingMit({3, 1, 0}), z, m);
    // The cells are reused from the decode before, so the empty text also shows that a name
    // without a match overwrites the old one.
    EXPECT_EQ(z[0].bedeutung, "");
    // Source 0 is named from entry 0 of the module table, in the live view and the viewer.
    u.kopfUntertyp = 2;
    u.modulAdresse[0] = 1;
    // The viewer takes names from the module table only while online; offline it uses the address
    // grid, as the last test shows.
    u.online = true;
    for (Busmonregel regel : {Busmonregel::Standard, Busmonregel::Archiv}) {
        diagnostics::Dekodieren(regel, u, RingMit({0, 1, 0}), z, m);
        EXPECT_EQ(z[0].bedeutung, "Kopf-CPU");
    }
}

TEST(BusmonDecoding, TheFirstMarkByRingIndexIsTheStopPointerAndHeadMarksCountPairs) {
    Busmonumfeld u;
    u.trigger[diagnostics::kStopKommando] = true;
    // The telegram found first when walking the ring is written second, so the stop pointer must
    // follow the ring index and not the order of writing.
    Ring ring = RingMit({0x81, 2, 2, 8}, 100);      // ring index 600, head CPU
    const Ring zweiter = RingMit({0x82, 2, 2, 1}, 5);  // ring index 30, head CPU
    // Only the six bytes of telegram 5 are copied. Taking over the whole second ring would wipe
    // telegram 100 with its fill.
    for (int i = 30; i < 36; ++i) ring[static_cast<std::size_t>(i)] = zweiter[static_cast<std::size_t>(i)];
    Ringzellen z;
    Markenstand m;
    diagnostics::Dekodieren(Busmonregel::Standard, u, ring, z, m);
    // Both telegrams are marked and each counts as one pair, but the stop pointer stays at the
    // start of the lower one, 30 and not 600.
    EXPECT_EQ(m.stopPointer, 30);
    EXPECT_EQ(m.triggerpaare, 2);
    EXPECT_TRUE(m.ausgeloest);
    // Index 602 is the address byte of telegram 100 (600 + 2): later matches are still marked
    // after the stop pointer is set.
    EXPECT_TRUE(z[602].markiert);
}

TEST(BusmonDecoding, AReadOfTheTimeSliceRangeMarksOnlyForModuleTableEntriesFiveAndSix) {
    // Source 200 keeps 72: beyond the module table, so it counts as no 5 or 6.
    struct {
        std::uint8_t quelle;
        std::uint8_t eintrag;  // ModulAdresse at the kept value (index 4 for kept 4)
        bool markiert;
    } const faelle[] = {{4, 5, true}, {4, 6, true}, {4, 7, false}, {200, 5, false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(int{f.quelle});
        Busmonumfeld u;
        u.trigger[diagnostics::kStopZeitscheibe] = true;
        // With the same value in all entries, source 200 would be marked if its 72 were mapped to
        // any place inside the table.
        u.modulAdresse.fill(f.eintrag);
        Ringzellen z;
        Markenstand m;
        diagnostics::Dekodieren(Busmonregel::Standard, u, RingMit({f.quelle, 1, 52}), z, m);
        // The address text is the same in all four cases; only the mark depends on the module
        // table.
        EXPECT_EQ(z[2].bedeutung, "Offsetadresse: 36");
        EXPECT_EQ(z[2].markiert, f.markiert);
        EXPECT_EQ(m.ausgeloest, f.markiert);
    }
}

TEST(BusmonDecoding, OfflineTheViewerNamesModulesFromTheAddressGrid) {
    Busmonumfeld u;
    u.online = false;
    Ringzellen z;
    Markenstand m;
    diagnostics::Dekodieren(Busmonregel::Archiv, u, RingMit({3, 1, 0}), z, m);
    // The grid does not hold address 3 yet, so the source gets no name.
    EXPECT_EQ(z[0].bedeutung, "");
    // The text in the grid is the address and its position selects the name: a "3" at position 2
    // makes source 3 "Cleanmodul-1".
    u.gitterWerte[2] = "3";
    diagnostics::Dekodieren(Busmonregel::Archiv, u, RingMit({3, 1, 0}), z, m);
    EXPECT_EQ(z[0].bedeutung, "Cleanmodul-1");
}

}  // namespace
}  // namespace diagnosticstest
