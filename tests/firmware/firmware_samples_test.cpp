// The sample generator: every sample is named "sample…" and carries "SAMPLE", the sources
// convert (the damaged ones fail with their own text), the images are what the readers accept,
// and the other files of the tree are left alone.
#include "tools/make-firmware-samples/firmware_samples.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "firmware/image/firmware_image.h"
#include "firmware/image/intel_hex_conversion.h"
#include "platform/host_files.h"
#include "tests/firmware/source_bytes.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace samples = firmware_samples;
namespace text = firmware::konvertertext;
using firmware::ImageKind;
using testsupport::Quellbytes;

// Tries the sample generator from both ends: its damaged sources go through the Intel-HEX
// converter, and the files it writes go back through the firmware readers. WriteSamples gets a
// temporary home and a fixed date, so the tests can find files by the start of their name. The
// last test starts the Python script as a process of its own and checks the sums of its images.
// Each writing test makes its own TempFolder, so the tests share no files and run in any order.
TEST(FirmwareSamplesTest, DamagedSourcesFailWithTheirOwnText) {
    // Comparing the text, not just the failure, shows that the intended check caught the damage; a
    // source stopped by some other check fails here.
    const std::pair<samples::Damage, std::string_view> faelle[] = {
        {samples::Damage::BadChecksum, text::kBlockpruefsumme},
        {samples::Damage::CutOff, text::kUnvollstaendig},
        {samples::Damage::ConflictingOverlap, text::kMehrfach},
        {samples::Damage::BeyondTheImage, text::kAusserhalb},
        {samples::Damage::UnknownType, text::kBlocktyp},
    };
    for (const auto& [schaden, erwartet] : faelle) {
        EXPECT_EQ(firmware::IntelHexKonvertieren(ImageKind::HeadPic,
                                                 Quellbytes(samples::DamagedSource(schaden)))
                      .meldung,
                  erwartet)
            << samples::NameOf(schaden);
    }
}

TEST(FirmwareSamplesTest, TheTreeGetsSamplesOnlyAndKeepsWhatWasThere) {
    TempFolder home;
    const fs::path pic =
        home.path() /
        "drive_c/Quorvell/Zorvik_Service/maschinendaten/Modul_PIC18/tv260_470/firmware";
    // The folder and the foreign file must be there before WriteSamples runs, or the last checks
    // of this test would prove nothing.
    fs::create_directories(pic);
    // The unnamed stream closes at the end of the statement, so the content is on disk before the
    // generator starts.
    std::ofstream(pic / "eigene.hex") << "mine";

    const auto geschrieben = samples::WriteSamples(platform::HostEnv(home.path()), {2026, 1, 2});
    // An empty list would let the loop below pass without a single check.
    ASSERT_FALSE(geschrieben.empty());
    int bilder = 0;
    for (const samples::Written& w : geschrieben) {
        const std::string name = w.path.filename().string();
        const bool menue = name == "menues.men";  // the compact converter needs this name
        EXPECT_TRUE(menue || name.rfind("sample", 0) == 0) << name;
        const auto inhalt = platform::ReadFileBytes(w.path).value;
        // As it stands, or in the records of an Intel-HEX source.
        const std::string text(inhalt.begin(), inhalt.end());
        // The second search is for the ASCII codes of the word as hex digits: S is 53, A is 41,
        // and so on to E, 45. The digits must stand unbroken, so a word split over two records
        // would not be found.
        EXPECT_TRUE(text.find("SAMPLE") != std::string::npos ||
                    text.find("53414D504C45") != std::string::npos)
            << name;
        if (w.what == "image") {
            ++bilder;
            // Month and day are padded to two digits, so {2026, 1, 2} becomes 20260102, with "CS"
            // straight after the bracket.
            EXPECT_NE(name.find("(20260102)CS"), std::string::npos) << name;
        }
    }
    // Without one entry marked "image", the name check above would never have run.
    EXPECT_GT(bilder, 0);
    std::ifstream eigene(pic / "eigene.hex");
    std::string rest;
    eigene >> rest;
    EXPECT_EQ(rest, "mine");
}

TEST(FirmwareSamplesTest, TheImagesAreWhatTheDownloadReadersAccept) {
    TempFolder home;
    samples::WriteSamples(platform::HostEnv(home.path()), {2026, 1, 2});
    const fs::path daten = home.path() / "drive_c/Quorvell/Zorvik_Service/maschinendaten";
    struct Fall {
        const char* ordner;
        const char* anfang;
        ImageKind art;
        int extra;  // head: byte 0x161F; Cleanmodul: version
    };
    // The open bracket ends each name on purpose: "sample_kopf(" matches neither "sample_kopf_bf("
    // nor "sample_kopf_stm32(", though all three begin alike.
    const Fall faelle[] = {
        {"Modul_PIC18/t470k/firmware", "sample_kopf(", ImageKind::HeadPic, 0xDF},
        {"Modul_PIC18/T330K/firmware", "sample_kopf_bf(", ImageKind::HeadPic, 0xBF},
        {"module/cleanmodul/firmware", "sample_cleanmodul_52(", ImageKind::Cleanmodul, 52},
        {"module/cleanmodul/firmware", "sample_cleanmodul_53(", ImageKind::Cleanmodul, 53},
        {"module/zapi_dozodoz/firmware", "sample_fahrmodul(", ImageKind::Zapi, 0},
        {"module/servicemodul/firmware", "sample_servicemodul(", ImageKind::ServiceConventional, 0},
        {"module/servicemodul/firmware/can", "sample_servicemodul_can(", ImageKind::ServiceCan, 0},
        {"Hybridmodul/Hybridmaschine_1/firmware", "sample_kopf_stm32(", ImageKind::HeadStm32, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.anfang);
        fs::path bild;
        // Looks at this folder alone, not at those below it; the CAN images under
        // servicemodul/firmware have a row of their own.
        for (const auto& e : fs::directory_iterator(daten / f.ordner)) {
            const std::string n = e.path().filename().string();
            if (n.rfind(f.anfang, 0) == 0 && e.path().extension() == ".PIC") bild = e.path();
        }
        // Ends the whole test, not just this case, because an empty path leaves nothing to read;
        // the trace names the row.
        ASSERT_FALSE(bild.empty());
        const auto inhalt = platform::ReadFileBytes(bild).value;
        EXPECT_TRUE(firmware::Accepts(f.art, inhalt));
        EXPECT_TRUE(firmware::PruefsummeStimmt(f.art, inhalt));
        // Only the head and the Cleanmodul compare "extra"; the 0 in the other rows is not looked
        // at.
        if (f.art == ImageKind::HeadPic) {
            EXPECT_EQ(firmware::AbbildEndeByte(inhalt), f.extra);
        }
        if (f.art == ImageKind::Cleanmodul) {
            EXPECT_EQ(firmware::CleanmodulAbbildVersion(inhalt), f.extra);
        }
        // The two service kinds must be told apart by the bytes alone, as ServiceKindOf gets no
        // folder or name.
        if (f.art == ImageKind::ServiceConventional || f.art == ImageKind::ServiceCan) {
            EXPECT_EQ(firmware::ServiceKindOf(inhalt), f.art);
        }
    }
}

// The script's images for trying the windows carry sums the download's check takes, each by the
// rule of the kind its folder holds.
TEST(FirmwareSamplesTest, TheScriptsImagesFitTheirSums) {
    TempFolder home;
    // The command goes through a shell, so the quotes keep paths with blanks in one piece. Only
    // standard output is dropped; the script's error messages still show.
    const std::string befehl = std::string("python3 '") + ZORVIK_SOURCE_DIR +
                               "/tools/make-firmware-samples/make_firmware_samples.py' --home '" +
                               home.path().string() +
                               "' standard servicemodule stm32head hybridmodule >/dev/null";
    ASSERT_EQ(std::system(befehl.c_str()), 0);
    const fs::path daten = home.path() / "drive_c/Quorvell/Zorvik_Service/maschinendaten";
    // Only the "can" folder of the service module is listed, since the folder above it holds the
    // other service kind and this loop goes down into subfolders.
    const std::pair<const char*, ImageKind> ordner[] = {
        {"Modul_PIC18", ImageKind::HeadPic},
        {"module/cleanmodul", ImageKind::Cleanmodul},
        {"module/zapi_dozodoz", ImageKind::Zapi},
        {"module/servicemodul/firmware/can", ImageKind::ServiceCan},
        {"Modul_STM32", ImageKind::HeadStm32},
        {"hybridmodul", ImageKind::HeadStm32},
    };
    int bilder = 0;
    for (const auto& [unter, art] : ordner) {
        for (const auto& e : fs::recursive_directory_iterator(daten / unter)) {
            if (e.path().extension() != ".PIC") continue;
            SCOPED_TRACE(e.path().string());
            ++bilder;
            EXPECT_TRUE(firmware::PruefsummeStimmt(art, platform::ReadFileBytes(e.path()).value));
        }
    }
    const fs::path ohneCan = daten / "module/servicemodul/firmware";
    // Does not descend, so the CAN images checked above are not measured again by the conventional
    // rule.
    for (const auto& e : fs::directory_iterator(ohneCan)) {
        if (e.path().extension() != ".PIC") continue;
        ++bilder;
        EXPECT_TRUE(firmware::PruefsummeStimmt(ImageKind::ServiceConventional,
                                               platform::ReadFileBytes(e.path()).value));
    }
    // Counts over both loops; folders without images would otherwise pass unnoticed.
    EXPECT_GE(bilder, 20);
}

}  // namespace
