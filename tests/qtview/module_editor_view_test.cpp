// The module editor (of the hybrid module) through their widgets against the simulated
// machine: a click into the first value cell of a module, a new value typed, Return, and at once a
// click on the write button, its press and release a loop turn apart. The module takes the change
// and nothing else but its checksum; read back, the cell shows the typed value; Abbruch closes.
#include <QWidget>
#include <memory>
#include <string>

#include "parameter/frm_m_hybridmodul_parameter_auswahl.h"
#include "parameter/frm_m_hybridmodul_parameter_modul.h"
#include "person_input.h"
#include "qt_fixture.h"
#include "qtview/form_window.h"
#include "tests/parameter/module_editor_rig.h"
#include "tests/support/case_names.h"

namespace {

struct Modulfall {
    std::string name;
    sim::Family familie;
    int typ;
    int modul;  // the bus address chosen
};
void PrintTo(const Modulfall& f, std::ostream* os) { *os << f.name; }

class ModuleEditorViewTest : public ::testing::TestWithParam<Modulfall>,
                             public editortest::EditorRig {
protected:
    ModuleEditorViewTest() : EditorRig(GetParam().typ, GetParam().familie) {
        TestApplication();
        view = std::make_unique<qtview::QtView>(app, platform::HostEnv(home.path()));
        app.SetScreenSize(1280 * ui::kTwipsPerPixel, 1024 * ui::kTwipsPerPixel);
    }
    ~ModuleEditorViewTest() override { view.reset(); }

    parameter::Parametereditor& E() {
        return A().Fenster<parameter::M_Hybridmodul_Parameter_Modul>();
    }
    parameter::Auswahlfenster& Wahl() {
        return A().Fenster<parameter::M_Hybridmodul_Parameter_Auswahl>();
    }
    void Turns() {
        for (int i = 0; i < 2; ++i) {
            loop.Post([] {});
            loop.DoEvents();
            view->Sync();
        }
    }
    QWidget* Widget(const ui::Control& c) {
        view->Sync();
        return view->WidgetOf(c);
    }
    void Klick(const ui::Control& c) {
        QWidget* w = Widget(c);
        persontest::Click(w, w->rect().center());
        Turns();
    }
    bool Eintragen(int zeile, const QString& text) {
        persontest::Click(Widget(E().Tabelle), persontest::CellPoint(E().Tabelle, zeile, 10));
        Turns();
        persontest::Type(text);
        persontest::Key(Qt::Key_Return);
        Turns();
        return !state::Gesetzt(Editierung().WertUngueltig);
    }
    // The module's memory as both address widths show it.
    platform::Bytes Speicher(std::uint8_t modul) {
        platform::Bytes b = M().Module(modul).Read8(0, 256);
        const platform::Bytes w = M().Module(modul).Read16(0, 512);
        b.insert(b.end(), w.begin(), w.end());
        return b;
    }

    std::unique_ptr<qtview::QtView> view;
};

TEST_P(ModuleEditorViewTest, ATypedValueWrittenAtOnceReachesTheModuleAndComesBack) {
    Verbinden();
    SchliessenWenn(T(16, 6));
    SchliessenWenn(T(15, 6));
    Wahl().Show();
    ASSERT_TRUE(Wahl().Visible());
    ASSERT_GE(Wahl().Modultyp.ListCount(), 1);
    int eintrag = -1;
    for (int i = 0; i < Wahl().Modultyp.ListCount(); ++i)
        if (P().auswahl.ModulTypZuordnung[static_cast<std::size_t>(i)] == GetParam().modul)
            eintrag = i;
    ASSERT_GE(eintrag, 0);
    Wahl().Modultyp.SelectItemByUser(eintrag);
    Wahl().ok.ClickByUser();
    ASSERT_TRUE(E().Visible());
    const std::uint8_t modul = P().auswahl.ModulTyp;
    const int zeile = E().Tabelle.Row();
    ASSERT_GE(zeile, 1) << "the editor puts the cursor on its first value";
    const platform::Bytes vorher = Speicher(modul);

    const int alt = std::stoi(E().Tabelle.TextMatrix(zeile, 10));
    int neu = alt + 1;
    if (!Eintragen(zeile, QString::number(neu))) {
        neu = alt - 1;
        ASSERT_TRUE(Eintragen(zeile, QString::number(neu)));
    }
    persontest::Click(Widget(E().Tabelle), persontest::CellPoint(E().Tabelle, zeile, 10));
    persontest::Type(QString::number(neu));
    persontest::Key(Qt::Key_Return);
    M().ClearLogs();
    QWidget* schreiben = Widget(E().WriteMaschine);
    persontest::Press(schreiben, schreiben->rect().center());
    Turns();
    persontest::Release(schreiben, schreiben->rect().center());
    Turns();

    EXPECT_EQ(E().Statuszeile.Caption(), T(21, 6)) << "the write went out";
    const platform::Bytes nachher = Speicher(modul);
    int geaendert = 0;
    for (std::size_t i = 0; i < vorher.size(); ++i) geaendert += vorher[i] != nachher[i];
    EXPECT_GE(geaendert, 1);
    EXPECT_LE(geaendert, 6) << "the value and a checksum, seen at either address width";

    E().Tabelle.SetTextMatrix(zeile, 10, "");
    Klick(E().ReadMaschine);
    EXPECT_EQ(E().Tabelle.TextMatrix(zeile, 10), std::to_string(neu)) << "read back";
    Klick(E().Abbruch);
    EXPECT_FALSE(E().Visible());
}

INSTANTIATE_TEST_SUITE_P(Editors, ModuleEditorViewTest,
                         ::testing::Values(Modulfall{"hybrid module", sim::Family::HybridModule,
                                                     50, 5}),
                         testsupport::FallName());

}  // namespace
