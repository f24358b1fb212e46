/*
 * Keeps the elements of a control array in a map ordered by index, where a slot, once created,
 * stays for the life of the array. Adding an element creates or revives a slot, and unloading only
 * clears its present flag, so pointers to elements stay valid. The queries skip absent elements,
 * and each element is wired at most once.
 */
#include "ui/control_array.h"

#include "ui/error.h"
#include "ui/form.h"

namespace ui {

ControlArrayBase::ControlArrayBase(Form& form, std::string name, Control* container)
    : form_(form), name_(std::move(name)), container_(container) {
    // The form knows the array as a whole; its elements do not register themselves.
    form_.Register(this);
}

ControlArrayBase::~ControlArrayBase() = default;

int ControlArrayBase::Count() const {
    int n = 0;
    for (const auto& [index, slot] : slots_) n += slot.control->present_ ? 1 : 0;
    return n;
}

bool ControlArrayBase::Exists(int index) const {
    auto it = slots_.find(index);
    return it != slots_.end() && it->second.control->present_;
}

int ControlArrayBase::LBound() const {
    for (const auto& [index, slot] : slots_) {
        if (slot.control->present_) return index;
    }
    throw Error(error_number::kControlArrayElementMissing, name_ + ": the array is empty");
}

int ControlArrayBase::UBound() const {
    // The map is sorted, so the first present element from the end has the highest index. With
    // slots 0, 1 and 5 and 5 unloaded, the result is 1.
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
        if (it->second.control->present_) return it->first;
    }
    throw Error(error_number::kControlArrayElementMissing, name_ + ": the array is empty");
}

std::vector<int> ControlArrayBase::Indexes() const {
    std::vector<int> out;
    for (const auto& [index, slot] : slots_) {
        if (slot.control->present_) out.push_back(index);
    }
    return out;
}

std::vector<Control*> ControlArrayBase::Elements() const {
    std::vector<Control*> out;
    for (const auto& [index, slot] : slots_) {
        if (slot.control->present_) out.push_back(slot.control.get());
    }
    return out;
}

// Unlike Elements, this includes the elements that are absent now.
std::vector<Control*> ControlArrayBase::AllCreated() const {
    std::vector<Control*> out;
    for (const auto& [index, slot] : slots_) out.push_back(slot.control.get());
    return out;
}

Control& ControlArrayBase::ElementAt(int index) const {
    auto it = slots_.find(index);
    if (it == slots_.end() || !it->second.control->present_) {
        throw Error(
            error_number::kControlArrayElementMissing,
            "Control array element '" + std::to_string(index) + "' doesn't exist (" + name_ + ")");
    }
    return *it->second.control;
}

Control& ControlArrayBase::AddElement(int index, bool atDesign) {
    auto it = slots_.find(index);
    if (it != slots_.end() && it->second.control->present_) {
        // Adding a present design element again is harmless and returns it unchanged; a run-time
        // load of it is an error.
        if (atDesign) return *it->second.control;
        throw Error(error_number::kObjectAlreadyLoaded,
                    "Object already loaded (" + name_ + "(" + std::to_string(index) + "))");
    }
    Control* first = nullptr;
    if (!atDesign) {
        // The source is picked before any slot is created or reset, so a load into an empty array
        // fails without changing it.
        const auto present = Elements();
        if (present.empty()) {
            throw Error(error_number::kControlArrayElementMissing,
                        name_ + ": no element to copy for Load");
        }
        first = present.front();
    }
    if (it == slots_.end()) {
        // Tells the Control constructor not to register the new element with the form. It must be
        // cleared on failure too, or controls created later would go unregistered.
        form_.creatingFor_ = this;
        std::unique_ptr<Control> created;
        try {
            created = Create();
        } catch (...) {
            form_.creatingFor_ = nullptr;
            throw;
        }
        form_.creatingFor_ = nullptr;
        // The constructor does not know the index and leaves it at -1.
        created->index_ = index;
        it = slots_.emplace(index, Slot{std::move(created), atDesign, false}).first;
    } else {
        it->second.atDesign = atDesign;
        it->second.control->ResetToDefaults();
    }
    Slot& slot = it->second;
    Control& c = *slot.control;
    c.present_ = true;
    if (first != nullptr) {
        c.CopyPropertiesFrom(*first);
        // Must follow the copy, which brings the source's visible flag. With 0 to 2 present,
        // Load(3) copies element 0 and stays hidden until shown.
        c.p_.visible = false;
        c.p_.tabIndex = first->p_.tabIndex;
    }
    // Before Wire has been called there is nothing to attach; WireAll catches up on such slots
    // later. A revived slot keeps its hooks and is skipped.
    if (wired_ && !slot.wired) {
        slot.wired = true;
        WireElement(c, index);
    }
    form_.TouchStructure();
    return c;
}

void ControlArrayBase::Unload(int index) {
    auto it = slots_.find(index);
    if (it == slots_.end() || !it->second.control->present_) {
        throw Error(
            error_number::kControlArrayElementMissing,
            "Control array element '" + std::to_string(index) + "' doesn't exist (" + name_ + ")");
    }
    if (it->second.atDesign) {
        throw Error(error_number::kCannotUnloadDesignControl,
                    "Can't unload controls created at design time (" + name_ + ")");
    }
    Control& c = *it->second.control;
    // The reset turns the visible flag back on, so it is this flag that keeps the element hidden.
    c.present_ = false;
    c.ResetToDefaults();
    form_.ArrayElementGone(c);
    form_.TouchStructure();
}

// Design elements become absent too, which Unload would refuse. Slots and their wiring remain for
// the next Add.
void ControlArrayBase::ResetAll() {
    for (auto& [index, slot] : slots_) {
        slot.control->ResetToDefaults();
        slot.control->present_ = false;
    }
}

void ControlArrayBase::WireAll() {
    for (auto& [index, slot] : slots_) {
        // A second call of Wire therefore reaches only slots not wired so far; the others keep
        // their first hooks.
        if (slot.wired) continue;
        slot.wired = true;
        WireElement(*slot.control, index);
    }
}

}  // namespace ui
