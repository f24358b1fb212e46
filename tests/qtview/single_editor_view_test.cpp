// The single controllers' parameter editors through their widgets against the simulated machine:
// a click into the first value cell, a new value typed, Return, and at once a click on the write
// button, its press and release a loop turn apart. The machine takes the change and nothing else
// but its checksum; read back, the cell shows the typed value; Abbruch closes the editor. With
// more rows than the grid holds, the value column shows whole beside the vertical scroll bar.
// Closed by its title bar under its first opening's notice, the editor leaves the main window
// its picture, family bar and tiles.
#include <QImage>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "comm/command_codes.h"
#include "editor_grid_look.h"
#include "editor_write_view.h"
#include "person_input.h"
#include "qtview/form_window.h"
#include "rig_view.h"
#include "tests/parameter/single_editor_rig.h"
#include "tests/support/case_names.h"

namespace {

struct Editorfall {
    std::string name;
    sim::Family familie;
    int typ;
    int schliessen;  // the text of the notice the first opening shows (group 6)
    std::uint8_t knoten;
    std::function<void(singletest::SingleRig&)> vorbereiten;
    std::function<parameter::Parametereditor&(singletest::SingleRig&)> editor;
};
void PrintTo(const Editorfall& f, std::ostream* os) { *os << f.name; }

class SingleEditorViewTest : public ::testing::TestWithParam<Editorfall>,
                             public singletest::SingleRig {
protected:
    SingleEditorViewTest() : SingleRig(GetParam().familie, GetParam().typ) {
        bild = std::make_unique<persontest::RigView>(app, loop, home.path());
    }

    parameter::Parametereditor& E() { return GetParam().editor(*this); }
    void Turns() { bild->Turns(); }
    QWidget* Widget(const ui::Control& c) { return bild->Widget(c); }
    void Klick(const ui::Control& c) { bild->Klick(c); }
    // A click into the cell, the text typed and Return: true when the editor took it.
    bool Eintragen(int zeile, const QString& text) {
        bild->Eintragen(E().Tabelle, zeile, 10, text);
        return !state::Gesetzt(Editierung().WertUngueltig);
    }

    // Online through the case's machine, the first opening's notice answered, the editor shown
    // through the menu.
    void EditorOeffnen() {
        const Editorfall& f = GetParam();
        if (f.vorbereiten) f.vorbereiten(*this);
        Verbinden();
        SchliessenWenn(T(f.schliessen, 6));
        Menue();
        ASSERT_TRUE(E().Visible());
    }

    std::unique_ptr<persontest::RigView> bild;
};

TEST_P(SingleEditorViewTest, ATypedValueWrittenAtOnceReachesTheMachineAndComesBack) {
    const Editorfall& f = GetParam();
    EditorOeffnen();
    ASSERT_FALSE(HasFatalFailure());
    const int zeile = E().Tabelle.Row();
    ASSERT_GE(zeile, 1) << "the editor puts the cursor on its first value";

    // One up from the value shown, or one down where that is out of range.
    const int alt = std::stoi(E().Tabelle.TextMatrix(zeile, 10));
    int neu = alt + 1;
    if (!Eintragen(zeile, QString::number(neu))) {
        neu = alt - 1;
        ASSERT_TRUE(Eintragen(zeile, QString::number(neu)));
    }
    persontest::SofortSchreibenUndZuruecklesen(
        *bild, E(),
        {zeile, neu, T(21, 6), [&] { return M().Module(f.knoten).Read8(0, 256); }, 3,
         "the value (one or two bytes) and a checksum, nothing else"});
}

// More rows than the grid's 33 bring the vertical bar; the columns stay in view beside it.
TEST_P(SingleEditorViewTest, TheValueColumnShowsWholeBesideTheScrollBar) {
    EditorOeffnen();
    ASSERT_FALSE(HasFatalFailure());
    Turns();
    EXPECT_EQ(persontest::WertspalteVerdeckt(*Widget(E().Tabelle), E().Tabelle), "");
}

// The editor closed by its title bar while its first opening's notice stands: the main window
// shows its computer picture, its family bar and its tiles again, painted, and the editor's
// opening reads nothing after the close.
TEST_P(SingleEditorViewTest, ClosedUnderTheOpeningsNoticeTheMainWindowShowsItsFramesAgain) {
    const Editorfall& f = GetParam();
    if (f.vorbereiten) f.vorbereiten(*this);
    Verbinden();
    ASSERT_FALSE(HasFatalFailure());
    bool geschlossen = false;
    loop.When([&] { return BoxZeigt(T(f.schliessen, 6)); },
              [&] {
                  geschlossen = true;
                  QWidget* fenster = bild->View().WindowOf(E());
                  ASSERT_NE(fenster, nullptr);
                  fenster->close();
              });
    Menue();
    Turns();
    ASSERT_TRUE(geschlossen) << "the first opening showed no notice";
    EXPECT_FALSE(E().Visible());
    M().ClearLogs();
    loop.WaitFor(2000);
    Turns();
    for (const ui::Control* c : std::initializer_list<const ui::Control*>{
             &Haupt().DisplayComputer[0], &Haupt().VScroll, &Haupt().Imagetool[0]}) {
        QWidget* w = Widget(*c);
        ASSERT_NE(w, nullptr) << c->Name();
        EXPECT_TRUE(w->isVisible()) << c->Name();
    }
    // The computer picture is painted, not an empty frame.
    const QImage gemalt = Widget(Haupt().DisplayComputer[0])->grab().toImage();
    std::set<QRgb> farben;
    for (int y = 0; y < gemalt.height(); y += 4)
        for (int x = 0; x < gemalt.width(); x += 4) farben.insert(gemalt.pixel(x, y));
    EXPECT_GT(farben.size(), 2u);
    for (const auto& r : M().Requests())
        EXPECT_EQ(r.command, comm::KommandoStatusAbfrage) << "the opening read after its close";
}

template <class F>
std::function<parameter::Parametereditor&(singletest::SingleRig&)> EditorVon() {
    return
        [](singletest::SingleRig& r) -> parameter::Parametereditor& { return r.A().Fenster<F>(); };
}

INSTANTIATE_TEST_SUITE_P(
    Editors, SingleEditorViewTest,
    ::testing::Values(Editorfall{"Dravlon", sim::Family::Dravlon, 30, 15, 1,
                                 [](singletest::SingleRig& r) { sim::AskForNoRoute(r.M()); },
                                 EditorVon<parameter::DravlonParameter>()},
                      Editorfall{"hybrid", sim::Family::Hybrid, 11, 16, 128,
                                 [](singletest::SingleRig& r) { sim::SetHeadSoftware(r.M(), 25); },
                                 EditorVon<parameter::hybridParameter>()},
                      Editorfall{"compact", sim::Family::Compact, 21, 16, 1,
                                 [](singletest::SingleRig& r) { sim::SetHeadSoftware(r.M(), 40); },
                                 EditorVon<parameter::kompaktParameter>()},
                      Editorfall{"STM32 compact", sim::Family::Stm32Compact, 40, 15, 1,
                                 [](singletest::SingleRig& r) { sim::AskForNoRoute(r.M()); },
                                 EditorVon<parameter::STM32_Kompakt_Parameter>()}),
    testsupport::FallName());

}  // namespace
