// What the main window shows after a connect is the link's real state, in its painted pixels:
// each family's connect routine switches the window's redraw off while it runs and on again at
// every exit, and switching it on must paint what changed meanwhile. Every family on every route
// it takes.
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "qtview/form_window.h"
#include "qtview/qt_view.h"
#include "shell/frm_service.h"
#include "state/programm.h"
#include "tests/support/case_names.h"
#include "tests/support/connectable_families.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;

using testsupport::Verbindungsfall;

class MainWindowLinkStateTest : public ::testing::TestWithParam<Verbindungsfall> {
protected:
    MainWindowLinkStateTest() : rig(GetParam().familie, GetParam().typ) {
        GetParam().MaschineEinrichten(rig.Machine());
    }

    // What the window has on screen (the platform's copy of its painted pixels) against what it
    // would paint now: a paint that got lost shows as a difference.
    ::testing::AssertionResult BildschirmZeigtDasModell() {
        rig.Settle();
        QWidget* fenster = rig.View().WindowOf(rig.Main());
        if (fenster == nullptr) return ::testing::AssertionFailure() << "no main window";
        const QImage gemalt = fenster->screen()->grabWindow(fenster->winId()).toImage();
        const QImage frisch = fenster->grab().toImage();
        const QImage a = gemalt.convertToFormat(QImage::Format_RGB32);
        const QImage b = frisch.convertToFormat(QImage::Format_RGB32).scaled(a.size());
        if (a == b) return ::testing::AssertionSuccess();
        const QWidget* zustand = rig.WidgetOf(rig.Main().Label_on_offline);
        return ::testing::AssertionFailure()
               << "the painted window differs from the model; the model shows \""
               << rig.Main().Label_on_offline.Caption() << "\" at "
               << (zustand ? zustand->geometry().x() : -1) << ", online "
               << int{rig.P().verbindung.Online};
    }
    void Computerbild() {
        rig.Click(rig.Main().DisplayComputer[0]);
        rig.Until([this] { return rig.P().postfach.Kommando == 0; }, 5000);
        rig.Settle();
    }

    WidgetRig rig;
};

TEST_P(MainWindowLinkStateTest, EveryConnectAndDisconnectIsPainted) {
    ASSERT_TRUE(rig.Connect(GetParam().position));
    EXPECT_TRUE(BildschirmZeigtDasModell()) << "after the first connect";
    // The family label names every connected family, as painted.
    const auto* familie = qobject_cast<const QLabel*>(rig.WidgetOf(rig.Main().Steuerung));
    ASSERT_NE(familie, nullptr);
    EXPECT_FALSE(familie->text().trimmed().isEmpty());
    for (int runde = 0; runde < 2; ++runde) {
        Computerbild();
        EXPECT_EQ(rig.P().verbindung.Online, 0);
        EXPECT_TRUE(BildschirmZeigtDasModell()) << "after disconnecting, round " << runde;
        Computerbild();
        EXPECT_TRUE(rig.Until([this] { return rig.P().verbindung.Online == 1; }, 10000));
        EXPECT_TRUE(BildschirmZeigtDasModell()) << "after connecting again, round " << runde;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, MainWindowLinkStateTest,
                         ::testing::ValuesIn(testsupport::kVerbindbareFamilien),
                         testsupport::FallName());

}  // namespace
