/*
 * Turns a model request into a Qt dialog and the dialog's end into the request's answer. Show
 * builds the dialog and opens it without waiting; the finished signal then runs two handlers in
 * the order they were connected, first the builder's, which answers or cancels the request, then
 * Show's, which forgets the dialog. open_ ties each request to its dialog by address. A request
 * that ends early must go through Withdraw, because the handlers hold a reference to it.
 */
#include "qtview/request_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>

#include "platform/host_path.h"
#include "qtview/convert.h"
#include "qtview/drive_file_dialog.h"
#include "qtview/file_dialog_list.h"
#include "qtview/windows_path.h"
#include "ui/request.h"

namespace qtview {

namespace {

// Message box answers by the classic button set: each button with its result.
std::vector<std::pair<QMessageBox::StandardButton, int>> ButtonsOf(int buttons) {
    using QMB = QMessageBox;
    namespace mb = ui::msgbox;
    // The low three bits choose the set, and an unknown value gets a lone OK. The order within a
    // set counts: MakeMessageBox picks the default button by its place here.
    switch (buttons & 0x7) {
        case mb::kOkCancel: return {{QMB::Ok, mb::kOk}, {QMB::Cancel, mb::kCancel}};
        case mb::kAbortRetryIgnore:
            return {{QMB::Abort, mb::kAbort}, {QMB::Retry, mb::kRetry}, {QMB::Ignore, mb::kIgnore}};
        case mb::kYesNoCancel:
            return {{QMB::Yes, mb::kYes}, {QMB::No, mb::kNo}, {QMB::Cancel, mb::kCancel}};
        case mb::kYesNo: return {{QMB::Yes, mb::kYes}, {QMB::No, mb::kNo}};
        case mb::kRetryCancel: return {{QMB::Retry, mb::kRetry}, {QMB::Cancel, mb::kCancel}};
        default: return {{QMB::Ok, mb::kOk}};
    }
}

QMessageBox::Icon IconOf(int buttons) {
    // The icon sits in bits 4 to 6, apart from the button set: 36 & 0x70 is 32, a question mark.
    switch (buttons & 0x70) {
        case 16: return QMessageBox::Critical;
        case 32: return QMessageBox::Question;
        case 48: return QMessageBox::Warning;
        case 64: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

}  // namespace

QStringList NameFiltersOf(const std::string& filter) {
    const QStringList parts = ToQString(filter).split('|');
    QStringList filters;
    // Parts are taken in pairs of description and patterns; a last part without a partner is
    // dropped, so an empty filter gives an empty list. "Images|*.bmp;*.gif" becomes "Images (*.bmp
    // *.gif)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // To Qt "*.*" matches only names with a dot in them, while here it has to mean every file.
        patterns.replace("*.*", "*");
        filters.append(parts[i] + " (" + patterns.trimmed() + ")");
    }
    return filters;
}

RequestDialogs::~RequestDialogs() {
    for (auto& [request, dialog] : open_) {
        // The pointer is null when the dialog was already destroyed, for example with its parent
        // window.
        if (dialog) {
            // Cut off first, so that nothing emitted during the deletion answers a request or
            // erases from the map being walked.
            QObject::disconnect(dialog, nullptr, nullptr, nullptr);
            delete dialog.data();
        }
    }
}

// Gives nullptr both for a request without an entry and for one whose dialog has been destroyed.
QDialog* RequestDialogs::DialogOf(const ui::Request& request) const {
    auto it = open_.find(&request);
    return it != open_.end() ? it->second.data() : nullptr;
}

void RequestDialogs::Show(ui::Request& request, QWidget* parent, const std::string& locale) {
    QDialog* dialog = nullptr;
    switch (request.Kind()) {
        case ui::RequestKind::OpenFile:
        case ui::RequestKind::SaveFile: dialog = MakeFileDialog(request, parent, locale); break;
        case ui::RequestKind::MessageBox: dialog = MakeMessageBox(request, parent); break;
        case ui::RequestKind::Print:  // the view prints at once; nothing waits
        case ui::RequestKind::Help:
            // The help files of the system have no viewer here; nothing waits for it.
            return;
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    // Answered or closed: forget it. The request may be gone already (then it was withdrawn).
    QObject::connect(dialog, &QDialog::finished, dialog, [this, &request, dialog] {
        // The request serves only as a key here and is not touched, since the answer just given
        // may have ended it. The dialog is still emitting its signal, hence deleteLater.
        open_.erase(&request);
        dialog->deleteLater();
    });
    open_[&request] = dialog;
    dialog->open();
}

void RequestDialogs::Withdraw(ui::Request& request) {
    auto it = open_.find(&request);
    if (it == open_.end()) return;
    // Copied out because the erase below destroys the map's own pointer.
    QPointer<QDialog> dialog = it->second;
    open_.erase(it);
    if (!dialog) return;
    // No answer must reach the request any more: it is about to go away.
    QObject::disconnect(dialog, nullptr, nullptr, nullptr);
    // Show's handler is disconnected too, so its clean-up has to be done here.
    dialog->hide();
    dialog->deleteLater();
}

QDialog* RequestDialogs::MakeFileDialog(ui::Request& request, QWidget* parent,
                                        const std::string& locale) {
    const bool save = request.Kind() == ui::RequestKind::SaveFile;
    auto* dialog = new QFileDialog(parent, ToQString(request.title));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const bool mustExist = (request.flags & ui::dialog_flag::kFileMustExist) != 0;
    // Choosing several files applies to opening only; a save dialog ignores the flag, as it
    // ignores kFileMustExist below.
    const bool multiple = !save && (request.flags & ui::dialog_flag::kAllowMultiSelect) != 0;
    dialog->setFileMode(multiple             ? QFileDialog::ExistingFiles
                        : !save && mustExist ? QFileDialog::ExistingFile
                                             : QFileDialog::AnyFile);
    // Qt's option is the negative of the flag: it is set when the request does not ask for the
    // prompt.
    dialog->setOption(QFileDialog::DontConfirmOverwrite,
                      (request.flags & ui::dialog_flag::kOverwritePrompt) == 0);
    const QStringList filters = NameFiltersOf(request.filter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // The request counts filters from 1. With three filters, 0 selects the first and 9 the
        // third; the clamp needs a list that is not empty.
        const int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size()));
        dialog->selectNameFilter(filters[index - 1]);
    }
    if (!request.defaultExt.empty()) dialog->setDefaultSuffix(ToQString(request.defaultExt));
    ListInProgramLanguage(*dialog, locale);

    // The folder: InitDir, else the folder of the proposed file name.
    std::filesystem::path file;
    if (!request.fileName.empty()) file = platform::HostPath(env_, request.fileName);
    std::filesystem::path folder;
    if (!request.initDir.empty()) {
        folder = platform::HostPath(env_, request.initDir);
    } else if (!file.empty() && file.has_parent_path()) {
        folder = file.parent_path();
    }
    if (!folder.empty()) dialog->setDirectory(ToQString(folder.string()));
    KeepToDrive(*dialog, env_,
                DriveLetterOf(!request.initDir.empty() ? request.initDir : request.fileName));
    // Only the bare name is selected, after the folder is set, so that an InitDir wins over the
    // folder in the proposed name.
    if (!file.empty()) dialog->selectFile(ToQString(file.filename().string()));

    QObject::connect(
        dialog, &QDialog::finished, dialog, [this, &request, dialog, filters, multiple](int r) {
            const QStringList chosen = dialog->selectedFiles();
            if (r != QDialog::Accepted || chosen.isEmpty()) {
                request.Cancel();
                return;
            }
            // Back to counting from 1; a selected filter that is not in the list gives -1 + 1 = 0.
            const int index = static_cast<int>(filters.indexOf(dialog->selectedNameFilter())) + 1;
            if (multiple) {
                // The folder as the program names it, the names as they stand on the disk.
                const std::filesystem::path first(chosen.front().toStdString());
                std::vector<std::string> names;
                for (const QString& file : chosen)
                    names.push_back(std::filesystem::path(file.toStdString()).filename().string());
                request.AcceptFiles(WindowsPathOf(env_, first.parent_path()), std::move(names),
                                    index);
                return;
            }
            request.AcceptFile(WindowsPathOf(env_, chosen.front().toStdString()), index);
        });
    return dialog;
}

QDialog* RequestDialogs::MakeMessageBox(ui::Request& request, QWidget* parent) {
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(ToQString(request.title));
    box->setText(NormalizeBreaks(ToQString(request.text)));
    box->setIcon(IconOf(request.buttons));
    std::vector<std::pair<QAbstractButton*, int>> results;
    const auto buttons = ButtonsOf(request.buttons);
    for (const auto& [standard, result] : buttons)
        results.emplace_back(box->addButton(standard), result);
    // Default button: the first, or the second/third by the classic bits 256/512.
    const std::size_t preferred = (request.buttons & 0x200) ? 2 : (request.buttons & 0x100) ? 1 : 0;
    // A default beyond the last button falls back to the last: bit 512 in a box of two asks for
    // index 2 and gets 1. Every set has at least one button, so the subtraction cannot wrap.
    box->setDefaultButton(
        static_cast<QPushButton*>(results[std::min(preferred, results.size() - 1)].first));
    // The results are captured by copy because the box outlives this function. The clicked button
    // is found by its pointer and gives the model's number, not Qt's.
    QObject::connect(box, &QDialog::finished, box, [&request, box, results] {
        for (const auto& [button, result] : results) {
            if (box->clickedButton() == button) {
                request.Answer(result);
                return;
            }
        }
        request.Cancel();  // closed without a button: MsgBox maps it to the box's cancel
    });
    return box;
}

}  // namespace qtview
