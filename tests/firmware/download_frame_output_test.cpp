// The output window of the download frame: each line keeps the colour it was written in, from its
// first letter to its last, whatever the lines before it hold (umlauts and other letters of more
// than one byte) and however many lines follow it. The text itself is the lines joined by
// carriage returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/standard/frm_software_update.h"
#include "tests/firmware/download_rig.h"
#include "tests/firmware/output_lines.h"
#include "tests/support/case_names.h"

namespace {

using firmware::kBlau;
using firmware::kRot;
using testsupport::Ausgabezeile;

// A line of a run: a text of group 7 of the language file, or a literal one (index 0).
struct Laufzeile {
    int index;
    ui::Color farbe;
    const char* woertlich = "";
};

struct Zeilenfarbfall {
    const char* name;
    std::vector<Laufzeile> zeilen;
    // The window is laid out anew (a resize) before the line of this position: it empties,
    // and the lines after it start with a carriage return.
    int layoutVor = -1;
};
void PrintTo(const Zeilenfarbfall& f, std::ostream* os) { *os << f.name; }

const Zeilenfarbfall kZeilenfarbfaelle[] = {
    // Texts as a head run writes them; (52, 7) and (28, 7) hold umlauts in German.
    {"head run on a new type",
     {{26, kBlau}, {27, kBlau}, {29, kBlau}, {10, kBlau}, {27, kBlau}, {28, kRot}}},
    {"aborted run", {{27, kBlau}, {29, kBlau}, {9, kBlau}, {52, kRot}}},
    {"red before blue", {{52, kRot}, {52, kRot}, {10, kBlau}, {9, kBlau}}},
    // Letters of two bytes (Greek, Cyrillic, Polish) before and in the coloured lines.
    {"letters of other languages",
     {{0, kBlau, "Φόρτωση υλικολογισμικού σε εξέλιξη"},
      {0, kRot, "Загрузка прервана!"},
      {0, kBlau, "Wgrywanie zakończone pomyślnie"},
      {0, kRot, "Ładowanie przerwane – sterownik ma niepełny obraz"}}},
    {"a resize between the lines", {{52, kRot}, {9, kBlau}, {10, kBlau}, {52, kRot}}, 2},
};

class DownloadOutputLinesTest : public ::testing::TestWithParam<Zeilenfarbfall> {};

TEST_P(DownloadOutputLinesTest, EveryLineKeepsItsColourWholeAsLinesFollow) {
    testsupport::DownloadRig r;
    auto& f = r.A().Fenster<firmware::frmSoftwareUpdate>();
    f.Show();
    std::vector<Ausgabezeile> erwartet;
    std::string text;
    for (std::size_t i = 0; i < GetParam().zeilen.size(); ++i) {
        const Laufzeile& z = GetParam().zeilen[i];
        if (static_cast<int>(i) == GetParam().layoutVor) {
            f.Move(f.Left(), f.Top(), f.Width() - 300, f.Height());
            ASSERT_TRUE(f.Outputwindow.Text().empty()) << "the layout empties the window";
            erwartet.clear();
            text.clear();
            // What was written before the layout is not counted as empty: the next line starts
            // with its carriage return.
            erwartet.push_back({"", std::nullopt});
        }
        const std::string zeile = z.index != 0 ? r.T(z.index, 7) : z.woertlich;
        ASSERT_FALSE(zeile.empty());
        f.AusgabeZeile(zeile, z.farbe);
        text += (i == 0 ? "" : "\r") + zeile;
        erwartet.push_back({zeile, z.farbe});
        // The lines so far, each whole in its colour.
        EXPECT_EQ(testsupport::Ausgabezeilen(f.Outputwindow), erwartet) << "after line " << i;
    }
    EXPECT_EQ(f.Outputwindow.Text(), text) << "the text is the lines joined by carriage returns";
}

INSTANTIATE_TEST_SUITE_P(Runs, DownloadOutputLinesTest, ::testing::ValuesIn(kZeilenfarbfaelle),
                         testsupport::FallName());

}  // namespace
