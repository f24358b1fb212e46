#pragma once
// The file list: the files of one folder whose names match a pattern, compared without regard
// to case ("*.pic", or several patterns separated by ";"), sorted by name, with a selection and
// Click as a list box has them. The folder is a program path, mapped by the App's resolver;
// setting the folder or the pattern reads the folder again. The view shows it as a list box.
#include <string>

#include "ui/list_controls.h"

namespace ui {

class FileListBox final : public ListBox {
public:
    FileListBox(Form& form, std::string name, Control* container = nullptr);

    const std::string& Path() const { return path_; }
    void SetPath(std::string folder);
    const std::string& Pattern() const { return pattern_; }
    void SetPattern(std::string pattern);
    // Reads the folder again; nothing is selected afterwards.
    void Refresh();
    // The selected file's name, "" when none is selected.
    std::string FileName() const { return ListIndex() >= 0 ? List(ListIndex()) : std::string(); }

    // True when `name` matches one of the patterns ("*" and "?" as wildcards, without case).
    static bool Matches(const std::string& pattern, const std::string& name);

    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    std::string path_;
    std::string pattern_ = "*.*";
};

}  // namespace ui
