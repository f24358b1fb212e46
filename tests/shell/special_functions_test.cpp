// The special service functions against the simulated machine at byte level, on the virtual
// clock: what each writes where, with and without the supervisor; the offline test mode; a "no";
// and the ends of every wait when the link goes or the request vanishes from the mailbox.
#include "shell/special_functions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "comm/mode_control.h"
#include "platform/vendor/dlnex_library.h"
#include "shell/settings_keys.h"
#include "status/eeprom_defaults.h"
#include "tests/comm/engine_rig.h"
#include "tests/support/case_names.h"
#include "tests/support/unavailable_dlnex.h"

namespace {

using platform::Bytes;
using state::kFalsch;
using state::kWahr;
// The standard family's EEPROM defaults live with the counter archive in status/ and build on
// the shell's special functions, so one object there runs every routine of the table.
using Routine = void (status::Eepromstandard::*)();

// The CAN library as the routine sees it: records the parameter-list calls with their bytes.
class ListenBibliothek final : public testsupport::FehlendeDlnex {
public:
    // Stores just the word, so the recorded list shows by its order whether the old list was
    // cleared before a new entry was added. The fixed 0 means a test sees only the path a routine
    // takes on that return value.
    std::int32_t DLNEX_ConvClearParameterList() override {
        aufrufe.push_back("clear");
        return 0;
    }
    // The path arrives as bytes without a separate terminator and is copied whole, so an end mark
    // sent with it stays visible: a path ending in "txt@" with number 0 is recorded as "add
    // ...txt@ 0".
    std::int32_t DLNEX_ConvAddParameterDescription(std::span<const std::uint8_t> pfad,
                                                   std::int32_t nummer) override {
        aufrufe.push_back("add " + std::string(pfad.begin(), pfad.end()) + " " +
                          std::to_string(nummer));
        return 0;
    }
    // One entry per call in call order. It stays empty when a routine does not touch the list,
    // which the serial-route case checks.
    std::vector<std::string> aufrufe;
};

// The surroundings of the routines: every message recorded as "frage", "info", "ergebnis",
// "nicht verbunden" or "fehler" with its text; questions answered as `antwort` says.
class Rig : public enginetest::EngineTest, public shell::Spezialdienste {
public:
    // Gives each text of groups 5 and 13 its own coordinates as content: Texte[6][13] becomes
    // "(6,13)". An expected message therefore names exactly which text a routine picked, and a
    // mix-up of number and group fails the comparison.
    explicit Rig(sim::Family familie = sim::Family::Standard) : EngineTest(familie) {
        for (int g : {5, 13})
            for (int i = 0; i <= 20; ++i)
                p.texte.Texte[static_cast<std::size_t>(i)][static_cast<std::size_t>(g)] =
                    "(" + std::to_string(i) + "," + std::to_string(g) + ")";
    }

    // The question is recorded before it is answered, so it shows up after a "no" as well. The
    // same answer goes to every question of a run; a routine that asks twice cannot be given "yes"
    // and then "no" through this field alone.
    bool Frage(const std::string& text) override {
        meldungen_.push_back("frage " + text);
        return antwort;
    }
    void Info(const std::string& text) override { meldungen_.push_back("info " + text); }
    // Hiding the notice gets its own entry, so a test can tell that a routine took its notice away
    // even when it ended without a result.
    void InfoAusblenden() override { meldungen_.push_back("aus"); }
    void Ergebnis(const std::string& text) override { meldungen_.push_back("ergebnis " + text); }
    void NichtVerbunden(const std::string& text) override {
        meldungen_.push_back("nicht verbunden " + text);
    }
    // Counts the call and still passes it on to the real function with the engine's surroundings,
    // so a test can check the count while the mode change itself takes its normal course.
    void ServiceModusAus() override {
        ++serviceModusAus;
        comm::ServiceModusAus(engine.Umgebung());
    }
    bool KanalOffen() override { return kanal.getComOpen(); }
    void Fehler(const std::string& text) override { meldungen_.push_back("fehler " + text); }
    // Keys and values are copied into strings of the rig, since the views are only good as long as
    // the caller's buffers. A second save under the same key replaces the first, so the map shows
    // the last value and not the number of saves.
    shell::Einstellungsspeicherung EinstellungenSpeichern(
        std::span<const shell::Einstellungswert> werte) override {
        for (const shell::Einstellungswert& w : werte)
            gespeichert[std::string(w.key)] = std::string(w.value);
        return {};
    }
    platform::vendor::DlnexLibrary& Dlnex() override { return liste; }

    // Each run gets a fresh object, so anything that carries over between two runs lies in p, the
    // loop or this rig. Members of Spezialfunktionen fit the Routine type because a pointer to a
    // base member converts to one of the derived class. The rig hands itself in as the services.
    void Ausfuehren(Routine r) {
        status::Eepromstandard f(p, loop, *this);
        (f.*r)();
    }
    // The machine the tool talks to: the STM32 head answers behind the second library's route.
    sim::Machine& Ziel() { return qtrvMaschine ? qtrvMaschine->maschine : Maschine(); }
    // Lists the command numbers of the target's request log in order, from the last ClearLogs on,
    // so requests sent before the routine count too unless the test clears the log.
    std::vector<int> Befehle() {
        std::vector<int> befehle;
        for (const auto& r : Ziel().Requests()) befehle.push_back(r.command);
        return befehle;
    }
    // Counts every logged request with this number, repeats included: three busy answers and a
    // final one to command 10 give at least 4.
    int Anzahl(int befehl) {
        int n = 0;
        for (int b : Befehle()) n += b == befehl;
        return n;
    }
    // Sets the flags by hand instead of connecting, so the routines take the machine for online
    // although no connection was made.
    void Offline() {
        p.verbindung.OfflineTestmode = kWahr;
        p.verbindung.Online = 1;
    }
    // When the machine hears `befehl`, the mailbox is emptied without KommAbbruch, as going
    // offline or a link reset does.
    void PostfachLeerenBei(int befehl) {
        // The machine is silenced first, so no answer can complete the request before the mailbox
        // is emptied. The hook must be armed before the routine starts, because the routine does
        // its waiting inside the call. It looks at the whole log, so a command already sent
        // earlier would set it off at once.
        Maschine().GoSilent();
        loop.When([this, befehl] { return Anzahl(befehl) > 0; },
                  [this] { p.postfach.Kommando = 0; });
    }

    // Set to false before the run to play the user who declines.
    bool antwort = true;
    int serviceModusAus = 0;
    std::map<std::string, std::string> gespeichert;
    ListenBibliothek liste;
    std::vector<std::string> meldungen_;
};

// --- the writes of each routine ------------------------------------------------------------

struct Routinenfall {
    // The case name, which also becomes the name of the generated test.
    const char* name;
    sim::Family familie;
    int steuerungsfamilie;
    Routine routine;
    bool supervisor;
    std::uint8_t modul;
    std::uint16_t adresse;
    // Serves twice: its bytes are the expected content, and its length sets how much memory is
    // prefilled and read back.
    Bytes erwartet;
    std::vector<std::string> meldungen;
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of a dump of
    // the struct's raw bytes.
    friend void PrintTo(const Routinenfall& f, std::ostream* os) { *os << f.name; }
};

class SpecialFunctionWriteTest : public Rig, public ::testing::WithParamInterface<Routinenfall> {
protected:
    // The machine's family must be known when the rig is built. GetParam is static and its value
    // is set before the fixture is created, so it can be used here although the parameter base
    // comes after Rig.
    SpecialFunctionWriteTest() : Rig(GetParam().familie) {}
};

TEST_P(SpecialFunctionWriteTest, WritesItsBytesAndShowsItsTexts) {
    const Routinenfall& f = GetParam();
    Verbunden();
    // Set after connecting, so the value of the case holds from here on, whatever connecting
    // stored.
    p.maschine.Steuerungsfamilie = static_cast<std::int16_t>(f.steuerungsfamilie);
    p.shell.SupervisorAktiv = f.supervisor ? kWahr : kFalsch;
    // Two different bytes make the order visible: low before high gives 0x34, 0x12, and the
    // six-byte standard reset repeats the pair three times.
    p.entwickler.WartungResetLow = 0x34;
    p.entwickler.WartungResetHigh = 0x12;
    // Drops the requests made while connecting, so that the count of command 11 below covers the
    // routine alone.
    Ziel().ClearLogs();
    sim::BusModule& modul = Ziel().Module(f.modul);
    // Prefills the range with 0x77, a value no case expects. Without it, a routine that writes
    // nothing could pass the cases expecting zeros on memory that was zero already.
    modul.Write16(f.adresse, Bytes(f.erwartet.size(), 0x77));

    Ausfuehren(f.routine);

    EXPECT_EQ(modul.Read16(f.adresse, f.erwartet.size()), f.erwartet);
    // A repeated write would leave the same bytes and pass the comparison above; the count catches
    // it.
    EXPECT_EQ(Anzahl(11), 1);
    EXPECT_EQ(meldungen_, f.meldungen);
    // The routine must leave the mailbox free and without an abort mark, or the next request would
    // start from leftover state.
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
}

// The full course of a counter reset: question, notice, notice hidden, result. The order matters,
// since the lists are compared whole.
const std::vector<std::string> kZaehlerTexte{"frage (6,13)", "info (7,13)", "aus",
                                             "ergebnis (8,13)"};

// The supervisor's value does not fill the range alike everywhere: the standard reset puts 0x1234
// into three pairs from 561 on, the hybrid module keeps the first pair at zero and gets it only in
// the second, {0, 0, 0x34, 0x12}. The STM32 head cases address module 1. The RFID copy ends with
// its notice hidden and shows no result.
INSTANTIATE_TEST_SUITE_P(
    Routines, SpecialFunctionWriteTest,
    ::testing::Values(
        Routinenfall{"standard reset without supervisor", sim::Family::Standard, 0,
                     &shell::Spezialfunktionen::WartungszaehlerRuecksetzen, false, 0, 561,
                     Bytes(6, 0), kZaehlerTexte},
        Routinenfall{"standard reset with supervisor",
                     sim::Family::Standard,
                     0,
                     &shell::Spezialfunktionen::WartungszaehlerRuecksetzen,
                     true,
                     0,
                     561,
                     {0x34, 0x12, 0x34, 0x12, 0x34, 0x12},
                     kZaehlerTexte},
        Routinenfall{"hybrid module reset without supervisor", sim::Family::HybridModule, 4,
                     &shell::Spezialfunktionen::HybridmodulWartungszaehlerRuecksetzen, false, 0,
                     600, Bytes(4, 0), kZaehlerTexte},
        Routinenfall{"hybrid module reset with supervisor",
                     sim::Family::HybridModule,
                     4,
                     &shell::Spezialfunktionen::HybridmodulWartungszaehlerRuecksetzen,
                     true,
                     0,
                     600,
                     {0, 0, 0x34, 0x12},
                     kZaehlerTexte},
        Routinenfall{"STM32 head reset writes zeros even for the supervisor",
                     sim::Family::Stm32Head, 5,
                     &shell::Spezialfunktionen::KopfStm32WartungszaehlerRuecksetzen, true, 1, 600,
                     Bytes(3, 0), kZaehlerTexte},
        Routinenfall{"STM32 head EEPROM defaults",
                     sim::Family::Stm32Head,
                     5,
                     &shell::Spezialfunktionen::KopfStm32EepromStandard,
                     false,
                     1,
                     700,
                     Bytes(2, 0),
                     {"frage (16,5)", "info (15,5)", "aus", "ergebnis (13,5)"}},
        Routinenfall{"RFID tag copy",
                     sim::Family::Stm32Head,
                     5,
                     &shell::Spezialfunktionen::RfidTagKopieren,
                     true,
                     1,
                     405,
                     Bytes(2, 0),
                     {"frage RFID Schlüssel kopieren?",
                      "info RFID-Tag wird kopiert, Displayanweisungen beachten", "aus"}}),
    testsupport::FallName());

// --- every routine in the offline test mode, and after a "no" -------------------------------

struct Ablauffall {
    const char* name;
    Routine routine;
    std::vector<std::string> offline;
    friend void PrintTo(const Ablauffall& f, std::ostream* os) { *os << f.name; }
};

class SpecialFunctionFlowTest : public Rig, public ::testing::WithParamInterface<Ablauffall> {};

// The log is checked from its beginning, which works because this test does not connect: a single
// request of any kind fails it.
TEST_P(SpecialFunctionFlowTest, OfflineShowsEveryTextAndSendsNothing) {
    Offline();
    p.maschine.Steuerungsfamilie = 5;  // the RFID copy runs only there
    Ausfuehren(GetParam().routine);
    EXPECT_EQ(meldungen_, GetParam().offline);
    EXPECT_TRUE(Befehle().empty());
}

TEST_P(SpecialFunctionFlowTest, NoEndsBeforeAnythingIsSent) {
    Verbunden();
    p.maschine.Steuerungsfamilie = 5;
    antwort = false;
    Ausfuehren(GetParam().routine);
    // Exactly one entry means the routine ended at its first question. For the EEPROM defaults,
    // which ask twice, the second question must not appear either.
    ASSERT_EQ(meldungen_.size(), 1u);
    EXPECT_EQ(meldungen_[0].rfind("frage ", 0), 0u);
    // Runs the clock on for another second, so a request that was only queued would still reach
    // the log.
    Laufen(1000);
    for (int b : Befehle()) EXPECT_EQ(b, 1) << "only the status poll";
}

// The standard EEPROM defaults ask two questions, the first joined from two texts by a carriage
// return, and show two notices, each hidden before the next step.
INSTANTIATE_TEST_SUITE_P(
    Routines, SpecialFunctionFlowTest,
    ::testing::Values(
        Ablauffall{"standard reset", &shell::Spezialfunktionen::WartungszaehlerRuecksetzen,
                   kZaehlerTexte},
        Ablauffall{"hybrid module reset",
                   &shell::Spezialfunktionen::HybridmodulWartungszaehlerRuecksetzen, kZaehlerTexte},
        Ablauffall{"STM32 head reset",
                   &shell::Spezialfunktionen::KopfStm32WartungszaehlerRuecksetzen, kZaehlerTexte},
        Ablauffall{"Dravlon reset", &shell::Spezialfunktionen::DravlonWartungszaehlerRuecksetzen,
                   kZaehlerTexte},
        Ablauffall{"EEPROM defaults",
                   &status::Eepromstandard::EepromStandardLaden,
                   {"frage (10,5)\r(11,5)", "frage (12,5)", "info (14,5)", "aus", "info (15,5)",
                    "aus", "ergebnis (13,5)"}},
        Ablauffall{"STM32 head EEPROM defaults",
                   &shell::Spezialfunktionen::KopfStm32EepromStandard,
                   {"frage (16,5)", "info (15,5)", "aus", "ergebnis (13,5)"}},
        Ablauffall{"Dravlon EEPROM defaults",
                   &shell::Spezialfunktionen::DravlonEepromStandard,
                   {"frage (16,5)", "info (11,13)", "aus", "ergebnis (12,13)"}},
        Ablauffall{"RFID tag copy",
                   &shell::Spezialfunktionen::RfidTagKopieren,
                   {"frage RFID Schlüssel kopieren?",
                    "info RFID-Tag wird kopiert, Displayanweisungen beachten", "aus"}}),
    testsupport::FallName());

// --- loading the EEPROM defaults of the standard family ------------------------------------

struct Eepromfall {
    const char* name;
    bool cleanmodul;
    // Compared as a whole map, so an extra key fails the case just as a missing one does.
    std::map<std::string, std::string> gespeichert;
    friend void PrintTo(const Eepromfall& f, std::ostream* os) { *os << f.name; }
};

class EepromDefaultsTest : public Rig, public ::testing::WithParamInterface<Eepromfall> {};

TEST_P(EepromDefaultsTest, ArchivesTheCountersThenLoadsThroughBusyAnswers) {
    Verbunden();
    // Minutes come first, then the hours with the low byte first: 0xD2 + 0x04 * 256 = 210 + 1024 =
    // 1234, archived as " 1234h 56m".
    Maschine().Module(0).Write16(512, {56, 0xD2, 0x04});  // 1234 h 56 min
    // Same layout: 7 minutes, 10 + 0 * 256 hours. The text is " 10h 7m", so minutes below ten get
    // no leading zero.
    Maschine().Module(2).Write8(45, {7, 10, 0});          // 10 h 7 min
    // The counter bytes of module 2 are there in both cases; only this flag differs, so an empty
    // archive comes from the flag and not from missing data.
    p.module.ModulVorhanden[2] = GetParam().cleanmodul ? kWahr : kFalsch;
    p.postfach.LeseModul = 2;  // left by an earlier read: the head is read as module 0 all the same
    Maschine().InjectFault({.kind = sim::FaultKind::AnswerBusy, .times = 3, .command = 10});

    Ausfuehren(&status::Eepromstandard::EepromStandardLaden);

    EXPECT_EQ(gespeichert, GetParam().gespeichert);
    // Asking again after a busy answer must not start the load a second time.
    EXPECT_EQ(Maschine().State().eepromDefaultsLoads, 1);
    EXPECT_GE(Anzahl(10), 4);  // three busy answers, then done
    EXPECT_EQ(meldungen_.back(), "ergebnis (13,5)");
    // Without the cleaning module, command 7 is not sent at all.
    EXPECT_EQ(Anzahl(7), GetParam().cleanmodul ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, EepromDefaultsTest,
    ::testing::Values(Eepromfall{"with a cleaning module both counters are archived",
                                 true,
                                 {{"BS-KopfCpu", " 1234h 56m"}, {"BS-Cleanmodul", " 10h 7m"}}},
                      Eepromfall{"without a cleaning module nothing is archived", false, {}}),
    testsupport::FallName());

class SpecialFunctionEdgeTest : public Rig {};

// The cleaning module is marked present, so both counters would be archived if the head read went
// through. Its abort must keep the second one out as well.
TEST_F(SpecialFunctionEdgeTest, AnAbortedHeadReadArchivesNothing) {
    Verbunden();
    p.module.ModulVorhanden[2] = kWahr;
    PostfachLeerenBei(5);
    Ausfuehren(&status::Eepromstandard::EepromStandardLaden);
    EXPECT_TRUE(gespeichert.empty());
    // The hook only clears Kommando, so the error 107 and the abort mark must come from the code
    // that was waiting.
    EXPECT_EQ(p.postfach.KommFehler, 107);
    EXPECT_EQ(p.postfach.KommAbbruch, 1);
    EXPECT_EQ(meldungen_.back(), "aus");  // no result
}

TEST_F(SpecialFunctionEdgeTest, AVanishedWriteEndsWithoutAResult) {
    Verbunden();
    PostfachLeerenBei(11);
    Ausfuehren(&shell::Spezialfunktionen::WartungszaehlerRuecksetzen);
    EXPECT_EQ(p.postfach.KommFehler, 107);
    EXPECT_EQ(p.postfach.KommAbbruch, 1);
    // The first three entries of a normal reset; only the result is left out.
    EXPECT_EQ(meldungen_, (std::vector<std::string>{"frage (6,13)", "info (7,13)", "aus"}));
}

TEST_F(SpecialFunctionEdgeTest, TheLoadShowsNoResultWhenTheLinkWentMeanwhile) {
    Verbunden();
    // Busy without end, so the load cannot finish by itself and the wait can end only through the
    // hook below.
    Maschine().InjectFault(
        {.kind = sim::FaultKind::AnswerBusy, .times = sim::kPersistent, .command = 10});
    // Waits until the load is really under way. Both fields change in one callback, so the routine
    // finds the link gone together with the empty mailbox.
    loop.When([this] { return Anzahl(10) > 0; },
              [this] {
                  p.verbindung.Online = 0;  // going offline empties the mailbox
                  p.postfach.Kommando = 0;
              });
    Ausfuehren(&status::Eepromstandard::EepromStandardLaden);
    EXPECT_EQ(meldungen_.back(), "aus");
}

// The silent machine leaves command 231 unanswered and the abort mark plays the lost link. The
// routine must stop there: no notice, no write, and no call to leave service mode, which was not
// reached.
TEST_F(SpecialFunctionEdgeTest, TheStm32HeadResetGivesUpItsServiceModeWaitWhenTheLinkGoes) {
    Verbunden();
    Maschine().GoSilent();
    loop.When([this] { return Anzahl(231) > 0; }, [this] { p.postfach.KommAbbruch = 1; });
    Ausfuehren(&shell::Spezialfunktionen::KopfStm32WartungszaehlerRuecksetzen);
    EXPECT_EQ(meldungen_, (std::vector<std::string>{"frage (6,13)"}));
    EXPECT_EQ(Anzahl(11), 0);
    EXPECT_EQ(serviceModusAus, 0);
}

// The counterpart of the test above: service mode is already active, so it must be left exactly
// once even though command 12 is refused each time.
TEST_F(SpecialFunctionEdgeTest, TheStm32HeadResetLeavesServiceModeAfterAFailedWrite) {
    Verbunden();
    p.modus.ServiceModusAktiv = kWahr;
    Maschine().InjectFault(
        {.kind = sim::FaultKind::AnswerRefused, .times = sim::kPersistent, .command = 12});
    Ausfuehren(&shell::Spezialfunktionen::KopfStm32WartungszaehlerRuecksetzen);
    EXPECT_EQ(serviceModusAus, 1);
}

// Two separate conditions: with family 0 the routine stays silent, with family 5 and no link it
// reports that before asking anything. The list is not cleared in between, so the single entry at
// the end also proves the first run added none.
TEST_F(SpecialFunctionEdgeTest, TheRfidCopyNeedsAConnectedStm32Head) {
    p.maschine.Steuerungsfamilie = 0;
    Ausfuehren(&shell::Spezialfunktionen::RfidTagKopieren);
    EXPECT_TRUE(meldungen_.empty());
    p.maschine.Steuerungsfamilie = 5;
    Ausfuehren(&shell::Spezialfunktionen::RfidTagKopieren);
    EXPECT_EQ(meldungen_, (std::vector<std::string>{"nicht verbunden (1,1)"}));
}

struct Dravlonfall {
    const char* name;
    // Decides alone whether a list is expected; the type then picks the file, 30 for T13N and 35
    // for T310F.
    bool can;
    int typ;
    std::vector<std::string> aufrufe;
    friend void PrintTo(const Dravlonfall& f, std::ostream* os) { *os << f.name; }
};

class DravlonListTest : public Rig, public ::testing::WithParamInterface<Dravlonfall> {};

// Runs in the offline test mode, so the list calls can be checked without a machine answering.
TEST_P(DravlonListTest, TheCanRouteGetsTheTypesListEndedByItsMark) {
    Offline();
    p.verbindung.CanAktiv = GetParam().can ? kWahr : kFalsch;
    p.maschine.Maschinentyp = static_cast<std::int16_t>(GetParam().typ);
    // Brings its own trailing backslash and is put between the language folder and
    // "Parameterlisten"; without it the two names would run together in the expected path.
    p.sprache.SprachOrdner = "deutsch\\";
    Ausfuehren(&shell::Spezialfunktionen::DravlonWartungszaehlerRuecksetzen);
    EXPECT_EQ(liste.aufrufe, GetParam().aufrufe);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, DravlonListTest,
    ::testing::Values(
        Dravlonfall{"serial route", false, 30, {}},
        Dravlonfall{
            "CAN route T13N",
            true,
            30,
            {"clear",
             "add C:\\Quorvell\\Zorvik_Service\\language\\deutsch\\Parameterlisten\\Dravlon\\"
             "Parameter_T13N_CAN.txt@ 0"}},
        Dravlonfall{
            "CAN route T310F",
            true,
            35,
            {"clear",
             "add C:\\Quorvell\\Zorvik_Service\\language\\deutsch\\Parameterlisten\\Dravlon\\"
             "Parameter_T310F_CAN.txt@ 0"}}),
    testsupport::FallName());

}  // namespace
