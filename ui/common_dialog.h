#pragma once
// The common dialog control: open and save file dialogs and help, as requests to the App.
// A cancelled dialog raises error 32755 when CancelError is set, else leaves FileName empty.
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

class CommonDialog final : public Control {
public:
    CommonDialog(Form& form, std::string name, Control* container = nullptr);

    const std::string& FileName() const { return d_.fileName; }
    // Also forgets a multiple selection.
    void SetFileName(std::string v) {
        d_.fileName = std::move(v);
        d_.folder.clear();
        d_.names.clear();
    }
    // The name part of FileName after a dialog.
    std::string FileTitle() const;
    // After a dialog with dialog_flag::kAllowMultiSelect (and after any other): the chosen
    // files as full paths, the folder they lie in and their names as they stand. A name that
    // holds a backslash would, joined to its folder, name another file; FileTitles keeps it
    // whole so that the caller can refuse it.
    std::vector<std::string> FileNames() const;
    const std::string& FileFolder() const { return d_.folder; }
    const std::vector<std::string>& FileTitles() const { return d_.names; }
    const std::string& Filter() const { return d_.filter; }
    void SetFilter(std::string v) { d_.filter = std::move(v); }
    int FilterIndex() const { return d_.filterIndex; }
    void SetFilterIndex(int v) { d_.filterIndex = v; }
    const std::string& InitDir() const { return d_.initDir; }
    void SetInitDir(std::string v) { d_.initDir = std::move(v); }
    const std::string& DialogTitle() const { return d_.title; }
    void SetDialogTitle(std::string v) { d_.title = std::move(v); }
    const std::string& DefaultExt() const { return d_.defaultExt; }
    void SetDefaultExt(std::string v) { d_.defaultExt = std::move(v); }
    long Flags() const { return d_.flags; }
    void SetFlags(long v) { d_.flags = v; }
    bool CancelError() const { return d_.cancelError; }
    void SetCancelError(bool on) { d_.cancelError = on; }
    const std::string& HelpFile() const { return d_.helpFile; }
    void SetHelpFile(std::string v) { d_.helpFile = std::move(v); }
    int HelpCommand() const { return d_.helpCommand; }
    void SetHelpCommand(int v) { d_.helpCommand = v; }
    int HelpContext() const { return d_.helpContext; }
    void SetHelpContext(int v) { d_.helpContext = v; }

    // Wait (in a nested loop) until the request is answered.
    void ShowOpen();
    void ShowSave();
    // Hands the help file and command to the view; does not wait.
    void ShowHelp();

    bool CanTakeFocus() const override { return false; }
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    void ShowFile(bool save);
    struct Props {
        std::string fileName;
        std::string folder;
        std::vector<std::string> names;
        std::string filter;
        int filterIndex = 1;
        std::string initDir;
        std::string title;
        std::string defaultExt;
        long flags = 0;
        bool cancelError = false;
        std::string helpFile;
        int helpCommand = 0;
        int helpContext = 0;
    };
    Props d_;
};

}  // namespace ui
