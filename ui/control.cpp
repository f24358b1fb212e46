/*
 * Gives the control kinds their shared behaviour: a block of properties, change stamps, and the
 * tests for visibility, input and focus. The constructor fills the block from a per-kind table and
 * enters a single control in its form. Most setters go through Assign, which stamps the control
 * and tells the form only when a value differs, and then run LayoutChanged or notify the form
 * where measures or effective state depend on the value. The container pointers in the block make
 * a chain that the visibility and enabled tests climb to the form.
 */
#include "ui/control.h"

#include "ui/app.h"
#include "ui/error.h"
#include "ui/form.h"

namespace ui {

namespace {

struct KindInfo {
    const char* name;
    Twips width;
    Twips height;
    bool windowColours;  // white background, window text (edit and list controls)
    Border border;
    bool takesFocus;
};

const KindInfo& InfoOf(ControlKind kind) {
    // Indexed by the enumerator's value, so the rows must stay in the order of ControlKind; a kind
    // added in the middle of one needs its row at the same place in the other.
    static const KindInfo kInfo[] = {
        {"Label", 1215, 255, false, Border::None, false},
        {"Frame", 1815, 1215, false, Border::FixedSingle, false},
        {"CommandButton", 1215, 495, false, Border::None, true},
        {"CheckBox", 1215, 255, false, Border::None, true},
        {"OptionButton", 1215, 255, false, Border::None, true},
        {"TextBox", 1215, 285, true, Border::FixedSingle, true},
        {"MaskEdBox", 1215, 285, true, Border::FixedSingle, true},
        {"RichTextBox", 2415, 1215, true, Border::FixedSingle, true},
        {"ListBox", 1215, 1035, true, Border::FixedSingle, true},
        {"ComboBox", 1215, 315, true, Border::FixedSingle, true},
        {"HScrollBar", 1215, 255, false, Border::None, true},
        {"VScrollBar", 255, 1215, false, Border::None, true},
        {"Slider", 2415, 630, false, Border::None, true},
        {"ProgressBar", 1935, 255, false, Border::None, false},
        {"PictureBox", 1215, 1215, false, Border::FixedSingle, true},
        {"Image", 1215, 1215, false, Border::None, false},
        {"Timer", 420, 420, false, Border::None, false},
        {"Menu", 0, 0, false, Border::None, false},
        {"StatusBar", 4800, 315, false, Border::None, false},
        {"FlexGrid", 4815, 2415, true, Border::FixedSingle, true},
        {"TreeView", 2415, 2415, true, Border::FixedSingle, true},
        {"CommonDialog", 480, 480, false, Border::None, false},
        {"Line", 0, 0, false, Border::None, false},
    };
    return kInfo[static_cast<int>(kind)];
}

}  // namespace

const char* KindName(ControlKind kind) { return InfoOf(kind).name; }

Control::Control(Form& form, ControlKind kind, std::string name, Control* container)
    : form_(form), kind_(kind), name_(std::move(name)), designContainer_(container) {
    creationOrder_ = form_.NextCreationOrder();
    p_ = DefaultProps();
    // While an array creates an element, AddElement has set creatingFor_, and the element is not
    // registered by itself: the array registered itself and owns it.
    if (form_.creatingFor_ == nullptr) form_.Register(this);
}

Control::~Control() = default;

App& Control::Application() const { return form_.Application(); }

Control::Props Control::DefaultProps() const {
    const KindInfo& info = InfoOf(kind_);
    Props p;
    // The container given at construction, so a reset also undoes a later SetContainer.
    p.container = designContainer_;
    p.width = info.width;
    p.height = info.height;
    p.border = info.border;
    p.back = info.windowColours ? syscolor::kWindowBackground : syscolor::kButtonFace;
    p.fore = info.windowColours ? syscolor::kWindowText : syscolor::kButtonText;
    return p;
}

// Only the property block and the z key go back. Index, presence and the event hooks lie outside
// them and survive, which lets an array reuse an element without wiring it again.
void Control::ResetToDefaults() {
    p_ = DefaultProps();
    zkey_ = 0;
    Touch();
}

void Control::CopyPropertiesFrom(const Control& other) {
    // The tab index is this control's own and outlives the copy; AddElement sets it separately for
    // a loaded element.
    const int tab = p_.tabIndex;
    p_ = other.p_;
    p_.tabIndex = tab;
    Touch();
}

bool Control::IsContainerKind() const {
    return kind_ == ControlKind::Frame || kind_ == ControlKind::PictureBox ||
           kind_ == ControlKind::Menu;
}

void Control::SetContainer(Control* container) {
    if (container == p_.container) return;
    if (container != nullptr) {
        // Menus nest only in menus and other kinds only in non-menus: a Frame put into a Menu
        // compares false with true and is refused.
        const bool menuPair =
            (kind_ == ControlKind::Menu) == (container->kind_ == ControlKind::Menu);
        if (&container->form_ != &form_ || !container->IsContainerKind() || !menuPair) {
            throw Error(error_number::kInvalidPropertyValue,
                        name_ + ": invalid container " + container->name_);
        }
        // Climbs from the new container to the form. With A inside B, B.SetContainer(A) visits A,
        // then B, and throws. Without this check the loops in EffectivelyVisible and
        // EffectivelyEnabled could run forever.
        for (const Control* c = container; c != nullptr; c = c->p_.container) {
            if (c == this) {
                throw Error(error_number::kInvalidPropertyValue,
                            name_ + ": a control cannot contain itself");
            }
        }
    }
    p_.container = container;
    Touch();
    form_.TouchStructure();
    // A new chain of containers can hide, show, disable or enable this control though its own
    // flags are unchanged.
    VisibilityOrEnabledChanged();
}

void Control::SetVisible(bool on) {
    if (Assign(p_.visible, on)) VisibilityOrEnabledChanged();
}

void Control::SetEnabled(bool on) {
    if (Assign(p_.enabled, on)) VisibilityOrEnabledChanged();
}

bool Control::EffectivelyVisible() const {
    // An array element that is not loaded has default properties, visible included, so the flag
    // must be tested before the chain.
    if (!present_) return false;
    for (const Control* c = this; c != nullptr; c = c->p_.container) {
        if (!c->p_.visible) return false;
    }
    return true;
}

bool Control::EffectivelyEnabled() const {
    if (!present_) return false;
    for (const Control* c = this; c != nullptr; c = c->p_.container) {
        if (!c->p_.enabled) return false;
    }
    return true;
}

bool Control::Reachable() const {
    return EffectivelyVisible() && EffectivelyEnabled() && form_.AcceptsInput();
}

// The tests go from the form inwards, so the message names the outermost obstacle first; the last
// branch is left for a form that is shown but refuses input.
void Control::RequireReachable(const char* what) const {
    if (Reachable()) return;
    std::string why;
    if (!form_.Loaded() || !form_.Visible()) {
        why = "its form " + form_.Name() + " is not shown";
    } else if (!EffectivelyVisible()) {
        why = "it is not visible";
    } else if (!EffectivelyEnabled()) {
        why = "it is disabled";
    } else {
        why = "its form does not take input now";
    }
    std::string id = name_;
    // An array element shares its name with its siblings, so the index is added, as in
    // "Button(2)".
    if (index_ >= 0) id += "(" + std::to_string(index_) + ")";
    throw InputRefused(id + ": cannot " + what + ": " + why);
}

void Control::SetLeft(Twips v) {
    if (Assign(p_.left, v)) LayoutChanged();
}
void Control::SetTop(Twips v) {
    if (Assign(p_.top, v)) LayoutChanged();
}
void Control::SetWidth(Twips v) {
    if (Assign(p_.width, v)) LayoutChanged();
}
void Control::SetHeight(Twips v) {
    if (Assign(p_.height, v)) LayoutChanged();
}
void Control::Move(Twips left, Twips top) {
    // Both assignments run before the test; joined by || in one condition, a changed left would
    // skip the top. LayoutChanged then runs once, with all the new values in place.
    const bool a = Assign(p_.left, left);
    const bool b = Assign(p_.top, top);
    if (a || b) LayoutChanged();
}
void Control::Move(Twips left, Twips top, Twips width, Twips height) {
    const bool a = Assign(p_.left, left);
    const bool b = Assign(p_.top, top);
    const bool c = Assign(p_.width, width);
    const bool d = Assign(p_.height, height);
    if (a || b || c || d) LayoutChanged();
}

void Control::SetTabIndex(int v) { Assign(p_.tabIndex, v); }
void Control::SetTabStop(bool on) { Assign(p_.tabStop, on); }
void Control::SetToolTipText(std::string text) { Assign(p_.toolTip, std::move(text)); }
void Control::SetTag(std::string tag) { p_.tag = std::move(tag); }

void Control::SetFont(const TextFont& font) {
    if (Assign(p_.font, font)) LayoutChanged();
}
void Control::SetFontName(std::string name) {
    if (Assign(p_.font.name, std::move(name))) LayoutChanged();
}
void Control::SetFontSize(double size) {
    // Checked before Assign, so a refused size leaves the font as it was.
    if (size <= 0) throw Error(error_number::kInvalidPropertyValue, name_ + ": font size");
    if (Assign(p_.font.size, size)) LayoutChanged();
}
void Control::SetFontBold(bool on) {
    if (Assign(p_.font.bold, on)) LayoutChanged();
}
// Italic and underline stamp the control but, unlike name, size and bold, do not run
// LayoutChanged.
void Control::SetFontItalic(bool on) { Assign(p_.font.italic, on); }
void Control::SetFontUnderline(bool on) { Assign(p_.font.underline, on); }

void Control::SetForeColor(Color c) { Assign(p_.fore, c); }
void Control::SetBackColor(Color c) { Assign(p_.back, c); }
void Control::SetBorderStyle(Border b) {
    if (Assign(p_.border, b)) LayoutChanged();
}
void Control::SetPointer(MousePointer p) { Assign(p_.pointer, p); }
void Control::SetMouseIcon(std::string file) {
    // The property holds what LoadPicture returns, and it is this result that is compared with the
    // old value.
    Assign(p_.mouseIcon, form_.Application().LoadPicture(file));
}

// Asks that the form is loaded and visible, not that it accepts input as Reachable does.
bool Control::CanTakeFocus() const {
    return InfoOf(kind_).takesFocus && EffectivelyVisible() && EffectivelyEnabled() &&
           form_.Loaded() && form_.Visible();
}

void Control::SetFocus() {
    if (!CanTakeFocus()) {
        throw Error(error_number::kInvalidCall,
                    name_ + ": Invalid procedure call or argument (cannot take the focus)");
    }
    // The form is activated first, and only then is the focus moved within it.
    if (!form_.IsActive()) form_.SetFocus();
    form_.SetFocusTo(this);
}

// The form keeps a single focused pointer, so at most one of its controls has the focus; whether
// the form is active plays no part.
bool Control::HasFocus() const { return form_.focused_ == this; }

void Control::FocusByUser() {
    // Where SetFocus raises an error, a click on a control that cannot take the focus just leaves
    // it where it is.
    if (!CanTakeFocus()) return;
    if (!form_.IsActive()) form_.SetFocus();
    form_.SetFocusTo(this);
}

void Control::ZOrder(int position) {
    // Any position other than 0 asks for a key at the back. There is no comparison with the old
    // key, so each call stamps the control.
    zkey_ = form_.NextZKey(position == 0);
    Touch();
}

// The key travels by reference, so a value the hook writes into it is seen by the caller and by an
// override that handles the key after the hook.
void Control::HandleKeyDown(int& keyCode, int shift) { Fire(OnKeyDown, keyCode, shift); }
void Control::HandleKeyPress(int& keyAscii) { Fire(OnKeyPress, keyAscii); }
void Control::HandleKeyUp(int& keyCode, int shift) { Fire(OnKeyUp, keyCode, shift); }

void Control::Touch() {
    // The stamp is taken before the form is told, so the form finds the new version already set.
    version_ = form_.app_.NextStamp();
    form_.ChildChanged(*this);
}

void Control::VisibilityOrEnabledChanged() { form_.ControlStateChanged(*this); }

}  // namespace ui

namespace ui {

// Fire holds the returned mark in a local until the hook has returned or thrown, so the mark spans
// the whole call.
WindowCodeMark Control::MarkOwnerRunning() const { return form_.Application().MarkRunning(form_); }

}  // namespace ui
