// Every row of the command table, in each set that has a wire byte for it, through real telegram
// bytes: the tool builds the request from a mailbox, the simulated machine hears it as the row's
// wire byte and carries it out, and its answer passes the frame checks and leaves the mailbox
// result the row describes. A two-step row is reached through its first step.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "comm/command_codes.h"
#include "comm/command_table.h"
#include "sim/modes.h"
#include "sim/telegram.h"
#include "tests/roundtrip/roundtrip_rig.h"

namespace roundtrip {
namespace {

using sim::Family;
using Testschritt = std::function<void(Pruefstand&)>;

// Neighbouring bytes differ by 7 modulo 256, so a value comes back only after 256 bytes and a
// shifted or swapped byte shows up in a comparison. Muster(3, 0x41) gives 0x41, 0x48, 0x4F.
Bytes Muster(std::size_t n, std::uint8_t erstes) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(erstes + 7 * i);
    return b;
}

// Reads the simulated module's memory directly, past the telegrams, so a write is checked against
// what the machine holds. A module that is not there gives an empty result, which fails the
// comparison with the expected data instead of dereferencing null.
Bytes Speicher(Pruefstand& r, std::uint8_t modul, std::uint16_t adresse, std::size_t n,
               bool sechzehn) {
    const sim::BusModule* m = r.maschine.FindModule(modul);
    if (m == nullptr) return {};
    return sechzehn ? m->Read16(adresse, n) : m->Read8(static_cast<std::uint8_t>(adresse), n);
}

// --- reads and writes ------------------------------------------------------------------------

struct Zugriff {
    // One memory access, shared by the step that prepares it and the step that checks it, so both
    // speak of the same place and bytes.
    std::uint8_t modul;
    std::uint16_t adresse;
    // Chooses between the module's Read16/Write16 and Read8/Write8; the latter take the address
    // cut to one byte, so an 8-bit access needs an address below 256.
    bool sechzehn;
    // For a read, what the machine is filled with beforehand; for a write, what the mailbox sends.
    // Its size is also the byte count posted.
    Bytes daten;
};

// Puts the data into the machine and only the place and the count into the mailbox, so the bytes
// can reach the tool only through the answer. The access is captured by value because the step
// runs after Faelle has returned.
Testschritt LesenVorbereiten(Zugriff z) {
    return [z](Pruefstand& r) {
        auto& pf = r.f.p.postfach;
        pf.LeseModul = z.modul;
        pf.LeseAdresse = z.adresse;
        pf.LeseAnzahl = static_cast<std::int16_t>(z.daten.size());
        if (z.sechzehn)
            r.maschine.Module(z.modul).Write16(z.adresse, z.daten);
        else
            r.maschine.Module(z.modul).Write8(static_cast<std::uint8_t>(z.adresse), z.daten);
    };
}

Testschritt Gelesen(Zugriff z) {
    return [z](Pruefstand& r) {
        const auto& pf = r.f.p.postfach;
        EXPECT_EQ(pf.LeseFertig, kWahr);
        // Compares as many bytes as were asked for; what LeseDaten holds behind them is not looked
        // at.
        EXPECT_EQ(Bytes(pf.LeseDaten.begin(), pf.LeseDaten.begin() + z.daten.size()), z.daten);
    };
}

// The counterpart of LesenVorbereiten: the data goes into the mailbox, and the machine's memory is
// left as it is until the telegram changes it.
Testschritt SchreibenVorbereiten(Zugriff z) {
    return [z](Pruefstand& r) {
        auto& pf = r.f.p.postfach;
        pf.SchreibModul = z.modul;
        pf.SchreibAdresse = z.adresse;
        pf.SchreibAnzahl = static_cast<std::int16_t>(z.daten.size());
        std::ranges::copy(z.daten, pf.SchreibDaten.begin());
    };
}

Testschritt Geschrieben(Zugriff z) {
    return [z](Pruefstand& r) {
        EXPECT_EQ(r.f.p.postfach.SchreibFertig, kWahr);
        EXPECT_EQ(Speicher(r, z.modul, z.adresse, z.daten.size(), z.sechzehn), z.daten);
    };
}

// --- blocks ------------------------------------------------------------------------------------

// Firmware blocks: block address low and high byte; display blocks: item byte and block number.
Testschritt BlockVorbereiten(std::uint8_t erstes, std::uint8_t zweites) {
    return [=](Pruefstand& r) {
        auto& bd = r.f.p.postfach.BlockDaten;
        bd[0] = erstes;
        bd[1] = zweites;
        // The 64 payload bytes start at index 2, behind the two address bytes, and begin with the
        // value of `erstes`, so blocks with different first bytes carry different data.
        const Bytes daten = Muster(64, erstes);
        std::ranges::copy(daten, bd.begin() + 2);
        // For display blocks this is the block number. The firmware cases pass 0 here, the high
        // byte of their block address.
        r.f.p.postfach.BlockNr = zweites;
    };
}

// The block was taken as sent, with the byte after the payload (position 69) 0.
void BlockGenommen(Pruefstand& r, std::uint8_t befehl) {
    EXPECT_EQ(r.f.p.postfach.BlockQuittiert, kWahr);
    const auto& genommen = r.maschine.State().bootLoader.Taken();
    // Exactly one block also after a busy answer, since the machine must not store a block it put
    // off. The assertion protects the index below, but it leaves just this helper: the calling
    // check goes on.
    ASSERT_EQ(genommen.size(), 1u);
    EXPECT_EQ(genommen[0].command, befehl);
    EXPECT_EQ(genommen[0].payload,
              Bytes(r.f.p.postfach.BlockDaten.begin(), r.f.p.postfach.BlockDaten.end()));
    EXPECT_EQ(genommen[0].filler, 0);
}

// The boot loaders take firmware blocks only in the mode that lets them, from the first block of
// their region on.
Testschritt ImModus(std::uint8_t bits, Testschritt vorbereiten) {
    return [=](Pruefstand& r) {
        // Sets the mode in the simulated machine itself, not by a mode command, so that the bytes
        // heard later are those of the row under test.
        sim::mode::Enter(r.maschine, bits);
        vorbereiten(r);
    };
}

// A single controller whose boot loader takes every block as it comes, without stages: the
// engine's side of the row is under test here.
Testschritt OhneStufen(Testschritt vorbereiten) {
    return [=](Pruefstand& r) {
        r.maschine.State().moduleBootLoader.enabled = false;
        vorbereiten(r);
    };
}

Testschritt Firmwareblock(std::uint8_t befehl, sim::FlashTarget ziel) {
    return [=](Pruefstand& r) {
        BlockGenommen(r, befehl);
        const auto& bd = r.f.p.postfach.BlockDaten;
        // The block address times 64 is the place in the flash: block 88 lies at byte 5632. Only
        // the low address byte is used, so a case with a high byte other than 0 would need this
        // line extended.
        EXPECT_EQ(r.maschine.State().bootLoader.Flash(ziel).Read(64u * bd[0], 64),
                  Bytes(bd.begin() + 2, bd.end()));
    };
}

Testschritt Displayblock(std::uint8_t befehl) {
    return [=](Pruefstand& r) {
        BlockGenommen(r, befehl);
        const auto& bd = r.f.p.postfach.BlockDaten;
        const Bytes bild = r.maschine.State().bootLoader.DisplayData(befehl, bd[0]);
        // The image reaches up to the end of the block just sent: block 3 gives 64 * 4 = 256
        // bytes, the last 64 being its payload. The assertion must come first, as stepping back 64
        // bytes from the end of an empty image would be undefined.
        ASSERT_EQ(bild.size(), 64u * (bd[1] + 1));
        EXPECT_EQ(Bytes(bild.end() - 64, bild.end()), Bytes(bd.begin() + 2, bd.end()));
    };
}

// --- modes -------------------------------------------------------------------------------------

// The following status poll reports the mode in the flag the mode request waits for.
Testschritt ModusGemeldet(state::VbBool state::Modusflags::*flag, std::uint8_t bits) {
    return [=](Pruefstand& r) {
        EXPECT_EQ(r.f.p.postfach.KommandoFertig, kWahr);
        // The machine's own mode is checked before the poll, so a failure tells whether the mode
        // request or the status decoding went wrong.
        EXPECT_EQ(sim::mode::Bits(r.maschine), bits);
        // This is a second request on the same rig. It does not disturb the expected wire bytes,
        // because Durchlaufen compares those before it runs the check.
        r.Senden(comm::KommandoStatusAbfrage);
        EXPECT_EQ(r.f.p.modus.*flag, kWahr);
    };
}

Testschritt BusmonitorVorbereiten() {
    // Fills the ring with 800 recorded bytes, the count the bus monitor cases expect back in
    // BusmonDiffKomm.
    return [](Pruefstand& r) { r.maschine.State().busMonitor.Record(Muster(800, 3)); };
}

// --- the cases ---------------------------------------------------------------------------------

struct Zeilenfall {
    std::string name;
    Family familie;
    int typ;
    // Selects the command set: true makes Durchlaufen call Einzelsatz on the rig before the
    // preparation, and it is also half of the key under which the row counts as covered.
    bool einzelsatz;
    // The mailbox code can differ from the wire byte: in the single-controller set, code 5 goes
    // out as 29 and its second step as 30.
    std::uint8_t code;                // posted
    // Lists the bytes without a busy answer; Durchlaufen adds the repeated one itself. Chained
    // commands appear in full, as 230, 15, 16 do for one posted 230.
    std::vector<std::uint8_t> draht;  // wire bytes the machine hears, in order
    Testschritt vorbereiten;
    Testschritt pruefen;
    // Needed where a command stays in the mailbox after its answer, as 41 and 23 do; it names the
    // flag that shows the result has come. Left empty, the rig's own end condition applies.
    std::function<bool(const state::Programm&)> fertig = {};
};

// Values for the `einzelsatz` column, short so that the table below stays readable; the coverage
// check uses them as keys too.
constexpr bool S = false;
constexpr bool K = true;

std::vector<Zeilenfall> Faelle() {
    using sim::FlashTarget;
    using M = state::Modusflags;
    const Zugriff lesen8{2, 40, false, Muster(10, 0x41)};
    // The address 600 is 0x0258 and does not fit one byte, so the case fails if the high byte is
    // lost on the way.
    const Zugriff lesen16{1, 600, true, Muster(12, 0x10)};
    const Zugriff kompakt8{1, 16, false, Muster(33, 0x20)};
    // High and low address byte differ, so an exchange of the two would read from another place.
    const Zugriff kompakt16{1, 0x1234, true, Muster(20, 0x30)};
    // Parameter word 16 lies at byte 16, where the byte and the word address agree.
    const Zugriff hybrid8{128, 16, false, Muster(2, 0x35)};
    const Zugriff schreiben8{2, 88, false, Bytes{0x11, 0x22, 0x33}};
    const Zugriff schreiben16{1, 600, true, Bytes{0x00, 0x00, 0x00}};
    const Zugriff kSchreiben8{1, 16, false, Muster(32, 0x50)};
    const Zugriff kSchreiben16{1, 0x0200, true, Muster(8, 0x60)};
    const Zugriff hSchreiben8{128, 16, false, Muster(5, 0x70)};
    const auto nichts = [](Pruefstand&) {};
    // For commands that bring no data of their own: the mailbox is free again and the command is
    // reported as done.
    const auto leer = [](Pruefstand& r) {
        EXPECT_EQ(r.f.p.postfach.Kommando, 0);
        EXPECT_EQ(r.f.p.postfach.KommandoFertig, kWahr);
    };

    // clang-format off
    std::vector<Zeilenfall> f = {
        // --- reads and writes, standard set ---
        {"S 7/8", Family::Standard, 0, S, 7, {7, 8}, LesenVorbereiten(lesen8), Gelesen(lesen8)},
        {"S 5/6", Family::Standard, 0, S, 5, {5, 6}, LesenVorbereiten(lesen16), Gelesen(lesen16)},
        {"S 13/14", Family::Standard, 0, S, 13, {13, 14}, SchreibenVorbereiten(schreiben8),
         Geschrieben(schreiben8)},
        {"S 11/12", Family::Standard, 0, S, 11, {11, 12}, SchreibenVorbereiten(schreiben16),
         Geschrieben(schreiben16)},
        // --- reads and writes, single-controller set ---
        {"K 7/8", Family::Compact, 20, K, 7, {7, 8}, LesenVorbereiten(kompakt8),
         Gelesen(kompakt8)},
        {"K 5/6 as 29/30", Family::Compact, 20, K, 5, {29, 30}, LesenVorbereiten(kompakt16),
         Gelesen(kompakt16)},
        {"K 29/30", Family::Dravlon, 30, K, 29, {29, 30}, LesenVorbereiten(kompakt16),
         Gelesen(kompakt16)},
        {"K 25/26", Family::Hybrid, 10, K, 25, {25, 26}, LesenVorbereiten(hybrid8),
         Gelesen(hybrid8)},
        {"K 13/14", Family::Compact, 20, K, 13, {13, 14}, SchreibenVorbereiten(kSchreiben8),
         Geschrieben(kSchreiben8)},
        {"K 27/28", Family::Hybrid, 10, K, 27, {27, 28}, SchreibenVorbereiten(hSchreiben8),
         Geschrieben(hSchreiben8)},
        {"K 11/12", Family::Stm32Compact, 40, K, 11, {11, 12}, SchreibenVorbereiten(kSchreiben16),
         Geschrieben(kSchreiben16)},
        {"K 31/32", Family::Compact, 21, K, 31, {31, 32}, SchreibenVorbereiten(kSchreiben16),
         Geschrieben(kSchreiben16)},
        {"K 3/4", Family::Compact, 20, K, 3, {3, 4},
         [](Pruefstand& r) {
             r.f.p.postfach.LeseModul = 1;
             r.f.p.postfach.ModusWert = 2;
             r.f.p.postfach.LeseAdresse = 77;  // the mode request reads no address: 0 is echoed
         },
         [](Pruefstand& r) {
             EXPECT_EQ(r.f.p.postfach.LeseFertig, kWahr);
             EXPECT_EQ(r.f.p.postfach.ModulStatusHigh & 0x04, 0x04);  // download mode
             EXPECT_EQ(r.maschine.State().nodes[1].mode, 2);
         }},

        // --- status, configuration, identification ---
        {"S 1", Family::Standard, 0, S, 1, {1},
         [](Pruefstand& r) {
             r.maschine.SetStatB(2, 0x3F);
             r.maschine.SetStatB(4, 0x02);
         },
         [](Pruefstand& r) {
             const auto& m = r.f.p.modus;
             // StatB2 and StatB4 are the values set in the preparation; the other three are what
             // the machine reports by itself, among them 0x01 in StatB1.
             EXPECT_EQ((Bytes{m.StatB0, m.StatB1, m.StatB2, m.StatB3, m.StatB4}),
                       (Bytes{0x00, 0x01, 0x3F, 0x00, 0x02}));
             EXPECT_EQ(m.ModusNormal, kWahr);
             EXPECT_EQ(r.f.p.postfach.Kommando, 0);
         }},
        {"K 1", Family::Dravlon, 31, K, 1, {1}, nichts,
         [](Pruefstand& r) { EXPECT_EQ(r.f.p.modus.ModusNormal, kWahr); }},
        {"S 15/16", Family::Standard, 2, S, 15, {15, 16}, nichts,
         [](Pruefstand& r) {
             EXPECT_EQ(r.f.p.maschine.Maschinentyp, 2);
             EXPECT_EQ(r.f.p.maschine.MaschinentypName, "ZW 310/350 K BAT");
             EXPECT_EQ(r.f.p.module.BuskonfigGueltig, kWahr);
         }},
        {"S 230 then 15/16", Family::Standard, 3, S, 230, {230, 15, 16}, nichts,
         [](Pruefstand& r) {
             // The test posts 230 alone; the tool goes on to 15 and 16 by itself, which is how the
             // machine type and the bus configuration get filled in.
             EXPECT_EQ(r.f.p.maschine.MaschinentypName, "T470K");
             EXPECT_EQ(r.f.p.module.BuskonfigGueltig, kWahr);
         }},
        {"K 230", Family::Compact, 20, K, 230, {230}, nichts,
         [=](Pruefstand& r) {
             leer(r);
             // In this set 230 is not followed by 15 and 16, so no bus configuration may have
             // become valid.
             EXPECT_EQ(r.f.p.module.BuskonfigGueltig, kFalsch);
         }},
        {"K 250/251", Family::Compact, 21, K, 250, {250, 251},
         [](Pruefstand& r) { r.f.p.maschine.Steuerungsfamilie = 2; },
         [](Pruefstand& r) {
             EXPECT_EQ(r.f.p.module.KopfAdresse, 1);
             EXPECT_EQ(r.f.p.module.IdentModulAnzahl, 1);
             EXPECT_EQ(r.f.p.module.SingleMaschinenKennung[0], 1);
             EXPECT_EQ(r.f.fenster.intervall, 30);
         }},
        {"S 250 answered 20", Family::Standard, 0, S, 250, {250}, nichts, leer},

        // --- modes ---
        {"S 231", Family::Standard, 0, S, 231, {231}, nichts,
         ModusGemeldet(&M::ServiceModusAktiv, sim::mode::kService)},
        {"S 232", Family::Standard, 1, S, 232, {232}, nichts,
         ModusGemeldet(&M::DisplaytextModus, sim::mode::kDisplayText)},
        {"S 235", Family::Stm32Head, 150, S, 235, {235}, nichts,
         ModusGemeldet(&M::TestmodusAktiv, sim::mode::kTest)},
        {"S 233", Family::Standard, 0, S, 233, {233}, nichts,
         [](Pruefstand& r) {
             // Checked before ModusGemeldet, which sends a status poll of its own; the value seen
             // here is the one left by the mode request.
             EXPECT_EQ(r.f.fenster.intervall, 6000);
             ModusGemeldet(&M::BootModusAktiv, sim::mode::kBoot)(r);
         }},
        {"K 233", Family::Compact, 20, K, 233, {233}, nichts,
         [=](Pruefstand& r) {
             leer(r);
             EXPECT_TRUE(sim::mode::InBootLoader(r.maschine));
             EXPECT_TRUE(r.f.fenster.gesetzteIntervalle.empty());  // no 6 s in this set
         }},
        {"S 228", Family::Standard, 0, S, 228, {228}, nichts,
         [=](Pruefstand& r) {
             leer(r);
             EXPECT_EQ(r.f.fenster.intervall, 6000);
         }},
        {"S 234", Family::Standard, 0, S, 234, {234}, nichts,
         [=](Pruefstand& r) {
             leer(r);
             // Commands 234 and 236 set the same flag in the tool. What tells them apart is the
             // mode the machine ends in, Application here and BootLoader for 236, so both sides
             // are checked.
             EXPECT_EQ(r.f.p.modus.ServicemodulUpdateModus, kWahr);
             EXPECT_EQ(r.maschine.State().serviceModuleMode, sim::ServiceModuleMode::Application);
         }},
        {"S 236", Family::Standard, 0, S, 236, {236}, nichts,
         [=](Pruefstand& r) {
             leer(r);
             EXPECT_EQ(r.f.p.modus.ServicemodulUpdateModus, kWahr);
             EXPECT_EQ(r.maschine.State().serviceModuleMode, sim::ServiceModuleMode::BootLoader);
         }},
        {"S 9/10", Family::Standard, 0, S, 9, {9, 10}, nichts,
         [=](Pruefstand& r) {
             leer(r);
             // The count stays 1 after a busy answer as well: the repeated first step must not
             // load the defaults twice.
             EXPECT_EQ(r.maschine.State().eepromDefaultsLoads, 1);
         }},
        {"K 254", Family::Compact, 20, K, 254, {254}, nichts,
         [=](Pruefstand& r) {
             leer(r);
             EXPECT_EQ(r.f.p.postfach.BlockQuittiert, kWahr);
             // The link was reset before each answer's status was looked at.
             EXPECT_EQ(r.linkResets,
                       std::vector<state::VbBool>(r.treiber.Schritte().size(), kFalsch));
             // A repeat after busy resets the link once more but does not end the download twice:
             // two steps give two resets and still one end.
             EXPECT_EQ(r.maschine.State().downloadEnds, 1);
         }},

        // --- blocks ---
        {"S 200/201", Family::Standard, 0, S, 200, {200, 201},
         ImModus(sim::mode::kDisplayText, BlockVorbereiten(2, 3)), Displayblock(200)},
        {"S 210/211", Family::Standard, 0, S, 210, {210, 211},
         ImModus(sim::mode::kBoot, BlockVorbereiten(88, 0)),
         Firmwareblock(210, FlashTarget::Head)},
        {"S 212", Family::Standard, 0, S, 212, {212},
         ImModus(sim::mode::kBoot, BlockVorbereiten(88, 0)),
         Firmwareblock(212, FlashTarget::Head)},
        {"S 213", Family::Standard, 0, S, 213, {213}, BlockVorbereiten(5, 0),
         Firmwareblock(213, FlashTarget::OperatingPanel)},
        {"S 214", Family::Standard, 0, S, 214, {214},
         ImModus(sim::mode::kService, BlockVorbereiten(88, 0)),
         Firmwareblock(214, FlashTarget::CleanModule)},
        {"S 215", Family::Stm32Head, 102, S, 215, {215},
         ImModus(sim::mode::kService, BlockVorbereiten(0, 0)),
         Firmwareblock(215, FlashTarget::Mfm)},  // no selector came: the MFM module
        {"K 202", Family::Hybrid, 11, K, 202, {202}, OhneStufen(BlockVorbereiten(1, 0)),
         Displayblock(202)},
        {"K 212", Family::Dravlon, 35, K, 212, {212}, OhneStufen(BlockVorbereiten(3, 0)),
         Firmwareblock(212, FlashTarget::Head)},
        {"K 213", Family::Dravlon, 34, K, 213, {213}, OhneStufen(BlockVorbereiten(8, 0)),
         Firmwareblock(213, FlashTarget::OperatingPanel)},

        // --- tester, bus monitor, safety sensor ---
        {"S 100/101", Family::Standard, 0, S, 100, {100, 101},
         [](Pruefstand& r) { r.f.p.tester.TesterKommando = 0x1234; },
         [=](Pruefstand& r) {
             leer(r);
             EXPECT_EQ(r.f.p.tester.TesterKommando, 0);
             // Only the low byte of the posted command goes out, so 0x1234 arrives as 0x34. The
             // mailbox value above must be back at 0 once it has been sent.
             EXPECT_EQ(r.maschine.State().tester.outputCommands, Bytes{0x34});
         }},
        {"S 150/151", Family::Standard, 0, S, 150, {150, 151},
         [](Pruefstand& r) {
             r.f.p.tester.TesterMesswertKennung = 155;
             // The two bytes differ so that their order is tested: 0x0302 must come back as low
             // byte 0x02 and high byte 0x03.
             r.maschine.State().tester.values[155] = 0x0302;
         },
         [=](Pruefstand& r) {
             leer(r);
             const auto& pf = r.f.p.postfach;
             EXPECT_EQ(pf.AntwortKennung, 155);
             EXPECT_EQ(pf.AntwortLowByte, 0x02);
             EXPECT_EQ(pf.AntwortHighByte, 0x03);
             // The answer is filed under the second wire byte, 151, not under the 150 that was
             // posted.
             EXPECT_EQ(pf.AntwortKommando, 151);
             EXPECT_EQ(r.f.p.tester.TesterMesswertKennung, 0);
         }},
        {"S 41", Family::SafetySensor, 0, S, 41, {41}, nichts,
         [](Pruefstand& r) {
             const auto& pf = r.f.p.postfach;
             const auto& erwartet = r.maschine.State().safetyStatus;
             EXPECT_EQ(Bytes(pf.SafetyStatus.begin(), pf.SafetyStatus.begin() + 5),
                       Bytes(erwartet.begin(), erwartet.end()));
             EXPECT_EQ(pf.Kommando, 41);  // it stays and goes out again
         },
         [](const state::Programm& p) { return Gesetzt(p.postfach.SafetyDatenNeu); }},
    };

    // The bus monitor in both sets: 21 chains 22 and 23, which stays in the mailbox; 24 alone.
    for (const auto& [satz, familie, typ] :
         {std::tuple{S, Family::Standard, 0}, std::tuple{K, Family::Compact, 20}}) {
        const std::string set = satz == K ? "K " : "S ";
        f.push_back({set + "21/22/23", familie, typ, satz, 21, {21, 22, 23},
                     BusmonitorVorbereiten(),
                     [](Pruefstand& r) {
                         const auto& pf = r.f.p.postfach;
                         const auto& ring = r.maschine.State().busMonitor;
                         EXPECT_EQ(pf.BusmonPointer, ring.Pointer());
                         EXPECT_EQ(pf.BusmonDiffKomm, 800);
                         EXPECT_TRUE(std::equal(ring.Ring().begin(), ring.Ring().end(),
                                                pf.BusmonPuffer.begin()));
                         // The chain ends with 23 still in the mailbox, so an empty mailbox cannot
                         // serve as the end condition here; the snapshot flag does.
                         EXPECT_EQ(pf.Kommando, 23);
                     },
                     [](const state::Programm& p) {
                         return Gesetzt(p.postfach.BusmonSnapshotFertig);
                     }});
        f.push_back({set + "24", familie, typ, satz, 24, {24}, BusmonitorVorbereiten(),
                     [](Pruefstand& r) {
                         const auto& pf = r.f.p.postfach;
                         const auto& ring = r.maschine.State().busMonitor.Ring();
                         EXPECT_EQ(pf.BusmonDiffKomm, 800);
                         // Posted alone, 24 is checked from byte 480 of the ring on; the case says
                         // nothing about the 480 bytes before that.
                         EXPECT_TRUE(std::equal(ring.begin() + 480, ring.end(),
                                                pf.BusmonPuffer.begin() + 480));
                     },
                     [](const state::Programm& p) {
                         return Gesetzt(p.postfach.BusmonSnapshotFertig);
                     }});
    }
    // The display-data blocks of the standard set.
    for (std::uint8_t befehl = 202; befehl <= 208; ++befehl)
        f.push_back({"S " + std::to_string(befehl), Family::Standard, 0, S, befehl, {befehl},
                     ImModus(sim::mode::kDisplayText,
                             BlockVorbereiten(static_cast<std::uint8_t>(befehl - 200), 5)),
                     Displayblock(befehl)});
    // clang-format on
    return f;
}

// With `erstBusy` the machine first answers busy to the first wire byte, which it then has not
// carried out: the tool sends the same request again and ends as before.
void Durchlaufen(const Zeilenfall& fall, bool erstBusy,
                 std::set<std::pair<bool, std::uint8_t>>& abgedeckt) {
    SCOPED_TRACE(fall.name + (erstBusy ? " after busy" : ""));
    // A new rig for each run, so no mode, memory or counter of one case reaches the next.
    Pruefstand r(fall.familie, fall.typ);
    // The set is chosen before the preparation, so the case's own step has the last word on the
    // rig's state.
    if (fall.einzelsatz) r.Einzelsatz();
    fall.vorbereiten(r);
    std::vector<std::uint8_t> draht = fall.draht;
    // An answer without a status cannot say busy. For such a command no fault is injected, and the
    // second run repeats the first unchanged.
    if (erstBusy && sim::AnswerCarriesStatus(draht[0])) {
        r.maschine.InjectFault(
            {.kind = sim::FaultKind::AnswerBusy, .times = 1, .command = draht[0]});
        // The put-off request is heard twice: {7, 8} becomes {7, 7, 8}. The second step is not
        // repeated, as the fault is set for one answer to the first byte.
        draht.insert(draht.begin(), draht[0]);
    }
    const state::Programm& p = r.f.p;
    // The case's condition takes the program state, while the rig expects a function without
    // arguments, so it is wrapped here. An empty function is passed on as empty, not wrapped,
    // since calling it would throw.
    r.Senden(fall.code, fall.fertig ? std::function<bool()>([&] { return fall.fertig(p); })
                                    : std::function<bool()>{});

    EXPECT_EQ(r.GehoerteBytes(), draht);
    // Every request was answered with exactly as many bytes as the tool waited for.
    ASSERT_EQ(r.maschine.Answers().size(), r.treiber.Schritte().size());
    // The assertion above makes the two lists equally long, so answer and step can be paired by
    // index.
    for (std::size_t i = 0; i < r.treiber.Schritte().size(); ++i)
        EXPECT_EQ(r.maschine.Answers()[i].size(), r.treiber.Schritte()[i].a + 3u) << i;
    // Holds after a busy answer too: being put off once must leave no communication error behind.
    EXPECT_EQ(p.postfach.KommFehler, 0);
    EXPECT_EQ(p.modus.NichtErlaubt, kFalsch);
    fall.pruefen(r);
    // Collected after the check, so that codes the tool sent by itself count as well: the second
    // steps, chained commands and the status poll of ModusGemeldet.
    for (std::uint8_t code : r.GesendeteCodes()) abgedeckt.insert({fall.einzelsatz, code});
}

TEST(CommandRowsRoundTripTest, EveryRowOfBothSetsIsAcceptedByTheMachineAndItsAnswerByTheTool) {
    std::set<std::pair<bool, std::uint8_t>> abgedeckt;  // (single-controller set, mailbox code)
    for (const Zeilenfall& fall : Faelle()) {
        // First the plain run, then the one with the busy answer; both add to the same set of
        // covered codes.
        Durchlaufen(fall, false, abgedeckt);
        Durchlaufen(fall, true, abgedeckt);
    }

    // Goes by the table itself, not by the list of cases, so a row added there without a case
    // fails the test. EXPECT lets the loop finish and name each uncovered row.
    for (const comm::Kommandozeile& zeile : comm::Kommandotabelle()) {
        // A wire byte of 0 means that the set does not have this command, and no case is asked
        // for.
        if (zeile.drahtS != 0) {
            EXPECT_TRUE(abgedeckt.contains({S, zeile.code})) << "S " << int{zeile.code};
        }
        if (zeile.drahtK != 0) {
            // The conversion to int makes the message show a number; a std::uint8_t would be
            // printed as a character.
            EXPECT_TRUE(abgedeckt.contains({K, zeile.code})) << "K " << int{zeile.code};
        }
    }
}

}  // namespace
}  // namespace roundtrip
