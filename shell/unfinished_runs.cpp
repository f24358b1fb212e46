/*
 * Keeps the one write now running and the list of writes left incomplete, both in the program's
 * state, and moves a run from the first to the second when it ends early. Beginnen stores the run,
 * Teil advances it, and the first ending takes it off, so a later LeitungGeschnitten or
 * Abgebrochen finds nothing to record. An entry gives way to a newer or a completed run of its
 * kind. Apart from Laden, which fills the list from the settings, changes to it are followed by
 * Sichern. Schreiblaufwache ties the same sequence to a scope.
 */
#include "shell/unfinished_runs.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/settings_keys.h"
#include "shell/unfinished_runs_setting.h"
#include "state/programm.h"

namespace shell {

using state::Schreiblauf;
using state::Schreiblaufart;
using state::Zaehlart;

namespace {

// The texts of the notice: (index, group) of the language file.
struct Textstelle {
    int index;
    int gruppe;
};
constexpr Textstelle kVerbindungUnterbrochen{37, 1};
constexpr Textstelle kDownloadAbgebrochen{9, 7};
constexpr Textstelle kWortTeil{66, 1};
constexpr Textstelle kWortModul{67, 1};
constexpr Textstelle kWortBlock{7, 7};
constexpr Textstelle kBlockUnvollstaendig{68, 1};
constexpr Textstelle kLetzterTeilUngewiss{69, 1};
constexpr Textstelle kAbbildUnvollstaendig{52, 7};

// Before its first piece nothing of the machine's was touched (a library's transfer has begun
// when it counts).
bool LaufBegonnen(const Schreiblauf& lauf) {
    return lauf.teil >= 1 || lauf.zaehlart == Zaehlart::Prozent;
}

Textstelle Zaehlwort(Zaehlart art) {
    switch (art) {
        case Zaehlart::Block: return kWortBlock;
        case Zaehlart::Modul: return kWortModul;
        case Zaehlart::Teil:
        case Zaehlart::Prozent: break;
    }
    return kWortTeil;
}

}  // namespace

Schreiblaeufe::Schreiblaeufe(Anwendung& anwendung) : a_(anwendung) {}

state::Schreiblaufbuch& Schreiblaeufe::Buch() const { return a_.P().schreiblaeufe; }

const std::string& Schreiblaeufe::T(int index, int gruppe) const {
    return a_.P().texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

void Schreiblaeufe::Laden() {
    Buch().unvollstaendig = SchreiblaeufeAusEinstellung(
        a_.Einstellungen().GetSetting(einstellung::kAnwendung, einstellung::kSektion,
                                      einstellung::kUnvollstaendigeSchreiblaeufe));
}

Einstellungsspeicherung Schreiblaeufe::Sichern() {
    return EinstellungSpeichern(a_.Einstellungen(), einstellung::kUnvollstaendigeSchreiblaeufe,
                                SchreiblaeufeAlsEinstellung(Buch().unvollstaendig));
}

std::string Schreiblaeufe::Sicherungsfehler(const Einstellungsspeicherung& s) const {
    if (s.Gespeichert()) return {};
    return Einstellungsfehlertext(a_.P(), s, NurBisProgrammende(a_.P()));
}

void Schreiblaeufe::SicherungsfehlerSagen(const Einstellungsspeicherung& s) {
    const std::string fehler = Sicherungsfehler(s);
    if (!fehler.empty()) a_.Meldung().HinweisBisOk(Farbart::Hellrot, fehler);
}

void Schreiblaeufe::Beginnen(Schreiblauf lauf, std::function<bool()> laeuft) {
    // Counting starts at 0 whatever the caller filled in, so a run cut before its first Teil call
    // leaves no entry, unless it counts in percent.
    lauf.teil = 0;
    Buch().laufend = std::move(lauf);
    laeuft_ = std::move(laeuft);
}

void Schreiblaeufe::Teil(std::int32_t k, std::int32_t n, const std::string& was) {
    auto& laufend = Buch().laufend;
    if (!laufend) return;
    laufend->teil = k;
    if (n > 0) laufend->teile = n;
    if (!was.empty()) laufend->was = was;
}

bool Schreiblaeufe::Laeuft(const std::string& fenster, std::int16_t ziel) const {
    const auto& laufend = Buch().laufend;
    return laufend && laufend->fenster == fenster && laufend->ziel == ziel;
}

void Schreiblaeufe::Beenden() {
    const state::Programm& p = a_.P();
    // A request given up as lost ends the link only in the engine's next cycle; the window
    // finds it first.
    const bool linkWeg = p.postfach.KommAbbruch == 1 || p.verbindung.Online != 1;
    // In the offline test mode a missing link is no cut, and the run simply ends. Otherwise
    // LeitungGeschnitten takes the run off itself, without a notice if it had not begun.
    if (linkWeg && !state::Gesetzt(p.verbindung.OfflineTestmode)) {
        (void)LeitungGeschnitten();
        return;
    }
    Buch().laufend.reset();
    laeuft_ = {};
}

void Schreiblaeufe::Vollstaendig() {
    state::Schreiblaufbuch& buch = Buch();
    if (!buch.laufend) return;
    const Schreiblauf fertig = *buch.laufend;
    const std::size_t erledigt = std::erase_if(
        buch.unvollstaendig, [&fertig](const Schreiblauf& l) { return l.GleicheArt(fertig); });
    buch.laufend.reset();
    laeuft_ = {};
    if (erledigt == 0) return;
    SicherungsfehlerSagen(Sichern());
}

std::optional<Schreiblauf> Schreiblaeufe::Abnehmen() {
    std::optional<Schreiblauf> lauf = std::move(Buch().laufend);
    // Moving out of an optional leaves it holding a moved-from value, so without the reset Laeuft
    // and Teil would still see a run.
    Buch().laufend.reset();
    laeuft_ = {};
    return lauf;
}

Einstellungsspeicherung Schreiblaeufe::UnvollstaendigVermerken(const Schreiblauf& lauf) {
    std::vector<Schreiblauf>& buch = Buch().unvollstaendig;
    // Afterwards one entry of this kind stands, at the end of the list. `lauf` must not refer into
    // the list, because the erase could destroy or overwrite what it refers to.
    std::erase_if(buch, [&lauf](const Schreiblauf& l) { return l.GleicheArt(lauf); });
    buch.push_back(lauf);
    return Sichern();
}

bool Schreiblaeufe::LeitungGeschnitten() {
    // Asked before Abnehmen, which clears the predicate. An empty predicate, as Schreiblaufwache
    // passes, counts as still on its way.
    const bool unterwegs = !laeuft_ || laeuft_();
    const std::optional<Schreiblauf> lauf = Abnehmen();
    if (!lauf || !unterwegs || !LaufBegonnen(*lauf)) return false;
    const Einstellungsspeicherung gesichert = UnvollstaendigVermerken(*lauf);
    ++schnitte_;
    Zeigen(*lauf, Sicherungsfehler(gesichert));
    return true;
}

bool Schreiblaeufe::Abgebrochen() {
    std::optional<Schreiblauf> lauf = Abnehmen();
    if (!lauf || !LaufBegonnen(*lauf)) return false;
    // Set before the run is recorded, since the stored line and the later notice both depend on
    // it.
    lauf->abgebrochen = true;
    // The window says in red what the controller lacks; only a record the settings refused is
    // told in a box.
    SicherungsfehlerSagen(UnvollstaendigVermerken(*lauf));
    return true;
}

void Schreiblaeufe::ImBootloaderAbgebrochen(Schreiblauf lauf) {
    (void)Abnehmen();
    // LaufBegonnen is not asked here: the entry stands although piece 0 says that none was sent.
    // It is made from the caller's run, so it does not matter whether one was registered as
    // running.
    lauf.teil = 0;
    lauf.abgebrochen = true;
    // As in Abgebrochen: only a record the settings refused is told in a box.
    SicherungsfehlerSagen(UnvollstaendigVermerken(lauf));
}

// The pointer leads into the list itself and is good only until an entry is added or removed.
const Schreiblauf* Schreiblaeufe::Unvollstaendig(const std::string& fenster, std::int16_t ziel,
                                                 Schreiblaufart art) const {
    Schreiblauf gesucht;
    gesucht.art = art;
    gesucht.fenster = fenster;
    gesucht.ziel = ziel;
    const auto& buch = Buch().unvollstaendig;
    const auto it = std::ranges::find_if(
        buch, [&gesucht](const Schreiblauf& l) { return l.GleicheArt(gesucht); });
    return it == buch.end() ? nullptr : &*it;
}

bool Schreiblaeufe::BeimOeffnen(const std::string& fenster, std::int16_t ziel) {
    const Schreiblauf* lauf = Unvollstaendig(fenster, ziel);
    if (lauf != nullptr) Zeigen(*lauf);
    return lauf != nullptr;
}

void Schreiblaeufe::AbbruchSagen(const std::string& fenster, std::int16_t ziel) {
    if (const Schreiblauf* lauf = Unvollstaendig(fenster, ziel, Schreiblaufart::Download))
        Zeigen(*lauf);
}

void Schreiblaeufe::BeimVerbinden() {
    std::string text;
    for (const Schreiblauf& l : Buch().unvollstaendig) {
        // Parameter blocks are told by BeimOeffnen, for their own editor. The other runs share one
        // box, with a blank line between them.
        if (l.art == Schreiblaufart::Parameterblock) continue;
        if (!text.empty()) text += "\n\n";
        text += Text(l);
    }
    if (!text.empty()) a_.Meldung().HinweisBisOk(Farbart::Hellrot, text);
}

std::string Schreiblaeufe::Folge(const Schreiblauf& lauf) const {
    switch (lauf.art) {
        case Schreiblaufart::Download:
            return T(kAbbildUnvollstaendig.index, kAbbildUnvollstaendig.gruppe);
        case Schreiblaufart::Parameterblock:
            // The last piece went out and its answer is missing: the block may be whole.
            if (lauf.teil >= lauf.teile)
                return T(kLetzterTeilUngewiss.index, kLetzterTeilUngewiss.gruppe);
            break;
        case Schreiblaufart::Werkarchiv: break;
    }
    // A parameter block at piece 3 of 5 gets this text; at 5 of 5 the uncertain one has been
    // returned above.
    return T(kBlockUnvollstaendig.index, kBlockUnvollstaendig.gruppe);
}

std::string Schreiblaeufe::Text(const Schreiblauf& lauf) const {
    // What ended it: the line, or the technician's Abbruch.
    const Textstelle anlass = lauf.abgebrochen ? kDownloadAbgebrochen : kVerbindungUnterbrochen;
    std::string text = T(anlass.index, anlass.gruppe) + "\n";
    if (!lauf.was.empty()) text += lauf.was + ": ";
    if (lauf.zaehlart == Zaehlart::Prozent) {
        text += std::to_string(lauf.teil) + " %";
    } else {
        const Textstelle wort = Zaehlwort(lauf.zaehlart);
        text += T(wort.index, wort.gruppe) + " " + std::to_string(lauf.teil) + "/" +
                std::to_string(lauf.teile);
    }
    return text + "\n" + Folge(lauf);
}

void Schreiblaeufe::Zeigen(const Schreiblauf& lauf, const std::string& nachsatz) {
    a_.Meldung().HinweisBisOk(Farbart::Hellrot,
                              nachsatz.empty() ? Text(lauf) : Text(lauf) + "\n\n" + nachsatz);
}

// Keeps its own copy of the run, so that Folge still answers after the record has given the run
// up. The number of cuts is noted first, as the mark Geschnitten compares with.
Schreiblaufwache::Schreiblaufwache(Schreiblaeufe& laeufe, Schreiblauf lauf)
    : laeufe_(laeufe), lauf_(std::move(lauf)), schnitteVorher_(laeufe.Schnitte()) {
    laeufe_.Beginnen(lauf_, {});
}

Schreiblaufwache::~Schreiblaufwache() {
    // Laeuft is asked because the run may have been taken off already, and a run of another window
    // or target must not be ended here.
    if (aktiv_ && laeufe_.Laeuft(lauf_.fenster, lauf_.ziel)) laeufe_.Beenden();
}

void Schreiblaufwache::Vollstaendig() {
    if (laeufe_.Laeuft(lauf_.fenster, lauf_.ziel)) laeufe_.Vollstaendig();
    aktiv_ = false;
}

bool Schreiblaufwache::Geschnitten() {
    // Asking is an ending too: Beenden takes the run off even when the link still stands, and
    // pieces reported afterwards are not recorded. Ask after the last piece or a failed request,
    // not between pieces.
    if (aktiv_ && laeufe_.Laeuft(lauf_.fenster, lauf_.ziel)) {
        laeufe_.Beenden();
        aktiv_ = false;
    }
    // A cut reported from elsewhere counts as well; it leaves no run for the branch above, only
    // the higher number.
    return laeufe_.Schnitte() != schnitteVorher_;
}

}  // namespace shell
