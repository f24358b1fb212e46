/*
 * Reads the machine's operating-hour counters live into editable rows and writes the ticked rows
 * back. Each opening fits the window to the number of counters, lays out the rows and then posts
 * one read for all of them. Key releases check the entries, and a restore click writes row by row
 * until one is not acknowledged. Reads and writes go through the one command mailbox and wait in
 * the event loop, so the window stays live meanwhile; schreibt_ keeps the button disabled during a
 * write.
 */
#include "status/frm_dravlon_bs_zaehler.h"

#include <vector>

#include "comm/live_counters.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_sharing.h"
#include "comm/mailbox_waiting.h"
#include "comm/single_service_mode.h"
#include "platform/vendor/dlnex_library.h"
#include "shell/application.h"
#include "shell/library_path.h"
#include "state/programm.h"
#include "status/counter_entry_check.h"
#include "status/counter_text.h"
#include "ui/loop.h"

namespace status {

using namespace state;

namespace {

constexpr std::uint8_t kLesen8 = 7;
constexpr std::uint8_t kLesen8Folge = 8;
constexpr std::uint8_t kSchreiben8 = 13;
constexpr std::int32_t kZaehlerAdresse = comm::LiveZaehlerAdresse;
constexpr std::int32_t kZaehlerLaenge = comm::LiveZaehlerLaenge;
constexpr int kTypStm32Kompakt = 40;
constexpr ui::Twips kDravlonStundenLinks = 4500;

// The parameter list of a machine type below the language folder; nullptr for other types.
const char* Liste(int typ) {
    switch (typ) {
        case 30: return "Parameterlisten\\Dravlon\\Parameter_T13N_CAN.txt";
        case 31: return "Parameterlisten\\Dravlon\\Parameter_T13F_CAN.txt";
        case 32: return "Parameterlisten\\Dravlon\\Parameter_T17F_CAN.txt";
        case 33: return "Parameterlisten\\Dravlon\\Parameter_T19K_CAN.txt";
        case 34: return "Parameterlisten\\Dravlon\\Parameter_T21F_CAN.txt";
        case 35: return "Parameterlisten\\Dravlon\\Parameter_T310F_CAN.txt";
        case kTypStm32Kompakt: return "Parameterlisten\\Kompakt_STM32\\Parameter_TV1216.txt";
        default: return nullptr;
    }
}

}  // namespace

DravlonBsZaehler::DravlonBsZaehler(ui::App& app, shell::Anwendung& anwendung)
    : DravlonBsZaehler(app, anwendung.Umgebung()) {}

DravlonBsZaehler::DravlonBsZaehler(ui::App& app, shell::Fensterumgebung& umgebung)
    : Zaehlerfenster(app, "DravlonBsZaehler", umgebung) {
    // The handlers are given to the control arrays here and the elements are added in Design; each
    // handler captures the index of its own element.
    OptionBS.Wire([this](ui::CheckBox& c, int i) { c.OnClick = [this, i] { OptionBS_Click(i); }; });
    TextBoxStunden.Wire([this](ui::TextBox& b, int i) {
        b.OnKeyUp = [this, i](int& taste, int shift) { TextBoxStunden_KeyUp(i, taste, shift); };
    });
    TextBoxMinuten.Wire([this](ui::TextBox& b, int i) {
        b.OnKeyUp = [this, i](int& taste, int shift) { TextBoxMinuten_KeyUp(i, taste, shift); };
    });
    TextBoxSekunden.Wire([this](ui::TextBox& b, int i) {
        b.OnKeyUp = [this, i](int& taste, int shift) { TextBoxSekunden_KeyUp(i, taste, shift); };
    });
    Restaurieren.OnClick = [this] { Restaurieren_Click(); };
}

void DravlonBsZaehler::Design() {
    Zaehlerfenster::Design();
    ZeilenEntwerfen(kZeilen, "m:");
    static constexpr const char* kBeschriftungen[kZeilen] = {
        "Fahrmotor:", "Bürste:", "Turbine:", "Wasserpumpe:"};
    // Every row is created whatever the machine has; BsObjektePositionieren later hides those from
    // ZaehlerAnzahl on.
    for (int i = 0; i < kZeilen; ++i) {
        LabelBS[i].SetCaption(kBeschriftungen[i]);
        ui::TextBox& sekunden = TextBoxSekunden.Add(i);
        sekunden.SetContainer(&FrameBS[i]);
        ui::Label& einheit = LabelSec.Add(i);
        einheit.SetContainer(&FrameBS[i]);
        einheit.SetCaption("s");
        OptionBS.Add(i);
    }
    // Holds only until Einrichten takes the number from the machine type.
    ZaehlerAnzahl = 3;
    LetzteStunden = {};
    LetzteMinuten = {};
    LetzteSekunden = {};
    ListenPfad.clear();
    schreibt_ = false;
}

void DravlonBsZaehler::VorBeschriftung() { Restaurieren.SetEnabled(false); }

void DravlonBsZaehler::Einrichten() {
    ZaehlerAnzahl = comm::LiveZaehlerAnzahl(P().maschine.Maschinentyp);
    // Comes before the layout, which places the status line and buttons from the window height. A
    // fourth row needs the taller window.
    Einpassen(0.65, ZaehlerAnzahl == 4 ? 0.75 : 0.65);
    // Emptied for each opening, so that after a failed read the boxes stay blank instead of
    // showing values of an earlier opening.
    LetzteStunden = {};
    LetzteMinuten = {};
    LetzteSekunden = {};
    BsObjektePositionieren();
    // Comes last, because positioning sets the boxes to the emptied texts and would overwrite
    // freshly read values.
    ZaehlerstaendeLesen();
}

void DravlonBsZaehler::BsObjektePositionieren() {
    ZeilenAuslegen(kZeilen, kDravlonStundenLinks);
    for (int i = 0; i < kZeilen; ++i) {
        ui::TextBox& sekunden = TextBoxSekunden[i];
        // Continues the row after the minutes label, so ZeilenAuslegen must have placed that label
        // already.
        Kasten(sekunden, Rechts(LabelMin[i]), 500);
        Einheit(LabelSec[i], sekunden);
        TextBoxStunden[i].SetText(LetzteStunden[static_cast<std::size_t>(i)]);
        TextBoxMinuten[i].SetText(LetzteMinuten[static_cast<std::size_t>(i)]);
        sekunden.SetText(LetzteSekunden[static_cast<std::size_t>(i)]);

        const bool gezeigt = i < ZaehlerAnzahl;
        FrameBS[i].SetVisible(gezeigt);
        ui::CheckBox& auswahl = OptionBS[i];
        // Converts the position of the row into that of the selection frame and centres the
        // selector on the row: row 1 gives 3000 - 1800 + (735 - 255) / 2 = 1440.
        auswahl.Move(
            kOptionLinks,
            FrameBS[i].Top() - FrameAuswahl.Top() + (FrameBS[i].Height() - kOptionGroesse) / 2,
            kOptionGroesse, kOptionGroesse);
        auswahl.SetVisible(gezeigt);
        auswahl.SetValue(0);
    }
    // The frame ends 200 twips below the last visible selector: with three counters 2640 + 255 +
    // 200 = 3095. ZaehlerAnzahl must be at least 1 here.
    const ui::CheckBox& letzte = OptionBS[ZaehlerAnzahl - 1];
    FrameAuswahl.SetHeight(letzte.Top() + letzte.Height() + 200);
}

void DravlonBsZaehler::ZaehlerstaendeLesen() {
    Programm& p = P();
    Kommandopostfach& m = p.postfach;
    // Without offline test mode or an open channel the type becomes -1, for which Liste has no
    // entry, and ListenPfad keeps its former value.
    p.auswahl.MaschinenTypAuswahl =
        Gesetzt(p.verbindung.OfflineTestmode) || U().KanalOffen() ? p.maschine.Maschinentyp : -1;
    if (const char* liste = Liste(p.auswahl.MaschinenTypAuswahl))
        ListenPfad = p.pfade.SprachPfad + p.sprache.SprachOrdner + liste;
    if (Gesetzt(p.verbindung.CanAktiv)) {
        // When BibliotheksPfad gives no value, the library receives an empty byte list.
        const std::vector<std::uint8_t> bytes =
            shell::BibliotheksPfad(ListenPfad).value_or(std::vector<std::uint8_t>{});
        // Cleared before adding, so that descriptions from an earlier opening do not stay beside
        // the new ones.
        U().Dlnex().DLNEX_ConvClearParameterList();
        U().Dlnex().DLNEX_ConvAddParameterDescription(bytes, 0);
    }

    Status(kStatusGruen, Text(1, 13));
    // One request covers all visible counters, whose records follow each other at intervals of
    // kZaehlerLaenge bytes.
    comm::LesenPosten(p, kLesen8, p.module.KopfAdresse, kZaehlerAdresse,
                      kZaehlerLaenge * ZaehlerAnzahl);
    const comm::Warteergebnis e = comm::KommandoAbwarten(
        p, U().Loop(), {comm::Kommandocodes::MitFolgeschritten(kLesen8), &m.LeseFertig, {}});
    // With any other outcome the boxes keep their blank texts; the status line is cleared either
    // way.
    if (e == comm::Warteergebnis::Fertig) {
        for (int i = 0; i < ZaehlerAnzahl; ++i) {
            const auto b = static_cast<std::size_t>(kZaehlerLaenge * i);
            const auto zeile = static_cast<std::size_t>(i);
            // A record holds seconds, minutes, hours low and hours high in this order. Hour bytes
            // 44 and 1 give 44 + 256 = 300 hours.
            LetzteSekunden[zeile] = std::to_string(m.LeseDaten[b]);
            LetzteMinuten[zeile] = std::to_string(m.LeseDaten[b + 1]);
            LetzteStunden[zeile] = std::to_string(m.LeseDaten[b + 2] + 256 * m.LeseDaten[b + 3]);
            // The boxes get a leading blank while the remembered texts stay pure digits;
            // Ziffernwert skips the blank when the row is written.
            TextBoxSekunden[i].SetText(" " + LetzteSekunden[zeile]);
            TextBoxMinuten[i].SetText(" " + LetzteMinuten[zeile]);
            TextBoxStunden[i].SetText(" " + LetzteStunden[zeile]);
        }
    }
    Status(kStatusGrau, "");
}

void DravlonBsZaehler::Freigeben() {
    bool angehakt = false;
    for (int i = 0; i < kZeilen; ++i) angehakt = angehakt || OptionBS[i].Value() != 0;
    // One ticked row is enough. During a write the button stays disabled even if the user changes
    // a tick, because OptionBS_Click also ends here.
    Restaurieren.SetEnabled(angehakt && !schreibt_);
}

void DravlonBsZaehler::OptionBS_Click(int /*index*/) {
    Status(kStatusGrau, "");
    Freigeben();
}

void DravlonBsZaehler::TextBoxStunden_KeyUp(int index, int keyCode, int shift) {
    Status(kStatusGrau, "");
    // Checks against the remembered text of this row and the limit for hours; the handlers for
    // minutes and seconds differ only in box, text and limit.
    EingabePruefen(TextBoxStunden[index], LetzteStunden[static_cast<std::size_t>(index)], keyCode,
                   shift, kStundenGrenze);
}

void DravlonBsZaehler::TextBoxMinuten_KeyUp(int index, int keyCode, int shift) {
    Status(kStatusGrau, "");
    EingabePruefen(TextBoxMinuten[index], LetzteMinuten[static_cast<std::size_t>(index)], keyCode,
                   shift, kMinutenGrenze);
}

void DravlonBsZaehler::TextBoxSekunden_KeyUp(int index, int keyCode, int shift) {
    Status(kStatusGrau, "");
    EingabePruefen(TextBoxSekunden[index], LetzteSekunden[static_cast<std::size_t>(index)], keyCode,
                   shift, kSekundenGrenze);
}

// Writes the record of one row and waits for its outcome. The line is taken here but not given
// back, so it stays held from one row to the next until Restaurieren_Click releases it.
bool DravlonBsZaehler::ZeileSchreiben(int zeile) {
    Programm& p = P();
    Kommandopostfach& m = p.postfach;
    // Taken from the boxes as they stand now, not from the remembered texts; an empty box counts
    // 0.
    const std::uint32_t sekunden = Ziffernwert(TextBoxSekunden[zeile].Text());
    const std::uint32_t minuten = Ziffernwert(TextBoxMinuten[zeile].Text());
    const std::uint32_t stunden = Ziffernwert(TextBoxStunden[zeile].Text());
    // Splits the hours into two bytes, the reverse of the read: 300 hours give high 1 and low 300
    // - 256 = 44.
    const auto high = static_cast<std::uint8_t>(stunden / 256);
    const std::array<std::uint8_t, kZaehlerLaenge> daten{
        static_cast<std::uint8_t>(sekunden), static_cast<std::uint8_t>(minuten),
        static_cast<std::uint8_t>(stunden - 256 * high), high};
    comm::LeitungBelegen(p);
    comm::SchreibenPosten(p, kSchreiben8, p.module.KopfAdresse,
                          kZaehlerAdresse + kZaehlerLaenge * zeile, daten);
    const comm::Warteergebnis e = comm::KommandoAbwarten(
        p, U().Loop(), {comm::Kommandocodes::MitFolgeschritten(kSchreiben8), &m.SchreibFertig, {}});
    // Offline test mode counts as success, since no machine is there to acknowledge the write.
    return e == comm::Warteergebnis::Fertig || e == comm::Warteergebnis::OfflineTestmodus;
}

void DravlonBsZaehler::Restaurieren_Click() {
    Programm& p = P();
    // Not over another window's request (mailbox_sharing.h): the click does nothing.
    if (comm::LeitungBelegt(P())) return;
    Status(kStatusHellgruen, Text(9, 13));
    // Set before the first wait, since a tick changed during the write would otherwise enable the
    // button again through Freigeben.
    schreibt_ = true;
    Restaurieren.SetEnabled(false);
    // Comes before the first row so that the writes run in service mode; a mode that is already on
    // is not requested again.
    if (!Gesetzt(p.modus.ServiceModusAktiv)) comm::DravlonServiceModusEin(p, U().Loop());

    bool quittiert = true;
    // Stops at the first row that is not acknowledged. Rows written before it keep their new
    // values, and later ticked rows are not sent.
    for (int i = 0; i < ZaehlerAnzahl && quittiert; ++i) {
        if (OptionBS[i].Value() != 0) quittiert = ZeileSchreiben(i);
    }
    comm::LeitungFreigeben(p);
    // Switched off only over an open channel and when the mode is really on, so a failed switch-on
    // is not followed by a switch-off.
    if (U().KanalOffen() && Gesetzt(p.modus.ServiceModusAktiv))
        comm::DravlonServiceModusAus(p, U().Loop());

    // The ticks go after success and failure alike, so another attempt needs a new choice. The
    // result text has to follow this, as a click raised here would empty the status line.
    for (int i = 0; i < kZeilen; ++i) OptionBS[i].SetValue(0);
    schreibt_ = false;
    Freigeben();
    if (quittiert) {
        Status(kStatusGrau, Text(10, 13));
    } else {
        Status(kStatusHellrot, Text(15, 13));
    }
}

// The closing of the window waits until this turns false. Both the request and its follow-up step
// count as a running read until LeseFertig is set; in offline test mode it is false at once, so
// closing does not wait.
bool DravlonBsZaehler::LeseLaeuft() {
    const Programm& p = P();
    const std::uint8_t k = p.postfach.Kommando;
    return (k == kLesen8 || k == kLesen8Folge) && !Gesetzt(p.postfach.LeseFertig) &&
           !Gesetzt(p.verbindung.OfflineTestmode);
}

}  // namespace status
