/*
 * Runs the file and folder functions of platform against real files in a temporary home. The
 * fixture builds a small tree before each test, and the tests then provoke failures or change the
 * tree and look at the result, partly through the same functions and partly through plain
 * std::filesystem and POSIX calls. Failures are compared by their file_error number, successes by
 * the bytes, entries and times found on disk.
 */
#include "platform/host_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>

#include "tests/platform/temp_folder.h"

namespace {

namespace fe = platform::file_error;
using platform::Bytes;

// The order of the members matters: missingFolder is initialised from home.path(), so home has to
// be declared first. missingFolder is never created, which gives the tests a path whose parent
// exists but which does not itself.
class HostFilesTest : public ::testing::Test {
protected:
    HostFilesTest() {
        folder = home.MakeFolders("data");
        file = home.Put("data/five.bin", "12345");
        home.Put("data/sub/inner.txt", "x");
    }
    TempFolder home;
    std::filesystem::path folder, file;
    std::filesystem::path missingFolder = home.path() / "nowhere";
};

// The numbers follow one pattern: a missing last component under an existing folder is
// kFileNotFound, a missing folder on the way is kPathNotFound, and an object of the wrong kind or
// already in the way is kPathFileAccess.
TEST_F(HostFilesTest, ClassicErrorNumbers) {
    EXPECT_EQ(platform::ReadFileBytes(folder / "none.bin").error.number, fe::kFileNotFound);
    EXPECT_EQ(platform::ReadFileBytes(missingFolder / "none.bin").error.number, fe::kPathNotFound);
    // A regular file used as a folder counts as a bad path, not as a missing file.
    EXPECT_EQ(platform::ReadFileBytes(file / "below_a_file").error.number, fe::kPathNotFound);
    EXPECT_EQ(platform::ReadFileBytes(folder).error.number, fe::kPathFileAccess);

    EXPECT_EQ(platform::WriteFileAtomic(missingFolder / "x.bin", "x").number, fe::kPathNotFound);
    EXPECT_EQ(platform::WriteFileAtomic(folder / "sub", "x").number, fe::kPathFileAccess);

    EXPECT_EQ(platform::MakeDir(folder / "sub").number,
              fe::kPathFileAccess);  // the install-tree test
    EXPECT_EQ(platform::MakeDir(missingFolder / "deeper").number, fe::kPathNotFound);

    EXPECT_EQ(platform::RemoveFile(folder / "none.bin").number, fe::kFileNotFound);
    EXPECT_EQ(platform::RemoveFile(missingFolder / "none.bin").number, fe::kPathNotFound);
    EXPECT_EQ(platform::RemoveFile(folder / "sub").number, fe::kPathFileAccess);

    EXPECT_EQ(platform::RemoveDir(folder / "sub").number, fe::kPathFileAccess);  // not empty
    // For the folder calls the named folder is itself the path, so its absence is kPathNotFound
    // although its parent exists.
    EXPECT_EQ(platform::RemoveDir(missingFolder).number, fe::kPathNotFound);

    EXPECT_EQ(platform::FileLen(folder / "none.bin").error.number, fe::kFileNotFound);
    EXPECT_EQ(platform::FileLen(folder).error.number, fe::kPathFileAccess);
    EXPECT_EQ(platform::ListFolder(missingFolder).error.number, fe::kPathNotFound);
}

// Only regular files are read, and only up to the reader's bound: a FIFO without a writer and
// an endless device return at once instead of hanging or filling the memory.
TEST_F(HostFilesTest, OnlyRegularFilesWithinTheBoundAreRead) {
    const std::filesystem::path fifo = folder / "settings.ini";
    // Mode 0600 lets the owner read the FIFO, so the refusal below comes from the file type and
    // not from missing permission.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path geraet = folder / "formular.dsch";
    std::filesystem::create_symlink("/dev/zero", geraet);
    const std::filesystem::path zumFifo = folder / "link_to_fifo";
    std::filesystem::create_symlink(fifo, zumFifo);
    for (const auto& pfad : {fifo, geraet, zumFifo}) {
        SCOPED_TRACE(pfad.filename().string());
        const auto gelesen = platform::ReadFileBytes(pfad);
        EXPECT_EQ(gelesen.error.number, fe::kPathFileAccess);
        EXPECT_TRUE(gelesen.value.empty());
    }
    // The bound is inclusive: the five bytes fail with a limit of 4 and are read whole with a
    // limit of 5.
    EXPECT_EQ(platform::ReadFileBytes(file, 4).error.number, fe::kOutOfMemory);
    EXPECT_EQ(platform::ReadFileBytes(file, 5).value, Bytes({'1', '2', '3', '4', '5'}));
}

TEST_F(HostFilesTest, FilesAndFoldersRoundTrip) {
    // These bytes would suffer in text handling: a NUL, a CR LF pair, 0x1A and two values above
    // 0x7F.
    const Bytes binary = {0x00, 0xFF, 0x0D, 0x0A, 0x1A, 0x80};
    ASSERT_TRUE(platform::WriteFileAtomic(folder / "image.PIC", binary).ok());
    EXPECT_EQ(platform::ReadFileBytes(folder / "image.PIC").value, binary);
    EXPECT_EQ(platform::FileLen(file).value, 5);

    // Replacing with shorter content leaves no trace of the old one, and no temporary file.
    ASSERT_TRUE(platform::WriteFileAtomic(file, "ab").ok());
    EXPECT_EQ(ReadText(file), "ab");
    const auto listing = platform::ListFolder(folder);
    ASSERT_TRUE(listing.ok());
    // The vectors are compared in order, so this also fixes the sorting by name, and a leftover
    // temporary file would show up as an extra entry.
    const std::vector<platform::FolderEntry> expected = {
        {"five.bin", false}, {"image.PIC", false}, {"sub", true}};
    EXPECT_EQ(listing.value, expected);

    ASSERT_TRUE(platform::MakeDir(folder / "neu").ok());
    EXPECT_TRUE(platform::IsFolder(folder / "neu"));
    ASSERT_TRUE(platform::RemoveDir(folder / "neu").ok());
    ASSERT_TRUE(platform::RemoveFile(file).ok());
    EXPECT_FALSE(platform::PathExists(file));
}

TEST_F(HostFilesTest, AtomicWriteReplacesTheFileInsteadOfRewritingIt) {
    // A hard link keeps the old file: a writer that truncated and rewrote in place would change
    // it too, and a crash in between would leave a torn file.
    const auto link = folder / "old-five.bin";
    std::filesystem::create_hard_link(file, link);
    ASSERT_TRUE(platform::WriteFileAtomic(file, "new content").ok());
    EXPECT_EQ(ReadText(file), "new content");
    EXPECT_EQ(ReadText(link), "12345");
}

TEST_F(HostFilesTest, FolderEntriesCarryTheirModificationTime) {
    // The file clock may count from another epoch than the system clock, so from_sys converts; the
    // listing reports plain Unix seconds.
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::from_sys(
                  std::chrono::sys_seconds{std::chrono::seconds{1700000000}}));
    const auto listing = platform::ListFolder(folder);
    ASSERT_TRUE(listing.ok());
    ASSERT_EQ(listing.value.front().name, "five.bin");
    EXPECT_EQ(listing.value.front().modified, 1700000000);
}

TEST_F(HostFilesTest, WithinAFolderLinksFollowed) {
    // The link lies inside data but leads to its parent, the temporary home.
    std::filesystem::create_directory_symlink(missingFolder.parent_path(), folder / "out");
    struct Fall {
        std::filesystem::path pfad;
        bool innen;
    };
    // The answer depends on where a path really ends, existing or not: data/../data/x comes back
    // inside, data/out/x leaves through the link, and "database" merely shares its first letters
    // with "data".
    for (const Fall& f :
         {Fall{folder, true}, Fall{folder / "sub" / "inner.txt", true},
          Fall{folder / "new" / "deeper", true}, Fall{folder / ".." / "data" / "x", true},
          Fall{folder / ".." / "x", false}, Fall{folder / "out" / "x", false},
          Fall{home.path() / "database", false}}) {
        EXPECT_EQ(platform::LiesWithin(folder, f.pfad), f.innen) << f.pfad;
    }
    EXPECT_TRUE(platform::MakeFoldersBelow(folder, folder / "a" / "b").ok());
    EXPECT_TRUE(platform::IsFolder(folder / "a" / "b"));
    // Following the link, this folder would be created as c directly in the home, so the call
    // refuses and the next check makes sure nothing appeared there.
    EXPECT_EQ(platform::MakeFoldersBelow(folder, folder / "out" / "c").number, fe::kPathFileAccess);
    EXPECT_FALSE(platform::PathExists(missingFolder.parent_path() / "c"));
}

}  // namespace
