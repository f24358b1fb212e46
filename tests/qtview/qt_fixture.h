#pragma once
// Tests of the Qt front end: one QApplication for the test program (offscreen unless the
// environment names a platform), and a fixture with a real-clock loop, an App and the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "person_input.h"
#include "platform/clock.h"
#include "platform/host_env.h"
#include "qtview/qt_view.h"
#include "ui/controls.h"

inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "zorvik_qtview_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        QApplication::setStyle("Fusion");
        return a;
    }();
    return *app;
}

// A pixel's colour as "#rrggbb", so that a failing comparison shows it readably.
inline std::string Hex(QRgb c) { return QColor(c).name().toStdString(); }

class QtViewTest : public ::testing::Test {
protected:
    QtViewTest() {
        TestApplication();
        view = std::make_unique<qtview::QtView>(app, platform::HostEnv(home.path().toStdString()));
    }
    ~QtViewTest() override { view.reset(); }

    // One turn of the loop with something to do, so that it never blocks: Qt's events and the
    // input they posted are handled, and the view shows the model before and after it. (The
    // program's own turns sync at most once a frame: a test looks at once.)
    void Turn() {
        view->Sync();
        loop.Post([] {});
        loop.DoEvents();
        view->Sync();
    }

    // A wait in a test ends by `ms` at the latest: timedOut is set and every pending request is
    // cancelled, so that a failing test fails instead of waiting for ever.
    void Deadline(std::int64_t ms) {
        loop.At(clock.NowMs() + ms, [this] {
            timedOut = true;
            const std::vector<ui::Request*> pending = app.PendingRequests();
            for (ui::Request* request : pending) request->Cancel();
        });
    }

    // A person's click (person_input.h): press and release in the middle of the widget.
    static void Click(QWidget* widget) { persontest::Click(widget); }
    static void Click(QWidget* widget, QPoint at) { persontest::Click(widget, at); }

    QTemporaryDir home;
    platform::RealClock clock;
    ui::Loop loop{clock};
    ui::App app{loop};
    std::unique_ptr<qtview::QtView> view;
    bool timedOut = false;
};
