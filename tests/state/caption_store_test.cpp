// The caption store: texts kept for windows that are not there yet, handed to listeners at
// once, and written into a form by control kind when it loads.
#include "state/caption_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/virtual_loop.h"
#include "ui/controls.h"
#include "ui/form_factory.h"

namespace {

using state::Beschriftungsspeicher;
using state::Caption;
using state::Fenstertitel;
using state::PanelTooltip;
using state::Tooltip;

// A form with a label, a button, an image array, a status bar and a menu, so each way of writing a
// text has a target. Its design texts differ from the stored ones, which lets a test tell whether
// a write arrived.
class Beispielfenster : public ui::Form {
public:
    explicit Beispielfenster(ui::App& app) : Form(app, "frmBeispiel") {}
    ui::Label LabelInfo{*this, "LabelInfo"};
    ui::CommandButton Abbruch{*this, "Abbruch"};
    ui::ControlArray<ui::Image> Imagetool{*this, "Imagetool"};
    ui::StatusBar sbrStatus{*this, "sbrStatus"};
    ui::Menu mnuDatei{*this, "mnuDatei"};

protected:
    void Design() override {
        SetCaption("design");
        LabelInfo.SetCaption("design");
        Abbruch.SetCaption("design");
        // Elements 0 and 1 exist and the only panel is "Status"; the tests rely on index 5 and
        // panel "Mode" being absent.
        Imagetool.Add(0);
        Imagetool.Add(1);
        sbrStatus.AddPanel("Status");
        mnuDatei.SetCaption("design");
    }
};

class CaptionStoreTest : public VirtualLoopTest {
protected:
    ui::App app{loop};
    // Built anew for each test and not connected to the app, so a form gets texts only through
    // AnwendenAuf or a subscribed writer.
    Beschriftungsspeicher speicher;
};

TEST_F(CaptionStoreTest, FormTakesItsStoredCaptionsWhenLoaded) {
    speicher.Setzen(Fenstertitel("frmBeispiel"), "Titel");
    speicher.Setzen(Caption("frmBeispiel", "LabelInfo"), "Info");
    speicher.Setzen(Caption("frmBeispiel", "abbruch"), "Abbrechen");  // names ignore case
    speicher.Setzen(Tooltip("frmBeispiel", "Imagetool", 1), "Werkzeug 1");
    speicher.Setzen(PanelTooltip("frmBeispiel", "sbrStatus", "Status"), "Zustand");
    speicher.Setzen(Caption("frmBeispiel", "mnuDatei"), "&Datei");
    // Neither entry may disturb the load: the first names a control the form lacks, the second a
    // control name it shares with another window.
    speicher.Setzen(Caption("frmBeispiel", "FehltNoch"), "ignored");
    speicher.Setzen(Caption("frmAnderes", "LabelInfo"), "other window");

    auto form = ui::MakeForm<Beispielfenster>(app);
    speicher.AnwendenAuf(*form);
    EXPECT_EQ(form->Caption(), "Titel");
    EXPECT_EQ(form->LabelInfo.Caption(), "Info");
    EXPECT_EQ(form->Abbruch.Caption(), "Abbrechen");
    EXPECT_EQ(form->Imagetool[1].ToolTipText(), "Werkzeug 1");
    // The index is part of the target: the tooltip stored for element 1 must not spill over to
    // element 0.
    EXPECT_EQ(form->Imagetool[0].ToolTipText(), "");
    EXPECT_EQ(form->sbrStatus.Panel("Status").ToolTipText(), "Zustand");
    EXPECT_EQ(form->mnuDatei.Caption(), "&Datei");

    // Unloading sets the form back to its design; the next load takes the texts again.
    form->Load();
    form->Unload();
    EXPECT_EQ(form->LabelInfo.Caption(), "design");
    speicher.AnwendenAuf(*form);
    EXPECT_EQ(form->LabelInfo.Caption(), "Info");
}

TEST_F(CaptionStoreTest, ListenersHearEveryWriteAndAFormChangesAtOnce) {
    auto form = ui::MakeForm<Beispielfenster>(app);
    std::vector<std::string> gehoert;
    // The number is kept to end this subscription later while the form writer stays subscribed.
    const int nummer =
        speicher.Abonnieren([&](const state::Beschriftungsziel& ziel, const std::string& text) {
            gehoert.push_back(ziel.steuerelement + "=" + text);
        });
    speicher.Abonnieren(state::FormularSchreiber(app));

    speicher.Setzen(Caption("frmBeispiel", "LabelInfo"), "eins");
    // An unchanged text is still passed on, hence two equal entries in gehoert.
    speicher.Setzen(Caption("frmBeispiel", "LabelInfo"), "eins");
    EXPECT_EQ(form->LabelInfo.Caption(), "eins");
    speicher.Abbestellen(nummer);
    // Reaches the form but no longer gehoert, which stays at two entries.
    speicher.Setzen(Caption("frmBeispiel", "LabelInfo"), "zwei");
    EXPECT_EQ(form->LabelInfo.Caption(), "zwei");
    EXPECT_EQ(gehoert, (std::vector<std::string>{"LabelInfo=eins", "LabelInfo=eins"}));
    EXPECT_EQ(*speicher.Text(Caption("FRMBEISPIEL", "labelinfo")), "zwei");
    // Three writes to one target leave one entry, since a later text replaces the earlier one.
    EXPECT_EQ(speicher.Anzahl(), 1u);
}

TEST_F(CaptionStoreTest, WritingIntoAFormSkipsWhatItLacks) {
    auto form = ui::MakeForm<Beispielfenster>(app);
    EXPECT_FALSE(state::InFormularSchreiben(*form, Caption("frmBeispiel", "Fehlt"), "x"));
    EXPECT_FALSE(state::InFormularSchreiben(*form, Tooltip("frmBeispiel", "Imagetool", 5), "x"));
    // Element 0 exists, so the refusal comes from the kind of text: an image takes a tooltip but
    // no caption.
    EXPECT_FALSE(state::InFormularSchreiben(*form, Caption("frmBeispiel", "Imagetool", 0), "x"));
    EXPECT_FALSE(
        state::InFormularSchreiben(*form, PanelTooltip("frmBeispiel", "sbrStatus", "Mode"), "x"));
    EXPECT_TRUE(state::InFormularSchreiben(*form, Tooltip("frmBeispiel", "LabelInfo"), "tip"));
    EXPECT_EQ(form->LabelInfo.ToolTipText(), "tip");
}

}  // namespace
