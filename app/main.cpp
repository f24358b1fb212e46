// zorvik-service: the service tool with its Qt front end.
//
//   zorvik-service [--quit-after MS] [--poll-tester POSITION [--open-window NAME]...]
//                  [--connect POSITION] [--offline-mode]
//
// --poll-tester connects the family at scroll-bar POSITION, opens its machine tester and ticks
// every row (scripts/measure-tester); each --open-window shows that registered window first.
// --connect only connects that family, which then sits online with its status poll.
// --offline-mode switches the offline test mode on by its menu and then sits in it.
// --quit-after ends the program after MS milliseconds (for scripts and tests that check that it
// starts and stops cleanly); with ZORVIK_SCREENSHOT=file.png set, the main window is saved there
// first. ZORVIK_HOME (default ~/.zorvik) holds the install tree and the settings.
#include <QApplication>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "addons/addons_windows.h"
#include "app/offline_mode_start.h"
#include "app/tester_measurement.h"
#include "diagnostics/diagnostics_windows.h"
#include "displaytext/displaytext_windows.h"
#include "factory/factory_windows.h"
#include "firmware/firmware_windows.h"
#include "parameter/parameter_windows.h"
#include "platform/clock.h"
#include "platform/host_env.h"
#include "platform/host_path.h"
#include "qtview/qt_view.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "shell/handler_error_guard.h"
#include "shell/shell_windows.h"
#include "shell/vendor_libraries.h"
#include "status/status_windows.h"
#include "tester/tester_windows.h"
#include "ui/controls.h"

namespace {

struct Options {
    std::int64_t quitAfterMs = -1;
    int testerPosition = -1;
    int connectPosition = -1;
    bool offlineMode = false;
    std::vector<std::string> openWindows;
};

std::optional<Options> ParseOptions(const QStringList& args) {
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString value;
        if (args[i] == "--poll-tester" && i + 1 < args.size()) {
            bool ok = false;
            options.testerPosition = args[++i].toInt(&ok);
            if (!ok || options.testerPosition < 0) {
                std::cerr << "zorvik-service: --poll-tester needs a scroll-bar position\n";
                return std::nullopt;
            }
            continue;
        }
        if (args[i] == "--connect" && i + 1 < args.size()) {
            bool ok = false;
            options.connectPosition = args[++i].toInt(&ok);
            if (!ok || options.connectPosition < 0) {
                std::cerr << "zorvik-service: --connect needs a scroll-bar position\n";
                return std::nullopt;
            }
            continue;
        }
        if (args[i] == "--offline-mode") {
            options.offlineMode = true;
            continue;
        }
        if (args[i] == "--open-window" && i + 1 < args.size()) {
            options.openWindows.push_back(args[++i].toStdString());
            continue;
        }
        if (args[i] == "--quit-after" && i + 1 < args.size()) {
            value = args[++i];
        } else if (args[i].startsWith("--quit-after=")) {
            value = args[i].mid(static_cast<qsizetype>(sizeof("--quit-after=") - 1));
        } else {
            std::cerr << "zorvik-service: unknown argument: " << args[i].toStdString() << "\n"
                      << "usage: zorvik-service [--quit-after MS] [--poll-tester POSITION "
                         "[--open-window NAME]...] [--connect POSITION] [--offline-mode]\n";
            return std::nullopt;
        }
        bool ok = false;
        options.quitAfterMs = value.toLongLong(&ok);
        if (!ok || options.quitAfterMs < 0) {
            std::cerr << "zorvik-service: --quit-after needs milliseconds\n";
            return std::nullopt;
        }
    }
    return options;
}

// Under X, Qt paints into memory it shares with the server and, before it paints an area again,
// waits for the server to have read it: a round trip that wakes Qt's event thread and the main
// thread, at rest twice for every status poll (the status bar). The program paints small areas,
// which cost little over the connection itself.
void PaintOverTheXConnection() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

void SaveScreenshot(qtview::QtView& view, const ui::Form& form) {
    const char* path = std::getenv("ZORVIK_SCREENSHOT");
    if (path == nullptr || *path == '\0') return;
    if (!view.Grab(form).save(QString::fromLocal8Bit(path)))
        std::cerr << "zorvik-service: cannot save the screenshot to " << path << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    PaintOverTheXConnection();
    QApplication qt(argc, argv);
    QApplication::setApplicationName("zorvik-service");
    QApplication::setStyle("Fusion");
    const std::optional<Options> options = ParseOptions(QApplication::arguments());
    if (!options) return 2;

    // The application context: real time, the loop, the forms, and the view on them.
    const platform::HostEnv env = platform::HostEnv::FromEnvironment();
    platform::RealClock clock;
    ui::Loop loop(clock);
    ui::App app(loop);
    qtview::QtView view(app, env);
    // Destroyed before the view and the App, so the windows go with their forms.
    shell::Herstellerbibliotheken libraries(env, loop);
    shell::Anwendung anwendung(app, env, libraries.dlnex, libraries.qtrv);
    shell::ShellFensterRegistrieren(anwendung);
    parameter::ParameterFensterRegistrieren(anwendung);
    status::StatusFensterRegistrieren(anwendung);
    firmware::FirmwareFensterRegistrieren(anwendung);
    displaytext::DisplaytextFensterRegistrieren(anwendung);
    tester::TesterFensterRegistrieren(anwendung);
    factory::WerkparameterFensterRegistrieren(anwendung);
    diagnostics::DiagnoseFensterRegistrieren(anwendung);
    addons::AddonsFensterRegistrieren(anwendung);
    // Set in once the main window is up; goes before the windows it closes.
    std::optional<shell::Fehlerwaechter> fehlerwaechter;

    try {
        if (options->quitAfterMs >= 0) {
            loop.At(clock.NowMs() + options->quitAfterMs, [&] {
                if (anwendung.Erstellt<shell::frmService>())
                    SaveScreenshot(view, anwendung.Fenster<shell::frmService>());
                loop.RequestExit();
            });
        }
        if (options->testerPosition >= 0)
            TesterMessungVorbereiten(anwendung, options->testerPosition, options->openWindows);
        else if (options->connectPosition >= 0)
            VerbundenRuhenVorbereiten(anwendung, options->connectPosition);
        else if (options->offlineMode)
            OfflineTestmodusVorbereiten(anwendung);
        anwendung.Start();
        fehlerwaechter.emplace(anwendung, std::cerr);
        for (;;) loop.DoEvents();
    } catch (const ui::ExitRequested&) {
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "zorvik-service: " << e.what() << "\n";
        return 1;
    }
}
