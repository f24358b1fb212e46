// The compact controller's editor against the simulated compact controller (node 1): the area
// read at once with its checksum, only the changed blocks written, the technician's prompts
// around a write of an older controller, the defaults written into an empty default file, and a
// block lost in the middle of a write that the next write sends again.
#include "parameter/frm_kompakt_parameter.h"

#include <filesystem>
#include <fstream>

#include "sim/fault.h"
#include "sim/modes.h"
#include "tests/parameter/single_editor_rig.h"

namespace singletest {
namespace {

using parameter::Einzeleditor;
using parameter::kompaktParameter;

class KompaktRig : public SingleRig {
public:
    KompaktRig(int typ, int software) : SingleRig(sim::Family::Compact, typ) {
        sim::SetHeadSoftware(M(), static_cast<std::uint8_t>(software));
    }
    kompaktParameter& E() { return A().Fenster<kompaktParameter>(); }
    void Oeffnen() {
        SchliessenWenn(T(16, 6));
        Menue();
        ASSERT_TRUE(E().Visible());
    }
};

class KompaktEditorTest : public ::testing::Test {};

TEST_F(KompaktEditorTest, Type21ReadsItsAreaOnceWithTheChecksumAt42) {
    KompaktRig r(21, 40);
    r.Verbinden();
    r.Oeffnen();
    EXPECT_EQ(r.Lesungen(7), (std::vector<std::pair<int, int>>{{16, 85}}));
    EXPECT_EQ(r.E().Statuszeile.Caption(), r.T(18, 6));
    EXPECT_EQ(r.P().abbilder.KompaktWerte[42], r.M().Module(1).Read8(58, 1)[0]);
    EXPECT_EQ(r.P().abbilder.ParameterGueltig[1], kWahr);
}

// Software 32: the technician switches service mode, prompted before the first block sent and
// after the write; the window cannot be closed meanwhile.
TEST_F(KompaktEditorTest, OnlyTheChangedBlockGoesOutBetweenBothPrompts) {
    KompaktRig r(20, 32);
    r.Verbinden();
    r.Oeffnen();
    r.M().ClearLogs();
    r.P().abbilder.KompaktWerte[60] ^= 0x01;
    std::size_t vorDemErsten = 99, vorDemZweiten = 99;
    bool schliessbar = true;
    r.loop.When([&] { return r.BoxZeigt(r.T(2, 14)); },
                [&] {
                    vorDemErsten = r.Schreibauftraege().size();
                    r.E().Unload();
                    schliessbar = !r.E().Visible();
                    r.Box().Button[0].ClickByUser();
                });
    r.loop.When([&] { return r.BoxZeigt(r.T(1, 14)); },
                [&] {
                    vorDemZweiten = r.Schreibauftraege().size();
                    r.Box().Button[0].ClickByUser();
                });
    r.E().WriteMaschine.ClickByUser();
    EXPECT_EQ(vorDemErsten, 0u);
    EXPECT_EQ(vorDemZweiten, 1u);
    EXPECT_FALSE(schliessbar);
    const std::vector<Schreibauftrag> w = r.Schreibauftraege();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].adresse, 74);
    EXPECT_EQ(w[0].daten.size(), 8u);
    EXPECT_EQ(r.E().Statuszeile.Caption(), r.T(21, 6));
    EXPECT_FALSE(r.E().HinweisOffen);
}

TEST_F(KompaktEditorTest, NothingChangedSendsNothing) {
    KompaktRig r(20, 40);
    r.Verbinden();
    r.Oeffnen();
    r.M().ClearLogs();
    r.E().WriteMaschine.ClickByUser();
    EXPECT_EQ(r.Schreibauftraege().size(), 0u);
    EXPECT_EQ(r.E().Statuszeile.Caption(), r.T(22, 6));
}

TEST_F(KompaktEditorTest, AnEmptyDefaultFileGetsTheBuiltInDefaults) {
    KompaktRig r(20, 40);
    r.Starten();
    const std::string datei = r.Maschinendatei("kompakt\\tv13_18\\modulparameter\\standard.tv1318");
    std::filesystem::create_directories(std::filesystem::path(datei).parent_path());
    std::ofstream(datei, std::ios::binary | std::ios::trunc).close();
    r.Verbinden();
    r.Oeffnen();
    ASSERT_EQ(std::filesystem::file_size(datei), 32u);
    std::ifstream ein(datei, std::ios::binary);
    std::vector<char> bytes(32);
    ein.read(bytes.data(), 32);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), 10);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[1]), 100);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[27]), 170);
    // The next load takes the file without a notice.
    r.E().ReadStandard.ClickByUser();
    EXPECT_FALSE(r.BoxZeigt(r.T(16, 6)));
    EXPECT_EQ(r.P().abbilder.KompaktWerte[27], 170);
}

// Abbruch once block 1 was acknowledged: the write goes on to block 4, so the controller holds
// both changes as (21, 6) then says, and leaves service mode; the next write finds nothing to
// send.
TEST_F(KompaktEditorTest, AbbruchAfterTheFirstBlockWritesTheChangedBlocksToTheEnd) {
    KompaktRig r(20, 40);
    r.Verbinden();
    r.Oeffnen();
    r.P().abbilder.KompaktWerte[0] ^= 0x01;
    r.P().abbilder.KompaktWerte[60] ^= 0x01;
    r.M().ClearLogs();
    r.loop.When([&r] { return r.Schreibauftraege().size() == 1; },
                [&r] { r.E().Abbruch.ClickByUser(); });
    r.E().WriteMaschine.ClickByUser();
    const std::vector<Schreibauftrag> w = r.Schreibauftraege();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[1].adresse, 74);
    EXPECT_EQ(r.E().Statuszeile.Caption(), r.T(21, 6));
    EXPECT_EQ(r.E().Statuszeile.BackColor(), Einzeleditor::kHellgruen);
    EXPECT_TRUE(r.E().Visible());
    EXPECT_EQ(r.M().Module(1).Read8(16, 1)[0], r.P().abbilder.KompaktWerte[0]);
    EXPECT_EQ(r.M().Module(1).Read8(76, 1)[0], r.P().abbilder.KompaktWerte[60]);
    EXPECT_EQ(sim::mode::Bits(r.M()) & sim::mode::kService, 0);
    r.M().ClearLogs();
    r.E().WriteMaschine.ClickByUser();
    EXPECT_TRUE(r.Schreibauftraege().empty());
    EXPECT_EQ(r.E().Statuszeile.Caption(), r.T(22, 6));
}

}  // namespace
}  // namespace singletest
