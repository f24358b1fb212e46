#pragma once
// Whose code runs now. A window's code runs from its events: a handler of one of its controls,
// its own Load, Activate, Resize and Unload, a timer tick and every input the view hands over
// (App::RunHandler). While it runs, that window is marked as running, so code far below (the
// posting seam of the machine line) can tell which window asks without being told: a window
// that opens another runs the other's Load in the other's name, and when a nested handler
// returns, the window below it runs again.
#include <vector>

namespace ui {

class Form;

// Marks `form` as the window whose code runs while the mark lives. Marks nest: the newest one
// names the running window, and they end in the order they began.
class WindowCodeMark {
public:
    WindowCodeMark(std::vector<const Form*>& running, const Form& form) : running_(running) {
        running_.push_back(&form);
    }
    ~WindowCodeMark() { running_.pop_back(); }
    WindowCodeMark(const WindowCodeMark&) = delete;
    WindowCodeMark& operator=(const WindowCodeMark&) = delete;

private:
    std::vector<const Form*>& running_;
};

}  // namespace ui
