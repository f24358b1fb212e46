// The real program against machine-sim (an STM32 head of type 107) on a pseudo-terminal linked
// as COM1, over the second library's route, in real time: the add-on window's four rows with the
// charger's battery preselected, another battery activated, and the charger holding it when the
// window reads it again. Every wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "addons/addons_windows.h"
#include "addons/stm32_addon_kinds.h"
#include "sim/stm32_head_addons.h"
#include "tests/addons/stm32_addon_rig.h"
#include "tests/shell/real_program.h"
#include "tests/support/real_loop_turns.h"

namespace {

TEST(Stm32AddonsEndToEndTest, Type107PreselectsTheChargersBatteryAndKeepsTheActivatedOne) {
    endtoend::EchtesProgramm programm({"--com", "1", "--family", "stm32head", "--type", "107"});
    ASSERT_TRUE(programm.bereit);
    addons::AddonsFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::Anwendung& a = programm.anwendung;
    state::Programm& p = a.P();
    // Bounds the whole run at 40 s of real time. It is cancelled at the end, once the last window
    // is closed.
    const auto notbremse = programm.NotbremseSetzen(40000);
    const auto sim = sim::SampleChargerBatteryBlock();
    std::vector<std::uint8_t> anderer(32);
    // The largest value is 3 * 31 = 93. Bytes 25 and 26 would be 75 and 78, so they are
    // overwritten with 8 and 0 to match the code of the record.
    for (std::size_t i = 0; i < anderer.size(); ++i) anderer[i] = static_cast<std::uint8_t>(3 * i);
    anderer[25] = 8;
    anderer[26] = 0;
    const std::filesystem::path tabelle =
        a.HostPfad(p.pfade.MaschinendatenPfad + "Modul_STM32\\BatterieLademodulDAV_Parameter.txt");
    // An output stream does not create missing folders.
    std::filesystem::create_directories(tabelle.parent_path());
    // The first record carries the simulated charger's own block, which is why position 0 is
    // expected as the preselection later on.
    std::string inhalt = addontest::Ladesatz(4, "SAMPLE SIM", {sim.begin(), sim.end()}) +
                         addontest::Ladesatz(8, "SAMPLE OTHER", anderer);
    // These spare records bring the table to five; a table with too few records is rejected as
    // invalid.
    for (int r = 0; r < 3; ++r)
        inhalt += addontest::Ladesatz(9, "SAMPLE SPARE " + std::to_string(r),
                                      std::vector<std::uint8_t>(32, static_cast<std::uint8_t>(r)));
    // The temporary stream is closed at the end of this statement, so the table is complete on
    // disk before the connection is made.
    std::ofstream(tabelle, std::ios::binary) << inhalt;

    shell::frmService& f = a.Fenster<shell::frmService>();
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);
    // Being online is not enough: the machine type is checked only after the bus configuration has
    // become valid, for which 10 s are allowed.
    testsupport::TurnsUntil(
        programm.schleife, [&] { return p.module.BuskonfigGueltig == state::kWahr; },
        std::chrono::seconds(10));
    ASSERT_EQ(p.maschine.Maschinentyp, 107);

    auto& w = a.Fenster<addons::M_KopfSTM32_Addons>();
    f.mnuAddons.ClickByUser();
    ASSERT_TRUE(w.Visible());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(w.Frameaddon[i].Visible()) << i;
    EXPECT_EQ(w.ComboAddon[0].ListIndex(), 0);
    w.ComboAddon[0].SelectItemByUser(1);
    w.CommandAktivieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), p.texte.Texte[3][15]);

    w.CommandAbbruch.ClickByUser();
    // The pending command has to be finished before the window is opened again and reads the
    // charger.
    programm.schleife.WaitUntil([&] { return p.postfach.Kommando == 0; });
    f.mnuAddons.ClickByUser();
    ASSERT_TRUE(w.Visible());
    EXPECT_EQ(w.ComboAddon[0].ListIndex(), 1) << "the charger holds the activated battery";
    w.CommandAbbruch.ClickByUser();
    programm.schleife.Cancel(notbremse);
    programm.sim.Stop();
}

}  // namespace
