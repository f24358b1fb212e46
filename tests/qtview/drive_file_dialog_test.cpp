// The common file dialog as the program shows it: in the folder asked for, that folder named
// as the program names it, on the program's drive only, with the filter asked for, and Qt's own
// words in the program's language, following a change of language.
#include "qtview/drive_file_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QThread>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "qt_fixture.h"
#include "ui/request.h"

namespace {

class DriveFileDialogTest : public QtViewTest {
protected:
    DriveFileDialogTest() {
        quorvell = std::filesystem::path(home.path().toStdString()) / "drive_c" / "Quorvell";
        std::filesystem::create_directories(quorvell / "Zorvik_Service");
        std::ofstream(quorvell / "MwDatei.txt") << "150,3,1,00:00:00\r\n";
    }

    // Asks for a file to open as the evaluation does; `look` sees the dialog once it shows, then
    // the dialog is cancelled.
    void Oeffnen(const std::function<void(QFileDialog&)>& look) {
        ui::Request request(ui::RequestKind::OpenFile);
        request.initDir = "c:\\quorvell";
        request.filter = "*.txt|*.txt";
        request.flags = 0x80004;
        bool gesehen = false;
        loop.When(
            [this, &request] {
                return view->Dialogs().DialogOf(request) != nullptr &&
                       view->Dialogs().DialogOf(request)->isVisible();
            },
            [&] {
                auto* dialog = qobject_cast<QFileDialog*>(view->Dialogs().DialogOf(request));
                ASSERT_NE(dialog, nullptr);
                look(*dialog);
                gesehen = true;
                dialog->reject();
            });
        Deadline(20000);
        app.Ask(request);
        EXPECT_TRUE(gesehen);
        EXPECT_FALSE(timedOut);
    }

    std::filesystem::path quorvell;
};

TEST_F(DriveFileDialogTest, StartsInItsFolderNamedAsTheProgramNamesItAndFiltersAsAsked) {
    Oeffnen([this](QFileDialog& dialog) {
        EXPECT_EQ(std::filesystem::path(dialog.directory().absolutePath().toStdString()), quorvell);
        QLabel* pfad = qtview::DrivePathLabel(dialog);
        ASSERT_NE(pfad, nullptr);
        EXPECT_TRUE(pfad->isVisible());
        EXPECT_EQ(pfad->text().toStdString(), "C:\\Quorvell");
        // No host places: neither the "look in" list of host paths nor the side bar.
        auto* hostpfade = dialog.findChild<QComboBox*>("lookInCombo");
        EXPECT_TRUE(hostpfade == nullptr || !hostpfade->isVisible());
        auto* seitenleiste = dialog.findChild<QWidget*>("sidebar");
        EXPECT_TRUE(seitenleiste == nullptr || !seitenleiste->isVisible());
        EXPECT_EQ(dialog.nameFilters(), QStringList{"*.txt (*.txt)"});
    });
}

TEST_F(DriveFileDialogTest, AFolderOffTheDriveLeadsBackToTheDrivesRoot) {
    Oeffnen([this](QFileDialog& dialog) {
        dialog.setDirectory("/");
        for (int i = 0; i < 20 && dialog.directory().absolutePath() == "/"; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(std::filesystem::path(dialog.directory().absolutePath().toStdString()),
                  quorvell.parent_path());
        EXPECT_EQ(qtview::DrivePathLabel(dialog)->text().toStdString(), "C:\\");
        // Going down again names the folder the program's way.
        dialog.setDirectory(QString::fromStdString((quorvell / "Zorvik_Service").string()));
        EXPECT_EQ(qtview::DrivePathLabel(dialog)->text().toStdString(),
                  "C:\\Quorvell\\Zorvik_Service");
    });
}

// $ZORVIK_HOME given relative to the folder the program starts in: the dialog still names its
// folders the program's way and goes into them.
TEST_F(DriveFileDialogTest, ARelativeHomeNamesAndEntersTheFoldersOfTheDrive) {
    const std::filesystem::path vorher = std::filesystem::current_path();
    const std::filesystem::path heim(home.path().toStdString());
    std::filesystem::current_path(heim.parent_path());
    const char* alt = std::getenv("ZORVIK_HOME");
    const std::string altesHeim = alt ? alt : "";
    ::setenv("ZORVIK_HOME", heim.filename().c_str(), 1);
    view.reset();
    view = std::make_unique<qtview::QtView>(app, platform::HostEnv::FromEnvironment());
    if (alt) {
        ::setenv("ZORVIK_HOME", altesHeim.c_str(), 1);
    } else {
        ::unsetenv("ZORVIK_HOME");
    }

    Oeffnen([this](QFileDialog& dialog) {
        EXPECT_EQ(std::filesystem::path(dialog.directory().absolutePath().toStdString()), quorvell);
        EXPECT_EQ(qtview::DrivePathLabel(dialog)->text().toStdString(), "C:\\Quorvell");
        dialog.setDirectory(QString::fromStdString((quorvell / "Zorvik_Service").string()));
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(std::filesystem::path(dialog.directory().absolutePath().toStdString()),
                  quorvell / "Zorvik_Service");
        EXPECT_EQ(qtview::DrivePathLabel(dialog)->text().toStdString(),
                  "C:\\Quorvell\\Zorvik_Service");
    });
    std::filesystem::current_path(vorher);
}

TEST_F(DriveFileDialogTest, QtsOwnWordsFollowTheProgramsLanguage) {
    auto abbrechen = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    EXPECT_EQ(abbrechen(), "Cancel");
    app.SetDialogLanguage("de");
    Turn();
    EXPECT_EQ(abbrechen(), "Abbrechen");
    Oeffnen([](QFileDialog& dialog) {
        auto* suchen = dialog.findChild<QLabel*>("lookInLabel");
        ASSERT_NE(suchen, nullptr);
        EXPECT_NE(suchen->text(), "Look in:");
    });
    app.SetDialogLanguage("fr");
    Turn();
    EXPECT_EQ(abbrechen(), "Annuler");
    // A language Qt has no words for speaks Qt's English.
    app.SetDialogLanguage("el");
    Turn();
    EXPECT_EQ(abbrechen(), "Cancel");
    app.SetDialogLanguage("");
    Turn();
    EXPECT_EQ(abbrechen(), "Cancel");
}

// The list of the folder in the program's language, German and French: a folder's type in its
// words, the dates with its month names and order, and the size, type and date columns wide
// enough for what they show.
TEST_F(DriveFileDialogTest, TheListSpeaksTheProgramsLanguageInColumnsWideEnough) {
    for (const char* sprache : {"de", "fr"}) {
        SCOPED_TRACE(sprache);
        app.SetDialogLanguage(sprache);
        Turn();
        const QLocale ort{QString::fromLatin1(sprache)};
        Oeffnen([&](QFileDialog& dialog) {
            auto* liste = dialog.findChild<QTreeView*>("treeView");
            ASSERT_NE(liste, nullptr);
            QAbstractItemModel* model = liste->model();
            const QModelIndex wurzel = liste->rootIndex();
            // What a row shows, and the columns that cut it.
            const auto zeile = [&](int z) {
                QStringList texte;
                for (int spalte = 0; spalte <= 3; ++spalte)
                    texte << model->index(z, spalte, wurzel).data().toString();
                return texte;
            };
            const auto geschnitten = [&](int z) {
                std::string spalten;
                for (int spalte = 1; spalte <= 3; ++spalte) {
                    const QString text = model->index(z, spalte, wurzel).data().toString();
                    const int rechts = liste->header()->sectionViewportPosition(spalte) +
                                       liste->columnWidth(spalte);
                    if (liste->columnWidth(spalte) < liste->fontMetrics().horizontalAdvance(text) ||
                        rechts > liste->viewport()->width())
                        spalten += " " + std::to_string(spalte);
                }
                return spalten;
            };
            // The file system model fills in its own thread; the columns follow.
            for (int i = 0; i < 400 && (model->rowCount(wurzel) < 2 || !geschnitten(0).empty() ||
                                        !geschnitten(1).empty());
                 ++i) {
                QCoreApplication::processEvents();
                QThread::msleep(5);
            }
            ASSERT_EQ(model->rowCount(wurzel), 2);
            for (int z = 0; z < 2; ++z) {
                const QStringList texte = zeile(z);
                const std::filesystem::path pfad = quorvell / texte[0].toStdString();
                SCOPED_TRACE(texte.join(" | ").toStdString());
                if (std::filesystem::is_directory(pfad)) {
                    EXPECT_NE(texte[2], "Folder");
                }
                const QDateTime geaendert =
                    QFileInfo(QString::fromStdString(pfad.string())).lastModified();
                EXPECT_EQ(texte[3], ort.toString(geaendert, QLocale::ShortFormat));
                EXPECT_EQ(geschnitten(z), "") << "columns that cut their text";
            }
        });
    }
    app.SetDialogLanguage("");
    Turn();
}

}  // namespace
