// The Dravlon display-text editor's grid window: one row per record up to the first empty one,
// every cell yellow, the file's length and the records the grid does not show kept on saving.
#include <gtest/gtest.h>

#include "displaytext/key_map.h"
#include "tests/displaytext/text_editor_rig.h"

namespace dravlon_text_editor_test {

using texteditortest::Bytes;
using texteditortest::Muster;
using texteditortest::TexteditorRig;

// Each test lays files with Legen, works in the window inside the callback of DravlonOeffnen, and
// reads the saved bytes back with Lesen once that call has returned. The table files laid follow
// the arguments: model, group B or not, and language number.
class DravlonTextEditorTest : public ::testing::Test, public TexteditorRig {
public:
    displaytext::DravlonEdit1Texte& R() { return DravlonRaster(); }
    ui::FlexGrid& Neu() { return DravlonRaster().msflexNeuTexte; }
    void Cursor(int zeile, int spalte) {
        Neu().SetRow(zeile);
        Neu().SetCol(spalte);
    }
};

TEST_F(DravlonTextEditorTest, ShowsTheRecordsBeforeTheFirstEmptyOneAndKeepsTheRest) {
    Bytes datei = Muster(1700, 1);
    // Records 60 to 99 become FF throughout and so count as empty, which leaves 60 rows and the
    // header.
    for (std::size_t o = 60 * 17; o < 1700; ++o) datei[o] = 0xFF;
    Legen("dravlon/t13n/sprachgruppe_A/02_A_F.hex", datei);
    Legen("dravlon/t13n/sprachgruppe_A/01_A_D.hex", Muster(1700, 2));
    DravlonOeffnen(0, false, 2, [&] {
        EXPECT_EQ(Neu().Rows(), 61);
        EXPECT_EQ(Neu().Cols(), 18);
        EXPECT_EQ(Neu().TextMatrix(1, 0), "M00 1");
        EXPECT_EQ(Neu().TextMatrix(60, 0), "M0 60");
        EXPECT_EQ(Neu().TextMatrix(1, 1), "");
        // A cell without a background of its own yields 0 here and fails the comparison with
        // yellow.
        EXPECT_EQ(Neu().Cell(60, 17).back.value_or(0), ui::Rgb(255, 255, 0));
        EXPECT_EQ(Neu().Cell(1, 2).back.value_or(0), ui::Rgb(255, 255, 0));
        // Column 0 holds the label and column 1 stays blank, so text byte k of a record stands in
        // column k + 2: column 17 is byte 15, the last before the closing byte 16. Typing there
        // moves on to column 2 of the next row.
        Cursor(1, 17);
        R().TasteGedrueckt('Q', displaytext::kAltGr);  // no colouring: stays yellow
        EXPECT_EQ(Neu().Cell(1, 17).back.value_or(0), ui::Rgb(255, 255, 0));
        EXPECT_EQ(Neu().Row(), 2);
        EXPECT_EQ(Neu().Col(), 2);
        // Backspace blanks the cell the cursor is on, here byte 17 of the file, and then steps
        // back; the @ in the cell it reaches survives.
        R().TasteGedrueckt(ui::vk::kBack, 0);
        EXPECT_EQ(Neu().Row(), 1);
        EXPECT_EQ(Neu().Col(), 17);
        // The last cell has no successor, so the cursor stays after the key is taken.
        Cursor(60, 17);
        R().TasteGedrueckt('X', displaytext::kUmschalt);
        EXPECT_EQ(Neu().Row(), 60);
        EXPECT_EQ(Neu().Col(), 17);
        R().speichern.ClickByUser();
        EXPECT_EQ(R().Statuszeile.Caption(), T(16, 10));
    });
    const Bytes neu = Lesen("dravlon/t13n/sprachgruppe_A/02_A_F.hex");
    ASSERT_EQ(neu.size(), 1700u);
    EXPECT_EQ(neu[15], '@');
    EXPECT_EQ(neu[17], ' ');
    EXPECT_EQ(neu[59 * 17 + 15], 'X');
    // The loop covers all 100 records: the hidden ones keep their FF text bytes, yet their closing
    // byte is set to 00 like the others.
    for (std::size_t r = 0; r < 100; ++r) {
        for (std::size_t k = 0; k < 16; ++k) {
            const std::size_t o = r * 17 + k;
            if (o != 15 && o != 17 && o != 59 * 17 + 15) {
                ASSERT_EQ(neu[o], datei[o]) << o;
            }
        }
        ASSERT_EQ(neu[r * 17 + 16], 0x00) << r;
    }
}

TEST_F(DravlonTextEditorTest, FilesKeepTheirLengthWhateverTheirRecords) {
    struct Fall {
        int modell;
        const char* datei;
        const char* referenz;
        std::size_t laenge;
        int zeilen;  // rows with the header
    };
    // 2101 bytes are 100 records of 21 and one byte over, so 101 rows with the header. The second
    // file has 300 records of 17, but the grid stops at 257, hence 258 rows.
    const Fall faelle[] = {
        {4, "dravlon/t21f/sprachgruppe_B/13_B_SLO.t_hex", "dravlon/t21f/sprachgruppe_B/01_B_D.t_hex",
         2101, 101},
        {3, "dravlon/t19k/sprachgruppe_B/13_B_SLO.hex", "dravlon/t19k/sprachgruppe_B/01_B_D.hex",
         300 * 17, 258},
    };
    for (const Fall& f : faelle) {
        const Bytes datei = Muster(f.laenge, 3);
        Legen(f.datei, datei);
        // The reference is far shorter than the edited file, so the row count can only come from
        // the latter.
        Legen(f.referenz, Muster(400, 4));
        DravlonOeffnen(f.modell, true, 13, [&] {
            EXPECT_EQ(Neu().Rows(), f.zeilen);
            if (f.modell == 4) {
                EXPECT_EQ(Neu().Cols(), 22);
                EXPECT_EQ(Neu().ColWidth(1), 0);
            }
            R().speichern.ClickByUser();
        });
        const Bytes neu = Lesen(f.datei);
        ASSERT_EQ(neu.size(), f.laenge);
        const std::size_t R = f.modell == 4 ? 21 : 17;
        for (std::size_t o = 0; o < f.laenge; ++o) {
            const std::size_t r = o / R;
            // Closing bytes are set to 00 only in the first 257 records; later ones come back
            // unchanged. A remainder too short for a record, byte 2100 of the first file, is
            // written as 00.
            const bool abschluss = o % R == R - 1 && r < 257;
            const bool rest = o >= (f.laenge / R) * R;
            ASSERT_EQ(neu[o], abschluss || rest ? 0x00 : datei[o]) << o;
        }
    }
}

TEST_F(DravlonTextEditorTest, AnEmptyFirstRecordShowsTheHeaderOnlyAndStillSaves) {
    // Zeros make the first record empty just as FF does, and the filled records behind it must not
    // appear. Their closing bytes are already 00, so saving has to give back the identical file.
    Bytes datei(17 * 10, 0x00);
    for (std::size_t o = 17; o < datei.size(); ++o) datei[o] = o % 17 == 16 ? 0x00 : 'k';
    Legen("dravlon/t17f/sprachgruppe_A/00_A_GB.hex", datei);
    Legen("dravlon/t17f/sprachgruppe_A/01_A_D.hex", Muster(170, 5));
    DravlonOeffnen(2, false, 0, [&] {
        EXPECT_EQ(Neu().Rows(), 1);
        // With no record row to write to, the key must change nothing.
        R().TasteGedrueckt('A', 0);
        ASSERT_TRUE(R().speichern.Enabled());
        R().speichern.ClickByUser();
        EXPECT_EQ(R().Statuszeile.Caption(), T(16, 10));
    });
    EXPECT_EQ(Lesen("dravlon/t17f/sprachgruppe_A/00_A_GB.hex"), datei);
}

TEST_F(DravlonTextEditorTest, TheReferenceTableItselfIsSavedInPlace) {
    Bytes datei(17 * 10, 'k');
    for (std::size_t o = 16; o < datei.size(); o += 17) datei[o] = 0x00;
    Legen("dravlon/t17f/sprachgruppe_A/01_A_D.hex", datei);
    // Language 1 is the reference table, so one file serves both roles. The cursor is not set
    // here: the window opens on the first text cell, and the A lands in byte 0.
    DravlonOeffnen(2, false, 1, [&] {
        R().TasteGedrueckt('A', displaytext::kUmschalt);
        R().speichern.ClickByUser();
        EXPECT_EQ(R().Statuszeile.Caption(), T(16, 10));
    });
    datei[0] = 'A';
    EXPECT_EQ(Lesen("dravlon/t17f/sprachgruppe_A/01_A_D.hex"), datei);
}

}  // namespace dravlon_text_editor_test
