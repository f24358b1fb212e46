// The hello 230: every status it knows, in the states that change what it does.
#include "comm/hello_answer.h"

#include <gtest/gtest.h>

#include "tests/comm/comm_fixture.h"

namespace {

using namespace commtest;

// Feeds hello answers with different status bytes to the evaluation and compares the mailbox
// afterwards with a table. A row's start state is copied into a fresh Umfeld, a 230 frame with the
// row's status is evaluated, and command, completion flag, error and error counter are compared.
// Rows whose status also changes the machine, the mode or the route carry a callback for those
// checks. The flags that an answer should clear are set beforehand, so a value of kFalsch
// afterwards proves that the answer cleared them.
struct Zustand {
    std::int16_t familie = 0;
    bool buskonfigGueltig = false;
    bool einzel = false;
    bool qtrvGewuenscht = false;
    bool helloWiederholen = false;
    std::uint8_t kommando = 230;  // what the mailbox holds when the answer arrives
};

// The command and the completion flag have to be read together. 230 with kWahr means the hello was
// answered and a new one is posted, as after status 50, while 230 with kFalsch means the same
// hello is still pending, as after busy. An empty extra means the mailbox checks are enough for
// the row.
struct Ergebnis {
    int kommando;
    state::VbBool fertig;
    int fehler;
    int fehlerZaehler;
    std::function<void(const Umfeld&)> extra = {};
};

// An empty zustand stands for family 0, no valid configuration and 230 still in the mailbox. The
// rows use designated initializers, which must follow the member order of Zustand, so reordering
// its fields breaks the table.
struct HalloFall {
    const char* name;
    std::uint8_t status;
    Zustand zustand;
    Ergebnis erwartet;
};

// Compares the whole list of shown families, so showing the right family twice fails as well as
// showing a wrong one.
void ErwarteFamilie(const Umfeld& f, std::int16_t familie, std::int16_t typ, const char* name) {
    EXPECT_EQ(f.p.maschine.Steuerungsfamilie, familie);
    EXPECT_EQ(f.fenster.gezeigteFamilien, (std::vector<std::int16_t>{familie}));
    EXPECT_EQ(f.p.maschine.Maschinentyp, typ);
    EXPECT_EQ(f.p.maschine.MaschinentypName, name);
}

// Example: status 1 in the default state replaces 230 by 15, which reads the configuration; with a
// valid configuration or a single controller it leaves 0. The two error paths differ in the
// counter: a mailbox changed meanwhile gives 105 with counter 2 and keeps its content, whereas a
// retried status keeps 230 with counter 0.
TEST(HelloAnswerTest, EveryStatusItKnows) {
    // clang-format off
    const std::vector<HalloFall> faelle = {
        {"1: first connection reads the configuration", 1, {}, {15, kWahr, 0, 0}},
        {"1: configuration already valid", 1, {.buskonfigGueltig = true}, {0, kWahr, 0, 0}},
        {"1: single-controller set reads none", 1, {.einzel = true}, {0, kWahr, 0, 0}},
        {"1: second library wanted shows the serial-number menu", 1, {.qtrvGewuenscht = true},
         {15, kWahr, 0, 0,
          [](const Umfeld& f) { EXPECT_EQ(f.fenster.seriennummerMenueGezeigt, 1); }}},
        {"1: mailbox changed meanwhile", 1, {.kommando = 0}, {0, kFalsch, 105, 2}},
        {"2: busy", 2, {}, {230, kFalsch, 0, 0,
                            [](const Umfeld& f) { EXPECT_EQ(f.p.postfach.BusyZaehler, 1); }}},
        {"5: accepted in family 2", 5, {.familie = 2}, {0, kWahr, 0, 0}},
        {"5: wrong family 0, retried", 5, {.familie = 0}, {230, kFalsch, 112, 0}},
        {"5: wrong family 4, retried", 5, {.familie = 4}, {230, kFalsch, 112, 0}},
        {"10: normal operation", 10, {}, {0, kWahr, 0, 0,
                                          [](const Umfeld& f) {
                                              EXPECT_EQ(f.p.modus.ServiceModusAktiv, kFalsch);
                                          }}},
        {"11: hybrid module in its boot loader", 11, {}, {0, kFalsch, 0, 0,
                                                          [](const Umfeld& f) {
             ErwarteFamilie(f, 4, 50, "HybridmodulFestadresse-Maschine 1");
             EXPECT_EQ(f.p.modus.BootModusAktiv, kWahr);
             EXPECT_EQ(f.p.modus.ServiceModusAktiv, kFalsch);
         }}},
        {"12: STM32 head in its boot loader", 12, {}, {0, kFalsch, 0, 0,
                                                       [](const Umfeld& f) {
             ErwarteFamilie(f, 5, 100, "unknown");
             // Type 100 sets this one group of the three checked; the neighbouring groups must
             // stay off.
             EXPECT_EQ(f.p.maschine.TypGruppeZW_Medium, kWahr);
             EXPECT_EQ(f.p.maschine.TypGruppeT470K, kFalsch);
             EXPECT_EQ(f.p.maschine.TypGruppeZW_MediumBat, kFalsch);
             EXPECT_EQ(f.p.modus.BootModusAktiv, kWahr);
         }}},
        {"50: second library, hello again over it", 50, {}, {230, kWahr, 0, 0,
                                                             [](const Umfeld& f) {
             // The wish was off at the start of this row, so the flag comes from the answer
             // itself.
             EXPECT_EQ(f.p.verbindung.QtrvGewuenscht, kWahr);
             EXPECT_EQ(f.fenster.eingangGeleert, 1);
         }}},
        {"50: configuration valid, no second hello", 50, {.buskonfigGueltig = true},
         {0, kWahr, 0, 0}},
        {"50: mailbox changed meanwhile", 50, {.kommando = 7}, {7, kFalsch, 105, 2,
                                                                [](const Umfeld& f) {
             // With 7 in the mailbox the answer belongs to no pending hello, so its status must
             // not switch the route.
             EXPECT_EQ(f.p.verbindung.QtrvGewuenscht, kFalsch);
         }}},
        {"51: CAN route, hello again over it", 51, {}, {230, kWahr, 0, 0,
                                                        [](const Umfeld& f) {
             EXPECT_EQ(f.p.verbindung.CanGewuenscht, kWahr);
             EXPECT_EQ(f.fenster.eingangGeleert, 1);
         }}},
        {"51: single controller without a repeat wish", 51, {.einzel = true}, {0, kWahr, 0, 0}},
        {"51: single controller, repeated exactly once", 51,
         {.einzel = true, .helloWiederholen = true},
         {230, kWahr, 0, 0,
          [](const Umfeld& f) { EXPECT_EQ(f.p.erkennung.HelloWiederholen, kFalsch); }}},
        {"51: configuration valid", 51, {.buskonfigGueltig = true, .helloWiederholen = true},
         {0, kWahr, 0, 0,
          [](const Umfeld& f) { EXPECT_EQ(f.p.erkennung.HelloWiederholen, kWahr); }}},
        {"4: unknown to the hello, retried", 4, {}, {230, kFalsch, 105, 0,
                                                     [](const Umfeld& f) {
             // The detection tests use status 4 on command 15 as a refusal. For the hello it
             // counts as an unknown status, so the flag must stay clear.
             EXPECT_EQ(f.p.modus.NichtErlaubt, kFalsch);
         }}},
        {"3: unknown, retried", 3, {}, {230, kFalsch, 105, 0}},
    };
    // clang-format on
    for (const HalloFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // A new Umfeld per row lets counters such as BusyZaehler and eingangGeleert be compared
        // with absolute values.
        Umfeld f;
        const Zustand& z = fall.zustand;
        f.p.maschine.Steuerungsfamilie = z.familie;
        f.p.module.BuskonfigGueltig = z.buskonfigGueltig ? kWahr : kFalsch;
        f.p.verbindung.SinglesteuerungModus = z.einzel ? kWahr : kFalsch;
        f.p.verbindung.QtrvGewuenscht = z.qtrvGewuenscht ? kWahr : kFalsch;
        f.p.erkennung.HelloWiederholen = z.helloWiederholen ? kWahr : kFalsch;
        f.p.firmware.CleanmodulUpdateLaeuft = kWahr;
        f.p.modus.ServiceModusAktiv = kWahr;
        // Set directly and last, so a row can pretend that another command replaced the hello
        // between sending and answer.
        f.p.postfach.Kommando = z.kommando;

        Auswerten(f, 230, Antwortrahmen(230, 2, {fall.status}));

        const Ergebnis& e = fall.erwartet;
        EXPECT_EQ(f.p.postfach.Kommando, e.kommando);
        EXPECT_EQ(f.p.postfach.KommandoFertig, e.fertig);
        EXPECT_EQ(f.p.postfach.KommFehler, e.fehler);
        EXPECT_EQ(f.p.postfach.FehlerZaehler, e.fehlerZaehler);
        EXPECT_EQ(f.p.firmware.CleanmodulUpdateLaeuft, kFalsch) << "every answer ends it";
        // Calling an empty std::function throws, so rows without extra checks have to be skipped
        // here.
        if (e.extra) e.extra(f);
    }
}

}  // namespace
