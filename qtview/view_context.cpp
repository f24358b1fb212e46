#include "qtview/view_context.h"

#include <QPointer>

#include "ui/app.h"
#include "ui/error.h"
#include "ui/loop.h"

namespace qtview {

ViewContext::ViewContext(ui::App& app, platform::HostEnv env)
    : app_(app), env_(std::move(env)), pacer_(app.MessageLoop()) {}

void ViewContext::PostInput(QObject* guard, ui::Form& form, std::function<void()> action,
                            std::function<void()> after) {
    QPointer<QObject> alive(guard);
    app_.MessageLoop().Post(
        [this, alive, &form, action = std::move(action), after = std::move(after)] {
            // The view is gone with its widgets; then so is `this`.
            if (!alive) return;
            struct Resync {
                ViewContext& ctx;
                const QPointer<QObject>& alive;
                const std::function<void()>& after;
                ~Resync() {
                    if (!alive) return;
                    ctx.inputRan_ = true;
                    if (after) after();
                }
            } resync{*this, alive, after};
            try {
                app_.RunHandler(form, action);
            } catch (const ui::InputRefused&) {
                // A person could not have done it any more: dropped, as a real click would be.
            }
        });
}

}  // namespace qtview
