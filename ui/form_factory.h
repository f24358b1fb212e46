#pragma once
// Creating a form: construct it and run its Design() at once, so that a form never exists
// half-built. The program's window store and the tests create their forms this way.
#include <memory>
#include <utility>

#include "ui/app.h"
#include "ui/form.h"

namespace ui {

// Constructs T(app, args…) and runs its Design().
template <class T, class... Args>
std::unique_ptr<T> MakeForm(App& app, Args&&... args) {
    auto form = std::make_unique<T>(app, std::forward<Args>(args)...);
    form->CompleteConstruction();
    return form;
}

}  // namespace ui
