// The module editors (hybrid module, STM32 head) through their widgets against the simulated
// machine: a click into the first value cell of a module, a new value typed, Return, and at once a
// click on the write button, its press and release a loop turn apart. The module takes the change
// and nothing else but its checksum; read back, the cell shows the typed value; Abbruch closes.
// With more rows than the grid holds, the value column shows whole beside the vertical bar.
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <memory>
#include <string>

#include "comm/engine.h"
#include "editor_grid_look.h"
#include "editor_write_view.h"
#include "parameter/edit_state.h"
#include "parameter/frm_m_hybridmodul_parameter_auswahl.h"
#include "parameter/frm_m_hybridmodul_parameter_modul.h"
#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
#include "parameter/parameter_lists.h"
#include "parameter/parameter_windows.h"
#include "person_input.h"
#include "platform/vendor/port_name.h"
#include "qtview/form_window.h"
#include "rig_view.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "state/programm.h"
#include "tests/support/case_names.h"
#include "tests/support/program_rig.h"

namespace {

struct Modulfall {
    std::string name;
    sim::Family familie;
    int typ;
    int modul;  // the bus address chosen
    testsupport::Leitungen leitungen;
};
void PrintTo(const Modulfall& f, std::ostream* os) { *os << f.name; }

class ModuleEditorViewTest : public ::testing::TestWithParam<Modulfall>,
                             public testsupport::ProgrammRig {
protected:
    ModuleEditorViewTest()
        : ProgrammRig(GetParam().familie, GetParam().typ, parameter::ParameterFensterRegistrieren,
                      GetParam().leitungen) {
        bild = std::make_unique<persontest::RigView>(app, loop, home.path());
    }

    bool Kopf() const { return GetParam().familie == sim::Family::Stm32Head; }
    parameter::Parametereditor& E() {
        if (Kopf()) return A().Fenster<parameter::M_KopfSTM32_Parameter_Modul>();
        return A().Fenster<parameter::M_Hybridmodul_Parameter_Modul>();
    }
    parameter::Auswahlfenster& Wahl() {
        if (Kopf()) return A().Fenster<parameter::M_KopfSTM32_Parameter_Auswahl>();
        return A().Fenster<parameter::M_Hybridmodul_Parameter_Auswahl>();
    }
    parameter::Editierzustand& Editierung() { return A().Zustand<parameter::Editierzustand>(); }
    // Online as the technician connects: the computer picture (the head greets on the serial
    // route), then the bus configuration read.
    void Verbinden() {
        A().Start();
        ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        P().verbindung.CanAktiv = state::kWahr;
        if (Kopf()) {
            M().State().identity.greetingStatus = 1;
            Haupt().DisplayComputer[0].ClickByUser();
        } else {
            A().Verbindung().Engine().VerbindungAufbauen();
        }
        loop.WaitUntil([this] {
            return P().module.BuskonfigGueltig == state::kWahr && P().postfach.Kommando == 0;
        });
        ASSERT_EQ(P().verbindung.Online, 1);
    }
    void Turns() { bild->Turns(); }
    QWidget* Widget(const ui::Control& c) { return bild->Widget(c); }
    void Klick(const ui::Control& c) { bild->Klick(c); }
    bool Eintragen(int zeile, const QString& text) {
        bild->Eintragen(E().Tabelle, zeile, 10, text);
        return !state::Gesetzt(Editierung().WertUngueltig);
    }
    // The module's memory as both address widths show it.
    platform::Bytes Speicher(std::uint8_t modul) {
        platform::Bytes b = M().Module(modul).Read8(0, 256);
        const platform::Bytes w = M().Module(modul).Read16(0, 512);
        b.insert(b.end(), w.begin(), w.end());
        return b;
    }

    // Online, the case's module chosen in the selection window and its editor opened.
    void EditorOeffnen() {
        Verbinden();
        ASSERT_FALSE(HasFatalFailure());
        MeldungenQuittieren();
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
    }

    std::unique_ptr<persontest::RigView> bild;
};

TEST_P(ModuleEditorViewTest, ATypedValueWrittenAtOnceReachesTheModuleAndComesBack) {
    EditorOeffnen();
    ASSERT_FALSE(HasFatalFailure());
    const std::uint8_t modul = P().auswahl.ModulTyp;

    // A shown byte row a person may edit, taken as it stands: another value within its limits.
    const parameter::Parameterlisten& l = A().Zustand<parameter::Parameterlisten>();
    int zeile = -1;
    for (int r = 1; r + 1 < E().Tabelle.Rows() && zeile < 0; ++r) {
        const auto z = static_cast<std::size_t>(r);
        if (l.ParameterTyp[z][modul] == 1 && l.ParameterFaktor[z][modul] == "1" &&
            l.ParameterOffset[z][modul] == 0 && l.ParameterSchritt[z][modul] <= 1 &&
            l.ParameterEditierbar[z][modul] != 0 && l.ParameterMin[z][modul] >= 0 &&
            l.ParameterMax[z][modul] <= 255 &&
            l.ParameterMax[z][modul] > l.ParameterMin[z][modul] && !E().Tabelle.RowHidden(r + 1))
            zeile = r + 1;
    }
    ASSERT_GE(zeile, 1) << "a byte row to edit";
    const int min = l.ParameterMin[static_cast<std::size_t>(zeile - 1)][modul];
    const int neu = std::stoi(E().Tabelle.TextMatrix(zeile, 10)) == min ? min + 1 : min;
    ASSERT_TRUE(Eintragen(zeile, QString::number(neu)));
    persontest::SofortSchreibenUndZuruecklesen(
        *bild, E(),
        {zeile, neu, T(21, 6), [&] { return Speicher(modul); }, 6,
         "the value and a checksum, seen at either address width"});
}

// A head with more rows than the grid's 33 brings the vertical bar; the columns stay in view.
TEST_P(ModuleEditorViewTest, TheValueColumnShowsWholeBesideTheScrollBar) {
    EditorOeffnen();
    ASSERT_FALSE(HasFatalFailure());
    Turns();
    EXPECT_EQ(persontest::WertspalteVerdeckt(*Widget(E().Tabelle), E().Tabelle), "");
}

// The editor opens with the cursor on a row the write sends: a value typed at once, where the
// cursor stands, is taken and written. Abbruch then brings the selection back in front of the
// main window, with the keyboard.
TEST_P(ModuleEditorViewTest, TheCursorOpensOnASentRowAndTheSelectionComesBackInFront) {
    EditorOeffnen();
    ASSERT_FALSE(HasFatalFailure());
    Turns();
    const int zeile = E().Tabelle.Row();
    ASSERT_GE(zeile, 1);
    // The window comes up active, as the window manager makes it; the grid has the keys.
    persontest::Activate(Widget(E().Tabelle)->window()->windowHandle());
    Turns();
    ASSERT_EQ(QApplication::focusWidget(), Widget(E().Tabelle));
    // One up from the value shown, or one down where that is out of range.
    const double alt = std::stod(E().Tabelle.TextMatrix(zeile, 10));
    bool genommen = false;
    for (const double neu : {alt + 1, alt - 1}) {
        persontest::Type(QString::number(neu));
        persontest::Key(Qt::Key_Return);
        Turns();
        genommen = !state::Gesetzt(Editierung().WertUngueltig);
        if (genommen) break;
        EXPECT_EQ(E().Statuszeile.Caption(), T(19, 6));
        persontest::Key(Qt::Key_Escape);
        Turns();
    }
    ASSERT_TRUE(genommen) << "row " << zeile << " took neither value";
    Klick(E().WriteMaschine);
    ASSERT_EQ(E().Statuszeile.Caption(), T(21, 6));

    Klick(E().Abbruch);
    EXPECT_FALSE(E().Visible());
    ASSERT_TRUE(Wahl().Visible());
    const std::vector<ui::Form*> vorne = A().App().FormsInZOrder();
    ASSERT_FALSE(vorne.empty());
    EXPECT_EQ(vorne.front()->Name(), Wahl().Name()) << "the selection is in front";
    EXPECT_EQ(A().App().ActiveForm(), &Wahl());
    EXPECT_TRUE(Widget(Wahl().ok) != nullptr && Widget(Wahl().ok)->window()->isVisible());
}

// The selection opened on the connected machine shows its machine type whole in the closed list
// (the hybrid module's name is longer than the design's list), and the machine's picture inside
// the window.
TEST_P(ModuleEditorViewTest, TheSelectionShowsTheMachineTypeWholeAndItsPictureInside) {
    Verbinden();
    ASSERT_FALSE(HasFatalFailure());
    MeldungenQuittieren();
    Wahl().Show();
    Turns();
    auto* liste = qobject_cast<QComboBox*>(Widget(Wahl().Maschinentyp));
    ASSERT_NE(liste, nullptr);
    ASSERT_FALSE(liste->currentText().isEmpty()) << "the connected machine's type is chosen";
    QStyleOptionComboBox option;
    option.initFrom(liste);
    const int feld =
        liste->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, liste)
            .width();
    EXPECT_GE(feld, QFontMetrics(liste->font()).horizontalAdvance(liste->currentText()))
        << liste->currentText().toStdString();
    const QWidget* bild = Widget(Wahl().DisplayMaschine);
    ASSERT_NE(bild, nullptr);
    const QWidget* innen = bild->parentWidget();
    EXPECT_TRUE(innen->rect().contains(bild->geometry()))
        << "picture at " << bild->x() << ", " << bild->y() << " in " << innen->width() << " px";
}

INSTANTIATE_TEST_SUITE_P(Editors, ModuleEditorViewTest,
                         ::testing::Values(Modulfall{"hybrid module", sim::Family::HybridModule, 50,
                                                     5, testsupport::Leitungen::NurErsteBibliothek},
                                           Modulfall{"STM32 head", sim::Family::Stm32Head, 150, 1,
                                                     testsupport::Leitungen::BeideBibliotheken}),
                         testsupport::FallName());

}  // namespace
