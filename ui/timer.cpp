/*
 * Runs a control's ticks on a loop timer that is switched on only while the control is enabled and
 * its form is loaded. Construction, a change of either condition, a reset and a property copy pass
 * that combined state on again. A tick goes through the application's RunHandler to OnTimer.
 */
#include "ui/timer.h"

#include "ui/app.h"
#include "ui/error.h"
#include "ui/form.h"

namespace ui {

Timer::Timer(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::Timer, std::move(name), container),
      timer_(form.Application().MessageLoop()) {
    timer_.SetHandler([this] {
        // A tick that arrives while the form is not loaded is dropped.
        if (OwnerForm().Loaded())
            OwnerForm().Application().RunHandler(OwnerForm(), [this] { Fire(OnTimer); });
    });
    timer_.SetEnabled(Runs());
}

Timer::~Timer() = default;

bool Timer::Runs() const { return Control::Enabled() && OwnerForm().Loaded(); }

void Timer::SetInterval(std::int64_t ms) {
    // 0 and 65535 are both accepted; a refused value leaves interval_ unchanged.
    if (ms < 0 || ms > 65535) {
        throw Error(error_number::kInvalidPropertyValue, Name() + ": Invalid property value");
    }
    interval_ = ms;
    Touch();
    timer_.SetInterval(ms);
}

void Timer::SetEnabled(bool on) {
    Control::SetEnabled(on);
    timer_.SetEnabled(Runs());
}

void Timer::FormLoadedChanged() { timer_.SetEnabled(Runs()); }

void Timer::ResetToDefaults() {
    Control::ResetToDefaults();
    interval_ = 0;
    timer_.SetInterval(0);
    timer_.SetEnabled(Runs());
}

void Timer::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    interval_ = static_cast<const Timer&>(other).interval_;
    timer_.SetInterval(interval_);
    timer_.SetEnabled(Runs());
}

}  // namespace ui
