// The hybrid module's and the STM32 head's display loaders against the simulated machine: their
// text variants (32 blocks without end block; 128 or 32 blocks with an end block of 0xFF and the
// restore bit on the 18th or the 1st language), a missing table in an all-languages run, a short
// table, a run that sends nothing, and the graphics runs over the group packer.
#include <gtest/gtest.h>

#include "displaytext/frm_hybridmodul_load_display.h"
#include "displaytext/frm_kopf_stm32_load_display.h"
#include "displaytext/table_paths.h"
#include "shell/menu_dispatch.h"
#include "tests/displaytext/loader_rig.h"

namespace graphic_display_loaders_test {

using displaytext::M_Hybridmodul_LoadDisplay;
using displaytext::M_KopfSTM32_LoadDisplay;
using displaytext::Sprachgruppe;
using displaytext::Tabellenart;
using anzeigeladetest::Bytes;
using anzeigeladetest::Inhalt;
using anzeigeladetest::AnzeigeLadeRig;

// The language group is fixed to A here, so a caller chooses only the kind of table, the language
// index and, where it matters, the model.
std::string TabellenPfadVon(AnzeigeLadeRig& r, Tabellenart art, int sprachindex, int modell = 0) {
    return displaytext::TabellenPfad(r.P(), {art, modell, Sprachgruppe::A, sprachindex});
}

TEST(GraphicDisplayLoadersTest, TheMenuOpensTheLoadersByFamily) {
    AnzeigeLadeRig r(sim::Family::Stm32Head, 150);
    // Neither loader may be listed as an open target, that is, a menu entry whose window was never
    // registered. The find must therefore run to the end for each of the three names.
    const auto offen = shell::Menueverteiler::OffeneZiele(r.A().Verzeichnis());
    for (const char* n : {"frmLoadTexte", "M_Hybridmodul_LoadDisplay", "M_KopfSTM32_LoadDisplay"})
        EXPECT_TRUE(std::ranges::find(offen, n) == offen.end()) << n;
    r.Verbinden();
    // The expectations on the open window sit in a callback that would be skipped without a word
    // if the window never appeared. This flag turns that into a failure.
    bool gesehen = false;
    // Armed before the menu click so that the loop meets the window once it is visible. Erstellt
    // is asked first, and the short circuit keeps Fenster out of reach until the window exists.
    r.loop.When(
        [&r] {
            return r.A().Erstellt<M_KopfSTM32_LoadDisplay>() &&
                   r.A().Fenster<M_KopfSTM32_LoadDisplay>().Visible();
        },
        [&r, &gesehen] {
            auto& w = r.A().Fenster<M_KopfSTM32_LoadDisplay>();
            gesehen = true;
            EXPECT_EQ(w.Maschinentyp.ListIndex(), 0);
            EXPECT_TRUE(w.GrafikModell);
            EXPECT_TRUE(w.SelectIcon64.Enabled());
            EXPECT_TRUE(w.Start.Enabled());
            // Leaves through the cancel button without starting a run; the last expectation of the
            // test relies on the window being hidden again.
            w.Abbruch.ClickByUser();
        });
    r.Haupt().mnuLoadDisplaytexte.ClickByUser();
    r.loop.DoEvents();
    EXPECT_TRUE(gesehen);
    EXPECT_FALSE(r.A().Fenster<M_KopfSTM32_LoadDisplay>().Visible());
}

TEST(GraphicDisplayLoadersTest, Stm32TextVariantsCloseEachLanguageWithAnEndBlock) {
    struct Fall {
        // The two machine types cover the two STM32 text variants. The byte pairs show where the
        // restore bit 0x80 goes: 0xC0 is 0x40 with the bit and 0x11 is language 17 without it,
        // while in the other variant 0x40 lacks it and 0x91 is 0x11 with it.
        int typ;
        Tabellenart art;
        int modell;
        std::size_t laenge;
        int letztesByteMitRestore;  // the 18th language byte, box checked
        int erstesByte;
    };
    for (const Fall& f : {Fall{150, Tabellenart::Grafikdisplay, 0, 2048, 0x11, 0xC0},
                          Fall{104, Tabellenart::Textdisplay, 0, 8192, 0x91, 0x40}}) {
        SCOPED_TRACE(f.typ);
        AnzeigeLadeRig r(sim::Family::Stm32Head, f.typ);
        r.Verbinden();
        // Every language gets its own seed. The seeds 0 to 17 give different contents, so a table
        // sent under the wrong language is noticed below.
        for (int s = 0; s < 18; ++s)
            r.Schreiben(TabellenPfadVon(r, f.art, s, f.modell), Inhalt(f.laenge, s));
        auto& w = r.Oeffnen<M_KopfSTM32_LoadDisplay>();
        w.Start.ClickByUser();
        const std::vector<Bytes> b = r.Bloecke(202);
        // One block carries 64 table bytes and the end block comes on top: 2048 / 64 + 1 = 33
        // blocks, or 8192 / 64 + 1 = 129. With 18 languages the run has 594 or 2322 blocks.
        const std::size_t jeSprache = f.laenge / 64 + 1;
        ASSERT_EQ(b.size(), 18 * jeSprache);
        EXPECT_EQ(b[0][0], f.erstesByte);
        // The 18th language starts after 17 complete languages, at block 17 * 33 = 561 in the
        // shorter variant.
        EXPECT_EQ(b[17 * jeSprache][0], f.letztesByteMitRestore);
        // Last block of the first language. Its two header bytes are 0xAA and its payload, bytes 2
        // to 65, is probed at both ends for the 0xFF filler; the end blocks of the graphics runs
        // carry zeros there instead.
        const Bytes& ende = b[jeSprache - 1];
        EXPECT_EQ(ende[0], 0xAA);
        EXPECT_EQ(ende[1], 0xAA);
        EXPECT_EQ(ende[65], 0xFF);
        EXPECT_EQ(ende[2], 0xFF);
        for (int s = 0; s < 18; ++s)
            EXPECT_EQ(r.Lader().DisplayText(static_cast<std::uint8_t>(s)), Inhalt(f.laenge, s));
        EXPECT_EQ(r.Spalte(w, "Spalte1"), r.T(10, 7));
        // After the run the mailbox has to be free and the poll interval back at 500, or later
        // traffic of the program would be held up or run at another pace.
        EXPECT_EQ(r.P().postfach.Beschaeftigt, state::kFalsch);
        EXPECT_EQ(r.Takt(), 500);
    }
}

TEST(GraphicDisplayLoadersTest, Stm32TextRunStopsAtAMissingOrShortTable) {
    struct Fall {
        const char* name;
        int typ;
        Tabellenart art;
        int position;            // 0: all languages
        std::size_t laenge;      // of every table; "port" missing in the all-languages case
        int meldung;
        int bloecke;
        std::string spalte1;     // text index of group 7, or "" when the window closed
    };
    // In the first case languages 0 to 4 go out whole, 5 * 33 = 165 blocks, before the absent
    // table 5 stops the run and the window stays open. In the second the 2048 bytes fill 32
    // blocks, the table is then too short to go on, and the window closes.
    for (const Fall& f : {Fall{"port missing", 150, Tabellenart::Grafikdisplay, 0, 2048, 2, 5 * 33, "9"},
                          Fall{"texte_2_16 of 2048 bytes", 100, Tabellenart::Textdisplay, 3, 2048, 4, 32, ""}}) {
        SCOPED_TRACE(f.name);
        AnzeigeLadeRig r(sim::Family::Stm32Head, f.typ);
        r.Verbinden();
        for (int s = 0; s < 18; ++s)
            if (!(f.position == 0 && s == 5)) r.Schreiben(TabellenPfadVon(r, f.art, s), Inhalt(f.laenge, s));
        auto& w = r.Oeffnen<M_KopfSTM32_LoadDisplay>();
        // ClickByUser on Start returns only when the run is over, so the acknowledgement of the
        // message panel has to be armed beforehand and happens from within the loop.
        r.Quittieren(w);
        // Entry 0 runs all languages, so the entries of single languages are shifted by one: entry
        // 3 is language index 2.
        w.Sprache1.SetListIndex(f.position);
        w.Start.ClickByUser();
        EXPECT_EQ(r.meldungen, std::vector<std::string>{r.T(f.meldung, 7)});
        EXPECT_EQ(r.Anzahl(202), f.bloecke);
        // Matters only in the all-languages case, where it confirms that table 5 is absent and
        // that the run did not create it. For a single language the second operand makes it hold
        // by itself.
        EXPECT_FALSE(r.Da(TabellenPfadVon(r, f.art, 5)) && f.position == 0);
        EXPECT_EQ(w.Visible(), !f.spalte1.empty());
        if (!f.spalte1.empty()) {
            EXPECT_EQ(r.Spalte(w, "Spalte1"), r.T(std::stoi(f.spalte1), 7));
        }
        EXPECT_EQ(r.P().postfach.Beschaeftigt, state::kFalsch);
        EXPECT_EQ(r.Takt(), 500);
    }
}

TEST(GraphicDisplayLoadersTest, Stm32GraphicsRunsFindFilesByPatternAndReportNothingSent) {
    AnzeigeLadeRig r(sim::Family::Stm32Head, 170);
    r.Verbinden();
    const std::string ordner = r.P().pfade.MaschinendatenPfad + "Modul_STM32\\T470K\\display\\";
    r.Schreiben(ordner + "icon16\\icon16_00.pic", Inhalt(32, 1));
    // Upper case and a suffix after the number must not keep the file from being found as icon 02.
    r.Schreiben(ordner + "icon16\\ICON16_02_pfeil.PIC", Inhalt(32, 3));
    // A file without any bytes counts as missing, not as too short: the run goes on to its done
    // text, and the file is gone from the folder afterwards.
    r.Schreiben(ordner + "icon16\\icon16_03.pic", Bytes{});
    auto& w = r.Oeffnen<M_KopfSTM32_LoadDisplay>();
    w.SelectIcon16.ClickByUser();
    EXPECT_FALSE(w.Sprache1.Visible());
    w.Start.ClickByUser();
    const std::vector<Bytes> b = r.Bloecke(205);
    // Icons 00 and 02 each open a pair whose second icon is absent, which gives two data blocks,
    // and one end block closes the group.
    ASSERT_EQ(b.size(), 3u);
    // Bytes 0 and 1 are the header, 2 to 33 the first icon of the pair and 34 to 65 the second,
    // zeroed here because icon 01 does not exist.
    EXPECT_EQ(Bytes(b[0].begin() + 2, b[0].begin() + 34), Inhalt(32, 1));
    EXPECT_EQ(Bytes(b[0].begin() + 34, b[0].begin() + 66), Bytes(32, 0));
    EXPECT_EQ(Bytes(b[1].begin() + 2, b[1].begin() + 34), Inhalt(32, 3));
    EXPECT_EQ(b[1][1], 1);
    EXPECT_EQ(b[2][0], 0xAA);
    EXPECT_FALSE(r.Da(ordner + "icon16\\icon16_03.pic"));
    EXPECT_EQ(r.Spalte(w, "Spalte1"), r.T(10, 7));
    // No uni-text: nothing is sent, and the run says so.
    w.SelectUniText.ClickByUser();
    // Each further run in the same window picks the machine type again after the mode and before
    // Start.
    w.Maschinentyp.SelectItemByUser(0);
    w.Start.ClickByUser();
    EXPECT_EQ(r.Anzahl(203), 0);
    EXPECT_EQ(r.Spalte(w, "Spalte1"), r.T(22, 7));
    EXPECT_EQ(r.P().postfach.Beschaeftigt, state::kFalsch);
    EXPECT_EQ(r.Takt(), 500);
}

TEST(GraphicDisplayLoadersTest, HybridModuleTextAndGraphicsRuns) {
    AnzeigeLadeRig r(sim::Family::HybridModule);
    // The RestoreSprache box is expected to show with this head version, which has to be in place
    // before Verbinden reads the bus configuration.
    r.Versionen(0x2F);
    r.Verbinden();
    const std::string ordner = r.P().pfade.MaschinendatenPfad + "hybridmodul\\Hybridmaschine_1\\display\\";
    r.Schreiben(TabellenPfadVon(r, Tabellenart::Hybridmodul, 2), Inhalt(2048, 2));
    r.Schreiben(ordner + "bild_00.pic", Inhalt(2048, 7));
    r.Schreiben(ordner + "bild_02.pic", Inhalt(2048, 8));
    auto& w = r.Oeffnen<M_Hybridmodul_LoadDisplay>();
    EXPECT_TRUE(w.RestoreSprache.Visible());
    w.Sprache1.SetListIndex(3);
    w.Start.ClickByUser();
    // 2048 / 64 = 32 blocks and nothing more, as the hybrid module's text has no end block.
    EXPECT_EQ(r.Anzahl(202), 32);
    // List entry 3 is language index 2, and a run of one language puts the restore bit on that
    // language: 0x80 + 2 = 0x82.
    EXPECT_EQ(r.Sprachbytes(202), std::vector<int>{0x82});
    EXPECT_EQ(r.Lader().DisplayText(2), Inhalt(2048, 2));
    EXPECT_EQ(r.Spalte(w, "Spalte1"), r.T(10, 7));

    w.SelectVollbild.ClickByUser();
    w.Maschinentyp.SelectItemByUser(0);
    w.Start.ClickByUser();
    // Two pictures of 32 data blocks and one end block each. The absent picture 01 costs no block,
    // and picture 02 keeps its own number on the machine.
    EXPECT_EQ(r.Anzahl(204), 2 * 33);
    EXPECT_EQ(r.Lader().DisplayData(204, 0), Inhalt(2048, 7));
    EXPECT_EQ(r.Lader().DisplayData(204, 2), Inhalt(2048, 8));
    EXPECT_EQ(r.Spalte(w, "Spalte1"), r.T(10, 7));

    w.SelectUniText.ClickByUser();
    w.Maschinentyp.SelectItemByUser(0);
    w.Start.ClickByUser();
    EXPECT_EQ(r.Anzahl(203), 0);
    EXPECT_EQ(r.Spalte(w, "Spalte1"), r.T(22, 7));
    EXPECT_EQ(r.Anzahl(232), 1);  // the mode stays on between runs
    EXPECT_EQ(r.P().postfach.Beschaeftigt, state::kFalsch);
}

TEST(GraphicDisplayLoadersTest, AShortGraphicFileClosesTheWindow) {
    AnzeigeLadeRig r(sim::Family::Stm32Head, 160);
    r.Verbinden();
    const std::string ordner = r.P().pfade.MaschinendatenPfad + "Modul_STM32\\T24KL\\display\\";
    // One byte short of the 288 an icon of this size needs. Four full blocks take bytes 0 to 255,
    // and the fifth finds 31 bytes where it needs 32, so four blocks go out and no end block
    // follows.
    r.Schreiben(ordner + "icon48\\icon48_00.pic", Inhalt(287, 1));
    auto& w = r.Oeffnen<M_KopfSTM32_LoadDisplay>();
    r.Quittieren(w);
    w.SelectIcon48.ClickByUser();
    w.Start.ClickByUser();
    EXPECT_EQ(r.meldungen, std::vector<std::string>{r.T(4, 7)});
    EXPECT_EQ(r.Anzahl(207), 4);
    EXPECT_FALSE(w.Visible());
    // Command 230 may reach the machine only after the click has returned, so the loop runs on
    // until it has arrived before the mailbox is checked.
    r.loop.WaitUntil([&r] { return r.Anzahl(230) > 0; });
    EXPECT_EQ(r.P().postfach.Beschaeftigt, state::kFalsch);
    EXPECT_EQ(r.Takt(), 500);
}

// A given-up picture block is sent again as it was, and so is a given-up end block; each repeat
// counts once while the run goes on.
TEST(GraphicDisplayLoadersTest, GivenUpGraphicBlocksAreSentAgain) {
    struct Fall {
        const char* name;
        std::uint8_t block;
        std::uint8_t item;
    };
    for (const Fall& f : {Fall{"data block 2", 2, 0}, Fall{"end block", 0xAA, 0xAA}}) {
        SCOPED_TRACE(f.name);
        AnzeigeLadeRig r(sim::Family::HybridModule);
        r.Verbinden();
        const std::string ordner =
            r.P().pfade.MaschinendatenPfad + "hybridmodul\\Hybridmaschine_1\\display\\";
        r.Schreiben(ordner + "icon32_00.pic", Inhalt(128, 1));
        r.Schreiben(ordner + "icon32_01.pic", Inhalt(128, 2));
        // The fault is bound to one block by its block and item bytes and answers busy six times;
        // after that the same block is accepted.
        sim::ArmDisplayBlockFault(r.M(), {sim::DisplayBlockFaultKind::Busy, f.block, f.item, 6, 0});
        auto& w = r.Oeffnen<M_Hybridmodul_LoadDisplay>();
        w.SelectIcon32.ClickByUser();
        int gesehen = 0;
        // The repeat counter is watched while the run goes on, since its value afterwards is not
        // what the test is about. One sighting of the value 1 is expected.
        r.loop.When([&r] { return r.P().displaytext.DisplaytextWiederholungen == 1; },
                    [&gesehen] { ++gesehen; });
        w.Start.ClickByUser();
        EXPECT_EQ(gesehen, 1);
        const std::vector<Bytes> b = r.Bloecke(206);
        // Five blocks; the faulty one is answered busy six times, then the loader's repeat is served.
        EXPECT_EQ(b.size(), 5u + 6u);
        // Two icons of 128 bytes share one group under item byte 0, so the machine holds them as
        // 256 bytes in a row. A repeat that skipped or doubled a block would break this
        // comparison.
        Bytes beide = Inhalt(128, 1);
        const Bytes zweites = Inhalt(128, 2);
        beide.insert(beide.end(), zweites.begin(), zweites.end());
        EXPECT_EQ(r.Lader().DisplayData(206, 0), beide);
        EXPECT_EQ(r.Spalte(w, "Spalte1"), r.T(10, 7));
        EXPECT_EQ(r.P().postfach.Beschaeftigt, state::kFalsch);
    }
}

}  // namespace graphic_display_loaders_test
