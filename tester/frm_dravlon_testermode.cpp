/*
 * Runs the tester window of the Dravlon machines: option clicks become output codes, and bus
 * answers become table cells. A permitted click passes a code to the output queue, whose head is
 * mirrored into the shared tester state; a code is posted as the low byte of the head module's
 * mode word. For reading, Anfrage turns a slot into an object address, which waits in the shared
 * mailbox until AnfragePosten sends it, and AntwortAuswerten turns the answer's address back into
 * slots. Both directions use ObjektBasis, which must therefore not change while reads are under
 * way.
 */
#include "tester/frm_dravlon_testermode.h"

#include <array>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "state/programm.h"
#include "tester/mode_word.h"

namespace tester {

using namespace state;
using dravlon::Modellgruppe;

namespace {

// Object 13 has address 269 over CAN and 141 on the serial route. The CAN addresses do not fit in
// one byte, so base and read command have to change together.
constexpr std::int16_t kBasisCan = 256;
constexpr std::int16_t kBasisSeriell = 128;
// Must be the index that Zustandstext uses for lift state 0, because Hubendstopp compares the cell
// with this text.
constexpr int kHubZustandRuhe = 12;  // ZustandText of a lift between its ends
constexpr const char* kConfig = "Config";

bool Wort(Werttyp t) { return t == Werttyp::WortMit || t == Werttyp::WortOhne; }

}  // namespace

DravlonTestermode::DravlonTestermode(ui::App& app, shell::Anwendung& anwendung)
    : Testerfenster(app, anwendung, "DravlonTestermode") {}

void DravlonTestermode::Design() {
    // The base design comes first, so the captions, positions and handlers set below have the last
    // word.
    Testerfenster::Design();
    SetCaption("Dravlon Testermode");
    static constexpr std::array<const char*, dravlon::kAntriebe> kEntwurf{
        "Motor Bürste/Walze", "Saugturbine",   "Wasserpumpe", "Kugelhahn", "Dosierpumpenzyklus",
        "Quiesk-Adjust",      "Rundumleuchte", "LED-Test",    "Reserve",   "Reserve"};
    for (int i = 0; i < dravlon::kAntriebe; ++i) AntriebOnOff[i].SetCaption(kEntwurf[I(i)]);
    // Goes into frame 5, whose own options send no code.
    Quieskdrehzahl.SetContainer(&FrameAntrieb[5]);
    static constexpr std::array<const char*, dravlon::kHubmotoren> kHub{" Bürstenkopf",
                                                                        "Saugbalken"};
    for (int i = 0; i < dravlon::kHubmotoren; ++i) {
        // The lift frames lie at 7000 and 7600; a height of 450 leaves a gap of 150 between them.
        FrameHubmotor[i].Move(200, 7000 + 600 * i, 5100, 450);
        LabelHubmotor[i].SetCaption(kHub[I(i)]);
        LabelHubmotor[i].Move(100, 150, 1800, 250);
        Heben[i].Move(2000, 150, 900, 250);
        Senken[i].Move(3000, 150, 900, 250);
        Halt[i].Move(4000, 150, 900, 250);
    }
    // The index is captured by value, since the click arrives long after the wiring call has
    // ended.
    OptionEin.Wire(
        [this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { OptionEin_Click(i); }; });
    OptionAus.Wire(
        [this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { OptionAus_Click(i); }; });
    OneOptionButton.Wire([this](ui::OptionButton& b, int i) {
        b.OnClick = [this, i] { OneOptionButton_Click(i); };
    });
    Heben.Wire([this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { Heben_Click(i); }; });
    Senken.Wire([this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { Senken_Click(i); }; });
    Halt.Wire([this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { Halt_Click(i); }; });
}

std::optional<Modellgruppe> DravlonTestermode::Gruppe() const {
    return dravlon::GruppeVon(P().maschine.Maschinentyp);
}

void DravlonTestermode::OnActivate() {
    Programm& p = P();
    // With both flags set the window is already active and this activation is a mere repeat. The
    // base then stays, as answers to requests sent with the old one would no longer match an
    // offset.
    const bool nurWiederholt = Gesetzt(FensterAktiv) && Gesetzt(p.meldung.AktivierungUnterdruecken);
    // A change of route between two openings takes effect here.
    if (!nurWiederholt)
        ObjektBasis = Gesetzt(p.verbindung.CanGewuenscht) ? kBasisCan : kBasisSeriell;
    // Called after the base is chosen, so reads started by the activation already use it.
    Testerfenster::OnActivate();
}

// Types 34 and 35 share one group but have their own set-up. False tells the caller that the
// machine type has no screen here.
bool DravlonTestermode::MaskeAufbauen() {
    switch (P().maschine.Maschinentyp) {
        case 30:
        case 31: Init_Testermode_T13F(); return true;
        case 32: Init_Testermode_T17F(); return true;
        case 33: Init_Testermode_T19K(); return true;
        case 34: Init_Testermode_T21F(); return true;
        case 35: Init_Testermode_T310F(); return true;
        default: return false;
    }
}

// --- outputs ----------------------------------------------------------------------------------

bool DravlonTestermode::KlickZulaessig() const {
    // OptionenSperren is set while code changes options itself, so clicks raised by that send
    // nothing. Without a model group there is nothing to switch either.
    return !Gesetzt(OptionenSperren) && Gruppe().has_value();
}

Ausgabecode DravlonTestermode::Code(int ausgang, std::int16_t code) const {
    return {ausgang, code, P().module.KopfAdresse};
}

void DravlonTestermode::OptionEin_Click(int index) {
    if (!KlickZulaessig()) return;
    const std::optional<std::int16_t> code = dravlon::EinCode(P().maschine.Maschinentyp, index);
    // Frame 5 and indexes out of range end here, before the display or the queue is touched.
    if (!code) return;
    // With a drive on, the all-off option no longer describes the machine.
    OneOptionButton[0].SetValue(false);
    AusgabeKlick(Code(index, *code));
    if (const std::optional<int> slot = dravlon::StromSlot(index)) Ankreuzen(*slot);
}

// Leaves the all-off option and the ticked current slot as they are.
void DravlonTestermode::OptionAus_Click(int index) {
    if (!KlickZulaessig()) return;
    const std::optional<std::int16_t> code = dravlon::AusCode(P().maschine.Maschinentyp, index);
    if (code) AusgabeKlick(Code(index, *code));
}

void DravlonTestermode::OneOptionButton_Click(int index) {
    if (!KlickZulaessig() || index != 0) return;
    // Done before the offline test, so the options follow the click without a connection too.
    AlleAntriebeAusAnzeigen();
    if (Gesetzt(P().verbindung.OfflineTestmode)) return;
    // All-off replaces every pending drive code; a lift's code stays, since all-off leaves
    // the lifts as they are.
    std::vector<Ausgabecode> neu;
    // The loop ends at the first index without an entry, which is the end of the queue.
    for (std::size_t i = 0; const std::optional<Ausgabecode> e = Warteschlange().Eintrag(i); ++i) {
        if (e->ausgang >= kAusgangHub && e->ausgang < kAusgangAlleAus) neu.push_back(*e);
    }
    // All-off goes behind the kept lift codes: a queue of drive 0 and lift 1 becomes lift 1, then
    // all-off.
    neu.push_back(Code(kAusgangAlleAus, dravlon::kAlleAus));
    Ausgaben().AlleErsetzen(neu);
    // The new queue may have another head, so the shared command has to be set again.
    WarteschlangeGeaendert();
}

void DravlonTestermode::Heben_Click(int index) {
    if (!KlickZulaessig() || index < 0 || index >= dravlon::kHubmotoren) return;
    // Up, down and stop of a lift share one output number and differ in the code alone: lift 1
    // sends 14, 15 or 16.
    AusgabeKlick(Code(kAusgangHub + index, dravlon::HebenCode(index)));
    Ankreuzen(dravlon::HubSlot(index));
}

void DravlonTestermode::Senken_Click(int index) {
    if (!KlickZulaessig() || index < 0 || index >= dravlon::kHubmotoren) return;
    AusgabeKlick(Code(kAusgangHub + index, dravlon::SenkenCode(index)));
    Ankreuzen(dravlon::HubSlot(index));
}

void DravlonTestermode::Halt_Click(int index) {
    if (!KlickZulaessig() || index < 0 || index >= dravlon::kHubmotoren) return;
    AusgabeKlick(Code(kAusgangHub + index, dravlon::HaltCode(index)));
}

void DravlonTestermode::OptionenLoeschen() { AntriebsoptionenZeigen(dravlon::kAntriebe, false); }

void DravlonTestermode::AlleAntriebeAusAnzeigen() {
    AntriebsoptionenZeigen(dravlon::kAntriebe, true);
}

// The stop: every drive off, and on the models with lifts both lifts stopped, since all-off
// leaves them moving.
std::vector<Ausgabecode> DravlonTestermode::AlleAusCodes() const {
    // Types 34 and 35 get the codes 100, 13 and 16, the other types just 100.
    std::vector<Ausgabecode> aus{Code(kAusgangAlleAus, dravlon::kAlleAus)};
    const std::optional<Modellgruppe> g = Gruppe();
    if (g && dravlon::MaskeVon(*g).hubmotoren) {
        for (int l = 0; l < dravlon::kHubmotoren; ++l)
            aus.push_back(Code(kAusgangHub + l, dravlon::HaltCode(l)));
    }
    return aus;
}

// Every run begins with two writes of the all-off command.
std::vector<Ausgabecode> DravlonTestermode::StartCodes() const {
    // Both entries carry code 100 but different output numbers, which keeps them apart.
    return {Code(kAusgangAlleAus, dravlon::kAlleAus), Code(kAusgangStart, dravlon::kAlleAus)};
}

// Has to run after a change of the queue. An empty queue leaves 0 for both command and module.
void DravlonTestermode::WarteschlangeGeaendert() {
    Testeraustausch& t = P().tester;
    const std::optional<Ausgabecode> kopf = Warteschlange().Eintrag(0);
    t.TesterKommando = kopf ? kopf->code : std::int16_t{0};
    t.TesterKommandoModul = kopf ? kopf->modul : std::uint8_t{0};
}

comm::Postergebnis DravlonTestermode::Modusschreiben(std::uint8_t high, std::uint8_t code) {
    Programm& p = P();
    // The line is claimed before the write is posted. The two data bytes go out high byte first,
    // then the code.
    comm::LeitungBelegen(p);
    const std::array<std::uint8_t, 2> daten{high, code};
    return comm::SchreibenPosten(p, comm::KommandoSchreibenAnfrage, p.module.KopfAdresse,
                                 kModuswortAdresse, daten);
}

comm::Postergebnis DravlonTestermode::AusgabePosten(const Ausgabecode& a) {
    // The cast loses nothing: the codes this window queues are at most 100.
    return Modusschreiben(kTesterbefehl, static_cast<std::uint8_t>(a.code));
}

comm::Postergebnis DravlonTestermode::VerlassenPosten() { return Modusschreiben(0, 0); }

std::uint8_t DravlonTestermode::Ausgabeschritt() const { return comm::KommandoSchreibenAnfrage; }
std::uint8_t DravlonTestermode::Ausgabeschrittende() const {
    return comm::KommandoSchreibenErgebnis;
}

// --- requests and answers ---------------------------------------------------------------------

std::int32_t DravlonTestermode::Anfrage(int slot) const {
    const std::optional<Modellgruppe> g = Gruppe();
    if (!g) return 0;
    const std::optional<int> offset = dravlon::Objektoffset(*g, slot);
    // 0 means nothing to read and cannot be a real address, as both bases are positive. Type 33,
    // slot 54 gives 281 over CAN and 153 on the serial route.
    return offset ? ObjektBasis + *offset : 0;
}

bool DravlonTestermode::AnfrageVorbereitet() const { return P().postfach.TesterObjektAdresse != 0; }

void DravlonTestermode::AnfrageVorbereiten(std::int32_t anfrage) {
    comm::TesterlesungVormerken(P(), comm::Testerlesung::Objekt, anfrage);
}

// Notes address 0, which AnfrageVorbereitet takes as no request prepared.
void DravlonTestermode::AnfrageVerwerfen() {
    comm::TesterlesungVormerken(P(), comm::Testerlesung::Objekt, 0);
}

// The CAN route reads the objects with 16-bit addresses, the serial route with 8-bit ones.
comm::Postergebnis DravlonTestermode::AnfragePosten() {
    Programm& p = P();
    const std::uint8_t code = Gesetzt(p.verbindung.CanGewuenscht) ? comm::KommandoLesen16Anfrage
                                                                  : comm::KommandoLesenAnfrage;
    // The address comes from the mailbox, so AnfrageVorbereiten must have run before.
    return comm::LesenPosten(p, code, p.module.KopfAdresse, p.postfach.TesterObjektAdresse, 2);
}

void DravlonTestermode::AntwortAuswerten() {
    const std::optional<Modellgruppe> g = Gruppe();
    if (!g) return;
    const Kommandopostfach& pf = P().postfach;
    const std::int32_t kennung = pf.AntwortKennung;
    // Reverses Anfrage: address 269 with base 256 gives offset 13, which is slot 50. An offset
    // unknown to the group matches neither table and the answer is dropped.
    const std::int32_t offset = kennung - ObjektBasis;
    const std::uint8_t low = pf.AntwortLowByte;
    const std::uint8_t high = pf.AntwortHighByte;
    for (const dravlon::Analogobjekt& a : dravlon::Analogobjekte(*g)) {
        if (a.offset != offset) continue;
        (void)AnalogDekodieren(a.slot, a.typ, low, high);
        // A word keeps its high byte in the record, so the battery voltage is written whole.
        Aufzeichnen(kennung, static_cast<int>(a.typ),
                    static_cast<std::uint32_t>(low + 256 * (Wort(a.typ) ? high : 0)));
        AnalogZeichnen(a.slot);
        // Analog offsets are unique within a group, so the first match settles the answer.
        return;
    }
    Slottabelle& s = Slots();
    // No early return in this loop, because the lift object fills slots 51 and 52 from one answer.
    // The flag makes sure the answer is recorded and drawn once.
    bool digital = false;
    for (const dravlon::Digitalobjekt& d : dravlon::Digitalobjekte(*g)) {
        if (d.offset != offset) continue;
        const int index = d.slot - kErsterDigitalSlot;
        if (offset == dravlon::kHubObjekt) {
            // Runs at the first lift slot alone, since it handles both lifts itself. It must come
            // before DigitalZeichnen, which would replace the old cell text it compares with.
            if (d.slot == dravlon::HubSlot(0)) Hubendstopp(low);
            s.EingangZustand[I(index)] = dravlon::HubZustand(low, d.slot - dravlon::HubSlot(0));
        } else {
            s.EingangZustand[I(index)] = low;
        }
        digital = true;
    }
    if (!digital) return;
    Aufzeichnen(kennung, 0, static_cast<std::uint32_t>(low + 256 * high));
    DigitalZeichnen();
}

// A lift whose cell still shows it between its ends and that now reports an end is stopped:
// its motor would otherwise run on against the end switch.
void DravlonTestermode::Hubendstopp(std::uint8_t low) {
    const std::string& ruhe = P().texte.ZustandText[kHubZustandRuhe];
    for (int l = 0; l < dravlon::kHubmotoren; ++l) {
        // Slot 51 is row 3 and slot 52 is row 4. The row test below passes over a lift whose row
        // the table lacks.
        const int zeile = dravlon::HubSlot(l) - 48;
        if (zeile >= Messwerttabelle[1].Rows()) continue;
        const std::int16_t neu = dravlon::HubZustand(low, l);
        // States 1 and 2 are the ends. With low = 4 lift 0 reports 1 and is stopped if its cell
        // still shows the text of state 0; once the cell shows the end, later answers do not stop
        // it again.
        if (Messwerttabelle[1].TextMatrix(zeile, 2) != ruhe || (neu != 1 && neu != 2)) continue;
        // OptionenSperren is not set here, so a click raised by setting Halt passes KlickZulaessig
        // and sends the stop code.
        HaltZeigen(l);
    }
}

void DravlonTestermode::HaltZeigen(int l) {
    Heben[l].SetValue(false);
    Senken[l].SetValue(false);
    Halt[l].SetValue(true);
}

// The stop halted this lift: its options show it standing, so the next run's first motion
// click is a change that sends its code.
void DravlonTestermode::AusCodeBestaetigt(const Ausgabecode& a) {
    // Turns the output number back into a lift index; drive codes and all-off fall outside the
    // range and change nothing.
    const int l = a.ausgang - kAusgangHub;
    if (l < 0 || l >= dravlon::kHubmotoren) return;
    // The lock keeps the options from sending the stop a second time. The former value is restored
    // rather than cleared, so a lock already set by a caller survives.
    const VbBool vorher = OptionenSperren;
    OptionenSperren = kWahr;
    HaltZeigen(l);
    OptionenSperren = vorher;
}

// An empty result means that the state has no text for this slot. The meaning of a number depends
// on the slot: 0 gives text 12 for a lift but text 10 for slots 54 and 55.
std::optional<std::string> DravlonTestermode::Zustandstext(int slot, std::int16_t zustand) const {
    const auto& z = P().texte.ZustandText;
    if (slot == 50) {
        switch (zustand) {
            case 0:
            case 1:
            case 2:
            case 3:
            // States 0 to 4 follow one another in the text table, so state 3 gives text 23. The
            // states after them are not in order and are listed singly.
            case 4: return z[I(20 + zustand)];
            case dravlon::kZustandConfig: return std::string(kConfig);
            case 6: return z[27];
            case 254: return z[25];
            case 255: return z[26];
            default: return std::nullopt;
        }
    }
    if (slot == 51 || slot == 52) {
        switch (zustand) {
            case 0: return z[12];
            case 1: return z[10];
            case 2: return z[11];
            case 3: return z[19];
            default: return std::nullopt;
        }
    }
    if (slot == 54 || slot == 55) {
        if (zustand == 0) return z[10];
        if (zustand == 1) return z[11];
        return std::nullopt;
    }
    // Other states of slot 56 fall through to the empty result at the end.
    if (slot == 56) {
        if (zustand == 0) return z[12];
        if (zustand == 1) return z[14];
        if (zustand == 2) return z[15];
    }
    return std::nullopt;
}

}  // namespace tester
