/*
 * Carries a window from design through load, show, hide and unload, and routes focus and keys to
 * its controls. CompleteConstruction has to run first; Load and Show then bring the form up, and
 * Unload asks the handlers, takes the state down and runs the design again for the next load.
 * Window properties sit in one struct, and most of its setters skip an unchanged value and stamp a
 * change for the view. Handlers can hide, unload or refocus the form while one of these methods is
 * still running, so the methods test loaded_, hideCount_ or focused_ again after calling out.
 */
#include "ui/form.h"

#include <algorithm>
#include <stdexcept>

#include "platform/utf8_text.h"
#include "ui/app.h"
#include "ui/basic_controls.h"
#include "ui/control_array.h"
#include "ui/error.h"
#include "ui/form_run.h"
#include "ui/menu.h"
#include "ui/text_controls.h"
#include "ui/timer.h"

namespace ui {

namespace {

// The metrics count 15 twips to the pixel, so a new value should be a multiple of 15.
constexpr Twips kFixedBorder = 45;    // 3 pixels
constexpr Twips kSizableBorder = 60;  // 4 pixels
constexpr Twips kCaption = 285;       // 19 pixels
constexpr Twips kToolCaption = 240;   // 16 pixels
constexpr Twips kMenuBar = 285;       // 19 pixels

// Clears a flag when the scope ends, however it ends.
class FlagGuard {
public:
    // The old value is not saved: a second guard on the same flag would clear it while the first
    // is still in scope. Unload tests unloading_ before it makes one.
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

// Virtual-key code and shift state that type a character (US layout for the punctuation).
void KeyOfChar(char32_t ch, int& keyCode, int& shift) {
    // A character that no branch below knows, such as 'ä', keeps code 0. DeliverKey then leaves
    // out KeyDown and KeyUp and sends just the KeyPress.
    keyCode = 0;
    shift = 0;
    if (ch >= 'a' && ch <= 'z') {
        // Letter keys carry the code of the capital: 'c' gives 67 without shift, 'C' gives 67 with
        // it.
        keyCode = static_cast<int>(ch - 'a' + 'A');
    } else if (ch >= 'A' && ch <= 'Z') {
        keyCode = static_cast<int>(ch);
        shift = shift::kShift;
    } else if (ch >= '0' && ch <= '9') {
        keyCode = static_cast<int>(ch);
    } else if (ch == ' ') {
        keyCode = vk::kSpace;
    } else {
        struct Oem {
            char32_t plain;
            char32_t shifted;
            int code;
        };
        // The same pairs stand in AsciiOf, looked up there from code to character. A change to one
        // table belongs in the other too.
        static constexpr Oem kOem[] = {{';', ':', 186}, {'=', '+', 187}, {',', '<', 188},
                                       {'-', '_', 189}, {'.', '>', 190}, {'/', '?', 191},
                                       {'`', '~', 192}, {'[', '{', 219}, {'\\', '|', 220},
                                       {']', '}', 221}, {'\'', '"', 222}};
        for (const Oem& o : kOem) {
            if (ch == o.plain) keyCode = o.code;
            if (ch == o.shifted) {
                keyCode = o.code;
                shift = shift::kShift;
            }
        }
    }
}

}  // namespace

// Design() cannot run here: during this constructor a virtual call reaches Form's own empty
// version, and the derived form's controls do not exist yet. CompleteConstruction does it later.
Form::Form(App& app, std::string name) : app_(app), name_(std::move(name)) {
    w_.caption = name_;
    app_.Register(*this);
}

Form::~Form() { app_.Unregister(*this); }

void Form::CompleteConstruction() {
    if (designed_) throw std::logic_error("form " + name_ + " was already constructed");
    // Set before Design() runs, so that design code calling a method guarded by RequireDesigned
    // does not throw.
    designed_ = true;
    Design();
    // Records the starting point that ControlStateChanged compares with, so that a menu present
    // from the design does not later count as one that has just appeared.
    menuBar_ = FormHasVisibleMenu();
    TouchStructure();
}

void Form::RequireDesigned() const {
    if (!designed_) {
        throw std::logic_error("form " + name_ +
                               " used before its design ran: create it with MakeForm");
    }
}

// Slots hold plain pointers and are not freed here. Their order is the order of registration,
// which Controls() and, on equal TabIndex, the tab order follow.
void Form::Register(Control* c) { slots_.emplace_back(c); }
void Form::Register(ControlArrayBase* a) { slots_.emplace_back(a); }

// --- life cycle -----------------------------------------------------------------------------

void Form::RunResize() {
    const WindowCodeMark mark = app_.MarkRunning(*this);
    OnResize();
}

void Form::Load() {
    RequireDesigned();
    if (!loaded_) LoadNow();
}

void Form::LoadNow() {
    // Set before the timers are told and before OnLoad runs, so that a Load() or Show() called
    // from OnLoad finds the form loaded and does not load it a second time.
    loaded_ = true;
    // Makes the next show count as the first one again: it centers the form if asked to and fires
    // OnResize.
    resizedSinceLoad_ = false;
    Touch();
    app_.FormLoaded(*this);
    for (Control* c : Controls()) {
        if (c->Kind() == ControlKind::Timer) static_cast<Timer*>(c)->FormLoadedChanged();
    }
    const WindowCodeMark mark = app_.MarkRunning(*this);
    OnLoad();
}

// Both refusals come before the load, so a rejected call changes nothing and fires no OnLoad. The
// form that is itself modal may be shown modeless again; that just raises and activates it.
void Form::Show(ShowMode mode) {
    RequireDesigned();
    Form* modal = app_.ModalForm();
    if (mode == ShowMode::Modeless) {
        if (modal != nullptr && modal != this) {
            throw Error(error_number::kModelessWhileModal,
                        "Can't show non-modal form when modal form is displayed (" + name_ + ")");
        }
    } else if (loaded_ && visible_) {
        throw Error(error_number::kFormAlreadyShownModal,
                    "Form already displayed; can't show modally (" + name_ + ")");
    }
    if (!loaded_) {
        LoadNow();
        if (!loaded_) return;  // OnLoad unloaded it again
    }
    if (mode == ShowMode::Modeless && visible_) {
        app_.BringToFront(*this);
        app_.Activate(*this);
        return;
    }
    // The wait below compares this count instead of looking at visible_. If it is 3 here and a
    // handler hides the form and shows it again, the form is visible but the count is 4, so the
    // modal show still ends. Taking it before FormShown and OnResize lets a hide made in there
    // count as well.
    const std::uint64_t shownAt = hideCount_;
    // Done on the first show after a load, so a form that was moved, hidden and shown again keeps
    // its place. On a screen 15360 twips wide a form of 4800 gets left = (15360 - 4800) / 2 =
    // 5280. Writing w_ directly avoids Move, which would raise an error for a form designed
    // maximized.
    if (w_.startUp == StartUpPosition::CenterScreen && !resizedSinceLoad_) {
        w_.left = (app_.ScreenWidth() - w_.width) / 2;
        w_.top = (app_.ScreenHeight() - w_.height) / 2;
    }
    visible_ = true;
    modal_ = mode == ShowMode::Modal;
    Touch();
    app_.FormShown(*this, modal_);
    if (!resizedSinceLoad_) {
        // Set before the handler runs, so that a Show() nested in OnResize does not fire OnResize
        // again.
        resizedSinceLoad_ = true;
        RunResize();
    }
    // OnResize may have hidden or unloaded the form, which must then not become active. If it hid
    // and showed it again, the count differs and the nested Show() has already handled the
    // activation.
    if (visible_ && loaded_ && hideCount_ == shownAt) app_.Activate(*this);
    if (mode == ShowMode::Modeless) return;

    // The nested loop of a modal show: ends when the form is hidden or unloaded, however
    // briefly, and on an exit request (the exception passes through).
    struct ModalEnd {
        Form& form;
        // Done in a destructor so that the app also learns of the end when the wait is left by an
        // exception.
        ~ModalEnd() {
            form.modal_ = false;
            form.app_.ModalEnded(form);
        }
    } modalEnd{*this};
    app_.MessageLoop().WaitUntil([this, shownAt] { return hideCount_ != shownAt; });
}

void Form::Hide() {
    RequireDesigned();
    if (!loaded_ || !visible_) return;
    // Read before the state changes, because FormHidden is to be told whether the form was active
    // up to now.
    const bool wasActive = IsActive();
    visible_ = false;
    ++hideCount_;
    Touch();
    app_.FormHidden(*this, wasActive);
}

// Returns true when the form ends up not loaded, including when it was not loaded to begin with,
// and false when a handler cancelled or an unload is already asking.
bool Form::Unload(UnloadMode mode) {
    RequireDesigned();
    if (!loaded_) return true;
    // OnQueryUnload or OnUnload may call Unload() itself. Without this test the questions would be
    // asked again inside themselves.
    if (unloading_) return false;
    {
        // The guard covers just the two questions and is released on each return from this block,
        // so a cancelled unload can be tried again.
        FlagGuard guard(unloading_);
        bool cancel = false;
        const WindowCodeMark mark = app_.MarkRunning(*this);
        OnQueryUnload(cancel, mode);
        if (!loaded_) return true;
        if (cancel) return false;
        OnUnload(cancel);
        if (!loaded_) return true;
        if (cancel) return false;
    }
    const bool wasActive = IsActive();
    visible_ = false;
    // Cleared before the timers are notified and before ResetDesign: the setters that Design()
    // calls fire OnResize on a loaded form, and here they must store their values silently.
    loaded_ = false;
    modal_ = false;
    // Ends a modal wait on this form, whose condition watches this count.
    ++hideCount_;
    runEpoch_ += kUnloadRunStep;
    // Dropped directly instead of through SetFocusTo, so no OnLostFocus handler runs on a form
    // that is being taken down.
    focused_ = nullptr;
    for (Control* c : Controls()) {
        if (c->Kind() == ControlKind::Timer) static_cast<Timer*>(c)->FormLoadedChanged();
    }
    ResetDesign();
    app_.FormUnloaded(*this, wasActive);
    return true;
}

bool Form::CloseByUser() {
    RequireDesigned();
    // A refusal throws, which keeps it apart from false, the answer when a handler cancelled the
    // close.
    if (!AcceptsInput()) {
        throw InputRefused(name_ + ": cannot close: the window does not take input now");
    }
    return Unload(UnloadMode::FormControlMenu);
}

// Puts back defaults first and design values second, so that a property Design() does not mention
// falls back to its default instead of keeping what the last use left in it. The control members
// themselves stay the same objects, so pointers to them remain usable.
void Form::ResetDesign() {
    w_ = Window{};
    w_.caption = name_;
    tag_.clear();
    focused_ = nullptr;
    zkey_ = 0;
    owner_ = nullptr;
    for (auto& slot : slots_) {
        if (auto* c = std::get_if<Control*>(&slot)) {
            (*c)->ResetToDefaults();
        } else {
            // Has to come before Design(), which would otherwise see its values for the array
            // overwritten.
            std::get<ControlArrayBase*>(slot)->ResetAll();
        }
    }
    Design();
    menuBar_ = FormHasVisibleMenu();
    Touch();
    TouchStructure();
}

void Form::SetVisible(bool on) {
    if (on) {
        Show();
    } else {
        Hide();
    }
}

bool Form::IsActive() const { return app_.ActiveForm() == this; }

void Form::SetFocus() {
    if (!loaded_ || !visible_) {
        throw Error(error_number::kInvalidCall,
                    name_ + ": Invalid procedure call or argument (form not shown)");
    }
    app_.Activate(*this);
}

bool Form::AcceptsInput() const {
    if (!loaded_ || !visible_ || !w_.enabled || w_.state == WindowState::Minimized) return false;
    const Form* modal = app_.ModalForm();
    if (modal != nullptr && modal != this) return false;
    // This comes after the modal test and asks the app, not the form, so a pending request shuts
    // out the modal form as well.
    return app_.PendingRequests().empty();
}

// --- window properties ----------------------------------------------------------------------

void Form::SetCaption(std::string text) {
    if (w_.caption == text) return;
    // The text can change the inner size: without a control box, an empty caption means no title
    // bar. A sizable form 3600 high then has 3600 - 120 = 3480 inside, and a first caption makes
    // that 3195. The size is measured before the change so that the two can be compared.
    const Twips w = ScaleWidth(), h = ScaleHeight();
    w_.caption = std::move(text);
    Touch();
    FireResizeIfChanged(w, h);
}

void Form::SetIcon(const std::string& file) {
    // Resolved before the comparison because w_.icon holds the path the app returns, not the
    // argument. If the call throws, the old icon stays.
    std::string path = app_.LoadPicture(file);
    if (w_.icon == path) return;
    w_.icon = std::move(path);
    Touch();
}

void Form::SetWindowState(WindowState s) {
    if (w_.state == s) return;
    w_.state = s;
    Touch();
    // Unlike the other setters this one does not compare inner sizes: each change of state on a
    // loaded form fires OnResize.
    if (loaded_) RunResize();
}

void Form::SetBorderStyle(FormBorder b) {
    if (w_.border == b) return;
    const Twips w = ScaleWidth(), h = ScaleHeight();
    w_.border = b;
    Touch();
    FireResizeIfChanged(w, h);
}

void Form::SetControlBox(bool on) {
    if (w_.controlBox == on) return;
    // The control box matters to the inner size when the caption is empty, since the title bar
    // then depends on it alone.
    const Twips w = ScaleWidth(), h = ScaleHeight();
    w_.controlBox = on;
    Touch();
    FireResizeIfChanged(w, h);
}

void Form::SetMinButton(bool on) {
    if (w_.minButton == on) return;
    w_.minButton = on;
    Touch();
}

void Form::SetMaxButton(bool on) {
    if (w_.maxButton == on) return;
    w_.maxButton = on;
    Touch();
}

void Form::SetShowInTaskbar(bool on) {
    if (w_.showInTaskbar == on) return;
    w_.showInTaskbar = on;
    Touch();
}

// No stamp is taken: the value draws nothing and is read in Show, at the first show after a load.
void Form::SetStartUpPosition(StartUpPosition p) { w_.startUp = p; }

void Form::SetEnabled(bool on) {
    if (w_.enabled == on) return;
    w_.enabled = on;
    Touch();
}

// w_ keeps the normal geometry while the form is maximized, so going back to Normal needs no
// restoring. The maximized values are worked out: with a sizable border Left is -60 and Width is
// the screen plus 120, which leaves ScaleWidth equal to the screen width.
Twips Form::Left() const { return w_.state == WindowState::Maximized ? -BorderWidth() : w_.left; }
Twips Form::Top() const { return w_.state == WindowState::Maximized ? -BorderWidth() : w_.top; }
Twips Form::Width() const {
    return w_.state == WindowState::Maximized ? app_.ScreenWidth() + 2 * BorderWidth() : w_.width;
}
Twips Form::Height() const {
    return w_.state == WindowState::Maximized ? app_.ScreenHeight() + 2 * BorderWidth() : w_.height;
}

void Form::RequireSizable() const {
    if (w_.state != WindowState::Normal) {
        throw Error(error_number::kCannotSizeMinMaxForm,
                    "A form can't be moved or sized while minimized or maximized (" + name_ + ")");
    }
}

// Passes the stored values, not Left() or Width(), which report the maximized geometry and would
// overwrite the normal one.
void Form::SetLeft(Twips v) { Move(v, w_.top); }
void Form::SetTop(Twips v) { Move(w_.left, v); }
void Form::SetWidth(Twips v) { Move(w_.left, w_.top, v, w_.height); }
void Form::SetHeight(Twips v) { Move(w_.left, w_.top, w_.width, v); }

void Form::Move(Twips left, Twips top) { Move(left, top, w_.width, w_.height); }

void Form::Move(Twips left, Twips top, Twips width, Twips height) {
    // Zero is allowed; ScaleWidth and ScaleHeight then stop at 0 instead of going negative.
    if (width < 0 || height < 0) {
        throw Error(error_number::kInvalidPropertyValue, name_ + ": Invalid property value");
    }
    // Tested before RequireSizable, so assigning the stored values again is accepted on a
    // minimized or maximized form, while a real change raises the error.
    if (left == w_.left && top == w_.top && width == w_.width && height == w_.height) return;
    RequireSizable();
    const Twips w = ScaleWidth(), h = ScaleHeight();
    w_.left = left;
    w_.top = top;
    w_.width = width;
    w_.height = height;
    Touch();
    // A pure move leaves the inner size alone and so fires nothing.
    FireResizeIfChanged(w, h);
}

Twips Form::BorderWidth() const {
    switch (w_.border) {
        case FormBorder::None: return 0;
        case FormBorder::Sizable:
        case FormBorder::SizableToolWindow: return kSizableBorder;
        default: return kFixedBorder;
    }
}

Twips Form::CaptionHeight() const {
    if (w_.border == FormBorder::None) return 0;
    // A window without caption text and control box has no title bar.
    if (w_.caption.empty() && !w_.controlBox) return 0;
    if (w_.border == FormBorder::FixedToolWindow || w_.border == FormBorder::SizableToolWindow) {
        return kToolCaption;
    }
    return kCaption;
}

Twips Form::MenuBarHeight() const {
    // Counts the menus afresh instead of using menuBar_, which serves to detect a change and can
    // lag behind.
    return w_.border != FormBorder::None && FormHasVisibleMenu() ? kMenuBar : 0;
}

bool Form::FormHasVisibleMenu() const {
    for (Control* c : Controls()) {
        if (c->Kind() == ControlKind::Menu && c->Container() == nullptr && c->Visible()) {
            return true;
        }
    }
    return false;
}

Twips Form::ScaleWidth() const { return std::max<Twips>(0, Width() - 2 * BorderWidth()); }

Twips Form::ScaleHeight() const {
    // With the default size of 3600, a sizable border and a caption this is 3600 - 120 - 285 =
    // 3195, and 2910 with a menu bar. A form 300 high would come to -105 and yields 0.
    return std::max<Twips>(0, Height() - 2 * BorderWidth() - CaptionHeight() - MenuBarHeight());
}

void Form::FireResizeIfChanged(Twips oldScaleW, Twips oldScaleH) {
    if (loaded_ && (ScaleWidth() != oldScaleW || ScaleHeight() != oldScaleH)) RunResize();
}

void Form::SetBackColor(Color c) {
    if (w_.back == c) return;
    w_.back = c;
    Touch();
}
void Form::SetForeColor(Color c) {
    if (w_.fore == c) return;
    w_.fore = c;
    Touch();
}
void Form::SetFont(const TextFont& f) {
    if (w_.font == f) return;
    w_.font = f;
    Touch();
}
void Form::SetFontName(std::string name) {
    // The single-attribute setters change a copy and hand it to SetFont, which does the comparing
    // and stamping in one place.
    TextFont f = w_.font;
    f.name = std::move(name);
    SetFont(f);
}
void Form::SetFontSize(double size) {
    if (size <= 0) throw Error(error_number::kInvalidPropertyValue, name_ + ": font size");
    TextFont f = w_.font;
    f.size = size;
    SetFont(f);
}
void Form::SetFontBold(bool on) {
    TextFont f = w_.font;
    f.bold = on;
    SetFont(f);
}

void Form::SetHelpContextID(int id) { w_.helpContext = id; }

void Form::SetPointer(MousePointer p) {
    if (w_.pointer == p) return;
    w_.pointer = p;
    Touch();
}

void Form::SetMouseIcon(const std::string& file) {
    std::string path = app_.LoadPicture(file);
    if (w_.mouseIcon == path) return;
    w_.mouseIcon = std::move(path);
    Touch();
}

// Read afresh for each key in DeliverKey, so it takes effect at once and needs no stamp for the
// view.
void Form::SetKeyPreview(bool on) { w_.keyPreview = on; }

void Form::SetAutoRedraw(bool on) {
    if (w_.autoRedraw == on) return;
    w_.autoRedraw = on;
    Touch();
}

void Form::SetRedraw(bool on) {
    if (w_.redraw == on) return;
    w_.redraw = on;
    Touch();
}

void Form::ZOrder(int position) {
    if (position == 0) {
        app_.BringToFront(*this);
    } else {
        // Whatever is not 0 counts as "to the back".
        zkey_ = app_.NextFormZ(false);
        Touch();
    }
}

void Form::SetOwner(Form* owner) {
    // Walks up the chain from the proposed owner. If form Main belongs to form Box,
    // Box.SetOwner(&Main) meets Box on the way and is turned into nullptr, which also drops the
    // owner Box had before. Since no cycle is ever stored, this walk comes to an end.
    for (const Form* f = owner; f != nullptr; f = f->owner_) {
        if (f == this) {
            owner = nullptr;
            break;
        }
    }
    if (owner_ == owner) return;
    owner_ = owner;
    Touch();
}

// --- controls -------------------------------------------------------------------------------

std::vector<Control*> Form::Controls() const {
    // The list is built anew for each call, so a caller's loop is not upset when a handler loads
    // or unloads array elements, though it does not see elements added meanwhile.
    std::vector<Control*> out;
    for (const auto& slot : slots_) {
        if (const auto* c = std::get_if<Control*>(&slot)) {
            out.push_back(*c);
        } else {
            for (Control* e : std::get<ControlArrayBase*>(slot)->Elements()) out.push_back(e);
        }
    }
    return out;
}

Control* Form::FindControl(std::string_view name, int index) const {
    for (Control* c : Controls()) {
        if (c->Name() == name && c->Index() == index) return c;
    }
    return nullptr;
}

// If several buttons are marked, the first in declaration order wins. Whether it can be clicked is
// not looked at here; PressKey asks Reachable() itself.
CommandButton* Form::DefaultButton() const {
    for (Control* c : Controls()) {
        if (c->Kind() == ControlKind::CommandButton && static_cast<CommandButton*>(c)->Default()) {
            return static_cast<CommandButton*>(c);
        }
    }
    return nullptr;
}

CommandButton* Form::CancelButton() const {
    for (Control* c : Controls()) {
        if (c->Kind() == ControlKind::CommandButton && static_cast<CommandButton*>(c)->Cancel()) {
            return static_cast<CommandButton*>(c);
        }
    }
    return nullptr;
}

namespace {
// Could take the focus once its form is shown.
bool FocusableInForm(const Control& c) {
    // The kinds are listed by exclusion, so a new kind of control counts as focusable until it is
    // added here. This does not look at whether the form is shown, which lets ControlStateChanged
    // tell a disabled control from a form that is merely hidden.
    return c.Present() && c.EffectivelyVisible() && c.EffectivelyEnabled() &&
           c.Kind() != ControlKind::Label && c.Kind() != ControlKind::Frame &&
           c.Kind() != ControlKind::Image && c.Kind() != ControlKind::Timer &&
           c.Kind() != ControlKind::Menu && c.Kind() != ControlKind::StatusBar &&
           c.Kind() != ControlKind::ProgressBar && c.Kind() != ControlKind::CommonDialog &&
           c.Kind() != ControlKind::Line;
}
}  // namespace

std::vector<Control*> Form::TabOrder() const {
    std::vector<Control*> out;
    for (Control* c : Controls()) {
        if (c->TabStop() && FocusableInForm(*c)) out.push_back(c);
    }
    // The sort must be stable: controls with equal TabIndex keep their declaration order.
    std::stable_sort(out.begin(), out.end(), [](const Control* a, const Control* b) {
        return a->TabIndex() < b->TabIndex();
    });
    return out;
}

// Front keys run 1, 2, 3 and back keys -1, -2, -3, so the control last sent to either end lies
// beyond those sent there before it, without renumbering the rest.
std::int64_t Form::NextZKey(bool front) { return front ? ++controlZFront_ : --controlZBack_; }

// --- focus ----------------------------------------------------------------------------------

void Form::SetFocusTo(Control* c) {
    if (focused_ == c) return;
    Control* old = focused_;
    // Changed before the events fire, so an OnLostFocus handler already sees the new control as
    // ActiveControl(). A null c takes the focus away from the controls altogether. Whether c can
    // hold the focus is for the caller to check.
    focused_ = c;
    if (old != nullptr) {
        old->Touch();
        old->Fire(old->OnLostFocus);
    }
    // The Default button's frame comes and goes as the focus reaches or leaves a button.
    if (CommandButton* d = DefaultButton(); d != nullptr && d != old && d != c) d->Touch();
    // OnLostFocus may have moved the focus on. If the move was to Street and the handler sent it
    // to City, the nested call has already told City, and Street must not get OnGotFocus.
    if (c != nullptr && focused_ == c) {
        c->Touch();
        c->Fire(c->OnGotFocus);
    }
}

void Form::FocusFirst() {
    // A focus that is still usable is kept, so showing the form again does not throw the user back
    // to the first control.
    if (focused_ != nullptr && focused_->CanTakeFocus()) return;
    for (Control* c : TabOrder()) {
        if (c->CanTakeFocus()) {
            SetFocusTo(c);
            return;
        }
    }
}

// The focused control was hidden or disabled (itself or a container): the focus moves to the
// next control in tab order, or nowhere.
void Form::ControlStateChanged(Control& changed) {
    if (changed.Kind() == ControlKind::Menu && changed.Container() == nullptr) {
        // The menu bar appears or goes: the client area changes height.
        const bool menuBar = FormHasVisibleMenu();
        if (menuBar != menuBar_) {
            menuBar_ = menuBar;
            Touch();
            // A borderless form gives its menu bar no height, so its inner size stays the same.
            if (loaded_ && w_.border != FormBorder::None) RunResize();
        }
    }
    // Asks about the focused control, not the changed one: hiding or disabling a frame takes the
    // focus from a control inside it.
    if (focused_ == nullptr || FocusableInForm(*focused_)) return;
    const std::vector<Control*> all = Controls();
    // Ranks are positions in declaration order. With Name, Street and City declared in that order
    // and Street losing the focus, its rank is 1 and City with rank 2 takes over. If City loses
    // it, no rank is higher and the first tab stop follows. A focused control that is no longer
    // listed gets the rank past the end, which also leads to the first tab stop.
    auto pos = std::find(all.begin(), all.end(), focused_);
    const std::vector<Control*> order = TabOrder();
    Control* next = nullptr;
    if (!order.empty()) {
        // First tab stop declared after the old focus, else wrap to the first.
        const auto rank = [&](Control* c) {
            return std::find(all.begin(), all.end(), c) - all.begin();
        };
        const auto oldRank = pos - all.begin();
        for (Control* c : order) {
            if (rank(c) > oldRank) {
                next = c;
                break;
            }
        }
        if (next == nullptr) next = order.front();
    }
    // On a form that is not shown the focus goes nowhere; the old control still gets its
    // OnLostFocus.
    SetFocusTo(loaded_ && visible_ ? next : nullptr);
}

void Form::ArrayElementGone(Control& c) {
    // The element is going away, so the pointer is dropped without firing OnLostFocus on it.
    if (focused_ == &c) focused_ = nullptr;
    c.Touch();
}

// --- keyboard -------------------------------------------------------------------------------

int Form::AsciiOf(int keyCode, int shift) const {
    // The parameter does not hide the qualifier in shift::kAlt, because a name before :: is looked
    // up among namespaces and types. A result of 0 means the key types nothing, and DeliverKey
    // then sends no KeyPress.
    if (shift & shift::kAlt) return 0;
    const bool shifted = (shift & shift::kShift) != 0;
    if (keyCode >= 'A' && keyCode <= 'Z') {
        // Ctrl with a letter gives the control characters 1 to 26, such as 3 for Ctrl+C, whether
        // or not Shift is held. This has to stand before the general Ctrl test below, which
        // returns 0.
        if (shift & shift::kCtrl) return keyCode - 'A' + 1;
        return shifted ? keyCode : keyCode - 'A' + 'a';
    }
    if (shift & shift::kCtrl) return 0;
    if (keyCode >= '0' && keyCode <= '9') {
        // Indexed by the digit itself: Shift+2 takes entry 2, '@', and Shift+0 takes entry 0, ')'.
        static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
        return shifted ? kShiftedDigits[keyCode - '0'] : keyCode;
    }
    // Code 96 gives '0' and 101 gives '5'; Shift makes no difference here.
    if (keyCode >= 96 && keyCode <= 105) return '0' + (keyCode - 96);  // number pad
    switch (keyCode) {  // the number pad's operators and decimal key (108 types nothing)
        case 106: return '*';
        case 107: return '+';
        case 109: return '-';
        case 110: return '.';
        case 111: return '/';
        default: break;
    }
    switch (keyCode) {
        case vk::kBack:
        case vk::kReturn:
        case vk::kEscape:
        // For these four keys the key code and the character code are the same number.
        case vk::kSpace: return keyCode;
        default: break;
    }
    struct Oem {
        int code;
        char plain;
        char shifted;
    };
    static constexpr Oem kOem[] = {{186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'},
                                   {189, '-', '_'}, {190, '.', '>'}, {191, '/', '?'},
                                   {192, '`', '~'}, {219, '[', '{'}, {220, '\\', '|'},
                                   {221, ']', '}'}, {222, '\'', '"'}};
    for (const Oem& o : kOem) {
        if (o.code == keyCode) return shifted ? o.shifted : o.plain;
    }
    return 0;
}

void Form::PressKey(int keyCode, int shift) {
    RequireDesigned();
    if (!AcceptsInput())
        throw InputRefused(name_ + ": cannot press a key: the window does not take input now");
    Control* f = focused_;
    // Shift does not count against "plain": Shift+Tab goes backwards, and Shift+Enter acts like
    // Enter. Keys that are used up by the cases below return early and fire no key events.
    const bool plain = (shift & (shift::kCtrl | shift::kAlt)) == 0;
    if (keyCode == vk::kTab && plain) {
        const std::vector<Control*> order = TabOrder();
        std::vector<Control*> candidates;
        for (Control* c : order) {
            if (c->CanTakeFocus()) candidates.push_back(c);
        }
        // Tab is used up even when there is nowhere to go; it does not reach the key handlers.
        if (candidates.empty()) return;
        auto it = std::find(candidates.begin(), candidates.end(), f);
        const bool back = (shift & shift::kShift) != 0;
        Control* next = nullptr;
        // Nothing has the focus, or the focused control is no tab stop: start from the end that
        // suits the direction.
        if (it == candidates.end()) {
            next = back ? candidates.back() : candidates.front();
        } else if (back) {
            next = it == candidates.begin() ? candidates.back() : *(it - 1);
        } else {
            next = (it + 1) == candidates.end() ? candidates.front() : *(it + 1);
        }
        SetFocusTo(next);
        return;
    }
    if (keyCode == vk::kReturn && plain) {
        if (f != nullptr && f->Kind() == ControlKind::CommandButton) {
            static_cast<CommandButton*>(f)->ClickByUser();
            return;
        }
        const bool multiLine = f != nullptr && f->Kind() == ControlKind::TextBox &&
                               static_cast<TextBox*>(f)->MultiLine();
        CommandButton* d = DefaultButton();
        // A Default button that is not reachable lets Enter go on to the focused control as an
        // ordinary key.
        if (!multiLine && d != nullptr && d->Reachable()) {
            // Fires the click without moving the focus, so the focused control gets no OnLostFocus
            // beforehand. Code that stores a field when it is left cannot count on that here.
            d->Fire(d->OnClick);
            return;
        }
    }
    if (keyCode == vk::kEscape && plain) {
        CommandButton* c = CancelButton();
        if (c != nullptr && c->Reachable()) {
            c->Fire(c->OnClick);
            return;
        }
    }
    if (keyCode == vk::kSpace && plain && f != nullptr) {
        switch (f->Kind()) {
            case ControlKind::CommandButton: static_cast<CommandButton*>(f)->ClickByUser(); return;
            case ControlKind::CheckBox: static_cast<CheckBox*>(f)->ClickByUser(); return;
            case ControlKind::OptionButton: static_cast<OptionButton*>(f)->ClickByUser(); return;
            // On other controls, such as a text box, the space is typed as a character.
            default: break;
        }
    }
    DeliverKey(keyCode, shift, AsciiOf(keyCode, shift));
}

void Form::TypeText(std::string_view text) {
    RequireDesigned();
    const std::u32string chars = platform::DecodeUtf8(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // Tested for each character because the one before may have closed the form or opened a
        // modal one. What was typed up to then stays delivered.
        if (!AcceptsInput())
            throw InputRefused(name_ + ": cannot type: the window does not take input now");
        const char32_t ch = chars[i];
        if (ch == '\r') {
            // In "\r\n" the '\r' is skipped and the '\n' presses Return, so a Windows line end
            // counts once. A lone '\r' presses Return itself.
            if (i + 1 < chars.size() && chars[i + 1] == '\n') continue;
            PressKey(vk::kReturn);
        } else if (ch == '\n') {
            PressKey(vk::kReturn);
        } else if (ch == '\t') {
            PressKey(vk::kTab);
        } else if (ch == '\b') {
            PressKey(vk::kBack);
        } else if (ch == ' ') {
            // The space bar: it presses a focused button, check box or option button.
            PressKey(vk::kSpace);
        } else {
            int keyCode = 0, shift = 0;
            KeyOfChar(ch, keyCode, shift);
            // Goes straight to DeliverKey with the character itself, so letters outside ASCII
            // arrive in KeyPress although AsciiOf could not produce them.
            DeliverKey(keyCode, shift, static_cast<int>(ch));
        }
    }
}

void Form::PressTypingKey(int keyCode, int shift, std::string_view character) {
    RequireDesigned();
    const std::u32string chars = platform::DecodeUtf8(character);
    // With no character or several, one key code cannot stand for the text, so keyCode and shift
    // are dropped. An empty text does nothing.
    if (chars.size() != 1) {
        TypeText(character);
        return;
    }
    if (!AcceptsInput())
        throw InputRefused(name_ + ": cannot press a key: the window does not take input now");
    // Number-pad 5 arrives as KeyDown 101, KeyPress 53 and KeyUp 101.
    DeliverKey(keyCode, shift, static_cast<int>(chars[0]));
}

void Form::DeliverKey(int keyCode, int shift, int ascii) {
    // Settled once for KeyDown. KeyPress and KeyUp test again, because a handler may have moved
    // the focus or switched KeyPreview in between.
    const bool toForm = w_.keyPreview || focused_ == nullptr;
    // Handlers get copies, since they may zero the code to swallow the key, while the original
    // keyCode is still needed for KeyUp.
    int down = keyCode;
    if (down != 0) {
        if (toForm) OnKeyDown(down, shift);
        if (down != 0 && loaded_ && focused_ != nullptr) focused_->HandleKeyDown(down, shift);
        // A handler that unloads the form ends the sequence here: no KeyPress or KeyUp reaches the
        // freshly reset form.
        if (!loaded_) return;
    }
    // A swallowed KeyDown also suppresses the KeyPress. The second test lets characters without a
    // key code through, as they had no KeyDown to swallow.
    if (down != 0 || keyCode == 0) {
        int a = ascii;
        if (a != 0) {
            if (w_.keyPreview || focused_ == nullptr) OnKeyPress(a);
            if (a != 0 && loaded_ && focused_ != nullptr) focused_->HandleKeyPress(a);
            if (!loaded_) return;
        }
    }
    // KeyUp follows even when KeyDown or KeyPress was swallowed, because the key is still
    // released.
    int up = keyCode;
    if (up != 0) {
        if (w_.keyPreview || focused_ == nullptr) OnKeyUp(up, shift);
        if (up != 0 && loaded_ && focused_ != nullptr) focused_->HandleKeyUp(up, shift);
    }
}

// --- change tracking ------------------------------------------------------------------------

void Form::Touch() {
    version_ = app_.NextStamp();
    // LastChange() moves with the form, its structure and its controls, so the view can find out
    // with one comparison that nothing has changed.
    lastChange_ = version_;
}

void Form::TouchStructure() {
    structureVersion_ = app_.NextStamp();
    lastChange_ = structureVersion_;
}

void Form::ChildChanged(Control& c) {
    // Takes over the control's own stamp, which therefore has to be set before this call.
    lastChange_ = c.version_;
    // The mark keeps a control that changes many times in one turn from being listed more than
    // once.
    if (!c.changeMarked_) {
        c.changeMarked_ = true;
        changedControls_.push_back(&c);
    }
}

std::vector<Control*> Form::TakeChangedControls() {
    std::vector<Control*> changed;
    changed.swap(changedControls_);
    // The marks must be cleared together with the list; a control left marked would not be listed
    // again at its next change.
    for (Control* c : changed) c->changeMarked_ = false;
    return changed;
}

}  // namespace ui
