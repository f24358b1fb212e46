// The sample images of tools/make-firmware-samples: written into an install tree, each of the
// size and with the checksum of its kind, and a head image loads into the simulated head and
// compares equal over its download region.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/host_files.h"
#include "sim/modes.h"
#include "tests/platform/temp_folder.h"
#include "tests/sim/block_blocks.h"

namespace simtest {
namespace {

namespace fs = std::filesystem;

// Relative on purpose, since the test joins it both to the temporary home for reading and to the
// name given to Put.
const fs::path kMachineData =
    fs::path("drive_c") / "Quorvell" / "Zorvik_Service" / "maschinendaten";

// The one file in `folder` whose name starts with `prefix`.
Bytes SampleIn(const fs::path& folder, const std::string& prefix) {
    // The iterator does not descend, so asking the service module's folder for
    // "sample_servicemodul" never opens the image in its "can" subfolder. Directory order is
    // unspecified and the first match wins, so a prefix must fit one file only.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            return platform::ReadFileBytes(entry.path()).value;
    }
    // ADD_FAILURE lets the test run on with an empty image; the caller's size assertion then stops
    // it before any byte is indexed.
    ADD_FAILURE() << "no " << prefix << " in " << folder;
    return {};
}

// Both ends are included, so a caller passes the offset just before the stored word: 0x1DFFD for a
// sum kept at 0x1DFFE. The total is cut to 16 bits to compare with that word.
int ByteSum(const Bytes& image, std::size_t first, std::size_t last) {
    int sum = 0;
    for (std::size_t o = first; o <= last; ++o) sum += image[o];
    return sum & 0xFFFF;
}

// Low byte first: 34 12 at `at` gives 0x1234.
int Stored(const Bytes& image, std::size_t at) { return image[at] | image[at + 1] << 8; }

TEST(SimFirmwareSamplesTest, WritesImagesOfEveryKindThatTheBootLoadersTake) {
    TempFolder home;
    // Kept in a variable because the same command runs again below. The single quotes hold a home
    // path with blanks together as one argument.
    const std::string command = std::string("python3 ") + ZORVIK_SOURCE_DIR +
                                "/tools/make-firmware-samples/make_firmware_samples.py --home '" +
                                home.path().string() + "' standard servicemodule";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path data = home.path() / kMachineData;

    const Bytes head = SampleIn(data / "Modul_PIC18" / "tv260_470" / "firmware", "sample_kopf_df");
    ASSERT_EQ(head.size(), 0x20000u);
    EXPECT_EQ(head[0x161F], 0xDF);
    EXPECT_EQ(Stored(head, 0x1DFFE), ByteSum(head, 0x1600, 0x1DFFD));
    const Bytes clean =
        SampleIn(data / "module" / "cleanmodul" / "firmware", "sample_cleanmodul_v53");
    ASSERT_EQ(clean.size(), 0x10000u);
    // The version is split over two bytes that are not neighbours, the first weighing 16: 3 and 5
    // give 16 * 3 + 5 = 53, the v53 of the file name.
    EXPECT_EQ(16 * clean[0xF8F0] + clean[0xF8F2], 53);
    EXPECT_EQ(Stored(clean, 0xF8FE), ByteSum(clean, 0x1600, 0xF8FD));
    const Bytes service =
        SampleIn(data / "module" / "servicemodul" / "firmware", "sample_servicemodul");
    ASSERT_EQ(service.size(), 0x10000u);
    EXPECT_EQ(Bytes(service.begin(), service.begin() + 6), Hex("14 EF 00 F0 FF FF"));
    const Bytes can =
        SampleIn(data / "module" / "servicemodul" / "firmware" / "can", "sample_servicemodul_can");
    ASSERT_EQ(can.size(), 0x20000u);
    // The end offset is exclusive: 0x1FFE0 up to 0x1FFEE covers the 14 characters of the name.
    EXPECT_EQ(std::string(can.begin() + 0x1FFE0, can.begin() + 0x1FFEE), "SERV_MODUL_CAN");

    // A second run replaces its own files and leaves others alone.
    home.Put(kMachineData / "module" / "cleanmodul" / "firmware" / "mine.PIC", "x");
    ASSERT_EQ(std::system(command.c_str()), 0);
    // mine.PIC and two files of the tool. A rerun that wrote under new names would give more, one
    // that cleared the folder first would give fewer.
    EXPECT_EQ(std::distance(fs::directory_iterator(data / "module" / "cleanmodul" / "firmware"),
                            fs::directory_iterator()),
              3);

    SimMachineRig rig;
    sim::mode::Enter(rig.machine, sim::mode::kBoot);
    // Addresses count blocks of 64 bytes: 88 * 64 = 0x1600 is the first byte loaded, and block
    // 1919 ends just before 1920 * 64 = 0x1E000. The comparison below takes the same range, which
    // includes the stored checksum at 0x1DFFE.
    for (std::uint32_t address = 88; address <= 1919; ++address) {
        ASSERT_EQ(QuickExchange(rig, AddressBlock(212, address, ImageBlock(head, address))),
                  Answer(212, 1));
    }
    // The end telegram is built from the last block once more, so it has to follow the loop.
    EXPECT_EQ(rig.Exchange(EndBlock(212, ImageBlock(head, 1919))), Answer(212, 1));
    EXPECT_TRUE(sim::CompareFlash(rig.machine.State().bootLoader.Flash(sim::FlashTarget::Head), 88,
                                  Bytes(head.begin() + 0x1600, head.begin() + 0x1E000))
                    .Equal());
}

}  // namespace
}  // namespace simtest
