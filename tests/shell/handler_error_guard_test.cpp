// An error that escapes a window's handler while a machine is connected: it is written to the
// error output and shown once in the message box with the window's name, the window goes
// through its normal close (a tester's all-off and leave reach the machine), and the program
// stays open and connected: the menu opens the window again and it runs.
#include "shell/handler_error_guard.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/vendor/port_name.h"
#include "shell/frm_meldung.h"
#include "state/programm.h"
#include "tester/frm_m_kopf_stm32_tester.h"
#include "tester/tester_windows.h"
#include "tests/support/program_rig.h"
#include "ui/error.h"
#include "ui/form_factory.h"

namespace {

using state::kWahr;

constexpr std::uint8_t kGuardSchreiben16 = 11;
constexpr std::uint8_t kGuardHallo = 230;

// A window whose button's handler fails, as a planted fault.
class Stoerfenster : public ui::Form {
public:
    Stoerfenster(ui::App& app, std::string name) : Form(app, std::move(name)) {
        Knopf.OnClick = [] {
            throw ui::Error(ui::error_number::kSubscriptOutOfRange, "Subscript out of range");
        };
    }
    ui::CommandButton Knopf{*this, "Knopf"};
};

class HandlerErrorGuardTest : public ::testing::Test, public testsupport::ProgrammRig {
protected:
    HandlerErrorGuardTest()
        : ProgrammRig(sim::Family::Stm32Head, 100, tester::TesterFensterRegistrieren,
                      testsupport::Leitungen::BeideBibliotheken) {}

    tester::M_KopfSTM32_Tester& W() { return A().Fenster<tester::M_KopfSTM32_Tester>(); }
    void Verbinden() { KopfSeriellVerbinden(); }
    bool Laeuft() { return A().Erstellt<tester::M_KopfSTM32_Tester>() && W().SchleifeLaeuft(); }
    // Opens the tester by its menu; `dann` runs inside its polling loop.
    void Oeffnen(std::function<void()> dann) {
        loop.When([this] { return Laeuft(); }, std::move(dann));
        Haupt().mnuTestermode.ClickByUser();
    }
    shell::frmMeldung& Box() { return A().Fenster<shell::frmMeldung>(); }
    int Letzte(std::uint8_t command) const {
        const auto& r = maschine.maschine.Requests();
        for (std::size_t i = r.size(); i-- > 0;)
            if (r[i].command == command) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(HandlerErrorGuardTest, AnErrorInATestersHandlerClosesItAndTheProgramStaysConnected) {
    Verbinden();
    std::ostringstream fehlerausgabe;
    shell::Fehlerwaechter waechter(A(), fehlerausgabe);
    // The planted fault: the all-off option's handler runs into a missing row.
    W().OneOptionButton[0].OnClick = [] {
        throw ui::Error(ui::error_number::kSubscriptOutOfRange, "Subscript out of range");
    };
    std::vector<std::string> boxen;
    loop.When([this] { return A().Erstellt<shell::frmMeldung>() && Box().Visible(); },
              [&] {
                  boxen.push_back(Box().Labelmeldung.Caption());
                  Box().Button[0].ClickByUser();
              });
    M().ClearLogs();
    Oeffnen([&] {
        // As the view delivers a click: through the guard of the window's handlers.
        loop.Post([&] { app.RunHandler(W(), [&] { W().OneOptionButton[0].ClickByUser(); }); });
    });
    loop.WaitUntil([&] { return !boxen.empty() && P().postfach.Kommando == 0; });

    EXPECT_EQ(fehlerausgabe.str(),
              "zorvik-service: error in window M_KopfSTM32_Tester: Subscript out of range\n");
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_NE(boxen[0].find("M_KopfSTM32_Tester"), std::string::npos);
    EXPECT_NE(boxen[0].find("Subscript out of range"), std::string::npos);
    EXPECT_FALSE(W().Visible());
    EXPECT_FALSE(Laeuft());
    // The close's all-off, then the leave.
    ASSERT_GE(Letzte(kGuardSchreiben16), 0);
    EXPECT_GT(Letzte(kGuardHallo), Letzte(kGuardSchreiben16));
    EXPECT_EQ(P().verbindung.Online, 1);
    EXPECT_EQ(P().postfach.Beschaeftigt, state::kFalsch);
    EXPECT_TRUE(Haupt().Visible());

    // The menu opens the tester again and it polls.
    bool wiederGelaufen = false;
    Oeffnen([&] {
        wiederGelaufen = true;
        W().CloseByUser();
    });
    EXPECT_TRUE(wiederGelaufen);
    EXPECT_EQ(boxen.size(), 1u);
}

// A second error while the first one's box waits for its answer: written, and its window
// closed, but the box keeps the first text and one answer takes it down. A second box stacked
// on it would show the second text and come back after that answer.
TEST_F(HandlerErrorGuardTest, ASecondErrorWhileTheBoxIsOpenStacksNoSecondBox) {
    Verbinden();
    std::ostringstream fehlerausgabe;
    shell::Fehlerwaechter waechter(A(), fehlerausgabe);
    auto erstes = ui::MakeForm<Stoerfenster>(app, "ErstesFenster");
    auto zweites = ui::MakeForm<Stoerfenster>(app, "ZweitesFenster");
    erstes->Show();
    zweites->Show();
    auto boxOffen = [this] { return A().Erstellt<shell::frmMeldung>() && Box().Visible(); };
    std::vector<std::string> boxen;
    std::size_t aufrufe = 0;
    // Any box after the first answer is one too many; answered, so that the test ends.
    std::function<void()> weitereBeantworten = [&] {
        loop.When(boxOffen, [&] {
            boxen.push_back(Box().Labelmeldung.Caption());
            Box().Button[0].ClickByUser();
            weitereBeantworten();
        });
    };
    loop.When(boxOffen, [&] {
        boxen.push_back(Box().Labelmeldung.Caption());
        loop.Post([&] { app.RunHandler(*zweites, [&] { zweites->Knopf.ClickByUser(); }); });
    });
    // Once the second error has closed its window (inside its own box's wait, if it stacked one).
    loop.When([&] { return !zweites->Loaded(); },
              [&] {
                  aufrufe = A().Meldung().OffeneAufrufe();
                  boxen.push_back(Box().Labelmeldung.Caption());
                  Box().Button[0].ClickByUser();
                  weitereBeantworten();
              });

    app.RunHandler(*erstes, [&] { erstes->Knopf.ClickByUser(); });
    loop.WaitUntil([&] { return !boxOffen(); });

    EXPECT_EQ(fehlerausgabe.str(),
              "zorvik-service: error in window ErstesFenster: Subscript out of range\n"
              "zorvik-service: error in window ZweitesFenster: Subscript out of range\n");
    EXPECT_FALSE(erstes->Loaded());
    EXPECT_FALSE(zweites->Loaded());
    EXPECT_EQ(aufrufe, 1u);
    ASSERT_EQ(boxen.size(), 2u) << "a box came back after the answer: " << boxen.back();
    EXPECT_NE(boxen[0].find("ErstesFenster"), std::string::npos);
    EXPECT_EQ(boxen[1], boxen[0]) << "the second error replaced the first one's text";
    EXPECT_EQ(P().verbindung.Online, 1);
}

}  // namespace
