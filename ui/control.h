#pragma once
// The base of every control: plain data (geometry in twips, colours, font, tool tip, tag …) plus
// event hooks. A control belongs to one form for the whole run; it is a member of the form's
// class (or an element of a ControlArray member) and is never freed before its form.
//
// Every property write that changes a value stamps the control (and its form) with a new
// change number from the App, so that the view syncs only what changed (see README-view.md).
// Writing a control of an unloaded form is allowed: it stores the value and loads nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/types.h"
#include "ui/window_code.h"

namespace ui {

class App;
class Form;
class ControlArrayBase;

enum class ControlKind {
    Label,
    Frame,
    CommandButton,
    CheckBox,
    OptionButton,
    TextBox,
    MaskEdBox,
    RichTextBox,
    ListBox,
    ComboBox,
    HScrollBar,
    VScrollBar,
    Slider,
    ProgressBar,
    PictureBox,
    Image,
    Timer,
    Menu,
    StatusBar,
    FlexGrid,
    TreeView,
    CommonDialog,
    Line,
};

const char* KindName(ControlKind kind);

class Control {
public:
    Control(Form& form, ControlKind kind, std::string name, Control* container = nullptr);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    // Index in its control array, -1 for a single control.
    int Index() const { return index_; }
    Form& OwnerForm() const { return form_; }
    App& Application() const;

    // Container: a Frame or PictureBox of the same form, or nullptr for the form itself. Menus
    // use it for the parent menu.
    Control* Container() const { return p_.container; }
    void SetContainer(Control* container);
    // Frames and picture boxes hold other controls; a Menu holds submenus.
    bool IsContainerKind() const;

    // Visible/Enabled are the control's own flags. A control shows only when it and all its
    // containers are visible, and takes input only when it and all its containers are enabled,
    // as on a desktop toolkit.
    bool Visible() const { return p_.visible; }
    void SetVisible(bool on);
    bool Enabled() const { return p_.enabled; }
    virtual void SetEnabled(bool on);
    bool EffectivelyVisible() const;
    bool EffectivelyEnabled() const;
    // A person could reach it now: effectively visible and enabled, and its form takes input.
    bool Reachable() const;

    Twips Left() const { return p_.left; }
    Twips Top() const { return p_.top; }
    Twips Width() const { return p_.width; }
    Twips Height() const { return p_.height; }
    void SetLeft(Twips v);
    void SetTop(Twips v);
    void SetWidth(Twips v);
    void SetHeight(Twips v);
    void Move(Twips left, Twips top);
    void Move(Twips left, Twips top, Twips width, Twips height);

    int TabIndex() const { return p_.tabIndex; }
    void SetTabIndex(int v);
    bool TabStop() const { return p_.tabStop; }
    void SetTabStop(bool on);
    const std::string& ToolTipText() const { return p_.toolTip; }
    void SetToolTipText(std::string text);
    const std::string& Tag() const { return p_.tag; }
    void SetTag(std::string tag);  // not a visible property: no change stamp

    const TextFont& Font() const { return p_.font; }
    void SetFont(const TextFont& font);
    void SetFontName(std::string name);
    void SetFontSize(double size);
    void SetFontBold(bool on);
    void SetFontItalic(bool on);
    void SetFontUnderline(bool on);

    Color ForeColor() const { return p_.fore; }
    void SetForeColor(Color c);
    Color BackColor() const { return p_.back; }
    void SetBackColor(Color c);
    Border BorderStyle() const { return p_.border; }
    void SetBorderStyle(Border b);
    MousePointer Pointer() const { return p_.pointer; }
    void SetPointer(MousePointer p);
    const std::string& MouseIcon() const { return p_.mouseIcon; }
    void SetMouseIcon(std::string file);
    int HelpContextID() const { return p_.helpContext; }
    void SetHelpContextID(int id) { p_.helpContext = id; }

    // Focus. SetFocus activates the control's form; a control that cannot take the focus
    // (hidden, disabled, its form not shown, or a kind without focus) raises error 5.
    virtual bool CanTakeFocus() const;
    void SetFocus();
    bool HasFocus() const;

    // Repaint now: stamps the control so the view repaints it.
    void Refresh() { Touch(); }
    // 0 = to the front of its container, 1 = to the back.
    void ZOrder(int position = 0);
    std::int64_t ZOrderKey() const { return zkey_; }

    // Last change number (see above).
    std::uint64_t Version() const { return version_; }

    // Events common to the controls that take the focus.
    std::function<void()> OnGotFocus;
    std::function<void()> OnLostFocus;
    std::function<void(int& keyCode, int shift)> OnKeyDown;
    std::function<void(int& keyAscii)> OnKeyPress;
    std::function<void(int& keyCode, int shift)> OnKeyUp;

    // --- used by the form and the control arrays ---
    // Back to the class defaults (before the form's Design() runs again).
    virtual void ResetToDefaults();
    // Copies every property (not the hooks, name or index) from another control of the same
    // kind: a control array element loaded at run time starts as a copy of the first element.
    virtual void CopyPropertiesFrom(const Control& other);
    // Keyboard: the form routes a key to the focused control through these. The defaults
    // fire the hooks; text boxes, lists and grids add their own handling after the hook.
    virtual void HandleKeyDown(int& keyCode, int shift);
    virtual void HandleKeyPress(int& keyAscii);
    virtual void HandleKeyUp(int& keyCode, int shift);
    // Present in its form: false for a control array element that is not loaded.
    bool Present() const { return present_; }

protected:
    // Stamps the control (and its form) as changed.
    void Touch();
    // Assigns and stamps when the value differs; true when it changed.
    template <class T, class U>
    bool Assign(T& field, U&& value) {
        if (field == value) return false;
        field = std::forward<U>(value);
        Touch();
        return true;
    }
    // Throws InputRefused unless a person could reach the control now.
    void RequireReachable(const char* what) const;
    // Gives the focus as a click does (when the control can take it).
    void FocusByUser();
    // Calls a hook through a copy, so the hook may be reassigned while it runs; the hook runs
    // as its window's code (window_code.h).
    template <class F, class... A>
    void Fire(const std::function<F>& hook, A&&... args) {
        if (hook) {
            auto copy = hook;
            const WindowCodeMark mark = MarkOwnerRunning();
            copy(std::forward<A>(args)...);
        }
    }
    WindowCodeMark MarkOwnerRunning() const;
    // Geometry or font changed: labels re-measure, grids re-clamp.
    virtual void LayoutChanged() {}
    // Effective visibility or enabled state changed (for focus handling).
    void VisibilityOrEnabledChanged();

private:
    friend class Form;
    friend class ControlArrayBase;
    struct Props {
        Control* container = nullptr;
        bool visible = true;
        bool enabled = true;
        Twips left = 0;
        Twips top = 0;
        Twips width = 0;
        Twips height = 0;
        int tabIndex = 0;
        bool tabStop = true;
        std::string toolTip;
        std::string tag;
        TextFont font;
        Color fore = 0;
        Color back = 0;
        Border border = Border::None;
        MousePointer pointer = MousePointer::Default;
        std::string mouseIcon;
        int helpContext = 0;
    };
    Props DefaultProps() const;

    Form& form_;
    const ControlKind kind_;
    const std::string name_;
    int index_ = -1;
    int creationOrder_ = 0;
    Control* designContainer_;
    bool present_ = true;
    std::int64_t zkey_ = 0;
    std::uint64_t version_ = 0;
    bool changeMarked_ = false;  // in its form's list of changed controls (Form::TakeChangedControls)
    Props p_;
};

}  // namespace ui
