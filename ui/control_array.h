#pragma once
// A control array: controls of one kind under one name, told apart by index (Button(0..2)).
//
// The array is a member of the form; its design elements are created in the form's Design()
// with Add(i). Load(i) adds an element at run time as a copy of the lowest element, hidden, as
// the classic Load statement does; Unload(i) removes such an element again. Elements are never
// freed while the form lives (a handler of an element may still be on the stack when its form
// unloads): an element that is not loaded is only marked absent and reused by the next Add/Load.
//
// Events of the elements are wired once with Wire(fn): fn(element, index) runs for every element
// when it is first created, so a handler gets the index as the classic Button_Click(Index) did:
//     Button.Wire([this](ui::CommandButton& b, int i) { b.OnClick = [this, i] { Button_Click(i); };
//     });
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

class ControlArrayBase {
public:
    ControlArrayBase(Form& form, std::string name, Control* container);
    virtual ~ControlArrayBase();
    ControlArrayBase(const ControlArrayBase&) = delete;
    ControlArrayBase& operator=(const ControlArrayBase&) = delete;

    const std::string& Name() const { return name_; }
    Form& OwnerForm() const { return form_; }
    // Present elements.
    int Count() const;
    bool Exists(int index) const;
    int LBound() const;  // error 340 when the array is empty
    int UBound() const;
    std::vector<int> Indexes() const;
    std::vector<Control*> Elements() const;  // present elements by index
    Control& ElementAt(int index) const;     // error 340 when not present

    // Removes an element loaded at run time (error 362 for a design element, 340 when absent).
    void Unload(int index);

protected:
    Control& AddElement(int index, bool atDesign);
    virtual std::unique_ptr<Control> Create() = 0;
    virtual void WireElement(Control& element, int index) = 0;
    bool HasWiring() const { return wired_; }
    void MarkWired() { wired_ = true; }
    std::vector<Control*> AllCreated() const;

private:
    friend class Form;
    // Form unload: every element back to defaults and absent; Design() adds them again.
    void ResetAll();

    struct Slot {
        std::unique_ptr<Control> control;
        bool atDesign = false;
        bool wired = false;
    };
    Form& form_;
    std::string name_;
    Control* container_;
    std::map<int, Slot> slots_;
    bool wired_ = false;

protected:
    friend class Control;
    Control* Container() const { return container_; }
    void WireAll();
};

template <class T>
class ControlArray final : public ControlArrayBase {
public:
    ControlArray(Form& form, std::string name, Control* container = nullptr)
        : ControlArrayBase(form, std::move(name), container) {}

    T& operator[](int index) const { return static_cast<T&>(ElementAt(index)); }
    // Design element (inside Design()).
    T& Add(int index) { return static_cast<T&>(AddElement(index, true)); }
    // Run-time element (error 360 when it is already loaded).
    T& Load(int index) { return static_cast<T&>(AddElement(index, false)); }

    void Wire(std::function<void(T&, int)> fn) {
        wire_ = std::move(fn);
        MarkWired();
        WireAll();
    }

    std::vector<T*> Items() const {
        std::vector<T*> out;
        for (Control* c : Elements()) out.push_back(static_cast<T*>(c));
        return out;
    }

private:
    std::unique_ptr<Control> Create() override {
        return std::make_unique<T>(OwnerForm(), Name(), Container());
    }
    void WireElement(Control& element, int index) override {
        if (wire_) wire_(static_cast<T&>(element), index);
    }
    std::function<void(T&, int)> wire_;
};

}  // namespace ui
