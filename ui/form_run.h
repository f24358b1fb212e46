#pragma once
// "Is my run still the one that started?" A handler that waits on the machine takes a FormRun
// of its window before the first wait and asks Current() after every wait. An unload (its own
// close button, the title bar, a lost link) resets the window, and a window that closes by
// hiding ends its runs itself (Form::EndRuns); a run that is no longer current takes nothing
// over, touches no control and posts nothing more. Opening the window again starts a new run,
// so a stale run cannot mistake the new one for its own.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ui/control.h"
#include "ui/form.h"

namespace ui {

// An unload moves a window's run epoch by this step, EndRuns by one: a run can tell a window
// that was reset from one that only closed by hiding.
inline constexpr std::uint64_t kUnloadRunStep = std::uint64_t{1} << 32;

class FormRun {
public:
    explicit FormRun(const Form& form) : form_(&form), epoch_(form.RunEpoch()) {}

    bool Current() const { return form_->RunEpoch() == epoch_; }
    bool Over() const { return !Current(); }
    // The window was unloaded (and so reset) since the run began.
    bool WindowReset() const {
        return form_->RunEpoch() / kUnloadRunStep != epoch_ / kUnloadRunStep;
    }

private:
    const Form* form_;
    std::uint64_t epoch_;
};

// A window's own command controls take no click while one of its runs waits on the machine (a
// second click would overwrite the pending request). They are given back as they were when the
// lock goes, also to a window that closed by hiding (it is shown again as it was); a window
// that was unloaded meanwhile was reset and is left as it is.
class InputLock {
public:
    InputLock(const FormRun& run, std::initializer_list<Control*> controls) : run_(run) {
        for (Control* c : controls) {
            held_.emplace_back(c, c->Enabled());
            c->SetEnabled(false);
        }
    }
    ~InputLock() {
        if (run_.WindowReset()) return;
        for (auto& [c, enabled] : held_) c->SetEnabled(enabled);
    }
    InputLock(const InputLock&) = delete;
    InputLock& operator=(const InputLock&) = delete;

private:
    FormRun run_;
    std::vector<std::pair<Control*, bool>> held_;
};

}  // namespace ui
