// A single-controller editor that closes while its first opening's notice stands (no default
// file yet) or by an internal error in its handler: the main window gets its computer picture,
// its family bar and its tiles back, as after a normal close, and nothing of the opening goes
// out after the close. The Dravlon editor on the CAN route and the hybrid editor, against their
// simulated controllers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shell/handler_error_guard.h"
#include "tests/parameter/single_editor_rig.h"
#include "tests/support/case_names.h"
#include "ui/error.h"

namespace singletest {
namespace {

enum class Schluss {
    NachDemOeffnen,           // the editor opens, then its title bar (the reference)
    TitelleisteUnterHinweis,  // the title bar while the opening's notice stands
    FehlerUnterHinweis,       // an error in the editor's handler while the notice stands
    FehlerNachDemOeffnen,     // an error in the editor's handler once it is open
};
constexpr const char* kSchlussnamen[] = {"closed once open", "title bar under the notice",
                                         "error under the notice", "error once open"};

struct Editorart {
    const char* name;
    sim::Family familie;
    int typ;
    int hinweis;  // the first opening's notice: text (index, 6)
};
constexpr Editorart kDravlonEditor{"Dravlon", sim::Family::Dravlon, 30, 15};
constexpr Editorart kHybridEditor{"hybrid", sim::Family::Hybrid, 11, 16};

struct Schlussfall {
    Editorart art;
    Schluss schluss;
    friend void PrintTo(const Schlussfall& f, std::ostream* os) {
        *os << f.art.name << " " << kSchlussnamen[static_cast<int>(f.schluss)];
    }
};

class SingleEditorOpeningCloseTest : public ::testing::TestWithParam<Schlussfall> {};

// The reads a single controller's editor sends (8 and 16 bit, serial and library routes).
int Blocklesungen(const SingleRig& r) {
    return r.Anzahl(5) + r.Anzahl(7) + r.Anzahl(25) + r.Anzahl(29);
}

TEST_P(SingleEditorOpeningCloseTest, TheMainWindowGetsItsPictureFamilyBarAndTilesBack) {
    const Schlussfall& f = GetParam();
    SingleRig r(f.art.familie, f.art.typ);
    r.Verbinden();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    parameter::Einzeleditor& editor =
        f.art.familie == sim::Family::Dravlon
            ? static_cast<parameter::Einzeleditor&>(r.A().Fenster<parameter::DravlonParameter>())
            : r.A().Fenster<parameter::hybridParameter>();
    std::ostringstream fehlerausgabe;
    shell::Fehlerwaechter waechter(r.A(), fehlerausgabe);
    const std::string fehlertext = r.T(62, 1) + " " + editor.Name() + ":";
    bool fehlerGemeldet = false;
    r.loop.When(
        [&] { return r.A().Erstellt<shell::frmMeldung>() && r.Box().Visible() &&
                     r.Box().Labelmeldung.Caption().rfind(fehlertext, 0) == 0; },
        [&] {
            fehlerGemeldet = true;
            r.Box().CloseByUser();
        });
    // A handler of the editor that fails, as the view delivers a click to it.
    const auto fehlerImEditor = [&] {
        r.loop.Post([&] {
            r.app.RunHandler(editor, [] {
                throw ui::Error(ui::error_number::kSubscriptOutOfRange, "Subscript out of range");
            });
        });
    };
    const std::string hinweis = r.T(f.art.hinweis, 6);
    int lesungenBeimSchluss = -1;
    bool abbruchUnterHinweis = true;
    r.loop.When([&] { return r.BoxZeigt(hinweis); },
                [&] {
                    lesungenBeimSchluss = Blocklesungen(r);
                    // Abbruch takes no click under the notice: its title bar or an error closes.
                    abbruchUnterHinweis = editor.Abbruch.Enabled();
                    switch (f.schluss) {
                        case Schluss::TitelleisteUnterHinweis: editor.CloseByUser(); break;
                        case Schluss::FehlerUnterHinweis: fehlerImEditor(); break;
                        default: r.Box().CloseByUser(); break;
                    }
                });
    r.Menue();
    r.loop.WaitFor(3000);
    ASSERT_GE(lesungenBeimSchluss, 0) << "the opening showed no notice";
    EXPECT_FALSE(abbruchUnterHinweis);
    if (f.schluss == Schluss::NachDemOeffnen || f.schluss == Schluss::FehlerNachDemOeffnen) {
        ASSERT_TRUE(editor.Visible());
        EXPECT_FALSE(r.Haupt().Frame_on_offline.Visible()) << "the open editor hides the frames";
        lesungenBeimSchluss = Blocklesungen(r);
        if (f.schluss == Schluss::NachDemOeffnen) {
            editor.CloseByUser();
        } else {
            fehlerImEditor();
        }
        r.loop.WaitFor(3000);
    }

    EXPECT_FALSE(editor.Visible());
    EXPECT_EQ(fehlerGemeldet,
              f.schluss == Schluss::FehlerUnterHinweis || f.schluss == Schluss::FehlerNachDemOeffnen);
    shell::frmService& h = r.Haupt();
    EXPECT_TRUE(h.DisplayComputer[0].EffectivelyVisible()) << "the computer picture";
    EXPECT_TRUE(h.VScroll.EffectivelyVisible()) << "the family bar";
    EXPECT_TRUE(h.Imagetool[0].EffectivelyVisible()) << "the tiles";
    EXPECT_EQ(Blocklesungen(r), lesungenBeimSchluss) << "a read went out after the close";
    EXPECT_EQ(r.P().verbindung.Online, 1);
    EXPECT_EQ(r.P().postfach.Beschaeftigt, kFalsch);

    // The menu opens the editor again and it reads.
    r.SchliessenWenn(hinweis);
    r.Menue();
    EXPECT_TRUE(editor.Visible());
    EXPECT_GT(Blocklesungen(r), lesungenBeimSchluss);
}

std::vector<Schlussfall> Schlussfaelle() {
    std::vector<Schlussfall> faelle;
    for (const Editorart& art : {kDravlonEditor, kHybridEditor})
        for (Schluss schluss : {Schluss::NachDemOeffnen, Schluss::TitelleisteUnterHinweis,
                                Schluss::FehlerUnterHinweis, Schluss::FehlerNachDemOeffnen})
            faelle.push_back({art, schluss});
    return faelle;
}

INSTANTIATE_TEST_SUITE_P(Editors, SingleEditorOpeningCloseTest,
                         ::testing::ValuesIn(Schlussfaelle()), testsupport::FallName());

}  // namespace
}  // namespace singletest
