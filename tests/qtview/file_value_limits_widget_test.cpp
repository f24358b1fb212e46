// The standard editor through its widgets, opened through its menu: a value file with values
// outside their rows' limits chosen in the chooser; the box names the rows and the grid paints
// their value cells yellow; "in Maschine schreiben" asks first, Return takes the focused default
// No and the machine hears no write; asked again, a click on Ja sends the file's values.
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "parameter/frm_parameter_auswahl.h"
#include "parameter/frm_parameter_modul.h"
#include "person_input.h"
#include "qtview/convert.h"
#include "shell/frm_file_save_open.h"
#include "shell/frm_meldung.h"
#include "state/programm.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;
namespace fs = std::filesystem;

constexpr std::uint8_t kAntrieb = 1;
// Betriebsstunden 24445 h (max 2000) in rows 16 and 17, Richtungswechsel 104 (max 1).
constexpr int kStunden = 16, kRichtung = 23;

// The share of a grid cell's pixels (its lines left out) painted in `farbe`.
double Anteil(QWidget& widget, const ui::FlexGrid& grid, int zeile, int spalte, ui::Color farbe) {
    const QImage bild = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint mitte = persontest::CellPoint(grid, zeile, spalte);
    const int halbBreit = qtview::Px(grid.ColWidth(spalte)) / 2 - 2;
    const int halbHoch = qtview::Px(grid.RowHeight(zeile)) / 2 - 2;
    const QRgb soll = qtview::ToQColor(farbe).rgb();
    int treffer = 0, alle = 0;
    for (int x = mitte.x() - halbBreit; x <= mitte.x() + halbBreit; ++x)
        for (int y = mitte.y() - halbHoch; y <= mitte.y() + halbHoch; ++y, ++alle)
            treffer += bild.pixel(x, y) == soll;
    return alle == 0 ? 0 : static_cast<double>(treffer) / alle;
}

TEST(FileValueLimitsWidgetTest, TheMarkedRowsShowAndTheWriteAsksWithNoAsItsDefault) {
    WidgetRig rig(sim::Family::Standard, 0);
    ASSERT_TRUE(rig.Connect(0));
    auto& wahl = rig.Window<parameter::frmparameter_auswahl>();
    auto& e = rig.Window<parameter::frmparameter_modul>();
    auto& waehler = rig.Window<shell::File_SaveOpen>();
    auto& box = rig.Window<shell::frmMeldung>();
    const auto boxZeigt = [&](const std::string& anfang) {
        return box.Visible() && box.Labelmeldung.Caption().starts_with(anfang);
    };
    // The drive module's entry of the selection list.
    const auto antrieb = [&] {
        for (int i = 0; i < wahl.Modultyp.ListCount(); ++i)
            if (rig.P().auswahl.ModulTypZuordnung[static_cast<std::size_t>(i)] == kAntrieb)
                return i;
        return -1;
    };

    // The machine's block with three values outside their limits, beside the default file.
    const auto dateiLegen = [&] {
        platform::Bytes block = rig.Machine().Module(kAntrieb).Read8(0, 32);
        block[kStunden] = 0x7D;
        block[kStunden + 1] = 0x5F;
        block[kRichtung] = 104;
        block[24] = 132;
        for (const auto& f : fs::recursive_directory_iterator(rig.Home().path()))
            if (f.path().filename() == "standard.fahr")
                std::ofstream(f.path().parent_path() / "grenzen.fahr", std::ios::binary)
                    .write(reinterpret_cast<const char*>(block.data()), 32);
    };
    std::string gelesen;
    rig.Plan({
        {[&] { return wahl.Visible() && rig.Clickable(wahl.Modultyp) && antrieb() >= 0; },
         [&] { rig.ChooseItem(wahl.Modultyp, antrieb()); }},
        {[&] { return rig.Clickable(wahl.ok); }, [&] { rig.Click(wahl.ok); }},
        // The first opening makes the default file after its notice.
        {[&] { return boxZeigt(rig.Text(16, 6)); }, [&] { rig.CloseWindow(box); }},
        {[&] { return rig.Shows(e.Statuszeile) == rig.Text(18, 6) && rig.Clickable(e.ReadDatei); },
         [&] {
             dateiLegen();
             rig.Click(e.ReadDatei);
         }},
        {[&] {
             for (const auto& d : waehler.Dateiliste())
                 if (d.name == "grenzen")
                     return waehler.Visible() && rig.Clickable(waehler.filelist);
             return false;
         },
         [&] {
             const auto& liste = waehler.Dateiliste();
             for (std::size_t i = 0; i < liste.size(); ++i)
                 if (liste[i].name == "grenzen")
                     rig.ClickCell(waehler.filelist, static_cast<int>(i) + 1, 0);
         }},
        {[&] { return !waehler.DateiNeu.Text().empty() && rig.Clickable(waehler.CmdSaveOpen); },
         [&] { rig.Click(waehler.CmdSaveOpen); }},
        {[&] { return boxZeigt(rig.Text(48, 6)) && rig.Clickable(box.Button[0]); },
         [&] {
             gelesen = rig.Shows(box.Labelmeldung);
             rig.Click(box.Button[0]);
         }},
    });
    rig.ChooseMenu(rig.Main().mnumodparameter);
    ASSERT_TRUE(rig.Until([&] {
        return rig.PlanDone() && !box.Visible() && rig.Shows(e.Statuszeile) == rig.Text(49, 6);
    })) << "steps done: "
        << rig.StepsDone() << ", status " << rig.Shows(e.Statuszeile);
    EXPECT_NE(gelesen.find(e.Tabelle.TextMatrix(kStunden + 1, 1) + ": 24445"), std::string::npos)
        << gelesen;
    EXPECT_NE(gelesen.find(e.Tabelle.TextMatrix(kRichtung + 1, 1) + ": 104"), std::string::npos)
        << gelesen;

    // Painted: the marked value cells yellow, a row within its limits green as before.
    rig.Settle();
    QWidget& gitter = *rig.WidgetOf(e.Tabelle);
    for (int r : {kStunden, kRichtung, 24})
        EXPECT_GT(Anteil(gitter, e.Tabelle, r + 1, 10, parameter::Parametereditor::kGelb), 0.5)
            << "row " << r;
    EXPECT_GT(Anteil(gitter, e.Tabelle, 3, 10, parameter::Parametereditor::kHellgruen), 0.5);

    // Return on the question: the focused default button No; no write reaches the machine.
    rig.ClearReceived();
    const platform::Bytes vorher = rig.Machine().Module(kAntrieb).Read8(0, 33);
    int gesendetBeiFrage = -1;
    rig.Plan({{[&] { return boxZeigt(rig.Text(48, 6)) && rig.Clickable(box.Button[2]); },
               [&] {
                   gesendetBeiFrage =
                       static_cast<int>(rig.ReceivedOf(comm::KommandoSchreibenAnfrage).size());
                   rig.Key(Qt::Key_Return);
               }}});
    rig.Click(e.WriteMaschine);
    ASSERT_TRUE(rig.Until([&] {
        return rig.PlanDone() && !box.Visible() && rig.Shows(e.Statuszeile) == rig.Text(29, 6);
    })) << "status "
        << rig.Shows(e.Statuszeile);
    EXPECT_EQ(gesendetBeiFrage, 0);
    EXPECT_EQ(rig.ReceivedOf(comm::KommandoSchreibenAnfrage).size(), 0u) << rig.HeardCommands();
    EXPECT_EQ(rig.Machine().Module(kAntrieb).Read8(0, 33), vorher);

    // Asked again, Ja: the file's values go out.
    rig.Plan({{[&] { return boxZeigt(rig.Text(48, 6)) && rig.Clickable(box.Button[1]); },
               [&] { rig.Click(box.Button[1]); }}});
    rig.Click(e.WriteMaschine);
    ASSERT_TRUE(rig.Until([&] {
        return rig.PlanDone() && rig.Shows(e.Statuszeile) == rig.Text(21, 6);
    })) << "status "
        << rig.Shows(e.Statuszeile);
    const platform::Bytes nachher = rig.Machine().Module(kAntrieb).Read8(0, 32);
    EXPECT_EQ(nachher[kStunden], 0x7D);
    EXPECT_EQ(nachher[kStunden + 1], 0x5F);
    EXPECT_EQ(nachher[kRichtung], 104);
    rig.Settle();
    EXPECT_LT(Anteil(*rig.WidgetOf(e.Tabelle), e.Tabelle, kRichtung + 1, 10,
                     parameter::Parametereditor::kGelb),
              0.5)
        << "the machine holds them now";
}

}  // namespace
