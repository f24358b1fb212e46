// The window store of the running program and the registry by name through which the menus
// reach the service windows.
#include "shell/window_registry.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/shell/shell_fixture.h"

namespace {

// What the windows of one test did, in order.
std::vector<std::string>& Protokoll() {
    // The list lives for the whole test program, so entries of one test would still be there in
    // the next. The fixture WindowStoreTest empties it at the start of each test.
    static std::vector<std::string> protokoll;
    return protokoll;
}

// Each N makes a type of its own, and the store is asked by type, so one template yields several
// independent windows. The number also goes into the name, which tells the windows apart in the
// log.
template <int N>
class Testfenster final : public ui::Form {
public:
    Testfenster(ui::App& app, shell::Anwendung& anwendung)
        : Form(app, "frmTest" + std::to_string(N)), anwendung(anwendung) {
        Protokoll().push_back("created " + Name());
    }
    // Name() still works here because the Form base is destroyed after this body has run.
    ~Testfenster() override { Protokoll().push_back("destroyed " + Name()); }
    shell::Anwendung& anwendung;

protected:
    void Design() override {}
};

// A window whose constructor asks the store for itself.
class SichSelbstSuchend final : public ui::Form {
public:
    SichSelbstSuchend(ui::App& app, shell::Anwendung& anwendung) : Form(app, "frmSelbst") {
        // This request arrives while the first one is still running the constructor, so there is
        // no finished window to hand out yet.
        anwendung.Fenster<SichSelbstSuchend>();
    }

protected:
    void Design() override {}
};

class WindowStoreTest : public ShellTest {
protected:
    WindowStoreTest() { Protokoll().clear(); }
};

TEST_F(WindowStoreTest, CreatesAWindowOnFirstUseAndKeepsIt) {
    EXPECT_FALSE(A().Erstellt<Testfenster<1>>());
    Testfenster<1>& erstes = A().Fenster<Testfenster<1>>();
    EXPECT_TRUE(A().Erstellt<Testfenster<1>>());
    EXPECT_EQ(&erstes.anwendung, &A());

    // Unloading resets the window but never frees it.
    erstes.Show();
    ASSERT_TRUE(erstes.Unload());
    EXPECT_EQ(&A().Fenster<Testfenster<1>>(), &erstes);
    // A single entry proves both halves: the second request ran no constructor, and Unload ran no
    // destructor.
    EXPECT_EQ(Protokoll(), std::vector<std::string>{"created frmTest1"});
}

TEST_F(WindowStoreTest, WindowsGoInReverseOrderOfCreation) {
    // The test needs an application of its own, because it has to destroy it in the middle of the
    // test body and then read the log.
    auto anwendung = std::make_unique<shell::Anwendung>(app, platform::HostEnv(home.path()), dlnex,
                                                        qtrv, shell::Hashkosten::Minimal());
    // The order 2, 1, 3 is deliberately unsorted. Its reverse 3, 1, 2 cannot be confused with
    // destruction sorted by number or in order of creation.
    anwendung->Fenster<Testfenster<2>>();
    anwendung->Fenster<Testfenster<1>>();
    anwendung->Fenster<Testfenster<3>>();
    Protokoll().clear();
    anwendung.reset();
    EXPECT_EQ(Protokoll(), (std::vector<std::string>{"destroyed frmTest3", "destroyed frmTest1",
                                                     "destroyed frmTest2"}));
}

TEST_F(WindowStoreTest, AWindowAskingForItselfWhileBuiltIsRefused) {
    EXPECT_THROW(A().Fenster<SichSelbstSuchend>(), std::logic_error);
    // The exception leaves no half-built entry behind, so the store reports the window as not
    // created.
    EXPECT_FALSE(A().Erstellt<SichSelbstSuchend>());
}

class WindowRegistryTest : public WindowStoreTest {
protected:
    WindowRegistryTest() {
        // The registered names differ from the windows' own names (frmTest1, frmTest2), so a
        // lookup that succeeds has gone through the registry.
        A().FensterRegistrieren<Testfenster<1>>("frmModulKonfig");
        A().FensterRegistrieren<Testfenster<2>>("frmDialog");
        A().Verzeichnis().RoutineEintragen("WartungszaehlerRuecksetzen", [this] { ++aufrufe; });
    }
    shell::Fensterverzeichnis& V() { return A().Verzeichnis(); }
    int aufrufe = 0;
};

TEST_F(WindowRegistryTest, ShowsARegisteredWindowModeless) {
    EXPECT_TRUE(V().Zeigen("frmModulKonfig", ui::ShowMode::Modeless));
    EXPECT_TRUE(A().Fenster<Testfenster<1>>().Visible());
    EXPECT_FALSE(A().Fenster<Testfenster<1>>().ShownModal());
}

TEST_F(WindowRegistryTest, AModalShowReturnsWhenTheWindowIsHidden) {
    // The modal Zeigen below does not return while the window is shown, so the step that hides it
    // has to be queued beforehand.
    loop.When(
        [this] {
            // Erstellt comes first because Fenster would create the window just by being asked.
            return A().Erstellt<Testfenster<2>>() && A().Fenster<Testfenster<2>>().Visible();
        },
        [this] {
            EXPECT_TRUE(A().Fenster<Testfenster<2>>().ShownModal());
            A().Fenster<Testfenster<2>>().Hide();
        });
    EXPECT_TRUE(V().Zeigen("frmDialog", ui::ShowMode::Modal));
    EXPECT_FALSE(A().Fenster<Testfenster<2>>().Visible());
}

TEST_F(WindowRegistryTest, CallsARegisteredRoutine) {
    EXPECT_TRUE(V().Aufrufen("WartungszaehlerRuecksetzen"));
    EXPECT_EQ(aufrufe, 1);
    // A window is no routine, and a routine no window.
    EXPECT_FALSE(V().Aufrufen("frmModulKonfig"));
    EXPECT_FALSE(V().Zeigen("WartungszaehlerRuecksetzen", ui::ShowMode::Modeless));
}

TEST_F(WindowRegistryTest, LoadedAndMinimizedAsksWithoutCreating) {
    EXPECT_FALSE(V().GeladenUndMinimiert("frmModulKonfig"));
    EXPECT_FALSE(A().Erstellt<Testfenster<1>>());
    V().Zeigen("frmModulKonfig", ui::ShowMode::Modeless);
    EXPECT_FALSE(V().GeladenUndMinimiert("frmModulKonfig"));
    A().Fenster<Testfenster<1>>().SetWindowState(ui::WindowState::Minimized);
    EXPECT_TRUE(V().GeladenUndMinimiert("frmModulKonfig"));
    // Unload keeps the object in the store, yet the window no longer counts as loaded, so the
    // answer returns to false.
    A().Fenster<Testfenster<1>>().Unload();
    EXPECT_FALSE(V().GeladenUndMinimiert("frmModulKonfig"));
}

TEST_F(WindowRegistryTest, ANameNobodyRegisteredAnswersFalseEverywhere) {
    EXPECT_FALSE(V().Registriert("frmBuskonfiguration"));
    EXPECT_FALSE(V().Zeigen("frmBuskonfiguration", ui::ShowMode::Modeless));
    EXPECT_FALSE(V().Zeigen("frmBuskonfiguration", ui::ShowMode::Modal));
    EXPECT_FALSE(V().Aufrufen("frmBuskonfiguration"));
    EXPECT_FALSE(V().GeladenUndMinimiert("frmBuskonfiguration"));
    // Names are the system's spelling, exactly.
    EXPECT_FALSE(V().Registriert("frmmodulkonfig"));
    // The empty log shows that neither registering the windows nor the refused requests created
    // one.
    EXPECT_TRUE(Protokoll().empty());
}

TEST_F(WindowRegistryTest, ANameIsRegisteredOnce) {
    EXPECT_THROW(A().FensterRegistrieren<Testfenster<3>>("frmDialog"), std::logic_error);
    // Windows and routines share one set of names, so a routine cannot take the name of a window
    // either.
    EXPECT_THROW(V().RoutineEintragen("frmModulKonfig", [] {}), std::logic_error);
    // The refused entries left no trace. The names come sorted by character code, not in order of
    // registration, hence the capital W before the small f.
    EXPECT_EQ(V().Namen(), (std::vector<std::string>{"WartungszaehlerRuecksetzen", "frmDialog",
                                                     "frmModulKonfig"}));
}

}  // namespace
