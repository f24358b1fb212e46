// The STM32 head's factory-parameter window in the offline test mode: two drives of one variant
// share an archive name, so only the first of them is archived or loaded in a run.
#include <gtest/gtest.h>

#include "comm/checksum.h"
#include "factory/frm_m_kopf_stm32_werkparameter.h"
#include "tests/factory/factory_rig.h"

namespace {

using factory::Werkparameterfenster;

// Starts the program on a simulated STM32 head of type 150 and writes the machine and module state
// by hand, so a test only has to change the fields it is about. The tests then open the parameter
// window, click its buttons and read back its lines, its status and the state it filled.
class Stm32OfflineFactoryTest : public ::testing::Test, public werktest::WerkRig {
protected:
    Stm32OfflineFactoryTest() : WerkHelfer(sim::Family::Stm32Head, 150) {}
    void SetUp() override {
        A().Start();
        state::Programm& p = P();
        p.verbindung.OfflineTestmode = state::kWahr;
        p.maschine.Maschinentyp = 150;
        p.maschine.KopfUntertyp = 1;
        p.maschine.TypGruppeT350K = state::kWahr;
        // The modules at addresses 3 and 4 both get variant 1 below, which is what makes their
        // archive names collide.
        for (std::size_t a : {1, 3, 4}) p.module.ModulVorhanden[a] = state::kWahr;
        p.module.ModulVarianteNachAdresse[3] = 1;
        p.module.ModulVarianteNachAdresse[4] = 1;
    }
};

TEST_F(Stm32OfflineFactoryTest, TwoDrivesOfOneVariantLoadOnlyTheFirstFromTheirSharedFile) {
    const auto ordner = home.path() /
                        "drive_c/Quorvell/Zorvik_Service/maschinendaten/Modul_STM32/T350K/"
                        "modulparameter/T350K/Z1";
    // Sound files: each block with its checksum byte, so that nothing is asked before the load.
    const auto block = [](std::size_t n, std::uint8_t b) {
        platform::Bytes bytes(n, b);
        // The sum is taken over the n fill bytes before it is appended, so block(263, 0x01) gives
        // a file of 264 bytes and block(32, 0x02) one of 33.
        bytes.push_back(comm::PruefsummeUeber(bytes));
        return std::string(bytes.begin(), bytes.end());
    };
    home.Put(Relativ(ordner / "archiv.Stm32_Modul"), block(263, 0x01));
    home.Put(Relativ(ordner / "archiv.fahr"), block(32, 0x02));
    auto& w = Oeffnen<factory::M_KopfSTM32_Werkparameter>();
    // The answer to the folder chooser has to be set up before the click that opens it. It takes
    // the parent folder and the entry name separately, here T350K and Z1.
    OrdnerNehmen(ordner.parent_path(), "Z1");
    w.Command[1].ClickByUser();
    const auto z = Zeilen(w);
    // Stops the test here on a wrong count, since the checks below index up to z[2].
    ASSERT_EQ(z.size(), 3u);
    const std::string anfang = T(2, 16) + " " + T(3, 16) + " " + T(2, 2);
    EXPECT_EQ(z[1], anfang + " " + T(6, 16));
    // The second drive still gets its own line, marked with -2 and ending in text 7 instead of
    // text 6.
    EXPECT_EQ(z[2], anfang + "-2 " + T(7, 16));
    // The second index is the module address. Address 3 holds the file's fill byte 0x02, while
    // address 4 keeps 0 because the shared file was not loaded a second time.
    EXPECT_EQ(P().abbilder.ParameterWerte[0][3], 2);
    EXPECT_EQ(P().abbilder.ParameterWerte[0][4], 0);
    EXPECT_EQ(w.Statuszeile.Caption(), T(14, 16));
}

// The second library learns one list per module address, by head kind, type and type group:
// all 18 rows of the index, each where it applies, in the order of the index.
TEST_F(Stm32OfflineFactoryTest, TheParameterIndexHandsEachAddressItsList) {
    struct Fall {
        int typ;
        std::uint8_t art;
        // A pointer to member, so that each row names the one group flag the loop sets.
        state::VbBool state::Maschinenidentitaet::*gruppe;
        std::vector<std::pair<int, std::string>> listen;  // address, folder and list name
    };
    using M = state::Maschinenidentitaet;
    const std::string kopf = "Modul_STM32\\Systemparameter_KopfCpuSTM32_";
    // Neighbouring rows differ in little on purpose: 150 and 151 only in the list for address 3,
    // and type 100 appears with kinds 3 and 4, where kind 4 gets no list at all.
    const Fall faelle[] = {
        {150, 1, &M::TypGruppeT350K,
         {{1, kopf + "T350K"}, {3, "module\\fahrmodulparameter"}, {5, "module\\cleanmodulparameter"},
          {7, "module\\hubmodulparameter"}, {8, "module\\hubmodulparameter"},
          {12, "module\\LademodulDAV_Parameter"}}},
        {151, 1, &M::TypGruppeT350K,
         {{1, kopf + "T350K"}, {3, "module\\DualPMFahrmodulParameter"},
          {5, "module\\cleanmodulparameter"}, {7, "module\\hubmodulparameter"},
          {8, "module\\hubmodulparameter"}, {12, "module\\LademodulDAV_Parameter"}}},
        {171, 1, &M::TypGruppeT470K,
         {{1, kopf + "T470K"}, {3, "module\\DozodozFahrmodulParameter"},
          {5, "module\\cleanmodulparameter"}, {6, "module\\cleanmodulparameter"},
          {7, "module\\hubmodulparameter"}, {8, "module\\hubmodulparameter"},
          {10, "module\\zubehoermodulparameter"}}},
        {103, 2, &M::TypGruppeZW_Medium,
         {{1, kopf + "MFM_Bat"}, {3, "Mfm\\MFM_Parameter_Fahr"}, {4, "Mfm\\MFM_Parameter_Clean_Bat"},
          {5, "Mfm\\MFM_Parameter_Hub_Bat"}, {6, "module\\hubmodulparameter"},
          {7, "module\\LademodulDAV_Parameter"}}},
        {160, 2, &M::TypGruppeT24KL,
         {{1, kopf + "T24KL"}, {3, "Mfm\\MFM_Parameter_Fahr"}, {4, "Mfm\\MFM_Parameter_Clean_Bat"},
          {5, "Mfm\\MFM_Parameter_Hub_Bat"}, {7, "module\\LademodulDAV_Parameter"}}},
        {105, 3, &M::TypGruppeZW_Medium,
         {{1, kopf + "MFM"}, {3, "Mfm\\MFM_Parameter_Power_Diesel"}, {4, "Mfm\\MFM_Parameter_Hub"},
          {5, "Mfm\\MFM_Parameter_Hub"}}},
        {113, 3, &M::TypGruppeZW_Medium,
         {{1, kopf + "MFM"}, {3, "Mfm\\MFM_Parameter_Power_LPG"}, {4, "Mfm\\MFM_Parameter_Hub"},
          {5, "Mfm\\MFM_Parameter_Hub"}}},
        {100, 3, &M::TypGruppeZW_Medium,
         {{1, kopf + "MFM"}, {3, "Mfm\\MFM_Parameter_Power"}, {4, "Mfm\\MFM_Parameter_Hub"},
          {5, "Mfm\\MFM_Parameter_Hub"}}},
        {100, 4, &M::TypGruppeZW_Medium, {}},
    };
    P().verbindung.QtrvAktiv = state::kWahr;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.typ << " kind " << int(f.art));
        M& m = P().maschine;
        // All rows share one program, so the flag of the row before, or the T350K flag from SetUp,
        // would otherwise stay set beside the new one.
        m.TypGruppeT350K = m.TypGruppeT470K = m.TypGruppeT24KL = m.TypGruppeZW_Medium =
            state::kFalsch;
        m.*f.gruppe = state::kWahr;
        m.Maschinentyp = static_cast<std::int16_t>(f.typ);
        m.KopfUntertyp = f.art;
        // Leaves only the calls made by the opening below. Without it the lists of earlier rows
        // would pile up and the count of one clear would fail from the second row on.
        qtrv.Log().Clear();
        auto& w = Oeffnen<factory::M_KopfSTM32_Werkparameter>();
        // The old index is dropped once per opening, even for the row that adds no list.
        EXPECT_EQ(qtrv.Log().Named("QTRV_Dll_ClearParameterIndex").size(), 1u);
        std::vector<std::pair<int, std::string>> gesehen;
        const std::string vorne =
            P().pfade.SprachPfad + P().sprache.SprachOrdner + "Parameterlisten\\";
        for (const auto& c : qtrv.Log().Named("QTRV_Dll_ExtendParameterIndex")) {
            const auto& bytes = std::get<std::vector<std::uint8_t>>(c.args[0]);
            std::string pfad(bytes.begin(), bytes.end());
            // The prefix and the ending are asserted first because the cut below goes by length
            // alone.
            ASSERT_EQ(pfad.rfind(vorne, 0), 0u) << pfad;
            ASSERT_TRUE(pfad.ends_with(".txt@")) << pfad;
            // The 5 is the length of ".txt@", so a path ending in "module\hubmodulparameter.txt@"
            // is left as "module\hubmodulparameter", the form used in the table.
            pfad = pfad.substr(vorne.size(), pfad.size() - vorne.size() - 5);
            gesehen.emplace_back(static_cast<int>(std::get<std::int64_t>(c.args[1])), pfad);
        }
        // Compares order as well as content, so a list handed over too early or twice also fails.
        EXPECT_EQ(gesehen, f.listen);
        w.Abbruch.ClickByUser();
        // The window must be unloaded here, so that the next row opens it anew instead of meeting
        // this one.
        ASSERT_FALSE(w.Loaded());
    }
}

// A head kind the window has no table for runs nothing: no chooser, no line, no final status.
TEST_F(Stm32OfflineFactoryTest, AnUnknownHeadKindRunsNothingAndShowsNoSuccess) {
    P().maschine.KopfUntertyp = 4;
    auto& w = Oeffnen<factory::M_KopfSTM32_Werkparameter>();
    // The status as it stands after opening is the baseline: none of the three buttons may change
    // it.
    const std::string status = w.Statuszeile.Caption();
    ASSERT_NE(status, T(10, 16));
    for (int befehl = 0; befehl < 3; ++befehl) {
        SCOPED_TRACE(befehl);
        OrdnerNehmen(home.path(), "");  // cancels a chooser that should not show
        w.Command[befehl].ClickByUser();
        EXPECT_FALSE(A().Erstellt<shell::File_SaveOpen>() &&
                     A().Fenster<shell::File_SaveOpen>().Visible());
        EXPECT_EQ(w.Statuszeile.Caption(), status);
        EXPECT_TRUE(Zeilen(w).empty());
        EXPECT_TRUE(w.Command[befehl].Enabled());
    }
    // Stricter than the check in the loop: after all three clicks the chooser must not even have
    // been created, visible or not.
    EXPECT_FALSE(A().Erstellt<shell::File_SaveOpen>());
}

}  // namespace
