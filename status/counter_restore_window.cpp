/*
 * Writes an operating-hour counter back to the controller, from a manual entry or from archived
 * values. Einrichten loads the archive texts into members and fills the rows from them; choosing a
 * row enables the button, and Restaurieren_Click turns that row's texts into bytes for Schreiben.
 * Schreiben posts them through the shared mailbox, inside service mode where needed, and records
 * the run so that a cut line can be reported, also at a later opening. The art_ settings choose
 * rows, module, address and number of copies.
 */
#include "status/counter_restore_window.h"

#include <optional>
#include <vector>

#include "comm/mailbox_posting.h"
#include "comm/mailbox_sharing.h"
#include "comm/mailbox_waiting.h"
#include "comm/single_service_mode.h"
#include "shell/settings_keys.h"
#include "shell/unfinished_runs.h"
#include "state/programm.h"
#include "status/counter_entry_check.h"
#include "status/counter_text.h"
#include "ui/loop.h"

namespace status {

using namespace state;

namespace {

constexpr std::uint8_t kSchreiben16 = 11;
constexpr std::uint8_t kLesen16 = 5;
constexpr std::uint8_t kLesen16Folge = 6;
constexpr int kFamilieStm32Kompakt = 6;
constexpr ui::Twips kStundenLinks = 5300;

}  // namespace

Zaehlerrestaurierung::Zaehlerrestaurierung(ui::App& app, std::string name,
                                           shell::Fensterumgebung& umgebung,
                                           const Restaurierungsart& art)
    : Zaehlerfenster(app, std::move(name), umgebung), art_(art) {
    // Each handler captures its own index, so one method serves all elements of a control array.
    OptionBS.Wire(
        [this](ui::OptionButton& o, int i) { o.OnClick = [this, i] { OptionBS_Click(i); }; });
    TextBoxStunden.Wire([this](ui::TextBox& b, int i) {
        b.OnKeyUp = [this, i](int& taste, int shift) { TextBoxStunden_KeyUp(i, taste, shift); };
    });
    TextBoxMinuten.Wire([this](ui::TextBox& b, int i) {
        b.OnKeyUp = [this, i](int& taste, int shift) { TextBoxMinuten_KeyUp(i, taste, shift); };
    });
    Restaurieren.OnClick = [this] { Restaurieren_Click(); };
}

void Zaehlerrestaurierung::Design() {
    Zaehlerfenster::Design();
    ZeilenEntwerfen(art_.zeilen, "m");
    // Three captions exist, so art_.zeilen must not be more than 3.
    static constexpr const char* kBeschriftungen[] = {
        "manuelle Vorgabe:", "Übernahme aus Kopf-CPU Archiv:", "Übernahme Cleanmodul Back-Up:"};
    for (int i = 0; i < art_.zeilen; ++i) {
        LabelBS[i].SetCaption(kBeschriftungen[i]);
        OptionBS.Add(i);
    }
    // Texts and the write flag go back to their starting state here; Einrichten fills the texts
    // again.
    VorgabeStunden.clear();
    VorgabeMinuten.clear();
    KopfCpuStunden.clear();
    KopfCpuMinuten.clear();
    CleanmodulStunden.clear();
    CleanmodulMinuten.clear();
    schreibt_ = false;
}

// Rows already filled keep their texts after this; they show the new archive only once Einrichten
// has run again.
void Zaehlerrestaurierung::BsZaehlerRead() {
    ZaehlerArchivieren(U(), art_.archiv, art_.schlusszeile);
}

void Zaehlerrestaurierung::Einrichten() {
    Einpassen(0.65, 0.65);
    Programm& p = P();
    p.status.BsKopfCpuArchiv = U().EinstellungLesen(shell::einstellung::kBsKopfCpu);
    const Zaehlerarchivtext kopf = ZaehlertextLesen(p.status.BsKopfCpuArchiv);
    KopfCpuStunden = kopf.Stunden;
    KopfCpuMinuten = kopf.Minuten;
    // The third row and its setting exist only for kinds with more than two rows; otherwise the
    // Cleanmodul texts stay empty.
    if (art_.zeilen > 2) {
        p.status.BsCleanmodulArchiv = U().EinstellungLesen(shell::einstellung::kBsCleanmodul);
        const Zaehlerarchivtext clean = ZaehlertextLesen(p.status.BsCleanmodulArchiv);
        CleanmodulStunden = clean.Stunden;
        CleanmodulMinuten = clean.Minuten;
    }
    VorgabeStunden = "0";
    VorgabeMinuten = "0";
    // Comes last because it copies the texts set above into the boxes.
    BsObjektePositionieren();
}

void Zaehlerrestaurierung::OnActivate() {
    // Taken before the base method runs, since that may set Aktiviert; the pair tells a real
    // opening from a later activation.
    const bool oeffnet = !Aktiviert;
    Zaehlerfenster::OnActivate();
    // A write of the counter the line cut is said again at an opening, before anything else.
    if (!oeffnet || !Aktiviert || laeufe_ == nullptr) return;
    if (const state::Schreiblauf* lauf = laeufe_->Unvollstaendig(Name(), -1)) {
        // The text is made before BeimOeffnen is called, because lauf is a pointer handed out by
        // laeufe_.
        Status(kStatusHellrot, laeufe_->Folge(*lauf));
        (void)laeufe_->BeimOeffnen(Name(), -1);
    }
}

void Zaehlerrestaurierung::BsObjektePositionieren() {
    ZeilenAuslegen(art_.zeilen, kStundenLinks);
    for (int i = 0; i < art_.zeilen; ++i) {
        ui::OptionButton& option = OptionBS[i];
        // Centres the button on its row, measured from the top of FrameAuswahl. With a row at
        // 1000, the frame at 800, a row height of 500 and a button of 200, the top is 200 + 150 =
        // 350.
        option.Move(
            kOptionLinks,
            FrameBS[i].Top() - FrameAuswahl.Top() + (FrameBS[i].Height() - kOptionGroesse) / 2,
            kOptionGroesse, kOptionGroesse);
        // No row is preselected, so a restore needs a deliberate choice.
        option.SetValue(false);
        const bool vorgabe = i == 0;
        TextBoxStunden[i].SetLocked(!vorgabe);
        TextBoxMinuten[i].SetLocked(!vorgabe);
    }
    const ui::OptionButton& letzte = OptionBS[art_.zeilen - 1];
    FrameAuswahl.SetHeight(letzte.Top() + letzte.Height() + 200);
    TextBoxStunden[0].SetText(VorgabeStunden);
    TextBoxMinuten[0].SetText(VorgabeMinuten);
    TextBoxStunden[1].SetText(KopfCpuStunden);
    TextBoxMinuten[1].SetText(KopfCpuMinuten);
    if (art_.zeilen > 2) {
        TextBoxStunden[2].SetText(CleanmodulStunden);
        TextBoxMinuten[2].SetText(CleanmodulMinuten);
    }
}

void Zaehlerrestaurierung::OptionBS_Click(int /*index*/) {
    // Not while a write runs: the button comes back when it is over.
    if (!schreibt_) Restaurieren.SetEnabled(true);
}

// Only the manual row can change: a key in any row runs the check on row 0's box.
void Zaehlerrestaurierung::TextBoxStunden_KeyUp(int /*index*/, int keyCode, int shift) {
    EingabePruefen(TextBoxStunden[0], VorgabeStunden, keyCode, shift, kStundenGrenze);
}

void Zaehlerrestaurierung::TextBoxMinuten_KeyUp(int /*index*/, int keyCode, int shift) {
    EingabePruefen(TextBoxMinuten[0], VorgabeMinuten, keyCode, shift, kMinutenGrenze);
}

// Takes the texts from the members, not from the boxes. For row 0 this is the last accepted entry,
// so a box the user has emptied still counts with the number it held before.
void Zaehlerrestaurierung::GewaehlteTexte(int zeile, std::string& stunden,
                                          std::string& minuten) const {
    switch (zeile) {
        case 0: stunden = VorgabeStunden, minuten = VorgabeMinuten; break;
        case 1: stunden = KopfCpuStunden, minuten = KopfCpuMinuten; break;
        default: stunden = CleanmodulStunden, minuten = CleanmodulMinuten; break;
    }
}

// Writes one block and returns true when it was confirmed or the program is in offline test mode.
// On false, geschnitten_ tells whether the line was cut on the way, and folge_ then holds the text
// for the user.
bool Zaehlerrestaurierung::Schreiben(std::span<const std::uint8_t> daten) {
    Programm& p = P();
    Kommandopostfach& m = p.postfach;
    // Service mode is needed only when the window kind asks for it, the controller is of this
    // family and the CAN route is in use.
    const bool huelle = art_.stm32KompaktHuelle &&
                        p.maschine.Steuerungsfamilie == kFamilieStm32Kompakt &&
                        Gesetzt(p.verbindung.CanGewuenscht);
    // Asked for, service mode is left again also when the controller was slow to report it.
    const bool angefordert = huelle && !Gesetzt(p.modus.ServiceModusAktiv);
    if (angefordert) comm::Stm32KompaktServiceModusEin(p, U().Loop());
    comm::LeitungBelegen(p);
    // The record goes in one request: once it is on its way, the line can cut it.
    std::optional<shell::Schreiblaufwache> lauf;
    if (laeufe_ != nullptr)
        lauf.emplace(*laeufe_, state::Schreiblauf{state::Schreiblaufart::Parameterblock, Name(),
                                                  -1, Caption(), state::Zaehlart::Teil, 0, 1});
    const comm::Postergebnis gepostet =
        comm::SchreibenPosten(p, kSchreiben16, art_.modul, art_.adresse, daten);
    // Counted only once the mailbox has accepted the request; a refused one has sent nothing that
    // could be cut.
    if (lauf && gepostet == comm::Postergebnis::Gepostet) lauf->Teil(1);
    const comm::Warteergebnis e = comm::KommandoAbwarten(
        p, U().Loop(),
        {comm::Kommandocodes::MitFolgeschritten(kSchreiben16), &m.SchreibFertig, {}});
    comm::LeitungFreigeben(p);
    const bool bestaetigt =
        e == comm::Warteergebnis::Fertig || e == comm::Warteergebnis::OfflineTestmodus;
    if (lauf && bestaetigt) lauf->Vollstaendig();
    // Cut by the line, the record may have arrived: never said as not written.
    geschnitten_ = !bestaetigt && lauf && lauf->Geschnitten();
    // Copied into a member because lauf ends with this method, while Restaurieren_Click shows the
    // text afterwards.
    if (geschnitten_) folge_ = lauf->Folge();
    // A refused write leaves the mailbox as it was: the done flag may be another window's.
    if (gepostet != comm::Postergebnis::Belegt && gepostet != comm::Postergebnis::NichtOnline)
        comm::FertigmeldungenLoeschen(p, {comm::Fertigmeldung::Schreiben});
    // Also leaves a service mode that was already active before this call.
    if (angefordert || (huelle && Gesetzt(p.modus.ServiceModusAktiv)))
        (void)comm::Stm32KompaktServiceModusAus(p, U().Loop());
    return bestaetigt;
}

void Zaehlerrestaurierung::Restaurieren_Click() {
    // While another window holds the line the seam refuses the write (mailbox_sharing.h): it
    // ends as not written.
    int zeile = -1;
    // Stays -1 when no row is chosen, and the click then ends without a message.
    for (int i = 0; i < art_.zeilen; ++i)
        if (OptionBS[i].Value()) zeile = i;
    if (zeile < 0) return;
    Status(kStatusHellgruen, Text(9, 13));
    // The wait in Schreiben runs the event loop, so clicks can arrive during a write. The disabled
    // button stops a second write, and schreibt_ keeps OptionBS_Click from enabling it again too
    // early.
    Restaurieren.SetEnabled(false);
    schreibt_ = true;

    std::string stunden, minuten;
    GewaehlteTexte(zeile, stunden, minuten);
    const std::uint32_t h = Ziffernwert(stunden);
    const std::uint32_t min = Ziffernwert(minuten);
    // Hours must fit in two bytes and minutes in one; the casts below would otherwise cut a larger
    // archived value silently to a wrong one.
    if (h > 0xFFFF || min > 0xFF) {
        Status(kStatusHellrot, Text(16, 13));
    } else {
        // Splits the hours into two bytes: 300 gives high 1 and low 300 - 256 = 44.
        const std::uint8_t high = static_cast<std::uint8_t>(h / 256);
        const std::uint8_t low = static_cast<std::uint8_t>(h - 256 * high);
        std::vector<std::uint8_t> daten;
        // The copies lie one behind the other in a single write. Two copies of 300 h 5 min are 5,
        // 44, 1, 5, 44, 1.
        for (int k = 0; k < art_.kopien; ++k)
            daten.insert(daten.end(), {static_cast<std::uint8_t>(min), low, high});
        if (Schreiben(daten)) {
            Status(kStatusGrau, Text(10, 13));
        } else {
            Status(kStatusHellrot, geschnitten_ ? folge_ : Text(15, 13));
        }
    }
    // Every outcome comes through here, so the button is usable again after a failure and the user
    // can retry.
    schreibt_ = false;
    Restaurieren.SetEnabled(true);
}

bool Zaehlerrestaurierung::LeseLaeuft() {
    const Programm& p = P();
    // The command changes from 5 to 6 while a read goes on, so both count as a read under way
    // until LeseFertig is set. Offline no answer is awaited, hence the last condition.
    const std::uint8_t k = p.postfach.Kommando;
    return (k == kLesen16 || k == kLesen16Folge) && !Gesetzt(p.postfach.LeseFertig) &&
           !Gesetzt(p.verbindung.OfflineTestmode);
}

}  // namespace status
