#pragma once
// The timer control: a LoopTimer that runs while its form is loaded.
//
// Interval in ms and Enabled follow the loop's classic semantics (enabling or changing the
// interval restarts the count; interval 0 or disabled never fires). A timer of an unloaded form
// keeps its properties but does not fire; loading the form starts it, unloading stops it.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/control.h"
#include "ui/loop.h"

namespace ui {

class Timer final : public Control {
public:
    Timer(Form& form, std::string name, Control* container = nullptr);
    ~Timer() override;

    std::int64_t Interval() const { return interval_; }
    void SetInterval(std::int64_t ms);
    // Always passed to the loop timer, so enabling an enabled timer restarts it as well.
    void SetEnabled(bool on) override;
    // The next tick is due at once, the ones after it keep the interval; a timer that does not
    // run stays quiet.
    void FireNow() { timer_.FireNow(); }
    // Due time of the next tick, or -1 when it cannot fire.
    std::int64_t NextDue() const { return timer_.NextDue(); }

    std::function<void()> OnTimer;

    bool CanTakeFocus() const override { return false; }
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    friend class Form;
    // The form was loaded or unloaded.
    void FormLoadedChanged();
    bool Runs() const;
    LoopTimer timer_;
    std::int64_t interval_ = 0;
};

}  // namespace ui
