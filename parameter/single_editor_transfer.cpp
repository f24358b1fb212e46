// The single-controller editor's transfers: the block read in pieces, the changed pieces
// written, each taken into the machine copy once the machine acknowledged it.
#include <algorithm>

#include "comm/mailbox_sharing.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "parameter/single_editor.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/unfinished_runs.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

constexpr std::uint8_t kHybridSchreiben = 27;  // its commit step is 28

}  // namespace

std::uint8_t Einzeleditor::Lesecode() const { return Gesetzt(p_.verbindung.CanGewuenscht) ? 5 : 7; }

std::uint8_t Einzeleditor::Schreibcode() const {
    return Gesetzt(p_.verbindung.CanGewuenscht) ? 11 : 13;
}

bool Einzeleditor::Lesen(const Stueck& s) {
    const comm::Postergebnis gepostet =
        comm::LesenPosten(p_, s.code, p_.module.KopfAdresse, s.adresse, s.anzahl);
    const comm::Warteergebnis warte =
        Abwarten(gepostet,
                 {comm::Kommandocodes::MitFolgeschritten(s.code), &p_.postfach.LeseFertig, {}});
    if (gepostet != comm::Postergebnis::Gepostet || warte != comm::Warteergebnis::Fertig)
        return false;
    for (int i = 0; i < s.anzahl; ++i) {
        const std::uint8_t b = p_.postfach.LeseDaten[static_cast<std::size_t>(i)];
        ByteSetzen(s.von + i, b);
        MaschinenbyteSetzen(s.von + i, b);
    }
    Belegen(s.von, s.anzahl);
    return true;
}

void Einzeleditor::Belegen(int von, int anzahl) {
    if (belegt_.size() != static_cast<std::size_t>(Bildlaenge()))
        belegt_.assign(static_cast<std::size_t>(Bildlaenge()), false);
    for (int i = std::max(von, 0); i < von + anzahl && i < Bildlaenge(); ++i)
        belegt_[static_cast<std::size_t>(i)] = true;
}

void Einzeleditor::BelegungVergessen() {
    belegt_.assign(static_cast<std::size_t>(Bildlaenge()), false);
}

bool Einzeleditor::Belegt(const std::vector<Stueck>& stuecke) const {
    for (const Stueck& s : stuecke)
        for (int i = s.von; i < s.von + s.anzahl; ++i)
            if (i < 0 || static_cast<std::size_t>(i) >= belegt_.size() ||
                !belegt_[static_cast<std::size_t>(i)])
                return false;
    return true;
}

void Einzeleditor::ReadMaschine_Click() {
    if (maschinenVorgang_ || Gesetzt(p_.verbindung.OfflineTestmode)) return;
    const std::uint64_t start = Schliessungen();
    Abgebrochen = false;
    VorgangLaeuft = true;
    ende_ = comm::Warteergebnis::Fertig;
    Status(Text(23, 6), kGelb);
    AktionenSperren();
    Abbruch.SetEnabled(true);
    comm::LeitungBelegen(p_);
    maschinenVorgang_ = true;
    bool fertig = true;
    const std::vector<Stueck> stuecke = Lesestuecke();
    for (const Stueck& s : stuecke) {
        fertig = !Beendet(start) && p_.postfach.KommAbbruch != 1 && Lesen(s);
        if (!fertig) break;
    }
    maschinenVorgang_ = false;
    comm::LeitungFreigeben(p_);
    a_.Umgebung().PollIntervallSetzen(kPollRuhe);
    if (Beendet(start)) {
        Status("", kGrau);
        if (!Schliessen) WieAbbruch();
        return;
    }
    if (!fertig) {
        // Refused for want of a link: the read has no failure text of its own.
        if (ende_ == comm::Warteergebnis::Abgewiesen) Status("", kGrau);
        WieAbbruch();
        OhneMaschineMelden();
        return;
    }
    p_.abbilder.MaschinenkopieBekannt[ModulTyp()] = kWahr;
    DateiwerteVergessen();
    TabelleFuellen();
    dateiGesperrt_ = false;
    if (!GelesenStimmt()) {
        Status(Text(17, 6), kHellrot);
        dateiGesperrt_ = true;
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(17, 6),
                                 [this, start] { return Beendet(start); });
        a_.Meldung().MeldungAusblenden();
        if (Beendet(start)) {
            Status("", kGrau);
            return;
        }
    } else {
        GelesenMelden();
        p_.abbilder.ParameterGueltig[ModulTyp()] = kWahr;
    }
    AktionenFreigeben();
    VorgangLaeuft = false;
}

bool Einzeleditor::Schreiben(const Stueck& s) {
    std::vector<std::uint8_t> daten;
    for (int i = 0; i < s.anzahl; ++i) daten.push_back(Byte(s.von + i));
    const comm::Postergebnis gepostet =
        comm::SchreibenPosten(p_, s.code, p_.module.KopfAdresse, s.adresse, daten);
    const comm::Warteergebnis warte =
        Abwarten(gepostet,
                 {s.code == kHybridSchreiben ? comm::Kommandocodes::Liste({kHybridSchreiben, 28})
                                             : comm::Kommandocodes::Bereich(11, 14),
                  &p_.postfach.SchreibFertig,
                  {}});
    if (gepostet != comm::Postergebnis::Gepostet || warte != comm::Warteergebnis::Fertig)
        return false;
    for (int i = 0; i < s.anzahl; ++i)
        MaschinenbyteSetzen(s.von + i, daten[static_cast<std::size_t>(i)]);
    return true;
}

void Einzeleditor::WriteMaschine_Click() {
    if (maschinenVorgang_ || Gesetzt(p_.verbindung.OfflineTestmode)) return;
    const std::uint64_t start = Schliessungen();
    Abgebrochen = false;
    VorgangLaeuft = true;
    ende_ = comm::Warteergebnis::Fertig;
    if (!SchreibenBeginnen(start)) return;
    // Bytes no read, file or defaults brought (a read ended by Abbruch, an image cleared for
    // want of defaults) would overwrite the machine's: nothing goes out, not even the request
    // for service mode.
    if (!Belegt(Schreibstuecke())) {
        Status(Text(29, 6), kHellrot);
        AktionenFreigeben();
        VorgangLaeuft = false;
        return;
    }
    if (!ServiceVorVergleich(start)) {
        if (Beendet(start)) {
            Status("", kGrau);
            if (!Schliessen) WieAbbruch();
        } else {
            Status(Text(29, 6), kHellrot);
            AktionenFreigeben();
            VorgangLaeuft = false;
        }
        return;
    }

    // What differs from the machine, piece by piece; an unknown copy differs everywhere.
    const bool bekannt = Gesetzt(p_.abbilder.MaschinenkopieBekannt[ModulTyp()]);
    std::vector<Stueck> senden;
    bool geaendert = false;
    for (const Stueck& s : Schreibstuecke()) {
        if (s.anzahl <= 0) continue;
        bool anders = !bekannt;
        for (int i = 0; i < s.anzahl && !anders; ++i)
            anders = Byte(s.von + i) != Maschinenbyte(s.von + i);
        if (anders || AlleStueckeSenden()) senden.push_back(s);
        geaendert = geaendert || anders;
    }
    if (!geaendert) senden.clear();

    bool alleQuittiert = true;
    // Once a piece has gone out the block is written to its end: Abbruch stops the write only
    // before the first, so the controller never keeps part of a changed block while the editor
    // says nothing was written. Closing the window ends it at once.
    bool begonnen = false;
    const auto weiter = [&] {
        return !Schliessen && Schliessungen() == start && (begonnen || !Abgebrochen) &&
               p_.postfach.KommAbbruch != 1;
    };
    std::optional<shell::Schreiblaufwache> lauf;
    if (!senden.empty()) {
        VorErstemStueck();
        Status(Text(24, 6), kGelb);
        lauf.emplace(a_.Laeufe(), Schreiblauf(static_cast<int>(senden.size())));
        int teil = 0;
        comm::LeitungBelegen(p_);
        maschinenVorgang_ = true;
        // The controller counts on its own: the counters are read again right before the first
        // piece that holds them, so that it carries what the controller holds then.
        std::optional<Stueck> zaehler = Zaehlerstueck();
        for (const Stueck& s : senden) {
            if (!alleQuittiert) break;
            if (zaehler && s.von < zaehler->von + zaehler->anzahl &&
                zaehler->von < s.von + s.anzahl) {
                alleQuittiert = weiter() && Lesen(*zaehler);
                zaehler.reset();
                if (!alleQuittiert) break;
            }
            alleQuittiert = weiter();
            begonnen = begonnen || alleQuittiert;
            if (alleQuittiert) lauf->Teil(++teil);
            alleQuittiert = alleQuittiert && Schreiben(s);
        }
        maschinenVorgang_ = false;
        comm::LeitungFreigeben(p_);
        a_.Umgebung().PollIntervallSetzen(kPollRuhe);
        if (alleQuittiert) {
            lauf->Vollstaendig();
            p_.abbilder.MaschinenkopieBekannt[ModulTyp()] = kWahr;
            DateiwerteVergessen();
            // Written to its end: an Abbruch that came meanwhile has nothing left to stop.
            if (begonnen) Abgebrochen = false;
        }
    }
    // Cut by the line (told by the record of runs), the block is incomplete or its last piece
    // may have arrived: never said as not written.
    const bool geschnitten = !alleQuittiert && lauf && lauf->Geschnitten();
    // Service mode goes with every ending of the write, done or not, by the controller's own
    // leave: only a link given up keeps it from the controller.
    if (Schliessen || Schliessungen() != start) {
        if (PortOffen()) ServiceNachSchreiben();
        return;
    }
    // Abbruch before the first piece: nothing was written, and nothing is said.
    const bool nichtsGesendet = Abgebrochen && !begonnen;
    if (nichtsGesendet || !alleQuittiert) {
        if (nichtsGesendet)
            Status("", kGrau);
        else
            Status(geschnitten ? lauf->Folge() : Text(29, 6), kHellrot);
        if (PortOffen()) ServiceNachSchreiben();
        WieAbbruch();
        OhneMaschineMelden();
        return;
    }
    if (senden.empty()) {
        Status(Text(22, 6), kHellrot);
    } else {
        Status(Text(21, 6), kHellgruen);
        NachErfolg();
    }
    TabelleFuellen();
    if (PortOffen()) ServiceNachSchreiben();
    AktionenFreigeben();
    VorgangLaeuft = false;
}

}  // namespace parameter
