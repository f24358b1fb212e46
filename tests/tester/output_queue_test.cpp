/*
 * Feeds click sequences to the output queue and compares the codes it gives back, in order. Each
 * case's steps become single clicks or an all off on a fresh queue, which is drained only after
 * the last step, so codes still waiting can replace each other.
 */
#include "tester/output_queue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_names.h"

namespace {

using tester::Ausgabecode;

// Steps: a click (output, code), or all off (output -1: codes 11, 13, 15, 17 of outputs 0..3).
struct Schritt {
    int ausgang;
    std::int16_t code;
};

struct Warteschlangenfall {
    std::string name;
    std::vector<Schritt> schritte;
    std::vector<std::int16_t> gesendet;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name instead
    // of its raw bytes.
    friend void PrintTo(const Warteschlangenfall& f, std::ostream* os) { *os << f.name; }
};

class OutputQueueTest : public ::testing::TestWithParam<Warteschlangenfall> {};

TEST_P(OutputQueueTest, SendsOneCodePerOutputInClickOrder) {
    tester::Ausgabewarteschlange q;
    for (const Schritt& s : GetParam().schritte) {
        if (s.ausgang < 0) {
            const std::vector<Ausgabecode> aus{{0, 11, 1}, {1, 13, 1}, {2, 15, 1}, {3, 17, 1}};
            q.AlleErsetzen(aus);
        } else {
            q.Klick({s.ausgang, s.code, 1});
        }
    }
    std::vector<std::int16_t> gesendet;
    while (auto a = q.Entnehmen()) gesendet.push_back(a->code);
    EXPECT_EQ(gesendet, GetParam().gesendet);
}

// A newer code takes the waiting code's place in the line rather than the end: after all off,
// output 0 with code 10 gives 10, 13, 15, 17, not 13, 15, 17, 10.
INSTANTIATE_TEST_SUITE_P(
    Clicks, OutputQueueTest,
    ::testing::Values(
        Warteschlangenfall{"two drives go out in order", {{0, 10}, {1, 12}}, {10, 12}},
        Warteschlangenfall{"on then off of one drive sends only off", {{0, 10}, {0, 11}}, {11}},
        Warteschlangenfall{
            "an off code is never lost to another drive", {{0, 11}, {1, 12}}, {11, 12}},
        Warteschlangenfall{
            "all off replaces every pending code", {{0, 10}, {2, 14}, {-1, 0}}, {11, 13, 15, 17}},
        Warteschlangenfall{"a click after all off replaces that drive's off code",
                           {{-1, 0}, {0, 10}},
                           {10, 13, 15, 17}},
        Warteschlangenfall{
            "the start queue then drive 1 on", {{-1, 0}, {1, 12}}, {11, 12, 15, 17}}),
    testsupport::FallName());

}  // namespace
