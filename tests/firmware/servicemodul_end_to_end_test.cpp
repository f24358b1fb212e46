// The real program against machine-sim's service module on a pseudo-terminal linked as COM1,
// no machine connected: "Kopf-CPU updaten..." opens the service module's update by its name, the
// kind without CAN takes a sample image, and the module's flash dumps hold what was sent. Real
// time, every wait bounded.
#include <chrono>
#include <filesystem>

#include "firmware/firmware_windows.h"
#include "firmware/servicemodule/frm_servicemodul_update.h"
#include "platform/host_files.h"
#include "shell/frm_service.h"
#include "tests/firmware/download_rig.h"
#include "tests/shell/real_program.h"

namespace {

TEST(ServicemodulEndToEndTest, TheKindWithoutCanTakesASampleImageWithinAMinute) {
    TempFolder dumps;
    endtoend::EchtesProgramm programm(
        {"--com", "1", "--family", "servicemodule", "--flash-dir", dumps.path().string()});
    ASSERT_TRUE(programm.bereit);
    firmware::FirmwareFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::Anwendung& a = programm.anwendung;
    state::Programm& p = a.P();
    const platform::Bytes bild =
        testsupport::DownloadRig::Abbild(firmware::ImageKind::ServiceConventional);
    const std::filesystem::path ordner =
        a.HostPfad(p.pfade.MaschinendatenPfad + "module\\servicemodul\\firmware\\");
    std::filesystem::create_directories(ordner);
    ASSERT_TRUE(platform::WriteFileAtomic(ordner / "sample_servicemodul.PIC", bild).ok());

    auto& f = a.Fenster<firmware::frmServicemodulUpdate>();
    std::string spalte1;
    std::int64_t dauer = -1;
    auto& schleife = programm.schleife;
    schleife.When([&] { return f.Meldungsrahmen.Visible() && f.MeldungOkButton.Visible(); },
                  [&] { f.MeldungOkButton.ClickByUser(); });
    schleife.When([&] { return f.Visible(); },
                  [&] {
                      f.TypServmodulNoCan.ClickByUser();
                      f.UpdateFile.ClickItem(f.UpdateFile.FindItem("sample_servicemodul.PIC"));
                      const std::int64_t beginn = programm.uhr.NowMs();
                      f.start.ClickByUser();
                      dauer = programm.uhr.NowMs() - beginn;
                      spalte1 = f.StatusBar1.Panel("Spalte1").Text();
                      f.Fertig.ClickByUser();
                  });
    // Should the module never finish, the run ends as aborted.
    const auto notbremse = schleife.At(programm.uhr.NowMs() + 90000, [&] {
        p.firmware.UpdateAbbruch = state::kWahr;
        if (f.Visible()) f.abbruch.ClickByUser();
    });
    a.Fenster<shell::frmService>().mnuLoadSoftware.ClickByUser();
    schleife.Cancel(notbremse);

    const std::string fertig = p.texte.Texte[10][7];
    EXPECT_EQ(spalte1, fertig);
    EXPECT_GE(dauer, 0);
    EXPECT_LT(dauer, 60000);
    EXPECT_FALSE(f.Visible());
    const auto dump = platform::ReadFileBytes(dumps.path() / "servicemodule.bin");
    ASSERT_TRUE(dump.ok());
    EXPECT_EQ(dump.value, platform::Bytes(bild.begin(), bild.begin() + 64768));
}

}  // namespace
