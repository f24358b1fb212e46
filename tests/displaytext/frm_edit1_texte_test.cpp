// The display-text editor's grid window on the Standardkopf, Textdisplay and Grafikdisplay
// tables: the table beside its reference, the placeholder colours, the German keys, saving in
// place and under a new name, and the missing tables.
#include <gtest/gtest.h>

#include "displaytext/key_map.h"
#include "tests/displaytext/text_editor_rig.h"
#include "ui/request.h"

namespace frm_edit1_texte_test {

using texteditortest::Bytes;
using texteditortest::Muster;
using texteditortest::TexteditorRig;

// Checks how display-text tables on disk turn into grid cells and back. A test lays files with
// Legen, opens the editor through Oeffnen with a model and a language index, works on it inside
// the callback, and can read the files back with Lesen afterwards. On the two-line displays a
// table line takes 17 bytes, 16 characters and one trailing byte, so grid row r and column c show
// byte (r - 1) * 17 + (c - 2). EditTabelle holds the same cell under character, line and message,
// counted from 0.
constexpr ui::Color kGruenZelle = ui::Rgb(0, 255, 0);
constexpr ui::Color kRotZelle = ui::Rgb(255, 0, 0);
constexpr ui::Color kGelbZelle = ui::Rgb(255, 255, 0);
const char* const kFranz = "Modul_PIC18/T330K/display/display.franz";
const char* const kDsch = "Modul_PIC18/T330K/display/display.dsch";

class StandardTextEditorTest : public ::testing::Test, public TexteditorRig {
public:
    // The French T330K table: "@05" opens line 1 of message 1, "@99" line 2.
    Bytes Tabelle() {
        Bytes t = Muster(8192, 1);
        for (std::size_t i = 0; i < 3; ++i) {
            t[i] = static_cast<std::uint8_t>("@05"[i]);
            t[17 + i] = static_cast<std::uint8_t>("@99"[i]);
        }
        return t;
    }
    displaytext::frmEdit1Texte& R() { return Raster(); }
    ui::FlexGrid& Neu() { return Raster().msflexNeuTexte; }
    void Cursor(int zeile, int spalte) {
        Neu().SetRow(zeile);
        Neu().SetCol(spalte);
    }
    ui::Color Farbe(int zeile, int spalte) { return Neu().Cell(zeile, spalte).back.value_or(0); }
};

TEST_F(StandardTextEditorTest, ShowsTheTableBesideItsReferenceAndSavesATypedCharacter) {
    const Bytes tabelle = Tabelle();
    Legen(kFranz, tabelle);
    Legen(kDsch, Muster(8192, 2));
    Oeffnen(1, 2, [&] {
        // One header row and 480 lines, two for each of 240 messages. They take 480 * 17 = 8160
        // bytes, and the last 32 bytes of the file are not shown.
        EXPECT_EQ(Neu().Rows(), 481);
        EXPECT_EQ(R().msflexQuellTexte.Rows(), 481);
        EXPECT_EQ(Neu().TextMatrix(0, 0), T(1, 9));
        EXPECT_EQ(Neu().TextMatrix(0, 2), " 1");
        EXPECT_EQ(Neu().TextMatrix(1, 0), "M00 1");
        EXPECT_EQ(Neu().TextMatrix(2, 0), "");
        EXPECT_EQ(Neu().TextMatrix(2, 1), " 2");
        EXPECT_EQ(Neu().TextMatrix(19, 0), "M0 10");
        EXPECT_EQ(Neu().TextMatrix(199, 0), "M 100");
        EXPECT_EQ(Neu().TextMatrix(1, 2), "@");
        EXPECT_EQ(R().msflexQuellTexte.TextMatrix(480, 17), std::string(1, static_cast<char>(Muster(8192, 2)[8158])));
        // "@05" turns five cells green from the '@' on, columns 2 to 6, and column 7 is yellow
        // again; "@99" turns all 16 cells of its line red.
        for (int c = 2; c <= 6; ++c) EXPECT_EQ(Farbe(1, c), kGruenZelle) << c;
        EXPECT_EQ(Farbe(1, 7), kGelbZelle);
        for (int c = 2; c <= 17; ++c) EXPECT_EQ(Farbe(2, c), kRotZelle) << c;
        EXPECT_EQ(R().msflexQuellTexte.Cell(3, 5).fore.value_or(0), ui::Rgb(0, 0, 255));
        EXPECT_TRUE(Neu().Cell(3, 5).bold.value_or(false));
        EXPECT_TRUE(R().speichern.Enabled());
        EXPECT_FALSE(R().Meldung1.Visible());
        Cursor(1, 2);
        R().TasteGedrueckt('A', 0);
        EXPECT_EQ(Neu().TextMatrix(1, 2), "a");
        EXPECT_EQ(Farbe(1, 2), kGelbZelle);
        EXPECT_EQ(Neu().Col(), 3);
        R().speichern.ClickByUser();
        EXPECT_EQ(R().Statuszeile.Caption(), T(16, 10));
        EXPECT_TRUE(R().speichern_unter.Enabled());
    });
    const Bytes gespeichert = Lesen(kFranz);
    ASSERT_EQ(gespeichert.size(), 8192u);
    EXPECT_EQ(gespeichert[0], 'a');
    // Saving writes the trailing byte of each line as 0x00 whatever the file held before, so the
    // loop below skips offsets 16, 33 and so on.
    EXPECT_EQ(gespeichert[16], 0x00);
    for (std::size_t o = 1; o < 8160; ++o)
        if (o % 17 != 16) {
            ASSERT_EQ(gespeichert[o], tabelle[o]) << o;
        }
    EXPECT_EQ(Lesen(kDsch), Muster(8192, 2));
    Oeffnen(1, 2, [&] { EXPECT_EQ(Neu().TextMatrix(1, 2), "a"); });
}

TEST_F(StandardTextEditorTest, KeysStoreTheirBytesAndMoveTheCursor) {
    Legen(kFranz, Tabelle());
    Legen(kDsch, Muster(8192, 2));
    Oeffnen(1, 2, [&] {
        struct Fall {
            int taste, umschalt, zeichen;  // -1: nothing changes
        };
        // The shift state picks the character: '3' with shift stores 127, the code used for the
        // section sign, and key 222 alone stores 228, the small a-umlaut in Latin-1. Keys 186 and
        // 192 with shift, the capital U- and O-umlaut on a German keyboard, store nothing and
        // leave the cursor where it is.
        for (const Fall f : {Fall{'3', displaytext::kUmschalt, 127}, Fall{'Q', displaytext::kAltGr, '@'},
                             Fall{186, displaytext::kUmschalt, -1}, Fall{192, displaytext::kUmschalt, -1},
                             Fall{222, 0, 228}, Fall{'A', 2, -1},
                             Fall{ui::vk::kBack, displaytext::kUmschalt, -1},
                             Fall{ui::vk::kDelete, displaytext::kUmschalt, -1},
                             Fall{ui::vk::kDelete, displaytext::kAltGr, -1}}) {
            Cursor(3, 5);
            const std::string vorher = Neu().TextMatrix(3, 5);
            R().TasteGedrueckt(f.taste, f.umschalt);
            // Row 3 is the first line of message 2 and column 5 its fourth character, hence
            // [3][0][1]. The byte is compared because the grid can show a code as another sign,
            // 127 as a hollow square.
            const std::uint8_t byte = P().displaytext.EditTabelle[3][0][1];
            if (f.zeichen < 0) {
                EXPECT_EQ(Neu().TextMatrix(3, 5), vorher) << f.taste;
                EXPECT_EQ(Neu().Col(), 5) << f.taste;
            } else {
                EXPECT_EQ(byte, f.zeichen) << f.taste;
                EXPECT_EQ(Neu().Col(), 6) << f.taste;
            }
        }
        // A typed character goes through the German key that prints it.
        Neu().SetFocus();
        Cursor(5, 2);
        R().TypeText("\xC2\xA7@\xC3\x9C");  // "§@Ü"
        EXPECT_EQ(P().displaytext.EditTabelle[0][0][2], 127);
        EXPECT_EQ(Neu().TextMatrix(5, 2), "\u25A1");
        EXPECT_EQ(P().displaytext.EditTabelle[1][0][2], '@');
        // Two characters were taken from column 2 on; the capital U-umlaut was dropped without
        // moving the cursor.
        EXPECT_EQ(Neu().Col(), 4);
        // Backspace blanks and stays in column 2 of row 1; in row 2 it goes to row 1's end.
        Cursor(1, 2);
        R().TasteGedrueckt(ui::vk::kBack, 0);
        EXPECT_EQ(P().displaytext.EditTabelle[0][0][0], ' ');
        EXPECT_EQ(Neu().Row(), 1);
        EXPECT_EQ(Neu().Col(), 2);
        Cursor(2, 2);
        R().TasteGedrueckt(ui::vk::kBack, 0);
        EXPECT_EQ(Neu().Row(), 1);
        EXPECT_EQ(Neu().Col(), 17);
        // The last row keeps the cursor; the row before moves on and is coloured at once.
        Cursor(480, 17);
        R().TasteGedrueckt('X', displaytext::kUmschalt);
        EXPECT_EQ(Neu().Row(), 480);
        EXPECT_EQ(Neu().Col(), 17);
        Cursor(479, 2);
        R().TasteGedrueckt('Q', displaytext::kAltGr);
        R().TasteGedrueckt('0', 0);
        R().TasteGedrueckt('5', 0);
        EXPECT_EQ(Farbe(479, 2), kGelbZelle);
        // The blank typed in the last column wraps the cursor to row 480, and leaving row 479 this
        // way is what colours its "@05".
        Cursor(479, 17);
        R().TasteGedrueckt(' ', 0);
        EXPECT_EQ(Neu().Row(), 480);
        EXPECT_EQ(Neu().Col(), 2);
        for (int c = 2; c <= 6; ++c) EXPECT_EQ(Farbe(479, c), kGruenZelle) << c;
        // Leaving an edited row by the cursor colours it too.
        Cursor(7, 2);
        R().TasteGedrueckt('Q', displaytext::kAltGr);
        EXPECT_EQ(Farbe(7, 2), kGelbZelle);
        Cursor(9, 2);
        EXPECT_EQ(Farbe(7, 2), kRotZelle);
    });
}

TEST_F(StandardTextEditorTest, SaveAsSwitchesTheFileAndHoldsExactlyTheTable) {
    Legen(kFranz, Tabelle());
    Legen(kDsch, Muster(8192, 2));
    // With 9000 bytes this file is longer than the table: the save must cut it to 8192, or old
    // bytes would remain at its end.
    const auto laenger = Legen("kopie.franz", Muster(9000, 3));
    std::string antwort;
    app.SetRequestAnswerer([&](ui::Request& r) {
        // An empty antwort cancels the request. The callback holds the string by reference, so
        // each later assignment steers the next click.
        if (antwort.empty()) r.Cancel();
        else r.AcceptFile(antwort);
    });
    Oeffnen(1, 2, [&] {
        const std::string vorher = R().BearbeiteteDatei();
        R().speichern_unter.ClickByUser();  // cancelled
        EXPECT_EQ(R().BearbeiteteDatei(), vorher);
        EXPECT_EQ(Lesen("kopie.franz"), Muster(9000, 3));
        EXPECT_TRUE(R().speichern.Enabled());

        // The folder fehlt does not exist. The save fails without creating it, and the editor
        // stays on the old file with its buttons usable again.
        antwort = "C:\\Quorvell\\Zorvik_Service\\maschinendaten\\fehlt\\x.franz";
        R().speichern_unter.ClickByUser();
        EXPECT_EQ(R().Statuszeile.Caption(), T(5, 9));
        EXPECT_EQ(R().Statuszeile.BackColor(), ui::Rgb(255, 144, 128));
        EXPECT_EQ(R().BearbeiteteDatei(), vorher);
        EXPECT_TRUE(R().speichern.Enabled() && R().speichern_unter.Enabled() && R().Abbruch.Enabled());

        antwort = "C:\\Quorvell\\Zorvik_Service\\maschinendaten\\Modul_PIC18\\T330K\\display\\display.dsch";
        R().speichern_unter.ClickByUser();  // the reference is never written
        EXPECT_EQ(R().Statuszeile.Caption(), T(5, 9));

        antwort = "C:\\Quorvell\\Zorvik_Service\\maschinendaten\\kopie.franz";
        Cursor(1, 2);
        R().TasteGedrueckt('B', displaytext::kUmschalt);
        R().speichern_unter.ClickByUser();
        EXPECT_EQ(R().Statuszeile.Caption(), T(16, 10));
        EXPECT_EQ(R().BearbeiteteDatei(), antwort);
        // The cursor moved to column 3 after the 'B', so this character goes to offset 1, and the
        // plain save must write it to kopie.franz, the file now being edited.
        R().TasteGedrueckt('C', displaytext::kUmschalt);
        R().speichern.ClickByUser();
    });
    const Bytes kopie = platform::ReadFileBytes(laenger).value;
    ASSERT_EQ(kopie.size(), 8192u);
    EXPECT_EQ(kopie[0], 'B');
    EXPECT_EQ(kopie[1], 'C');
    EXPECT_EQ(Lesen(kFranz), Tabelle());
    EXPECT_EQ(Lesen(kDsch), Muster(8192, 2));
    EXPECT_FALSE(std::filesystem::exists(Daten() / "fehlt"));
}

TEST_F(StandardTextEditorTest, TheReferenceTableItselfIsSavedInPlace) {
    Legen(kDsch, Muster(8192, 2));
    // Language 1 is the reference language, so table and reference are the same file. Saving in
    // place is allowed here, although saving another table under that name is refused.
    Oeffnen(1, 1, [&] {
        Cursor(1, 2);
        R().TasteGedrueckt('B', displaytext::kUmschalt);
        R().speichern.ClickByUser();
        EXPECT_EQ(R().Statuszeile.Caption(), T(16, 10));
    });
    Bytes erwartet = Muster(8192, 2);
    erwartet[0] = 'B';
    for (std::size_t o = 16; o < 8160; o += 17) erwartet[o] = 0x00;
    for (std::size_t o = 8160; o < 8192; ++o) erwartet[o] = 0x00;
    EXPECT_EQ(Lesen(kDsch), erwartet);
}

TEST_F(StandardTextEditorTest, AMissingOrEmptyTableOrReferenceBlocksEditing) {
    struct Fall {
        bool tabelle, leer, referenz;
        bool meldung1;
    };
    for (const Fall f : {Fall{false, false, true, true}, Fall{true, true, true, true},
                         Fall{true, false, false, false}, Fall{true, false, true, false}}) {
        std::filesystem::remove_all(Daten() / "Modul_STM32");
        const char* tabelle = "Modul_STM32/T24KL/display/texte/texte.greek";
        const char* referenz = "Modul_STM32/T24KL/display/texte/texte.dsch";
        if (f.tabelle) Legen(tabelle, f.leer ? Bytes{} : Muster(2048, 4));
        // The reference gets content only when the table is missing or empty. In the last case
        // both files exist and the reference has 0 bytes, which must give the second message just
        // as a missing one does.
        if (f.referenz) Legen(referenz, f.tabelle && !f.leer ? Bytes{} : Muster(2048, 5));
        Oeffnen(6, 16, [&] {
            EXPECT_EQ(R().Meldung1.Visible(), f.meldung1);
            EXPECT_EQ(R().Meldung2.Visible(), !f.meldung1);
            EXPECT_EQ((f.meldung1 ? R().Meldung1 : R().Meldung2).Caption(), T(3, 9));
            EXPECT_FALSE(R().speichern.Enabled());
            EXPECT_FALSE(R().speichern_unter.Enabled());
            EXPECT_TRUE(R().Abbruch.Enabled());
        });
        // Opening removes an empty table, and the next line expects the same for an empty
        // reference.
        EXPECT_EQ(std::filesystem::exists(Daten() / tabelle), f.tabelle && !f.leer);
        EXPECT_EQ(std::filesystem::exists(Daten() / referenz), !f.tabelle || f.leer);
    }
}

TEST_F(StandardTextEditorTest, ATableTooLargeForTheEditorIsSaidSoAndKept) {
    const char* tabelle = "Modul_STM32/T24KL/display/texte/texte.greek";
    // One byte over the limit is the smallest size that is refused. It gets its own text, and
    // unlike an empty file it is not deleted.
    const Bytes gross = Muster(displaytext::kEditorHoechstgroesse + 1, 4);
    Legen(tabelle, gross);
    Legen("Modul_STM32/T24KL/display/texte/texte.dsch", Muster(2048, 5));
    Oeffnen(6, 16, [&] {
        EXPECT_TRUE(R().Meldung1.Visible());
        EXPECT_EQ(R().Meldung1.Caption(), T(6, 9));
        EXPECT_FALSE(R().speichern.Enabled());
    });
    EXPECT_EQ(Lesen(tabelle), gross);
}

TEST_F(StandardTextEditorTest, AGraphicDisplayTableHasOneLinePerMessage) {
    Legen("Modul_STM32/T350K/display/texte/texte.eng", Muster(2048, 6));
    Legen("Modul_STM32/T350K/display/texte/texte.dsch", Muster(2048, 7));
    Oeffnen(5, 0, [&] {
        // Here a line is 16 bytes with no trailing byte: 2048 / 16 = 128 messages plus the header
        // row, and row 128 starts at 127 * 16 = 2032. The line-number column has width 0, as there
        // is no second line to tell apart.
        EXPECT_EQ(Neu().Rows(), 129);
        EXPECT_EQ(Neu().ColWidth(1), 0);
        EXPECT_EQ(Neu().TextMatrix(9, 0), "M00 9");
        EXPECT_EQ(Neu().TextMatrix(128, 0), "M 128");
        EXPECT_EQ(Neu().TextMatrix(128, 2), std::string(1, static_cast<char>(Muster(2048, 6)[2032])));
    });
}

}  // namespace frm_edit1_texte_test
