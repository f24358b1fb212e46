/*
 * Carries file dialogs and help calls from a control to the App. The properties are copied into a
 * Request, App::Ask waits for its answer, and the outcome is written back, where FileTitle and
 * FileNames derive their values from it.
 */
#include "ui/common_dialog.h"

#include "ui/app.h"
#include "ui/error.h"
#include "ui/request.h"

namespace ui {

CommonDialog::CommonDialog(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::CommonDialog, std::move(name), container) {}

// Both slash kinds count as separators: "data\in/a.txt" gives "a.txt", and a name without any is
// returned whole.
std::string CommonDialog::FileTitle() const {
    const auto cut = d_.fileName.find_last_of("\\/");
    return cut == std::string::npos ? d_.fileName : d_.fileName.substr(cut + 1);
}

std::vector<std::string> CommonDialog::FileNames() const {
    std::vector<std::string> paths;
    for (const std::string& name : d_.names) {
        paths.push_back(JoinedPath(d_.folder, name));
    }
    return paths;
}

void CommonDialog::ShowOpen() { ShowFile(false); }
void CommonDialog::ShowSave() { ShowFile(true); }

// The request lives on this stack frame, so its results are copied into the control before
// returning.
void CommonDialog::ShowFile(bool save) {
    Request request(save ? RequestKind::SaveFile : RequestKind::OpenFile);
    request.title = d_.title;
    request.fileName = d_.fileName;
    request.filter = d_.filter;
    request.filterIndex = d_.filterIndex;
    request.initDir = d_.initDir;
    request.defaultExt = d_.defaultExt;
    request.flags = d_.flags;
    Application().Ask(request);
    if (request.Cancelled()) {
        // The old selection is cleared before the error is thrown, so code that catches it finds
        // no stale file names.
        d_.fileName.clear();
        d_.folder.clear();
        d_.names.clear();
        if (d_.cancelError) throw Error(error_number::kCancelSelected, "Cancel was selected.");
        return;
    }
    d_.fileName = request.ResultFile();
    d_.folder = request.ResultFolder();
    d_.names = request.ResultNames();
    // A result of 0 or less keeps the filter index that was passed in.
    if (request.ResultFilterIndex() > 0) d_.filterIndex = request.ResultFilterIndex();
}

void CommonDialog::ShowHelp() {
    Application().ShowHelp(d_.helpFile, d_.helpCommand, d_.helpContext);
}

void CommonDialog::ResetToDefaults() {
    Control::ResetToDefaults();
    d_ = {};
}

void CommonDialog::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    d_ = static_cast<const CommonDialog&>(other).d_;
}

}  // namespace ui
