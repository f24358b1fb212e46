// A head download cut by a line that falls silent (a relay that drops everything from one block
// on): the program sees only its answer time-outs, no port error. Against the simulated machine
// on the virtual clock, for the standard head and the STM32 head: the notice of the cut (the
// lost-link text, "Block k/n", the controller holds no whole image) stands at the cut, before the
// lost-link message, until its OK, as it does for a pulled cable; the machine holds the blocks
// before the cut, in its boot loader, without the end block.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "firmware/frame/download_frame.h"
#include "firmware/standard/frm_software_update.h"
#include "firmware/stm32head/stm32_head_update.h"
#include "shell/frm_meldung.h"
#include "sim/block_checks.h"
#include "sim/block_commands.h"
#include "sim/boot_loader.h"
#include "sim/modes.h"
#include "tests/firmware/download_rig.h"
#include "tests/support/case_names.h"

namespace {

class SilentCutTest;

struct Stillfall {
    const char* name;
    sim::Family familie;
    // Connected, the image chosen and Start ready; the window that runs it.
    firmware::Downloadrahmen& (*vorbereiten)(SilentCutTest&);
    std::uint16_t ersteAdresse;  // the address of the image's first block
    int bloecke;                 // the blocks of the run, as the notice counts them
    friend void PrintTo(const Stillfall& f, std::ostream* os) { *os << f.name; }
};

class SilentCutTest : public ::testing::TestWithParam<Stillfall>, public testsupport::DownloadRig {
public:
    SilentCutTest() : DownloadRig(GetParam().familie) {
        // The STM32 head's blocks go at the download's tick: far more than the usual budget.
        loop.SetVirtualBudget(30 * 60 * 1000);
    }

    // The block on its way when the line falls silent, counted from 1: one in the middle.
    int Schnittblock() const { return GetParam().bloecke / 2; }
    std::uint32_t Adresse(int block) const {
        return static_cast<std::uint32_t>(GetParam().ersteAdresse + block - 1);
    }
    bool SchnittmeldungZeigt() {
        return A().Erstellt<shell::frmMeldung>() && A().Fenster<shell::frmMeldung>().Visible() &&
               A().Fenster<shell::frmMeldung>().Labelmeldung.Caption().starts_with(T(37, 1) + "\n");
    }
};

firmware::Downloadrahmen& StandardkopfVorbereiten(SilentCutTest& t) {
    t.Verbinden();
    const platform::Bytes bild = testsupport::DownloadRig::Abbild(firmware::ImageKind::HeadPic, 0xDF);
    t.Schreiben("Modul_PIC18/tv260_470/firmware", "kopf.PIC", bild);
    auto& f = t.A().Fenster<firmware::frmSoftwareUpdate>();
    f.Show();
    f.Maschinentyp.SelectItemByUser(0);
    f.UpdateFile.ClickItem(f.UpdateFile.FindItem("kopf.PIC"));
    return f;
}

// A later-generation T350K image over the second library's route.
firmware::Downloadrahmen& Stm32KopfVorbereiten(SilentCutTest& t) {
    t.M().State().identity.route.quietMs = 3000;
    t.Verbinden();
    platform::Bytes bild(0x80000, 0xFF);
    for (std::size_t i = 0x5000; i < bild.size(); i += 7) bild[i] = static_cast<std::uint8_t>(i);
    bild[0x7FFF0] = 3;
    bild[0x7FFF1] = 0;
    testsupport::DownloadRig::SummeAusgleichen(bild, 0x5FFE);
    t.Schreiben("Modul_STM32/T350K/firmware", "kopf.PIC", bild);
    auto& f = t.A().Fenster<firmware::M_KopfSTM32_SoftwareUpdate>();
    f.Show();
    f.Maschinentyp.SelectItemByUser(2);
    f.UpdateFile.ClickItem(f.UpdateFile.FindItem("kopf.PIC"));
    t.P().module.ModulVersionNachAdresse[2] = 80;
    return f;
}

const Stillfall kStillfaelle[] = {
    {"standard head", sim::Family::Standard, StandardkopfVorbereiten, 0x1600 / 64,
     (0x1E000 - 0x1600) / 64},
    {"STM32 head", sim::Family::Stm32Head, Stm32KopfVorbereiten, 0x5000 / 64,
     (0x80000 - 0x5000) / 64},
};

TEST_P(SilentCutTest, TheNoticeOfTheCutStandsAtTheCutUntilItsOk) {
    const Stillfall& fall = GetParam();
    firmware::Downloadrahmen& fenster = fall.vorbereiten(*this);
    ASSERT_EQ(P().verbindung.Online, 1);
    ASSERT_TRUE(fenster.start.Enabled());
    const int k = Schnittblock();
    // Block k's first step is answered; from its second step on the machine hears nothing and
    // says nothing, until the line is back.
    sim::ArmBlockFault(M(), sim::BlockFault{sim::BlockFaultKind::Silent,
                                            static_cast<std::uint16_t>(Adresse(k)), 1, 0, true});

    // The technician reads each box and answers the notice of the cut 20 s after it came.
    meldungenOffenLassen = true;
    std::string notiz;
    bool standNoch = false;
    bool stillBeiNotiz = false;
    loop.When([this] { return SchnittmeldungZeigt(); },
              [&] {
                  notiz = A().Fenster<shell::frmMeldung>().Labelmeldung.Caption();
                  stillBeiNotiz = M().IsSilent();
                  loop.After(20000, [&] {
                      standNoch = SchnittmeldungZeigt();
                      meldungenOffenLassen = false;
                      MeldungenQuittieren();
                  });
              });
    fenster.start.ClickByUser();
    const std::int64_t bis = Now() + 60000;
    loop.WaitUntil([&] { return !meldungenOffenLassen || Now() > bis; });
    loop.WaitFor(15000);

    // Told at the cut, while the line is still silent, and it stood until its OK.
    EXPECT_TRUE(stillBeiNotiz);
    EXPECT_TRUE(standNoch);
    const std::string zaehler =
        T(7, 7) + " " + std::to_string(k) + "/" + std::to_string(fall.bloecke);
    EXPECT_TRUE(notiz.starts_with(T(37, 1) + "\n")) << notiz;
    EXPECT_NE(notiz.find(zaehler), std::string::npos) << notiz;
    EXPECT_TRUE(notiz.ends_with("\n" + T(52, 7))) << notiz;
    // The notice first; behind it only the lost-link message, if any.
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_EQ(gezeigteMeldungen[0], notiz);
    for (std::size_t i = 1; i < gezeigteMeldungen.size(); ++i)
        EXPECT_EQ(gezeigteMeldungen[i], T(37, 1));
    EXPECT_NE(P().verbindung.Online, 1);
    EXPECT_FALSE(fenster.Visible());

    // The machine: the blocks before the cut, none from it on, in its boot loader.
    const sim::FlashImage& flash = M().State().bootLoader.Flash(sim::FlashTarget::Head);
    EXPECT_TRUE(flash.HasBlock(Adresse(k - 1)));
    EXPECT_FALSE(flash.HasBlock(Adresse(k)));
    EXPECT_FALSE(flash.EndBlockTaken());
    EXPECT_TRUE(sim::mode::InBootLoader(M()));
}

INSTANTIATE_TEST_SUITE_P(Heads, SilentCutTest, ::testing::ValuesIn(kStillfaelle),
                         testsupport::FallName());

}  // namespace
