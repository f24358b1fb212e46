#include "comm/identification_answer.h"

#include "comm/controller_families.h"
#include "comm/version_text.h"
#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

// Answer layout of 251: status 3; 4 not evaluated (in a busy answer: 1 when a service module
// answers, with its version at 8); entry i = 0..4 at 5 + 4i (node address), 6 + 4i (module
// type), 7 + 4i (machine code), 8 + 4i (version); a compact controller puts its "/D" flag at 23
// and its head software version at 24 instead of a fifth entry.
constexpr std::size_t Eintrag(int i) { return 5 + 4 * static_cast<std::size_t>(i); }
constexpr int Eintraege = 5;
constexpr std::size_t PosDVariante = 23;
constexpr std::size_t PosKopfVersion = 24;

constexpr std::int32_t PollTaktNachAnfrage = 500;
constexpr std::int32_t PollTaktNachKennung = 30;

constexpr std::uint8_t KopfHybrid = 128;
constexpr std::uint8_t KopfKompakt = 1;
constexpr std::uint8_t KennungMitDreiEintraegen = 12;

// Busy answer of a service module: position 4 is 1 and the version lies above 0x51.
constexpr std::uint8_t ServicemodulMeldet = 1;
constexpr std::uint8_t ServicemodulMindestversion = 0x51;

void EintragLesen(Antwort& a, int i) {
    Modultabelle& t = a.p.module;
    const auto n = static_cast<std::size_t>(i);
    const std::size_t pos = Eintrag(i);
    t.SingleModulAdresse[n] = a.Byte(pos);
    t.SingleModulTyp[n] = a.Byte(pos + 1);
    t.SingleMaschinenKennung[n] = a.Byte(pos + 2);
    t.SingleModulVersion[n] = a.Byte(pos + 3);
}

void HybridEintraegeLesen(Antwort& a) {
    state::Programm& p = a.p;
    p.verbindung.SinglesteuerungModus = kWahr;
    for (int i = 0; i < Eintraege && a.Byte(Eintrag(i)) == KopfHybrid; ++i) {
        const auto n = static_cast<std::size_t>(i);
        p.module.KopfAdresse = KopfHybrid;
        EintragLesen(a, i);
        p.module.SingleModulKennung[n] = KopfHybrid;
        p.module.IdentModulAnzahl = static_cast<std::uint8_t>(i + 1);
    }
}

void KompaktEintraegeLesen(Antwort& a) {
    state::Programm& p = a.p;
    Modultabelle& t = p.module;
    t.SingleModulAdresse[0] = a.Byte(Eintrag(0));
    if (t.SingleModulAdresse[0] == KopfKompakt) {
        p.verbindung.SinglesteuerungModus = kWahr;
        t.KopfAdresse = KopfKompakt;
        t.IdentModulAnzahl = 0;
        EintragLesen(a, 0);
        const int eintraege = t.SingleMaschinenKennung[0] == KennungMitDreiEintraegen ? 3 : 1;
        for (int i = 0; i < eintraege; ++i) {
            if (i > 0) EintragLesen(a, i);
            if (t.SingleModulAdresse[static_cast<std::size_t>(i)] != 0)
                t.IdentModulAnzahl = static_cast<std::uint8_t>(i + 1);
        }
    }
    const std::uint8_t version = a.Byte(PosKopfVersion);
    if (version != 0) {
        VersionsTextSetzen(a.umgebung, KompaktVersionsText(p.texte.Texte[7][2], version,
                                                           a.Byte(PosDVariante) != 0));
    }
}

}  // namespace

void KennungAngefordert(Antwort& a) {
    KettenFallsNochGepostet(a);
    PollTaktNeuSetzen(a, PollTaktNachAnfrage);
}

void KennungErhalten(Antwort& a) {
    if (a.PostfachHaeltNoch()) {
        state::Programm& p = a.p;
        Maschinenidentitaet& m = p.maschine;
        p.postfach.KommandoFertig = kWahr;
        p.postfach.Kommando = 0;
        m.DravlonErkannt = kFalsch;
        m.Stm32KompaktErkannt = kFalsch;
        a.umgebung.fenster.FamilienLabelZeigen();

        // A hybrid head has node address 128; outside detection a family other than compact
        // and Dravlon is taken as hybrid too.
        const bool hybrid =
            (a.Byte(Eintrag(0)) & 0x80) != 0 ||
            (!Gesetzt(p.erkennung.AutoAdressierungAktiv) && m.Steuerungsfamilie != FamilieKompakt &&
             m.Steuerungsfamilie != FamilieDravlon);
        if (hybrid) {
            m.Steuerungsfamilie = FamilieHybrid;
        } else {
            if (m.Steuerungsfamilie == FamilieDravlon) m.DravlonErkannt = kWahr;
            if (m.Steuerungsfamilie == FamilieStm32Kompakt) m.Stm32KompaktErkannt = kWahr;
            m.Steuerungsfamilie = FamilieKompakt;  // they all speak the compact protocol
        }
        // The label's text follows when the connect routine or detection selects the family.
        a.umgebung.fenster.FamilienLabelRahmenAnpassen();

        if (hybrid)
            HybridEintraegeLesen(a);
        else
            KompaktEintraegeLesen(a);
    }
    PollTaktNeuSetzen(a, PollTaktNachKennung);
}

void KennungBusy(Antwort& a) {
    BusyZaehlen(a);
    const std::uint8_t version = a.Byte(8);
    if (a.Byte(4) == ServicemodulMeldet && version > ServicemodulMindestversion)
        ServicemodulVersionUebernehmen(a.umgebung, version);
}

}  // namespace comm
