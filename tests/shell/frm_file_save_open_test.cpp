// The file and folder chooser, driven through the form model on a temporary install tree.
#include "shell/frm_file_save_open.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "parameter/value_files.h"
#include "platform/host_files.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/full_medium.h"

namespace {

namespace fs = std::filesystem;

// Both parts end in a backslash because results are compared with plain concatenations such as
// kStamm + kRoot + "Wert1.cl1". kRoot is relative to kStamm and is the folder that the chooser
// must not leave.
const std::string kStamm = "C:\\Quorvell\\Zorvik_Service\\";
const std::string kRoot = "maschinendaten\\Modul_PIC18\\tv260_470\\modulparameter\\";

// A test first queues the person's steps and then calls Aufruf, which returns when the chooser has
// ended; the steps run from the loop in between. The last step therefore has to end the chooser,
// or the call would go on waiting.
class ChooserTest : public ShellTest {
protected:
    void SetUp() override {
        Starten();
        // The placeholders of the repository's tree are not installed.
        for (auto it = fs::recursive_directory_iterator(Wurzel());
             it != fs::recursive_directory_iterator(); ++it) {
            if (it->path().filename() == ".keep") fs::remove(it->path());
        }
        P().maschine.Steuerungsfamilie = 0;
        P().auswahl.ModulTyp = 2;
        // Column 2 belongs to the module type 2 set above. Row r holds r + 1, so a saved block of
        // 32 bytes begins with 1 and ends with 32, which shows its order and its length.
        for (std::size_t r = 0; r < 32; ++r)
            P().abbilder.ParameterWerte[r][2] = static_cast<std::uint8_t>(r + 1);
    }

    shell::File_SaveOpen& W() { return A().Fenster<shell::File_SaveOpen>(); }
    // Erstellt is asked first, so polling this condition before the chooser exists does not reach
    // for the window.
    bool Offen() { return A().Erstellt<shell::File_SaveOpen>() && W().Visible(); }
    // This is the folder of kStamm + kRoot as a host path, so that results on the disk can be
    // checked without going through the chooser.
    fs::path Ordner() const {
        return Wurzel() / "maschinendaten/Modul_PIC18/tv260_470/modulparameter";
    }
    // Group 10 holds the chooser's messages. The tests use 10 for a folder that exists already, 12
    // for one that still holds files, 15 for the overwrite question, 18 for the protected standard
    // file and 20 for a failed save, followed by the error number.
    std::string Text(int index, int gruppe) { return P().texte.Texte[index][gruppe]; }

    // Steps that a person takes, each once the chooser is shown (again).
    void Schritte(std::deque<std::function<void()>> schritte) {
        schritte_ = std::move(schritte);
        Naechster();
    }
    void Naechster() {
        if (schritte_.empty()) return;
        loop.When([this] { return Offen(); },
                  [this] {
                      // The step is moved out before pop_front destroys its place in the queue.
                      // The next watch is armed before the step runs, because a step may itself
                      // keep the loop waiting, for instance in a message box.
                      auto schritt = std::move(schritte_.front());
                      schritte_.pop_front();
                      Naechster();
                      schritt();
                  });
    }
    // The chooser as an editor opens it: with the value-file writer of the editors.
    std::string Aufruf(const std::string& modus, const std::string& endung = "cl1",
                       const std::string& root = kRoot) {
        // The 32 is the parameter count that the writer is given. "Save" answers "ok" or "no",
        // "Open" a full path or "ABBRUCH"; the archive modes give a path too.
        return W().FileSaveOpen(modus, endung, 32, kStamm, root,
                                parameter::WertdateischreiberVon(A()));
    }
    // The list row of a file, -1 when it is not listed.
    int Zeile(const std::string& name, const std::string& endung) {
        const auto& liste = W().Dateiliste();
        for (std::size_t i = 0; i < liste.size(); ++i) {
            // The first file stands in row 1, so its index 0 becomes 1 and callers can test for a
            // row above 0. The ending is compared with its dot (".cl1"), whereas Aufruf takes it
            // without ("cl1").
            if (liste[i].name == name && liste[i].endung == endung) return static_cast<int>(i) + 1;
        }
        return -1;
    }
    // Goes through typing and the main button, so the name rule and the questions apply as they do
    // for a person. The chooser comes back after a save, so callers queue closing it as a step of
    // its own.
    void Speichern(const std::string& name) {
        W().DateiNeu.ClickByUser();
        W().DateiNeu.TypeText(name);
        W().CmdSaveOpen.ClickByUser();
    }
    // A person opens the root folder's node and clicks the node of a folder below it.
    void Oeffnen(const std::string& ordner) {
        // The keys count the folders of the path from 0: of the four in kRoot, K1 is "Modul_PIC18"
        // and K3 is the root itself. A root of another depth would need another key here.
        W().PathTree.ExpandByUser("K3");
        W().PathTree.ClickNode(W().Knotenschluessel(ordner));
    }
    // Gives back a step instead of clicking at once, so that it can stand in a queue; a step that
    // wants the click itself calls Schliessen()().
    std::function<void()> Schliessen() {
        return [this] { W().Abbruch.ClickByUser(); };
    }
    platform::Bytes Inhalt(const std::string& datei) {
        return platform::ReadFileBytes(Ordner() / datei).value;
    }

    std::deque<std::function<void()>> schritte_;
};

TEST_F(ChooserTest, SavesOverwritesAndOpensAValueFileInAModelFolder) {
    // The chooser is closed with the cancel button in the second step, and the result is still
    // "ok": it tells whether something was saved, not how the chooser was left.
    Schritte({[this] { Speichern("Wert1"); }, Schliessen()});
    EXPECT_EQ(Aufruf("Save"), "ok");
    ASSERT_EQ(Inhalt("Wert1.cl1").size(), 32u);
    EXPECT_EQ(Inhalt("Wert1.cl1")[31], 32);

    // The 99 tells the second save from the first, which left 32 in the last byte. The answer to
    // the overwrite question has to be armed before the call, since the question comes while the
    // call is waiting.
    P().abbilder.ParameterWerte[31][2] = 99;
    Wenn(Text(15, 10), [this] { Box().Button[1].ClickByUser(); });
    Schritte({[this] { Speichern("Wert1"); }, Schliessen()});
    EXPECT_EQ(Aufruf("Save"), "ok");
    EXPECT_EQ(Inhalt("Wert1.cl1")[31], 99);

    // One step is enough here: opening a file ends the chooser. The result is the path in the
    // program's own form, not the host path.
    Schritte({[this] {
        W().filelist.ClickCell(Zeile("Wert1", ".cl1"), 0);
        W().CmdSaveOpen.ClickByUser();
    }});
    EXPECT_EQ(Aufruf("Open"), kStamm + kRoot + "Wert1.cl1");
}

struct Ueberschreibfall {
    const char* name;
    int antwort;  // 1 yes, 2 no, 0 the box closed
    const char* ergebnis;
    // The file's first byte afterwards: 1 is the first parameter, so the file was rewritten, and
    // 'x' is the old filling. The test derives the expected size from it as well.
    std::uint8_t byte0;
};

class ChooserOverwriteTest : public ChooserTest,
                             public ::testing::WithParamInterface<Ueberschreibfall> {};

TEST_P(ChooserOverwriteTest, AsksBeforeAnExistingFile) {
    const Ueberschreibfall& f = GetParam();
    fs::create_directories(Ordner());
    // The old file is longer than the 32 bytes of a block, so an overwrite that kept its tail
    // would show in the size. Put takes a path relative to the temporary folder, hence
    // lexically_relative.
    home.Put(Ordner().lexically_relative(home.path()) / "alt.cl1", std::string(264, 'x'));
    Wenn(Text(15, 10), [this, &f] {
        if (f.antwort == 0) {
            Box().CloseByUser();
        } else {
            Box().Button[f.antwort].ClickByUser();
        }
    });
    Schritte({[this] { Speichern("alt"); }, Schliessen()});
    EXPECT_EQ(Aufruf("Save"), std::string(f.ergebnis));
    EXPECT_EQ(Inhalt("alt.cl1").size(), f.byte0 == 1 ? 32u : 264u);  // the block alone, or kept
    EXPECT_EQ(Inhalt("alt.cl1")[0], f.byte0);
}

INSTANTIATE_TEST_SUITE_P(Answers, ChooserOverwriteTest,
                         ::testing::Values(Ueberschreibfall{"Yes", 1, "ok", 1},
                                           Ueberschreibfall{"No", 2, "no", 'x'},
                                           Ueberschreibfall{"Closed", 0, "no", 'x'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChooserTest, TheStandardFileIsProtectedWhateverItsCase) {
    // No standard file exists in this test, so the name alone is refused, with its capital S as
    // well as without.
    bool gemeldet = false;
    Wenn(Text(18, 10), [this, &gemeldet] {
        gemeldet = true;
        Box().CloseByUser();
    });
    Schritte({[this] { Speichern("Standard"); }, Schliessen()});
    EXPECT_EQ(Aufruf("Save"), "no");
    EXPECT_TRUE(gemeldet);
    EXPECT_FALSE(fs::exists(Ordner() / "Standard.cl1"));
}

TEST_F(ChooserTest, TheStandardFileIsGreyWhenSavingAndOpensButIsNotDeletedByAUser) {
    home.Put(Ordner().lexically_relative(home.path()) / "standard.cl1", std::string(32, 'a'));
    Schritte({[this] {
                  const int z = Zeile("standard", ".cl1");
                  ASSERT_GT(z, 0);
                  EXPECT_EQ(W().filelist.Cell(z, 0).fore,
                            std::optional<ui::Color>(ui::Rgb(224, 224, 224)));
                  EXPECT_FALSE(W().filelist.Enabled());  // no entry can be picked
              },
              Schliessen()});
    EXPECT_EQ(Aufruf("Save"), "no");

    std::string ergebnis;
    Schritte({[this] {
        const int z = Zeile("standard", ".cl1");
        // When opening, the cell may have no colour of its own or an explicit black; value_or lets
        // both count as not grey.
        EXPECT_EQ(W().filelist.Cell(z, 0).fore.value_or(ui::Rgb(0, 0, 0)), ui::Rgb(0, 0, 0));
        W().filelist.ClickCell(z, 0);
        EXPECT_EQ(W().DateiNeu.Text(), "standard");
        EXPECT_TRUE(W().CmdSaveOpen.Enabled());
        EXPECT_FALSE(W().FileDelete.Enabled());
        W().CmdSaveOpen.ClickByUser();
    }});
    EXPECT_EQ(Aufruf("Open"), kStamm + kRoot + "standard.cl1");

    // The same click on the same file now frees the delete button, which was disabled above: the
    // supervisor flag makes the difference, not the file.
    P().shell.SupervisorAktiv = state::kWahr;
    Schritte({[this] {
                  W().filelist.ClickCell(Zeile("standard", ".cl1"), 0);
                  EXPECT_TRUE(W().FileDelete.Enabled());
              },
              Schliessen()});
    EXPECT_EQ(Aufruf("Open"), "ABBRUCH");
}

TEST_F(ChooserTest, NameRule) {
    struct Fall {
        const char* name;
        bool gilt;
    };
    // A name is a letter followed by letters, digits or underscores. In the last case \xe4 is a
    // single byte outside ASCII; the escape ends before the "r", which is no hex digit.
    for (const Fall& f :
         {Fall{"Wert_1", true}, Fall{"a", true}, Fall{"x9Y_", true}, Fall{"1wert", false},
          Fall{"wert-1", false}, Fall{"", false}, Fall{"_a", false}, Fall{"a.b", false},
          Fall{"a b", false}, Fall{"\xe4rger", false}}) {
        EXPECT_EQ(shell::File_SaveOpen::Namenspruefung(f.name), f.gilt) << f.name;
    }
    Schritte({[this] {
                  W().VerzeichnisNeu.ClickByUser();
                  // Folder names follow the same rule as file names: "1neu" begins with a digit,
                  // so the create button stays disabled until a valid name replaces it.
                  W().VerzeichnisNeu.TypeText("1neu");
                  EXPECT_FALSE(W().VerzeichnisCreate.Enabled());
                  W().VerzeichnisNeu.SetText("Neu_1");
                  EXPECT_TRUE(W().VerzeichnisCreate.Enabled());
                  W().VerzeichnisCreate.ClickByUser();
                  EXPECT_NE(W().Knotenschluessel(kRoot + "Neu_1\\"), "");
              },
              Schliessen()});
    EXPECT_EQ(Aufruf("Save"), "no");
    EXPECT_TRUE(fs::is_directory(Ordner() / "Neu_1"));
}

TEST_F(ChooserTest, ListsOnlyFilesWithADotSplitAtTheLast) {
    fs::create_directories(Ordner());
    home.Put(Ordner().lexically_relative(home.path()) / "ohnepunkt", "x");
    home.Put(Ordner().lexically_relative(home.path()) / "a.b.cl1", "x");
    Schritte({[this] {
                  // Of the two files just one is listed, because "ohnepunkt" has no dot. "a.b.cl1"
                  // is split at its last dot into "a.b" and ".cl1", so a file that is already
                  // there may have a name that the rule refuses for a new one.
                  EXPECT_EQ(W().Dateiliste().size(), 1u);
                  EXPECT_GT(Zeile("a.b", ".cl1"), 0);
                  const std::string datum = W().filelist.TextMatrix(1, 2);
                  EXPECT_EQ(datum.size(), 19u);  // dd.mm.yyyy hh:mm:ss
                  EXPECT_EQ(datum[2], '.');
              },
              Schliessen()});
    Aufruf("Open");
}

TEST_F(ChooserTest, AParentOfTheRootListsTheRootFiles) {
    home.Put(Ordner().lexically_relative(home.path()) / "w.cl1", "x");
    home.Put(Ordner().lexically_relative(home.path()) / "unter" / "u.cl1", "x");
    Schritte({[this] {
                  Oeffnen(kRoot + "unter\\");
                  EXPECT_EQ(W().AktOrdner(), kRoot + "unter\\");
                  EXPECT_GT(Zeile("u", ".cl1"), 0);
                  W().PathTree.ClickNode("K1");  // "Modul_PIC18"
                  // K1 lies above the root, so the click is answered with the root itself: its
                  // folder, its files and its node K3. Coming from "unter" makes the change
                  // visible.
                  EXPECT_EQ(W().AktOrdner(), kRoot);
                  EXPECT_GT(Zeile("w", ".cl1"), 0);
                  EXPECT_EQ(W().PathTree.SelectedItem()->Key(), "K3");
              },
              Schliessen()});
    Aufruf("Open");
}

TEST_F(ChooserTest, CancelAndArchiveModes) {
    // The cancel button and the close box both end the chooser without a choice; the answer
    // follows the mode, "ABBRUCH" for opening and "no" for saving.
    Schritte({Schliessen()});
    EXPECT_EQ(Aufruf("Open"), "ABBRUCH");
    Schritte({[this] { W().CloseByUser(); }});
    EXPECT_EQ(Aufruf("Save"), "no");
    fs::create_directories(Ordner() / "Archiv1");
    Schritte({[this] {
        EXPECT_EQ(W().DateiNeu.Text(), "archiv");
        Oeffnen(kRoot + "Archiv1\\");
        W().CmdSaveOpen.ClickByUser();
    }});
    // "AWrite" gives the chosen folder and the preset name, without any ending.
    EXPECT_EQ(Aufruf("AWrite", "*"), kStamm + kRoot + "Archiv1\\archiv");
    Schritte({[this] { W().CmdSaveOpen.ClickByUser(); }});
    // "AOpen" gives just the folder with its closing backslash. Nothing was clicked in the tree,
    // so it is the root.
    EXPECT_EQ(Aufruf("AOpen", "*"), kStamm + kRoot);
}

// A new archive's name is fixed and its box takes no typing: a click on a grey row leaves the
// name and the main button as they were.
TEST_F(ChooserTest, AGreyRowClickKeepsTheNewArchivesName) {
    home.Put(Ordner().lexically_relative(home.path()) / "Archiv1" / "archiv.bin", "x");
    home.Put(Ordner().lexically_relative(home.path()) / "Archiv1" / "wert.cl1", "x");
    Schritte({[this] {
        Oeffnen(kRoot + "Archiv1\\");
        const int grau = Zeile("wert", ".cl1");
        ASSERT_GT(grau, 0);
        ASSERT_TRUE(W().filelist.Enabled());
        W().filelist.ClickCell(grau, 0);
        EXPECT_EQ(W().DateiNeu.Text(), "archiv");
        // If the main button is disabled after all, the next statement cancels instead, so the
        // waiting call still returns and the test fails rather than hangs.
        EXPECT_TRUE(W().CmdSaveOpen.Enabled());
        (W().CmdSaveOpen.Enabled() ? W().CmdSaveOpen : W().Abbruch).ClickByUser();
    }});
    EXPECT_EQ(Aufruf("AWrite", "*"), kStamm + kRoot + "Archiv1\\archiv");
}

TEST_F(ChooserTest, AFolderThatHoldsFilesIsKept) {
    home.Put(Ordner().lexically_relative(home.path()) / "voll" / "x.cl1", "x");
    bool gemeldet = false;
    Wenn(Text(12, 10), [this, &gemeldet] {
        gemeldet = true;
        Box().CloseByUser();
    });
    // The message comes during the first step. The second runs when the chooser is shown again,
    // and finds the folder still in the tree and still the current one. The delete button is
    // enabled for a full folder too; the refusal follows the click.
    Schritte({[this] {
                  Oeffnen(kRoot + "voll\\");
                  EXPECT_TRUE(W().VerzeichnisDelete.Enabled());
                  W().VerzeichnisDelete.ClickByUser();
              },
              [this] {
                  EXPECT_NE(W().Knotenschluessel(kRoot + "voll\\"), "");
                  EXPECT_EQ(W().AktOrdner(), kRoot + "voll\\");
                  W().Abbruch.ClickByUser();
              }});
    Aufruf("Save");
    EXPECT_TRUE(gemeldet);
    EXPECT_TRUE(fs::exists(Ordner() / "voll" / "x.cl1"));
}

TEST_F(ChooserTest, AnExistingFolderCannotBeCreatedAgain) {
    fs::create_directories(Ordner() / "da");
    bool gemeldet = false;
    Wenn(Text(10, 10), [this, &gemeldet] {
        gemeldet = true;
        Box().CloseByUser();
    });
    Schritte({[this] {
                  // "da" passes the name rule, so the button takes the click and the refusal comes
                  // as a message.
                  W().VerzeichnisNeu.SetText("da");
                  W().VerzeichnisCreate.ClickByUser();
              },
              Schliessen()});
    Aufruf("Save");
    EXPECT_TRUE(gemeldet);
}

TEST_F(ChooserTest, StaysBelowTheRoot) {
    // A link out of the root is not listed; an empty root or one above Stammpfad ends at once.
    fs::create_directories(Ordner());
    // The link points to the temporary folder, which lies above the root, so following it would
    // lead out of the tree.
    fs::create_directory_symlink(home.path(), Ordner() / "raus");
    fs::create_directories(Ordner() / "a\\b");  // a "\" would be a separator to the path mapping
    Schritte({[this] {
                  EXPECT_EQ(W().Knotenschluessel(kRoot + "raus\\"), "");
                  // Neither the link nor the folder with the backslash in its name may appear,
                  // which leaves the root's node without children.
                  EXPECT_EQ(W().PathTree.Node("K3").ChildCount(), 0);
                  W().VerzeichnisNeu.SetText("Neu");
                  W().VerzeichnisCreate.ClickByUser();
              },
              Schliessen()});
    Aufruf("Save");
    EXPECT_TRUE(fs::is_directory(Ordner() / "Neu"));
    // The new folder was created below the root, not where the link leads.
    EXPECT_FALSE(fs::exists(home.path() / "Neu"));
    // No steps are queued for these three calls: they have to return without showing the chooser,
    // which would otherwise wait for a click that never comes.
    EXPECT_EQ(Aufruf("Open", "cl1", ""), "ABBRUCH");
    EXPECT_EQ(Aufruf("Save", "cl1", ""), "no");
    EXPECT_EQ(Aufruf("Open", "cl1", "..\\..\\"), "ABBRUCH");
    EXPECT_FALSE(W().Loaded());
}

TEST_F(ChooserTest, EnterInTheNameBoxSaves) {
    Schritte({[this] {
                  W().DateiNeu.ClickByUser();
                  W().DateiNeu.TypeText("Kunde_7");
                  // Return pressed while the name box has the focus does the work of the main
                  // button.
                  W().PressKey(ui::vk::kReturn);
              },
              Schliessen()});
    EXPECT_EQ(Aufruf("Save"), "ok");
    EXPECT_EQ(Inhalt("Kunde_7.cl1").size(), 32u);
}

TEST_F(ChooserTest, AMissingRootIsCreated) {
    const std::string root = "maschinendaten\\neu\\modulparameter\\";
    // The chooser is cancelled as soon as it is shown, so the folder found below was made by
    // opening it and not by a save.
    Schritte({Schliessen()});
    Aufruf("Open", "cl1", root);
    EXPECT_TRUE(fs::is_directory(Wurzel() / "maschinendaten/neu/modulparameter"));
}

TEST_F(ChooserTest, NotWrittenCountsAsNotSaved) {
    // Family 6 writes only its controller; a folder in the file's place cannot be written.
    P().maschine.Steuerungsfamilie = 6;
    Schritte({[this] { Speichern("Wert"); }, Schliessen()});
    EXPECT_EQ(Aufruf("Save", "tv1216"), "no");
    EXPECT_FALSE(fs::exists(Ordner() / "Wert.tv1216"));

    P().maschine.Steuerungsfamilie = 0;
    // A folder with the file's name makes the write fail with error 75. No answer to the overwrite
    // question is armed, so the folder must not count as an existing file.
    fs::create_directories(Ordner() / "Wert.cl1");
    bool gemeldet = false;
    Wenn(Text(20, 10) + "75)", [this, &gemeldet] {
        gemeldet = true;
        Box().CloseByUser();
    });
    Schritte({[this] { Speichern("Wert"); }, Schliessen()});
    EXPECT_EQ(Aufruf("Save"), "no");
    EXPECT_TRUE(gemeldet);
    EXPECT_TRUE(fs::is_directory(Ordner() / "Wert.cl1"));
}

// A full disk: the chooser says that the file cannot be saved, with the error number, and comes
// back for another try; an old file of that name keeps its bytes and nothing else is left
// behind. Later saves go on once there is room again.
struct Vollfall {
    const char* name;
    bool alteDatei;
};

class ChooserFullDiskTest : public ChooserTest, public ::testing::WithParamInterface<Vollfall> {};

TEST_P(ChooserFullDiskTest, AFailedWriteIsToldAndKeepsTheOldFile) {
    fs::create_directories(Ordner());
    if (GetParam().alteDatei)
        home.Put(Ordner().lexically_relative(home.path()) / "Wert.cl1", std::string("alt"));
    // This answers the overwrite question, which comes when the old file is there; in the case of
    // a new file there is nothing to ask about.
    Wenn(Text(15, 10), [this] { Box().Button[1].ClickByUser(); });
    std::vector<std::string> gemeldet;
    loop.When([this] { return BoxZeigt(Text(20, 10) + "61)"); },
              [this, &gemeldet] {
                  // Collecting the captions, rather than setting a flag, lets the test check that
                  // the failure was told exactly once.
                  gemeldet.push_back(Box().Labelmeldung.Caption());
                  Box().CloseByUser();
              });
    bool wiederDa = false;
    Schritte({[this] {
                  // The disk counts as full while this object lives. Its scope covers the click
                  // and the write that it causes, so there is room again before the next step
                  // runs.
                  const testsupport::VollerDatentraeger voll;
                  Speichern("Wert");
              },
              [this, &wiederDa] {
                  wiederDa = W().DateiNeu.Text() == "Wert";
                  Schliessen()();
              }});
    EXPECT_EQ(Aufruf("Save"), "no");
    EXPECT_EQ(gemeldet.size(), 1u);
    EXPECT_TRUE(wiederDa) << "the chooser comes back with the name for another try";
    std::vector<std::string> dateien;
    // Listing the whole folder would also reveal a temporary file left behind by the failed write,
    // which a look at "Wert.cl1" alone would miss.
    for (const auto& e : fs::directory_iterator(Ordner())) dateien.push_back(e.path().filename());
    if (GetParam().alteDatei) {
        EXPECT_EQ(dateien, std::vector<std::string>{"Wert.cl1"});
        const platform::Bytes alt = Inhalt("Wert.cl1");
        EXPECT_EQ(std::string(alt.begin(), alt.end()), "alt");
    } else {
        EXPECT_TRUE(dateien.empty());
    }

    // The old file survived the failed write, so the question comes a second time and needs an
    // answer of its own.
    if (GetParam().alteDatei) Wenn(Text(15, 10), [this] { Box().Button[1].ClickByUser(); });
    Schritte({[this] { Speichern("Wert"); }, Schliessen()});
    EXPECT_EQ(Aufruf("Save"), "ok");
    EXPECT_EQ(Inhalt("Wert.cl1").size(), 32u);
}

INSTANTIATE_TEST_SUITE_P(Files, ChooserFullDiskTest,
                         ::testing::Values(Vollfall{"NewFile", false}, Vollfall{"OldFile", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The chooser knows no file layout: it saves what the opening window's writer gives for the
// parameter count it was handed, at the place the person picked, and nothing without a writer.
struct Schreiberfall {
    const char* name;
    bool mitSchreiber;
    // No value means that there is nothing to save: the chooser then neither asks about
    // overwriting nor writes, and answers "no".
    std::optional<platform::Bytes> inhalt;  // what the writer gives
    bool schreibenGelingt;
    const char* ergebnis;
    bool gefragt;        // the overwrite question came (the old file is there)
    std::string danach;  // the file's content afterwards
};

class ChooserWriterTest : public ChooserTest,
                          public ::testing::WithParamInterface<Schreiberfall> {};

TEST_P(ChooserWriterTest, SavesWhatTheWindowsWriterGives) {
    const Schreiberfall& f = GetParam();
    fs::create_directories(Ordner());
    home.Put(Ordner().lexically_relative(home.path()) / "alt.cl1", std::string("alt"));
    // Both lists keep every call, so the test can tell how often the writer was asked and not just
    // with what.
    std::vector<int> anzahlen;
    std::vector<std::string> pfade;
    shell::Wertdateischreiber schreiber;
    if (f.mitSchreiber) {
        schreiber.inhalt = [&](int n) {
            anzahlen.push_back(n);
            return f.inhalt;
        };
        schreiber.schreiben = [&](std::string_view pfad, const platform::Bytes& bytes) {
            pfade.emplace_back(pfad);
            // The failure is reported before anything touches the disk, so "alt" has to be the
            // content afterwards.
            if (!f.schreibenGelingt)
                return platform::FileError{platform::file_error::kPathFileAccess};
            return platform::WriteFileAtomic(A().HostPfad(pfad), bytes);
        };
    }
    bool gefragt = false;
    Wenn(Text(15, 10), [&] {
        gefragt = true;
        Box().Button[1].ClickByUser();
    });
    bool gemeldet = false;
    Wenn(Text(20, 10) + "75)", [&] {
        gemeldet = true;
        Box().CloseByUser();
    });
    Schritte({[this] { Speichern("alt"); }, Schliessen()});
    // The count 77 differs from the 32 of the other tests, so a count fixed inside the chooser
    // would be noticed.
    EXPECT_EQ(W().FileSaveOpen("Save", "cl1", 77, kStamm, kRoot, schreiber), f.ergebnis);

    EXPECT_EQ(gefragt, f.gefragt);
    // The message belongs to a write that was tried and failed. Without a writer or without
    // content there was no attempt, so the chooser stays quiet.
    EXPECT_EQ(gemeldet, f.mitSchreiber && f.inhalt && !f.schreibenGelingt)
        << "a failed write is told";
    const platform::Bytes danach = Inhalt("alt.cl1");
    EXPECT_EQ(std::string(danach.begin(), danach.end()), f.danach);
    if (f.mitSchreiber) {
        // The writer is asked for the content once, and before the overwrite question: when it
        // gives nothing, the question does not come although the old file is there.
        EXPECT_EQ(anzahlen, std::vector<int>{77});
    }
    const bool geschrieben = f.mitSchreiber && f.inhalt.has_value();
    // A write gets the path in the program's own form, once; turning it into a host path is left
    // to the writer.
    EXPECT_EQ(pfade, geschrieben ? std::vector<std::string>{kStamm + kRoot + "alt.cl1"}
                                 : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Writers, ChooserWriterTest,
    ::testing::Values(
        Schreiberfall{"Written", true, platform::Bytes{'n', 'e', 'u'}, true, "ok", true, "neu"},
        Schreiberfall{"WriteFails", true, platform::Bytes{'n', 'e', 'u'}, false, "no", true, "alt"},
        Schreiberfall{"NothingToWrite", true, std::nullopt, true, "no", false, "alt"},
        Schreiberfall{"NoWriter", false, std::nullopt, true, "no", false, "alt"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
