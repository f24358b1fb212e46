// The supervisor password dialog: enter mode checks the typed password through the hashed
// store, unlocks the supervisor's menus and the icon; change mode stores the hash of a new
// password typed twice. The typed text never stays in the dialog or reaches the settings.
#include "shell/frm_passworteingabe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "shell/shell_windows.h"
#include "tests/platform/temp_folder.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/case_names.h"
#include "ui/types.h"

namespace {

namespace fs = std::filesystem;
using shell::frmPassworteingabe;

// Drives the supervisor password dialog the way a person does and compares the outcome in the
// window, in memory and in the settings file. One helper class starts the program, opens the
// dialog from the main window's menu, types and presses OK. Each parameterized case builds its own
// program from it, while the last fixture inherits it, so an unlocked supervisor doesn't carry
// over between tests. Change mode needs an accepted entry first, because its menu item is enabled
// by that acceptance.
class PasswortProgramm : public EigenesProgramm {
public:
    // `gespeichert` is written as the stored password before start ("" keeps the default).
    explicit PasswortProgramm(const std::string& gespeichert = "") {
        if (!gespeichert.empty())
            EinstellungSetzen(shell::einstellung::kSupervisorPasswort, gespeichert);
        shell::ShellFensterRegistrieren(A());
        A().Start();
    }
    frmPassworteingabe& Dialog() { return A().Fenster<frmPassworteingabe>(); }

    void Oeffnen(bool aendern) {
        (aendern ? Haupt().mnupasswortedit : Haupt().mnupasswortenter).ClickByUser();
    }
    // Types into a box as a person does.
    void Tippen(ui::TextBox& box, const std::string& text) {
        // TypeText goes to the dialog and not to a box, so the focus set here decides which box
        // receives the text.
        box.SetFocus();
        Dialog().TypeText(text);
    }
    // Presses OK; a box that shows meanwhile is closed by its close button, and its text kept.
    std::string OkMitMeldung() {
        std::string gezeigt;
        // The watch has to be in place before the click, since the box appears while the click is
        // being handled. Erstellt is asked first so that Box() is used only once the message
        // window exists. When no box shows, the result stays empty, which is what accepted entries
        // compare against.
        loop.When([this] { return A().Erstellt<shell::frmMeldung>() && Box().Visible(); },
                  [this, &gezeigt] {
                      gezeigt = Box().Labelmeldung.Caption();
                      Box().CloseByUser();
                  });
        Dialog().ok.ClickByUser();
        return gezeigt;
    }
    // Takes the expected wording from the program's own text table, so Text(13, 9) is entry 13 in
    // group 9 and no wording is fixed in the tests.
    std::string Text(int index, int gruppe) {
        return P().texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
    }
    // Reads the raw file instead of a single setting, so a search finds a plain password under
    // whatever key it was written.
    std::string Einstellungsdatei() {
        return ReadText(home.path() / "settings" / "Serviceprogramm Trasselwerk.ini");
    }
};

struct Eingabefall {
    const char* name;
    std::string gespeichert;
    std::string eingabe;
    bool angenommen;
    // googletest finds this by argument-dependent lookup and prints the case name when a case
    // fails.
    friend void PrintTo(const Eingabefall& f, std::ostream* os) { *os << f.name; }
};

class PasswordEntryTest : public ::testing::TestWithParam<Eingabefall> {};

TEST_P(PasswordEntryTest, AcceptsOrRefusesTheTypedPassword) {
    const Eingabefall& f = GetParam();
    PasswortProgramm prog(f.gespeichert);
    prog.Oeffnen(false);
    ASSERT_TRUE(prog.Dialog().Visible());
    prog.Tippen(prog.Dialog().Passwort1, f.eingabe);
    const std::string meldung = prog.OkMitMeldung();

    EXPECT_EQ(state::Gesetzt(prog.P().shell.SupervisorAktiv), f.angenommen);
    EXPECT_EQ(prog.Dialog().Visible(), !f.angenommen);
    EXPECT_EQ(meldung, f.angenommen ? "" : prog.Text(13, 9));
    // The box is emptied on acceptance as well as on refusal.
    EXPECT_EQ(prog.Dialog().Passwort1.Text(), "");
    // The two menu items swap: acceptance disables entering and enables changing, a refusal leaves
    // both as they were.
    EXPECT_EQ(prog.Haupt().mnupasswortenter.Enabled(), !f.angenommen);
    EXPECT_EQ(prog.Haupt().mnupasswortedit.Enabled(), f.angenommen);
    EXPECT_EQ(prog.Haupt().mnuDebug.Visible(), f.angenommen);
    // After a refusal the dialog stays open with the focus back in the emptied box, ready for the
    // next try.
    if (!f.angenommen) {
        EXPECT_TRUE(prog.Dialog().Passwort1.HasFocus());
    }
}

// The rows with a changed capital letter pin down that case matters. In the refused-value row the
// stored and typed texts are identical and still rejected, so matching the store is not enough by
// itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordEntryTest,
    ::testing::Values(Eingabefall{"master password with the default store", "", "wexna", true},
                      Eingabefall{"master password with another stored password", "geheim", "wexna",
                                  true},
                      Eingabefall{"the stored password", "geheim", "geheim", true},
                      Eingabefall{"stored password in other case", "geheim", "Geheim", false},
                      Eingabefall{"master password in other case", "", "Wexna", false},
                      Eingabefall{"refused value even when stored", "QRT-M", "QRT-M", false},
                      Eingabefall{"empty input", "geheim", "", false},
                      Eingabefall{"wrong password", "geheim", "falsch", false}),
    testsupport::FallName());

struct Aenderungsfall {
    const char* name;
    std::string erstes;
    std::string zweites;
    bool geaendert;
    // Unlike enter mode, a successful change also shows a message: 14 for success, 15 for entries
    // that are empty or differ.
    int meldung;  // the index of the message in group 9
    friend void PrintTo(const Aenderungsfall& f, std::ostream* os) { *os << f.name; }
};

class PasswordChangeTest : public ::testing::TestWithParam<Aenderungsfall> {};

TEST_P(PasswordChangeTest, StoresTheHashOfTwoEqualEntries) {
    const Aenderungsfall& f = GetParam();
    PasswortProgramm prog;
    prog.Oeffnen(false);
    prog.Tippen(prog.Dialog().Passwort1, "wexna");
    prog.Dialog().ok.ClickByUser();
    // Taken after the login, so that only the change itself can make the later comparison differ.
    const std::string vorher = prog.P().shell.SupervisorPasswort;

    prog.Oeffnen(true);
    ASSERT_TRUE(prog.Dialog().Passwort2.Visible());
    EXPECT_FALSE(prog.Dialog().Label1.Visible());
    prog.Tippen(prog.Dialog().Passwort1, f.erstes);
    prog.Tippen(prog.Dialog().Passwort2, f.zweites);
    const std::string meldung = prog.OkMitMeldung();

    EXPECT_EQ(meldung, prog.Text(f.meldung, 9));
    EXPECT_EQ(prog.Dialog().Visible(), !f.geaendert);
    EXPECT_EQ(prog.Dialog().Passwort1.Text(), "");
    EXPECT_EQ(prog.Dialog().Passwort2.Text(), "");
    // Asks the password check itself, so a success message without a working new password would
    // fail here.
    const bool neuGilt =
        prog.A().Passwort().Pruefen(f.erstes) == shell::Passwortpruefung::Supervisor;
    EXPECT_EQ(neuGilt, f.geaendert);
    EXPECT_EQ(prog.P().shell.SupervisorPasswort != vorher, f.geaendert);
    // Setting and memory must agree after a refused change too, not only after a stored one.
    EXPECT_EQ(prog.Einstellung(shell::einstellung::kSupervisorPasswort),
              prog.P().shell.SupervisorPasswort);
    // This also covers the refused cases, where the value is the untouched old one.
    EXPECT_TRUE(shell::Supervisorpasswort::IstHash(prog.P().shell.SupervisorPasswort));
    // Searching for an empty string matches at position 0 and never gives npos, so the case with
    // empty entries has to skip this check.
    if (!f.erstes.empty()) {
        EXPECT_EQ(prog.Einstellungsdatei().find(f.erstes), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordChangeTest,
    ::testing::Values(Aenderungsfall{"two equal entries", "Neues-7", "Neues-7", true, 14},
                      Aenderungsfall{"two empty entries", "", "", false, 15},
                      Aenderungsfall{"two different entries", "Neues-7", "Neues-8", false, 15},
                      Aenderungsfall{"second entry empty", "Neues-7", "", false, 15}),
    testsupport::FallName());

class PasswordDialogTest : public ::testing::Test, public PasswortProgramm {};

TEST_F(PasswordDialogTest, AStoreThatCannotBeWrittenKeepsTheOldPassword) {
    Oeffnen(false);
    Tippen(Dialog().Passwort1, "wexna");
    Dialog().ok.ClickByUser();
    Oeffnen(true);
    const std::string vorher = P().shell.SupervisorPasswort;
    const fs::path datei = home.path() / "settings" / "Serviceprogramm Trasselwerk.ini";
    // The store is broken only after the login and the opening of change mode, so the failure
    // falls on saving alone. The file must go first, because a directory can't be created where a
    // file exists.
    fs::remove(datei);
    fs::create_directory(datei);  // neither readable nor replaceable as a file
    Tippen(Dialog().Passwort1, "Neues-7");
    Tippen(Dialog().Passwort2, "Neues-7");
    // Not "wrong password": the entries were right, the store failed.
    EXPECT_EQ(OkMitMeldung(), Text(16, 9));
    EXPECT_TRUE(Dialog().Visible());
    // The password in memory must not run ahead of the failed write.
    EXPECT_EQ(P().shell.SupervisorPasswort, vorher);
    EXPECT_EQ(A().Passwort().Pruefen("Neues-7"), shell::Passwortpruefung::Abgelehnt);
}

TEST_F(PasswordDialogTest, TheBoxesAreEmptyAfterAnyCloseAndAtShowing) {
    Oeffnen(false);
    Tippen(Dialog().Passwort1, "wexna");
    Dialog().Abbruch.ClickByUser();
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_EQ(Dialog().Passwort1.Text(), "");

    Oeffnen(false);
    Tippen(Dialog().Passwort1, "halb");
    ASSERT_TRUE(Dialog().CloseByUser() == false);  // hidden, not unloaded
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_TRUE(Dialog().Loaded());
    EXPECT_EQ(Dialog().Passwort1.Text(), "");

    // Accepted in enter mode, then opened in change mode: nothing of it is in the boxes.
    Oeffnen(false);
    EXPECT_EQ(Dialog().Passwort1.Text(), "");
    Tippen(Dialog().Passwort1, "wexna");
    Dialog().ok.ClickByUser();
    Oeffnen(true);
    EXPECT_EQ(Dialog().Passwort1.Text(), "");
    EXPECT_EQ(Dialog().Passwort2.Text(), "");
    EXPECT_TRUE(Dialog().Passwort1.HasFocus());
}

TEST_F(PasswordDialogTest, EnterConfirmsInEnterModeAndMovesOnInChangeMode) {
    Oeffnen(false);
    Tippen(Dialog().Passwort1, "wexna");
    Dialog().PressKey(ui::vk::kReturn);
    EXPECT_TRUE(state::Gesetzt(P().shell.SupervisorAktiv));
    EXPECT_FALSE(Dialog().Visible());

    Oeffnen(true);
    Tippen(Dialog().Passwort1, "Neues-7");
    Dialog().PressKey(ui::vk::kReturn);
    EXPECT_TRUE(Dialog().Visible());
    EXPECT_TRUE(Dialog().Passwort2.HasFocus());
    // Typed without Tippen, which would set the focus itself and hide whether Enter had moved it.
    Dialog().TypeText("Neues-7");
    std::string gezeigt;
    loop.When([this] { return Box().Visible(); },
              [this, &gezeigt] {
                  gezeigt = Box().Labelmeldung.Caption();
                  Box().CloseByUser();
              });
    Dialog().PressKey(ui::vk::kReturn);
    EXPECT_EQ(gezeigt, Text(14, 9));
    EXPECT_EQ(A().Passwort().Pruefen("Neues-7"), shell::Passwortpruefung::Supervisor);
}

struct Passwortfamilienfall {
    int familie;
    bool rfid;
    friend void PrintTo(const Passwortfamilienfall& f, std::ostream* os) {
        *os << "family " << f.familie;
    }
};

class PasswordFamilyTest : public ::testing::TestWithParam<Passwortfamilienfall> {};

TEST_P(PasswordFamilyTest, AcceptanceUnlocksTheSupervisorMenusAndIcon) {
    PasswortProgramm prog;
    // Set before the login, because acceptance is the moment when the menus are unlocked for the
    // family.
    prog.P().maschine.Steuerungsfamilie = static_cast<std::int16_t>(GetParam().familie);
    prog.Oeffnen(false);
    prog.Tippen(prog.Dialog().Passwort1, "wexna");
    prog.Dialog().ok.ClickByUser();

    shell::frmService& h = prog.Haupt();
    EXPECT_NE(h.Icon().find("supervisor.ico"), std::string::npos) << h.Icon();
    for (ui::Menu* m :
         {&h.mnuhexkonv, &h.mnusafety, &h.mnusingle, &h.mnuDebug, &h.mnutesteingaben}) {
        EXPECT_TRUE(m->Visible() && m->Enabled()) << m->Name();
    }
    // For these only the enabled state is checked, not whether they are visible.
    for (ui::Menu* m : {&h.mnuhexkonvkopfcpu, &h.mnuhybridkonvert, &h.mnukompaktkonvert,
                        &h.mnudisplayedit, &h.mnupasswortedit}) {
        EXPECT_TRUE(m->Enabled()) << m->Name();
    }
    // The RFID items depend on the family: hidden for 0 and shown for 5, though the supervisor is
    // accepted in both.
    EXPECT_EQ(h.mnuKopieRFID.Visible(), GetParam().rfid);
    EXPECT_EQ(h.mnuGenRfidTag.Visible(), GetParam().rfid);
}

INSTANTIATE_TEST_SUITE_P(Families, PasswordFamilyTest,
                         ::testing::Values(Passwortfamilienfall{0, false},
                                           Passwortfamilienfall{5, true}),
                         testsupport::FallName());

}  // namespace
