// The parameter editor through its widgets against the simulated machine at byte level: a click
// into a value cell, the value typed, Return, and at once a click on the write button (its press
// and release a loop turn apart, as a real mouse's may come): the machine's block takes exactly
// the typed change. Abbruch then closes the editor. On a machine with the asynchronous drive the
// rows scaled by the motor code take a value between the limits they show.
#include <QWidget>
#include <memory>

#include "comm/command_codes.h"
#include "person_input.h"
#include "qtview/form_window.h"
#include "rig_view.h"
#include "shell/number_text.h"
#include "tests/parameter/editor_rig.h"

namespace {

constexpr std::uint8_t kAntriebsmodul = 1;
constexpr int kZeile = 5;  // factor 0,5

class ParameterEditorViewTest : public ::testing::Test, public editortest::EditorRig {
protected:
    ParameterEditorViewTest() {
        bild = std::make_unique<persontest::RigView>(app, loop, home.path());
    }

    void Turns() { bild->Turns(); }
    QWidget* Widget(const ui::Control& c) { return bild->Widget(c); }

    std::unique_ptr<persontest::RigView> bild;
};

TEST_F(ParameterEditorViewTest, ATypedValueWrittenAtOnceCarriesExactlyTheChange) {
    Verbinden();
    Oeffnen(kAntriebsmodul);
    parameter::frmparameter_modul& e = Editor();
    ASSERT_TRUE(e.Visible());
    const platform::Bytes vorher = Block(kAntriebsmodul);
    const std::uint8_t neu = vorher[kZeile] == 20 ? 22 : 20;

    persontest::Click(Widget(e.Tabelle), persontest::CellPoint(e.Tabelle, kZeile + 1, 10));
    Turns();
    ASSERT_EQ(e.Tabelle.Row(), kZeile + 1) << "the click chose the cell";
    persontest::Type(QString::number(neu / 2));
    persontest::Key(Qt::Key_Return);
    M().ClearLogs();
    QWidget* schreiben = Widget(e.WriteMaschine);
    persontest::Press(schreiben, schreiben->rect().center());
    Turns();  // the keys and the grid's lost focus run between press and release
    persontest::Release(schreiben, schreiben->rect().center());
    Turns();

    EXPECT_EQ(e.Statuszeile.Caption(), T(21, 6)) << "the write went out";
    EXPECT_GE(Anzahl(comm::KommandoSchreibenAnfrage), 1);
    platform::Bytes erwartet = vorher;
    erwartet[kZeile] = neu;
    const platform::Bytes nachher = Block(kAntriebsmodul);
    for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(nachher[i], erwartet[i]) << "byte " << i;

    persontest::Click(Widget(e.Abbruch));
    Turns();
    EXPECT_FALSE(e.Visible());
    EXPECT_FALSE(bild->View().WindowOf(e)->isVisible());
}

// A machine of type 3 has the asynchronous drive: the drive's rows 0, 1 and 2 are shown scaled
// by the motor code in row 25, in tenths, and their limits are derived the same way.
class AsynchronousDriveEditorViewTest : public ::testing::Test, public editortest::EditorRig {
protected:
    AsynchronousDriveEditorViewTest() : EditorRig(3) {
        bild = std::make_unique<persontest::RigView>(app, loop, home.path());
    }
    std::unique_ptr<persontest::RigView> bild;
};

TEST_F(AsynchronousDriveEditorViewTest, AValueBetweenTheShownLimitsIsTakenAndWritten) {
    Verbinden();
    ASSERT_EQ(P().module.ModulVarianteNachAdresse[1], 2);
    Oeffnen(kAntriebsmodul);
    parameter::frmparameter_modul& e = Editor();
    ASSERT_TRUE(e.Visible());
    bild->Turns();
    constexpr int kNotbremse = 2;  // the raw 20 with motor code 36 shows 0.7
    const int zeile = kNotbremse + 1;
    ASSERT_EQ(e.Tabelle.TextMatrix(zeile, 10), "0.7");
    const double unten = shell::TextAlsZahl(e.Tabelle.TextMatrix(zeile, 5));
    const double oben = shell::TextAlsZahl(e.Tabelle.TextMatrix(zeile, 6));
    EXPECT_LE(unten, 0.7) << "the shown minimum";
    EXPECT_GE(oben, 0.7) << "the shown maximum";
    EXPECT_LT(unten, oben);

    // What the machine holds is taken as it stands (nothing to write), a smaller value goes out.
    bild->EintragenUndSofortKlicken(e.Tabelle, zeile, 10, "0.7", e.WriteMaschine);
    EXPECT_NE(e.Statuszeile.Caption(), T(19, 6)) << "the value the machine holds is refused";
    EXPECT_EQ(e.Tabelle.TextMatrix(zeile, 10), "0.7");
    bild->EintragenUndSofortKlicken(e.Tabelle, zeile, 10, "0.6", e.WriteMaschine);
    EXPECT_EQ(e.Statuszeile.Caption(), T(21, 6)) << "the write went out";
    EXPECT_EQ(Block(kAntriebsmodul)[kNotbremse], 18);  // 0.6 * 1000 / 36, and one up
    EXPECT_EQ(e.Tabelle.TextMatrix(zeile, 10), "0.6");
}

}  // namespace
