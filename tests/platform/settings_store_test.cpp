/*
 * Tests SettingsStore, which keeps each program's settings in an INI file of its own, grouped in
 * sections. Values go in through SaveSetting or SaveSettings and come back through GetSetting,
 * while many tests also write the file by hand or compare its full text. Two promises run through
 * them: a save touches the lines it has to change and leaves the rest as it was, and a failed save
 * leaves what is on disk alone. Names of sections and keys match without regard to case.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/host_files.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/full_medium.h"

namespace {

// The program title is also the file name, so the tests that place a file by hand use "settings/"
// plus this text plus ".ini".
constexpr const char* kApp = "Serviceprogramm Trasselwerk";
constexpr const char* kSection = "Einstellungen";

// store reads the settings folder below home, the same place home.Put("settings/...") writes to.
class SettingsStoreTest : public ::testing::Test {
protected:
    TempFolder home;
    platform::HostEnv env{home.path()};
    platform::SettingsStore store = platform::SettingsStore::ForHome(env);
};

TEST_F(SettingsStoreTest, MissingValuesReadAsTheDefault) {
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß"), "");
    // The last argument is returned when the key is absent; without it the default is an empty
    // string.
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß", "1"), "1");
    EXPECT_FALSE(platform::PathExists(store.FileFor(kApp)));  // reading creates nothing
}

TEST_F(SettingsStoreTest, EveryValueRoundTripsAndTheFileStaysReadable) {
    // Each pair strains the format in its own way: leading and trailing blanks, comment and
    // separator characters, line breaks, quotes, a backslash, a control character, non-ASCII
    // letters, and an empty value and key.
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
    for (const auto& [key, value] : values)
        ASSERT_TRUE(store.SaveSetting(kApp, kSection, key, value).ok()) << key;

    // A second store on the same folder shows that the values come from the file and not from the
    // first object's memory.
    platform::SettingsStore fresh(env.SettingsFolder());
    for (const auto& [key, value] : values)
        EXPECT_EQ(fresh.GetSetting(kApp, kSection, key, "missing"), value) << key;

    const std::string text = ReadText(env.SettingsFolder() / "Serviceprogramm Trasselwerk.ini");
    // Simple values are written bare; " 12h 5m" is quoted because its leading blank would
    // otherwise be lost on reading.
    EXPECT_NE(
        text.find(
            "[Einstellungen]\nSoftware-Version=V8.2\nCOM-Anschluß=3\nBS-KopfCpu=\" 12h 5m\"\n"),
        std::string::npos)
        << text;
    // One line per key: no value breaks a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + static_cast<long>(values.size()))
        << text;
}

TEST_F(SettingsStoreTest, SavingAgainReplacesInPlaceAndKeysMatchIgnoringCase) {
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "COM-Anschluß", "1").ok());
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "Landes-Sprache", "0").ok());
    // Section and key differ in case from the first save, yet the existing line is updated in
    // place, keeping its spelling and its position before Landes-Sprache.
    ASSERT_TRUE(store.SaveSetting(kApp, "einstellungen", "com-ANSCHLUß", "4").ok());
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß"), "4");
    const std::string text = ReadText(store.FileFor(kApp));
    EXPECT_NE(text.find("[Einstellungen]\nCOM-Anschluß=4\nLandes-Sprache=0\n"), std::string::npos)
        << text;
}

TEST_F(SettingsStoreTest, DeletingKeysSectionsAndWhatIsNotThere) {
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "SV-PW", "geheim").ok());
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "COM-Anschluß", "2").ok());
    ASSERT_TRUE(store.SaveSetting(kApp, "Andere", "k", "v").ok());
    ASSERT_TRUE(store.SaveSetting("Other program", kSection, "COM-Anschluß", "7").ok());

    EXPECT_TRUE(store.DeleteSetting(kApp, kSection, "SV-PW").ok());
    // Deleting a key or section that does not exist counts as success.
    EXPECT_TRUE(store.DeleteSetting(kApp, kSection, "never saved").ok());
    EXPECT_TRUE(store.DeleteSetting(kApp, "no such section").ok());
    EXPECT_EQ(store.GetSetting(kApp, kSection, "SV-PW", "wexna"), "wexna");
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß"), "2");

    // Without a key the whole section goes, while other sections and other programs' files stay.
    EXPECT_TRUE(store.DeleteSetting(kApp, kSection).ok());
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß", "1"), "1");
    EXPECT_EQ(store.GetSetting(kApp, "Andere", "k"), "v");
    EXPECT_EQ(store.GetSetting("Other program", kSection, "COM-Anschluß"),
              "7");  // a file of its own
}

TEST_F(SettingsStoreTest, TitlesBecomeSafeFileNamesInTheSettingsFolder) {
    // Every character that is not allowed in a Windows file name becomes one underscore: the slash
    // and the colon one each, then six for the characters after c.
    EXPECT_EQ(store.FileFor("a/b:c*?\"<>|"), env.SettingsFolder() / "a_b_c______.ini");
    EXPECT_EQ(store.FileFor("..").parent_path(), env.SettingsFolder());
    // Saving and reading replace the title's characters in the same way, so the value is found
    // again under the original title.
    ASSERT_TRUE(store.SaveSetting("../escape", kSection, "k", "v").ok());
    EXPECT_EQ(store.FileFor("../escape").parent_path(), env.SettingsFolder());
    EXPECT_EQ(store.GetSetting("../escape", kSection, "k"), "v");
}

TEST_F(SettingsStoreTest, AStaleTemporaryFileFromACrashIsNeverRead) {
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "COM-Anschluß", "3").ok());
    // A crash in the middle of the next save leaves a half-written temporary file beside it.
    const auto file = store.FileFor(kApp);
    // The half-written file holds 9 where the real one holds 3, so reading it by mistake would
    // show in the next check.
    home.Put(file.parent_path().filename() / ("." + file.filename().string() + ".tmp999-1"),
             "[Einstellungen]\nCOM-Anschluß=9\nSV-P");
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß"), "3");

    // The next save replaces the file whole: a link to the old one keeps the old content.
    std::filesystem::create_hard_link(file, home.path() / "before.ini");
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "SV-PW", "wexna").ok());
    // A store placed directly on home reads the link as the file of a program called "before". The
    // new key is missing there because the save put a new file under the old name.
    EXPECT_EQ(platform::SettingsStore(home.path()).GetSetting("before", kSection, "SV-PW", "none"),
              "none");
    EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß"), "3");
    EXPECT_EQ(store.GetSetting(kApp, kSection, "SV-PW"), "wexna");
}

TEST_F(SettingsStoreTest, AHandEditedFileIsReadAsAPersonMeansIt) {
    // The byte order mark and the CR LF ends must not leak into names or values, blanks around
    // names and values are dropped, and the two sections of the same name are read as one.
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
    // An unterminated quote makes the line unreadable, so the default is returned and not a
    // partial value.
    EXPECT_EQ(store.GetSetting(kApp, kSection, "Broken", "skipped"), "skipped");
    // A key above the first header belongs to no section, not even to one with an empty name.
    EXPECT_EQ(store.GetSetting(kApp, "", "stray", "skipped"), "skipped");
}

TEST_F(SettingsStoreTest, ASaveChangesOnlyItsOwnLines) {
    home.Put("settings/Serviceprogramm Trasselwerk.ini",
             "; mine\r\n"
             "stray=before any section\r\n"
             "[Einstellungen]\r\n"
             "  COM-Anschluß = 5\r\n"
             "this line is nonsense\r\n"
             "\r\n"
             "# the other program\r\n"
             "[Andere]\r\n"
             "k=v\r\n");
    // The changed line loses its indentation and the blanks around "=", but keeps the key's
    // spelling from the file and its CR LF end.
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "com-anschluß", "6").ok());
    // A new key goes directly after the section's last key, ahead of the nonsense line. The blank
    // inside "x y" needs no quotes.
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "SV-PW", "x y").ok());
    // With its last key gone the [Andere] header disappears as well, while the comment above it
    // stays.
    ASSERT_TRUE(store.DeleteSetting(kApp, "Andere", "k").ok());
    EXPECT_EQ(ReadText(store.FileFor(kApp)),
              "; mine\r\n"
              "stray=before any section\r\n"
              "[Einstellungen]\r\n"
              "COM-Anschluß=6\r\n"
              "SV-PW=x y\r\n"
              "this line is nonsense\r\n"
              "\r\n"
              "# the other program\r\n");
}

// Lines the store does not change are written back byte for byte, line ends included.
TEST_F(SettingsStoreTest, UnchangedLinesAreWrittenBackByteForByte) {
    const std::vector<std::string> files = {
        "[Einstellungen]\r\nSV-PW=x\r\n; crlf\r\n",
        "[Einstellungen]\nSV-PW=x\nmixed\r\nline ends\n",
        "[Einstellungen]\nSV-PW=x\nstray carriage return\r\r\n",  // found by fuzzing
        "[Einstellungen]\nSV-PW=x\nno final line break",
        "\xEF\xBB\xBF[Einstellungen]\nSV-PW=x\n",
    };
    for (const std::string& file : files) {
        home.Put("settings/Serviceprogramm Trasselwerk.ini", file);
        // The value is already x, so the save has nothing to change and the file must come out
        // identical, including a missing final line break.
        ASSERT_TRUE(store.SaveSetting(kApp, kSection, "SV-PW", "x").ok());
        EXPECT_EQ(ReadText(store.FileFor(kApp)), file);
    }
}

// A section header that does not parse keeps its keys readable under the section it names,
// and no save drops or moves a line of it.
struct BrokenHeader {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* header;
};

class BrokenHeaderTest : public SettingsStoreTest,
                         public ::testing::WithParamInterface<BrokenHeader> {};

TEST_P(BrokenHeaderTest, ValuesSurviveAReadWriteRoundTrip) {
    // The header goes into the file as it stands, and the lookups below use the intact section
    // name.
    const std::string header = GetParam().header;
    const std::string keys = "COM-Anschluß=3\nLandes-Sprache=1\nSV-PW=\"geheim 1\"\n";
    // The broken section first in the file, and behind an intact one.
    for (const std::string before : {"", "; by hand\n[Andere]\nCOM-Anschluß=9\n\n"}) {
        SCOPED_TRACE(before.empty() ? "first section" : "second section");
        const std::string original = before + header + "\n" + keys;
        home.Put("settings/Serviceprogramm Trasselwerk.ini", original);
        EXPECT_EQ(store.GetSetting(kApp, kSection, "COM-Anschluß"), "3");
        EXPECT_EQ(store.GetSetting(kApp, kSection, "Landes-Sprache"), "1");

        ASSERT_TRUE(store.SaveSetting(kApp, kSection, "Software-Version", "V8.2").ok());
        // Saving the value that is already there must leave the line as it is.
        ASSERT_TRUE(store.SaveSetting(kApp, kSection, "Landes-Sprache", "1").ok());
        platform::SettingsStore fresh(env.SettingsFolder());
        EXPECT_EQ(fresh.GetSetting(kApp, kSection, "COM-Anschluß"), "3");
        EXPECT_EQ(fresh.GetSetting(kApp, kSection, "Landes-Sprache"), "1");
        EXPECT_EQ(fresh.GetSetting(kApp, kSection, "SV-PW"), "geheim 1");
        EXPECT_EQ(fresh.GetSetting(kApp, kSection, "Software-Version"), "V8.2");
        // Here the 9 under [Andere] and the 3 under the broken header must stay apart, so the
        // broken line still has to end the section before it.
        if (!before.empty()) {
            EXPECT_EQ(fresh.GetSetting(kApp, "Andere", "COM-Anschluß"), "9");
        }
        // Every line is still there as it was, the new key among the section's keys.
        EXPECT_EQ(ReadText(store.FileFor(kApp)),
                  before + header + "\n" + keys + "Software-Version=V8.2\n");
    }
}

// The headers vary in what is wrong after or around the name; the last one also differs in case,
// which must not matter for finding the section.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenHeaderTest,
    ::testing::Values(BrokenHeader{"NoClosingBracket", "[Einstellungen"},
                      BrokenHeader{"CommentAfterTheBracket", "[Einstellungen] ; note"},
                      BrokenHeader{"HashCommentAfterTheBracket", "[Einstellungen]\t# note"},
                      BrokenHeader{"TextAfterTheBracket", "[Einstellungen] x"},
                      BrokenHeader{"DoubleBracket", "[Einstellungen]]"},
                      BrokenHeader{"CommentWithoutBracket", "[ Einstellungen ; note"},
                      BrokenHeader{"UnterminatedQuote", "[\"Einstellungen"},
                      BrokenHeader{"TextAfterAQuotedName", "[\"Einstellungen\"] x"},
                      BrokenHeader{"OtherCase", "[einstellungen"}),
    [](const ::testing::TestParamInfo<BrokenHeader>& info) {
        return std::string(info.param.name);
    });

TEST_F(SettingsStoreTest, DeletingLeavesLinesThatDoNotParse) {
    home.Put("settings/Serviceprogramm Trasselwerk.ini",
             "[Einstellungen\nSV-PW=a\nnonsense\n\n[Andere]\nk=v\n");
    ASSERT_TRUE(store.DeleteSetting(kApp, kSection, "SV-PW").ok());
    ASSERT_TRUE(store.DeleteSetting(kApp, "Andere").ok());
    // The broken header and the nonsense line survive the loss of the only key, whereas [Andere]
    // goes completely, together with the blank line before it.
    EXPECT_EQ(ReadText(store.FileFor(kApp)), "[Einstellungen\nnonsense\n");
    EXPECT_EQ(store.GetSetting(kApp, kSection, "SV-PW", "gone"), "gone");
}

// Several keys in one write: all of them are stored, or, on a full disk, none, and the file
// keeps every byte it had.
TEST_F(SettingsStoreTest, SeveralKeysGoInOneWriteOrNone) {
    ASSERT_TRUE(store.SaveSetting(kApp, kSection, "BS-KopfCpu", " 1h 2m").ok());
    const platform::SettingValue beide[] = {{"BS-KopfCpu", " 3h 4m"}, {"BS-Cleanmodul", " 5h 6m"}};
    // One key exists already and the other is new, so a single call both replaces and adds.
    ASSERT_TRUE(store.SaveSettings(kApp, kSection, beide).ok());
    EXPECT_EQ(store.GetSetting(kApp, kSection, "BS-KopfCpu"), " 3h 4m");
    EXPECT_EQ(store.GetSetting(kApp, kSection, "BS-Cleanmodul"), " 5h 6m");

    const std::string vorher = ReadText(store.FileFor(kApp));
    const platform::SettingValue neu[] = {{"BS-KopfCpu", " 7h 8m"}, {"BS-Cleanmodul", " 9h 0m"}};
    platform::FileError fehler;
    {
        // The full disk lasts as long as this object lives; the inner block ends it before the
        // file is read again, and fehler is declared outside so that it can be checked afterwards.
        testsupport::VollerDatentraeger voll;
        fehler = store.SaveSettings(kApp, kSection, neu);
    }
    EXPECT_EQ(fehler.number, platform::file_error::kDiskFull);
    // Neither of the two new values may appear, not even the one that replaces an existing line.
    EXPECT_EQ(ReadText(store.FileFor(kApp)), vorher);
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNotOverwritten) {
    home.MakeFolders("settings/Serviceprogramm Trasselwerk.ini");  // a folder in the file's place
    // A file that exists but cannot be read must stop the save; treating it as empty would replace
    // whatever is there.
    EXPECT_EQ(store.SaveSetting(kApp, kSection, "k", "v").number,
              platform::file_error::kPathFileAccess);
    EXPECT_TRUE(platform::IsFolder(store.FileFor(kApp)));
}

}  // namespace
