// The answers that say who is on the line: the hello of every family, the bus configuration of
// the heads of the standard set and the identification of the single controllers, byte for byte;
// and the hello of a machine that wants a library route.
#include <gtest/gtest.h>

#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Family;
using sim::FaultKind;

// Sends the identity requests E6, 0F, 10, FA and FB to simulated machines of several families and
// compares whole reply frames. The parameterised fixtures build the machine from the case's
// family, and its type where the case has one, before the test body runs. Other tests change
// machine.State().identity first, and the next answer shows the change because it is built from
// that state. Exchange drops earlier arrivals, sends, and lets 100 ms of virtual time pass, so an
// empty result means silence in that window. The route tests also depend on the time between two
// hellos, so the order of Exchange and Run matters there.
constexpr const char* kHello = "AA 01 E6 6D";

// One family in one mode. inBootLoader decides whether E9 is sent before the hello, and status is
// the byte expected right after the echoed E6.
struct GreetingCase {
    const char* name;
    Family family;
    bool inBootLoader;
    std::uint8_t status;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failure would show the raw bytes of the case instead of its name.
void PrintTo(const GreetingCase& c, std::ostream* out) { *out << c.name; }

class SimGreetingTest : public SimMachineTest, public ::testing::WithParamInterface<GreetingCase> {
protected:
    // GetParam is static and googletest sets the parameter before it builds the fixture, so it can
    // already be used here, while the first base is still being constructed. The {} leaves the
    // line model off.
    SimGreetingTest() : SimMachineTest({}, GetParam().family) {}
};

TEST_P(SimGreetingTest, GreetsWithTheStatusOfItsKind) {
    // The answer to E9 is not checked. The next Exchange clears it before the hello goes out, so
    // it cannot mix with the greeting.
    if (GetParam().inBootLoader) Exchange(Frame("E9"));
    // The status is a number here, so the payload is built as bytes. Status 50 gives E6 32 and the
    // whole frame AA 02 E6 32 3A.
    EXPECT_EQ(Exchange(Hex(kHello)), Frame(Bytes{0xE6, GetParam().status}));
}

// The boot loader changes the status of two families: HybridModule goes from 1 to 11 and Stm32Head
// from 50 to 12. Standard greets with 1 in both modes, so its hello alone does not tell them
// apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimGreetingTest,
    ::testing::Values(GreetingCase{"Standard", Family::Standard, false, 1},
                      GreetingCase{"StandardBootLoader", Family::Standard, true, 1},
                      GreetingCase{"HybridModule", Family::HybridModule, false, 1},
                      GreetingCase{"HybridModuleBootLoader", Family::HybridModule, true, 11},
                      GreetingCase{"Stm32HeadWantsTheSecondLibrary", Family::Stm32Head, false, 50},
                      GreetingCase{"Stm32HeadBootLoader", Family::Stm32Head, true, 12},
                      GreetingCase{"Hybrid", Family::Hybrid, false, 1},
                      GreetingCase{"Compact", Family::Compact, false, 1},
                      GreetingCase{"DravlonWantsTheCanRoute", Family::Dravlon, false, 51},
                      GreetingCase{"Stm32CompactWantsTheCanRoute", Family::Stm32Compact, false,
                                   51}),
    testsupport::FallName());

TEST_F(SimMachineTest, GreetsWithAnyStatusATestSetsOrInjects) {
    // The machine passes the set status on unchanged, 7 included, which no family in the table
    // above greets with. The value stays in the state, so 7 is still set when the loop ends.
    for (std::uint8_t status : {1, 5, 10, 11, 12, 50, 51, 7}) {
        machine.State().identity.greetingStatus = status;
        EXPECT_EQ(Exchange(Hex(kHello)), Frame(Bytes{0xE6, status}));
    }
    // 230 is E6, the hello's command. The fault puts 02 in place of the 7 left by the loop, so an
    // injected status wins over the one in the state.
    machine.InjectFault({.kind = FaultKind::AnswerBusy, .command = 230});
    EXPECT_EQ(Exchange(Hex(kHello)), Frame("E6 02"));
}

// The short frames are written out with their checksums, because Frame computes its own with the
// simulator's ChecksumOf and would agree with a wrong one. For the hello, AA + 01 + E6 is 191 hex;
// adding the carry back gives 92, and its complement is 6D.
TEST_F(SimMachineTest, GreetsThenAnswersItsBusConfiguration) {
    EXPECT_EQ(Exchange(Hex(kHello)), Hex("AA 02 E6 01 6B"));
    EXPECT_EQ(Exchange(Hex("AA 01 0F 45")), Hex("AA 02 0F 01 43"));
    const Bytes answer = Exchange(Hex("AA 01 10 44"));
    // The length byte counts command, status, module count, ten pairs and four closing bytes: 1 +
    // 1 + 1 + 20 + 4 = 27. AA, the length byte itself and the checksum make it 30.
    ASSERT_EQ(answer.size(), 30u);  // A = 27
    EXPECT_EQ(answer, Frame("10 01 07 0F 35 06 10 11 21 02 53 08 23 04 14 05 14"
                            " 00 00 00 00 00 00 00 00 00 00"));
}

// The answer is written without its leading command byte 10, which the test adds. machineType
// comes back as the first of the four closing bytes, in hex: 171 is AB.
struct ConfigurationCase {
    const char* name;
    Family family;
    int machineType;
    // Status, module count, ten descriptor and version pairs, machine type, family byte, two
    // bytes nobody reads.
    const char* answer;
};

void PrintTo(const ConfigurationCase& c, std::ostream* out) { *out << c.name; }

class SimConfigurationTest : public SimMachineTest,
                             public ::testing::WithParamInterface<ConfigurationCase> {
protected:
    // The type goes in along with the family because it decides which modules the machine lists:
    // Standard has seven on type 0 but five on type 2.
    SimConfigurationTest() : SimMachineTest({}, GetParam().family, GetParam().machineType) {}
};

TEST_P(SimConfigurationTest, AnswersItsBusConfiguration) {
    EXPECT_EQ(Exchange(Frame("0F")), Frame("0F 01"));
    // The std::string is needed to join the two texts, since two char pointers cannot be added.
    EXPECT_EQ(Exchange(Frame("10")), Frame(std::string("10 ") + GetParam().answer));
}

// A Standard descriptor is variant x 16 + address: 2F on type 3 is variant 2 at address 15. With
// the factor 32 of the STM32 heads, 43 is variant 2 at address 3. The count byte equals the number
// of filled pairs, and the unused pairs up to ten are zero. A new case has to keep all three in
// step.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimConfigurationTest,
    ::testing::Values(
        // Standard: head at 15, accessory 6, drive 1 (variant 1 on type 0; head and drive 2 on
        // type 3), cleaning module 2, service module 8, lift modules 4 and 5.
        ConfigurationCase{"StandardType0", Family::Standard, 0,
                          "01 07 0F 35 06 10 11 21 02 53 08 23 04 14 05 14 00 00 00 00 00 00 "
                          "00 00 00 00"},
        ConfigurationCase{"StandardType1", Family::Standard, 1,
                          "01 06 0F 35 06 10 01 21 02 53 08 23 04 14 00 00 00 00 00 00 00 00 "
                          "01 00 00 00"},
        ConfigurationCase{"StandardType2", Family::Standard, 2,
                          "01 05 0F 35 06 10 01 21 02 53 08 23 00 00 00 00 00 00 00 00 00 00 "
                          "02 00 00 00"},
        ConfigurationCase{"StandardType3", Family::Standard, 3,
                          "01 07 2F 35 06 10 21 21 02 53 08 23 04 14 05 14 00 00 00 00 00 00 "
                          "03 00 00 00"},
        ConfigurationCase{"HybridModule", Family::HybridModule, 50,
                          "01 07 0F 12 01 20 03 21 04 21 05 53 0B 10 0D 23 00 00 00 00 00 00 "
                          "32 00 00 00"},
        // STM32 head: descriptor = variant x 32 + address, head at 1, family byte = kind x 16 + 5.
        ConfigurationCase{"Stm32HeadT350K", Family::Stm32Head, 150,
                          "01 06 01 21 03 14 05 53 07 12 08 12 0C 10 00 00 00 00 00 00 00 00 "
                          "96 15 00 00"},
        ConfigurationCase{"Stm32HeadT470K", Family::Stm32Head, 171,
                          "01 07 01 21 43 14 05 53 07 12 08 12 0A 10 06 53 00 00 00 00 00 00 "
                          "AB 15 00 00"},
        // Battery heads of the medium types: 102 has modules 1..5, 103 adds its charger 7,
        // 106 and 110 their lift module 6, 107 and 111 both.
        ConfigurationCase{"Stm32HeadBattery", Family::Stm32Head, 102,
                          "01 05 01 21 02 23 03 14 04 15 05 12 00 00 00 00 00 00 00 00 00 00 "
                          "66 25 00 00"},
        ConfigurationCase{"Stm32HeadBatteryWithCharger", Family::Stm32Head, 103,
                          "01 06 01 21 02 23 03 14 04 15 05 12 07 10 00 00 00 00 00 00 00 00 "
                          "67 25 00 00"},
        ConfigurationCase{"Stm32HeadBatteryWithLiftModule", Family::Stm32Head, 106,
                          "01 06 01 21 02 23 03 14 04 15 05 12 06 12 00 00 00 00 00 00 00 00 "
                          "6A 25 00 00"},
        ConfigurationCase{"Stm32HeadBatteryWithBoth", Family::Stm32Head, 107,
                          "01 07 01 21 02 23 03 14 04 15 05 12 06 12 07 10 00 00 00 00 00 00 "
                          "6B 25 00 00"},
        ConfigurationCase{"Stm32HeadBattery110", Family::Stm32Head, 110,
                          "01 06 01 21 02 23 03 14 04 15 05 12 06 12 00 00 00 00 00 00 00 00 "
                          "6E 25 00 00"},
        ConfigurationCase{"Stm32HeadBattery111", Family::Stm32Head, 111,
                          "01 07 01 21 02 23 03 14 04 15 05 12 06 12 07 10 00 00 00 00 00 00 "
                          "6F 25 00 00"},
        ConfigurationCase{"Stm32HeadT24KL", Family::Stm32Head, 160,
                          "01 06 01 21 02 23 03 14 04 15 05 12 07 10 00 00 00 00 00 00 00 00 "
                          "A0 25 00 00"},
        ConfigurationCase{"Stm32HeadCombustion", Family::Stm32Head, 100,
                          "01 05 01 21 02 23 03 14 04 15 05 12 00 00 00 00 00 00 00 00 00 00 "
                          "64 35 00 00"},
        ConfigurationCase{"Stm32HeadCombustionType99", Family::Stm32Head, 99,
                          "01 05 01 21 02 23 03 14 04 15 05 12 00 00 00 00 00 00 00 00 00 00 "
                          "63 35 00 00"}),
    testsupport::FallName());

// Replaces the built-in module lists to check the packing itself, with values at the edge of each
// descriptor layout.
TEST(SimConfigurationEncodingTest, EncodesSlotsAsItsFamilyDoesAndReportsAnyCount) {
    SimMachineRig head(Family::Stm32Head, 102);
    sim::BusConfiguration& stm32 = head.machine.State().identity.configuration;
    // Variant x 32 + address leaves five bits for the address and three for the variant. 3 x 32 +
    // 20 = 116 is 74, and 7 x 32 + 31 = 255 is FF, the largest pair that fits.
    stm32.slots = {{1, 0, 0x21}, {20, 3, 0x11}, {31, 7, 0x05}};
    // The reported count is sent as it stands, 0C, although three pairs follow. It changes neither
    // the pairs nor the length of the answer.
    stm32.reportedCount = 12;  // more than the ten slots of the answer
    EXPECT_EQ(head.Exchange(Frame("10")),
              Frame("10 01 0C 01 21 74 11 FF 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                    "66 25 00 00"));

    SimMachineRig standard(Family::Standard, 1);
    sim::BusConfiguration& nibbles = standard.machine.State().identity.configuration;
    // Here each half of the byte holds four bits: 15 x 16 + 15 is FF and 3 x 16 + 9 = 57 is 39. No
    // count is set, so the answer reports the two slots as 02.
    nibbles.slots = {{15, 15, 0x35}, {9, 3, 0x40}};
    nibbles.machineType = 4;  // a type the tool does not know
    EXPECT_EQ(standard.Exchange(Frame("10")),
              Frame("10 01 02 FF 35 39 40 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                    "04 00 00 00"));
}

// The answer leaves out the command byte FB. Entries fill from the front and unused ones are zero,
// so a single controller shows four bytes and then zeros.
struct IdentificationCase {
    const char* name;
    Family family;
    int machineType;
    // Status, one byte nobody reads, five entries of node, module type, machine code, version
    // (the compact controller: the "/D" flag and its head version in place of the fifth).
    const char* answer;
};

void PrintTo(const IdentificationCase& c, std::ostream* out) { *out << c.name; }

class SimIdentificationTest : public SimMachineTest,
                              public ::testing::WithParamInterface<IdentificationCase> {
protected:
    SimIdentificationTest() : SimMachineTest({}, GetParam().family, GetParam().machineType) {}
};

// Identification takes two requests: FA is answered with a bare status, and FB brings the data.
TEST_P(SimIdentificationTest, IdentifiesItself) {
    EXPECT_EQ(Exchange(Frame("FA")), Frame("FA 01"));
    const Bytes answer = Exchange(Frame("FB"));
    // Command, status, the unread byte and five entries of four bytes: 1 + 1 + 1 + 20 = 23, plus
    // AA, length and checksum.
    EXPECT_EQ(answer.size(), 26u);  // A = 23
    EXPECT_EQ(answer, Frame(std::string("FB ") + GetParam().answer));
}

// The Compact cases carry version 38 twice, in their first entry and as the last byte of the
// trailer. The Dravlon case with a charger is the one that fills a second entry, 02 07 01 35.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimIdentificationTest,
    ::testing::Values(
        IdentificationCase{"Hybrid", Family::Hybrid, 11,
                           "01 00 80 01 00 19 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        IdentificationCase{"CompactTV1318", Family::Compact, 20,
                           "01 00 01 0A 00 38 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 38"},
        IdentificationCase{"CompactTV1213", Family::Compact, 21,
                           "01 00 01 0A 01 38 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 38"},
        IdentificationCase{"DravlonT13N", Family::Dravlon, 30,
                           "01 00 01 0A 08 21 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        IdentificationCase{"DravlonT21F", Family::Dravlon, 34,
                           "01 00 01 0A 0B 21 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        IdentificationCase{"DravlonT310FWithCharger", Family::Dravlon, 35,
                           "01 00 01 0A 0C 21 02 07 01 35 00 00 00 00 00 00 00 00 00 00 00 00"},
        IdentificationCase{"Stm32Compact", Family::Stm32Compact, 40,
                           "01 00 01 0D 01 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}),
    testsupport::FallName());

// Each part sends FB without FA before it, so the simulator does not insist on that order.
TEST(SimIdentificationContentTest, CarriesWhatATestSets) {
    SimMachineRig hybrid(Family::Hybrid, 10);
    sim::Identification& two = hybrid.machine.State().identity.identification;
    // The all-zero third entry keeps its place: the fourth still starts after twelve entry bytes
    // instead of moving up. 128 is sent as 80.
    two.entries = {{128, 1, 0, 0x19}, {128, 2, 0, 0x12}, {0, 0, 0, 0}, {128, 3, 0, 0x13}};
    EXPECT_EQ(hybrid.Exchange(Frame("FB")),
              Frame("FB 01 00 80 01 00 19 80 02 00 12 00 00 00 00 80 03 00 13 00 00 00 00"));

    SimMachineRig compact(Family::Compact, 21);
    // The trailer sits in the last two bytes, so the flag and the version come out as 01 38 at the
    // end, however many entries stand before them.
    compact.machine.State().identity.identification.compact = sim::CompactTrailer{true, 0x38};
    // The entry is appended to the one this type already has and therefore lands in the second
    // place.
    compact.machine.State().identity.identification.entries.push_back({9, 9, 9, 9});
    EXPECT_EQ(compact.Exchange(Frame("FB")),
              Frame("FB 01 00 01 0A 01 38 09 09 09 09 00 00 00 00 00 00 00 00 00 00 01 38"));

    // Boot loaders that answer nothing but their module type.
    SimMachineRig dravlon(Family::Dravlon, 30);
    // Assigning the list replaces the built-in entry, so machine code and version go out as zero
    // and 01 0A remains.
    dravlon.machine.State().identity.identification.entries = {{1, 10, 0, 0}};
    EXPECT_EQ(dravlon.Exchange(Frame("FB")),
              Frame("FB 01 00 01 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
}

// A Standard machine refuses FA with status 20 (14 hex) but still answers FB with 02. The
// positions named below count from zero at the leading AA, so position 4 is the byte after the
// status.
TEST_F(SimMachineTest, HasNoIdentificationButItsServiceModuleAnswersBusy) {
    EXPECT_EQ(Exchange(Frame("FA")), Frame("FA 14"));
    // Position 4 = 1 (a service module answers), position 8 = its version.
    EXPECT_EQ(Exchange(Frame("FB")),
              Frame("FB 02 01 00 00 00 23 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    machine.State().identity.serviceModuleVersion = 0x52;
    EXPECT_EQ(Exchange(Frame("FB")),
              Frame("FB 02 01 00 00 00 52 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));

    // Without a service module the second step goes unanswered.
    machine.State().identity.serviceModuleVersion.reset();
    // Resetting the optional is different from version 0: it takes the answer away altogether, and
    // nothing arrives within the 100 ms of Exchange.
    EXPECT_TRUE(Exchange(Frame("FB")).empty());
}

// These two families give the same FA 14 as a Standard machine but stay silent on FB, with no
// service module to answer in their place.
TEST(SimIdentificationContentTest, HeadsOfTheStandardSetHaveNone) {
    for (Family family : {Family::HybridModule, Family::Stm32Head}) {
        SimMachineRig rig(family);
        EXPECT_EQ(rig.Exchange(Frame("FA")), Frame("FA 14"));
        EXPECT_TRUE(rig.Exchange(Frame("FB")).empty());
    }
}

// A machine that wants a library route, reached over one port for every route (machine-sim):
// the hello right after its route status comes over the route and is acknowledged; after a quiet
// line the next hello starts a new connection and gets the route status again.
struct RouteCase {
    // routeStatus is what the first hello gets. Once the route is in use the machine greets with 1
    // instead.
    Family family;
    std::uint8_t routeStatus;
};

void PrintTo(const RouteCase& c, std::ostream* out) {
    *out << sim::FamilyName(c.family) << " route status " << int(c.routeStatus);
}

class SimRouteGreetingTest : public SimMachineTest,
                             public ::testing::WithParamInterface<RouteCase> {
protected:
    SimRouteGreetingTest() : SimMachineTest({}, GetParam().family) {
        // Set after the machine is built, in place of its own quiet time, so that the waits in the
        // tests lie clearly on either side of 3000 ms.
        machine.State().identity.route.quietMs = 3000;
    }
    Bytes Answer(std::uint8_t status) { return Frame(Bytes{0xE6, status}); }
};

// Exchange itself takes 100 ms, so the hellos are 600, 2100 and 3600 ms apart. The last gap alone
// exceeds the 3000 ms, and it brings the route status back.
TEST_P(SimRouteGreetingTest, SecondHelloComesOverTheRouteUntilTheLineWasQuiet) {
    EXPECT_EQ(Exchange(Hex(kHello)), Answer(GetParam().routeStatus));
    Run(500);
    EXPECT_EQ(Exchange(Hex(kHello)), Answer(1));
    Run(2000);
    EXPECT_EQ(Exchange(Hex(kHello)), Answer(1));  // still the same connection
    Run(3500);
    EXPECT_EQ(Exchange(Hex(kHello)), Answer(GetParam().routeStatus));
}

// With quietMs at 0 a second hello does not count as coming over the route, so the route status
// repeats until something sets reached.
TEST_P(SimRouteGreetingTest, WithoutAQuietTimeOnlyTheMarkTells) {
    machine.State().identity.route.quietMs = 0;
    EXPECT_EQ(Exchange(Hex(kHello)), Answer(GetParam().routeStatus));
    EXPECT_EQ(Exchange(Hex(kHello)), Answer(GetParam().routeStatus));
    machine.State().identity.route.reached = true;
    EXPECT_EQ(Exchange(Hex(kHello)), Answer(1));
}

INSTANTIATE_TEST_SUITE_P(Routes, SimRouteGreetingTest,
                         ::testing::Values(RouteCase{Family::Stm32Head, 50},
                                           RouteCase{Family::Dravlon, 51},
                                           RouteCase{Family::Stm32Compact, 51}),
                         testsupport::FallName());

}  // namespace
}  // namespace simtest
