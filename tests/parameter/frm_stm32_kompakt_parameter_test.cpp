// The STM32 compact editor against the simulated STM32 compact controller (node 1): service mode
// before every write, the two 64-byte writes per route, a controller that never reports service
// mode, and lists of 128 and 129 lines.
#include "parameter/frm_stm32_kompakt_parameter.h"

#include <fstream>

#include "tests/parameter/single_editor_rig.h"
#include "tests/support/case_names.h"

namespace singletest {
namespace {

using parameter::Einzeleditor;
using parameter::STM32_Kompakt_Parameter;

// Runs the STM32 compact editor against a simulated controller of type 40 and checks what it
// reads, what it writes and when it asks for service mode. Verbinden connects and Oeffnen goes
// through the menu; the tests then change KompaktWerte and click WriteMaschine. A service-mode
// request is itself a write, so Moduswoerter picks those out of the request log, while
// Schreibauftraege gives the parameter blocks. The route test runs over serial and CAN, the others
// over the serial route.
class Stm32Rig : public SingleRig {
public:
    explicit Stm32Rig(bool can = false) : SingleRig(sim::Family::Stm32Compact, 40) {
        if (!can) sim::AskForNoRoute(M());
    }
    STM32_Kompakt_Parameter& E() { return A().Fenster<STM32_Kompakt_Parameter>(); }
    void Oeffnen() {
        SchliessenWenn(T(15, 6));  // no default image ships
        Menue();
        ASSERT_TRUE(E().Visible());
    }
    // The writes of the service-mode word, by its first byte.
    std::vector<int> Moduswoerter() const {
        std::vector<int> w;
        for (const auto& r : maschine.maschine.Requests()) {
            // Command 13 has a one-byte address, here 2, so the first value follows the count at
            // index 3. The size is tested before the bytes are touched.
            if (r.command == 13 && r.data.size() >= 4 && r.data[1] == 2) w.push_back(r.data[3]);
            // Command 11 has a two-byte address, 2 and 0 for address 2, which moves the first
            // value to index 4.
            if (r.command == 11 && r.data.size() >= 5 && r.data[1] == 2 && r.data[2] == 0)
                w.push_back(r.data[4]);
        }
        return w;
    }
};

struct Stm32RoutenFall {
    const char* name;
    bool can;
    int lesebefehl;
    int schreibbefehl;
    friend void PrintTo(const Stm32RoutenFall& f, std::ostream* os) { *os << f.name; }
};

// The rig is no base class here: its constructor needs the route, so the test body builds it from
// the parameter.
class Stm32RouteTest : public ::testing::TestWithParam<Stm32RoutenFall> {};

TEST_P(Stm32RouteTest, WritesTwo64ByteBlocksInServiceMode) {
    Stm32Rig r(GetParam().can);
    r.Verbinden();
    EXPECT_EQ(r.P().verbindung.CanAktiv, GetParam().can ? kWahr : kFalsch);
    EXPECT_EQ(r.P().maschine.Steuerungsfamilie, 6);
    EXPECT_EQ(r.P().maschine.Maschinentyp, 40);
    r.Oeffnen();
    // Two reads of 64 bytes, at 16 and at 80, cover addresses 16 to 143, which makes the 128 list
    // lines checked next.
    EXPECT_EQ(r.Lesungen(GetParam().lesebefehl),
              (std::vector<std::pair<int, int>>{{16, 64}, {80, 64}}));
    EXPECT_EQ(r.E().ListenZeilen, 128);
    EXPECT_EQ(r.E().Tabelle.Rows(), 130);
    r.M().ClearLogs();
    // Flipping one bit makes the byte differ from the machine's, whatever value was read.
    r.P().abbilder.KompaktWerte[100] ^= 0x01;
    r.E().WriteMaschine.ClickByUser();
    EXPECT_EQ(r.E().Statuszeile.Caption(), r.T(21, 6));
    const std::vector<Schreibauftrag> w = r.Schreibauftraege();
    // One changed byte still sends both blocks.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].befehl, GetParam().schreibbefehl);
    EXPECT_EQ(w[0].adresse, 16);
    EXPECT_EQ(w[1].adresse, 80);
    EXPECT_EQ(w[1].daten.size(), 64u);
    // Value i lies at address 16 + i, so value 100 is found at 116, inside the second block.
    EXPECT_EQ(r.M().Module(1).Read8(116, 1)[0], r.P().abbilder.KompaktWerte[100]);
    EXPECT_EQ(r.P().modus.ServiceModusAktiv, kWahr);  // left only when the window closes
}

INSTANTIATE_TEST_SUITE_P(Routes, Stm32RouteTest,
                         ::testing::Values(Stm32RoutenFall{"serial", false, 7, 13},
                                           Stm32RoutenFall{"CAN", true, 29, 11}),
                         testsupport::FallName{});

class Stm32CompactEditorTest : public ::testing::Test, public Stm32Rig {};

TEST_F(Stm32CompactEditorTest, ServiceModeComesFirstEvenWithNothingToWrite) {
    Verbinden();
    Oeffnen();
    M().ClearLogs();
    E().WriteMaschine.ClickByUser();
    // The request for service mode goes out before the comparison, so it is logged once although
    // no value has changed.
    EXPECT_EQ(Moduswoerter(), std::vector<int>{2});
    EXPECT_EQ(Schreibauftraege().size(), 0u);
    EXPECT_EQ(E().Statuszeile.Caption(), T(22, 6));
}

TEST_F(Stm32CompactEditorTest, AControllerThatNeverReportsServiceModeGetsNothing) {
    sim::IgnoreServiceModeRequests(M());
    Verbinden();
    Oeffnen();
    // The changed byte gives the editor something to write, so the empty list of writes below must
    // come from the missing service mode.
    P().abbilder.KompaktWerte[0] ^= 0x01;
    M().ClearLogs();
    const std::int64_t start = Now();
    E().WriteMaschine.ClickByUser();
    // The editor waits at least ten seconds before it gives up; the bound of 5000 in the Abbruch
    // test counts on that.
    EXPECT_GE(Now() - start, 10000);
    EXPECT_EQ(E().Statuszeile.Caption(), T(29, 6));
    EXPECT_EQ(E().Statuszeile.BackColor(), Einzeleditor::kHellrot);
    EXPECT_EQ(Schreibauftraege().size(), 0u);
}

TEST_F(Stm32CompactEditorTest, AbbruchEndsTheWaitForServiceModeAndKeepsTheWindow) {
    sim::IgnoreServiceModeRequests(M());
    Verbinden();
    Oeffnen();
    const std::int64_t start = Now();
    loop.When([this] { return E().WartetAufServicemodus; }, [this] { E().Abbruch.ClickByUser(); });
    E().WriteMaschine.ClickByUser();
    EXPECT_LT(Now() - start, 5000);
    EXPECT_TRUE(E().Visible());
    EXPECT_TRUE(E().ReadDatei.Enabled());
    EXPECT_FALSE(E().VorgangLaeuft);
    EXPECT_EQ(Schreibauftraege().size(), 0u);
}

TEST_F(Stm32CompactEditorTest, AListOf128LinesIsRefused) {
    // The program is started first, without a connection, so that the list can be shortened before
    // the editor reads it.
    Starten();
    const std::string pfad =
        A().HostPfad(parameter::ListenPfad(P(), "Kompakt_STM32\\", "Parameter_TV1216"));
    std::ifstream ein(pfad, std::ios::binary);
    std::string zeile, text;
    // The count is tested before getline, so the loop stops after 128 lines. In binary mode
    // getline drops just the '\n', which is put back, so the kept lines stay as they were.
    for (int n = 0; n < 128 && std::getline(ein, zeile); ++n) text += zeile + "\n";
    ein.close();
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << text;
    Verbinden();
    int gemeldet = 0;  // the default file, then the list
    // Both notices carry the same text. The second watch is set only after the first box has been
    // closed, so one box cannot be counted twice.
    loop.When([this] { return BoxZeigt(T(15, 6)); },
              [this, &gemeldet] {
                  ++gemeldet;
                  Box().CloseByUser();
                  loop.When([this] { return BoxZeigt(T(15, 6)); },
                            [this, &gemeldet] {
                                ++gemeldet;
                                Box().CloseByUser();
                            });
              });
    // Oeffnen is not used because it would set its own closing of the same box and disturb the
    // count.
    Menue();
    EXPECT_TRUE(E().Visible());
    EXPECT_EQ(gemeldet, 2);
    // The refused list still leaves its count, one less than its 128 records; a full list of 129
    // gives 128.
    EXPECT_EQ(E().ListenZeilen, 127);
}

}  // namespace
}  // namespace singletest
