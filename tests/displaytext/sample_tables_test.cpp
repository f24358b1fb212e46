// The SAMPLE display text tables that scripts/run --simulated-machine lays into the install
// tree: every table valid for its kind (length, closing bytes, Dravlon records), carrying
// "SAMPLE" and placeholders both valid and malformed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "displaytext/display_languages.h"
#include "displaytext/placeholders.h"
#include "displaytext/table_files.h"
#include "platform/host_files.h"
#include "tests/platform/temp_folder.h"

namespace sample_tables_test {

namespace fs = std::filesystem;
using displaytext::Bytes;
using displaytext::Tabellenart;

struct Beispiel {
    fs::path datei;
    Tabellenart art;
};

// The length is tested first, so a table of fewer than six bytes gives false and is not read past
// its end.
bool BeginntMitSample(const Bytes& b) { return b.size() >= 6 && std::string(b.begin(), b.begin() + 6) == "SAMPLE"; }

TEST(SampleDisplayTablesTest, EveryTableIsValidForItsKind) {
    TempFolder home;
    // The tables come from the generator script itself, written into a temporary home. Both paths
    // are quoted for the shell so that blanks in them do no harm.
    const std::string befehl = std::string("python3 '") + ZORVIK_SOURCE_DIR +
                               "/tools/make-firmware-samples/make_firmware_samples.py' --home '" +
                               home.path().string() + "' standard stm32head hybridmodule dravlon";
    // Everything below reads what the script wrote, so a failed script ends the test here.
    ASSERT_EQ(std::system(befehl.c_str()), 0);
    const fs::path daten = home.path() / "drive_c" / "Quorvell" / "Zorvik_Service" / "maschinendaten";

    // The expected files are listed from the program's own language and group tables and not by
    // scanning the folder, so a file the script leaves out is reported when it is read.
    std::vector<Beispiel> beispiele;
    for (int s = 0; s < displaytext::kSprachenAnzahl; ++s) {
        const std::string code = displaytext::SpracheVon(s).code;
        for (const char* ordner : {"Modul_PIC18/tv260_470/display/pmtrac", "Modul_PIC18/tv260_470/display/dozodoz",
                                   "Modul_PIC18/T330K/display", "Modul_PIC18/zw310_350/display",
                                   "Modul_PIC18/t470k/display/dozodoz"})
            beispiele.push_back({daten / ordner / ("display." + code), Tabellenart::Standardkopf});
        beispiele.push_back({daten / "Modul_STM32/ZW_Mediumrange/display/texte_2_16" / ("texte_2_16." + code),
                             Tabellenart::Textdisplay});
        for (const char* modell : {"T350K", "T24KL", "T470K"})
            beispiele.push_back({daten / "Modul_STM32" / modell / "display/texte" / ("texte." + code),
                                 Tabellenart::Grafikdisplay});
        beispiele.push_back({daten / "hybridmodul/Hybridmaschine_1/display" / ("display." + code),
                             Tabellenart::Hybridmodul});
    }
    for (const char* modell : {"t13n", "t13f", "t17f", "t19k", "t21f", "t310f"}) {
        // These two models use the 21-byte record kind and the extension .t_hex; the other four
        // use 17-byte records and .hex.
        const bool lang = std::string(modell) == "t21f" || std::string(modell) == "t310f";
        for (auto gruppe : {displaytext::Sprachgruppe::A, displaytext::Sprachgruppe::B})
            for (int pos = 0; pos < displaytext::kGruppenPositionen; ++pos) {
                const std::string name = std::string(displaytext::GruppenplatzVon(gruppe, pos).datei) +
                                         (lang ? ".t_hex" : ".hex");
                const fs::path ordner = daten / "dravlon" / modell /
                                        (gruppe == displaytext::Sprachgruppe::A ? "sprachgruppe_A" : "sprachgruppe_B");
                beispiele.push_back({ordner / name, lang ? Tabellenart::Dravlon21 : Tabellenart::Dravlon17});
                // Only group A has a second set in a CAN subfolder, and each file there must equal
                // its counterpart byte for byte.
                if (gruppe == displaytext::Sprachgruppe::A) {
                    EXPECT_EQ(platform::ReadFileBytes(ordner / "CAN" / name).value,
                              platform::ReadFileBytes(ordner / name).value) << name;
                }
            }
    }

    // Collected over all tables: no single table has to hold both a valid and a malformed
    // placeholder, but the set as a whole must.
    bool gueltig = false, fehlerhaft = false;
    for (const Beispiel& b : beispiele) {
        const auto gelesen = platform::ReadFileBytes(b.datei);
        ASSERT_TRUE(gelesen.ok()) << b.datei;
        const Bytes& t = gelesen.value;
        const auto& form = displaytext::FormVon(b.art);
        EXPECT_TRUE(BeginntMitSample(t)) << b.datei;
        state::Anzeigetabelle tabelle{};
        const auto z = displaytext::InTabelle(form, t, tabelle);
        // The length checked here follows from the record length, not from form.laenge. 2100 bytes
        // are exactly 100 records of 21, while 2048 is no multiple of 17: 120 records take 2040
        // and 8 bytes remain.
        if (form.dravlon) {
            // The length fits the text download's language slot.
            EXPECT_EQ(t.size(), form.satzlaenge == 17 ? 2048u : 2100u) << b.datei;
            // Reading into the table and writing back must give the same bytes, including those
            // that belong to no message.
            EXPECT_EQ(displaytext::AusTabelle(form, tabelle, t), t) << b.datei;
            EXPECT_GT(z.meldungAnzahl, 0) << b.datei;
            // At least one record must be something other than a message, so the reader's
            // distinction between the two is put to use.
            EXPECT_LT(z.meldungAnzahl, z.satzAnzahl) << b.datei;
            for (int r = 0; r < z.satzAnzahl; ++r)
                ASSERT_EQ(t[static_cast<std::size_t>((r + 1) * form.satzlaenge - 1)], 0x00) << b.datei;
            continue;
        }
        ASSERT_EQ(t.size(), form.laenge) << b.datei;
        // The editor writes such a table back unchanged.
        EXPECT_EQ(displaytext::AusTabelle(form, tabelle, t), t) << b.datei;
        // Kinds without placeholders are done after the length and round-trip checks; colouring
        // their lines would say nothing.
        if (!form.platzhalter) continue;
        for (int m = 0; m < form.meldungen; ++m)
            for (int j = 0; j < form.zeilenProMeldung; ++j) {
                std::array<std::uint8_t, 16> zeile{};
                for (std::size_t k = 0; k < 16; ++k)
                    zeile[k] = tabelle[k][static_cast<std::size_t>(j)][static_cast<std::size_t>(m)];
                for (auto f : displaytext::ZeileFaerben(zeile)) {
                    gueltig |= f == displaytext::Zellfarbe::Platzhalter;
                    fehlerhaft |= f == displaytext::Zellfarbe::Fehler;
                }
            }
    }
    EXPECT_TRUE(gueltig);
    EXPECT_TRUE(fehlerhaft);
}

}  // namespace sample_tables_test
