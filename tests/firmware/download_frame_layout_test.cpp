// The download windows laid out as they open, a target chosen: a title from the language file,
// the target's picture, and no control lies over another (the
// machine picture over the output window hid the start of its lines, a window's option frame
// over the picture hid both, the output window ran under the file list). The message panel,
// which covers the window on purpose, and the frame lines along the edges are left out.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "shell/frm_service.h"
#include "tests/firmware/download_rig.h"
#include "tests/firmware/download_window_names.h"
#include "ui/basic_controls.h"
#include "ui/list_controls.h"
#include "ui/picture_controls.h"

namespace {

using testsupport::kDownloadfensterNamen;

struct Flaeche {
    std::string name;
    ui::Twips links, oben, rechts, unten;
};

bool Ueberdecken(const Flaeche& a, const Flaeche& b) {
    return a.links < b.rechts && b.links < a.rechts && a.oben < b.unten && b.oben < a.unten;
}

std::ostream& operator<<(std::ostream& os, const Flaeche& f) {
    return os << f.name << " (" << f.links << ", " << f.oben << ")-(" << f.rechts << ", " << f.unten
              << ")";
}

// The visible controls that lie in the window itself, in twips of its client area.
std::vector<Flaeche> Flaechen(const ui::Form& fenster) {
    std::vector<Flaeche> flaechen;
    for (const ui::Control* c : fenster.Controls()) {
        using K = ui::ControlKind;
        if (c->Container() != nullptr || !c->Visible() || c->Width() <= 0 || c->Height() <= 0)
            continue;
        const bool ohneFlaeche =
            c->Kind() == K::Timer || c->Kind() == K::Menu || c->Kind() == K::CommonDialog;
        if (ohneFlaeche || c->Kind() == K::Line || c->Kind() == K::StatusBar ||
            c->Name() == "Meldungsrahmen")
            continue;
        std::string name = c->Name();
        if (c->Index() >= 0) name += "(" + std::to_string(c->Index()) + ")";
        flaechen.push_back(
            {name, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()});
    }
    return flaechen;
}

class DownloadLayoutTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DownloadLayoutTest, ShowsItsTitleItsPictureAndNoControlOverAnother) {
    testsupport::DownloadRig r;
    r.A().Fenster<shell::frmService>().mnuofflinemode_Click();
    ASSERT_TRUE(r.A().Verzeichnis().Zeigen(GetParam(), ui::ShowMode::Modeless));
    ui::Form* fenster = nullptr;
    for (ui::Form* f : r.app.Forms())
        if (f->Name() == GetParam()) fenster = f;
    ASSERT_NE(fenster, nullptr);
    ASSERT_TRUE(fenster->Visible());
    // A target chosen shows the file list and the output window.
    if (auto* art = dynamic_cast<ui::CheckBox*>(fenster->FindControl("TypServmodulNoCan"))) {
        art->ClickByUser();
    } else if (auto* liste = dynamic_cast<ui::ComboBox*>(fenster->FindControl("Maschinentyp"));
               liste != nullptr && liste->ListIndex() < 0 && liste->ListCount() > 0) {
        liste->SelectItemByUser(0);
    }
    const ui::Control* ausgabe = fenster->FindControl("Outputwindow");
    ASSERT_NE(ausgabe, nullptr);
    ASSERT_TRUE(ausgabe->Visible());
    // The chosen target's picture over its mask (both must be found).
    const auto* bild = dynamic_cast<const ui::PictureBox*>(fenster->FindControl("DisplayMaschine"));
    ASSERT_NE(bild, nullptr);
    EXPECT_EQ(bild->PaintOps().size(), 2u);

    // The title a person reads is the window's caption, never the name the code knows it by.
    EXPECT_NE(fenster->Caption(), GetParam());
    EXPECT_FALSE(fenster->Caption().empty());

    const std::vector<Flaeche> flaechen = Flaechen(*fenster);
    for (std::size_t i = 0; i < flaechen.size(); ++i) {
        for (std::size_t j = i + 1; j < flaechen.size(); ++j)
            EXPECT_FALSE(Ueberdecken(flaechen[i], flaechen[j]))
                << flaechen[i] << " and " << flaechen[j];
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DownloadLayoutTest, ::testing::ValuesIn(kDownloadfensterNamen),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
