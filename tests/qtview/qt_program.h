#pragma once
// The whole program behind the Qt view (offscreen), on the real clock, with its own home holding a
// copy of the repository's install tree, for tests that look at a shell window as it is shown.
// The view and the application go before the loop they run on.
#include <filesystem>
#include <memory>

#include "qt_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/install_tree.h"

struct QtProgramm {
    QtProgramm() {
        TestApplication();
        testsupport::InstallationsbaumKopieren(home);
        app.SetScreenSize(15360, 11520);
    }
    ~QtProgramm() {
        anwendung.reset();
        view.reset();
    }

    // Starts the view and the application with the language applied; files a test puts into the
    // home before are there from the start.
    shell::Anwendung& Starten() {
        view = std::make_unique<qtview::QtView>(app, platform::HostEnv(home.path()));
        anwendung = std::make_unique<shell::Anwendung>(app, platform::HostEnv(home.path()), dlnex,
                                                       qtrv, shell::Hashkosten::Minimal());
        anwendung->SpracheLaden();
        return *anwendung;
    }

    TempFolder home;
    platform::RealClock clock;
    ui::Loop loop{clock};
    ui::App app{loop};
    Bibliotheksprotokoll log;
    ProtokollDlnex dlnex{log};
    ProtokollQtrv qtrv{log};
    std::unique_ptr<qtview::QtView> view;
    std::unique_ptr<shell::Anwendung> anwendung;
};
