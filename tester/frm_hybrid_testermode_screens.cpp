// The screens of the hybrid tester: type 10 with five drive frames and eight inputs, types 11
// and 12 with six frames (the quiet-mode frame hidden on one variant) and five inputs. Every
// row is in use; the scales are those of the RAM words.
#include <array>

#include "state/programm.h"
#include "tester/frm_hybrid_testermode.h"

namespace tester {

using namespace state;

namespace {

// Two head rows plus the nine entries of kSkala: the loop in Maske fills rows 2 to 10, so both
// must grow together.
constexpr int kAnalogZeilen = 11;
constexpr int kAntriebsrahmen = 10;

struct Skala {
    std::int16_t faktor;
    std::int16_t teiler;
};
// The index is the slot number, which also picks the name and unit text, so the order of the
// entries matters.
constexpr std::array<Skala, 9> kSkala{
    {{1, 100}, {1, 10}, {1, 10}, {1, 10}, {1, 10}, {1, 100}, {14, 10000}, {1, 1}, {1, 1}}};

}  // namespace

void HybridTestermode::Init_Testermode_HybridsteuerungT23() { Maske(true); }
void HybridTestermode::Init_Testermode_HybridsteuerungZW23() { Maske(false); }

// One path builds both layouts; t23 decides the number of frames and the size of the input table.
// Frames take their position from controls placed earlier, so the order of the steps matters.
void HybridTestermode::Maske(bool t23) {
    Programm& p = P();
    const Texttabelle& t = p.texte;
    const int rahmen = t23 ? 5 : 6;
    // Only the surplus frames are hidden here; the loop below shows the ones in use, so a frame
    // left over from the other layout disappears.
    for (int i = rahmen; i < kAntriebsrahmen; ++i) FrameAntrieb[i].SetVisible(false);
    FrameHubmotor[0].SetVisible(false);
    FrameHubmotor[1].SetVisible(false);

    FrameAggregateheading.Move(100, 100, 5300, FrameAggregateheading.Height());
    LabelAggregateheading.SetAlignment(ui::Align::Center);
    LabelAggregateheading.SetFont({"Arial", 12, false});
    LabelAggregateheading.Move(0, FrameAggregateheading.Top(), FrameAggregateheading.Width(),
                               LabelAggregateheading.Height());
    OptionenSperren = kWahr;

    ui::Frame& option =
        AlleAusOptionAufbauen(FrameAggregateheading.Left() + 100, kAlleAusOben,
                              FrameAggregateheading.Width() - 200, kRahmenHoehe, 4000);

    for (int i = 0; i < rahmen; ++i) {
        ui::Frame& f = FrameAntrieb[i];
        // Each frame is placed from the one before, so the loop has to run upwards: frame 0 sits
        // 700 below the option's top, frame 4 at 700 + 4 * 500 = 2700.
        const ui::Twips oben = i == 0 ? option.Top() + 700 : FrameAntrieb[i - 1].Top() + 500;
        f.Move(option.Left(), oben, option.Width(), f.Height() > 0 ? f.Height() : kRahmenHoehe);
        ui::Label& l = AntriebOnOff[i];
        l.SetCaption(t.AntriebText[I(i)]);
        Arial(l);
        l.SetWordWrap(true);
        // OptionAus[0] got its left edge of 4000 in the first pass, which bounds these captions.
        if (i >= 4) l.SetWidth(OptionAus[0].Left());
        l.SetAutoSize(true);
        OptionEin[i].SetLeft(3000);
        OptionEin[i].SetCaption(t.ZustandText[1]);
        Arial(OptionEin[i]);
        OptionEin[i].SetValue(false);
        OptionAus[i].SetLeft(4000);
        OptionAus[i].SetCaption(t.ZustandText[0]);
        Arial(OptionAus[i]);
        OptionAus[i].SetValue(false);
        f.SetVisible(true);
    }
    // Must follow the loop, which shows every frame it places.
    if (!t23) FrameAntrieb[5].SetVisible(!Gesetzt(p.maschine.TypZW23_17KQaezt));

    // The background reaches below the last frame's place, shown or not.
    const ui::Frame& letzter = FrameAntrieb[rahmen - 1];
    ui::Frame& haupt = HauptrahmenAntriebe[0];
    haupt.Move(FrameAggregateheading.Left(), option.Top() - 250, FrameAggregateheading.Width(),
               letzter.Top() + letzter.Height() + 250 - (option.Top() - 250));
    haupt.ZOrder(1);

    SlotsZuruecksetzen({});

    MesswertkopfAufbauen(FrameMesswerteheading.Top(), 0.36, kAnalogZeilen);
    const ui::Frame& f0 = FrameMesswerte[0];

    Slottabelle& s = Slots();
    ui::FlexGrid& a = Messwerttabelle[0];
    for (int slot = 0; slot < static_cast<int>(kSkala.size()); ++slot) {
        s.MesswertFaktor[I(slot)] = kSkala[I(slot)].faktor;
        s.MesswertTeiler[I(slot)] = kSkala[I(slot)].teiler;
        const int zeile = slot + 2;
        a.SetTextMatrix(zeile, 1, t.MesswertName[I(slot)]);
        a.SetRow(zeile);
        a.SetCol(1);
        a.SetCellAlignment(ui::grid_align::kLeftCenter);
        a.SetTextMatrix(zeile, 6, t.MesswertEinheit[I(slot)]);
    }

    ui::Frame& f1 = FrameMesswerte[1];
    f1.Move(f0.Left(), f0.Top() + f0.Height() + 300, f0.Width(), f1.Height());
    // Two head rows come first: 10 rows hold inputs 0 to 7, 7 rows hold inputs 0 to 4.
    DigitaltabelleAufbauen(t23 ? 10 : 7);
    ui::FlexGrid& d = Messwerttabelle[1];
    ui::Twips summe = 0;
    // The table gets a ninth more than its rows need: ten rows of 270 make 2700 and give a height
    // of 3000. The frame is sized afterwards, because it reads the table's new height.
    for (int r = 0; r < d.Rows(); ++r) summe += d.RowHeight(r);
    d.SetHeight(summe * 10 / 9);
    f1.SetHeight(d.Top() + d.Height() + 100);
    MesswertBeschriftung(1);
    for (int zeile = 2; zeile < d.Rows(); ++zeile) {
        d.SetTextMatrix(zeile, 1, t.EingangName[I(zeile - 2)]);
        d.SetRow(zeile);
        d.SetCol(1);
        d.SetCellAlignment(ui::grid_align::kLeftCenter);
    }

    Abbruch.SetEnabled(false);
    Abbruch.SetVisible(false);
}

}  // namespace tester
