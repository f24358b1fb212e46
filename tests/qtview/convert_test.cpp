// Conversions between the model's values and Qt's.
#include "qtview/convert.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QKeyEvent>

#include "platform/host_env.h"
#include "qt_fixture.h"
#include "qtview/request_dialogs.h"
#include "qtview/windows_path.h"

namespace {

// PlainCaption yields the text as finally read, with the markers resolved; MnemonicText leaves
// them in for Qt to interpret.
TEST(QtConvertTest, PlainCaptionDropsAcceleratorMarkers) {
    struct Case {
        const char* caption;
        bool useMnemonic;
        const char* shown;
    };
    // A doubled ampersand stands for one literal ampersand, and a single one only marks the next
    // letter. In "&&&x" the first two give "&" and the third marks x, so "&x" is shown. A marker
    // at the very end has no letter to mark and is dropped. With useMnemonic false the caption
    // passes through unchanged.
    const Case cases[] = {
        {"&Beenden", true, "Beenden"},     {"Ein && Aus", true, "Ein & Aus"},
        {"Save &As", true, "Save As"},     {"&&&x", true, "&x"},
        {"trailing &", true, "trailing "}, {"&Beenden", false, "&Beenden"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qtview::PlainCaption(c.caption, c.useMnemonic).toStdString(), c.shown)
            << c.caption;
    }
    // Qt marks accelerators as the classic desktop does: buttons and menus take the caption.
    EXPECT_EQ(qtview::MnemonicText("&Datei").toStdString(), "&Datei");
}

TEST(QtConvertTest, CharacterOneTwentySevenIsDrawnAsASolidBlock) {
    // The download windows' progress bar: two filled steps, one empty, then the percentage.
    const std::string balken = "\x7F\x7F 4 %";
    const QString block(QChar(0x2588));
    // The block replaces the character even with marker handling off, so the two substitutions
    // don't depend on each other.
    EXPECT_EQ(qtview::PlainCaption(balken, false), block + block + " 4 %");
    EXPECT_EQ(qtview::MnemonicText(balken), block + block + " 4 %");
    // A font the view uses has the glyph, so it is no empty box.
    TestApplication();  // the font database needs it
    EXPECT_TRUE(QFontMetrics(qtview::ToQFont(ui::TextFont{})).inFont(QChar(0x2588)));
}

TEST(QtConvertTest, KeysBecomeTextOrClassicKeyCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        // Stays empty for keys whose Qt text is a control character, such as "\r" for Return, so
        // that these arrive as a key code alone.
        std::string typed;
        // 0 where the key is reported by its text alone.
        int code;
        int shift;
    };
    // Shift on a typed letter is not reported, as "A" already carries it, while Ctrl+A turns Qt's
    // character 1 back into the code of 'A' plus the Ctrl flag. Number pad digits count up from
    // 96, so 7 gives 96 + 7 = 103. The pad's decimal key has code 110 whether the layout types a
    // period or a comma.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", "a", 0, 0},
        {Qt::Key_A, Qt::ShiftModifier, "A", "A", 0, 0},
        {Qt::Key_Q, Qt::GroupSwitchModifier, "@", "@", 0, 0},  // AltGr
        {Qt::Key_A, Qt::ControlModifier, QString(QChar(1)), "", 'A', ui::shift::kCtrl},
        {Qt::Key_Return, Qt::NoModifier, "\r", "", ui::vk::kReturn, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", "", ui::vk::kReturn, 0},
        {Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), "", ui::vk::kEscape, 0},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", "", ui::vk::kBack, 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, {}, "", ui::vk::kTab, ui::shift::kShift},
        {Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)), "", ui::vk::kDelete, 0},
        {Qt::Key_F5, Qt::NoModifier, {}, "", 116, 0},
        {Qt::Key_Down, Qt::AltModifier, {}, "", ui::vk::kDown, ui::shift::kAlt},
        // The number pad types its characters under codes of its own.
        {Qt::Key_7, Qt::NoModifier, "7", "7", 0, 0},
        {Qt::Key_7, Qt::KeypadModifier, "7", "7", 103, 0},
        {Qt::Key_0, Qt::KeypadModifier, "0", "0", 96, 0},
        {Qt::Key_Asterisk, Qt::KeypadModifier, "*", "*", 106, 0},
        {Qt::Key_Plus, Qt::KeypadModifier, "+", "+", 107, 0},
        {Qt::Key_Minus, Qt::KeypadModifier, "-", "-", 109, 0},
        {Qt::Key_Minus, Qt::NoModifier, "-", "-", 0, 0},
        {Qt::Key_Period, Qt::KeypadModifier, ".", ".", 110, 0},
        {Qt::Key_Comma, Qt::KeypadModifier, ",", ",", 110, 0},
        {Qt::Key_Slash, Qt::KeypadModifier, "/", "/", 111, 0},
        {Qt::Key_Home, Qt::KeypadModifier, {}, "", ui::vk::kHome, 0},  // Num Lock off
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.mods, c.text);
        const auto input = qtview::KeyInputOf(event);
        // Stops the test here, since reading an empty optional below would be undefined.
        ASSERT_TRUE(input.has_value()) << c.key;
        EXPECT_EQ(input->text, c.typed) << c.key;
        EXPECT_EQ(input->keyCode, c.code) << c.key;
        EXPECT_EQ(input->shift, c.shift) << c.key;
    }
    // A key with neither text nor a classic code gives no input at all, not one with empty fields.
    EXPECT_FALSE(
        qtview::KeyInputOf(QKeyEvent(QEvent::KeyPress, Qt::Key_MediaPlay, Qt::NoModifier)));
}

TEST(QtConvertTest, FontsAndGeometryFollowTheDesignResolution) {
    TestApplication();     // the font database needs it
    ui::TextFont classic;  // MS Sans Serif 8.25
    // Points become pixels at 96 per inch: 8.25 * 96 / 72 = 11, and 12 points below give 16.
    EXPECT_EQ(qtview::ToQFont(classic).pixelSize(), 11);
    ui::TextFont arial{"Arial", 12, true};
    const QFont f = qtview::ToQFont(arial);
    EXPECT_EQ(f.pixelSize(), 16);
    EXPECT_TRUE(f.bold());
    // Either family passes, because a machine without Arial may supply the substitute.
    EXPECT_TRUE(f.family() == "Arial" || f.family() == "Liberation Sans")
        << f.family().toStdString();
    // Edges round, so neighbours that touch in twips touch in pixels.
    const QRect left = qtview::PxRect(0, 0, 1000, 300);
    // At 15 twips to the pixel the shared edge, 1000, lies at 66.67 and rounds to 67 for both.
    // QRect::right() is the last column inside, 66, hence the + 1.
    const QRect right = qtview::PxRect(1000, 0, 1000, 300);
    EXPECT_EQ(left.right() + 1, right.left());
}

TEST(QtConvertTest, FileDialogFiltersAndPathsInTheInstallTree) {
    // The list alternates description and pattern. Semicolons become the spaces Qt expects, and
    // "*.*" becomes "*" so that names without a dot match too.
    EXPECT_EQ(qtview::NameFiltersOf("Parameter (*.par)|*.par|Bilder|*.jpg;*.gif|Alle|*.*"),
              (QStringList{"Parameter (*.par) (*.par)", "Bilder (*.jpg *.gif)", "Alle (*)"}));
    const platform::HostEnv env("/home/t/.zorvik");
    EXPECT_EQ(qtview::WindowsPathOf(env, "/home/t/.zorvik/drive_c/Quorvell/a.par"),
              "C:\\Quorvell\\a.par");
    // A drive's own directory becomes its root, with the trailing backslash.
    EXPECT_EQ(qtview::WindowsPathOf(env, "/home/t/.zorvik/drive_d"), "D:\\");
    // "drive_" must be followed by exactly one letter; a longer name is an ordinary directory and
    // its path comes back unchanged.
    EXPECT_EQ(qtview::WindowsPathOf(env, "/home/t/.zorvik/drive_cx/a"),
              "/home/t/.zorvik/drive_cx/a");
    EXPECT_EQ(qtview::WindowsPathOf(env, "/tmp/a.par"), "/tmp/a.par");
}

}  // namespace
