// The standard family's factory-parameter window against the simulated machine at byte level on
// the virtual clock: archive and restore, the factory files, the files' questions and checks,
// the write-result rule, another machine, a stop and a pulled cable.
#include "factory/frm_werkparameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "platform/host_files.h"
#include "sim/fault.h"
#include "sim/modes.h"
#include "sim/standard_hooks.h"
#include "tests/factory/factory_rig.h"
#include "tests/support/hex.h"

namespace {

namespace fs = std::filesystem;
using factory::frmWerkparameter;
using factory::Werkparameterfenster;
using platform::Bytes;
using state::kFalsch;
using state::kWahr;
using werktest::Antwort;
using werktest::Muster;

// Fixture around the simulated machine. ClickByUser on a command returns when the run is over, so
// the tests read results straight after it, and whatever must happen in mid-run has to be
// registered with loop.When before the click.
class StandardFactoryTest : public ::testing::Test, public werktest::WerkRig {
protected:
    explicit StandardFactoryTest(int typ = 0, std::string modell = "Modul_PIC18/tv260_470")
        : WerkHelfer(sim::Family::Standard, typ), modell_(std::move(modell)) {}
    void SetUp() override {
        Verbinden();
        // Gives each module its own pattern: 40, 80, 160, 200 and 240. A block that lands in the
        // wrong module or file therefore shows, and tests name the drive's block as Muster(40) and
        // module 2's as Muster(80). The factor must keep m * 40 below 256, or the cast wraps.
        for (std::uint8_t m : {1, 2, 4, 5, 6})
            BlockSetzen(m, Muster(static_cast<std::uint8_t>(m * 40)));
    }
    fs::path Ordner() const { return Modellordner(modell_); }
    std::string modell_;
    frmWerkparameter& W() { return A().Fenster<frmWerkparameter>(); }
    Bytes Datei(const fs::path& p) { return platform::ReadFileBytes(p).value; }
    // The writes the machine heard: (module, address, data).
    std::vector<Bytes> Schreibungen() {
        // Keeps the order of the log, so an index stands for the module's turn in the run. Each
        // entry starts with module, address and byte count; call ClearLogs first when earlier
        // writes must not count.
        std::vector<Bytes> s;
        for (const auto& r : M().Requests())
            if (r.command == comm::KommandoSchreibenAnfrage) s.push_back(r.data);
        return s;
    }
    // The folder answer is prepared before the click, because the click runs the whole command,
    // folder choice included.
    void Archivieren(const std::string& ordner) {
        OrdnerNehmen(Ordner(), ordner);
        W().Command[2].ClickByUser();
    }
    void ArchivLaden(const std::string& ordner) {
        OrdnerNehmen(Ordner(), ordner);
        W().Command[1].ClickByUser();
    }
    // Builds the output line a module must end with. Archiving puts the module's name first;
    // loading starts with text erstes of group 16: 1 for factory files, 2 for an archive. The
    // endings the tests use are 6 loaded, 7 not loaded, 8 archived, 9 not archived and 19 write
    // not acknowledged.
    std::string Zeile(int modulText, const char* zusatz, int ende, int erstes = 0) {
        const std::string name = T(modulText, 2) + zusatz;
        // No blank follows the name here, so zusatz must bring it: Zeile(4, "-2 ", 8) gives name
        // 4, "-2 ", text 3, a blank and text 8.
        if (erstes == 0) return name + T(3, 16) + " " + T(ende, 16);
        return T(erstes, 16) + " " + T(3, 16) + " " + name + T(ende, 16);
    }
};

TEST_F(StandardFactoryTest, ArchivesEveryPresentModuleAndRestoresAChangedBlock) {
    Oeffnen<frmWerkparameter>();
    Archivieren("A1");
    ASSERT_FALSE(W().BefehlLaeuft());

    // Addresses 0, 1, 2, 4, 5, 6 answered on a type 0; the service module at 8 is never handled.
    const std::vector<std::string> erwartet{Zeile(1, " ", 8), Zeile(2, " ", 8),   Zeile(3, " ", 8),
                                            Zeile(4, " ", 8), Zeile(4, "-2 ", 8), Zeile(5, " ", 8)};
    EXPECT_EQ(Zeilen(W()), erwartet);
    EXPECT_EQ(W().Statuszeile.Caption(), T(16, 16));
    EXPECT_EQ(W().Statuszeile.BackColor(), Werkparameterfenster::kGruen);
    for (const auto& run : W().OutputWindow.Runs())
        EXPECT_EQ(run.color, Werkparameterfenster::kBlau);
    const fs::path a1 = Ordner() / "A1";
    // The extensions stand in the order of the expected lines, addresses 0, 1, 2, 4, 5 and 6. The
    // head's file also holds 32 bytes, though a restore writes 21 of them.
    for (const char* e : {"cpu", "fahr", "cl1", "hub1", "hub2", "zub"})
        EXPECT_EQ(Datei(a1 / (std::string("archiv.") + e)).size(), 32u) << e;
    EXPECT_EQ(Datei(a1 / "archiv.cl1"), Muster(80));
    EXPECT_FALSE(fs::exists(a1 / "archiv.serv"));
    // Service mode around the run, and out of it at the end.
    const std::vector<int> befehle = Befehle();
    // Service mode is asked for once for the whole run, not once per module.
    EXPECT_EQ(std::count(befehle.begin(), befehle.end(), comm::KommandoServiceModusEin), 1);
    EXPECT_EQ(P().modus.ModusNormal, kWahr);

    // A block unlike the archived one, so that finding Muster(80) again proves the restore wrote
    // it.
    BlockSetzen(2, Muster(7));
    M().ClearLogs();
    ArchivLaden("A1");
    EXPECT_EQ(W().Statuszeile.Caption(), T(13, 16));
    EXPECT_EQ(W().Statuszeile.BackColor(), Werkparameterfenster::kGruen);
    EXPECT_EQ(Zeilen(W())[2], Zeile(3, " ", 6, 2));
    EXPECT_EQ(M().Module(2).Read8(0, 32), Muster(80));
    // Modules are written as 32 bytes from address 0, the head as 21 bytes from address 4.
    const auto s = Schreibungen();
    // One write per module. The drive and module 2 follow the head, which makes s[2] the write to
    // address 2.
    ASSERT_EQ(s.size(), 6u);
    // The third byte is the count in hex: 0x15 is 21 bytes, so the head gets addresses 4 to 24;
    // 0x20 is the full 32.
    EXPECT_EQ(Bytes(s[0].begin(), s[0].begin() + 3), testsupport::Hex("00 04 15"));
    EXPECT_EQ(Bytes(s[2].begin(), s[2].begin() + 3), testsupport::Hex("02 00 20"));
}

// Two of six files exist and one of them is usable, which covers a long, a short and a missing
// file in one run. A module without a usable file still gets its line and does not stop the
// modules after it.
TEST_F(StandardFactoryTest, FactoryFilesLoadWhereTheyAreAndMissingOrShortOnesChangeNothing) {
    home.Put(Relativ(Ordner() / "standard.fahr"), std::string(40, '\x11'));  // 40: first 32 used
    home.Put(Relativ(Ordner() / "standard.cl1"), std::string(31, '\x22'));   // too short
    Oeffnen<frmWerkparameter>();
    W().Command[0].ClickByUser();

    const auto z = Zeilen(W());
    ASSERT_EQ(z.size(), 6u);
    EXPECT_EQ(z[0], Zeile(1, " ", 7, 1));
    EXPECT_EQ(z[1], Zeile(2, " ", 6, 1));
    EXPECT_EQ(z[2], Zeile(3, " ", 7, 1));
    // One module loaded and five not: the run as a whole counts as incomplete, so text 11 on
    // yellow instead of text 10.
    EXPECT_EQ(W().Statuszeile.Caption(), T(11, 16));
    EXPECT_EQ(W().Statuszeile.BackColor(), Werkparameterfenster::kGelb);
    EXPECT_EQ(M().Module(1).Read8(0, 32), Bytes(32, 0x11));
    EXPECT_EQ(M().Module(2).Read8(0, 32), Muster(80));
    // The refused file must be neither padded nor cut, and the next check wants no file created
    // for the head.
    EXPECT_EQ(Datei(Ordner() / "standard.cl1").size(), 31u);
    EXPECT_FALSE(fs::exists(Ordner() / "standard.cpu"));
    // The drive's block is the single write; a refused file must not reach the machine even in
    // part.
    EXPECT_EQ(Schreibungen().size(), 1u);
}

TEST_F(StandardFactoryTest, AWriteWhoseCommitIsLostIsNeverReportedLoaded) {
    home.Put(Relativ(Ordner() / "standard.fahr"), std::string(32, '\x11'));
    Oeffnen<frmWerkparameter>();
    // Lines are recorded as they appear, because the window may be unloaded before the run ends
    // and its output is then empty.
    Mitschreiben(W());
    sim::LoseCommitSteps(M(), sim::kPersistent);
    SchliessenSolange();
    W().Command[0].ClickByUser();
    EXPECT_FALSE(W().BefehlLaeuft());
    ASSERT_FALSE(gezeigt.empty());
    EXPECT_EQ(gezeigt[0], Zeile(1, " ", 7, 1));
    // The drive's line, if the window still stood to show it, is not "loaded".
    for (const std::string& z : gezeigt) EXPECT_NE(z, Zeile(2, " ", 6, 1));
    // The status line can be judged only while the window is loaded; after an unload its caption
    // is empty.
    if (W().Loaded()) {
        EXPECT_EQ(W().Statuszeile.Caption(), T(11, 16));
        EXPECT_EQ(W().Statuszeile.BackColor(), Werkparameterfenster::kGelb);
    }
}

// Makes a folder unwritable for the time of a test: its mode bits, and for a process that
// the bits do not stop (root) the file system's immutable flag. Writable() tells whether it held.
class UnbeschreibbarerOrdner {
public:
    explicit UnbeschreibbarerOrdner(const fs::path& ordner) : ordner_(ordner) {
        // Read and execute stay, so the folder can still be opened and listed while creating files
        // in it is refused.
        fs::permissions(ordner_, fs::perms::owner_read | fs::perms::owner_exec);
        // The probe must come after the mode change. If the bits already hold, the flag is not
        // needed and stays untouched.
        if (!Beschreibbar()) return;
        const int fd = ::open(ordner_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // The flag is added to those just read, since the set call replaces the whole flag
            // word.
            flags |= FS_IMMUTABLE_FL;
            // Remembers success only: the destructor must clear the flag if, and only if, it was
            // set here.
            unveraenderlich_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) ::close(fd);
    }
    // The flag has to go first, because Linux refuses to change the mode of an immutable folder.
    // The mode ends as full owner access, not as whatever it was before.
    ~UnbeschreibbarerOrdner() {
        if (unveraenderlich_) {
            const int fd = ::open(ordner_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                (void)::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0) ::close(fd);
        }
        fs::permissions(ordner_, fs::perms::owner_all);
    }
    // Tries a real file instead of reading the mode bits, which say nothing about root or the
    // immutable flag. The probe is removed again, so a folder that was empty stays empty.
    bool Beschreibbar() const {
        const fs::path probe = ordner_ / ".probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        ::close(fd);
        (void)::unlink(probe.c_str());
        return true;
    }

private:
    fs::path ordner_;
    bool unveraenderlich_ = false;
};

// An archive folder that cannot be written: no module is archived, no file appears, and the
// run ends yellow without a question.
TEST_F(StandardFactoryTest, AReadOnlyArchiveFolderArchivesNothing) {
    fs::create_directories(Ordner() / "A6");
    // A local object, so the folder is released before the fixture goes, also when the test skips
    // or an assertion ends it early.
    UnbeschreibbarerOrdner schutz(Ordner() / "A6");
    if (schutz.Beschreibbar()) GTEST_SKIP() << "this file system lets the folder be written";
    // A yes stands ready, so a question would not block the run but would show up in fragen.
    Ueberschreiben(Antwort::Ja);
    Oeffnen<frmWerkparameter>();
    Archivieren("A6");
    EXPECT_EQ(fragen, 0);
    const auto zeilen = Zeilen(W());
    ASSERT_EQ(zeilen.size(), 6u);
    // Compares just the ending, as the names differ: text 9 is the same ending a refused overwrite
    // gives.
    for (const std::string& z : zeilen) EXPECT_TRUE(z.ends_with(T(9, 16))) << z;
    EXPECT_TRUE(fs::is_empty(Ordner() / "A6"));
    EXPECT_EQ(W().Statuszeile.Caption(), T(17, 16));
    EXPECT_EQ(W().Statuszeile.BackColor(), Werkparameterfenster::kGelb);
}

// ersetzt drives all three expectations: the file's content, the ending (8 or 9) and the status
// text (16 or 17).
struct WerkUeberschreibfall {
    const char* name;
    Antwort antwort;
    bool ersetzt;
};

class StandardOverwriteTest : public StandardFactoryTest,
                              public ::testing::WithParamInterface<WerkUeberschreibfall> {};

TEST_P(StandardOverwriteTest, AnExistingLongerFileIsReplacedExactlyOrKeptWhole) {
    const WerkUeberschreibfall& f = GetParam();
    // Eight bytes longer than a block, so that an overwrite without truncation would leave a tail
    // of x behind.
    home.Put(Relativ(Ordner() / "A2" / "archiv.fahr"), std::string(40, 'x'));
    Ueberschreiben(f.antwort);
    Oeffnen<frmWerkparameter>();
    Archivieren("A2");
    EXPECT_EQ(fragen, 1);  // only the file that had content
    const Bytes fahr = Datei(Ordner() / "A2" / "archiv.fahr");
    // The two 40s differ in kind: Muster(40) is the drive's 32-byte pattern, Bytes(40, 'x') is the
    // old file at its full length.
    EXPECT_EQ(fahr, f.ersetzt ? Muster(40) : Bytes(40, 'x'));
    EXPECT_EQ(Zeilen(W())[1], Zeile(2, " ", f.ersetzt ? 8 : 9));
    EXPECT_EQ(W().Statuszeile.Caption(), T(f.ersetzt ? 16 : 17, 16));
}

// A file in the way that gives no byte (here an empty one) is asked about as well.
TEST_F(StandardFactoryTest, AnExistingFileThatGivesNothingIsAskedAboutToo) {
    // Existence decides, not content: if the size were the test, this file would be replaced
    // without a question.
    home.Put(Relativ(Ordner() / "A2" / "archiv.fahr"), "");
    Ueberschreiben(Antwort::Nein);
    Oeffnen<frmWerkparameter>();
    Archivieren("A2");
    EXPECT_EQ(fragen, 1);
    EXPECT_TRUE(Datei(Ordner() / "A2" / "archiv.fahr").empty());
    EXPECT_EQ(Zeilen(W())[1], Zeile(2, " ", 9));
}

// Closing the question without an answer counts as no and keeps the file.
INSTANTIATE_TEST_SUITE_P(Answers, StandardOverwriteTest,
                         ::testing::Values(WerkUeberschreibfall{"Yes", Antwort::Ja, true},
                                           WerkUeberschreibfall{"No", Antwort::Nein, false},
                                           WerkUeberschreibfall{"Closed", Antwort::Geschlossen,
                                                                false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closed while the drive's block is read for the archive: the window's archive folder went with
// it, and the run asks nothing and writes no file for that module. (Before, it went on with an
// empty folder: a drive file in the working folder was asked about and overwritten.)
TEST_F(StandardFactoryTest, ClosingDuringAModulesReadAsksNothingAndWritesNoFile) {
    home.Put(Relativ(Ordner() / "A2" / "archiv.fahr"), std::string(40, 'x'));
    const fs::path arbeitsordner = home.path() / "arbeitsordner";
    fs::create_directories(arbeitsordner);
    // Filled with y where the archive file has x, so the two checks at the end tell which file was
    // touched.
    home.Put("arbeitsordner/.fahr", std::string(40, 'y'));
    struct Arbeitsordner {
        // The initializer runs before the constructor's body, so it catches the old folder. The
        // working folder belongs to the whole process, and the destructor puts it back even when
        // an assertion ends the test.
        fs::path vorher = fs::current_path();
        explicit Arbeitsordner(const fs::path& p) { fs::current_path(p); }
        ~Arbeitsordner() { fs::current_path(vorher); }
    } imArbeitsordner(arbeitsordner);
    Ueberschreiben(Antwort::Ja);
    Oeffnen<frmWerkparameter>();
    loop.When(
        [this] {
            // Fires once the machine has heard a read for module 1, the drive. The empty check
            // guards the index, as a request may carry no data.
            return std::ranges::any_of(M().Requests(), [](const sim::Request& r) {
                return r.command == comm::KommandoLesenAnfrage && !r.data.empty() && r.data[0] == 1;
            });
        },
        [this] { W().CloseByUser(); });
    Archivieren("A2");
    EXPECT_FALSE(W().Loaded());
    EXPECT_EQ(fragen, 0);
    EXPECT_EQ(Datei(Ordner() / "A2" / "archiv.fahr"), Bytes(40, 'x'));
    EXPECT_EQ(Datei(arbeitsordner / ".fahr"), Bytes(40, 'y'));
}

// Type 3 has an asynchronous drive at the same address 1. The run must give it another name (text
// 9 of group 2) and another extension, atrac instead of fahr.
class AsynchronousFactoryTest : public StandardFactoryTest {
protected:
    AsynchronousFactoryTest() : StandardFactoryTest(3, "Modul_PIC18/t470k") {}
};

TEST_F(AsynchronousFactoryTest, AnAsynchronousDriveArchivesAsAtracAndAFahrMachineFindsNothing) {
    Oeffnen<frmWerkparameter>();
    Archivieren("A3");
    EXPECT_EQ(Zeilen(W())[1], Zeile(9, " ", 8));
    EXPECT_TRUE(fs::exists(Ordner() / "A3" / "archiv.atrac"));
    EXPECT_FALSE(fs::exists(Ordner() / "A3" / "archiv.fahr"));
}

TEST_F(StandardFactoryTest, AnAtracArchiveOnAFahrMachineLeavesTheDriveAndTheFolderAsTheyWere) {
    home.Put(Relativ(Ordner() / "A4" / "archiv.atrac"), std::string(32, '\x33'));
    Oeffnen<frmWerkparameter>();
    ArchivLaden("A4");
    // The drive's file is looked up by its own extension, so archiv.atrac counts as missing and
    // the ending is 7.
    EXPECT_EQ(Zeilen(W())[1], Zeile(2, " ", 7, 2));
    EXPECT_EQ(M().Module(1).Read8(0, 32), Muster(40));
    std::vector<std::string> dateien;
    for (const auto& e : fs::directory_iterator(Ordner() / "A4"))
        dateien.push_back(e.path().filename());
    // Loading must not leave an archiv.fahr behind in the folder either.
    EXPECT_EQ(dateien, std::vector<std::string>{"archiv.atrac"});
    EXPECT_EQ(W().Statuszeile.Caption(), T(14, 16));
}

TEST_F(StandardFactoryTest, AnotherMachineTypeBeforeACommandClosesTheWindow) {
    Oeffnen<frmWerkparameter>();
    ASSERT_TRUE(W().Visible());
    // The window was opened for type 0. Changing the type behind its back makes the command's own
    // check fail, not the one on opening.
    P().maschine.Maschinentyp = 1;
    bool gemeldet = false;
    // The box appears during the click, so its closing has to be arranged beforehand. The flag
    // proves that it was really shown.
    loop.When([this] { return parametertest::BoxZeigt(A(), T(40, 1)); },
              [this, &gemeldet] {
                  gemeldet = true;
                  A().Fenster<shell::frmMeldung>().CloseByUser();
              });
    W().Command[0].ClickByUser();
    EXPECT_TRUE(gemeldet);
    EXPECT_FALSE(W().Loaded());
    EXPECT_TRUE(Schreibungen().empty());
}

// Abbruch stops the run after the module in hand; the machine leaves service mode all the same,
// as the main window then says.
TEST_F(StandardFactoryTest, AbbruchStopsAfterTheModuleInHandAndLeavesServiceMode) {
    home.Put(Relativ(Ordner() / "standard.fahr"), std::string(32, '\x11'));
    home.Put(Relativ(Ordner() / "standard.cl1"), std::string(32, '\x22'));
    Oeffnen<frmWerkparameter>();
    std::string waehrend;
    // The head has no factory file, so the first write heard is the drive's. Abbruch there leaves
    // two lines, head and drive, and one write, although a usable file for module 2 is waiting.
    loop.When([this] { return !Schreibungen().empty(); },
              [this, &waehrend] {
                  W().Abbruch.ClickByUser();
                  // Text 12 must be read here, within the run; by its end the status line has
                  // moved on to text 11.
                  waehrend = W().Statuszeile.Caption();
              });
    W().Command[0].ClickByUser();
    EXPECT_EQ(waehrend, T(12, 16));
    EXPECT_TRUE(W().Visible());
    EXPECT_EQ(Zeilen(W()).size(), 2u);
    EXPECT_EQ(Schreibungen().size(), 1u);
    EXPECT_EQ(W().Statuszeile.Caption(), T(11, 16));
    EXPECT_EQ(W().Statuszeile.BackColor(), Werkparameterfenster::kGelb);
    // Gives the machine two seconds of virtual time to leave service mode before its state and the
    // main window are compared.
    loop.WaitFor(2000);
    EXPECT_EQ(P().modus.ServiceModusAktiv, kFalsch);
    EXPECT_EQ(sim::mode::Bits(M()) & sim::mode::kService, 0);
    EXPECT_EQ(Haupt().Label_on_offline.Caption(), MaschinenzustandText());
}

TEST_F(StandardFactoryTest, APulledCableNeverEndsGreenAndClosingMidRunTouchesNoControl) {
    home.Put(Relativ(Ordner() / "standard.fahr"), std::string(32, '\x11'));
    Oeffnen<frmWerkparameter>();
    M().PullCableAtRequest(1, comm::KommandoSchreibenAnfrage);
    SchliessenSolange();
    bool gruen = false;
    // Watches during the whole run, because a short-lived green success could no longer be seen
    // after the unload.
    loop.When(
        [this] {
            return W().Loaded() && W().Statuszeile.BackColor() == Werkparameterfenster::kGruen &&
                   W().Statuszeile.Caption() == T(10, 16);
        },
        [&gruen] { gruen = true; });
    W().Command[0].ClickByUser();
    EXPECT_FALSE(gruen);
    EXPECT_FALSE(W().BefehlLaeuft());
    // The lost link unloaded the window; the run wrote nothing into it afterwards.
    EXPECT_FALSE(W().Loaded());
    EXPECT_TRUE(Zeilen(W()).empty());
    EXPECT_EQ(W().Statuszeile.Caption(), "");
}

}  // namespace

namespace {

// The run has to work with the machine and folder it started with, whatever other code puts into
// the shared selection while it waits.
TEST_F(StandardFactoryTest, SharedFieldsChangedDuringAWaitDoNotRedirectTheRun) {
    home.Put(Relativ(Ordner() / "standard.fahr"), std::string(32, '\x11'));
    home.Put(Relativ(Ordner() / "standard.cl1"), std::string(32, '\x22'));
    // Another model's factory file that must not reach this machine.
    home.Put(Relativ(Modellordner("Modul_PIC18/zw310_350") / "standard.cl1"),
             std::string(32, '\x66'));
    Oeffnen<frmWerkparameter>();
    // Triggered by the drive's write, so module 2 is still to come. Its block must be 0x22 from
    // the first model; 0x66 would mean the folder was read again in mid-run.
    loop.When([this] { return !Schreibungen().empty(); },
              [this] {
                  P().auswahl.MaschinenTypAuswahl = 2;
                  P().auswahl.ModellOrdner = "Modul_PIC18\\zw310_350\\";
                  P().auswahl.ModulTyp = 5;
              });
    W().Command[0].ClickByUser();
    EXPECT_EQ(M().Module(2).Read8(0, 32), Bytes(32, 0x22));
    EXPECT_EQ(Zeilen(W())[2], Zeile(3, " ", 6, 1));
}

TEST_F(StandardFactoryTest, ClosingTheWindowDuringARunStopsItAndLeavesTheControlsAlone) {
    home.Put(Relativ(Ordner() / "standard.fahr"), std::string(32, '\x11'));
    home.Put(Relativ(Ordner() / "standard.cl1"), std::string(32, '\x22'));
    Oeffnen<frmWerkparameter>();
    // Same moment as in the Abbruch test, but here the window goes too, so lines and caption are
    // empty instead of showing a yellow end.
    loop.When([this] { return !Schreibungen().empty(); }, [this] { W().CloseByUser(); });
    W().Command[0].ClickByUser();
    EXPECT_FALSE(W().Loaded());
    EXPECT_FALSE(W().BefehlLaeuft());
    // Closing raises the same shared stop flag that a run has to heed between modules.
    EXPECT_EQ(P().werkparameter.WerkparameterAbbruch, kWahr);
    EXPECT_EQ(Schreibungen().size(), 1u);  // the drive in hand, no clean module after it
    EXPECT_TRUE(Zeilen(W()).empty());
    EXPECT_EQ(W().Statuszeile.Caption(), "");
    EXPECT_TRUE(W().Command[0].Enabled());
}

}  // namespace

namespace {

// The drive's write vanishes from the mailbox before it goes out: the wait counts it lost, and
// the line says so instead of "loaded".
TEST_F(StandardFactoryTest, AWriteThatWasNeverAcknowledgedEndsItsLineNotLoaded) {
    home.Put(Relativ(Ordner() / "standard.fahr"), std::string(32, '\x11'));
    Oeffnen<frmWerkparameter>();
    Mitschreiben(W());
    SchliessenSolange();
    // Acts while the command still lies in the mailbox. Service mode has its own command, so this
    // first write is the drive's block.
    loop.When([this] { return P().postfach.Kommando == comm::KommandoSchreibenAnfrage; },
              [this] { P().postfach.Kommando = comm::KommandoKeins; /* lost */ });
    W().Command[0].ClickByUser();
    ASSERT_GE(gezeigt.size(), 2u);
    // Index 0 is the head's line without a file. Ending 19 keeps a lost write apart from ending 7,
    // where there was nothing usable to write.
    EXPECT_EQ(gezeigt[1], Zeile(2, " ", 19, 1));
    EXPECT_NE(M().Module(1).Read8(0, 32), Bytes(32, 0x11));
    if (W().Loaded()) {
        EXPECT_EQ(W().Statuszeile.BackColor(), Werkparameterfenster::kGelb);
    }
}

}  // namespace

namespace {

TEST_F(StandardFactoryTest, TheLogoIsPaintedOverItsMaskAtTheTopRight) {
    Oeffnen<frmWerkparameter>();
    const ui::PictureBox& logo = W().DisplayLogo;
    const auto& ops = logo.PaintOps();
    ASSERT_EQ(ops.size(), 2u);
    // The order matters. MergePaint turns the picture white where the mask is black and leaves it
    // alone where the mask is white; SrcAnd then puts the logo into the white area, and the logo's
    // own white keeps the background around it.
    EXPECT_EQ(ops[0].rop, ui::RasterOp::MergePaint);
    EXPECT_TRUE(ops[0].file.ends_with("Grafik/parameterlogoMask.jpg")) << ops[0].file;
    EXPECT_EQ(ops[1].rop, ui::RasterOp::SrcAnd);
    EXPECT_TRUE(ops[1].file.ends_with("Grafik/parameterlogo.jpg")) << ops[1].file;
    // Left plus width is the right edge, which must stay 50 units inside the window whatever the
    // logo's width.
    EXPECT_EQ(logo.Left() + logo.Width(), W().ScaleWidth() - 50);
    EXPECT_EQ(logo.Top(), 200);
    EXPECT_EQ(logo.Width(), W().PictureLogo[0].Width());
    EXPECT_EQ(logo.Left(), W().PictureLogo[1].Left());
}

}  // namespace
