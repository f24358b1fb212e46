// The editor's files: the default file created once after its notice, a value file saved and
// loaded through the chooser, a short file refused and kept, and closing during the notice.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "parameter/default_parameter_tables.h"
#include "platform/host_files.h"
#include "shell/frm_file_save_open.h"
#include "shell/frm_meldung.h"
#include "tests/parameter/editor_rig.h"

namespace {

using platform::Bytes;
using state::kFalsch;
using state::kWahr;

class EditorFilesTest : public editortest::EditorTest {
protected:
    shell::File_SaveOpen& W() { return A().Fenster<shell::File_SaveOpen>(); }
    // The host path of the folder that the editor addresses with backslashes as its Rootpfad, for
    // reaching the files without going through the form.
    std::filesystem::path Ordner() {
        return home.path() /
               "drive_c/Quorvell/Zorvik_Service/maschinendaten/Modul_PIC18/tv260_470/"
               "modulparameter";
    }
    // Steps that a person takes, each once the chooser is shown (again).
    void Schritte(std::deque<std::function<void()>> schritte) {
        schritte_ = std::move(schritte);
        Naechster();
    }
    void Naechster() {
        if (schritte_.empty()) return;
        // Erstellt comes first so that W() is evaluated only once the chooser exists.
        loop.When([this] { return A().Erstellt<shell::File_SaveOpen>() && W().Visible(); },
                  [this] {
                      // The step is moved out before pop_front destroys its slot in the queue.
                      auto schritt = std::move(schritte_.front());
                      schritte_.pop_front();
                      // The next step is armed before this one runs, because a step may itself
                      // keep the loop turning; the sequence can then go on from inside it.
                      Naechster();
                      schritt();
                  });
    }
    int Zeile(const std::string& name, const std::string& endung) {
        const auto& liste = W().Dateiliste();
        // Returns the grid row, one more than the list index because of the header row, or -1 when
        // no entry matches both name and ending.
        for (std::size_t i = 0; i < liste.size(); ++i)
            if (liste[i].name == name && liste[i].endung == endung) return static_cast<int>(i) + 1;
        return -1;
    }
    std::function<void()> Waehlen(const std::string& name, const std::string& endung) {
        // Name and ending are captured by value, as the step runs after Waehlen has returned. The
        // row is looked up only then, when the chooser has its list.
        return [this, name, endung] {
            W().filelist.ClickCell(Zeile(name, endung), 0);
            W().CmdSaveOpen.ClickByUser();
        };
    }
    std::deque<std::function<void()>> schritte_;
};

TEST_F(EditorFilesTest, TheMissingDefaultFileIsCreatedOnceAfterItsNotice) {
    Verbinden();
    bool hinweis = false;
    loop.When([this] { return BoxZeigt(T(16, 6)); }, [&hinweis] { hinweis = true; });
    Oeffnen(2);
    EXPECT_TRUE(hinweis);
    const auto datei = platform::ReadFileBytes(Ordner() / "standard.cl1");
    ASSERT_TRUE(datei.ok());
    // The file holds rows 0 to 31 only; the checksum of row 32 is not part of it.
    ASSERT_EQ(datei.value.size(), 32u);
    // The built-in defaults; the image holds the machine's block read afterwards.
    for (int i = 0; i < 32; ++i) {
        // Not each row has a built-in default; one without is left out of the comparison.
        const auto standard = parameter::Standardwert(P(), 2, i);
        if (standard) {
            EXPECT_EQ(datei.value[static_cast<std::size_t>(i)], *standard) << i;
        }
    }
}

TEST_F(EditorFilesTest, ADefaultFileThatCannotBeMadeIsSaidAndTheDefaultsStand) {
    Verbinden();
    Oeffnen(2);
    // The opening above has already created the file, so it is removed to bring back the missing
    // state.
    std::filesystem::remove(Ordner() / "standard.cl1");
    // A directory with the file's name makes creating the file fail while the path still exists.
    std::filesystem::create_directories(Ordner() / "standard.cl1");  // takes no file
    std::vector<std::string> gezeigt;
    for (const std::string& text : {T(16, 6), T(20, 10) + "75)"}) {
        // Both closers are armed before the click, since the two boxes appear one after the other
        // within it. The text is captured by value because the loop variable ends with each pass.
        loop.When([this, text] { return BoxZeigt(text); },
                  [this, text, &gezeigt] {
                      gezeigt.push_back(text);
                      A().Fenster<shell::frmMeldung>().CloseByUser();
                  });
    }
    Editor().ReadStandard.ClickByUser();
    EXPECT_EQ(gezeigt, (std::vector<std::string>{T(16, 6), T(20, 10) + "75)"}));
    EXPECT_TRUE(std::filesystem::is_directory(Ordner() / "standard.cl1"));
    EXPECT_EQ(Editor().Statuszeile.Caption(), T(20, 6)) << "the built-in defaults stand";
    for (int i = 0; i < 32; ++i) {
        if (const auto standard = parameter::Standardwert(P(), 2, i)) {
            EXPECT_EQ(P().abbilder.ParameterWerte[static_cast<std::size_t>(i)][2], *standard) << i;
        }
    }
}

TEST_F(EditorFilesTest, ClosingDuringTheDefaultNoticeLeavesNoFileBehind) {
    Verbinden();
    Oeffnen(2);
    std::filesystem::remove(Ordner() / "standard.cl1");
    // The editor is closed while its own ReadStandard handler is still waiting for the notice.
    // When the handler resumes it must not go on to write the file.
    loop.When([this] { return BoxZeigt(T(16, 6)); }, [this] { Editor().CloseByUser(); });
    Editor().ReadStandard.ClickByUser();
    EXPECT_FALSE(std::filesystem::exists(Ordner() / "standard.cl1"));
    EXPECT_FALSE(Editor().Visible());
}

TEST_F(EditorFilesTest, AValueFileIsSavedAsTheBlockAndLoadsAgain) {
    Verbinden();
    Oeffnen(1);
    Bytes block;
    // The expected content is taken from the image before saving: the file is these 32 raw bytes,
    // with no header or checksum.
    for (std::size_t i = 0; i < 32; ++i) block.push_back(P().abbilder.ParameterWerte[i][1]);
    Schritte({[this] {
                  W().DateiNeu.ClickByUser();
                  W().DateiNeu.TypeText("Wert1");
                  W().CmdSaveOpen.ClickByUser();
              },
              [this] { W().Abbruch.ClickByUser(); }});
    Editor().WriteDatei.ClickByUser();
    EXPECT_EQ(Editor().Statuszeile.Caption(), T(26, 6));
    const auto datei = platform::ReadFileBytes(Ordner() / "Wert1.fahr");
    ASSERT_TRUE(datei.ok());
    EXPECT_EQ(datei.value, block);

    // The image is zeroed and marked invalid, so matching bytes and a valid flag afterwards can
    // only come from the loaded file.
    for (std::size_t i = 0; i < 32; ++i) P().abbilder.ParameterWerte[i][1] = 0;
    P().abbilder.ParameterGueltig[1] = kFalsch;
    Schritte({Waehlen("Wert1", ".fahr")});
    Editor().ReadDatei.ClickByUser();
    EXPECT_EQ(Editor().Statuszeile.Caption(), T(25, 6));
    for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(P().abbilder.ParameterWerte[i][1], block[i]);
    EXPECT_EQ(P().abbilder.ParameterGueltig[1], kWahr);
    // After a file every byte counts as changed: the next write sends the block.
    M().ClearLogs();
    Editor().WriteMaschine.ClickByUser();
    EXPECT_EQ(Editor().Statuszeile.Caption(), T(21, 6));
}

TEST_F(EditorFilesTest, AShortFileIsRefusedAndKeptAndTheImageStays) {
    Verbinden();
    Oeffnen(1);
    {
        // The inner block ends the stream's life, which writes the ten bytes to disk before the
        // chooser opens. A block needs 32, so the file is too short.
        std::ofstream kurz(Ordner() / "kurz.fahr", std::ios::binary);
        kurz << "0123456789";
    }
    const std::uint8_t vorher = P().abbilder.ParameterWerte[0][1];
    SchliessenWenn(T(15, 6));
    Schritte({Waehlen("kurz", ".fahr")});
    Editor().ReadDatei.ClickByUser();
    EXPECT_TRUE(std::filesystem::exists(Ordner() / "kurz.fahr"));
    // The length is checked before anything is copied, so not even the first byte of the image may
    // change.
    EXPECT_EQ(P().abbilder.ParameterWerte[0][1], vorher);
    EXPECT_NE(Editor().Statuszeile.Caption(), T(25, 6));
}

}  // namespace
