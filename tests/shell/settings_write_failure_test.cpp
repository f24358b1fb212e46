// Every write to the settings on a full disk, as the technician meets it: the whole program on
// the virtual clock, a simulated machine connected first where the write follows its reads, and
// the disk full (RLIMIT_FSIZE) only for the action itself. Each write is told in a light-red
// box in the language of the moment, no box says it was stored, the settings file keeps every
// byte it had, and the machine gets nothing that needed the stored value first (the EEPROM
// defaults would erase the counters whose archive failed).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "shell/frm_einstellung.h"
#include "shell/shell_windows.h"
#include "status/counter_text.h"
#include "status/status_windows.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/case_names.h"
#include "tests/support/full_medium.h"
#include "tests/support/port_board.h"
#include "tests/support/program_rig.h"

namespace {

using platform::Bytes;

constexpr ui::Color kSpeicherfehlerRot = ui::Rgb(255, 144, 128);

// What the settings hold before the action: an archive, a port and a language of their own.
constexpr const char* kAlteEinstellungen =
    "[Einstellungen]\n"
    "Software-Version=V8.2\n"
    "COM-Anschluß=3\n"
    "Landes-Sprache=0\n"
    "BS-KopfCpu=\" 11h 22m\"\n"
    "BS-Cleanmodul=\" 33h 44m\"\n";

// The reads of the head counter and of its clean-module copy, each request and its result.
const std::vector<int> kBeideZaehlerLesen{comm::KommandoLesen16Anfrage,
                                          comm::KommandoLesen16Ergebnis, comm::KommandoLesenAnfrage,
                                          comm::KommandoLesenErgebnis};

void ShellUndStatusRegistrieren(shell::Anwendung& a) {
    shell::ShellFensterRegistrieren(a);
    status::StatusFensterRegistrieren(a);
}

class Speicherrig;

struct Einstellungsschreibfall {
    const char* name;
    sim::Family familie;
    // Brings the program to the step before the write (the program is not started yet).
    std::function<void(Speicherrig&)> vorbereiten;
    // The action whose write fails, as the technician takes it.
    std::function<void(Speicherrig&)> handeln;
    // The error box's text, read after the action (in the language then applied).
    std::function<std::string(Speicherrig&)> fehlertext;
    // What no box may say: the action's word of success; none where success says nothing.
    std::function<std::string(Speicherrig&)> erfolgstext;
    // What the machine and the window hold afterwards.
    std::function<void(Speicherrig&)> danach;
    friend void PrintTo(const Einstellungsschreibfall& f, std::ostream* os) { *os << f.name; }
};

struct GezeigteBox {
    std::string text;
    ui::Color farbe;
};

class Speicherrig : public testsupport::ProgrammRig {
public:
    explicit Speicherrig(sim::Family familie)
        : ProgrammRig(familie, std::nullopt, ShellUndStatusRegistrieren) {
        home.Put("settings/Serviceprogramm Trasselwerk.ini", kAlteEinstellungen);
    }

    // Every box is read as a person reads it: a question gets its yes, any other box its
    // title bar.
    void BoxenLesen() {
        loop.When(
            [this] { return A().Erstellt<shell::frmMeldung>() && Box().Visible(); },
            [this] {
                if (Box().Button[1].Visible()) {
                    Box().Button[1].ClickByUser();
                } else {
                    boxen.push_back({Box().Labelmeldung.Caption(), Box().Labelmeldung.BackColor()});
                    Box().CloseByUser();
                }
                BoxenLesen();
            });
    }
    shell::frmMeldung& Box() { return A().Fenster<shell::frmMeldung>(); }

    void Starten() {
        A().Start();
        ASSERT_TRUE(Haupt().Visible());
    }
    shell::frmEinstellung& Dialog() { return A().Fenster<shell::frmEinstellung>(); }
    void DialogOeffnen() {
        Haupt().mnuParaSeriell.ClickByUser();
        ASSERT_TRUE(Dialog().Visible());
    }
    std::string Datei() {
        return ReadText(home.path() / "settings/Serviceprogramm Trasselwerk.ini");
    }
    // What the machine heard besides the status poll.
    std::vector<int> Befehle() {
        std::vector<int> befehle;
        for (const sim::Request& r : M().Requests())
            if (r.command != comm::KommandoStatusAbfrage) befehle.push_back(r.command);
        return befehle;
    }
    // The archive text of a record in the machine's memory.
    static std::string Archivtext(const Bytes& r) { return status::Zaehlertext(r[0], r[1], r[2]); }

    std::vector<GezeigteBox> boxen;
    // The serial ports the port search tries, a machine on COM2.
    testsupport::Portfeld ports;
    std::unique_ptr<testsupport::Simulierte> suchmaschine;
};

class SettingsWriteFailureTest : public ::testing::TestWithParam<Einstellungsschreibfall> {};

TEST_P(SettingsWriteFailureTest, IsToldAndKeepsTheOldFile) {
    const Einstellungsschreibfall& f = GetParam();
    Speicherrig rig(f.familie);
    rig.BoxenLesen();
    f.vorbereiten(rig);
    if (HasFatalFailure()) return;
    const std::string vorher = rig.Datei();
    rig.boxen.clear();
    rig.M().ClearLogs();
    {
        testsupport::VollerDatentraeger voll;
        f.handeln(rig);
    }
    rig.loop.WaitFor(1000);  // what the action left running has its turn

    ASSERT_FALSE(rig.boxen.empty());
    EXPECT_EQ(rig.boxen.back().text, f.fehlertext(rig));
    EXPECT_EQ(rig.boxen.back().farbe, kSpeicherfehlerRot);
    if (f.erfolgstext) {
        const std::string erfolg = f.erfolgstext(rig);
        for (const GezeigteBox& b : rig.boxen)
            EXPECT_EQ(b.text.find(erfolg), std::string::npos) << b.text;
    }
    EXPECT_EQ(rig.Datei(), vorher);
    if (f.danach) f.danach(rig);
}

// The error box's second line where the value holds for this run.
std::string BisProgrammende(Speicherrig& r) { return r.T(64, 1) + "61)\n" + r.T(65, 1); }

const Einstellungsschreibfall kSchreibfaelle[] = {
    {.name = "the standard counter archive",
     .familie = sim::Family::Standard,
     .vorbereiten = [](Speicherrig& r) { r.SeriellVerbinden(); },
     .handeln = [](Speicherrig& r) { r.Haupt().mnuBSread.ClickByUser(); },
     .fehlertext =
         [](Speicherrig& r) {
             const std::string nicht = "    " + r.T(9, 16) + "\r\r";
             return "    " + r.T(2, 13) + "  " + r.Archivtext(r.M().Module(0).Read16(512, 3)) +
                    nicht + "    " + r.T(4, 13) + "  " +
                    r.Archivtext(r.M().Module(2).Read8(45, 3)) + nicht + "    " + r.T(64, 1) +
                    "61)";
         },
     .erfolgstext = [](Speicherrig& r) { return r.T(5, 13); },
     .danach = [](Speicherrig& r) { EXPECT_EQ(r.Befehle(), kBeideZaehlerLesen); }},
    {.name = "the STM32 head counter archive",
     .familie = sim::Family::Stm32Head,
     .vorbereiten = [](Speicherrig& r) { r.KopfSeriellVerbinden(); },
     .handeln = [](Speicherrig& r) { r.Haupt().mnuBSread.ClickByUser(); },
     .fehlertext =
         [](Speicherrig& r) {
             return "    " + r.T(2, 13) + "  " + r.Archivtext(r.M().Module(1).Read16(620, 3)) +
                    "    " + r.T(9, 16) + "\r\r    " + r.T(64, 1) + "61)";
         },
     // The summary's line without its mark.
     .erfolgstext =
         [](Speicherrig& r) {
             return r.T(2, 13) + "  " + r.Archivtext(r.M().Module(1).Read16(620, 3)) + "    \r\r";
         },
     .danach =
         [](Speicherrig& r) {
             EXPECT_EQ(r.Befehle(), (std::vector<int>{comm::KommandoLesen16Anfrage,
                                                      comm::KommandoLesen16Ergebnis}));
         }},
    {.name = "the EEPROM defaults archive the counters first",
     .familie = sim::Family::Standard,
     .vorbereiten =
         [](Speicherrig& r) {
             r.SeriellVerbinden();
             ASSERT_EQ(r.P().module.ModulVorhanden[2], state::kWahr);
         },
     .handeln = [](Speicherrig& r) { r.Haupt().mnuEraseEeprom.ClickByUser(); },
     .fehlertext = [](Speicherrig& r) { return r.T(64, 1) + "61)\n" + r.T(17, 5); },
     .erfolgstext = [](Speicherrig& r) { return r.T(13, 5); },
     .danach =
         [](Speicherrig& r) {
             // The counters were read, and nothing went out that loads the defaults.
             EXPECT_EQ(r.Befehle(), kBeideZaehlerLesen);
             EXPECT_EQ(r.M().State().eepromDefaultsLoads, 0);
             EXPECT_EQ(r.P().verbindung.Online, 1);
         }},
    {.name = "OK in the port dialog",
     .familie = sim::Family::Standard,
     .vorbereiten =
         [](Speicherrig& r) {
             r.Starten();
             r.DialogOeffnen();
         },
     .handeln =
         [](Speicherrig& r) {
             r.Dialog().comPort.SelectItemByUser(5);
             r.Dialog().ok.ClickByUser();
         },
     .fehlertext = BisProgrammende,
     .erfolgstext = nullptr,  // success says nothing
     .danach =
         [](Speicherrig& r) {
             // The port holds for this run, and the dialog closes as after any OK.
             EXPECT_EQ(r.Haupt().Kanal().Seriell().CommPort(), 6);
             EXPECT_FALSE(r.Dialog().Visible());
         }},
    {.name = "the port search",
     .familie = sim::Family::Standard,
     .vorbereiten =
         [](Speicherrig& r) {
             r.Starten();
             r.suchmaschine = std::make_unique<testsupport::Simulierte>(r.loop);
             r.ports.Anschliessen(2, r.suchmaschine->WerkzeugEnde());
             r.Haupt().Kanal().SeriellSetzen(r.ports);
             r.DialogOeffnen();
         },
     .handeln =
         [](Speicherrig& r) {
             r.Dialog().autosearch.ClickByUser();
             r.Dialog().ok.ClickByUser();
         },
     .fehlertext = BisProgrammende,
     .erfolgstext = [](Speicherrig& r) { return r.T(5, 3); },
     .danach =
         [](Speicherrig& r) {
             // Found, and said so without "(gespeichert)".
             EXPECT_EQ(r.Dialog().meldungszeile.Caption(), r.T(4, 3) + " 2");
             EXPECT_EQ(r.Dialog().comPort.ListIndex(), 1);
             EXPECT_TRUE(r.Dialog().Visible());
         }},
    {.name = "a language chosen by its flag",
     .familie = sim::Family::Standard,
     .vorbereiten = [](Speicherrig& r) { r.Starten(); },
     .handeln = [](Speicherrig& r) { r.Haupt().ImageFlagge[1].ClickByUser(); },
     .fehlertext = BisProgrammende,
     .erfolgstext = nullptr,  // success says nothing
     .danach =
         [](Speicherrig& r) {
             // Applied for this run, and told in the language applied.
             EXPECT_EQ(r.P().sprache.SpracheGeladen, 1);
             EXPECT_EQ(r.T(65, 1), "The change applies only until the program ends.");
         }},
    {.name = "the start",
     .familie = sim::Family::Standard,
     .vorbereiten = [](Speicherrig&) {},
     .handeln = [](Speicherrig& r) { r.Starten(); },
     .fehlertext = [](Speicherrig& r) { return r.T(64, 1) + "61)"; },
     .erfolgstext = nullptr,  // success says nothing
     .danach =
         [](Speicherrig& r) {
             // The program runs on with what it read.
             EXPECT_EQ(r.P().shell.ProgrammEnde, 0);
             EXPECT_EQ(r.Haupt().Kanal().Seriell().CommPort(), 3);
             EXPECT_EQ(r.P().sprache.SpracheGeladen, 0);
         }},
};

INSTANTIATE_TEST_SUITE_P(Writes, SettingsWriteFailureTest, ::testing::ValuesIn(kSchreibfaelle),
                         testsupport::FallName());

}  // namespace
