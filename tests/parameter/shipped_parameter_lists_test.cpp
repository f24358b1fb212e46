// The parameter lists shipped in the install tree: every list in German and English passes
// each reader that reads it, with the normal and the supervisor counts, and keeps the content
// rules that the editors rely on.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parameter/parameter_list_reader.h"
#include "shell/text_file_reader.h"
#include "state/programm.h"
#include "tests/parameter/read_request.h"

namespace {

namespace fs = std::filesystem;
using parameter::Leseauftrag;
using parameter::Listenart;

// Holds a table of shipped parameter lists against three sets of rules: each configured reader
// accepts its list, rows and columns keep one shape in both languages, and certain rows have fixed
// types, limits and access. Listen() supplies the table, Pfad() turns an entry into a file path,
// and Dateisaetze() splits that file into records without the list reader, so a mistake in the
// reader cannot hide one in the data. A last test takes columns of default values and checks them
// with PrueftGrenzen() against the German files. The tests share no mutable state and can run in
// any order.
const fs::path kSprachen =
    fs::path(ZORVIK_SOURCE_DIR) / "data" / "drive_c" / "Quorvell" / "Zorvik_Service" / "language";

using parametertest::Auftrag;

// One shipped list with what the tests expect of it. `ordner` and `name` are path parts below
// "Parameterlisten", the name without its ".txt".
struct Parameterliste {
    std::string ordner;
    std::string name;
    std::vector<Leseauftrag> leser;  // every reader of the list, normal and supervisor counts
    // Zero-based number of the last row, so a file must hold letzteZeile + 1 records: 31 stands
    // for 32 rows. When a list gains or loses rows, this value has to follow.
    int letzteZeile;
};

// Adding an entry here puts a list under the reader, language and content tests at once. The
// default-value test names its files itself and does not use this table.
std::vector<Parameterliste> Listen() {
    const auto S = Listenart::Standard;
    const auto K5 = Listenart::KopfSTM32;
    const auto HM = Listenart::Hybridmodul;
    std::vector<Parameterliste> l;
    for (const char* n : {"systemparameter_tv260_470", "systemparameter_dorvanix",
                          "systemparameter_zw310_350", "systemparameter_t470k"}) {
        l.push_back({"Modul_PIC18", n, {Auftrag(S, 32)}, 31});
    }
    l.push_back({"Modul_PIC18", "betriebsparameter", {Auftrag(S, 1)}, 0});
    for (const char* n : {"fahrmodulparameter", "DozodozFahrmodulParameter", "cleanmodulparameter",
                          "hubmodulparameter", "zubehoermodulparameter"}) {
        // Three requests on one file of 264 rows: the 32-record ones must succeed although more
        // rows follow, and the 264-record one takes the file to its last row, 263.
        l.push_back({"module", n, {Auftrag(S, 32), Auftrag(K5, 32), Auftrag(K5, 264)}, 263});
    }
    for (const char* n : {"lademodulparameter", "servicemodulparameter"}) {
        l.push_back({"module", n, {Auftrag(S, 32)}, 31});
    }
    for (const char* n : {"DualPMFahrmodulParameter", "CleanmodulKonventionellParameter",
                          "LademodulDAV_Parameter"}) {
        l.push_back({"module", n, {Auftrag(K5, 32), Auftrag(K5, 264)}, 263});
    }
    // This list has a reader kind of its own, and its full count is 239, not 264, hence last row
    // 238.
    l.push_back(
        {"module",
         "LademodulTCE_Parameter",
         {Auftrag(Listenart::DravlonLademodul, 32), Auftrag(Listenart::DravlonLademodul, 239)},
         238});
    for (const char* n : {"T350K", "T470K", "T24KL", "MFM_Bat", "MFM"}) {
        l.push_back({"Modul_STM32",
                     std::string("Systemparameter_KopfCpuSTM32_") + n,
                     {Auftrag(K5, 264)},
                     263});
    }
    for (const char* n :
         {"Fahr", "Clean_Bat", "Hub_Bat", "Power", "Power_Diesel", "Power_LPG", "Clean", "Hub"}) {
        l.push_back(
            {"Mfm", std::string("MFM_Parameter_") + n, {Auftrag(K5, 32), Auftrag(K5, 140)}, 139});
    }
    l.push_back({"hybridmodul", "KopfModulMaschine1", {Auftrag(HM, 264)}, 263});
    l.push_back({"hybridmodul", "Hybridmodul", {Auftrag(HM, 32), Auftrag(HM, 139)}, 138});
    l.push_back({"hybridmodul", "FahrHybridmodul", {Auftrag(HM, 32), Auftrag(HM, 120)}, 119});
    l.push_back({"hybridmodul", "CleanHybridmodul", {Auftrag(HM, 32), Auftrag(HM, 120)}, 119});
    l.push_back({"hybridmodul", "servicemodulparameter", {Auftrag(HM, 32)}, 31});
    for (const char* n : {"Parameter_T23K", "Parameter_ZW23_17", "Parameter_ZW23_17KQaezt"}) {
        // The request carries no record count here, so the 78 rows are pinned only by the last row
        // number, 77.
        l.push_back({"Hybrid", n, {Auftrag(Listenart::Hybrid, 0)}, 77});
    }
    // The third argument is the area and the fourth the CRC count. The area equals the last row
    // number, 66, so the file holds 67 records; ContentRules expects that last row to be untyped.
    l.push_back({"Kompakt", "Parameter_TV1318", {Auftrag(Listenart::Kompakt, 0, 66, 32)}, 66});
    l.push_back({"Kompakt", "Parameter_TV1213", {Auftrag(Listenart::Kompakt, 0, 85, 42)}, 85});
    for (const char* n : {"T13N", "T13F", "T17F", "T19K", "T21F", "T310F"}) {
        const std::string name = std::string("Parameter_") + n;
        l.push_back({"Dravlon", name, {Auftrag(Listenart::Dravlon, 0)}, 237});
        // A "_CAN" list must load both with and without CAN wanted, while the plain list above is
        // read only without it. The name's ending also tells the column test to expect 14 fields.
        l.push_back({"Dravlon",
                     name + "_CAN",
                     {Auftrag(Listenart::Dravlon, 0, 0, 0, true), Auftrag(Listenart::Dravlon, 0)},
                     237});
    }
    l.push_back(
        {"Kompakt_STM32",
         "Parameter_TV1216",
         {Auftrag(Listenart::KompaktSTM32, 0), Auftrag(Listenart::KompaktSTM32, 0, 0, 0, true)},
         128});
    return l;
}

// `sprache` is the folder name of the language, "deutsch" or "englisch" in these tests. Nothing
// checks here that the file exists; the callers notice a missing one.
fs::path Pfad(const std::string& sprache, const Parameterliste& l) {
    return kSprachen / sprache / "Parameterlisten" / l.ordner / (l.name + ".txt");
}

// A record as the file holds it, read independently of the list reader.
struct Dateisatz {
    std::vector<std::string> text;  // fields as read
    // Converts on demand, so the raw text stays available for comparing the languages. `i` must be
    // below the number of fields in the record; the accessors below need up to 12 fields.
    long Zahl(std::size_t i) const { return static_cast<long>(shell::FeldZahl(text[i])); }
    int Zeile() const { return static_cast<int>(Zahl(0)); }
    int Typ() const { return static_cast<int>(Zahl(2)); }
    long Min() const { return Zahl(5); }
    long Max() const { return Zahl(6); }
    int Zugriff() const { return static_cast<int>(Zahl(7)); }
    long Offset() const { return Zahl(9); }
    long Schritt() const { return Zahl(10); }
    int Editierbar() const { return static_cast<int>(Zahl(11)); }
};

// Collects fields until the reader flags the end of a line, then stores them as one record. A file
// that cannot be opened gives an empty result, which the callers' size assertions turn into a
// failure. Fields after the last flagged line end are not returned.
std::vector<Dateisatz> Dateisaetze(const fs::path& pfad) {
    auto datei = shell::Textdatei::Oeffnen(pfad);
    std::vector<Dateisatz> s;
    if (!datei.ok()) return s;
    state::Dateizustand feld;
    Dateisatz satz;
    while (shell::TextdateiFeldLesen(datei.value, feld) == shell::Feldlesung::Gelesen) {
        satz.text.push_back(feld.FeldText);
        if (state::Gesetzt(feld.ZeilenEnde)) {
            s.push_back(satz);
            // Without this reset the next record would begin with the fields of the one before,
            // and its column numbers would be wrong.
            satz = {};
        }
    }
    return s;
}

TEST(ShippedParameterListsTest, EveryReaderTakesEveryList) {
    for (const Parameterliste& l : Listen()) {
        for (const char* sprache : {"deutsch", "englisch"}) {
            SCOPED_TRACE(Pfad(sprache, l).string());
            auto datei = shell::Textdatei::Oeffnen(Pfad(sprache, l));
            ASSERT_TRUE(datei.ok());
            for (const Leseauftrag& a : l.leser) {
                SCOPED_TRACE("records " + std::to_string(a.parameterAnzahl) +
                             (a.canGewuenscht ? " CAN" : ""));
                // The smallest permitted size depends on the reader kind, so it is checked for
                // each request and not once for each file.
                ASSERT_GE(datei.value.Laenge(), parameter::Regel(a.art).kleinsteDatei);
                // The file is opened once for several requests; without going back to the start,
                // the second reader would begin where the first one stopped.
                datei.value.ZumAnfang();
                // A fresh target for each request keeps lists and field state of an earlier read
                // from influencing the next result.
                auto p = std::make_unique<parametertest::Leseziel>();
                EXPECT_TRUE(parameter::Listenleser(datei.value, a, p->listen, p->datei).ok);
            }
        }
    }
}

TEST(ShippedParameterListsTest, OneRecordPerRowAndTheLanguagesDifferOnlyInTexts) {
    for (const Parameterliste& l : Listen()) {
        SCOPED_TRACE(l.name);
        const auto de = Dateisaetze(Pfad("deutsch", l));
        const auto en = Dateisaetze(Pfad("englisch", l));
        // Fatal on purpose: the loop below indexes both languages with the same row number, so the
        // sizes must agree first.
        ASSERT_EQ(de.size(), static_cast<std::size_t>(l.letzteZeile + 1));
        ASSERT_EQ(en.size(), de.size());
        // CAN lists and the Kompakt_STM32 list carry two more columns, 12 and 13; the others end
        // at column 11.
        const std::size_t felder =
            l.name.ends_with("_CAN") || l.ordner == "Kompakt_STM32" ? 14 : 12;
        for (std::size_t i = 0; i < de.size(); ++i) {
            ASSERT_EQ(de[i].text.size(), felder);
            // The row number written in the file must equal the record's position. ContentRules
            // and PrueftGrenzen address rows by position and depend on this.
            EXPECT_EQ(de[i].Zeile(), static_cast<int>(i));
            // Columns 1 and 3 are left out because they may differ between the languages. The
            // others are compared as text, so even a different spelling of the same number fails.
            for (std::size_t f : {0, 2, 4, 5, 6, 7, 8, 9, 10, 11})
                EXPECT_EQ(de[i].text[f], en[i].text[f]) << i;
            if (felder == 14) {
                EXPECT_EQ(de[i].text[12], en[i].text[12]);
                EXPECT_EQ(de[i].text[13], en[i].text[13]);
            }
        }
    }
}

TEST(ShippedParameterListsTest, ContentRules) {
    for (const Parameterliste& l : Listen()) {
        SCOPED_TRACE(l.name);
        const auto s = Dateisaetze(Pfad("deutsch", l));
        ASSERT_EQ(s.size(), static_cast<std::size_t>(l.letzteZeile + 1));
        auto typ = [&](int z) { return s[static_cast<std::size_t>(z)].Typ(); };
        for (std::size_t i = 0; i < s.size(); ++i) {
            const int t = s[i].Typ();
            // Number of rows a value occupies: types 3 and 4 take two, 5 and 6 take four, the rest
            // one. A type 3 in row 10 therefore needs type 0 in row 11, and a type 5 there needs
            // it in rows 11 to 13.
            const int breite = t == 3 || t == 4 ? 2 : t == 5 || t == 6 ? 4 : 1;
            // The hybrid controller's rows are words, and so are the rows of the hybrid
            // module's word area (from 64 on): each row holds a whole word.
            const bool wortzeile = l.ordner == "Hybrid" || (l.name == "Hybridmodul" && i >= 64);
            if (breite > 1 && !wortzeile) {
                for (int k = 1; k < breite; ++k) {
                    // Stops before typ() would index past the end when a wide value starts too
                    // close to the last row.
                    ASSERT_LT(i + k, s.size());
                    EXPECT_EQ(typ(static_cast<int>(i) + k), 0) << "row after a wide row " << i;
                }
                if (breite == 2) {
                    EXPECT_EQ(s[i].Offset(), 0) << "16-bit row " << i;
                }
            }
        }
        // Excludes the hybridmodul service list, which ends at row 31, and KopfModulMaschine1,
        // which is long enough but not held to the row 32 rule.
        const bool modulliste =
            l.ordner == "module" || l.ordner == "Mfm" ||
            (l.ordner == "hybridmodul" && l.letzteZeile > 32 && l.name != "KopfModulMaschine1");
        // Lists in "module" may end at row 31, as lademodulparameter does; the length check keeps
        // s[32] within the records.
        if (modulliste && l.letzteZeile >= 32) {
            EXPECT_EQ(s[32].Zugriff(), 3);
            EXPECT_EQ(s[32].Editierbar(), 0);
        }
        if (l.ordner == "Modul_PIC18" && l.name != "betriebsparameter") {
            EXPECT_EQ(s[0].Max(), 20);
            EXPECT_EQ(s[30].Editierbar(), 0);
            EXPECT_EQ(s[31].Editierbar(), 0);
            // Rows 24 to 29 carry no type, which fits the head defaults further down, where these
            // rows have no value.
            for (int z = 24; z <= 29; ++z) EXPECT_EQ(typ(z), 0);
        }
        if (l.name == "fahrmodulparameter" || l.name == "DualPMFahrmodulParameter") {
            // The limits must lie above the drive defaults used below, 125 for rows 6 and 7 and 70
            // for row 8, so that a value can still be raised from its default.
            EXPECT_GT(s[6].Max(), 125);
            EXPECT_GT(s[7].Max(), 125);
            EXPECT_GT(s[8].Max(), 70);
        }
        if (l.name == "DozodozFahrmodulParameter") {
            for (int z = 0; z < 32; ++z) {
                const bool getypt =
                    z == 0 || z == 1 || z == 2 || z == 15 || z == 25 || z == 27 || z == 28;
                // Compares in both directions: a listed row without a type fails, and so does an
                // unlisted row that has one.
                EXPECT_EQ(typ(z) != 0, getypt) << z;
            }
        }
        if (l.ordner == "Hybrid") {
            // A minimum of at least 1 keeps zero out of the permitted range of this row.
            EXPECT_GE(s[30].Min(), 1);
            EXPECT_EQ(s[16].Zugriff(), 3);
            EXPECT_EQ(s[16].Editierbar(), 0);
        }
        if (l.name == "Hybridmodul") {
            EXPECT_GE(s[94].Min(), 1);
        }
        if (l.ordner == "Kompakt") {
            EXPECT_EQ(typ(l.letzteZeile), 0);
        }
        if (l.ordner == "Dravlon") {
            for (int z = 176; z <= 191; ++z) EXPECT_NE(typ(z), 0) << z;
        }
    }
}

// --- built-in defaults lie within their rows' limits ---

using Spalte = std::vector<std::optional<int>>;  // by row; none: the row has no default

// Fills the column up to `laenge` with the value 0, not with "none", so the filled rows are
// checked too: Werte({}) demands that 0 be valid in each typed row of the first 32. A `laenge`
// below the number of values cuts the rest off.
Spalte Werte(std::initializer_list<int> w, int laenge = 32) {
    Spalte s(w.begin(), w.end());
    s.resize(static_cast<std::size_t>(laenge), 0);
    return s;
}

void PrueftGrenzen(const std::string& ordner, const std::string& name, const Spalte& d) {
    SCOPED_TRACE(name);
    const auto s =
        Dateisaetze(kSprachen / "deutsch" / "Parameterlisten" / ordner / (name + ".txt"));
    // The file may have more rows than the column; those beyond it are not checked. A failure
    // leaves only this helper, so the calls after it still run.
    ASSERT_GE(s.size(), d.size());
    for (std::size_t r = 0; r < d.size(); ++r) {
        const int t = s[r].Typ();
        // Untyped rows are skipped, among them the second row of a two-row value, which is counted
        // in with the row before it.
        if (t == 0 || !d[r]) continue;
        long wert = *d[r];
        // The row holds the low byte and the next row the high byte: 44 followed by 1 gives 44 +
        // 256 = 300. A next row that is missing or has no default counts as 0.
        if (t == 3 || t == 4) wert += 256L * (r + 1 < d.size() && d[r + 1] ? *d[r + 1] : 0);
        EXPECT_GE(wert, s[r].Min()) << "row " << r;
        EXPECT_LE(wert, s[r].Max()) << "row " << r;
        // A step below 1 sets no grid, and the guard also avoids a division by zero. The grid
        // starts at 0, not at the minimum: with step 10, 20 passes and 25 fails even if the
        // minimum is 5.
        if (s[r].Schritt() >= 1) {
            EXPECT_EQ(wert % s[r].Schritt(), 0) << "row " << r;
        }
    }
}

TEST(ShippedParameterListsTest, BuiltInDefaultsLieWithinTheLimits) {
    Spalte kopfA =
        Werte({0, 0, 0, 30, 180, 210, 155, 40, 1, 15, 40, 30, 50, 0, 0, 7, 0, 0, 0, 0, 0, 100, 18});
    // Rows 23 to 29 become "none" and are skipped, where the zeros filled in by Werte() would be
    // checked as defaults.
    for (int r = 23; r < 30; ++r) kopfA[static_cast<std::size_t>(r)].reset();
    kopfA[30] = 4;
    kopfA[31] = 4;
    Spalte kopfA1 = kopfA;
    // The dorvanix list takes the same defaults but for row 22, 12 in place of 18.
    kopfA1[22] = 12;
    Spalte kopfB =
        Werte({0, 2, 5, 0, 30, 180, 210, 155, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 12});
    for (int r = 24; r < 30; ++r) kopfB[static_cast<std::size_t>(r)].reset();
    kopfB[30] = 28;
    PrueftGrenzen("Modul_PIC18", "systemparameter_tv260_470", kopfA);
    PrueftGrenzen("Modul_PIC18", "systemparameter_t470k", kopfA);
    PrueftGrenzen("Modul_PIC18", "systemparameter_dorvanix", kopfA1);
    PrueftGrenzen("Modul_PIC18", "systemparameter_zw310_350", kopfB);
    PrueftGrenzen("Modul_PIC18", "betriebsparameter", Werte({0}, 1));

    // All 32 rows are given, so nothing is filled in. The same column is held against the module
    // list and the hybrid module's list.
    const Spalte fahr =
        Werte({100, 130, 168, 98, 50, 12, 125, 125, 70, 180, 0,   40,  45,  0,   0,   80,
               94,  0,   199, 3,  94, 0,  0,   1,   1,  255, 255, 255, 255, 255, 255, 255});
    Spalte asynchron = Werte({});
    asynchron[25] = 36;
    const Spalte clean1 =
        Werte({0, 0, 30, 0, 55, 1, 1, 1, 0, 0, 0, 30, 100, 100, 60, 1, 10, 100, 10, 40, 40, 4});
    // A second set for the same list, so its limits must admit both: row 4, for example, has to
    // allow 55 and 50.
    const Spalte clean2 =
        Werte({0, 0, 30, 0, 50, 0, 0, 0, 0, 0, 0, 30, 100, 0, 0, 0, 15, 0, 0, 40, 40, 4});
    const Spalte hub = Werte(
        {10, 10, 100, 20, 100, 20, 5, 100, 10, 100, 20, 100, 30, 10, 10, 10, 100, 10, 18, 18, 50});
    PrueftGrenzen("module", "fahrmodulparameter", fahr);
    PrueftGrenzen("module", "DozodozFahrmodulParameter", asynchron);
    PrueftGrenzen("module", "cleanmodulparameter", clean1);
    PrueftGrenzen("module", "cleanmodulparameter", clean2);
    PrueftGrenzen("module", "hubmodulparameter", hub);
    PrueftGrenzen("module", "zubehoermodulparameter", Werte({0, 1, 120, 35, 7}));
    PrueftGrenzen("module", "lademodulparameter", Werte({1, 24, 16, 15, 220, 5, 5}));
    PrueftGrenzen("module", "servicemodulparameter", Werte({}));

    // Covers rows 0 to 262 of a list with 264 rows; the last row has no entry here and stays
    // unchecked.
    Spalte kopfHybrid(263);
    for (std::size_t r = 0; r < kopfHybrid.size(); ++r) {
        const int halb = static_cast<int>(r / 2);
        // Half the row number, rounded to even: row 3 gives 1.5 and so 2, row 5 gives 2.5 and also
        // 2. The values run from 0 to 131, and each must fit its row's limits and step.
        kopfHybrid[r] = (r % 2 == 1 && halb % 2 == 1) ? halb + 1 : halb;  // half to the even one
    }
    PrueftGrenzen("hybridmodul", "KopfModulMaschine1", kopfHybrid);
    PrueftGrenzen("hybridmodul", "Hybridmodul", Werte({}));
    PrueftGrenzen("hybridmodul", "FahrHybridmodul", fahr);
    PrueftGrenzen("hybridmodul", "CleanHybridmodul", clean1);
    PrueftGrenzen("hybridmodul", "CleanHybridmodul", clean2);
    PrueftGrenzen("hybridmodul", "servicemodulparameter", Werte({}));

    PrueftGrenzen("Kompakt", "Parameter_TV1318",
                  Werte({10, 100, 45,  30,  12, 12, 15,  10, 110, 123, 130, 136, 140, 158, 7, 0,
                         84, 180, 185, 236, 10, 18, 216, 18, 72,  12,  27,  170, 10,  9,   0, 0}));
    // The length 42 must be passed along, since the default of 32 would drop the last ten values
    // unchecked. It equals the CRC count in this list's read request.
    PrueftGrenzen("Kompakt", "Parameter_TV1213",
                  Werte({9,  100, 60, 9,   100, 60,  10,  84,  64,  15, 23, 12,  70,  15,
                         15, 30,  10, 110, 125, 132, 137, 148, 158, 7,  0,  128, 182, 230,
                         10, 216, 18, 72,  12,  90,  176, 5,   9,   10, 13, 80,  60,  100},
                        42));
}

}  // namespace
