// The two screens of the standard tester: types 0, 1 and 3 with lifts and module-dependent
// frames, type 2 with a second drive column and no lifts.
#include <algorithm>
#include <array>
#include <tuple>

#include "state/programm.h"
#include "tester/cell_fitting.h"
#include "tester/frm_testing.h"
#include "tester/frm_testing_tables.h"
#include "tester/option_widths.h"

namespace tester {

using namespace state;

namespace {

// Row counts include the two rows above the data: 50 analog slots give 52, 25 digital slots give
// 27.
constexpr int kStandardAnalogZeilen = 52;
constexpr int kStandardDigitalZeilen = 27;
constexpr int kMindestAnalog = 16;
constexpr int kMindestDigital = 14;

}  // namespace

using namespace standard;

// Each grid row: named, blank but shown, or hidden for the model; rows after the model's last
// pad the grid to its least number of rows.
void frmtesting::Zeilen(int tabelle, const std::vector<Zeilenart>& arten) {
    const Texttabelle& t = P().texte;
    ui::FlexGrid& g = Messwerttabelle[tabelle];
    const int daten = tabelle == 0 ? kAnalogSlots : kSlots - kAnalogSlots;
    const int mindest = tabelle == 0 ? kMindestAnalog : kMindestDigital;
    // gegangen less versteckt is the number of rows shown so far, the current one included. On
    // type 2 the 11 named rows are followed by fillers up to the 16th; the next makes 17 > 16, is
    // hidden and taken off the count again, so the fillers after it go the same way.
    int gegangen = 0;
    int versteckt = 0;
    for (int i = 0; i < daten; ++i) {
        const int zeile = i + 2;
        const Zeilenart art = i < static_cast<int>(arten.size()) ? arten[I(i)] : Zeilenart::Fueller;
        // Nothing stays from the screen of the machine before.
        g.SetRowHeight(zeile, -1);
        g.SetTextMatrix(zeile, 1, "");
        if (tabelle == 0) g.SetTextMatrix(zeile, 6, "");
        ++gegangen;
        if (art == Zeilenart::Versteckt) {
            g.SetRowHeight(zeile, 0);
            ++versteckt;
            continue;
        }
        if (art == Zeilenart::Fueller) {
            if (gegangen - versteckt > mindest) {
                g.SetRowHeight(zeile, 0);
                --gegangen;
            }
            continue;
        }
        // A blank row keeps its height and counts toward the least number of rows, unlike a hidden
        // one.
        if (art == Zeilenart::Leer) continue;
        NamensZelleSetzen(g, zeile, tabelle == 0 ? t.MesswertName[I(i)] : t.EingangName[I(i)]);
        if (tabelle == 0) g.SetTextMatrix(zeile, 6, t.MesswertEinheit[I(i)]);
    }
}

// First step of both Init methods. It must precede Werteseite, which takes the Top and Height of
// this heading frame and the font size of its label for the value side.
void frmtesting::Geruest(std::span<const Analogslot> slots) {
    FrameAggregateheading.Move(100, 100, 5300, FrameAggregateheading.Height());
    LabelAggregateheading.SetAlignment(ui::Align::Center);
    LabelAggregateheading.SetFont({"Arial", 12, false});
    LabelAggregateheading.Move(0, 0, FrameAggregateheading.Width(), FrameAggregateheading.Height());
    // Set before the options are built and given their values; neither Init method clears it
    // itself.
    OptionenSperren = kWahr;
    AlleAusOptionAufbauen(FrameAggregateheading.Left() + 120, 1000, 5000, 300, 4000);
    Programm& p = P();
    SlotsZuruecksetzen(Unbenutzt(Analogarten(p), Digitalarten(p)));
    for (std::size_t s = 0; s < slots.size(); ++s) {
        // Written after the reset, so that the table's scales are what remains. Slots past the end
        // of the table keep what the reset gave them.
        Slots().MesswertFaktor[s] = slots[s].faktor;
        Slots().MesswertTeiler[s] = slots[s].teiler;
    }
}

// Lays out one drive frame; a hidden one is placed and captioned as well, but disabled. Neither
// button is selected at the end, so AusgangLaeuft reports the drive as not running until its on
// button is chosen, and the slots it ticks begin without statistics.
void frmtesting::Rahmen(int i, ui::Twips oben, ui::Twips links, int textEin, int textAus,
                        bool gezeigt) {
    const Texttabelle& t = P().texte;
    ui::Frame& f = FrameAntrieb[i];
    f.Move(links, oben, OneOption[0].Width(), f.Height() > 0 ? f.Height() : 300);
    f.SetVisible(gezeigt);
    f.SetEnabled(gezeigt);
    AntriebOnOff[i].SetCaption(t.AntriebText[I(i)]);
    Arial(AntriebOnOff[i]);
    AntriebOnOff[i].SetAutoSize(true);
    OptionEin[i].SetCaption(t.ZustandText[I(textEin)]);
    Arial(OptionEin[i]);
    OptionEin[i].SetValue(false);
    OptionAus[i].SetCaption(t.ZustandText[I(textAus)]);
    Arial(OptionAus[i]);
    OptionAus[i].SetValue(false);
    // The label sizes itself to its caption, so its width is read after caption, font and
    // auto-size are set. The left limit for the two options is its right edge plus the margin.
    OptionenNebeneinander({{OptionEin[i], 3000, 900}, {OptionAus[i], 4000, 900}},
                          f.Width() - kOptionsInnenrand,
                          AntriebOnOff[i].Left() + AntriebOnOff[i].Width() + kOptionsInnenrand);
}

void frmtesting::Werteseite(bool typ2) {
    const ui::Twips breite = Width();
    // This first move settles height and vertical place, since the analog frame hangs 200 below
    // it. Left and width follow further down, once the digital frame has them.
    FrameMesswerteheading.Move(FrameMesswerteheading.Left(), FrameAggregateheading.Top(),
                               FrameMesswerteheading.Width(), FrameAggregateheading.Height());
    ui::Frame& f0 = FrameMesswerte[0];
    const ui::Twips links = 5600;
    f0.Move(links, FrameMesswerteheading.Top() + FrameMesswerteheading.Height() + 200,
            breite - links - 200, static_cast<ui::Twips>(0.45 * Height()));
    AnalogtabelleAufbauen(kStandardAnalogZeilen);
    // Centres the caption across the frame and halfway between the frame's top and the grid's. It
    // reads the label's size and the grid's Top, so it has to run after that grid is built and
    // after font and auto-size are set. Without typ2 the caption stays as it was.
    const auto beschriftung = [&](int i) {
        ui::Label& l = LabelMesswerte[i];
        if (typ2) l.SetCaption(i == 0 ? "Analogwerte" : "Digitalwerte");
        l.SetFont({"Arial", 12, false});
        l.SetAutoSize(true);
        l.SetForeColor(kMarkeBlau);
        l.Move((FrameMesswerte[i].Width() - l.Width()) / 2,
               (Messwerttabelle[i].Top() - l.Height()) / 2);
    };
    beschriftung(0);
    ui::Frame& f1 = FrameMesswerte[1];
    f1.Move(f0.Left(), f0.Top() + f0.Height() + 200, f0.Width(),
            static_cast<ui::Twips>(0.42 * Height()));
    FrameMesswerteheading.Move(f1.Left(), FrameMesswerteheading.Top(), f1.Width(),
                               FrameMesswerteheading.Height());
    LabelMesswerteheading.SetAlignment(ui::Align::Center);
    LabelMesswerteheading.SetFont({"Arial", LabelAggregateheading.Font().size, false});
    LabelMesswerteheading.SetForeColor(kMarkeBlau);
    LabelMesswerteheading.Move(0, 0, FrameMesswerteheading.Width(), LabelMesswerteheading.Height());
    DigitaltabelleAufbauen(kStandardDigitalZeilen);
    // This window's input grid ends inside its frame and scrolls, rather than growing with its
    // rows past the window's bottom.
    ui::FlexGrid& g1 = Messwerttabelle[1];
    g1.SetHeight(f1.Height() - g1.Top() - 100);
    beschriftung(1);
}

void frmtesting::Init_Testermode_Standard() {
    Programm& p = P();
    const Texttabelle& t = p.texte;
    Geruest(kAnalogA);
    // With the asynchronous drive slot 3 spans the byte over ten.
    if (p.module.ModulVarianteNachAdresse[1] == 2) {
        // Overrides the 1/10 that Geruest copied from kAnalogA and so must come after it: byte 255
        // then stands for 10 instead of 25.5.
        Slots().MesswertFaktor[3] = 10;
        Slots().MesswertTeiler[3] = 255;
    }

    ui::Twips oben = OneOption[0].Top();
    for (int i = 0; i < static_cast<int>(kAntriebeA.size()); ++i) {
        const Antrieb& a = kAntriebeA[I(i)];
        if (i == 5) {
            FrameAntrieb[5].SetVisible(false);
            FrameAntrieb[5].SetEnabled(false);
            continue;
        }
        // Distances add up for hidden frames too, so a missing module leaves a gap and the other
        // frames keep their places. Frame 13 lands 4300 below OneOption(0): 500, four times 300,
        // nothing for frame 5, 500, then seven times 300.
        oben += kAbstandA[I(i)];
        Rahmen(i, oben, OneOption[0].Left(), a.textEin, a.textAus, Gilt(p, a.wann));
    }
    for (int i = static_cast<int>(kAntriebeA.size()); i < kAntriebsrahmen; ++i)
        FrameAntrieb[i].SetVisible(false);

    ui::Frame& option1 = OneOption[1];
    option1.Move(FrameAntrieb[13].Left(), FrameAntrieb[13].Top() + 300, OneOption[0].Width(),
                 option1.Height() > 0 ? option1.Height() : 300);
    LabelOneOption[1].SetCaption(t.EinzelOptionText[1]);
    Arial(LabelOneOption[1]);
    LabelOneOption[1].SetAutoSize(true);
    OneOptionButton[1].SetLeft(OptionEin[0].Left());
    OneOptionButton[1].SetCaption(t.ZustandText[4]);
    Arial(OneOptionButton[1]);
    OneOptionButton[1].SetValue(false);

    Werteseite(false);
    Messwerttabelle[1].SetScrollBars(2);
    Zeilen(0, Analogarten(p));
    Zeilen(1, Digitalarten(p));

    // The lift panels share the height of the digital grid's frame.
    const bool dritter = Gesetzt(p.module.ModulVorhanden[5]);
    const ui::Frame& f1 = FrameMesswerte[1];
    for (int l = 0; l < kHubmotoren; ++l) {
        ui::Frame& h = FrameHubmotor[l];
        h.Move(100, h.Top(), 5300, 1500);
        h.SetCaption("");
        LabelHubmotor[l].SetCaption("");
        LabelHubmotor[l].SetCaption(t.HubmotorText[I(l)]);
        Option1ES[l].SetCaption(t.ZustandText[6]);
        Option1Block[l].SetCaption(t.ZustandText[6]);
        Option2ES[l].SetCaption(t.ZustandText[5]);
        Option3ES[l].SetCaption(t.ZustandText[7]);
        Option3Block[l].SetCaption(t.ZustandText[7]);
        const ui::Twips rechts = h.Width() - kOptionsInnenrand;
        Option2ES[l].Move(3120 + 500, 300, 900, 210);
        OptionenNebeneinander({{Option2ES[l], Option2ES[l].Left(), 900}}, rechts, 3120);
        // Each mode row's group as wide as its two options need, its right edge in the panel.
        ui::Twips gruppenLinks = 3120;
        for (const auto& [gruppe, heben, senken, oben] :
             {std::tuple{&ThreeOption[2 * l], &Option1ES[l], &Option3ES[l], 700},
              std::tuple{&ThreeOption[2 * l + 1], &Option1Block[l], &Option3Block[l], 1100}}) {
            // The options are placed relative to their group, whose width is then taken from where
            // the second option ends.
            heben->Move(0, 0, 900, 210);
            senken->Move(1000, 0, 900, 210);
            OptionenNebeneinander({{*heben, 0, 900}, {*senken, 1000, 900}}, 1000 + 900, 0);
            const ui::Twips breite =
                std::max<ui::Twips>(2000, senken->Left() + senken->Width() + kOptionsInnenrand);
            // A group starts at 3120 unless its width would carry it past rechts; then it grows to
            // the left. At width 2400 the second term is 2900 less the margin, which is smaller
            // than 3120 and wins.
            gruppe->Move(std::min<ui::Twips>(3120, rechts - breite), oben, breite, 210);
            // Keeps the left edge of whichever group reaches further left, so both mode labels end
            // at the same edge and neither runs under an option.
            gruppenLinks = std::min(gruppenLinks, gruppe->Left());
        }
        // The labels take the room left of the options.
        LabelHubmotor[l].Move(120, 300, Option2ES[l].Left() - kOptionsInnenrand - 120,
                              LabelHubmotor[l].Height());
        LabelModeES[l].SetCaption(t.LabelModeESText[I(l)]);
        LabelModeES[l].Move(600, 700, gruppenLinks - kOptionsInnenrand - 600,
                            LabelModeES[l].Height());
        LabelModeBlock[l].SetCaption(t.LabelModeBlockText[I(l)]);
        LabelModeBlock[l].Move(600, 1100, gruppenLinks - kOptionsInnenrand - 600,
                               LabelModeBlock[l].Height());
        // The third lift shows with module 5, the same condition that slot 19 and digital entry 13
        // carry in the tables.
        const bool sichtbar = l < 2 || dritter;
        for (ui::Control* c : std::array<ui::Control*, 6>{&LabelHubmotor[l], &LabelModeES[l],
                                                          &LabelModeBlock[l], &ThreeOption[2 * l],
                                                          &ThreeOption[2 * l + 1], &Option2ES[l]})
            c->SetVisible(sichtbar);
    }
    ui::Frame& h0 = FrameHubmotor[0];
    ui::Frame& h1 = FrameHubmotor[1];
    ui::Frame& h2 = FrameHubmotor[2];
    // The outer panels go to the frame's top and bottom edges first, as the middle one is centred
    // in the space between them. With the frame at 6000 and 5500 high, h0 ends at 7500, h2 starts
    // at 10000 and h1 goes to 7500 + (2500 - 1500) / 2 = 8000. The third panel is placed even
    // without module 5, which keeps the middle one where it is.
    h0.SetTop(f1.Top());
    h2.SetTop(f1.Top() + f1.Height() - h2.Height());
    const ui::Twips unten0 = h0.Top() + h0.Height();
    h1.SetTop(unten0 + (h2.Top() - unten0 - h1.Height()) / 2);

    ui::Frame& haupt = HauptrahmenAntriebe[0];
    // Reaches from 250 above the first option to 100 below the last, so both must be in place.
    // With option1 lying 4600 below OneOption(0) and 300 high, the height is 4600 + 300 + 350 =
    // 5250.
    haupt.Move(h0.Left(), OneOption[0].Top() - 250, h0.Width(),
               option1.Top() + option1.Height() - OneOption[0].Top() + 250 + 100);
    HauptrahmenAntriebe[1].SetVisible(false);
    HauptrahmenAntriebe[2].SetVisible(false);
    Abbruch.SetEnabled(false);
    Abbruch.SetVisible(false);
}

// Follows the same order of steps as the standard screen but hides the lift panels. The drives
// fall into two blocks: frames 0 to 8 with OneOption(1) beneath them, and frames 9 to 17 further
// down the window.
void frmtesting::Init_Testermode_Typ2() {
    Programm& p = P();
    const Texttabelle& t = p.texte;
    Geruest(kAnalogB);

    ui::Twips oben = OneOption[0].Top() + 500;
    const ui::Twips links = OneOption[0].Left();
    for (int i = 0; i < static_cast<int>(kAntriebeB.size()); ++i) {
        const Antrieb& a = kAntriebeB[I(i)];
        // Frame 9 drops the running position and starts the second block at a share of the window
        // height. Measured from there, frame 10 lies 500 down, frame 16 lies 2300 down and frame
        // 17, set apart by 600, lies 2900 down.
        if (i == 9) {
            oben = static_cast<ui::Twips>(0.6 * Height());
        } else if (i == 10) {
            oben += 500;
        } else if (i == 17) {
            oben += 600;
        } else if (i > 0) {
            oben += 300;
        }
        // The conditions in table B are Immer and Nie alone, so no look at the modules is needed.
        // Frame 5 is hidden yet takes its 300, which puts frame 6 at 600 below frame 4.
        Rahmen(i, oben, links, a.textEin, a.textAus, a.wann != Wann::Nie);
    }
    for (int i = static_cast<int>(kAntriebeB.size()); i < kAntriebsrahmen; ++i)
        FrameAntrieb[i].SetVisible(false);

    ui::Frame& option1 = OneOption[1];
    option1.Move(links, FrameAntrieb[8].Top() + 300, OneOption[0].Width(),
                 option1.Height() > 0 ? option1.Height() : 300);
    LabelOneOption[1].SetCaption(t.EinzelOptionText[1]);
    Arial(LabelOneOption[1]);
    LabelOneOption[1].SetAutoSize(true);
    OneOptionButton[1].SetLeft(OptionEin[0].Left());
    OneOptionButton[1].SetCaption(t.ZustandText[4]);
    Arial(OneOptionButton[1]);
    OneOptionButton[1].SetValue(false);
    for (int l = 0; l < kHubmotoren; ++l) FrameHubmotor[l].SetVisible(false);

    Werteseite(true);
    Zeilen(0, Analogarten(p));
    Zeilen(1, Digitalarten(p));

    HauptrahmenAntriebe[0].Move(
        100, FrameAntrieb[0].Top() - 250, 5300,
        option1.Top() + option1.Height() - FrameAntrieb[0].Top() + 250 + 100);
    HauptrahmenAntriebe[1].Move(
        100, FrameAntrieb[9].Top() - 250, 5300,
        FrameAntrieb[17].Top() + FrameAntrieb[17].Height() - FrameAntrieb[9].Top() + 250 + 100);
    HauptrahmenAntriebe[2].SetVisible(false);
    Abbruch.SetEnabled(false);
    Abbruch.SetVisible(false);
}

}  // namespace tester
