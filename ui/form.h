#pragma once
// A window. The system's windows derive from Form; their controls are members with the
// system's names, constructed with the form (`ui::Label LabelSteuerung{*this, "LabelSteuerung"};`).
//
// Life cycle
// - A form is created once (see form_instance.h) and lives for the whole run. Design() sets
//   the design values of the form and its controls and the form's own variables; it runs once
//   after construction and again each time the form is unloaded, so an unloaded form reads as
//   freshly designed. The form is never freed by the model.
// - Load() and Show() load a form that is not loaded (OnLoad fires). Writing to a control or
//   property of an unloaded form only stores the value: it loads and shows nothing, and the
//   stored value is there when the form is next shown.
// - Show(Modal) runs a nested loop (Loop::WaitUntil) until the form is hidden or unloaded, even
//   when it is shown again before the wait notices. Showing a form modeless while another
//   form is shown modal raises error 401; showing a visible modeless form modal raises 400.
// - Hide() hides; Unload() asks OnQueryUnload and OnUnload (either may cancel), then hides,
//   marks the form not loaded, stops its timers and resets it (Design() again). A modal wait
//   on the form ends; a handler of the form still on the stack returns normally.
//
// Activation
// - Showing a form makes it the active form. When the active form is hidden or unloaded, the
//   most recently active form that is still shown becomes active again and gets OnActivate
//   (the system relies on that). Another form becoming active fires OnDeactivate on the old
//   one, and so does hiding the active form; unloading fires no OnDeactivate. OnResize fires
//   when a loaded form changes its inner size and when it is first shown after a load.
//
// Non-client metrics (fixed, in twips): border 45 (3 px) for fixed styles and 60 (4 px) for
// sizable ones, caption 285 (19 px), tool-window caption 240 (16 px), menu bar 285 when the
// form has a visible top-level menu; none for FormBorder::None. ScaleWidth/ScaleHeight are the
// size less these. A maximized form covers the screen with its borders outside it.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/control.h"
#include "ui/types.h"

namespace ui {

class App;
class CommandButton;
class ControlArrayBase;

class Form {
public:
    Form(App& app, std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    App& Application() const { return app_; }
    const std::string& Name() const { return name_; }

    // Runs Design() the first time; MakeForm calls it right after construction.
    void CompleteConstruction();

    // --- life cycle ---
    void Load();
    void Show(ShowMode mode = ShowMode::Modeless);
    void Hide();
    // False when OnQueryUnload or OnUnload cancelled.
    bool Unload(UnloadMode mode = UnloadMode::FormCode);
    // The window's close button: QueryUnload with FormControlMenu.
    bool CloseByUser();
    bool Loaded() const { return loaded_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool on);  // true = Show(), false = Hide()
    // Shown by Show(Modal) and still visible.
    bool ShownModal() const { return modal_ && visible_; }
    bool IsActive() const;
    // Makes the form active (error 5 when it is not shown).
    void SetFocus();
    // Takes user input: loaded, shown, not minimized, enabled and not behind a modal form or
    // an open system dialog.
    bool AcceptsInput() const;

    // --- window properties ---
    const std::string& Caption() const { return w_.caption; }
    void SetCaption(std::string text);
    const std::string& Icon() const { return w_.icon; }
    void SetIcon(const std::string& file);  // "" clears; a missing file raises 53
    WindowState State() const { return w_.state; }
    void SetWindowState(WindowState s);
    FormBorder BorderStyle() const { return w_.border; }
    void SetBorderStyle(FormBorder b);
    bool ControlBox() const { return w_.controlBox; }
    void SetControlBox(bool on);
    bool MinButton() const { return w_.minButton; }
    void SetMinButton(bool on);
    bool MaxButton() const { return w_.maxButton; }
    void SetMaxButton(bool on);
    bool ShowInTaskbar() const { return w_.showInTaskbar; }
    void SetShowInTaskbar(bool on);
    StartUpPosition StartPosition() const { return w_.startUp; }
    void SetStartUpPosition(StartUpPosition p);
    bool Enabled() const { return w_.enabled; }
    void SetEnabled(bool on);

    // Outer geometry; sizing a minimized or maximized form raises 384.
    Twips Left() const;
    Twips Top() const;
    Twips Width() const;
    Twips Height() const;
    void SetLeft(Twips v);
    void SetTop(Twips v);
    void SetWidth(Twips v);
    void SetHeight(Twips v);
    void Move(Twips left, Twips top);
    void Move(Twips left, Twips top, Twips width, Twips height);
    // Client area.
    Twips ScaleWidth() const;
    Twips ScaleHeight() const;
    Twips BorderWidth() const;  // one side
    Twips CaptionHeight() const;
    Twips MenuBarHeight() const;

    Color BackColor() const { return w_.back; }
    void SetBackColor(Color c);
    Color ForeColor() const { return w_.fore; }
    void SetForeColor(Color c);
    const TextFont& Font() const { return w_.font; }
    void SetFont(const TextFont& f);
    void SetFontName(std::string name);
    void SetFontSize(double size);
    void SetFontBold(bool on);

    int HelpContextID() const { return w_.helpContext; }
    void SetHelpContextID(int id);
    MousePointer Pointer() const { return w_.pointer; }
    void SetPointer(MousePointer p);
    const std::string& MouseIcon() const { return w_.mouseIcon; }
    void SetMouseIcon(const std::string& file);
    bool KeyPreview() const { return w_.keyPreview; }
    void SetKeyPreview(bool on);
    bool AutoRedraw() const { return w_.autoRedraw; }
    void SetAutoRedraw(bool on);
    // Off holds back the view's repainting of the form until it is on again.
    bool Redraw() const { return w_.redraw; }
    void SetRedraw(bool on);
    // 0 = to the front of the forms, 1 = to the back.
    void ZOrder(int position = 0);
    std::int64_t ZOrderKey() const { return zkey_; }
    // The form this one belongs to: while both are shown, this one stays in front of it however
    // the owner is brought to the front (a box above the window it speaks for). An owner that
    // would belong to this form in turn is refused (nullptr then); unloading clears it.
    Form* Owner() const { return owner_; }
    void SetOwner(Form* owner);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    // --- runs of handlers that wait (see ui/form_run.h) ---
    // Every unload ends the runs begun before it; a window that closes by hiding itself ends
    // them with EndRuns().
    std::uint64_t RunEpoch() const { return runEpoch_; }
    void EndRuns() { ++runEpoch_; }

    // --- controls ---
    // Present controls in declaration order (control array elements by index in the array's
    // place). Menus are included; Menu::Items gives the tree.
    std::vector<Control*> Controls() const;
    Control* FindControl(std::string_view name, int index = -1) const;
    Control* ActiveControl() const { return focused_; }
    CommandButton* DefaultButton() const;
    CommandButton* CancelButton() const;
    // Focusable controls in tab order (TabIndex, then declaration order).
    std::vector<Control*> TabOrder() const;

    // --- user input (the view uses the same calls) ---
    // A key on the form: Tab moves the focus; Enter clicks the focused button, else the
    // Default button unless the focus is in a multi-line text box; Esc clicks the Cancel
    // button; other keys go KeyDown → KeyPress (for keys with a character) → KeyUp to the
    // focused control, through the form's own hooks first when KeyPreview is set.
    void PressKey(int keyCode, int shift = 0);
    // Types characters into the focused control (KeyDown, KeyPress, KeyUp per character); a
    // space is the space bar, which presses a focused button, check box or option button.
    void TypeText(std::string_view text);
    // A key with a code of its own that types a character (the number pad): KeyDown and KeyUp
    // carry the key's code, KeyPress the character.
    void PressTypingKey(int keyCode, int shift, std::string_view character);

    // --- change tracking for the view ---
    // Stamp of the last change of the form's own properties (visible, active, geometry …).
    std::uint64_t Version() const { return version_; }
    // Stamp of the last change of the form or any of its controls.
    std::uint64_t LastChange() const { return lastChange_; }
    // Stamp of the last change of the set of controls (array elements loaded or unloaded,
    // containers changed, the form reset).
    std::uint64_t StructureVersion() const { return structureVersion_; }
    // The controls changed since the last call, each once, in the order of their first change;
    // the marks are cleared. The view takes them every turn, so that it re-reads only these and
    // an unchanged window costs nothing; a view that reads the window whole drops them.
    std::vector<Control*> TakeChangedControls();

protected:
    // Design values (see above). Also resets the derived form's own variables.
    virtual void Design() {}
    virtual void OnLoad() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnResize() {}
    virtual void OnQueryUnload(bool& /*cancel*/, UnloadMode /*mode*/) {}
    virtual void OnUnload(bool& /*cancel*/) {}
    // Form-level keys: with KeyPreview before the focused control, else only when no control
    // has the focus. Setting the code to 0 swallows the key.
    virtual void OnKeyDown(int& /*keyCode*/, int /*shift*/) {}
    virtual void OnKeyPress(int& /*keyAscii*/) {}
    virtual void OnKeyUp(int& /*keyCode*/, int /*shift*/) {}
    virtual void OnClick() {}

private:
    friend class App;
    friend class Control;
    friend class ControlArrayBase;
    friend class CommandButton;

    struct Window {
        std::string caption;
        std::string icon;
        WindowState state = WindowState::Normal;
        FormBorder border = FormBorder::Sizable;
        bool controlBox = true;
        bool minButton = true;
        bool maxButton = true;
        bool showInTaskbar = true;
        StartUpPosition startUp = StartUpPosition::Manual;
        bool enabled = true;
        Twips left = 0;
        Twips top = 0;
        Twips width = 4800;
        Twips height = 3600;
        Color back = syscolor::kButtonFace;
        Color fore = syscolor::kButtonText;
        TextFont font;
        int helpContext = 0;
        MousePointer pointer = MousePointer::Default;
        std::string mouseIcon;
        bool keyPreview = false;
        bool autoRedraw = false;
        bool redraw = true;
    };

    void Touch();
    void TouchStructure();
    void ChildChanged(Control& c);
    void Register(Control* c);
    void Register(ControlArrayBase* a);
    int NextCreationOrder() { return ++creationCounter_; }
    std::int64_t NextZKey(bool front);
    void RequireDesigned() const;
    void LoadNow();
    void ResetDesign();
    void FireResizeIfChanged(Twips oldScaleW, Twips oldScaleH);
    // OnResize, run as this window's code.
    void RunResize();
    void RequireSizable() const;
    void SetFocusTo(Control* c);
    void FocusFirst();
    void ControlStateChanged(Control& c);
    void ArrayElementGone(Control& c);
    void DeliverKey(int keyCode, int shift, int ascii);
    int AsciiOf(int keyCode, int shift) const;
    bool FormHasVisibleMenu() const;

    App& app_;
    const std::string name_;
    std::vector<std::variant<Control*, ControlArrayBase*>> slots_;
    ControlArrayBase* creatingFor_ = nullptr;
    int creationCounter_ = 0;
    Window w_;
    Twips normalLeft_ = 0, normalTop_ = 0, normalWidth_ = 0, normalHeight_ = 0;
    std::string tag_;
    bool designed_ = false;
    bool loaded_ = false;
    bool visible_ = false;
    bool modal_ = false;
    bool unloading_ = false;
    bool resizedSinceLoad_ = false;
    bool menuBar_ = false;  // a visible top-level menu at the last check
    std::uint64_t hideCount_ = 0;
    std::uint64_t runEpoch_ = 0;
    Control* focused_ = nullptr;
    std::int64_t zkey_ = 0;
    Form* owner_ = nullptr;
    std::int64_t controlZFront_ = 0;
    std::int64_t controlZBack_ = 0;
    std::uint64_t version_ = 0;
    std::uint64_t lastChange_ = 0;
    std::uint64_t structureVersion_ = 0;
    std::vector<Control*> changedControls_;
};

}  // namespace ui
