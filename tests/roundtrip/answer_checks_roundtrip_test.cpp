// The machine's spoiled answers against the frame checks the engine makes before an answer
// reaches its handling (start byte, checksum, echo, completeness within the answer time-out).
// This keeps the exchange driver honest: a disagreement on length or layout cannot pass it.
#include <gtest/gtest.h>

#include "comm/command_codes.h"
#include "comm/error_codes.h"
#include "tests/roundtrip/roundtrip_rig.h"

namespace roundtrip {
namespace {

using sim::Fault;
using sim::FaultKind;

TEST(AnswerChecksRoundTripTest, ASpoiledStatusAnswerIsCaughtBeforeItsHandling) {
    struct Fall {
        const char* name;
        std::vector<Fault> fehler;
        std::uint8_t kommFehler;  // 0: the answer was handled
    };
    for (const Fall& f : {
             Fall{"wrong checksum",
                  {{.kind = FaultKind::CorruptChecksum}},
                  comm::KommFehlerChecksumme},
             Fall{"wrong echo", {{.kind = FaultKind::WrongEcho}}, comm::KommFehlerAntwort},
             Fall{"wrong echo and checksum",
                  {{.kind = FaultKind::WrongEcho}, {.kind = FaultKind::CorruptChecksum}},
                  comm::KommFehlerAntwort},
             Fall{"silent", {{.kind = FaultKind::Silent}}, comm::KommFehlerTimeout},
             Fall{"cut short",
                  {{.kind = FaultKind::TruncateAnswer, .bytes = 8}},
                  comm::KommFehlerTimeout},
             Fall{"late", {{.kind = FaultKind::DelayAnswer, .ms = 2500}}, comm::KommFehlerTimeout},
             Fall{"slow but in time", {{.kind = FaultKind::DelayAnswer, .ms = 1500}}, 0},
             Fall{"in pieces", {{.kind = FaultKind::SplitAnswer, .ms = 4, .bytes = 2}}, 0},
         }) {
        SCOPED_TRACE(f.name);
        Pruefstand r(sim::Family::Standard);
        for (const Fault& fehler : f.fehler) r.maschine.InjectFault(fehler);
        r.Senden(comm::KommandoStatusAbfrage);

        EXPECT_EQ(r.f.p.postfach.KommFehler, f.kommFehler);
        // Only a good answer reaches the status decoding.
        EXPECT_EQ(r.f.p.modus.ModusNormal, f.kommFehler == 0 ? kWahr : kFalsch);
    }
}

}  // namespace
}  // namespace roundtrip
