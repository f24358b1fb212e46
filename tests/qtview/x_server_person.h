#pragma once
// A person at the X server: the pointer and the keys are given to the X server itself (its XTEST
// extension, as a mouse and a keyboard give them), so the window manager sees each press first
// and decides, as it does for a person, which window it focuses and raises; and what the window
// manager says of the screen: its stacking of the program's windows and the active window.
// Qt's own test input goes into Qt past the window manager and never meets its decisions.
//
//   XServerPerson person;                    // on $DISPLAY, a connection of its own
//   person.Click(widget->mapToGlobal(...));  // moved there, pressed and released
//   person.Type("12"); person.Key(XServerPerson::kReturn);
//   person.Stacking();                       // the managed windows, bottom to top
#include <QPoint>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace xperson {

class XServerPerson {
public:
    using Window = std::uint32_t;
    using Keysym = std::uint32_t;
    static constexpr Keysym kReturn = 0xff0d;
    static constexpr Keysym kEscape = 0xff1b;

    // Connects to the display the environment names. Error() then says why it cannot act (no
    // display, no XTEST extension), or is empty.
    XServerPerson();
    ~XServerPerson();
    XServerPerson(const XServerPerson&) = delete;
    XServerPerson& operator=(const XServerPerson&) = delete;

    const std::string& Error() const { return error_; }

    // The pointer moved to a point of the screen, the left button pressed there, released, or
    // both at once. Each returns once the X server has taken the input (not once a client
    // handled it).
    void MoveTo(QPoint screen);
    void Press(QPoint screen);
    void Release();
    void Click(QPoint screen);
    // A key pressed and released; characters of the keyboard's unshifted level (digits, the
    // decimal point and comma, the minus sign). False for a key the keyboard does not have.
    bool Key(Keysym key);
    bool Type(const QString& text);

    // The windows the window manager manages, bottom to top (_NET_CLIENT_LIST_STACKING), and its
    // active window (_NET_ACTIVE_WINDOW; 0 for none).
    std::vector<Window> Stacking();
    Window ActiveWindow();
    // Where the window's top left corner stands on the screen now, as the X server has it (a
    // window manager may not yet have carried out a move that the program asked for).
    std::optional<QPoint> Origin(Window window);
    // The colour the screen shows at a point (what the X server has painted there, whichever
    // window it belongs to); nullopt when it cannot be read.
    std::optional<QRgb> ScreenPixel(QPoint screen);
    // Returns once the window manager has handled every request the X server took before this
    // call (it answers a question put after them: the frame it would give a window); false when
    // it does not answer within `guardMs`.
    bool WindowManagerRoundTrip(int guardMs);

private:
    void FakeInput(std::uint8_t type, std::uint8_t detail, QPoint at = {});
    // Waits until the X server has handled every request sent so far.
    void RoundTrip();
    std::uint32_t Atom(const char* name);
    std::vector<std::uint32_t> RootProperty(std::uint32_t atom, std::uint32_t type);
    std::uint8_t KeycodeOf(Keysym key);

    xcb_connection_t* connection_ = nullptr;
    Window root_ = 0;
    std::string error_;
    Window asker_ = 0;  // an unmapped window of its own, for the window manager's answer
    std::uint8_t minKeycode_ = 0;
    std::vector<Keysym> keysyms_;  // the keyboard's mapping, `perKeycode_` entries a keycode
    int perKeycode_ = 0;
};

}  // namespace xperson
