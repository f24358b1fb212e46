// The error bytes the single controllers answer to reads (8-bit address 4 of the head and of the
// charger at node 2; two bytes at 2 of the hybrid head), telegram in and telegram out.
#include "sim/error_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;

// A request (command and data) and the answer payload it gets.
using Exchanges = std::vector<std::pair<const char*, const char*>>;

// Sets error bytes directly in a simulated machine and checks that reads over the wire answer
// exactly these. A case first runs its setter and then its exchanges in order, because a request
// with 07 is only acknowledged and the following 08 brings the data. The whole answer is compared,
// so node, address and count must be right along with the error byte.
struct ErrorByteCase {
    const char* name;
    Family family;
    int machineType;
    std::function<void(sim::Machine&)> set;
    Exchanges exchanges;
};

void PrintTo(const ErrorByteCase& c, std::ostream* out) { *out << c.name; }

// The fixture base is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class SimErrorByteTest : public SimMachineTest,
                         public ::testing::WithParamInterface<ErrorByteCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so the machine can be built
    // from it here.
    SimErrorByteTest() : SimMachineTest({}, GetParam().family, GetParam().machineType) {}
};

TEST_P(SimErrorByteTest, AnswersItsErrorBytes) {
    // A case without a setter leaves this function empty, and calling an empty std::function
    // throws.
    if (GetParam().set) GetParam().set(machine);
    for (const auto& [request, answer] : GetParam().exchanges)
        EXPECT_EQ(Exchange(Frame(request)), Frame(answer)) << request;
}

// In 08 01 01 04 01 0C 00 the bytes after the echo and the status are node 1, address 4, count 1
// and the error byte 12. The charger case also reads node 1 and expects 0 there, which shows that
// an error set for node 2 stays with that node. The hybrid head answers both of its bytes in one
// read, 12 before 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimErrorByteTest,
    ::testing::Values(ErrorByteCase{"CompactHeadWithoutError",
                                    Family::Compact,
                                    20,
                                    {},
                                    {{"07 01 04 01", "07 01"}, {"08", "08 01 01 04 01 00 00"}}},
                      ErrorByteCase{"CompactHeadError12",
                                    Family::Compact,
                                    21,
                                    [](sim::Machine& m) { sim::SetErrorByte(m, 1, 12); },
                                    {{"07 01 04 01", "07 01"}, {"08", "08 01 01 04 01 0C 00"}}},
                      ErrorByteCase{"DravlonChargerAtNode2",
                                    Family::Dravlon,
                                    35,
                                    [](sim::Machine& m) { sim::SetErrorByte(m, 2, 7); },
                                    {{"07 02 04 01", "07 01"},
                                     {"08", "08 01 02 04 01 07 00"},
                                     {"07 01 04 01", "07 01"},
                                     {"08", "08 01 01 04 01 00 00"}}},
                      ErrorByteCase{"Stm32CompactHead",
                                    Family::Stm32Compact,
                                    40,
                                    [](sim::Machine& m) { sim::SetErrorByte(m, 1, 200); },
                                    {{"07 01 04 01", "07 01"}, {"08", "08 01 01 04 01 C8 00"}}},
                      ErrorByteCase{"HybridTwoBytes",
                                    Family::Hybrid,
                                    10,
                                    [](sim::Machine& m) { sim::SetHybridErrorBytes(m, 12, 3); },
                                    {{"07 80 02 02", "07 01"}, {"08", "08 01 80 02 02 0C 03 00"}}}),
    testsupport::FallName());

}  // namespace
}  // namespace simtest
