// Start-up: the first start, the settings read at start, the install-tree check and its
// extraction, the screen sizes, a fresh state per program and the start language.
#include "shell/program_start.h"

#include <filesystem>
#include <sys/stat.h>

#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace einstellung = shell::einstellung;

class StartupTest : public ShellTest {};

TEST_F(StartupTest, FirstStartOnAnEmptySettingsStore) {
    P().modus.ModusNormal = state::kWahr;
    P().modus.NichtErlaubt = state::kWahr;
    Starten();
    EXPECT_EQ(P().modus.ModusNormal, state::kFalsch);  // the mode flags are cleared
    EXPECT_EQ(P().modus.NichtErlaubt, state::kWahr);   // except this one
    EXPECT_TRUE(Haupt().Icon().ends_with("Icon.ICO"));
    EXPECT_EQ(Einstellung(einstellung::kSoftwareVersion), "V8.2");
    EXPECT_EQ(Einstellung(einstellung::kComAnschluss), "1");
    EXPECT_EQ(Einstellung(einstellung::kLandesSprache), "0");
    // The two passwords are written as hashes of the master password, never in the clear.
    for (auto schluessel : {einstellung::kSupervisorPasswort, einstellung::kMasterPasswort}) {
        const std::string wert = Einstellung(schluessel);
        EXPECT_TRUE(shell::Supervisorpasswort::IstHash(wert)) << wert;
        EXPECT_EQ(wert.find("wexna"), std::string::npos);
    }
    EXPECT_EQ(P().shell.SupervisorPasswort, Einstellung(einstellung::kSupervisorPasswort));
    EXPECT_EQ(A().Passwort().Pruefen("wexna"), shell::Passwortpruefung::Supervisor);

    EXPECT_EQ(app.Title(), "Serviceprogramm Trasselwerk");
    EXPECT_EQ(P().sprache.Sprache, 0);
    EXPECT_EQ(P().sprache.SpracheGeladen, 0);
    EXPECT_EQ(P().maschine.Steuerungsfamilie, 0);
    EXPECT_EQ(P().maschine.Maschinentyp, -1);
    EXPECT_EQ(Haupt().MSComm1.CommPort(), 1);
    EXPECT_FALSE(Haupt().MSComm1.PortOpen());
    EXPECT_EQ(Haupt().MSComm1.Settings(), "38400,N,8,1");
    EXPECT_EQ(Haupt().MSComm1.OutBufferSize(), 512);
    // Timers: the engine clock runs from the end of start-up, the poll tick and the watchdog
    // do not run yet.
    EXPECT_TRUE(Haupt().Timer3.Enabled());
    EXPECT_EQ(Haupt().Timer3.Interval(), 1);
    EXPECT_TRUE(Haupt().Timer4.Enabled());
    EXPECT_TRUE(Haupt().TimerZyklus.Enabled());
    EXPECT_FALSE(Haupt().Timer1.Enabled());
    EXPECT_FALSE(Haupt().Timer2.Enabled());
    EXPECT_EQ(Haupt().Timer1.Interval(), 2000);
    EXPECT_EQ(Haupt().Timer2.Interval(), 500);
    // Shown in German, laid out on its first activation.
    EXPECT_EQ(P().shell.LayoutFertig, state::kWahr);
    EXPECT_NE(Haupt().Caption().find("Version: V8.2"), std::string::npos);
    EXPECT_EQ(Haupt().Steuerung.Caption(), P().texte.SteuerungsNamen[0]);
    EXPECT_FALSE(P().texte.SteuerungsNamen[0].empty());
    EXPECT_FALSE(A().Erstellt<shell::frmMeldung>() && Box().Visible());
}

TEST_F(StartupTest, StoredSettingsAreTakenAsTheyStand) {
    struct Fall {
        const char* version;
        const char* port;
        const char* sprache;
        int erwarteterPort;
        int erwarteteSprache;
    };
    const Fall faelle[] = {
        {"V7.0", "3", "1", 3, 1},
        {"V8.2", "12", "0", 12, 0},
        {"", "abc", "25", 1, 0},  // a refused port and an index without a language fall back
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.port);
        EigenesProgramm prog(Installationsbaum());
        prog.EinstellungSetzen(einstellung::kSoftwareVersion, f.version);
        prog.EinstellungSetzen(einstellung::kComAnschluss, f.port);
        prog.EinstellungSetzen(einstellung::kLandesSprache, f.sprache);
        prog.A().Start();
        EXPECT_EQ(prog.Einstellung(einstellung::kSoftwareVersion), "V8.2");
        EXPECT_EQ(prog.A().GespeicherteSoftwareVersion(), f.version);
        EXPECT_EQ(prog.Einstellung(einstellung::kComAnschluss), f.port);
        EXPECT_EQ(prog.A().Fenster<shell::frmService>().MSComm1.CommPort(), f.erwarteterPort);
        EXPECT_FALSE(prog.A().Fenster<shell::frmService>().MSComm1.PortOpen());
        EXPECT_EQ(prog.A().P().sprache.Sprache, f.erwarteteSprache);
        EXPECT_EQ(prog.Einstellung(einstellung::kLandesSprache),
                  std::to_string(f.erwarteteSprache));
    }
}

// A settings file that is a FIFO is read as no file: the start takes the defaults at once and
// leaves the FIFO in place rather than replacing what it could not read.
TEST_F(StartupTest, ASettingsFileThatIsAFifoGivesTheDefaults) {
    const std::filesystem::path ini = Store().FileFor(einstellung::kAnwendung);
    std::filesystem::create_directories(ini.parent_path());
    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
    // Nothing can be stored there: the start says so once, with the store's error, and goes on.
    bool gezeigt = false;
    loop.When([this] { return BoxZeigt(P().texte.Texte[64][1] + "75)"); },
              [&] {
                  gezeigt = true;
                  Box().CloseByUser();
              });
    Starten();
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(A().Fenster<shell::frmService>().MSComm1.CommPort(), 1);
    EXPECT_EQ(P().sprache.Sprache, 0);
    EXPECT_EQ(A().Passwort().Pruefen("wexna"), shell::Passwortpruefung::Supervisor);
    EXPECT_TRUE(std::filesystem::is_fifo(ini));
}

TEST_F(StartupTest, AMissingHelpFolderEndsTheProgramAfterItsMessage) {
    fs::remove_all(Wurzel() / "Hilfe" / "language");
    const std::string text = "Verzeichnisstruktur nicht korrekt erzeugt, Programm wird beendet!";
    bool gezeigt = false;
    Wenn(text, [&] {
        gezeigt = true;
        Box().CloseByUser();
    });
    EXPECT_THROW(A().Start(), ui::ExitRequested);
    EXPECT_TRUE(gezeigt);
    EXPECT_TRUE(loop.ExitIsRequested());
    EXPECT_EQ(P().shell.ProgrammEnde, 1);
    EXPECT_FALSE(fs::exists(Wurzel() / "Hilfe" / "language"));  // checked, not created
    EXPECT_TRUE(fs::exists(Wurzel() / "Hilfe"));
    // Only the version was written; the libraries were de-initialised on the way out.
    EXPECT_EQ(Einstellung(einstellung::kSoftwareVersion), "V8.2");
    EXPECT_EQ(Einstellung(einstellung::kSupervisorPasswort), "");
    EXPECT_EQ(Einstellung(einstellung::kComAnschluss), "");
    EXPECT_EQ(bibliotheken.aufrufe,
              (std::vector<std::string>{"QTRV_Dll_DeInit", "DLNEX_DllDeInit"}));
}

TEST_F(StartupTest, WithTheHelpFolderPresentStartUpGoesOn) {
    ASSERT_TRUE(fs::is_directory(Wurzel() / "Hilfe" / "language"));
    shell::VerzeichnisstrukturPruefen(A());
    EXPECT_EQ(P().shell.ProgrammEnde, 0);
    EXPECT_FALSE(A().Erstellt<shell::frmMeldung>());
}

struct Bildschirm {
    int breite, hoehe;
    float skalierungX, skalierungY;
    bool warnung;
};

TEST_F(StartupTest, ScreenSizes) {
    for (const Bildschirm& b : {Bildschirm{800, 600, 0.78125f, 0.78125f, true},
                                Bildschirm{1280, 1024, 1.25f, 1.3333334f, false}}) {
        SCOPED_TRACE(b.breite);
        EigenesProgramm prog(Installationsbaum(), b.breite * 15, b.hoehe * 15);
        shell::Anwendung& a = prog.A();
        int warnungen = 0;
        // The warning's text comes from the language file loaded just before it.
        prog.loop.When(
            [&] {
                return a.Erstellt<shell::frmMeldung>() &&
                       a.Fenster<shell::frmMeldung>().Visible() &&
                       a.Fenster<shell::frmMeldung>().Labelmeldung.Caption() ==
                           a.P().texte.Texte[33][1];
            },
            [&] {
                ++warnungen;
                a.Fenster<shell::frmMeldung>().CloseByUser();
            });
        a.Start();
        EXPECT_EQ(warnungen, b.warnung ? 1 : 0);
        EXPECT_FALSE(a.P().texte.Texte[33][1].empty());
        EXPECT_FLOAT_EQ(a.P().shell.SkalierungX, b.skalierungX);
        EXPECT_FLOAT_EQ(a.P().shell.SkalierungY, b.skalierungY);
        const shell::frmService& f = a.Fenster<shell::frmService>();
        EXPECT_EQ(f.Width(), 14592);
        EXPECT_EQ(f.Height(), 9792);
        EXPECT_EQ(f.Left(), (b.breite * 15 - 14592) / 2.0);
        EXPECT_EQ(f.Top(), (b.hoehe * 15 - 9792) / 2.0);
        EXPECT_TRUE(f.Visible());  // the program runs on
    }
}

// Whatever an earlier program chose, found or changed, the next one starts with nothing chosen:
// no machine type, no parameter list or module entry, no display-text language (-1 each), and
// the machine names it shows are its own.
TEST_F(StartupTest, EachProgramStartsWithNothingChosenWhateverAnEarlierOneDid) {
    {
        EigenesProgramm erster(Installationsbaum());
        erster.Starten();
        state::Programm& p = erster.P();
        p.maschine.Maschinentyp = 35;
        p.maschine.MaschinentypName = "T310F";
        p.maschine.TypNamenDravlon[6] = "geaendert";
        p.auswahl.MaschinenTypAuswahl = 3;
        p.auswahl.ModulTypIndex = 2;
        p.displaytext.SprachAuswahl1 = 100;
        p.verbindung.Online = 1;
        p.postfach.LeseDaten[264] = 0x5A;
    }
    Starten();
    EXPECT_EQ(P().maschine.Maschinentyp, -1);
    EXPECT_EQ(P().maschine.MaschinentypName, "");
    EXPECT_EQ(P().maschine.TypNamenDravlon[6], "T310F");
    EXPECT_EQ(P().auswahl.MaschinenTypAuswahl, -1);
    EXPECT_EQ(P().auswahl.ModulTypIndex, -1);
    EXPECT_EQ(P().displaytext.SprachAuswahl1, -1);
    EXPECT_EQ(P().verbindung.Online, 0);
    EXPECT_EQ(P().postfach.LeseDaten[264], 0);
}

// Start-up's language load counts as a change even for the first language: afterwards the start
// language is the one loaded, so its flag reads nothing again and another flag loads its own.
TEST_F(StartupTest, TheStartLanguageCountsAsLoaded) {
    struct Fall {
        const char* gespeichert;
        int sprache;
        int andere;
        const char* datei;
    };
    for (const Fall& f : {Fall{"0", 0, 1, "language/deutsch/formular.dsch"},
                          Fall{"1", 1, 0, "language/englisch/formular.eng"}}) {
        SCOPED_TRACE(f.gespeichert);
        EigenesProgramm prog(Installationsbaum());
        prog.EinstellungSetzen(einstellung::kLandesSprache, f.gespeichert);
        prog.Starten();
        shell::frmService& haupt = prog.Haupt();
        EXPECT_EQ(haupt.Frame_Language[f.sprache].BorderStyle(), ui::Border::FixedSingle);
        const std::string beschriftung = haupt.mnuDatei.Caption();

        fs::remove(prog.Wurzel() / f.datei);
        haupt.ImageFlagge[f.sprache].ClickByUser();
        EXPECT_EQ(prog.P().sprache.SprachdateiFehler, state::kFalsch);
        EXPECT_FALSE(prog.A().Erstellt<shell::frmMeldung>() && prog.Box().Visible());
        EXPECT_EQ(haupt.mnuDatei.Caption(), beschriftung);

        haupt.ImageFlagge[f.andere].ClickByUser();
        EXPECT_EQ(prog.P().sprache.SpracheGeladen, f.andere);
        EXPECT_NE(haupt.mnuDatei.Caption(), beschriftung);
    }
}

TEST_F(StartupTest, TheExtractionIsSkippedForAnInstalledTreeAndReportsAMissingProgram) {
    Starten();
    A().SetGespeicherteSoftwareVersion("V8.2");
    int gefragt = 0;
    app.SetRequestAnswerer([&](ui::Request& r) {
        ++gefragt;
        r.Answer(ui::msgbox::kOk);
    });
    EXPECT_EQ(shell::VerzeichnisstrukturErzeugen(A()), 0);
    EXPECT_EQ(gefragt, 0);

    A().SetGespeicherteSoftwareVersion("V7.0");
    EXPECT_EQ(shell::VerzeichnisstrukturErzeugen(A()), 53);
    EXPECT_EQ(gefragt, 1);
}

}  // namespace
