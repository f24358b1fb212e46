// The hybrid controller's editor against the simulated hybrid controller (node 128): the block
// read and written whole, service mode from software 19 on, entries that come back as typed
// (signed words, the rows scaled by word 30), a lost write that a second write sends again, and
// lists of 73, 74, 79 and 80 records.
#include "parameter/frm_hybrid_parameter.h"

#include <fstream>

#include "sim/fault.h"
#include "tests/parameter/single_editor_rig.h"
#include "tests/support/case_names.h"

namespace singletest {
namespace {

using parameter::Einzeleditor;
using parameter::hybridParameter;

constexpr std::uint8_t kKnoten = 128;

class HybridRig : public SingleRig {
public:
    explicit HybridRig(int software = 25) : SingleRig(sim::Family::Hybrid, 11) {
        sim::SetHeadSoftware(M(), static_cast<std::uint8_t>(software));
    }
    hybridParameter& E() { return A().Fenster<hybridParameter>(); }
    // Opens the editor; the missing default file is created after its notice.
    void Oeffnen() {
        SchliessenWenn(T(16, 6));
        Menue();
        ASSERT_TRUE(E().Visible());
    }
    int Wort(int i) {
        const platform::Bytes b =
            M().Module(kKnoten).Read8(static_cast<std::uint8_t>(16 + 2 * i), 2);
        return b[0] + 256 * b[1];
    }
    std::string Zelle(int r) { return E().Tabelle.TextMatrix(r + 1, 10); }
    // The writes of the service-mode word (2, 0 on; 0, 0 off).
    std::vector<int> Moduswoerter() const {
        std::vector<int> w;
        for (const auto& r : maschine.maschine.Requests())
            if ((r.command == 13 || r.command == 27) && r.data.size() >= 5 && r.data[1] == 2)
                w.push_back(r.data[3]);
        return w;
    }
    // The list of type 11 with `records` records (rows 0..records-1, the shipped ones first).
    void ListeMit(int records) {
        const std::string pfad =
            A().HostPfad(parameter::ListenPfad(P(), "Hybrid\\", "Parameter_ZW23_17"));
        std::ifstream ein(pfad, std::ios::binary);
        std::string zeile, text;
        int n = 0;
        while (n < records && std::getline(ein, zeile)) {
            text += zeile + "\n";
            ++n;
        }
        for (; n < records; ++n)
            text += std::to_string(n) + ";\"Wort\";3;\"\";\"1\";0;60000;1;;0;0;1\r\n";
        std::ofstream(pfad, std::ios::binary | std::ios::trunc) << text;
    }
};

struct ServiceFall {
    const char* name;
    int software;
    std::vector<int> moduswoerter;
    friend void PrintTo(const ServiceFall& f, std::ostream* os) { *os << f.name; }
};

class HybridServiceModeTest : public ::testing::TestWithParam<ServiceFall> {};

TEST_P(HybridServiceModeTest, TheBlockGoesOutWholeWithServiceModeFromSoftware19) {
    HybridRig r(GetParam().software);
    r.Verbinden();
    r.Oeffnen();
    EXPECT_EQ(r.E().Statuszeile.Caption(), r.T(18, 6));
    EXPECT_EQ(r.E().Statuszeile.BackColor(), Einzeleditor::kHellgruen);
    EXPECT_EQ(r.Lesungen(25), (std::vector<std::pair<int, int>>{{16, 156}}));
    r.M().ClearLogs();

    r.Eingeben(r.E(), 0, "1234");
    r.E().WriteMaschine.ClickByUser();
    EXPECT_EQ(r.E().Statuszeile.Caption(), r.T(21, 6));
    EXPECT_EQ(r.E().Statuszeile.BackColor(), Einzeleditor::kHellgruen);
    const std::vector<Schreibauftrag> w = r.Schreibauftraege();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].adresse, 16);
    EXPECT_EQ(w[0].daten.size(), 156u);
    EXPECT_EQ(r.Wort(0), 1234);
    EXPECT_EQ(r.Moduswoerter(), GetParam().moduswoerter);
}

INSTANTIATE_TEST_SUITE_P(Software, HybridServiceModeTest,
                         ::testing::Values(ServiceFall{"software 18", 18, {}},
                                           ServiceFall{"software 19", 19, {2, 0}}),
                         testsupport::FallName{});

class HybridEditorTest : public ::testing::Test, public HybridRig {};

// While the first opening's notice (no default file yet) stands, the editor's actions take no
// click; once it is answered the opening read has run and they are back.
TEST_F(HybridEditorTest, TheFirstOpeningsNoticeLocksTheActions) {
    Verbinden();
    std::vector<bool> frei;
    loop.When([this] { return BoxZeigt(T(16, 6)); },
              [this, &frei] {
                  for (ui::CommandButton* b : {&E().ReadMaschine, &E().ReadDatei, &E().ReadStandard,
                                               &E().WriteMaschine, &E().WriteDatei, &E().Abbruch})
                      frei.push_back(b->Enabled());
                  A().Fenster<shell::frmMeldung>().CloseByUser();
              });
    Menue();
    ASSERT_TRUE(E().Visible());
    EXPECT_EQ(frei, std::vector<bool>(6, false));
    EXPECT_TRUE(E().ReadMaschine.Enabled());
    EXPECT_TRUE(E().Abbruch.Enabled());
}

// -5 in the signed steering row (factor 0.1, -500..500) stores -50 as 65486; 50 in row 10 with
// word 30 = 10 stores 5. Both come back as typed after the write and a new read.
TEST_F(HybridEditorTest, EnteredValuesComeBackAsTyped) {
    Verbinden();
    Oeffnen();
    Eingeben(E(), 30, "10");
    Eingeben(E(), 10, "50");
    Eingeben(E(), 20, "-5");
    EXPECT_EQ(Editierung().WertUngueltig, kFalsch);
    EXPECT_EQ(P().abbilder.HybridWerte[20], 65486);
    EXPECT_EQ(P().abbilder.HybridWerte[10], 5);
    EXPECT_EQ(Zelle(20), "-5");
    EXPECT_EQ(Zelle(10), "50");
    E().WriteMaschine.ClickByUser();
    EXPECT_EQ(E().Statuszeile.Caption(), T(21, 6));
    EXPECT_EQ(Wort(20), 65486);
    EXPECT_EQ(Wort(10), 5);

    P().abbilder.HybridWerte[20] = 0;
    E().ReadMaschine.ClickByUser();
    EXPECT_EQ(Zelle(20), "-5");
    EXPECT_EQ(Zelle(10), "50");
}

// A typed text counts with its longest leading number: "12.." is 12.
TEST_F(HybridEditorTest, ATypedTextCountsWithItsLongestLeadingNumber) {
    Verbinden();
    Oeffnen();
    Eingeben(E(), 0, "12");
    ASSERT_EQ(Editierung().WertUngueltig, kFalsch);
    const auto zwoelf = P().abbilder.HybridWerte[0];
    Eingeben(E(), 0, "7");
    ASSERT_NE(P().abbilder.HybridWerte[0], zwoelf);
    Eingeben(E(), 0, "12..");
    EXPECT_EQ(Editierung().WertUngueltig, kFalsch);
    EXPECT_EQ(P().abbilder.HybridWerte[0], zwoelf);
    EXPECT_EQ(Zelle(0), "12");
}

TEST_F(HybridEditorTest, ValuesThatDoNotFitTheirRowAreRefused) {
    Verbinden();
    P().shell.SupervisorAktiv = kWahr;  // the read-only row takes the cursor
    Oeffnen();
    Eingeben(E(), 16, "5");  // read only
    EXPECT_EQ(Editierung().WertUngueltig, kWahr);
    EXPECT_EQ(E().Statuszeile.Caption(), T(19, 6));
    int escape = 27;
    E().Tabelle.HandleKeyDown(escape, 0);
    Eingeben(E(), 30, "0");  // below the list's minimum of 1
    EXPECT_EQ(Editierung().WertUngueltig, kWahr);
}

// The machine copy follows the machine: a write that was not acknowledged leaves it as read.
TEST_F(HybridEditorTest, AWriteNotAcknowledgedLeavesTheMachineCopyAsRead) {
    Verbinden();
    Oeffnen();
    const std::int32_t gelesen = P().abbilder.HybridWerteMaschine[0];
    Eingeben(E(), 0, "77");
    ASSERT_NE(gelesen, 77);
    M().InjectFault(
        {.kind = sim::FaultKind::AnswerRefused, .times = sim::kPersistent, .command = 28});
    // The link given up is told (the write's notice, then the lost-link message); the
    // technician closes the boxes.
    MeldungenQuittieren();
    E().WriteMaschine.ClickByUser();
    EXPECT_NE(E().Statuszeile.Caption(), T(21, 6));
    EXPECT_EQ(P().abbilder.HybridWerteMaschine[0], gelesen);
    EXPECT_NE(Wort(0), 77);
}

// 79 records: the 79th word is never read, so it is neither written nor takes an entry.
TEST_F(HybridEditorTest, ListsOf74To79RecordsAreTakenAndTheWriteStopsAtWord77) {
    Starten();
    ListeMit(79);
    Verbinden();
    Oeffnen();
    EXPECT_EQ(E().ListenZeilen, 79);
    Eingeben(E(), 1, "9");
    Eingeben(E(), 78, "9");  // Enter does not leave the last row: the write takes the entry
    M().ClearLogs();
    E().WriteMaschine.ClickByUser();
    EXPECT_EQ(Editierung().WertUngueltig, kWahr);
    EXPECT_TRUE(Schreibauftraege().empty());
    int escape = 27;
    E().Tabelle.HandleKeyDown(escape, 0);
    E().WriteMaschine.ClickByUser();
    ASSERT_EQ(Schreibauftraege().size(), 1u);
    EXPECT_EQ(Schreibauftraege()[0].daten.size(), 156u);
    EXPECT_EQ(Wort(1), 9);
}

struct ListenFall {
    const char* name;
    int records;
    bool gut;
    int gelesen;
    friend void PrintTo(const ListenFall& f, std::ostream* os) { *os << f.name; }
};

class HybridListTest : public ::testing::TestWithParam<ListenFall> {};

TEST_P(HybridListTest, NeedsAtLeast74RecordsAndReadsAtMost79) {
    HybridRig r;
    r.Starten();
    r.ListeMit(GetParam().records);
    r.Verbinden();
    bool gemeldet = false;
    r.loop.When([&r] { return r.BoxZeigt(r.T(15, 6)); },
                [&r, &gemeldet] {
                    gemeldet = true;
                    r.Box().CloseByUser();
                });
    r.Oeffnen();
    EXPECT_EQ(gemeldet, !GetParam().gut);
    if (GetParam().gut) {
        EXPECT_EQ(r.E().ListenZeilen, GetParam().gelesen);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, HybridListTest,
                         ::testing::Values(ListenFall{"73 records", 73, false, 0},
                                           ListenFall{"74 records", 74, true, 74},
                                           ListenFall{"80 records", 80, true, 79}),
                         testsupport::FallName{});

}  // namespace
}  // namespace singletest
