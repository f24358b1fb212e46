/*
 * Tests a machine of type 40 by reading fixed object addresses of the head and writing drive codes
 * into its mode word. The slot number ties the two directions together: Objektadresse turns a slot
 * into the address to request, and AntwortAuswerten turns the answered address back into a slot
 * and its grid row. A click passes KlickZulaessig and enters the output queue through
 * AusgabeKlick; AusgabePosten later sends the queued code through Modusschreiben.
 * WarteschlangeGeaendert mirrors the head of that queue into the shared tester fields. The
 * prepared read lives in the mailbox's TesterObjektAdresse, where 0 means none.
 */
#include "tester/frm_stm32_kompakt_testermode.h"

#include <array>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "state/programm.h"
#include "tester/mode_word.h"

namespace tester {

using namespace state;

namespace {

// One analog value. Its place in kAnalog is its slot number, and teiler becomes the slot's divisor
// beside a factor of 1.
struct KompaktAnalogslot {
    std::int32_t adresse;
    Werttyp typ;
    std::int16_t teiler;
};

// The order is binding: entry i is requested as slot i, takes its name and unit from text i and
// sits in grid row i + 2. An entry put in between shifts all of these, and also kStromSlot and
// kErsterGanzzahlSlot, which index this table.
constexpr std::array<KompaktAnalogslot, 17> kAnalog{{
    {256, Werttyp::WortOhne, 10},
    {258, Werttyp::ByteOhne, 1},
    {259, Werttyp::WortOhne, 10},
    {261, Werttyp::ByteOhne, 1},
    {262, Werttyp::WortOhne, 1},
    {264, Werttyp::ByteOhne, 1},
    {265, Werttyp::WortOhne, 1},
    {267, Werttyp::WortOhne, 10},
    {269, Werttyp::WortOhne, 10},
    {271, Werttyp::WortOhne, 10},
    {273, Werttyp::ByteOhne, 10},
    {275, Werttyp::WortOhne, 1000},
    {277, Werttyp::WortOhne, 1000},
    {279, Werttyp::WortOhne, 1000},
    {281, Werttyp::ByteOhne, 1},
    {282, Werttyp::ByteOhne, 1},
    {283, Werttyp::ByteOhne, 1},
}};
// The inputs lie one address apart, so the four of them answer at 300 to 303.
constexpr std::int32_t kErsteEingangsadresse = 300;
constexpr int kEingaenge = 4;
constexpr int kErsterGanzzahlSlot = 14;

// Drive i: on code 10 + 2i, off code 11 + 2i; drives 0 and 1 tick their current.
constexpr std::int16_t EinCode(int i) { return static_cast<std::int16_t>(10 + 2 * i); }
// Drive 3 gets 16 for on and 17 for off, so the four drives fill 10 to 17 without an overlap.
constexpr std::int16_t AusCode(int i) { return static_cast<std::int16_t>(11 + 2 * i); }
// Indexed by drive: drive 0 ticks slot 0 (address 256) and drive 1 ticks slot 2 (address 259).
// Drives 2 and 3 have no entry.
constexpr std::array<int, 2> kStromSlot{0, 2};

// Both row counts are the number of slots plus the two rows above the first one: 17 + 2 here and 4
// + 2 for the inputs.
constexpr int kKompaktAnalogZeilen = 19;
constexpr int kKompaktDigitalZeilen = 6;

}  // namespace

STM32_KompaktTestermode::STM32_KompaktTestermode(ui::App& app, shell::Anwendung& anwendung)
    : Testerfenster(app, anwendung, "STM32_KompaktTestermode") {}

void STM32_KompaktTestermode::Design() {
    Testerfenster::Design();
    SetCaption("STM32 Kompakt Testermode");
    // These captions last until Init_Testermode_T12_16 replaces them with those of the text table.
    static constexpr std::array<const char*, kAntriebe> kEntwurf{
        "Motor Bürste/Walze", "Saugturbine", "Wasserpumpe", "Kugelhahn"};
    for (int i = 0; i < kAntriebe; ++i)
        AntriebOnOff[i].SetCaption(kEntwurf[static_cast<std::size_t>(i)]);
    // Each handler keeps its own copy of the index, so one method serves the whole control array.
    OptionEin.Wire(
        [this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { OptionEin_Click(i); }; });
    OptionAus.Wire(
        [this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { OptionAus_Click(i); }; });
    OneOptionButton.Wire([this](ui::OptionButton& b, int i) {
        b.OnClick = [this, i] { OneOptionButton_Click(i); };
    });
}

// Analog slots come from the table, digital ones are counted up from 300: slot 5 gives 264, and
// kErsterDigitalSlot + 3 gives 303. Slots between the two ranges or beyond them give 0, which
// AnfrageVorbereitet also takes as no request.
std::int32_t STM32_KompaktTestermode::Objektadresse(int slot) {
    if (slot >= 0 && slot < static_cast<int>(kAnalog.size()))
        return kAnalog[static_cast<std::size_t>(slot)].adresse;
    if (slot >= kErsterDigitalSlot && slot < kErsterDigitalSlot + kEingaenge)
        return kErsteEingangsadresse + slot - kErsterDigitalSlot;
    return 0;
}

// Any other machine type is turned down before a control is touched.
bool STM32_KompaktTestermode::MaskeAufbauen() {
    if (P().maschine.Maschinentyp != kMaschinentyp) return false;
    Init_Testermode_T12_16();
    return true;
}

// --- outputs ----------------------------------------------------------------------------------

bool STM32_KompaktTestermode::KlickZulaessig() const {
    // The lock lets code set option buttons without the click handlers queueing an output for
    // them.
    return !Gesetzt(OptionenSperren) && P().maschine.Maschinentyp == kMaschinentyp;
}

void STM32_KompaktTestermode::OptionEin_Click(int index) {
    if (!KlickZulaessig() || index < 0 || index >= kAntriebe) return;
    // Once a drive is switched on, the all-off option no longer describes the machine.
    OneOptionButton[0].SetValue(false);
    AusgabeKlick({index, EinCode(index), P().module.KopfAdresse});
    // The size of kStromSlot is the limit here: drives 2 and 3 are switched without ticking a
    // value.
    if (index < static_cast<int>(kStromSlot.size()))
        Ankreuzen(kStromSlot[static_cast<std::size_t>(index)]);
}

// Switching off leaves the ticked current value ticked, so its fall can still be watched in the
// grid.
void STM32_KompaktTestermode::OptionAus_Click(int index) {
    if (!KlickZulaessig() || index < 0 || index >= kAntriebe) return;
    AusgabeKlick({index, AusCode(index), P().module.KopfAdresse});
}

// The screen shows every drive off at once, before the queued codes have gone out.
void STM32_KompaktTestermode::OneOptionButton_Click(int index) {
    if (!KlickZulaessig() || index != 0) return;
    AlleAntriebeAusAnzeigen();
    AlleAusKlick();
}

void STM32_KompaktTestermode::OptionenLoeschen() { AntriebsoptionenZeigen(kAntriebe, false); }

void STM32_KompaktTestermode::AlleAntriebeAusAnzeigen() { AntriebsoptionenZeigen(kAntriebe, true); }

// There is one write per drive, so all-off means the four codes 11, 13, 15 and 17, each addressed
// to the head.
std::vector<Ausgabecode> STM32_KompaktTestermode::AlleAusCodes() const {
    std::vector<Ausgabecode> aus;
    for (int i = 0; i < kAntriebe; ++i) aus.push_back({i, AusCode(i), P().module.KopfAdresse});
    return aus;
}

// Copies the first four queue entries into the four command and module pairs. Further entries are
// not mirrored.
void STM32_KompaktTestermode::WarteschlangeGeaendert() {
    Testeraustausch& t = P().tester;
    const std::array<std::pair<std::int16_t*, std::uint8_t*>, 4> felder{{
        {&t.TesterKommando, &t.TesterKommandoModul},
        {&t.TesterKommando2, &t.TesterKommandoModul2},
        {&t.TesterKommando3, &t.TesterKommandoModul3},
        {&t.TesterKommando4, &t.TesterKommandoModul4},
    }};
    // Places beyond the end of the queue are set to 0, so a code that has been sent or dropped
    // does not linger in the shared fields. With one entry queued, pairs 2 to 4 become 0.
    for (std::size_t i = 0; i < felder.size(); ++i) {
        const std::optional<Ausgabecode> e = Warteschlange().Eintrag(i);
        *felder[i].first = e ? e->code : std::int16_t{0};
        *felder[i].second = e ? e->modul : std::uint8_t{0};
    }
}

// Shared by outputs and by leaving test mode. The line is claimed before the post, and the two
// data bytes go out high byte first.
comm::Postergebnis STM32_KompaktTestermode::Modusschreiben(std::uint8_t modul, std::uint8_t high,
                                                           std::uint8_t code) {
    Programm& p = P();
    comm::LeitungBelegen(p);
    const std::array<std::uint8_t, 2> daten{high, code};
    return comm::SchreibenPosten(p, comm::KommandoSchreibenAnfrage, modul, kModuswortAdresse,
                                 daten);
}

// The high byte marks the write as a tester command and the low byte carries the code. The drive
// codes end at 17, so the cast to one byte loses nothing.
comm::Postergebnis STM32_KompaktTestermode::AusgabePosten(const Ausgabecode& a) {
    return Modusschreiben(a.modul, kTesterbefehl, static_cast<std::uint8_t>(a.code));
}

// A mode word of 0 in both bytes ends the test mode.
comm::Postergebnis STM32_KompaktTestermode::VerlassenPosten() {
    return Modusschreiben(P().module.KopfAdresse, 0, 0);
}

// With Ausgabeschrittende this names the first and the last mailbox command of one write.
std::uint8_t STM32_KompaktTestermode::Ausgabeschritt() const {
    return comm::KommandoSchreibenAnfrage;
}
std::uint8_t STM32_KompaktTestermode::Ausgabeschrittende() const {
    return comm::KommandoSchreibenErgebnis;
}

// --- requests and answers ---------------------------------------------------------------------

bool STM32_KompaktTestermode::AnfrageVorbereitet() const {
    // The address itself serves as the flag, which works because no slot has the object address 0.
    return P().postfach.TesterObjektAdresse != 0;
}

void STM32_KompaktTestermode::AnfrageVorbereiten(std::int32_t anfrage) {
    comm::TesterlesungVormerken(P(), comm::Testerlesung::Objekt, anfrage);
}

// Noting address 0 clears the prepared read, so AnfrageVorbereitet turns false again.
void STM32_KompaktTestermode::AnfrageVerwerfen() {
    comm::TesterlesungVormerken(P(), comm::Testerlesung::Objekt, 0);
}

// The values lie above the 8-bit address space: the 16-bit read on every route.
comm::Postergebnis STM32_KompaktTestermode::AnfragePosten() {
    // Two bytes are read for every slot, also for those of a byte type; which of them count is
    // decided when the answer is evaluated.
    Programm& p = P();
    return comm::LesenPosten(p, comm::KommandoLesen16Anfrage, p.module.KopfAdresse,
                             p.postfach.TesterObjektAdresse, 2);
}

// Finds the slot by the address in the answer, not by the slot last asked for, so a value cannot
// land in another row. An address that belongs to neither range is dropped.
void STM32_KompaktTestermode::AntwortAuswerten() {
    const Kommandopostfach& pf = P().postfach;
    const std::int32_t adresse = pf.AntwortKennung;
    const std::uint8_t low = pf.AntwortLowByte;
    const std::uint8_t high = pf.AntwortHighByte;
    for (std::size_t slot = 0; slot < kAnalog.size(); ++slot) {
        if (kAnalog[slot].adresse != adresse) continue;
        const Werttyp typ = kAnalog[slot].typ;
        // With low 44 and high 1 a word type is recorded as 44 + 256 * 1 = 300, a byte type as 44.
        // The byte reads fetch a second byte too, which would otherwise falsify the record.
        const bool wort = typ == Werttyp::WortMit || typ == Werttyp::WortOhne;
        (void)AnalogDekodieren(static_cast<int>(slot), typ, low, high);
        // The word types keep their high byte in the record; the byte types write the low one.
        Aufzeichnen(adresse, static_cast<int>(typ),
                    static_cast<std::uint32_t>(low + 256 * (wort ? high : 0)));
        AnalogZeichnen(static_cast<int>(slot));
        return;
    }
    // Address 302 gives input 2; addresses outside 300 to 303 fall out at the range check.
    const std::int32_t k = adresse - kErsteEingangsadresse;
    if (k < 0 || k >= kEingaenge) return;
    // The low byte alone is the input's state, while the record keeps both bytes.
    Slots().EingangZustand[static_cast<std::size_t>(k)] = low;
    Aufzeichnen(adresse, 0, static_cast<std::uint32_t>(low + 256 * high));
    DigitalZeichnen();
}

// States other than 0 and 1 have no text of their own here and are passed back as empty.
std::optional<std::string> STM32_KompaktTestermode::Zustandstext(int /*slot*/,
                                                                 std::int16_t zustand) const {
    if (zustand == 0) return P().texte.ZustandText[12];
    if (zustand == 1) return P().texte.ZustandText[13];
    return std::nullopt;
}

// Covers slots 14 to 16, the values at 281 to 283.
bool STM32_KompaktTestermode::Ganzzahlig(int slot) const {
    return slot >= kErsterGanzzahlSlot && slot < static_cast<int>(kAnalog.size());
}

// --- the screen -------------------------------------------------------------------------------

void STM32_KompaktTestermode::Init_Testermode_T12_16() {
    const Texttabelle& t = P().texte;
    const auto arial = [](ui::Control& c) { c.SetFontName("Arial"); };

    FrameAggregateheading.Move(100, 100, 5300, FrameAggregateheading.Height());
    LabelAggregateheading.SetAlignment(ui::Align::Center);
    LabelAggregateheading.SetFont({"Arial", 12, false});
    LabelAggregateheading.Move(0, 100, 5300, LabelAggregateheading.Height());

    // Taken before any option is set below, so building the screen queues nothing. It is still
    // held when this method returns.
    OptionenSperren = kWahr;

    // The all-off frame is the anchor: the drive frames and the main frame are placed relative to
    // it.
    ui::Frame& option = AlleAusOptionAufbauen(FrameAggregateheading.Left() + 100, 1000,
                                              FrameAggregateheading.Width() - 200, 450, 4000);

    for (int i = 0; i < kAntriebe; ++i) {
        ui::Frame& f = FrameAntrieb[i];
        // The first drive sits 700 below the all-off frame and each further one 500 below its
        // predecessor, so drive 3 lies at 2200.
        const ui::Twips oben = i == 0 ? option.Top() + 700 : FrameAntrieb[i - 1].Top() + 500;
        f.Move(i == 0 ? option.Left() : FrameAntrieb[i - 1].Left(), oben, option.Width(),
               f.Height());
        f.SetVisible(true);
        AntriebOnOff[i].SetCaption(t.AntriebText[static_cast<std::size_t>(i)]);
        arial(AntriebOnOff[i]);
        AntriebOnOff[i].SetAutoSize(true);
        OptionEin[i].SetLeft(3000);
        OptionEin[i].SetCaption(t.ZustandText[1]);
        arial(OptionEin[i]);
        OptionEin[i].SetValue(false);
        OptionAus[i].SetLeft(OneOptionButton[0].Left());
        OptionAus[i].SetCaption(t.ZustandText[0]);
        arial(OptionAus[i]);
        OptionAus[i].SetValue(false);
    }
    // Hides the drive frames this machine has no use for, 4 to 9.
    for (int i = kAntriebe; i < 10; ++i) FrameAntrieb[i].SetVisible(false);
    FrameHubmotor[0].SetVisible(false);
    FrameHubmotor[1].SetVisible(false);

    ui::Frame& haupt = HauptrahmenAntriebe[0];
    const ui::Frame& letzter = FrameAntrieb[kAntriebe - 1];
    // The frame starts 250 above the all-off option, so the added 500 leaves 250 below the last
    // drive as well.
    haupt.Move(FrameAggregateheading.Left(), option.Top() - 250, FrameAggregateheading.Width(),
               letzter.Top() + letzter.Height() - option.Top() + 500);

    // A fresh screen: no tick, no statistics, and no not-in-use mark of an earlier model.
    SlotsZuruecksetzen({});

    // Builds the analog frame first, because the digital frame below takes its position and width
    // from it.
    MesswertkopfAufbauen(kUeberschriftImRahmen, 0.46, kKompaktAnalogZeilen);
    const ui::Frame& f0 = FrameMesswerte[0];

    Slottabelle& s = Slots();
    ui::FlexGrid& a = Messwerttabelle[0];
    for (std::size_t slot = 0; slot < kAnalog.size(); ++slot) {
        s.MesswertFaktor[slot] = 1;
        s.MesswertTeiler[slot] = kAnalog[slot].teiler;
        // The first two grid rows belong to no slot, so slot 0 is drawn in row 2 and slot 16 in
        // row 18, the last of 19.
        const int zeile = static_cast<int>(slot) + 2;
        a.SetTextMatrix(zeile, 1, t.MesswertName[slot]);
        // The alignment applies to the grid's current cell, so row and column must be chosen
        // first.
        a.SetRow(zeile);
        a.SetCol(1);
        a.SetCellAlignment(ui::grid_align::kLeftCenter);
        a.SetTextMatrix(zeile, 6, t.MesswertEinheit[slot]);
    }

    ui::Frame& f1 = FrameMesswerte[1];
    f1.Move(f0.Left(), f0.Top() + f0.Height() + 300, f0.Width(), f1.Height());
    DigitaltabelleAufbauen(kKompaktDigitalZeilen);
    ui::FlexGrid& d = Messwerttabelle[1];
    // The frame's height can be fitted once the grid has been built with its rows.
    f1.SetHeight(d.Top() + d.Height() + 100);
    MesswertBeschriftung(1);
    for (int k = 0; k < kEingaenge; ++k) {
        const int zeile = k + 2;
        d.SetTextMatrix(zeile, 1, t.EingangName[static_cast<std::size_t>(k)]);
        d.SetRow(zeile);
        d.SetCol(1);
        d.SetCellAlignment(ui::grid_align::kLeftCenter);
    }

    Abbruch.SetEnabled(false);
    Abbruch.SetVisible(false);
}

}  // namespace tester
