// The machine picture of the main window on the virtual clock: the cycle through every model
// while no machine is connected, the connected or simulated machine's picture, and the install
// tree's picture files.
#include "shell/machine_picture_cycle.h"

#include <fstream>

#include "platform/host_path.h"
#include "tests/shell/shell_fixture.h"

namespace {

class MachinePictureCycleTest : public ShellTest {
protected:
    // The picture file shown now, without its folder.
    std::string Bild() {
        const std::string pfad = Haupt().PictureMaschine[0].Picture();
        return pfad.substr(pfad.find_last_of('/') + 1);
    }
    std::string Maske() {
        const std::string pfad = Haupt().PictureMaschine[1].Picture();
        return pfad.substr(pfad.find_last_of('/') + 1);
    }
    void Tick() { loop.WaitFor(2000); }
};

TEST_F(MachinePictureCycleTest, WithoutAMachineEveryModelShowsInTurnEveryTwoSeconds) {
    Starten();
    const int reihe[] = {1,   2,   3,   10,  11,  12,  20,  21,  30,  31,  32,  34,
                         35,  40,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
                         110, 111, 112, 113, 114, 115, 150, 151, 160, 170, 0,   1};
    for (int typ : reihe) {
        SCOPED_TRACE(typ);
        Tick();
        ASSERT_NE(shell::MaschinenbildVon(typ), nullptr);
        EXPECT_EQ(Bild(), typ == 170 ? "tv470_150Pixel.jpg" : shell::MaschinenbildVon(typ)->bild);
        EXPECT_EQ(Maske(), shell::MaschinenbildVon(typ)->maske);
        const auto& ops = Haupt().DisplayMaschine.PaintOps();
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[0].file, Haupt().PictureMaschine[1].Picture());
        EXPECT_EQ(ops[0].rop, ui::RasterOp::MergePaint);
        EXPECT_EQ(ops[1].file, Haupt().PictureMaschine[0].Picture());
        EXPECT_EQ(ops[1].rop, ui::RasterOp::SrcAnd);
    }
}

TEST_F(MachinePictureCycleTest, TheSteppingRule) {
    const std::pair<int, int> schritte[] = {
        {0, 1},   {3, 10},   {12, 20},   {21, 30},   {32, 33},   {33, 34},
        {35, 40}, {40, 100}, {114, 115}, {115, 150}, {151, 160}, {160, 170},
        {170, 0}, {171, 0},  {50, 51},   {99, 100},  {200, 0}};
    for (auto [von, nach] : schritte)
        EXPECT_EQ(shell::NaechsterBildZyklusTyp(static_cast<std::uint8_t>(von)), nach) << von;
}

TEST_F(MachinePictureCycleTest, TheSimulatedOrConnectedMachineKeepsItsPicture) {
    Starten();
    P().maschine.Steuerungsfamilie = 5;
    Haupt().mnuofflinemode.ClickByUser();
    ASSERT_EQ(P().maschine.Maschinentyp, 100);
    Tick();
    EXPECT_EQ(Bild(), "ZW270_260KJ_150.jpg");
    Tick();
    EXPECT_EQ(Bild(), "ZW270_260KJ_150.jpg");

    // Type 171 has no picture of its own: the pair loaded last is painted again.
    P().maschine.Maschinentyp = 171;
    Tick();
    EXPECT_EQ(Bild(), "ZW270_260KJ_150.jpg");
    EXPECT_EQ(Haupt().DisplayMaschine.PaintOps().size(), 2u);
    EXPECT_EQ(Haupt().BildZyklusTyp, 171);
    P().maschine.Maschinentyp = 33;
    Tick();
    EXPECT_EQ(Bild(), "ZW270_260KJ_150.jpg");

    // Without the mode and with the channel closed the cycle goes on from the type shown.
    P().maschine.Maschinentyp = 32;
    Tick();
    EXPECT_EQ(Bild(), "t17f.jpg");
    Haupt().mnuofflinemode.ClickByUser();
    Tick();
    EXPECT_EQ(Bild(), "t21f.jpg");
}

// A connected machine's picture stands: the ticks after the one that painted it find the
// boxes and the picture folder as they were and ask for no new picture (the boxes keep their
// stamps). A box another writer cleared, or a change of the folder, has the next tick paint
// the pair again.
TEST_F(MachinePictureCycleTest, AConnectedMachinesPictureIsPaintedOnceWhileItStands) {
    Starten();
    P().maschine.Steuerungsfamilie = 5;
    Haupt().mnuofflinemode.ClickByUser();
    Tick();
    ASSERT_EQ(Bild(), "ZW270_260KJ_150.jpg");
    ui::PictureBox& anzeige = Haupt().DisplayMaschine;
    auto gemalt = [&] { return anzeige.PaintOps().size() == 2u; };
    ASSERT_TRUE(gemalt());
    std::uint64_t stand = anzeige.Version();
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(anzeige.Version(), stand);

    anzeige.Cls();
    Tick();
    EXPECT_TRUE(gemalt()) << "a cleared box painted again";
    stand = anzeige.Version();
    Tick();
    EXPECT_EQ(anzeige.Version(), stand);

    std::ofstream(Wurzel() / "Grafik/Maschinen/neu.jpg") << "x";
    Tick();
    EXPECT_GT(anzeige.Version(), stand) << "the folder changed";
    EXPECT_TRUE(gemalt());
    EXPECT_EQ(Bild(), "ZW270_260KJ_150.jpg");
    stand = anzeige.Version();
    Tick();
    EXPECT_EQ(anzeige.Version(), stand);

    // Off again: the cycle goes on from the type shown.
    Haupt().mnuofflinemode.ClickByUser();
    Tick();
    EXPECT_GT(anzeige.Version(), stand);
}

TEST_F(MachinePictureCycleTest, AMissingPictureKeepsThePreviousPair) {
    std::filesystem::remove(Wurzel() / "Grafik/Maschinen/dorvanix_150PixelMask.jpg");
    Starten();
    const std::string vorher = Bild();
    Tick();  // type 1, whose mask is missing
    EXPECT_EQ(Haupt().BildZyklusTyp, 1);
    EXPECT_EQ(Bild(), vorher);
    Tick();
    EXPECT_EQ(Bild(), "zw310_350_150Pixel.jpg");
}

// The install tree in the repository holds every picture and icon the main window names.
TEST(MachinePicturesTest, TheInstallTreeHoldsEveryFileTheTablesName) {
    const platform::HostEnv env(std::filesystem::path(ZORVIK_SOURCE_DIR) / "data");
    const std::string maschinen = "C:\\Quorvell\\Zorvik_Service\\Grafik\\Maschinen\\";
    const std::string grafik = "C:\\Quorvell\\Zorvik_Service\\Grafik\\";
    std::vector<std::string> dateien;
    for (const shell::Maschinenbild& paar : shell::AlleMaschinenbilder()) {
        dateien.push_back(maschinen + paar.bild);
        dateien.push_back(maschinen + paar.maske);
    }
    for (const char* datei : {"ni_user.ico", "diamond.ICO", "Icon.ICO", "on.jpg", "off.jpg"})
        dateien.push_back(grafik + datei);
    for (const std::string& datei : dateien)
        EXPECT_TRUE(std::filesystem::is_regular_file(platform::HostPath(env, datei))) << datei;
    EXPECT_FALSE(std::filesystem::exists(platform::HostPath(env, grafik + "i_user.ico")));
}

}  // namespace
