#pragma once
// What the windows and widgets of one view share: the model, the picture cache, the host paths,
// the pace of live values' repaints, and the one way a person's input reaches the model.
#include <QObject>
#include <functional>

#include "platform/host_env.h"
#include "qtview/picture_painter.h"
#include "qtview/repaint_pacer.h"

namespace ui {
class App;
class Form;
}

namespace qtview {

class ViewContext {
public:
    ViewContext(ui::App& app, platform::HostEnv env);
    ViewContext(const ViewContext&) = delete;
    ViewContext& operator=(const ViewContext&) = delete;

    ui::App& App() const { return app_; }
    const platform::HostEnv& Env() const { return env_; }
    ImageCache& Images() { return images_; }
    RepaintPacer& Pacer() { return pacer_; }
    const RepaintPacer& Pacer() const { return pacer_; }

    // A person's input: action runs in the loop's current or next turn, where the program's
    // handlers may wait and nest as they like. It is dropped when the guard widget is gone by
    // then, and when the model refuses it (ui::InputRefused: the input raced a change of the
    // model). Afterwards, however the action ended, `after` runs (when the guard is still
    // there), so that the view re-reads what the widget may show differently from the model.
    // The action runs as a handler of `form`: an error that escapes it goes to the App's
    // handler-error guard.
    void PostInput(QObject* guard, ui::Form& form, std::function<void()> action,
                   std::function<void()> after = {});

    // Set by every input that ran; the view re-reads dirty widgets even when no stamp moved.
    bool TakeInputFlag() {
        const bool was = inputRan_;
        inputRan_ = false;
        return was;
    }

private:
    ui::App& app_;
    platform::HostEnv env_;
    ImageCache images_;
    RepaintPacer pacer_;
    bool inputRan_ = false;
};

}  // namespace qtview
