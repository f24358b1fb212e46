// The add-on windows of the standard, hybrid and compact controllers, closed while their write
// is on its way: the write in flight settles, nothing more of the run is written, and the
// machine leaves service mode by its family's own leave (the hello for the standard set, the
// command word for the single controllers). Judged by machine-sim's mode and command word, and
// the main window's label.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "addons/frm_addons.h"
#include "addons/frm_hybrid_addons.h"
#include "addons/frm_kompakt_addons.h"
#include "sim/command_word.h"
#include "sim/modes.h"
#include "tests/addons/addon_rig.h"
#include "tests/support/case_names.h"

namespace {

using addontest::AddonRig;

struct Schliessfall {
    const char* name;
    sim::Family familie;
    int typ;
    std::uint8_t schreibcode;  // the mailbox code of the run's writes
    addons::Anbausatzfenster& (*fenster)(shell::Anwendung&);
    friend void PrintTo(const Schliessfall& f, std::ostream* os) { *os << f.name; }
};

template <class F>
addons::Anbausatzfenster& FensterVon(shell::Anwendung& a) {
    return a.Fenster<F>();
}

class AddonServiceModeLeaveTest : public ::testing::TestWithParam<Schliessfall> {};

TEST_P(AddonServiceModeLeaveTest, ClosingDuringTheWriteLeavesServiceMode) {
    const Schliessfall& f = GetParam();
    AddonRig rig{f.familie, f.typ};
    rig.Verbinden();
    rig.Oeffnen();
    addons::Anbausatzfenster& w = f.fenster(rig.A());
    ASSERT_TRUE(w.Visible());
    // Each row's first choice, as a technician picks them.
    for (int i : w.ComboAddon.Indexes())
        if (w.ComboAddon[i].Reachable() && w.ComboAddon[i].ListCount() > 0)
            w.ComboAddon[i].SelectItemByUser(0);
    ASSERT_TRUE(w.CommandAktivieren.Enabled());
    rig.M().ClearLogs();
    // The first write of the run is answered late; the technician closes the window meanwhile.
    rig.M().InjectFault(
        {.kind = sim::FaultKind::DelayAnswer, .command = f.schreibcode, .ms = 1500});
    bool geschlossen = false;
    rig.loop.When(
        [&] {
            return rig.P().postfach.Kommando == f.schreibcode &&
                   state::Gesetzt(rig.P().modus.ServiceModusAktiv);
        },
        [&] {
            geschlossen = true;
            w.CommandAbbruch.ClickByUser();
        });
    w.CommandAktivieren.ClickByUser();
    rig.loop.WaitUntil([&] { return rig.P().postfach.Kommando == 0; });
    rig.loop.WaitFor(3000);
    ASSERT_TRUE(geschlossen);
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(rig.Schreibungen().size(), 1u) << "no write of the run after the closing";
    EXPECT_EQ(sim::mode::Bits(rig.M()) & sim::mode::kService, 0);
    if (f.familie != sim::Family::Standard) {
        const auto wort =
            rig.M().Module(rig.P().module.KopfAdresse).Read8(sim::kCommandWordAddress, 2);
        EXPECT_EQ(platform::Bytes(wort.begin(), wort.end()), sim::kWordNormal);
    }
    EXPECT_EQ(rig.P().modus.ServiceModusAktiv, state::kFalsch);
    EXPECT_EQ(rig.Haupt().Label_on_offline.Caption(), rig.MaschinenzustandText());
}

INSTANTIATE_TEST_SUITE_P(Families, AddonServiceModeLeaveTest,
                         ::testing::Values(Schliessfall{"standard", sim::Family::Standard, 0, 13,
                                                        FensterVon<addons::frmAddons>},
                                           Schliessfall{"hybrid 10", sim::Family::Hybrid, 10, 27,
                                                        FensterVon<addons::hybridAddons>},
                                           Schliessfall{"compact 20", sim::Family::Compact, 20, 13,
                                                        FensterVon<addons::kompaktAddons>}),
                         testsupport::FallName());

}  // namespace
