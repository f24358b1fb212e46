#include "qtview/drive_file_dialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <cctype>
#include <filesystem>

#include "qtview/convert.h"
#include "qtview/windows_path.h"

namespace qtview {

namespace {

constexpr const char* kDrivePathLabelName = "drivePathLabel";

bool LiesOn(const std::filesystem::path& folder, const std::filesystem::path& drive) {
    const std::filesystem::path rel = folder.lexically_normal().lexically_relative(drive);
    return !rel.empty() && *rel.begin() != "..";
}

// Puts `label` where Qt's "look in" list stands and hides the list, whose entries are host paths.
void ReplaceLookIn(QFileDialog& dialog, QLabel* label) {
    auto* combo = dialog.findChild<QComboBox*>("lookInCombo");
    if (combo == nullptr) return;
    for (QBoxLayout* box : dialog.findChildren<QBoxLayout*>()) {
        const int at = box->indexOf(combo);
        if (at < 0) continue;
        box->insertWidget(at, label, 1);
        break;
    }
    combo->hide();
}

}  // namespace

char DriveLetterOf(const std::string& windowsPath) {
    if (windowsPath.size() >= 2 && windowsPath[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(windowsPath[0])))
        return static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0])));
    return 'c';
}

QLabel* DrivePathLabel(const QFileDialog& dialog) {
    return dialog.findChild<QLabel*>(kDrivePathLabelName);
}

void KeepToDrive(QFileDialog& dialog, const platform::HostEnv& env, char letter) {
    const std::filesystem::path drive = env.DriveFolder(letter).lexically_normal();
    const QString root = ToQString(drive.string());
    // Only the program's drive, reached through its folders: no host places beside them.
    dialog.setSidebarUrls({});
    if (auto* sidebar = dialog.findChild<QWidget*>("sidebar")) sidebar->hide();

    auto* label = new QLabel(&dialog);
    label->setObjectName(kDrivePathLabelName);
    label->setFrameShape(QFrame::StyledPanel);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ReplaceLookIn(dialog, label);

    auto follow = [&dialog, label, env, drive, root](const QString& folder) {
        const std::filesystem::path path(folder.toStdString());
        if (!LiesOn(path, drive)) {
            // After the dialog has finished its own step into that folder.
            QMetaObject::invokeMethod(label, [&dialog, root] { dialog.setDirectory(root); },
                                      Qt::QueuedConnection);
            return;
        }
        label->setText(ToQString(WindowsPathOf(env, path)));
    };
    // Every way into a folder (typed, clicked, back, up) sets the model's root.
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        QObject::connect(model, &QFileSystemModel::rootPathChanged, label, follow);
    } else {
        QObject::connect(&dialog, &QFileDialog::directoryEntered, label, follow);
    }
    if (!LiesOn(dialog.directory().absolutePath().toStdString(), drive)) dialog.setDirectory(root);
    label->setText(ToQString(WindowsPathOf(env, dialog.directory().absolutePath().toStdString())));
}

}  // namespace qtview
