// The parameter editor through its widgets against the simulated machine at byte level: a click
// into a value cell, the value typed, Return, and at once a click on the write button (its press
// and release a loop turn apart, as a real mouse's may come): the machine's block takes exactly
// the typed change. Abbruch then closes the editor.
#include <QWidget>
#include <memory>

#include "comm/command_codes.h"
#include "person_input.h"
#include "rig_view.h"
#include "qtview/form_window.h"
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

}  // namespace
