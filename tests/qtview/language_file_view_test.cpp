// The main window as the Qt view paints it at start-up with a German language file an editor
// saved as UTF-8: every caption the shipped file gives, each letter beyond ASCII as itself.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "qtview/form_window.h"
#include "qtview/qt_view.h"
#include "shell/code_page.h"
#include "shell/frm_service.h"
#include "state/programm.h"
#include "tests/platform/temp_folder.h"
#include "widget_rig.h"

namespace {

constexpr const char* kDeutscheSprachdatei =
    "drive_c/Quorvell/Zorvik_Service/language/deutsch/formular.dsch";

// What a person sees of the main window just after the start.
struct Hauptfensterbild {
    QImage bild;
    std::vector<std::string> menues;  // the menu bar's titles and every item below them, as shown
    bool sprachdateiFehler = true;
};

void MenuesSammeln(const QList<QAction*>& aktionen, std::vector<std::string>& texte) {
    for (const QAction* aktion : aktionen) {
        if (aktion->isSeparator()) continue;
        texte.push_back(aktion->text().toStdString());
        if (aktion->menu() != nullptr) MenuesSammeln(aktion->menu()->actions(), texte);
    }
}

// Starts the program, the German file saved as UTF-8 when `alsUtf8`, and looks at its window.
Hauptfensterbild NachDemStart(bool alsUtf8) {
    widgetrig::WidgetRig rig(sim::Family::Standard);
    if (alsUtf8) {
        const std::filesystem::path datei = rig.Home().path() / kDeutscheSprachdatei;
        const std::string utf8 = shell::NachUtf8(ReadText(datei), shell::Codepage::Windows1252);
        EXPECT_NE(utf8, ReadText(datei));
        rig.Home().Put(kDeutscheSprachdatei, utf8);
    }
    rig.Start();
    Hauptfensterbild gesehen;
    const QWidget* fenster = rig.View().WindowOf(rig.Main());
    EXPECT_NE(fenster, nullptr);
    if (fenster == nullptr) return gesehen;
    gesehen.bild = rig.View().Grab(rig.Main());
    for (const QMenuBar* leiste : fenster->findChildren<QMenuBar*>())
        MenuesSammeln(leiste->actions(), gesehen.menues);
    gesehen.sprachdateiFehler = rig.P().sprache.SprachdateiFehler != 0;
    return gesehen;
}

TEST(LanguageFileViewTest, AGermanFileSavedAsUtf8PaintsTheMainWindowAsTheShippedOne) {
    const Hauptfensterbild ausgeliefert = NachDemStart(false);
    const Hauptfensterbild utf8 = NachDemStart(true);
    ASSERT_FALSE(ausgeliefert.sprachdateiFehler);
    EXPECT_FALSE(utf8.sprachdateiFehler);

    // The shipped file has umlauts on the window, else the comparison would prove little.
    const auto mitUmlaut = [](const std::string& text) {
        for (const QChar c : QString::fromStdString(text))
            if (QStringLiteral("äöüÄÖÜß").contains(c)) return true;
        return false;
    };
    ASSERT_TRUE(std::any_of(ausgeliefert.menues.begin(), ausgeliefert.menues.end(), mitUmlaut));
    EXPECT_EQ(utf8.menues, ausgeliefert.menues);

    ASSERT_FALSE(ausgeliefert.bild.isNull());
    EXPECT_EQ(utf8.bild.size(), ausgeliefert.bild.size());
    EXPECT_TRUE(utf8.bild.convertToFormat(QImage::Format_RGB32) ==
                ausgeliefert.bild.convertToFormat(QImage::Format_RGB32))
        << "the main window paints otherwise with the UTF-8 file";
}

}  // namespace
