#include "tester/frm_testing.h"

#include <array>

#include "comm/command_codes.h"
#include "comm/engine.h"
#include "comm/mode_control.h"
#include "shell/application.h"
#include "state/programm.h"
#include "tester/frm_testing_tables.h"

namespace tester {

using namespace state;

namespace {

std::size_t I(int n) { return static_cast<std::size_t>(n); }

}  // namespace

using namespace standard;

frmtesting::frmtesting(ui::App& app, shell::Anwendung& anwendung)
    : Testerfenster(app, anwendung, "frmtesting") {}

void frmtesting::Design() {
    Testerfenster::Design();
    SetCaption("Maschinen Aggregatetest");
    OptionEin.Wire(
        [this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { OptionEin_Click(i); }; });
    OptionAus.Wire(
        [this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { OptionAus_Click(i); }; });
    OneOptionButton.Wire([this](ui::OptionButton& b, int i) {
        b.OnClick = [this, i] { OneOptionButton_Click(i); };
    });
    Option2ES.Wire(
        [this](ui::OptionButton& b, int l) { b.OnClick = [this, l] { Option2ES_Click(l); }; });
    Option1ES.Wire(
        [this](ui::OptionButton& b, int l) { b.OnClick = [this, l] { Option1ES_Click(l); }; });
    Option3ES.Wire(
        [this](ui::OptionButton& b, int l) { b.OnClick = [this, l] { Option3ES_Click(l); }; });
    Option1Block.Wire(
        [this](ui::OptionButton& b, int l) { b.OnClick = [this, l] { Option1Block_Click(l); }; });
    Option3Block.Wire(
        [this](ui::OptionButton& b, int l) { b.OnClick = [this, l] { Option3Block_Click(l); }; });
}

bool frmtesting::Typ2() const { return P().maschine.Maschinentyp == 2; }

bool frmtesting::MaskeAufbauen() {
    const std::int16_t typ = P().maschine.Maschinentyp;
    if (typ == 0 || typ == 1 || typ == 3) {
        Init_Testermode_Standard();
        return true;
    }
    if (typ == 2) {
        Init_Testermode_Typ2();
        return true;
    }
    return false;
}

std::int32_t frmtesting::Kennung(int slot) const {
    const Programm& p = P();
    if (slot >= 0 && slot < kAnalogSlots) {
        if (Typ2()) return slot < static_cast<int>(kAnalogB.size()) ? kAnalogB[I(slot)].code : 0;
        if (slot >= static_cast<int>(kAnalogA.size())) return 0;
        const Analogslot& a = kAnalogA[I(slot)];
        return Gilt(p, a.wann) ? a.code : 0;
    }
    const int k = slot - kErsterDigitalSlot;
    if (k < 0 || k >= static_cast<int>(kDigitalA.size())) return 0;
    const Digitalslot& d = Typ2() ? kDigitalB[I(k)] : kDigitalA[I(k)];
    return Gilt(p, d.wann) ? d.code : 0;
}

// --- outputs ----------------------------------------------------------------------------------

bool frmtesting::KlickZulaessig() const {
    const std::int16_t typ = P().maschine.Maschinentyp;
    return !Gesetzt(OptionenSperren) && typ >= 0 && typ <= 3;
}

void frmtesting::OptionEin_Click(int index) {
    if (!KlickZulaessig() || index < 0) return;
    const bool b = Typ2();
    if (index >= static_cast<int>(b ? kAntriebeB.size() : kAntriebeA.size())) return;
    const Antrieb& a = b ? kAntriebeB[I(index)] : kAntriebeA[I(index)];
    if (a.ein == 0) return;
    OptionenSperren = kWahr;
    OneOptionButton[1].SetValue(false);
    OneOptionButton[0].SetValue(false);
    OptionenSperren = kFalsch;
    AusgabeKlick({index, a.ein, 0});
    for (std::int8_t slot : a.slots)
        if (slot >= 0) Ankreuzen(slot);
}

void frmtesting::OptionAus_Click(int index) {
    if (!KlickZulaessig() || index < 0) return;
    const bool b = Typ2();
    if (index >= static_cast<int>(b ? kAntriebeB.size() : kAntriebeA.size())) return;
    const Antrieb& a = b ? kAntriebeB[I(index)] : kAntriebeA[I(index)];
    if (a.aus == 0) return;
    OptionenSperren = kWahr;
    OneOptionButton[1].SetValue(false);
    OptionenSperren = kFalsch;
    AusgabeKlick({index, a.aus, 0});
}

void frmtesting::OneOptionButton_Click(int index) {
    if (!KlickZulaessig()) return;
    if (index == 0) {
        AlleAntriebeAusAnzeigen();
        AlleAusKlick();
    } else if (index == 1) {
        AusgabeKlick({kAusgangKalibrierung, Typ2() ? kKalibrierungB : kKalibrierungA, 0});
    }
}

void frmtesting::Hubknoepfe(int lift, int gewaehlt) {
    const VbBool vorher = OptionenSperren;
    OptionenSperren = kWahr;
    const std::array<ui::OptionButton*, 5> k{&Option2ES[lift], &Option1ES[lift], &Option3ES[lift],
                                             &Option1Block[lift], &Option3Block[lift]};
    for (int i = 0; i < 5; ++i)
        if (i != gewaehlt) k[I(i)]->SetValue(false);
    OptionenSperren = vorher;
}

void frmtesting::Hubbewegung(int lift, int versatz) {
    if (!KlickZulaessig() || Typ2() || lift < 0 || lift >= kHubmotoren) return;
    Hubknoepfe(lift, versatz);
    AusgabeKlick(
        {kAusgangHub + lift, static_cast<std::int16_t>(kHubBasis + 5 * lift + versatz), 0});
    Ankreuzen(17 + lift);
    MittelZuruecksetzen(P().slots, 17 + lift);
    P().slots.MesswertAktiv[I(61 + lift)] = kWahr;
    Marke(1, 13 + lift, true);
}

void frmtesting::Option2ES_Click(int lift) {
    if (!KlickZulaessig() || Typ2() || lift < 0 || lift >= kHubmotoren) return;
    Hubknoepfe(lift, 0);
    AusgabeKlick({kAusgangHub + lift, static_cast<std::int16_t>(kHubBasis + 5 * lift), 0});
    Marke(1, 13 + lift, false);
    Messwerttabelle[1].SetTextMatrix(13 + lift, 2, "");
}

void frmtesting::OptionenLoeschen() {
    const VbBool vorher = OptionenSperren;
    OptionenSperren = kWahr;
    OneOptionButton[0].SetValue(false);
    OneOptionButton[1].SetValue(false);
    for (int i = 0; i < kAntriebsrahmen; ++i) {
        OptionEin[i].SetValue(false);
        OptionAus[i].SetValue(false);
    }
    for (int l = 0; l < kHubmotoren; ++l) {
        for (ui::OptionButton* b :
             {&Option2ES[l], &Option1ES[l], &Option3ES[l], &Option1Block[l], &Option3Block[l]})
            b->SetValue(false);
    }
    OptionenSperren = vorher;
}

void frmtesting::AlleAntriebeAusAnzeigen() {
    const VbBool vorher = OptionenSperren;
    OptionenLoeschen();
    OptionenSperren = kWahr;
    for (int i = 0; i < kAntriebsrahmen; ++i) OptionAus[i].SetValue(true);
    for (int l = 0; l < kHubmotoren; ++l) Option2ES[l].SetValue(true);
    OptionenSperren = vorher;
}

// Code 100 switches every drive and lift off on both screens.
std::vector<Ausgabecode> frmtesting::AlleAusCodes() const { return {{kAusgangAlle, kAllesAus, 0}}; }

void frmtesting::WarteschlangeGeaendert() {
    // The engine sends TesterKommando only when the loop posts 100: it mirrors that post.
}

comm::Postergebnis frmtesting::AusgabePosten(const Ausgabecode& a) {
    Programm& p = P();
    p.tester.TesterKommando = a.code;
    p.postfach.KommandoFertig = kFalsch;
    p.postfach.Beschaeftigt = kWahr;
    const comm::Postergebnis r = comm::KommandoPosten(p, comm::KommandoTestfunktionAnfrage);
    if (r != comm::Postergebnis::Gepostet) p.tester.TesterKommando = 0;
    return r;
}

comm::Postergebnis frmtesting::VerlassenPosten() {
    Programm& p = P();
    p.postfach.KommandoFertig = kFalsch;
    comm::ServiceModusAus(A().Verbindung().Engine().Umgebung());
    return p.postfach.Kommando == comm::KommandoAnmeldung ? comm::Postergebnis::Gepostet
                                                          : comm::Postergebnis::Abgebrochen;
}

std::uint8_t frmtesting::Ausgabeschritt() const { return comm::KommandoTestfunktionAnfrage; }
std::uint8_t frmtesting::Ausgabeschrittende() const { return comm::KommandoTestfunktionErgebnis; }

comm::Wartebedingung frmtesting::Ausgabewarten(bool verlassen) const {
    if (verlassen)
        return {comm::Kommandocodes::MitFolgeschritten(comm::KommandoAnmeldung),
                &P().postfach.KommandoFertig,
                {}};
    return {comm::Kommandocodes::Bereich(Ausgabeschritt(), Ausgabeschrittende()),
            &P().postfach.KommandoFertig,
            {}};
}

// --- requests and answers ---------------------------------------------------------------------

bool frmtesting::AnfrageVorbereitet() const { return P().tester.TesterMesswertKennung != 0; }

void frmtesting::AnfrageVorbereiten(std::int32_t anfrage) {
    P().tester.TesterMesswertKennung = static_cast<std::uint8_t>(anfrage);
}

void frmtesting::AnfrageVerwerfen() { P().tester.TesterMesswertKennung = 0; }

comm::Postergebnis frmtesting::AnfragePosten() {
    Programm& p = P();
    p.postfach.Beschaeftigt = kWahr;
    return comm::KommandoPosten(p, comm::KommandoMesswertAnfrage);
}

void frmtesting::AntwortAuswerten() {
    Programm& p = P();
    const Kommandopostfach& pf = p.postfach;
    if (pf.AntwortKommando != comm::KommandoMesswertErgebnis) return;
    const std::int32_t kennung = pf.AntwortKennung;
    std::uint8_t low = pf.AntwortLowByte;
    std::uint8_t high = pf.AntwortHighByte;
    const bool b = Typ2();
    if (kennung == 170 || kennung == 171 || (kennung == 188 && !b)) {
        for (std::size_t k = 0; k < kDigitalA.size(); ++k) {
            const Digitalslot& d = b ? kDigitalB[k] : kDigitalA[k];
            if (d.code != kennung) continue;
            const std::uint8_t quelle = d.hoch ? high : low;
            p.slots.EingangZustand[k] = static_cast<std::int16_t>((quelle >> d.schieben) & d.maske);
        }
        Aufzeichnen(kennung, 0, static_cast<std::uint32_t>(low + 256 * high));
        DigitalZeichnen();
        return;
    }
    if (kennung == 186 && !b) {
        // The controller sends this value 40 up: the signed word is the low byte less 40.
        high = low < kOffset186 ? 255 : 0;
        low = static_cast<std::uint8_t>(low - kOffset186);
    }
    int slot = -1;
    if (b) {
        for (std::size_t s = 0; s < kAnalogB.size(); ++s)
            if (kAnalogB[s].code == kennung) slot = static_cast<int>(s);
    } else if (kennung == 151) {
        slot = p.module.ModulVarianteNachAdresse[1] == 2 ? 11 : 10;
    } else {
        for (std::size_t s = 0; s < kAnalogA.size(); ++s)
            if (kAnalogA[s].code == kennung) slot = static_cast<int>(s);
    }
    if (slot < 0) return;
    const Werttyp typ = b ? kAnalogB[I(slot)].typ : kAnalogA[I(slot)].typ;
    Aufzeichnen(kennung, static_cast<int>(typ), static_cast<std::uint32_t>(low + 256 * high));
    (void)AnalogDekodieren(slot, typ, low, high);
    if (slot == 13 && !b) {
        Slottabelle& s = p.slots;
        s.MesswertMaximum[13] = s.MesswertMaximum[14] + s.MesswertMaximum[15];
        s.MesswertMinimum[13] = s.MesswertMinimum[14] + s.MesswertMinimum[15];
    }
    AnalogZeichnen(slot);
}

std::optional<std::string> frmtesting::Zustandstext(int slot, std::int16_t zustand) const {
    const int k = slot - kErsterDigitalSlot;
    if (k < 0 || k >= static_cast<int>(kDigitalA.size()) || zustand < 0) return std::nullopt;
    const Digitalslot& d = Typ2() ? kDigitalB[I(k)] : kDigitalA[I(k)];
    if (d.worte[0] == kZahl) return std::to_string(zustand);
    if (zustand > 3) return std::nullopt;
    const std::int16_t wort = d.worte[I(zustand)];
    if (wort < 0) return std::nullopt;
    return P().texte.ZustandText[I(wort)];
}

}  // namespace tester
