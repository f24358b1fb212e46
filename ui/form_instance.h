#pragma once
// Creating forms: the program object holds one FormInstance per window, which creates the form
// on first use and keeps it for the whole run (the classic "a form exists once it is
// referenced"). MakeForm creates one directly (tests).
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

template <class T>
class FormInstance {
public:
    explicit FormInstance(App& app) : app_(app) {}

    T& Get() {
        if (!form_) form_ = MakeForm<T>(app_);
        return *form_;
    }
    T& operator*() { return Get(); }
    T* operator->() { return &Get(); }
    // Created already (without creating it).
    bool Exists() const { return form_ != nullptr; }

private:
    App& app_;
    std::unique_ptr<T> form_;
};

}  // namespace ui
