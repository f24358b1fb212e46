// The sample images scripts/run lays out for a family load into the machine that machine-sim
// serves for the family by default: the download window takes the image and its run begins,
// with no "this firmware does not fit this controller".
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "firmware/single_controller/frm_kompakt_software_download.h"
#include "firmware/single_controller/frm_kompakt_text_download.h"
#include "firmware/stm32head/stm32_head_update.h"
#include "sim/identity.h"
#include "sim/sim_options.h"
#include "tests/firmware/download_rig.h"
#include "tests/support/case_names.h"

namespace {

constexpr int kBlockbefehl = 212;
constexpr int kBootModusAnfrage = 233;

// The options machine-sim gets from scripts/run for the family (and what follows "--").
sim::SimOptions SimOptionen(std::vector<std::string> argumente) {
    argumente.insert(argumente.begin(), {"--com", "1"});
    const sim::ParsedOptions geparst = sim::ParseSimOptions(argumente);
    if (!geparst.options) throw std::invalid_argument(geparst.error);
    return *geparst.options;
}

// The program with the samples laid out as scripts/run lays them, and the machine machine-sim
// makes of the same options, connected as a technician connects.
class BeispielRig : public testsupport::DownloadRig {
public:
    explicit BeispielRig(const sim::SimOptions& o) : DownloadRig(o.family, o.machineType) {
        sim::ApplyIdentificationOptions(o, M().State().identity);
        sim::ApplyBehaviourOptions(o, M());
        M().State().identity.route.quietMs = sim::kOneLineRouteQuietMs;
        const std::string befehl =
            std::string("python3 '") + ZORVIK_SOURCE_DIR +
            "/tools/make-firmware-samples/make_firmware_samples.py' --home '" +
            home.path().string() + "' " + std::string(sim::FamilyName(o.family)) + " >/dev/null";
        EXPECT_EQ(std::system(befehl.c_str()), 0);
    }

    void Verbinden(int position) {
        Haupt().VScroll.SetValue(position);
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitUntil([this] {
            return P().verbindung.Online == 1 && P().maschine.Maschinentyp != -1 &&
                   P().postfach.Kommando == 0;
        });
        M().ClearLogs();
    }
    // The index of the first file of the list whose name begins with `anfang`.
    static int Datei(const ui::ListBox& liste, const std::string& anfang) {
        for (int i = 0; i < liste.ListCount(); ++i)
            if (liste.List(i).rfind(anfang, 0) == 0) return i;
        return -1;
    }
};

// --- the compact controller's firmware and texts ------------------------------------------------

struct Kompaktfall {
    std::string name;
    bool texte;
    std::string datei;
    friend void PrintTo(const Kompaktfall& f, std::ostream* os) { *os << f.name; }
};

class CompactSampleTest : public ::testing::TestWithParam<Kompaktfall>, public BeispielRig {
public:
    CompactSampleTest() : BeispielRig(SimOptionen({"--family", "compact"})) {}

    firmware::Modulladefenster& F() {
        if (GetParam().texte) return A().Fenster<firmware::kompaktTextDownload>();
        return A().Fenster<firmware::kompaktSoftwareDownload>();
    }
};

TEST_P(CompactSampleTest, TheSampleLoadsIntoTheServedController) {
    Verbinden(2);
    F().Show();
    ASSERT_TRUE(F().UpdateFile.Enabled()) << F().Meldungsfenster.Caption();
    const int i = Datei(F().UpdateFile, GetParam().datei);
    ASSERT_GE(i, 0) << "the window offers no sample";
    F().UpdateFile.ClickItem(i);
    ASSERT_TRUE(F().start.Enabled()) << F().Meldungsfenster.Caption();
    std::vector<std::string> meldungen;
    loop.When([this] { return F().Meldungsrahmen.Visible() && F().MeldungOkButton.Visible(); },
              [&] {
                  meldungen.push_back(F().Meldungsfenster.Caption());
                  F().MeldungOkButton.ClickByUser();
              });
    F().start.ClickByUser();
    EXPECT_TRUE(meldungen.empty()) << meldungen.front();
    EXPECT_GT(Anzahl(kBlockbefehl), 0);
    EXPECT_EQ(F().StatusBar1.Panel("Spalte1").Text(), T(10, 7));
}

INSTANTIATE_TEST_SUITE_P(Served, CompactSampleTest,
                         ::testing::Values(Kompaktfall{"firmware", false,
                                                       "sample_firmware_18432.hex"},
                                           Kompaktfall{"texts", true, "sample_texte_8192.hex"}),
                         testsupport::FallName());

// --- the STM32 head ---------------------------------------------------------------------------

struct Kopffall {
    std::string name;
    std::vector<std::string> argumente;  // machine-sim's
    std::string bild;                    // the sample's name begins so
    friend void PrintTo(const Kopffall& f, std::ostream* os) { *os << f.name; }
};

class HeadSampleTest : public ::testing::TestWithParam<Kopffall>, public BeispielRig {
public:
    HeadSampleTest() : BeispielRig(SimOptionen(GetParam().argumente)) {}

    firmware::M_KopfSTM32_SoftwareUpdate& F() {
        return A().Fenster<firmware::M_KopfSTM32_SoftwareUpdate>();
    }
};

// The head's version rule lets the image go: the head is asked into its boot loader and the
// first block goes out (the run is then cancelled).
TEST_P(HeadSampleTest, TheSampleLoadsIntoTheServedHead) {
    Verbinden(0);
    F().Show();
    F().Maschinentyp.SelectItemByUser(0);  // the medium-range heads, the served type's
    const int i = Datei(F().UpdateFile, GetParam().bild);
    ASSERT_GE(i, 0) << "the window offers no sample";
    F().UpdateFile.ClickItem(i);
    ASSERT_TRUE(F().start.Enabled());
    std::vector<std::string> meldungen;
    bool gesendet = false;
    loop.When(
        [this] {
            return F().Meldungsrahmen.Visible() ||
                   F().Outputwindow.Text().find(T(29, 7)) != std::string::npos;
        },
        [&] {
            if (F().Meldungsrahmen.Visible()) {
                meldungen.push_back(F().Meldungsfenster.Caption());
                F().MeldungOkButton.ClickByUser();
                return;
            }
            gesendet = true;
            F().abbruch.ClickByUser();
        });
    F().start.ClickByUser();
    EXPECT_TRUE(meldungen.empty()) << meldungen.front();
    EXPECT_TRUE(gesendet);
    EXPECT_EQ(Anzahl(kBootModusAnfrage), 1);
}

INSTANTIATE_TEST_SUITE_P(Served, HeadSampleTest,
                         ::testing::Values(Kopffall{"later generation on its own route",
                                                    {"--family", "stm32head"},
                                                    "sample_kopf_v3_0"},
                                           Kopffall{"earlier generation on the serial route",
                                                    {"--family", "stm32head", "--no-route"},
                                                    "sample_kopf_v2_0"}),
                         testsupport::FallName());

}  // namespace
