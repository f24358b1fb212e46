#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/host_files.h"
#include "tests/platform/temp_folder.h"

namespace {

constexpr const char* kApp = "Serviceprogramm Trasselwerk";
constexpr const char* kSection = "Einstellungen";

class SettingsStoreTest : public ::testing::Test {
protected:
    TempFolder home;
    platform::HostEnv env{home.path()};
    platform::SettingsStore store = platform::SettingsStore::ForHome(env);
};

TEST_F(SettingsStoreTest, MissingValuesReadAsTheDefault) {
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß"), "");
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß", "1"), "1");
    EXPECT_FALSE(platform::PathExists(store.FileFor(kApp)));  // reading creates nothing
}

TEST_F(SettingsStoreTest, EveryValueRoundTripsAndTheFileStaysReadable) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Software-Version", "V8.2"},
        {"COM-Anschluß", "3"},
        {"BS-KopfCpu", " 12h 5m"},
        {"BS-Cleanmodul", " 0h  59m "},
        {"SV-PW", "a;b=c#d"},
        {"Zeilen", "eins\nzwei\r\ndrei\tvier"},
        {"Zeichen", "\"quoted\" back\\slash \x01 [x]"},
        {"Leer", ""},
        {"Umlaut", "Ärger über ß"},
        {" key with blanks ", "v"},
        {"key=with;specials[]", "w"},
        {"", "empty key"},
    };
    for (const auto& [key, value] : values) ASSERT_TRUE(store.SaveSetting(kApp, kSection, key, value).ok()) << key;

    platform::SettingsStore fresh(env.SettingsFolder());
    for (const auto& [key, value] : values) EXPECT_EQ(fresh.GetSetting(kApp, kSection, key, "missing"), value) << key;

    const std::string text = ReadText(env.SettingsFolder() / "Serviceprogramm Trasselwerk.ini");
    EXPECT_NE(text.find("[Einstellungen]\nSoftware-Version=V8.2\nCOM-Anschluß=3\nBS-KopfCpu=\" 12h 5m\"\n"),
              std::string::npos)
        << text;
    // One line per key: no value breaks a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + static_cast<long>(values.size())) << text;
}

TEST_F(SettingsStoreTest, SavingAgainReplacesInPlaceAndKeysMatchIgnoringCase) {
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "COM-Anschluß", "1").ok());
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "Landes-Sprache", "0").ok());
    ASSERT_TRUE(store.SaveSetting(kApp, "einstellungen", "com-ANSCHLUß", "4").ok());
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß"), "4");
    const std::string text = ReadText(store.FileFor(kApp));
    EXPECT_NE(text.find("[Einstellungen]\nCOM-Anschluß=4\nLandes-Sprache=0\n"), std::string::npos) << text;
}

TEST_F(SettingsStoreTest, DeletingKeysSectionsAndWhatIsNotThere) {
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "SV-PW", "geheim").ok());
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "COM-Anschluß", "2").ok());
    ASSERT_TRUE(store.SaveSetting(kApp, "Andere", "k", "v").ok());
    ASSERT_TRUE(store.SaveSetting("Other program", kSection, "COM-Anschluß", "7").ok());

    EXPECT_TRUE(store.DeleteSetting(kApp, kSection, "SV-PW").ok());
    EXPECT_TRUE(store.DeleteSetting(kApp, kSection, "never saved").ok());
    EXPECT_TRUE(store.DeleteSetting(kApp, "no such section").ok());
    EXPECT_EQ(store.GetSetting(kApp, kSection, "SV-PW", "wexna"), "wexna");
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß"), "2");

    EXPECT_TRUE(store.DeleteSetting(kApp, kSection).ok());
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß", "1"), "1");
    EXPECT_EQ(store.GetSetting(kApp, "Andere", "k"), "v");
    EXPECT_EQ(store.GetSetting("Other program", kSection, "COM-Anschluß"), "7");  // a file of its own
}

TEST_F(SettingsStoreTest, TitlesBecomeSafeFileNamesInTheSettingsFolder) {
    EXPECT_EQ(store.FileFor("a/b:c*?\"<>|"), env.SettingsFolder() / "a_b_c______.ini");
    EXPECT_EQ(store.FileFor("..").parent_path(), env.SettingsFolder());
    ASSERT_TRUE(store.SaveSetting("../escape", kSection, "k", "v").ok());
    EXPECT_EQ(store.FileFor("../escape").parent_path(), env.SettingsFolder());
    EXPECT_EQ(store.GetSetting("../escape", kSection, "k"), "v");
}

TEST_F(SettingsStoreTest, AStaleTemporaryFileFromACrashIsNeverRead) {
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "COM-Anschluß", "3").ok());
    // A crash in the middle of the next save leaves a half-written temporary file beside it.
    const auto file = store.FileFor(kApp);
    home.Put(file.parent_path().filename() / ("." + file.filename().string() + ".tmp999-1"),
             "[Einstellungen]\nCOM-Anschluß=9\nSV-P");
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß"), "3");

    // The next save replaces the file whole: a link to the old one keeps the old content.
    std::filesystem::create_hard_link(file, home.path() / "before.ini");
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "SV-PW", "wexna").ok());
    EXPECT_EQ(platform::SettingsStore(home.path()).GetSetting("before", kSection, "SV-PW", "none"), "none");
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß"), "3");
    EXPECT_EQ(store.GetSetting(kApp, kSection, "SV-PW"), "wexna");
}

TEST_F(SettingsStoreTest, AHandEditedFileIsReadAsAPersonMeansIt) {
    home.Put("settings/Serviceprogramm Trasselwerk.ini",
             "\xEF\xBB\xBF; edited by hand\r\n"
             "stray=before any section\r\n"
             "[ Einstellungen ]\r\n"
             "  COM-Anschluß = 5  \r\n"
             "# a comment\r\n"
             "this line is nonsense\r\n"
             "BS-KopfCpu = \" 7h 30m\"\r\n"
             "Broken=\"unterminated\r\n"
             "[Einstellungen]\r\n"
             "com-anschluß=6\r\n");
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß"), "6");  // the last value wins
    EXPECT_EQ(store.GetSetting(kApp, kSection, "BS-KopfCpu"), " 7h 30m");
    EXPECT_EQ(store.GetSetting(kApp, kSection, "Broken", "skipped"), "skipped");
    EXPECT_EQ(store.GetSetting(kApp, "", "stray", "skipped"), "skipped");
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNotOverwritten) {
    home.MakeFolders("settings/Serviceprogramm Trasselwerk.ini");  // a folder in the file's place
    EXPECT_EQ(store.SaveSetting(kApp, kSection, "k", "v").number, platform::file_error::kPathFileAccess);
    EXPECT_TRUE(platform::IsFolder(store.FileFor(kApp)));
}

}  // namespace
