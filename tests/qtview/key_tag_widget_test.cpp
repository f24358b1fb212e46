// The key-tag editor through its widgets: a supervisor on an STM32 head opens it by its menu
// and clicks "Lesen"; one read of the tag goes out and the grid shows the head's tag.
#include <cstdint>
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "diagnostics/frm_m_kopf_rfid_gen.h"
#include "widget_rig.h"

namespace {

using diagnostics::M_Kopf_Rfid_Gen;
using widgetrig::WidgetRig;

TEST(KeyTagWidgetTest, LesenReadsTheTagOnceAndTheGridShowsIt) {
    WidgetRig rig(sim::Family::Stm32Head, 150);
    // A tag with a header, level and language, and its mirror.
    platform::Bytes tag(diagnostics::TagLaenge, 0);
    for (std::size_t i = 0; i < tag.size(); ++i) tag[i] = static_cast<std::uint8_t>(7 * i + 3);
    rig.Machine().State().rfidTag = tag;
    ASSERT_TRUE(rig.Connect(0));
    ASSERT_TRUE(rig.LogInAsSupervisor());
    rig.ChooseMenu(rig.Main().mnuGenRfidTag);
    auto& w = rig.Window<M_Kopf_Rfid_Gen>();
    auto& lesen = w.Command[M_Kopf_Rfid_Gen::KnopfLesen];
    ASSERT_TRUE(rig.Until([&] { return w.Visible() && rig.Clickable(lesen); }));
    rig.ClearReceived();

    rig.Click(lesen);
    ASSERT_TRUE(rig.Until([&] { return w.TagGelesen; }));
    const auto reads = rig.ReceivedOf(comm::KommandoLesen16Anfrage);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_TRUE(rig.ReceivedOf(comm::KommandoSchreiben16Anfrage).empty());
    // The grid's rows on screen show the tag's bytes in decimal.
    int shown = 0;
    for (int b = 0; b < diagnostics::TagLaenge; ++b) {
        const auto cell = rig.CellShows(w.TabelleTag[0], b + 1, M_Kopf_Rfid_Gen::SpalteDezimal);
        if (!cell) continue;
        EXPECT_EQ(*cell, std::to_string(tag[static_cast<std::size_t>(b)])) << "byte " << b;
        ++shown;
    }
    EXPECT_GE(shown, 10) << "the grid shows too few of the tag's bytes";

    rig.Click(w.Abbruch);
    EXPECT_TRUE(rig.Until([&] { return !w.Visible(); }));
    EXPECT_EQ(rig.OpenWindows(), std::vector<std::string>{});
}

}  // namespace
