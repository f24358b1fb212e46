/*
 * Lays out the window of a head tester and carries its mailbox traffic: block reads, polling
 * requests, output writes and the stop. A click hands its writes to Schalten, which keeps them by
 * output and queues one entry; NaechsteSchreibungSenden then posts one write per call until chain
 * and queue are empty. The stop drops the prepared request and the unsent chains first, then posts
 * the all-off, and only after that leaves test mode. The layout helpers read positions set by
 * earlier ones, so they run in order: drive frames, their main frame, the analog frame, the
 * digital frame.
 */
#include "tester/head_tester_layer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "shell/application.h"
#include "state/programm.h"
#include "tester/option_widths.h"
#include "ui/form_run.h"

namespace tester {

using namespace state;

Kopftesterfenster::Kopftesterfenster(ui::App& app, shell::Anwendung& anwendung, std::string name,
                                     const Kopfbloecke& bloecke)
    : Testerfenster(app, anwendung, std::move(name)), bloecke_(bloecke) {
    // "Beenden" asks the window to close; the close request switches the outputs off, leaves
    // test mode and hides it, as the title bar's close does.
    Abbruch.OnClick = [this] { Unload(); };
}

// The base design has to run first: the loops add drive frames only from index 10, lift frames
// from 2 and main frames from 1, while the placing loops index from 0 and so rely on the lower
// ones being there.
void Kopftesterfenster::Design() {
    Testerfenster::Design();
    for (int i = 1; i < 3; ++i) HauptrahmenAntriebe.Add(i);
    for (int i = 10; i < kKopfAntriebsrahmen; ++i) {
        ui::Frame& f = FrameAntrieb.Add(i);
        AntriebOnOff.Add(i).SetContainer(&f);
        OptionEin.Add(i).SetContainer(&f);
        OptionAus.Add(i).SetContainer(&f);
    }
    for (int i = 0; i < kKopfAntriebsrahmen; ++i) {
        ui::Frame& f = FrameAntrieb[i];
        // At a pitch of 420 the last drive frame, 15, starts at 7600 and ends at 7930 with its
        // height of 330, just above the first lift frame at 8000. More frames or a wider pitch
        // would run into the lifts.
        f.Move(200, 1300 + 420 * i, 6300, kKopfAntriebsrahmenHoehe);
        AntriebOnOff[i].Move(100, 60, 3800, 250);
        OptionEin[i].Move(4000, 60, 1300, 250);
        OptionAus[i].Move(5500, 60, 700, 250);
    }
    static constexpr const char* kAntriebsentwurf[] = {
        "Motor Bürste/Walze", "Saugturbine",   "Wasserpumpe",   "Kugelhahn",
        "Dosierpumpenzyklus", "Quiesk-Adjust", "Rundumleuchte", "LED-Test"};
    // The caption table has eight entries, so the index check must stay in step with it; frames 8
    // to 15 get the placeholder.
    for (int i = 0; i < kKopfAntriebsrahmen; ++i)
        AntriebOnOff[i].SetCaption(i < 8 ? kAntriebsentwurf[i] : "Reserve");
    for (int i = 2; i < kKopfHubrahmen; ++i) {
        ui::Frame& f = FrameHubmotor.Add(i);
        LabelHubmotor.Add(i).SetContainer(&f);
        Heben.Add(i);
        Senken.Add(i);
        Halt.Add(i);
    }
    for (int i = 0; i < kKopfHubrahmen; ++i) {
        ui::Frame& f = FrameHubmotor[i];
        f.Move(200, 8000 + 460 * i, 6300, 440);
        ui::Frame& drei = ThreeOption.Add(i);
        drei.SetContainer(&f);
        drei.Move(2800, 60, 3700, 360);
        for (ui::OptionButton* o : {&Heben[i], &Halt[i], &Senken[i]}) o->SetContainer(&drei);
        Heben[i].Move(30, 80, 1300, 250);
        Halt[i].Move(1430, 80, 800, 250);
        Senken[i].Move(2330, 80, 1300, 250);
        Heben[i].SetCaption("heben");
        Halt[i].SetCaption("Stop");
        Senken[i].SetCaption("senken");
        LabelHubmotor[i].Move(100, 120, 2600, 250);
        LabelHubmotor[i].SetCaption(i == 0   ? " Bürstenkopf"
                                    : i == 1 ? "Saugbalken"
                                             : "HM" + std::to_string(i));
    }
    LabelOneOption[0].Move(100, 60, kKopfBeschriftungBreite, 250);
    OneOptionButton[0].Move(5500, 60, 700, 250);
    OneOptionButton[0].SetCaption("aus");
    LabelOneOption[0].SetCaption("alle Antriebe");
    LabelAggregateheading.SetCaption("Maschinenfunktionen");
    LabelMesswerteheading.SetCaption("Messwerte");
    Abbruch.Move(12000, 10500, 1500, 400);
    Status.SetVisible(false);
    // Each handler holds its index by value and calls a virtual click method, so the click reaches
    // the override of the concrete tester window.
    OptionEin.Wire(
        [this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { OptionEin_Click(i); }; });
    OptionAus.Wire(
        [this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { OptionAus_Click(i); }; });
    Heben.Wire([this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { Heben_Click(i); }; });
    Halt.Wire([this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { Halt_Click(i); }; });
    Senken.Wire([this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { Senken_Click(i); }; });
    OneOptionButton.Wire([this](ui::OptionButton& b, int i) {
        b.OnClick = [this, i] { OneOptionButton_Click(i); };
    });
}

void Kopftesterfenster::UeberschriftAufbauen() {
    FrameAggregateheading.Move(100, 100, 6500, FrameAggregateheading.Height());
    LabelAggregateheading.SetAlignment(ui::Align::Center);
    LabelAggregateheading.SetFont({"Arial", 12, false});
    LabelAggregateheading.Move(0, 100, 6500, LabelAggregateheading.Height());
    // KlickSperre is a reference to the core's OptionenSperren, so this locks the core's flag too.
    // Nothing here releases it; whoever builds the rest of the mask has to.
    KlickSperre = kWahr;
}

// Frames are stacked by feeding the returned bottom back in as the next top: with top 1000, a
// spacing of 80 and a height of 330 the frame sits at 1080 and 1410 comes back. The height is the
// one Design gave.
ui::Twips Kopftesterfenster::AntriebsrahmenAufbauen(int k, ui::Twips links, ui::Twips top,
                                                    ui::Twips breite, ui::Twips abstand) {
    const Texttabelle& t = P().texte;
    ui::Frame& f = FrameAntrieb[k];
    f.Move(links, top + abstand, breite, f.Height());
    AntriebOnOff[k].SetCaption(t.AntriebText[static_cast<std::size_t>(k)]);
    Arial(AntriebOnOff[k]);
    OptionEin[k].SetCaption(t.ZustandText[1]);
    OptionAus[k].SetCaption(t.ZustandText[0]);
    for (ui::OptionButton* o : {&OptionEin[k], &OptionAus[k]}) {
        Arial(*o);
        o->SetValue(false);
    }
    // The options as wide as their captions need, inside the frame; the label keeps one line
    // left of them.
    ui::Label& l = AntriebOnOff[k];
    OptionenNebeneinander({{OptionEin[k], 4000, 700}, {OptionAus[k], 5500, 700}},
                          breite - kOptionsInnenrand,
                          l.Left() + BeschriftungBreite(l) + kOptionsInnenrand);
    // Taken from the on option's final left edge, so it has to follow the fitting of the options.
    // A long option caption that pushes the button left shortens the label instead of overlapping
    // it.
    l.SetWidth(
        std::min(kKopfBeschriftungBreite, OptionEin[k].Left() - kOptionsInnenrand - l.Left()));
    return f.Top() + f.Height();
}

void Kopftesterfenster::HubreiheEinpassen(int k) {
    ui::Frame& f = FrameHubmotor[k];
    ui::Frame& drei = ThreeOption[k];
    ui::Label& l = LabelHubmotor[k];
    // The three buttons as wide as their captions need, the group as wide as they are and
    // inside the lift frame; the label keeps one line left of the group.
    Heben[k].Move(30, 80, 1300, 250);
    // All three buttons return to their design places before the fit, whatever an earlier call
    // left behind.
    Halt[k].Move(1430, 80, 800, 250);
    Senken[k].Move(2330, 80, 1300, 250);
    OptionenNebeneinander({{Heben[k], 30, 1300}, {Halt[k], 1430, 800}, {Senken[k], 2330, 900}},
                          2330 + 1300, 30);
    const ui::Twips breite = Senken[k].Left() + Senken[k].Width() + kOptionsInnenrand;
    // The group starts at 2800 unless it would then stick out on the right, in which case it moves
    // left, but never over the label's caption. With a margin of, say, 60, a group 4000 wide in a
    // frame of 6300 moves to 2240. If the caption reaches further than that, the caption wins and
    // the move below cuts the group's width to what is left.
    const ui::Twips links =
        std::max(l.Left() + BeschriftungBreite(l) + kOptionsInnenrand,
                 std::min<ui::Twips>(2800, f.Width() - kOptionsInnenrand - breite));
    drei.Move(links, drei.Top(), std::min(breite, f.Width() - kOptionsInnenrand - links),
              drei.Height());
    l.SetWidth(std::min(kKopfHubBeschriftungBreite, links - kOptionsInnenrand - l.Left()));
}

// The frame begins 250 above the all-off option and ends 250 below the last drive frame: an option
// at 1000 and a bottom of 8000 give top 750 and height 7500. The width follows the off option's
// width, so drive frame 0 must be fitted before.
void Kopftesterfenster::AntriebshauptrahmenAufbauen(const ui::Frame& option, ui::Twips unten) {
    ui::Frame& h0 = HauptrahmenAntriebe[0];
    h0.ZOrder(1);
    h0.Move(FrameAggregateheading.Left(), option.Top() - 250,
            FrameAggregateheading.Left() + 5500 + OptionAus[0].Width() + 300,
            unten - option.Top() + 500);
}

// Takes what the drives leave of the window, with 200 on either side: a main frame at 100 with
// width 6600 in a window 15000 wide gives left 6900 and width 7900. The main frame must therefore
// have its final place and size.
ui::Frame& Kopftesterfenster::MesswertrahmenAufbauen(const ui::Frame& h0) {
    ui::Frame& f0 = FrameMesswerte[0];
    f0.Move(h0.Left() + h0.Width() + 200, h0.Top(), Width() - (h0.Left() + h0.Width() + 200) - 200,
            Height() * 46 / 100);
    FrameMesswerteheading.Move(f0.Left() + (f0.Width() - FrameMesswerteheading.Width()) / 2,
                               FrameAggregateheading.Top(), FrameMesswerteheading.Width(),
                               FrameAggregateheading.Height());
    LabelMesswerteheading.SetAlignment(ui::Align::Center);
    LabelMesswerteheading.SetFont({"Arial", LabelAggregateheading.Font().size, false});
    LabelMesswerteheading.SetForeColor(kMarkeBlau);
    LabelMesswerteheading.Move(0, 100, FrameMesswerteheading.Width(),
                               LabelMesswerteheading.Height());
    AnalogtabelleAufbauen(kKopfAnalogZeilen);
    MesswertBeschriftung(0);
    return f0;
}

ui::FlexGrid& Kopftesterfenster::DigitalrahmenAufbauen(const ui::Frame& f0) {
    ui::Frame& f1 = FrameMesswerte[1];
    // Reaches from 300 below the analog frame to 200 above Abbruch, but is at least 1000 high, so
    // a low window cannot give a tiny or negative height.
    f1.Move(f0.Left(), f0.Top() + f0.Height() + 300, f0.Width(),
            std::max<ui::Twips>(Abbruch.Top() - (f0.Top() + f0.Height() + 300) - 200, 1000));
    DigitaltabelleAufbauen(kKopfDigitalZeilen);
    ui::FlexGrid& d = Messwerttabelle[1];
    const ui::Twips dHoehe = f1.Height() - d.Top() - 200;
    d.SetHeight(std::min<ui::Twips>(dHoehe, kKopfDigitalZeilen * d.RowHeight(2)));
    MesswertBeschriftung(1);
    return d;
}

// Shows the flag as it stands and does not change it; a caller sets or clears KommandoWartet
// first.
void Kopftesterfenster::StatusZeigen() {
    const bool warten = Gesetzt(KommandoWartet);
    Status.SetCaption(warten ? "Wait" : "");
    Status.SetVisible(warten);
}

// Also takes the slot out of the active ones, not just off the screen. Column 1 is left alone in
// both tables.
void Kopftesterfenster::Entkreuzen(int slot) {
    Slottabelle& s = Slots();
    s.MesswertAktiv[I(slot)] = kFalsch;
    if (slot < kAnalogSlots) {
        for (int c : {0, 2, 3, 4, 5}) Messwerttabelle[0].SetTextMatrix(slot + 2, c, "");
    } else {
        // The digital table counts its rows from slot 48, so slot 60 is row 12; analog slots are
        // simply shifted by two.
        for (int c : {0, 2}) Messwerttabelle[1].SetTextMatrix(slot - 48, c, "");
    }
}

// Both ends of the range belong to it, so a table for a single type gives that type twice.
bool Kopftesterfenster::TypPasst() const {
    const std::int16_t typ = P().maschine.Maschinentyp;
    return typ >= bloecke_.ersterTyp && typ <= bloecke_.letzterTyp;
}

bool Kopftesterfenster::TypOderOffline() const {
    return Gesetzt(P().verbindung.OfflineTestmode) || TypPasst();
}

bool Kopftesterfenster::AusstattungsblockLesen() {
    return KopfblockLesen(kKopfModul, bloecke_.ausstattung, kKopfAusstattungsbytes);
}

// Waits run the event loop, so a click, a close or a reopening of the window can happen inside
// this call. That is why the run is noted before the first wait and checked again after each one.
bool Kopftesterfenster::KopfblockLesen(std::uint8_t modul, std::int32_t adresse, int anzahl) {
    Programm& p = P();
    ui::Loop& loop = A().Loop();
    const ui::FormRun lauf(*this);
    // An abort ends this wait as well; otherwise a close would leave the call waiting for a
    // mailbox that is no longer its own.
    loop.WaitUntil(
        [&] { return p.postfach.Kommando == comm::KommandoKeins || p.postfach.KommAbbruch != 0; });
    // Closed meanwhile: the close steps have the mailbox now.
    if (p.postfach.KommAbbruch != 0 || lauf.Over()) return false;
    // Busy from the post to the answer taken: between the answer and this wait's next look a
    // click or an activation would find the line free and post over it.
    comm::LeitungBelegen(p);
    p.postfach.AntwortModul = modul;
    const bool gepostet = comm::LesenPosten(p, comm::KommandoLesen16Anfrage, modul, adresse,
                                            anzahl) == comm::Postergebnis::Gepostet;
    comm::Warteergebnis e = comm::Warteergebnis::Abgebrochen;
    if (gepostet)
        e = comm::KommandoAbwarten(
            p, loop,
            {comm::Kommandocodes::Bereich(comm::KommandoLesen16Anfrage,
                                          comm::KommandoLesen16Ergebnis),
             &p.postfach.LeseFertig,
             {}});
    // Released before the check for a failed post, so that path gives the line back too.
    comm::LeitungFreigeben(p);
    if (!gepostet) return false;
    // The polling loop must not take this answer for one of its own.
    comm::FertigmeldungenLoeschen(p, {comm::Fertigmeldung::Lesen});
    // An answer that arrives after the run has ended counts as a failed read, so the caller does
    // not evaluate it into a closed or reopened window.
    return e == comm::Warteergebnis::Fertig && lauf.Current();
}

// As the node is 1, AusgabePosten takes the code as an address: a table value of 2100 becomes [0,
// 0] written at 2100.
std::vector<Ausgabecode> Kopftesterfenster::AlleAusCodes() const {
    return {{kAllesAusAusgang, static_cast<std::int16_t>(bloecke_.allesAus), kKopfModul}};
}

// --- requests ----------------------------------------------------------------------------------

bool Kopftesterfenster::AnfrageVorbereitet() const { return P().postfach.TesterObjektAdresse != 0; }

// Undoes the packing of Anfragecode: node 1 with address 2040 is 67576, whose low 16 bits give
// 2040 again and whose upper part gives 1. Address 0 stands for no request, so a block at 0 cannot
// be asked for this way.
void Kopftesterfenster::AnfrageVorbereiten(std::int32_t anfrage) {
    comm::TesterlesungVormerken(P(), comm::Testerlesung::Objekt, anfrage & 0xFFFF);
    P().tester.TesterObjektModul = static_cast<std::uint8_t>(anfrage >> 16);
}

void Kopftesterfenster::AnfrageVerwerfen() {
    comm::TesterlesungVormerken(P(), comm::Testerlesung::Objekt, 0);
}

comm::Postergebnis Kopftesterfenster::AnfragePosten() {
    Programm& p = P();
    const std::uint8_t modul = p.tester.TesterObjektModul;
    const std::int32_t adresse = p.postfach.TesterObjektAdresse;
    // The 8-bit answers carry no node: the loop keeps it.
    p.postfach.AntwortModul = modul;
    // On the head, the address alone decides the length: the digital block has its own count and
    // any other address is read with the analog count. Other nodes give a two-byte value.
    if (modul == kKopfModul)
        return comm::LesenPosten(
            p, comm::KommandoLesen16Anfrage, modul, adresse,
            adresse == bloecke_.digitalblock ? bloecke_.digitalAnzahl : bloecke_.analogAnzahl);
    return comm::LesenPosten(p, comm::KommandoLesenAnfrage, modul, adresse, 2);
}

// --- sending -------------------------------------------------------------------------------------

comm::Postergebnis Kopftesterfenster::AusgabePosten(const Ausgabecode& a) {
    Programm& p = P();
    // The line is taken here for both kinds of write, so callers need not do it before posting an
    // output.
    comm::LeitungBelegen(p);
    if (a.modul == kKopfModul) {
        const std::array<std::uint8_t, 2> null{0, 0};
        return comm::SchreibenPosten(p, comm::KommandoSchreiben16Anfrage, a.modul, a.code, null);
    }
    // Only the low byte of the code goes out: 0x0105 would be sent as [0, 5].
    const std::array<std::uint8_t, 2> daten{0, static_cast<std::uint8_t>(a.code & 0xFF)};
    return comm::SchreibenPosten(p, comm::KommandoSchreiben16Anfrage, a.modul, kModulSchaltadresse,
                                 daten);
}

// The queue entry carries just the first write; the full chain waits under its output number. A
// new click on the same output replaces a chain not yet begun, while one already being sent lives
// in folge_ and is not touched.
void Kopftesterfenster::Schalten(int ausgang, const std::vector<Kopfschreibung>& kette) {
    if (kette.empty()) return;
    ketten_[ausgang] = kette;
    AusgabeKlick({ausgang, kette.front().code, kette.front().modul});
}

// A click with three writes takes three calls: the first takes the entry from the queue and posts
// write one, the next two post the rest from folge_ without looking at the queue. False means that
// nothing was left to send.
bool Kopftesterfenster::NaechsteSchreibungSenden() {
    if (folge_.empty()) {
        const std::optional<Ausgabecode> a = Ausgaben().Entnehmen();
        if (!a) return false;
        WarteschlangeGeaendert();
        const auto it = ketten_.find(a->ausgang);
        // The stored chain is used only if it begins with the very write the entry names. An entry
        // without a matching chain, such as the all-off, becomes a chain of one.
        if (it != ketten_.end() && !it->second.empty() &&
            it->second.front() == Kopfschreibung{a->modul, a->code}) {
            folge_ = std::move(it->second);
            ketten_.erase(it);
        } else {
            folge_ = {{a->modul, a->code}};
        }
    }
    // A copy, not a reference, because the erase below destroys the element. With the write gone
    // from folge_, KetteOffen tells right after the call whether more of this click follows.
    const Kopfschreibung s = folge_.front();
    folge_.erase(folge_.begin());
    (void)AusgabePosten({0, s.code, s.modul});
    return true;
}

// ServiceModusAus gives no result that is used here, so success is read from the mailbox: the
// leave counts as posted if its command stands there afterwards. The old completion flag is
// cleared first so that it cannot pass for this command's.
comm::Postergebnis Kopftesterfenster::VerlassenPosten() {
    Programm& p = P();
    comm::FertigmeldungenLoeschen(p, {comm::Fertigmeldung::Kommando});
    comm::ServiceModusAus(A().Verbindung().Engine().Umgebung());
    return p.postfach.Kommando == comm::KommandoAnmeldung ? comm::Postergebnis::Gepostet
                                                          : comm::Postergebnis::Abgebrochen;
}

// Both branches of AusgabePosten use the 16-bit write, so this one pair of codes covers outputs of
// every node.
std::uint8_t Kopftesterfenster::Ausgabeschritt() const { return comm::KommandoSchreiben16Anfrage; }
std::uint8_t Kopftesterfenster::Ausgabeschrittende() const {
    return comm::KommandoSchreiben16Ergebnis;
}

comm::Wartebedingung Kopftesterfenster::Ausgabewarten(bool verlassen) const {
    if (!verlassen) return Testerfenster::Ausgabewarten(false);
    const comm::Kommandocodes codes =
        comm::Kommandocodes::MitFolgeschritten(comm::KommandoAnmeldung);
    const Kommandopostfach& pf = P().postfach;
    // Leaving runs through several command steps, so it is over when the mailbox holds none of
    // them. The set is captured by value because the local one is gone when the condition is
    // checked.
    return {codes, nullptr, [codes, &pf] { return !codes.Enthaelt(pf.Kommando); }};
}

// Rewrites all four pairs each time, so entries that moved up or left the queue leave no old
// values: with two entries queued, the third and fourth pair become 0. Entries beyond the fourth
// are not mirrored.
void Kopftesterfenster::WarteschlangeGeaendert() {
    Testeraustausch& t = P().tester;
    const std::array<std::pair<std::int16_t*, std::uint8_t*>, 4> felder{{
        {&t.TesterKommando, &t.TesterKommandoModul},
        {&t.TesterKommando2, &t.TesterKommandoModul2},
        {&t.TesterKommando3, &t.TesterKommandoModul3},
        {&t.TesterKommando4, &t.TesterKommandoModul4},
    }};
    for (std::size_t i = 0; i < felder.size(); ++i) {
        const std::optional<Ausgabecode> e = Warteschlange().Eintrag(i);
        *felder[i].first = e ? e->code : std::int16_t{0};
        *felder[i].second = e ? e->modul : std::uint8_t{0};
    }
}

// The result speaks for the all-off alone: false as soon as one of its writes did not go through,
// and then test mode is not left either. How the leave itself ended does not change it.
bool Kopftesterfenster::AllesAusUndVerlassen() {
    // The rest of a chain never follows the all-off.
    Programm& p = P();
    // A request the bounded wait gave up on goes: the all-off must not wait behind it.
    if (p.postfach.Kommando != comm::KommandoKeins)
        (void)comm::KommandoPosten(p, comm::KommandoKeins);
    // Request and chains go before the first post, because waiting for the all-off may let other
    // steps run that would otherwise still find them.
    AnfrageVerwerfen();
    folge_.clear();
    ketten_.clear();
    for (const Ausgabecode& a : AlleAusCodes()) {
        if (!Gesendet(AusgabePosten(a), false)) return false;
    }
    // From normal operation the machine gets the all-off alone.
    if (!VerlassenFaellig()) return true;
    // VerlassenPosten, unlike AusgabePosten, does not take the line itself.
    comm::LeitungBelegen(p);
    (void)Gesendet(VerlassenPosten(), true);
    return true;
}

}  // namespace tester
