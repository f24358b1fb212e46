// The evaluation through its widgets: a supervisor opens it by its menu, names a record file in
// the open dialog, ticks a channel for the diagram and draws it, and prints the window; the
// tables show the file's records, the diagram its channel's colour, and the print lands in a
// PDF (no printer offscreen), which a box names; a file read after the print shows as tables.
#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diagnostics/evaluation_diagram.h"
#include "diagnostics/frm_messwertauswertung.h"
#include "qtview/form_window.h"
#include "shell/frm_meldung.h"
#include "tests/diagnostics/record_file_fixture.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;

// How many pixels of the picture have the colour.
int PixelsOf(const QImage& picture, ui::Color color) {
    const QRgb wanted = qRgb(ui::RedOf(color), ui::GreenOf(color), ui::BlueOf(color));
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) n += picture.pixel(x, y) == wanted;
    return n;
}

TEST(EvaluationWidgetTest, AFileIsReadDrawnAndPrinted) {
    WidgetRig rig(sim::Family::Standard);
    // Two channels of 40 records each.
    {
        std::ofstream file(rig.Home().path() / "drive_c" / "Quorvell" / "MwDatei_rig.txt",
                           std::ios::binary);
        file << diagnosticstest::Messwertdateitext(diagnosticstest::Verschraenkt({256, 257}, 40));
    }
    ASSERT_TRUE(rig.LogInAsSupervisor());
    auto& w = rig.Window<diagnostics::frmMesswertauswertung>();
    // The window asks for the file as soon as it stands.
    rig.Plan({{[&] { return rig.FileDialog() != nullptr; },
               [&] { rig.AnswerFileDialog("MwDatei_rig.txt"); }}});
    rig.ChooseMenu(rig.Main().mnuMesswertauswertung);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && rig.Clickable(w.MwTabelle[0]); }));
    EXPECT_EQ(rig.CellShows(w.MwTabelle[0], 1, 0), " 1");
    EXPECT_EQ(rig.CellShows(w.AuswerteTabelle[0], 0, 1), " 40");
    EXPECT_EQ(rig.CellShows(w.AuswerteTabelle[1], 0, 1), " 40");

    // The first channel ticked and drawn.
    rig.Click(w.AuswahlDiagramm[0]);
    ASSERT_TRUE(rig.Until([&] { return w.AuswahlDiagramm[0].Value() == 1; }));
    rig.Click(w.CommandDiag);
    ASSERT_TRUE(rig.Until([&] { return rig.Clickable(w.Diagramm); }));
    rig.Settle();
    QWidget* diagram = rig.WidgetOf(w.Diagramm);
    ASSERT_NE(diagram, nullptr);
    const QImage drawn = diagram->grab().toImage();
    const auto& colours = diagnostics::kKanalfarben[0];
    EXPECT_GT(PixelsOf(drawn, colours.positiv) + PixelsOf(drawn, colours.negativ), 20)
        << "the first channel's curve is not on screen";

    // Printed: the note before printing has no button and is closed by its title bar; the page
    // goes to a PDF, and a box with an ok button says where.
    auto& box = rig.Window<shell::frmMeldung>();
    std::string told;
    rig.Plan({{[&] { return box.Visible(); }, [&] { rig.CloseWindow(box); }},
              {[&] { return box.Visible() && rig.Clickable(box.Button[0]); },
               [&] {
                   told = rig.Shows(box.Labelmeldung);
                   rig.Click(box.Button[0]);
               }}});
    const std::size_t printsBefore = rig.View().PrintFiles().size();
    rig.Click(w.CommandDrucken);
    ASSERT_TRUE(rig.Until([&] {
        return rig.PlanDone() && !box.Visible() &&
               rig.View().PrintFiles().size() == printsBefore + 1;
    })) << "steps done: "
        << rig.StepsDone();
    const std::filesystem::path pdf = rig.View().PrintFiles().back();
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    EXPECT_NE(told.find("C:\\"), std::string::npos) << told;
    EXPECT_NE(told.find(pdf.filename().string()), std::string::npos) << told;

    // After the print the read is offered in the diagram view: another file read from there is
    // shown as tables under the window's own caption, the old diagram gone.
    {
        std::ofstream file(rig.Home().path() / "drive_c" / "Quorvell" / "MwDatei_neu.txt",
                           std::ios::binary);
        file << diagnosticstest::Messwertdateitext(diagnosticstest::Verschraenkt({258}, 10));
    }
    rig.Plan({{[&] { return rig.FileDialog() != nullptr; },
               [&] { rig.AnswerFileDialog("MwDatei_neu.txt"); }}});
    rig.Click(w.CommandReadTab);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && w.CommandReadTab.Enabled(); }));
    rig.Settle();
    EXPECT_FALSE(rig.Clickable(w.Diagramm));
    EXPECT_FALSE(rig.Clickable(w.CommandDrucken));
    EXPECT_TRUE(rig.Clickable(w.CommandDiag));
    EXPECT_EQ(rig.CellShows(w.AuswerteTabelle[0], 0, 1), " 10");
    EXPECT_FALSE(rig.Clickable(w.MwTabelle[1]));
    EXPECT_EQ(rig.View().WindowOf(w)->windowTitle().toStdString(),
              "Auswertung Messwertaufzeichnung");

    rig.CloseWindow(w);
    EXPECT_TRUE(rig.Until([&] { return !w.Loaded(); }));
    EXPECT_EQ(rig.OpenWindows(), std::vector<std::string>{});
}

}  // namespace
