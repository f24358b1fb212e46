// The STM32 head's factory-parameter window in the offline test mode: two drives of one variant
// share an archive name, so only the first of them is archived or loaded in a run.
#include <gtest/gtest.h>

#include "factory/frm_m_kopf_stm32_werkparameter.h"
#include "tests/factory/factory_rig.h"

namespace {

using factory::Werkparameterfenster;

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
        for (std::size_t a : {1, 3, 4}) p.module.ModulVorhanden[a] = state::kWahr;
        p.module.ModulVarianteNachAdresse[3] = 1;
        p.module.ModulVarianteNachAdresse[4] = 1;
    }
};

TEST_F(Stm32OfflineFactoryTest, TwoDrivesOfOneVariantLoadOnlyTheFirstFromTheirSharedFile) {
    const auto ordner = home.path() /
                        "drive_c/Quorvell/Zorvik_Service/maschinendaten/Modul_STM32/T350K/"
                        "modulparameter/T350K/Z1";
    home.Put(Relativ(ordner / "archiv.Stm32_Modul"), std::string(264, '\x01'));
    home.Put(Relativ(ordner / "archiv.fahr"), std::string(33, '\x02'));
    auto& w = Oeffnen<factory::M_KopfSTM32_Werkparameter>();
    OrdnerNehmen(ordner.parent_path(), "Z1");
    w.Command[1].ClickByUser();
    const auto z = Zeilen(w);
    ASSERT_EQ(z.size(), 3u);
    const std::string anfang = T(2, 16) + " " + T(3, 16) + " " + T(2, 2);
    EXPECT_EQ(z[1], anfang + " " + T(6, 16));
    EXPECT_EQ(z[2], anfang + "-2 " + T(7, 16));
    EXPECT_EQ(P().abbilder.ParameterWerte[0][3], 2);
    EXPECT_EQ(P().abbilder.ParameterWerte[0][4], 0);
    EXPECT_EQ(w.Statuszeile.Caption(), T(14, 16));
}

}  // namespace
