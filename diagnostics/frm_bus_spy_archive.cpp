// The archive viewer of the bus monitor: one record of "BusSpy.txt" at a time, decoded by the
// viewer's rules, paged with "<" and ">", and searched record by record while a stop trigger is
// checked. The viewer indexes the file's records and reads each when it is shown, so an archive
// of any length opens; only a missing, too short or headerless file is deleted, one that cannot
// be read is kept and reported. No other file of the tool is touched.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "diagnostics/frm_bus_spy.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace diagnostics {

using namespace state;

namespace {

constexpr std::int64_t kBusSpyArchivMindestlaenge = 720;
// Message (19, 10): the archive is there but cannot be read; it stays as it is.
constexpr std::size_t kArchivUnlesbarIndex = 19;
constexpr std::size_t kArchivUnlesbarGruppe = 10;

// A non-negative number gets a leading blank where a minus sign would stand: 5 becomes " 5", -3
// stays "-3".
std::string BusSpyArchivZahl(long long n) { return (n < 0 ? "" : " ") + std::to_string(n); }

}  // namespace

// Drops the record index before the delete, so the viewer no longer holds the file's contents when
// the file goes. The error-code form of remove reports a failure without throwing, so a file that
// is already missing ends in the same message. Print is switched off last, after whatever state
// Stopbutton_Click leaves behind.
void BusSpy::KeineArchivdatei() {
    inhalt_.reset();
    std::error_code fehler;
    std::filesystem::remove(ArchivPfad(), fehler);
    anwendung_.Meldung().AufOkWarten(Knopfart::Ok, Farbart::Keine, "keine Archivdatei vorhanden");
    Stopbutton_Click();
    Druck.SetEnabled(false);
}

void BusSpy::ArchivUnlesbar() {
    inhalt_.reset();
    anwendung_.Meldung().AufOkWarten(
        Knopfart::Ok, Farbart::Keine,
        p_.texte.Texte[kArchivUnlesbarIndex][kArchivUnlesbarGruppe]);
    Stopbutton_Click();
    Druck.SetEnabled(false);
}

void BusSpy::Archiv_Click() {
    if (QtrvRoute()) {
        QtrvArchivAnzeige();
        return;
    }
    Stopbutton.SetEnabled(true);
    for (ui::CommandButton* k : {&Start, &Singlestart, &Archiv}) k->SetEnabled(false);
    for (int i = 0; i < 3; ++i) FrameArchiv[i].SetVisible(true);
    TabelleBusmon.SetTopRow(1);
    stopAnforderung_ = false;
    inhalt_.emplace();
    const Archivzugang zugang = inhalt_->Oeffnen(ArchivPfad());
    if (zugang == Archivzugang::Unlesbar) {
        ArchivUnlesbar();
        return;
    }
    // A file of exactly 720 bytes passes here and must still show at least one record below. The
    // unreadable case has to be settled first, because this branch deletes the file.
    if (zugang == Archivzugang::Fehlt || inhalt_->Laenge() < kBusSpyArchivMindestlaenge) {
        KeineArchivdatei();
        return;
    }
    Druck.SetEnabled(true);
    Buspointer[3].SetCaption("0");
    if (inhalt_->SatzAnzahl() == 0) {
        KeineArchivdatei();
        return;
    }
    // At least one record exists at this point, so the optional holds a value. The position is
    // that of the record's data; its flag byte lies kSatzKopfLaenge bytes earlier.
    lesePosition_ = *inhalt_->SatzAnfang(1);
    satzNummer_ = 1;
    satzFlag_ = inhalt_->Byte(lesePosition_ - kSatzKopfLaenge);
    Minus.SetEnabled(false);
    Plus.SetEnabled(satzNummer_ < inhalt_->SatzAnzahl());
    Archivlaenge[0].SetCaption(BusSpyArchivZahl(inhalt_->DatenLaenge()));
    Archivlaenge[1].SetCaption(ArchivZeittext(inhalt_->DatenLaenge()));
    anzeigeErneuern_ = true;
    ersterSuchschritt_ = false;

    archivAnzeigeLaeuft_ = true;
    ui::Loop& loop = Application().MessageLoop();
    while (!stopAnforderung_ && !exitAnforderung_) {
        // A search makes one step a pass, so each record is drawn and checked before the next
        // step. The click on ">" or "<" has already made a step and sets ersterSuchschritt_: a
        // click on record 1 moves to 2, this pass skips the step and shows 2, and only the
        // following pass moves on to 3.
        if ((sucheVorwaerts_ || sucheRueckwaerts_) && !ersterSuchschritt_)
            Schritt(sucheVorwaerts_ ? 1 : -1);
        ersterSuchschritt_ = false;
        if (anzeigeErneuern_ && inhalt_) {
            anzeigeErneuern_ = false;
            Buspointer[1].SetCaption("");
            Buspointer[3].SetCaption("0");
            SatzZeigen();
        }
        if (!Buspointer[1].Caption().empty()) {
            // Offset r stands in row r + 1 below the headings, so a mark of "12" scrolls to row
            // 13. Clearing the caption uses the mark up; otherwise every pass would scroll the
            // table back under the user's hand.
            TabelleBusmon.SetTopRow(static_cast<int>(Textzahl(Buspointer[1].Caption())) + 1);
            Buspointer[1].SetCaption("");
        }
        if (stopAnforderung_ || exitAnforderung_) break;
        loop.DoEvents();
    }
    archivAnzeigeLaeuft_ = false;
    inhalt_.reset();
    Stopbutton.SetEnabled(false);
    Archiv.SetEnabled(true);
    Start.SetEnabled(Online());
    Singlestart.SetEnabled(Online());
    stopAnforderung_ = false;
}

void BusSpy::SatzZeigen() {
    const std::vector<std::uint8_t> satz = inhalt_->Satz(satzNummer_);
    const int anzahl = static_cast<int>(satz.size());
    std::array<std::uint8_t, kRingLaenge> bytes{};
    // The record must not be longer than kRingLaenge, the size of the target; the rest of the
    // array stays zero.
    std::copy(satz.begin(), satz.end(), bytes.begin());
    Ringzellen zellen;
    Markenstand marken;
    Dekodieren(Busmonregel::Archiv, Umfeld(), bytes, zellen, marken, anzahl);
    std::array<std::uint8_t, kRingLaenge> anzeige{};
    for (int r = 0; r < anzahl; ++r) {
        anzeige[static_cast<std::size_t>(r)] = zellen[static_cast<std::size_t>(r)].anzeige;
        // The headers of this record and of those before it are taken off, three of them for
        // record 3, so the offsets run on over data bytes alone.
        Zelle(r + 1, 0, BusSpyArchivZahl(lesePosition_ + r - kSatzKopfLaenge * satzNummer_));
        Zelle(r + 1, 6, satzFlag_ == kSatzUeberlauf ? "???" : "");
    }
    ZeilenSchreiben(anzeige, zellen, anzahl);
    // Clears what a longer record shown before has left: after a record of 100 bytes, rows 101 and
    // up are emptied.
    for (int r = anzahl; r < kRingLaenge; ++r)
        for (int c = 0; c < 7; ++c) Zelle(r + 1, c, "");
    Archivlaenge[2].SetCaption(BusSpyArchivZahl(anzahl));
    if (marken.stopPointer) {
        Buspointer[1].SetCaption(std::to_string(*marken.stopPointer));
        sucheVorwaerts_ = sucheRueckwaerts_ = false;
    }
    Buspointer[3].SetCaption(std::to_string(marken.triggerpaare));
}

// Moves by one record and leaves the drawing to the loop in Archiv_Click. The check boxes are read
// again at each step, so unchecking them all during a search ends it after the next step. At
// either end of the file the position stays, the search is cancelled and the same record is drawn
// again.
void BusSpy::Schritt(int richtung) {
    if (!inhalt_) return;
    bool suchen = false;
    for (int i = 0; i < 6; ++i) suchen = suchen || StopTrigger[i].Value() == 1;
    const int ziel = satzNummer_ + richtung;
    const bool ende = ziel < 1 || ziel > inhalt_->SatzAnzahl();
    if (!ende) {
        (richtung > 0 ? sucheVorwaerts_ : sucheRueckwaerts_) = suchen;
        satzNummer_ = ziel;
        lesePosition_ = *inhalt_->SatzAnfang(satzNummer_);
        satzFlag_ = inhalt_->Byte(lesePosition_ - kSatzKopfLaenge);
    }
    if (richtung > 0) {
        Minus.SetEnabled(satzNummer_ > 1);
        if (!sucheVorwaerts_) Plus.SetEnabled(satzNummer_ < inhalt_->SatzAnzahl());
    } else {
        if (!sucheRueckwaerts_) Minus.SetEnabled(satzNummer_ > 1);
        Plus.SetEnabled(satzNummer_ < inhalt_->SatzAnzahl());
    }
    if (ende) {
        (richtung > 0 ? Plus : Minus).SetEnabled(false);
        sucheVorwaerts_ = sucheRueckwaerts_ = false;
        anwendung_.Meldung().AufOkWarten(Knopfart::Ok, Farbart::Keine, "Dateiende erreicht");
    }
    TabelleBusmon.SetTopRow(1);
    anzeigeErneuern_ = true;
}

void BusSpy::Plus_Click() {
    if (QtrvRoute()) {
        QtrvBlaettern(1);
        return;
    }
    Schritt(1);
    ersterSuchschritt_ = true;
}

void BusSpy::Minus_Click() {
    if (QtrvRoute()) {
        QtrvBlaettern(-1);
        return;
    }
    Schritt(-1);
    ersterSuchschritt_ = true;
}

}  // namespace diagnostics
