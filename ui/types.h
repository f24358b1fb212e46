#pragma once
// Value types shared by forms and controls: twips, colours, fonts, the classic enumerations,
// key codes and raster operations.
#include <cstdint>
#include <string>

namespace ui {

// Positions and sizes in twips (1440 per inch, 15 per pixel on the design screen). Kept as
// double like the classic single-precision properties; nothing snaps to whole pixels.
using Twips = double;
inline constexpr int kTwipsPerPixel = 15;

// Colour as the classic long: red + 256 * green + 65536 * blue. A value with the top bit set is
// a system colour (0x80000000 | index) that the view resolves; ResolveColor gives the classic
// standard scheme for it.
using Color = std::uint32_t;

constexpr Color Rgb(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr bool IsSystemColor(Color c) { return (c & 0x80000000u) != 0; }

namespace syscolor {
inline constexpr Color kScrollBars = 0x80000000u;
inline constexpr Color kDesktop = 0x80000001u;
inline constexpr Color kActiveTitleBar = 0x80000002u;
inline constexpr Color kInactiveTitleBar = 0x80000003u;
inline constexpr Color kMenuBar = 0x80000004u;
inline constexpr Color kWindowBackground = 0x80000005u;
inline constexpr Color kWindowFrame = 0x80000006u;
inline constexpr Color kMenuText = 0x80000007u;
inline constexpr Color kWindowText = 0x80000008u;
inline constexpr Color kTitleBarText = 0x80000009u;
inline constexpr Color kHighlight = 0x8000000Du;
inline constexpr Color kHighlightText = 0x8000000Eu;
inline constexpr Color kButtonFace = 0x8000000Fu;
inline constexpr Color kButtonShadow = 0x80000010u;
inline constexpr Color kGrayText = 0x80000011u;
inline constexpr Color kButtonText = 0x80000012u;
inline constexpr Color kInfoText = 0x80000017u;
inline constexpr Color kInfoBackground = 0x80000018u;
}  // namespace syscolor

// A plain RGB value for any colour, system colours in the classic standard scheme.
Color ResolveColor(Color c);

// A font as the controls carry it. The classic default is "MS Sans Serif" 8.25 point; the text
// metrics measure every font name as Arial.
struct TextFont {
    std::string name = "MS Sans Serif";
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    friend bool operator==(const TextFont&, const TextFont&) = default;
};

// Text alignment of labels, text boxes, check boxes (classic values).
enum class Align { Left = 0, Right = 1, Center = 2 };

// Border of a control: none or a single line (3-D in the classic look).
enum class Border { None = 0, FixedSingle = 1 };

// Border of a form; it fixes the non-client metrics (see Form).
enum class FormBorder {
    None = 0,
    FixedSingle = 1,
    Sizable = 2,
    FixedDialog = 3,
    FixedToolWindow = 4,
    SizableToolWindow = 5,
};

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// Where a form first appears: manual (its Left/Top), centred on the screen, or where the window
// system likes (here: its Left/Top as well).
enum class StartUpPosition { Manual = 0, CenterOwner = 1, CenterScreen = 2, WindowsDefault = 3 };

// Mouse pointers (classic values; other numbers may be cast in).
enum class MousePointer : int {
    Default = 0,
    Arrow = 1,
    Cross = 2,
    IBeam = 3,
    SizeNESW = 6,
    SizeNS = 7,
    SizeNWSE = 8,
    SizeWE = 9,
    UpArrow = 10,
    Hourglass = 11,
    NoDrop = 12,
    ArrowHourglass = 13,
    ArrowQuestion = 14,
    SizeAll = 15,
    Custom = 99,
};

enum class ShowMode { Modeless = 0, Modal = 1 };

// Why a form is being unloaded (the QueryUnload mode).
enum class UnloadMode {
    FormControlMenu = 0,  // the user closed the window
    FormCode = 1,         // the program unloaded it
    AppWindows = 2,       // the session ends
    AppTaskManager = 3,
};

// Shift state of key and mouse events (bit flags).
namespace shift {
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;
}  // namespace shift

// Mouse buttons (bit flags).
namespace mouse {
inline constexpr int kLeft = 1;
inline constexpr int kRight = 2;
inline constexpr int kMiddle = 4;
}  // namespace mouse

// Classic virtual-key codes. Letters and digits are their capital ASCII codes ('A', '0').
namespace vk {
inline constexpr int kBack = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kMenu = 18;  // Alt
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
inline constexpr int kF1 = 112;
inline constexpr int kF12 = 123;
}  // namespace vk

// Raster operations of PaintPicture (the classic GDI codes).
enum class RasterOp : std::uint32_t {
    SrcCopy = 0x00CC0020,      // dest = src
    SrcPaint = 0x00EE0086,     // dest = src OR dest
    SrcAnd = 0x008800C6,       // dest = src AND dest
    SrcInvert = 0x00660046,    // dest = src XOR dest
    SrcErase = 0x00440328,     // dest = src AND NOT dest
    NotSrcCopy = 0x00330008,   // dest = NOT src
    NotSrcErase = 0x001100A6,  // dest = NOT (src OR dest)
    MergeCopy = 0x00C000CA,
    MergePaint = 0x00BB0226,  // dest = NOT src OR dest
    PatCopy = 0x00F00021,
    DstInvert = 0x00550009,
    Blackness = 0x00000042,
    Whiteness = 0x00FF0062,
};

}  // namespace ui
