// The screens of the Dravlon tester: which drive frames and lifts each model group shows, the
// rows of its two grids and the scales of its analog slots.
#include <algorithm>

#include "state/programm.h"
#include "tester/frm_dravlon_testermode.h"

namespace tester {

using namespace state;
using dravlon::Modellgruppe;

namespace {

// The stack starts 700 below the all-off option and advances by kAbstand per placed frame, so
// frame 4 of a full stack lies at 700 + 4 x 500 = 2700 below it.
constexpr ui::Twips kErsterAbstand = 700;
constexpr ui::Twips kAbstand = 500;
constexpr ui::Twips kEinLinks = 3000;
constexpr ui::Twips kAusLinks = 4000;
constexpr int kQuieskRahmen = 5;
constexpr int kStapelRahmen = 8;  // frames 0..7 keep their places on types 32, 34 and 35
constexpr int kRahmen4 = 4;

bool Enthalten(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

void DravlonTestermode::Init_Testermode_T13F() { Maske(Modellgruppe::T13F); }
void DravlonTestermode::Init_Testermode_T17F() { Maske(Modellgruppe::T17F); }
void DravlonTestermode::Init_Testermode_T19K() { Maske(Modellgruppe::T19K); }
void DravlonTestermode::Init_Testermode_T21F() { Maske(Modellgruppe::T21F); }
// This screen uses the T21F mask, so a change to that mask changes both screens.
void DravlonTestermode::Init_Testermode_T310F() { Maske(Modellgruppe::T21F); }

void DravlonTestermode::Maske(Modellgruppe g) {
    const dravlon::Maske& m = dravlon::MaskeVon(g);
    // The row counts are kept in members as well as in the mask; the table builder below reads the
    // mask itself.
    ZeilenMesswerte = static_cast<std::int16_t>(m.zeilenMesswerte);
    ZeilenEingaenge = static_cast<std::int16_t>(m.zeilenEingaenge);

    FrameAggregateheading.Move(100, 100, 5300, FrameAggregateheading.Height());
    LabelAggregateheading.SetAlignment(ui::Align::Center);
    LabelAggregateheading.SetFont({"Arial", 12, false});
    LabelAggregateheading.Move(0, FrameAggregateheading.Top(), FrameAggregateheading.Width(),
                               LabelAggregateheading.Height());
    // The lock is set before any option is touched below, and it is still set when this method
    // returns.
    OptionenSperren = kWahr;
    AntriebsrahmenAufbauen(g);

    // A fresh screen: no tick, no statistics, and no not-in-use mark of an earlier model.
    std::vector<bool> unbenutzt(kSlots + 1, false);
    // The marks are indexed by slot number, hence the one extra element. The reset comes before
    // the tables because TabellenAufbauen then enters factors and divisors in the slot table.
    for (int s : m.unbenutzt) unbenutzt[I(s)] = true;
    SlotsZuruecksetzen(unbenutzt);
    TabellenAufbauen(g);

    Abbruch.SetEnabled(false);
    Abbruch.SetVisible(false);
}

// Places the all-off option, stacks the drive frames under it, adds the lifts where the mask has
// them, and sizes the background last, because its lower edge depends on all of these.
void DravlonTestermode::AntriebsrahmenAufbauen(Modellgruppe g) {
    const Texttabelle& t = P().texte;
    const dravlon::Maske& m = dravlon::MaskeVon(g);
    // Types 30, 31 and 33 stack only the frames they show; the others keep every frame's place.
    const bool alleStapeln = g == Modellgruppe::T17F || g == Modellgruppe::T21F;

    ui::Frame& option =
        AlleAusOptionAufbauen(FrameAggregateheading.Left() + 100, kAlleAusOben,
                              FrameAggregateheading.Width() - 200, kRahmenHoehe, kAusLinks);

    // Everything is hidden first, so frames shown for an earlier model do not remain when the
    // screen is built for another.
    for (int i = 0; i < dravlon::kAntriebe; ++i) FrameAntrieb[i].SetVisible(false);
    for (int i = 0; i < dravlon::kHubmotoren; ++i) FrameHubmotor[i].SetVisible(false);

    ui::Twips oben = option.Top() + kErsterAbstand;
    const ui::Frame* letzter = nullptr;
    for (int i = 0; i < dravlon::kAntriebe; ++i) {
        const bool gezeigt = Enthalten(m.rahmen, i);
        // On the full-stack groups a frame from 8 up is skipped even if the mask lists it, and a
        // hidden frame below 8 still uses up its 500. On the others only shown frames advance the
        // position: with frames 0, 1 and 4 shown, frame 4 would lie at 700 + 2 x 500 = 1700.
        const bool angelegt = alleStapeln ? i < kStapelRahmen : gezeigt;
        if (!angelegt) continue;
        ui::Frame& f = FrameAntrieb[i];
        // A height the frame already has is kept; the standard height only replaces a zero one.
        f.Move(option.Left(), oben, option.Width(), f.Height() > 0 ? f.Height() : kRahmenHoehe);
        oben += kAbstand;
        AntriebOnOff[i].SetCaption(t.AntriebText[I(i)]);
        Arial(AntriebOnOff[i]);
        AntriebOnOff[i].SetAutoSize(true);
        // Frames 4 and 5 use the state texts 4 and 5 for on and off; the other frames use 1 and 0.
        const bool dosierung = i == kRahmen4 || i == kQuieskRahmen;
        OptionEin[i].SetLeft(kEinLinks);
        OptionEin[i].SetCaption(t.ZustandText[dosierung ? 4 : 1]);
        Arial(OptionEin[i]);
        OptionEin[i].SetValue(false);
        // The off options line up with the all-off option, which therefore has to be built before
        // this loop.
        OptionAus[i].SetLeft(OneOptionButton[0].Left());
        OptionAus[i].SetCaption(t.ZustandText[dosierung ? 5 : 0]);
        Arial(OptionAus[i]);
        OptionAus[i].SetValue(false);
        f.SetVisible(gezeigt);
        if (gezeigt) letzter = &f;
    }

    // The quiet-mode percent label; its frame is shown on no model.
    Quieskdrehzahl.SetAutoSize(false);
    // With the on option at 3000, the label runs from 2200 to 2800 and ends 200 before it.
    Quieskdrehzahl.Move(OptionEin[kQuieskRahmen].Left() - 600 - 200, 0, 600,
                        AntriebOnOff[kQuieskRahmen].Height());
    Quieskdrehzahl.SetFont({"Arial", 8, true});
    Quieskdrehzahl.SetForeColor(0x000000);
    Quieskdrehzahl.SetBackColor(0xFFFFFF);
    Quieskdrehzahl.SetAlignment(ui::Align::Center);
    Quieskdrehzahl.SetCaption("%");
    Quieskdrehzahl.SetVisible(false);
    FrameAntrieb[kQuieskRahmen].SetVisible(false);

    // The background reaches below frame 4 on type 32 (its beacon frame lies below it), below
    // the lifts on types 34 and 35, and below the last frame shown elsewhere.
    const ui::Frame* bezug = letzter;
    if (g == Modellgruppe::T17F) bezug = &FrameAntrieb[kRahmen4];
    // The lifts are tested last, so their lower frame decides the edge whenever the mask has them.
    if (m.hubmotoren) {
        HubmotorenAufbauen();
        bezug = &FrameHubmotor[1];
    }
    ui::Frame& haupt = HauptrahmenAntriebe[0];
    // With no frame to refer to, the edge is 700 below the option's top. As the background starts
    // 250 above that top, its height is then 950.
    const ui::Twips unten = bezug ? bezug->Top() + bezug->Height() + 250 : option.Top() + 700;
    haupt.Move(FrameAggregateheading.Left(), option.Top() - 250, FrameAggregateheading.Width(),
               unten - (option.Top() - 250));
    // The background goes behind the frames lying on it; in front it would cover them.
    haupt.ZOrder(1);
}

// Needs frame 4 already placed, since both lifts hang from its position, left edge and width.
void DravlonTestermode::HubmotorenAufbauen() {
    const Texttabelle& t = P().texte;
    const ui::Frame& f4 = FrameAntrieb[kRahmen4];
    for (int l = 0; l < dravlon::kHubmotoren; ++l) {
        ui::Frame& h = FrameHubmotor[l];
        // The first lift starts 1500 below frame 4, three frame steps, which is where frame 7 of a
        // full stack would lie. The second starts 500 below the bottom of the first, so the first
        // must be placed and sized before it.
        const ui::Twips oben =
            l == 0 ? f4.Top() + 1500 : FrameHubmotor[0].Top() + FrameHubmotor[0].Height() + 500;
        h.Move(f4.Left(), oben, f4.Width(), h.Height() > 0 ? h.Height() : kRahmenHoehe);
        LabelHubmotor[l].SetCaption(t.HubmotorText[I(l)]);
        Arial(LabelHubmotor[l]);
        LabelHubmotor[l].SetWordWrap(true);
        LabelHubmotor[l].SetAutoSize(true);
        Heben[l].SetCaption(t.ZustandText[6]);
        Senken[l].SetCaption(t.ZustandText[7]);
        Halt[l].SetCaption(t.ZustandText[5]);
        h.SetVisible(true);
    }
}

void DravlonTestermode::TabellenAufbauen(Modellgruppe g) {
    const Programm& p = P();
    const Texttabelle& t = p.texte;
    const dravlon::Maske& m = dravlon::MaskeVon(g);

    MesswertkopfAufbauen(FrameMesswerteheading.Top(), 0.46, m.zeilenMesswerte);
    const ui::Frame& f0 = FrameMesswerte[0];

    Slottabelle& s = Slots();
    ui::FlexGrid& a = Messwerttabelle[0];
    for (const dravlon::Analogobjekt& o : dravlon::Analogobjekte(g)) {
        // The first two rows hold no slot, so slot 0 is in row 2. A slot beyond the last row is
        // skipped whole, and its factor and divisor stay as the reset left them.
        const int zeile = o.slot + 2;
        if (zeile >= a.Rows()) continue;
        s.MesswertFaktor[I(o.slot)] = 1;
        s.MesswertTeiler[I(o.slot)] = 1;
        // Name and unit share one text index, which depends on the model group and need not equal
        // the slot.
        const int text = dravlon::Textindex(g, o.slot);
        a.SetTextMatrix(zeile, 1, t.MesswertName[I(text)]);
        a.SetRow(zeile);
        a.SetCol(1);
        a.SetCellAlignment(ui::grid_align::kLeftCenter);
        a.SetTextMatrix(zeile, 6, t.MesswertEinheit[I(text)]);
    }
    // The battery comes in tenths of a volt on the serial route.
    s.MesswertTeiler[0] = Gesetzt(p.verbindung.CanGewuenscht) ? 1 : 10;
    // Blanks the name and unit the loop above may have written for slots not in use. Digital slots
    // are left to the last loop, which checks the same list.
    for (int slot : m.unbenutzt) {
        if (slot >= kErsterDigitalSlot || slot + 2 >= a.Rows()) continue;
        a.SetTextMatrix(slot + 2, 1, "");
        a.SetTextMatrix(slot + 2, 6, "");
    }

    ui::Frame& f1 = FrameMesswerte[1];
    // The second frame hangs below the first, so the first must have its final height by now. Its
    // own height follows only after the digital table has been built, from the grid's lower edge.
    f1.Move(f0.Left(), f0.Top() + f0.Height() + 300, f0.Width(), f1.Height());
    DigitaltabelleAufbauen(m.zeilenEingaenge);
    ui::FlexGrid& d = Messwerttabelle[1];
    f1.SetHeight(d.Top() + d.Height() + 100);
    MesswertBeschriftung(1);
    for (int zeile = 2; zeile < d.Rows(); ++zeile) {
        const int index = zeile - 2;
        const int slot = kErsterDigitalSlot + index;
        // The input names are indexed from 0 at the first digital slot, so row 2 shows name 0 and
        // row 5 shows name 3.
        d.SetTextMatrix(zeile, 1, Enthalten(m.unbenutzt, slot) ? "" : t.EingangName[I(index)]);
        d.SetRow(zeile);
        d.SetCol(1);
        d.SetCellAlignment(ui::grid_align::kLeftCenter);
    }
}

}  // namespace tester
