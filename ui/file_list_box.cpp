/*
 * Keeps a list box filled with the matching files of one folder. A new folder or pattern is stored
 * and passed on to Refresh, which lists the resolved folder, filters the names through Matches,
 * sorts them and replaces the items. An empty folder gives an empty list.
 */
#include "ui/file_list_box.h"

#include <algorithm>

#include "platform/case_fold.h"
#include "platform/host_files.h"
#include "ui/app.h"
#include "ui/form.h"

namespace ui {

namespace {

// Eats pattern and name from the front together. A '*' tries every remainder of the name, the
// empty one included, so "a*" matches "a". Letters compare exactly, so Matches folds both sides
// first.
bool Wildcard(std::string_view p, std::string_view n) {
    if (p.empty()) return n.empty();
    if (p.front() == '*') {
        for (std::size_t i = 0; i <= n.size(); ++i) {
            if (Wildcard(p.substr(1), n.substr(i))) return true;
        }
        return false;
    }
    if (n.empty()) return false;
    if (p.front() != '?' && p.front() != n.front()) return false;
    return Wildcard(p.substr(1), n.substr(1));
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

FileListBox::FileListBox(Form& form, std::string name, Control* container)
    : ListBox(form, std::move(name), container) {}

bool FileListBox::Matches(const std::string& pattern, const std::string& name) {
    const std::string folded = platform::FoldCase(name);
    std::size_t start = 0;
    while (start <= pattern.size()) {
        // Without a further ';' find gives npos, which min cuts to the pattern's length; start
        // then passes the end and the loop stops.
        const std::size_t end = std::min(pattern.find(';', start), pattern.size());
        std::string one = Trimmed(pattern.substr(start, end - start));
        // "*.*" is every file, also one without an extension.
        if (one == "*.*") one = "*";
        if (!one.empty() && Wildcard(platform::FoldCase(one), folded)) return true;
        start = end + 1;
    }
    return false;
}

void FileListBox::SetPath(std::string folder) {
    path_ = std::move(folder);
    Refresh();
}

void FileListBox::SetPattern(std::string pattern) {
    pattern_ = std::move(pattern);
    Refresh();
}

void FileListBox::Refresh() {
    std::vector<std::string> names;
    if (!path_.empty()) {
        const auto entries = platform::ListFolder(OwnerForm().Application().ResolvePath(path_));
        for (const platform::FolderEntry& e : entries.value) {
            if (!e.isFolder && Matches(pattern_, e.name)) names.push_back(e.name);
        }
    }
    // Names that differ only in case compare equal here, so their order among themselves is not
    // fixed.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return platform::FoldCase(a) < platform::FoldCase(b);
    });
    Clear();
    for (std::string& n : names) AddItem(std::move(n));
}

void FileListBox::ResetToDefaults() {
    ListBox::ResetToDefaults();
    // Set directly, not through SetPath, so no folder is read here.
    path_.clear();
    pattern_ = "*.*";
}

void FileListBox::CopyPropertiesFrom(const Control& other) {
    ListBox::CopyPropertiesFrom(other);
    // The cast is unchecked: `other` has to be a FileListBox.
    const auto& o = static_cast<const FileListBox&>(other);
    path_ = o.path_;
    pattern_ = o.pattern_;
}

}  // namespace ui
