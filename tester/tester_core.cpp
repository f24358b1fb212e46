#include "tester/tester_core.h"

#include <array>
#include <functional>
#include <utility>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/connect_complete.h"
#include "comm/error_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_sharing.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "comm/seconds_counter.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"
#include "tester/option_widths.h"
#include "tester/outputs_left_on.h"
#include "ui/form_run.h"
#include "ui/loop.h"
#include "ui/text_fitting.h"

namespace tester {

using namespace state;

namespace {

constexpr std::int32_t kWarteSekunden = 2;  // the close waits for a request in flight
constexpr std::int32_t kStoppSekunden = 5;  // each write of the stop waits at most
constexpr int kLetzteAnalogzeile = kAnalogSlots + 1;
constexpr int kLetzteDigitalzeile = 27;
constexpr const char* kQuorvellOrdner = "C:\\Quorvell\\";
// Message (40, 11): the record file could not be written on; recording has stopped.
constexpr std::size_t kMesswertdateiGescheitertIndex = 40;
constexpr std::size_t kMesswertdateiGescheitertGruppe = 11;
// Message (41, 11): the stop owed after a lost link was not confirmed; outputs may still be on.
constexpr std::size_t kAusgabenVielleichtAnIndex = 41;
constexpr std::size_t kAusgabenVielleichtAnGruppe = 11;

// Analog grid column widths in percent of the frame width.
constexpr std::array<double, 7> kSpaltenProzent{7, 34, 11.5, 11.5, 11.5, 11.5, 8};

}  // namespace

Testerfenster::Testerfenster(ui::App& app, shell::Anwendung& anwendung, std::string name)
    : Form(app, std::move(name)),
      anwendung_(anwendung),
      slots_(anwendung.Zustand<Slottabelle>()),
      aufzeichnung_(anwendung.Zustand<Messwertaufzeichnung>()) {
    Abbruch.OnClick = [this] { Abbruch_Click(); };
}

Programm& Testerfenster::P() const { return anwendung_.P(); }

void Testerfenster::Design() {
    SetBorderStyle(ui::FormBorder::Sizable);
    HauptrahmenAntriebe.Add(0);
    for (int i = 0; i < 1; ++i) {
        ui::Frame& f = OneOption.Add(i);
        LabelOneOption.Add(i).SetContainer(&f);
        OneOptionButton.Add(i).SetContainer(&f);
    }
    for (int i = 0; i < 10; ++i) {
        ui::Frame& f = FrameAntrieb.Add(i);
        f.Move(200, 1700 + 500 * i, 5100, 450);
        ui::Label& l = AntriebOnOff.Add(i);
        l.SetContainer(&f);
        l.Move(100, 150, 2800, 250);
        OptionEin.Add(i).SetContainer(&f);
        OptionAus.Add(i).SetContainer(&f);
        OptionEin[i].Move(3000, 150, 900, 250);
        OptionAus[i].Move(4000, 150, 900, 250);
    }
    for (int i = 0; i < 2; ++i) {
        ui::Frame& f = FrameHubmotor.Add(i);
        LabelHubmotor.Add(i).SetContainer(&f);
        Heben.Add(i).SetContainer(&f);
        Senken.Add(i).SetContainer(&f);
        Halt.Add(i).SetContainer(&f);
    }
    for (int i = 0; i < 2; ++i) {
        ui::Frame& f = FrameMesswerte.Add(i);
        f.Move(6000, 800 + 5000 * i, 8000, 4500);
        Messwerttabelle.Add(i).SetContainer(&f);
        // Every answer of the poll rewrites a value: the screen shows them at its own pace.
        Messwerttabelle[i].SetLiveValues(true);
        LabelMesswerte.Add(i).SetContainer(&f);
    }
    // The two headings are one line of Arial 12; the layouts stack the windows' content below
    // them in fractions of the window height, which leaves no room for a taller heading.
    FrameAggregateheading.Move(100, 100, 5300, 500);
    FrameMesswerteheading.Move(8000, 100, 5000, 500);
    Messwerttabelle.Wire([this](ui::FlexGrid& grid, int i) {
        grid.OnMouseDown = [this, i](int, int, ui::Twips, ui::Twips) {
            Messwerttabelle_MouseDown(i);
        };
    });
}

// --- drawing ----------------------------------------------------------------------------------

void Testerfenster::AntriebsoptionenZeigen(int antriebe, bool aus) {
    const VbBool vorher = OptionenSperren;
    OptionenSperren = kWahr;
    OneOptionButton[0].SetValue(false);
    for (int i = 0; i < antriebe; ++i) {
        OptionEin[i].SetValue(false);
        OptionAus[i].SetValue(aus);
    }
    OptionenSperren = vorher;
}

ui::Frame& Testerfenster::AlleAusOptionAufbauen(ui::Twips links, ui::Twips oben, ui::Twips breite,
                                                ui::Twips hoehe, ui::Twips knopfLinks) {
    const Texttabelle& t = P().texte;
    ui::Frame& option = OneOption[0];
    option.Move(links, oben, breite, option.Height() > 0 ? option.Height() : hoehe);
    LabelOneOption[0].SetCaption(t.EinzelOptionText[0]);
    LabelOneOption[0].SetFontName("Arial");
    LabelOneOption[0].SetAutoSize(true);
    OneOptionButton[0].SetCaption(t.ZustandText[0]);
    OneOptionButton[0].SetFontName("Arial");
    OneOptionButton[0].SetValue(false);
    // At its design place while it fits there, else moved left to end inside the frame.
    OptionenNebeneinander({{OneOptionButton[0], knopfLinks, OneOptionButton[0].Width()}},
                          option.Width() - kOptionsInnenrand,
                          LabelOneOption[0].Left() + LabelOneOption[0].Width() + kOptionsInnenrand);
    return option;
}

void Testerfenster::Marke(int tabelle, int zeile, bool an, ui::Color farbe) {
    ui::FlexGrid& g = Messwerttabelle[tabelle];
    if (zeile < 0 || zeile >= g.Rows()) return;
    g.SetTextMatrix(zeile, 0, an ? "X" : "");
    g.SetRow(zeile);
    g.SetCol(0);
    g.SetCellForeColor(an ? farbe : ui::syscolor::kWindowBackground);
}

std::string Testerfenster::Wertzelle(int slot, double roh, bool aktuell) const {
    if (TeilerUnterEinsZeigtNull() && Slots().MesswertTeiler[I(slot)] < 1) return Wertetext(0.0);
    const double x = Skaliert(Slots(), slot, roh);
    if (!Ganzzahlig(slot)) return Wertetext(x);
    return aktuell ? Ganzzahltext(x) : Wertetext(x, true);
}

std::int32_t Testerfenster::AnalogDekodieren(int slot, Werttyp typ, std::uint8_t low,
                                             std::uint8_t high) {
    Slottabelle& s = Slots();
    const std::int32_t v = RohwertDekodieren(typ, low, high);
    s.MesswertAktuell[I(slot)] = v;
    if (Gesetzt(s.MesswertAktiv[I(slot)])) StatistikAktualisieren(s, slot, v);
    return v;
}

void Testerfenster::AnalogZeichnen(int slot) {
    Slottabelle& s = Slots();
    if (!Gesetzt(s.MesswertAktiv[I(slot)])) return;
    const auto gruenWennAktiv = [&](int tabelle, int zeile, int slotDerZeile) {
        if (zeile > 1 && slotDerZeile >= 0 && slotDerZeile < kSlots + 1 &&
            Gesetzt(s.MesswertAktiv[I(slotDerZeile)]))
            Marke(tabelle, zeile, true);
    };
    gruenWennAktiv(1, s.LetzteZeileEingaenge, s.LetzteZeileEingaenge + 48);
    gruenWennAktiv(0, s.LetzteZeileMesswerte, s.LetzteZeileMesswerte - 2);
    const int zeile = slot + 2;
    s.LetzteZeileMesswerte = static_cast<std::int16_t>(zeile);
    Marke(0, zeile, true, kMarkeBlau);
    ui::FlexGrid& g = Messwerttabelle[0];
    if (zeile >= g.Rows()) return;
    g.SetTextMatrix(zeile, 2, Wertzelle(slot, s.MesswertAktuell[I(slot)], true));
    g.SetTextMatrix(zeile, 3, Wertzelle(slot, s.MesswertMinimum[I(slot)], false));
    g.SetTextMatrix(zeile, 4, Wertzelle(slot, s.MesswertMaximum[I(slot)], false));
    g.SetTextMatrix(zeile, 5, Wertzelle(slot, s.MesswertMittel[I(slot)], false));
}

void Testerfenster::DigitalZeichnen() {
    Slottabelle& s = Slots();
    for (int slot = kErsterDigitalSlot; slot < kSlots; ++slot) {
        if (!Gesetzt(s.MesswertAktiv[I(slot)])) continue;
        const int lm = s.LetzteZeileMesswerte;
        if (lm > 1 && Gesetzt(s.MesswertAktiv[I(lm - 2)])) Marke(0, lm, true);
        const int le = s.LetzteZeileEingaenge;
        if (le > 1 && Gesetzt(s.MesswertAktiv[I(le + 48)])) Marke(1, le, true);
        const int zeile = slot - 48;
        s.LetzteZeileEingaenge = static_cast<std::int16_t>(zeile);
        Marke(1, zeile, true);
        const std::optional<std::string> text =
            Zustandstext(slot, s.EingangZustand[I(slot - kErsterDigitalSlot)]);
        if (text && zeile < Messwerttabelle[1].Rows())
            Messwerttabelle[1].SetTextMatrix(zeile, 2, *text);
    }
}

void Testerfenster::Aufzeichnen(std::int32_t kennung, int typ, std::uint32_t roh) {
    if (datei_.ZeileSchreiben(Aufzeichnung(), kennung, typ, roh)) return;
    AufzeichnungGescheitertMelden();
}

void Testerfenster::AufzeichnungGescheitertMelden() {
    // The run goes on without recording; the box waits for nobody, so polling does not stop.
    anwendung_.Meldung().MeldungAnzeigen(
        shell::Knopfart::Ok, shell::Farbart::Hellrot,
        P().texte.Texte[kMesswertdateiGescheitertIndex][kMesswertdateiGescheitertGruppe]);
}

void Testerfenster::Ankreuzen(int slot) {
    Slottabelle& s = Slots();
    s.MesswertAktiv[I(slot)] = kWahr;
    if (slot < kErsterDigitalSlot) {
        Marke(0, slot + 2, true);
        StatistikZuruecksetzen(s, slot);
    } else {
        Marke(1, slot - 48, true);
    }
}

// --- grids ------------------------------------------------------------------------------------

void Testerfenster::AnalogtabelleAufbauen(int zeilen) {
    ui::FlexGrid& g = Messwerttabelle[0];
    const ui::Twips breite = FrameMesswerte[0].Width();
    g.SetRows(zeilen);
    g.SetCols(7);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetFont({"Arial", 8.25, true});
    g.SetWordWrap(true);
    ui::Twips summe = 0;
    for (int c = 0; c < 7; ++c) {
        const auto w = static_cast<ui::Twips>(breite * kSpaltenProzent[I(c)] / 100.0);
        g.SetColWidth(c, w);
        g.SetColAlignment(c, ui::grid_align::kCenterCenter);
        summe += w;
        g.SetTextMatrix(0, c, P().texte.TabellenKopf[I(c)]);
    }
    g.SetRowHeight(0, 2 * g.RowHeight(2 < zeilen ? 2 : 0));
    if (zeilen > 1) g.SetRowHeight(1, 0);
    for (int c = 0; c < 7; ++c) ui::FitCellFont(g, 0, c);
    const ui::Twips oben = FrameMesswerte[0].Height() / 10;
    g.Move((breite - summe - breite * 3 / 100) / 2, oben, summe + breite * 3 / 100,
           FrameMesswerte[0].Height() - oben - 100);
}

void Testerfenster::DigitaltabelleAufbauen(int zeilen) {
    ui::FlexGrid& a = Messwerttabelle[0];
    ui::FlexGrid& g = Messwerttabelle[1];
    g.SetRows(zeilen);
    g.SetCols(3);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetFont({"Arial", 8.25, true});
    g.SetWordWrap(true);
    g.SetColWidth(0, a.ColWidth(0));
    g.SetColWidth(1, a.ColWidth(1) + a.ColWidth(2) + a.ColWidth(3) + a.ColWidth(4));
    g.SetColWidth(2, a.ColWidth(5) + a.ColWidth(6));
    for (int c = 0; c < 3; ++c) {
        g.SetColAlignment(c, ui::grid_align::kCenterCenter);
        g.SetTextMatrix(0, c, P().texte.TabellenKopf[I(10 + c)]);
    }
    g.SetRowHeight(0, a.RowHeight(0));
    if (zeilen > 1) g.SetRowHeight(1, 0);
    for (int c = 0; c < 3; ++c) ui::FitCellFont(g, 0, c);
    ui::Twips hoehe = 300;
    for (int r = 0; r < zeilen; ++r) hoehe += g.RowHeight(r);
    g.Move(a.Left(), a.Top(), a.Width(), hoehe);
}

void Testerfenster::SlotsZuruecksetzen(const std::vector<bool>& unbenutzt) {
    Slottabelle& s = Slots();
    for (int i = 0; i <= kSlots; ++i) {
        s.MesswertAktiv[I(i)] = kFalsch;
        s.MesswertUnbenutzt[I(i)] =
            i < static_cast<int>(unbenutzt.size()) && unbenutzt[I(i)] ? kWahr : kFalsch;
    }
    for (int i = 0; i <= kAnalogSlots; ++i) {
        s.MesswertAktuell[I(i)] = 0;
        StatistikZuruecksetzen(s, i);
    }
    s.EingangZustand.fill(0);
}

void Testerfenster::WerteLeeren() {
    ui::FlexGrid& a = Messwerttabelle[0];
    for (int r = 1; r < a.Rows(); ++r) {
        for (int c : {0, 2, 3, 4, 5}) a.SetTextMatrix(r, c, "");
    }
    ui::FlexGrid& d = Messwerttabelle[1];
    for (int r = 1; r < d.Rows(); ++r) {
        for (int c : {0, 2}) d.SetTextMatrix(r, c, "");
    }
}

// --- the grid clicks --------------------------------------------------------------------------

void Testerfenster::Messwerttabelle_MouseDown(int index) {
    Slottabelle& s = Slots();
    ui::FlexGrid& g = Messwerttabelle[index];
    const int zeile = g.MouseRow();
    const int spalte = g.MouseCol();
    if (zeile < 2) return;
    if (index == 0) {
        const int slot = zeile - 2;
        if (slot > kAnalogSlots) return;
        if (spalte == 0) {
            if (Gesetzt(s.MesswertUnbenutzt[I(slot)])) return;
            s.MesswertAktiv[I(slot)] = Gesetzt(s.MesswertAktiv[I(slot)]) ? kFalsch : kWahr;
            if (Gesetzt(s.MesswertAktiv[I(slot)])) {
                Marke(0, zeile, true);
                StatistikZuruecksetzen(s, slot);
                MittelZuruecksetzen(s, slot);
            } else {
                Marke(0, zeile, false);
                for (int c : {2, 3, 4, 5}) g.SetTextMatrix(zeile, c, "");
                MittelZuruecksetzen(s, slot);
            }
        } else if (spalte == 3) {
            s.MesswertMinimum[I(slot)] = 0;
            g.SetTextMatrix(zeile, 3, "");
        } else if (spalte == 4) {
            s.MesswertMaximum[I(slot)] = 0;
            g.SetTextMatrix(zeile, 4, "");
        } else if (spalte == 5) {
            MittelZuruecksetzen(s, slot);
            g.SetTextMatrix(zeile, 5, "");
        }
        return;
    }
    if (spalte != 0 || zeile > kLetzteDigitalzeile) return;
    const int slot = zeile + 48;
    if (Gesetzt(s.MesswertUnbenutzt[I(slot)])) return;
    s.MesswertAktiv[I(slot)] = Gesetzt(s.MesswertAktiv[I(slot)]) ? kFalsch : kWahr;
    if (Gesetzt(s.MesswertAktiv[I(slot)])) {
        Marke(1, zeile, true);
    } else {
        Marke(1, zeile, false);
        g.SetTextMatrix(zeile, 2, "");
    }
}

// --- outputs ----------------------------------------------------------------------------------

void Testerfenster::AusgabeKlick(const Ausgabecode& a) {
    // In the offline test mode a code would wait for the next real machine.
    if (Gesetzt(P().verbindung.OfflineTestmode)) return;
    warteschlange_.Klick(a);
    WarteschlangeGeaendert();
}

void Testerfenster::AlleAusKlick() {
    if (Gesetzt(P().verbindung.OfflineTestmode)) return;
    const std::vector<Ausgabecode> aus = AlleAusCodes();
    warteschlange_.AlleErsetzen(aus);
    WarteschlangeGeaendert();
}

// --- activation and the run -------------------------------------------------------------------

void Testerfenster::DateiOeffnen() {
    Programm& p = P();
    if (!datei_.Oeffnen(Aufzeichnung(), kQuorvellOrdner, anwendung_.HostPfad(kQuorvellOrdner),
                        Namensregel(), p.maschine.MaschinentypName))
        AufzeichnungGescheitertMelden();
}

void Testerfenster::OnActivate() {
    Programm& p = P();
    if (Gesetzt(FensterAktiv) && Gesetzt(p.meldung.AktivierungUnterdruecken)) {
        p.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    if (!SchleifeLaeuft()) datei_.Zuruecksetzen();
    if (Gesetzt(Aufzeichnung().MesswertAufzeichnungAktiv) &&
        !Gesetzt(Aufzeichnung().MesswertDateiOffen))
        DateiOeffnen();
    FensterAktiv = kWahr;
    laufTyp_ = p.maschine.Maschinentyp;
    laufFamilie_ = p.maschine.Steuerungsfamilie;
    comm::ModusFlagsLoeschen(p);
    p.modus.TestmodusAktiv = kWahr;
    anwendung_.Umgebung().HilfeDateiSetzen(p.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    SetHelpContextID(Hilfekontext());
    anwendung_.SpracheLaden();
    p.beschriftungen.AnwendenAuf(*this);
    if (!Gesetzt(MaskeAufgebaut)) {
        p.tester.TesterStop = kFalsch;
        if (State() == ui::WindowState::Normal) {
            const ui::Twips schirmB = Application().ScreenWidth();
            const ui::Twips schirmH = Application().ScreenHeight();
            SetWidth(static_cast<ui::Twips>(schirmB / p.shell.SkalierungX));
            SetHeight(static_cast<ui::Twips>(schirmH * 0.98 / p.shell.SkalierungY));
            Move((schirmB - Width()) / 2, (schirmH - Height()) / 2);
        }
        if (!MaskeAufbauen()) return;
    }
    WerteLeeren();
    if (anwendung_.Verzeichnis().GeladenUndMinimiert("frmparameter_modul")) return;
    MaskeAufgebaut = kWahr;
    OptionenSperren = kFalsch;
    for (VbBool& a : Slots().MesswertAktiv) a = kFalsch;
    OptionenLoeschen();
    if (!LaufVorbereiten()) return;
    Testlauf();
}

void Testerfenster::Testlauf() {
    Programm& p = P();
    // A code left from the last run, or clicked offline, must not reach the machine.
    warteschlange_.Leeren();
    if (!Gesetzt(p.verbindung.OfflineTestmode)) {
        const std::vector<Ausgabecode> start = StartCodes();
        warteschlange_.AlleErsetzen(start);
    }
    WarteschlangeGeaendert();
    // The first code goes out at once, so no click can overtake it.
    if (p.postfach.Kommando == comm::KommandoKeins && !Gesetzt(p.verbindung.OfflineTestmode))
        Ausgeben();
    if (SchleifeLaeuft()) {
        // The running loop carries the new run: one loop on the stack however often the
        // window is activated again.
        neustart_ = true;
        return;
    }
    slotZaehler_ = 0;
    ZyklusBeginnt();
    if (p.postfach.Kommando == comm::KommandoKeins) AnfrageVerwerfen();
    Abfrageschleife();
}

void Testerfenster::Abfrageschleife() {
    struct Tiefe {
        int& t;
        explicit Tiefe(int& tiefe) : t(tiefe) { ++t; }
        ~Tiefe() { --t; }
    } tiefe(schleifentiefe_);
    if (schleifentiefe_ > hoechsteTiefe_) hoechsteTiefe_ = schleifentiefe_;
    neustart_ = false;
    // A closed or hidden tester never goes on polling, whoever cleared the stop flag.
    while (!Gesetzt(P().tester.TesterStop) && Loaded() && Visible()) Durchgang();
    Takt();
}

void Testerfenster::Durchgang() {
    Programm& p = P();
    Kommandopostfach& pf = p.postfach;
    anwendung_.Loop().DoEvents();
    datei_.FremdGeschlossen(Aufzeichnung());
    // Before the restart below takes the new run's first slot.
    if (vorbereitungFaellig_ && pf.Kommando == comm::KommandoKeins) VorbereitungNachholen();
    if (neustart_) {
        neustart_ = false;
        slotZaehler_ = 0;
        ZyklusBeginnt();
        if (pf.Kommando == comm::KommandoKeins) AnfrageVerwerfen();
    }
    if (AntwortBereit()) {
        AntwortAuswerten();
        comm::FertigmeldungenLoeschen(p, {comm::Fertigmeldung::Lesen});
        pf.AntwortKennung = 0;
        pf.AntwortKommando = 0;
        pf.AntwortLowByte = 0;
        pf.AntwortHighByte = 0;
    }
    Leerlauf(pf.Kommando);
    if (pf.Kommando == comm::KommandoKeins) {
        if (!AnfrageVorbereitet()) NaechsteAnfrage();
        const bool senden = !Gesetzt(p.tester.TesterStop) && !Gesetzt(p.verbindung.OfflineTestmode);
        if (senden) Ausgeben();
        if (senden && pf.Kommando == comm::KommandoKeins && AnfrageVorbereitet())
            (void)AnfragePosten();
    }
    Takt();
}

bool Testerfenster::LeitungFuerVorbereitung() {
    if (vorbereitungNachgeholt_ || !comm::LeitungBelegt(P())) return true;
    if (SchleifeLaeuft()) vorbereitungFaellig_ = true;
    return false;
}

void Testerfenster::VorbereitungNachholen() {
    vorbereitungFaellig_ = false;
    if (Gesetzt(P().tester.TesterStop) || !Loaded() || !Visible()) return;
    const ui::FormRun lauf(*this);
    vorbereitungNachgeholt_ = true;
    const bool bereit = LaufVorbereiten();
    vorbereitungNachgeholt_ = false;
    if (bereit && lauf.Current()) Testlauf();
}

bool Testerfenster::AntwortBereit() const { return Gesetzt(P().postfach.LeseFertig); }

void Testerfenster::Ausgeben() {
    if (warteschlange_.Leer()) return;
    const Ausgabecode a = *warteschlange_.Entnehmen();
    WarteschlangeGeaendert();
    (void)AusgabePosten(a);
}

std::int32_t Testerfenster::Polltakt(bool schnell) const {
    return schnell ? kTaktSchnell : kTaktRuhig;
}

// Walks the unticked slots on to the next request or the end of the cycle, so one pass does
// what the slot-by-slot walk would do between two yields.
void Testerfenster::NaechsteAnfrage() {
    const Slottabelle& s = Slots();
    bool gewrappt = false;
    for (;;) {
        if (slotZaehler_ > kSlots - 1) {
            Zyklusende();
            slotZaehler_ = 0;
            ZyklusBeginnt();
            gewrappt = true;
        }
        const int slot = slotZaehler_++;
        const std::int32_t anfrage = Gesetzt(s.MesswertAktiv[I(slot)]) ? Anfrage(slot) : 0;
        if (anfrage != 0) {
            AnfrageVorbereiten(anfrage);
            return;
        }
        if (gewrappt) return;
    }
}

void Testerfenster::Zyklusende() {
    Programm& p = P();
    // A run that is ending opens no new file.
    if (Gesetzt(Aufzeichnung().MesswertAufzeichnungAktiv) && !Gesetzt(p.tester.TesterStop) &&
        (!Gesetzt(Aufzeichnung().MesswertDateiOffen) || !datei_.Offen()))
        DateiOeffnen();
    datei_.IntervallZaehlen(Aufzeichnung(), p.protokoll.Sekunden2);
}

void Testerfenster::Takt() {
    Programm& p = P();
    const bool schnell = p.postfach.Kommando > comm::KommandoStatusAbfrage &&
                         !Gesetzt(p.tester.TesterStop) && !Gesetzt(p.verbindung.OfflineTestmode);
    comm::LeitungBelegtSetzen(p, schnell);
    PollTaktSetzen(Polltakt(schnell));
}

void Testerfenster::PollTaktSetzen(std::int32_t ms) {
    // Writing the interval restarts the tick: only a change is written.
    shell::Fensterumgebung& umgebung = anwendung_.Umgebung();
    if (umgebung.PollIntervall() != ms) umgebung.PollIntervallSetzen(ms);
}

// --- closing and the stop ---------------------------------------------------------------------

void Testerfenster::Abbruch_Click() { P().tester.TesterStop = kWahr; }

void Testerfenster::VerbindungEndetBald() {
    if (!Loaded() || !Visible()) return;
    if (!anwendung_.Umgebung().KanalOffen()) return;
    Unload();
}

void Testerfenster::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    // Closing ends the runs that wait in the window, also when it only hides.
    EndRuns();
    Schliessen();
    // A lost link may have unloaded the window while the stop waited.
    if (!Loaded()) return;
    if (!Gesetzt(P().meldung.AlleFormsEntladen)) {
        cancel = true;
        Hide();
    }
}

void Testerfenster::Schliessen() {
    Programm& p = P();
    const bool lief = Gesetzt(FensterAktiv);
    const Stoppsitzung sitzung(*this);
    if (Gesetzt(Aufzeichnung().MesswertAufzeichnungAktiv)) datei_.Schliessen(Aufzeichnung());
    datei_.FremdGeschlossen(Aufzeichnung());
    FensterAktiv = kFalsch;
    p.tester.TesterStop = kWahr;
    // The stop goes out at the close's tick; the loop below sets the tick back when it ends,
    // without one the tick rests once the stop is through.
    PollTaktSetzen(lief ? Schliesstakt() : kTaktRuhig);
    {
        // While all windows are being unloaded the tester that waits for the machine waits only
        // as long as the others: the off codes must not go while a request is still in flight.
        const bool ohneFrist =
            SchliessenWartetAufDieMaschine() && !Gesetzt(p.meldung.AlleFormsEntladen);
        comm::Sekundenzaehlung sekunden(p.protokoll.Sekunden2);
        anwendung_.Loop().WaitUntil([&] {
            return p.postfach.Kommando == comm::KommandoKeins || p.postfach.KommAbbruch != 0 ||
                   p.verbindung.Online != 1 || StoppAbgeloest() ||
                   (!ohneFrist && sekunden.Vergangen() > kWarteSekunden);
        });
    }
    comm::LeitungFreigeben(p);
    MaskeAufgebaut = kFalsch;
    warteschlange_.Leeren();
    WarteschlangeGeaendert();
    // The link alone decides: a window unloaded with all others while the link is up switches
    // its outputs off like one closed by hand.
    // Only a window that ran owes a stop: a hidden one from an earlier run would write its
    // off addresses into whatever machine is connected now.
    const bool imTestmodus = !Gesetzt(p.modus.ModusNormal);
    bool unbestaetigt = false;  // the stop went out and the machine did not acknowledge it
    if (lief && p.verbindung.Online == 1 && !StoppAbgeloest() &&
        (imTestmodus || StoppAuchImNormalbetrieb())) {
        verlassenFaellig_ = imTestmodus;
        p.modus.TestmodusAktiv = kFalsch;
        p.modus.ModusNormal = kWahr;
        if (!Gesetzt(p.verbindung.OfflineTestmode) && LinkSteht())
            unbestaetigt = !AllesAusUndVerlassen();
    }
    comm::LeitungFreigeben(p);
    if (!SchleifeLaeuft()) PollTaktSetzen(kTaktRuhig);
    if (!lief || Gesetzt(p.verbindung.OfflineTestmode)) return;
    // A stop that gave up before the link did, its write answered and the step that carries it
    // out not: that request is still the engine's, and its answer or the drop decides whether
    // the line cut the stop. (One whose write went unanswered leaves the link to the engine.)
    const bool schrittOffen = p.postfach.Kommando == Ausgabeschrittende() &&
                              Ausgabeschrittende() != Ausgabeschritt();
    if (unbestaetigt && schrittOffen && !StoppAbgeloest() && LinkSteht())
        (void)LeitungFielUnterDemStoppAus();
    // The link went before the stop could reach the machine: owed to its next connect. A
    // connect made meanwhile is another link, whose notice came before anything was owed: the
    // stop goes to it now.
    const bool abgeloest = StoppAbgeloest();
    if (!abgeloest && LinkSteht()) return;
    anwendung_.Zustand<OffeneAusgaben>().Merken(Name(), laufFamilie_, laufTyp_);
    if (abgeloest) {
        if (LinkSteht() && comm::VerbindungVollstaendig(p)) VerbindungSteht();
        return;
    }
    // Cut under the technician's own close: he is told at the cut, not first at the next connect.
    if (unbestaetigt) AusgabenVielleichtAnMelden();
}

bool Testerfenster::LinkSteht() const {
    return P().verbindung.Online == 1 && anwendung_.Umgebung().KanalOffen();
}

void Testerfenster::VerbindungSteht() {
    Programm& p = P();
    OffeneAusgaben& offen = anwendung_.Zustand<OffeneAusgaben>();
    if (!offen.Gilt(Name(), p.maschine.Steuerungsfamilie) || !LinkSteht() ||
        Gesetzt(p.verbindung.OfflineTestmode))
        return;
    // Only the machine of the run's type has its outputs at these addresses (another type,
    // also one this tester serves, has its own), and a boot loader takes no test mode: the stop
    // cannot reach the machine whose outputs it owes.
    if (offen.Maschinentyp != p.maschine.Maschinentyp || comm::ImBootloader(p)) {
        offen.Vergessen();
        AusgabenVielleichtAnMelden();
        return;
    }
    // Owed until the machine has answered it: the mark stays while the stop is under way. A
    // connect the technician makes meanwhile (the warning below keeps the lost-link message, and
    // with it this stop's wait, on the stack) sends the stop on its own link; this one then
    // ends where it stands and leaves the mark to that one.
    const Stoppsitzung sitzung(*this);
    verlassenFaellig_ = true;
    const bool bestaetigt =
        (!OffenerStoppBrauchtTestmodus() || TestmodusErreicht()) && AllesAusUndVerlassen();
    comm::LeitungFreigeben(p);
    if (StoppAbgeloest()) return;
    if (bestaetigt) {
        offen.Vergessen();
        return;
    }
    // Whatever kept the stop from the machine, it is said once, and stays until its OK.
    AusgabenVielleichtAnMelden();
    // Cut by the line, the stop reached nothing: the machine's next connect still owes it. Turned
    // down, it would drop every later connect again: once is enough.
    const bool geschnitten = LeitungFielUnterDemStoppAus();
    if (!geschnitten && !StoppAbgeloest()) offen.Vergessen();
}

void Testerfenster::AusgabenVielleichtAnMelden() {
    anwendung_.Meldung().HinweisBisOk(
        shell::Farbart::Hellrot,
        P().texte.Texte[kAusgabenVielleichtAnIndex][kAusgabenVielleichtAnGruppe]);
}

Testerfenster::Stoppsitzung::Stoppsitzung(Testerfenster& w) : w_(w), vorher_(w.stoppSitzung_) {
    w.stoppSitzung_ = w.anwendung_.Verbindungssitzung();
}

Testerfenster::Stoppsitzung::~Stoppsitzung() { w_.stoppSitzung_ = vorher_; }

bool Testerfenster::StoppAbgeloest() const {
    return anwendung_.Verbindungssitzung() != stoppSitzung_;
}

bool Testerfenster::LeitungFielUnterDemStoppAus() {
    Programm& p = P();
    // A request the stop gave up on is still the engine's: its answer or the drop decides.
    comm::Sekundenzaehlung sekunden(p.protokoll.Sekunden2);
    anwendung_.Loop().WaitUntil([&] {
        return p.postfach.Kommando == comm::KommandoKeins || !LinkSteht() || StoppAbgeloest() ||
               sekunden.Vergangen() >= kStoppSekunden;
    });
    return StoppAbgeloest() || (!LinkSteht() && !Gesetzt(p.modus.NichtErlaubt) &&
                                comm::KeineAntwortKam(p.postfach.KommFehler));
}

bool Testerfenster::TestmodusErreicht() {
    Programm& p = P();
    if (!comm::TestmodusEin(p)) return false;
    comm::Sekundenzaehlung sekunden(p.protokoll.Sekunden2);
    (void)comm::KommandoAbwarten(
        p, anwendung_.Loop(), {comm::Kommandocodes::OhnePruefung(), &p.modus.TestmodusAktiv, [&] {
                                   return sekunden.Vergangen() >= kStoppSekunden ||
                                          p.verbindung.Online != 1 || StoppAbgeloest();
                               }});
    return Gesetzt(p.modus.TestmodusAktiv) && LinkSteht() && !StoppAbgeloest();
}

comm::Wartebedingung Testerfenster::Ausgabewarten(bool /*verlassen*/) const {
    return {comm::Kommandocodes::Bereich(Ausgabeschritt(), Ausgabeschrittende()),
            &P().postfach.SchreibFertig,
            {}};
}

bool Testerfenster::Gesendet(comm::Postergebnis gepostet, bool verlassen) {
    if (gepostet != comm::Postergebnis::Gepostet) return false;
    Programm& p = P();
    comm::Sekundenzaehlung sekunden(p.protokoll.Sekunden2);
    comm::Wartebedingung w = Ausgabewarten(verlassen);
    // A tester may know the end of its write better than a done flag does.
    const std::function<bool()> erledigt = std::move(w.zusatzende);
    bool fertig = false;
    w.zusatzende = [&] {
        if (erledigt && erledigt()) {
            fertig = true;
            return true;
        }
        // Another connect came meanwhile: what this wait waited for belonged to the link before.
        return sekunden.Vergangen() >= kStoppSekunden || p.verbindung.Online != 1 ||
               StoppAbgeloest();
    };
    const bool gesendet =
        comm::KommandoAbwarten(p, anwendung_.Loop(), w) == comm::Warteergebnis::Fertig || fertig;
    return gesendet && !StoppAbgeloest();
}

bool Testerfenster::AllesAusUndVerlassen() {
    Programm& p = P();
    // A request the bounded wait gave up on goes: the off codes must not wait behind it.
    if (p.postfach.Kommando != comm::KommandoKeins)
        (void)comm::KommandoPosten(p, comm::KommandoKeins);
    AnfrageVerwerfen();
    for (const Ausgabecode& a : AlleAusCodes()) {
        comm::LeitungBelegen(p);
        if (!Gesendet(AusgabePosten(a), false)) return false;
        AusCodeBestaetigt(a);
    }
    comm::LeitungBelegen(p);
    (void)Gesendet(VerlassenPosten(), true);
    return true;
}

// --- the value frames ---------------------------------------------------------------------------

void Testerfenster::MesswertkopfAufbauen(ui::Twips labelOben, double hoehe, int zeilen) {
    const ui::Twips breite = Width();
    FrameMesswerteheading.Move(
        static_cast<ui::Twips>(0.65 * breite) - FrameMesswerteheading.Width() / 2,
        FrameAggregateheading.Top(), FrameMesswerteheading.Width(), 500);
    LabelMesswerteheading.SetAlignment(ui::Align::Center);
    LabelMesswerteheading.SetFont({"Arial", LabelAggregateheading.Font().size, false});
    LabelMesswerteheading.SetForeColor(kMarkeBlau);
    LabelMesswerteheading.Move(0, labelOben, FrameMesswerteheading.Width(),
                               LabelMesswerteheading.Height());

    const auto b0 = static_cast<ui::Twips>(0.60 * breite);
    FrameMesswerte[0].Move(breite - b0 - breite * 3 / 100, HauptrahmenAntriebe[0].Top() + 100, b0,
                           static_cast<ui::Twips>(hoehe * Height()));
    AnalogtabelleAufbauen(zeilen);
    MesswertBeschriftung(0);
}

void Testerfenster::MesswertBeschriftung(int i) {
    ui::Label& l = LabelMesswerte[i];
    l.SetFont({"Arial", 12, false});
    l.SetAutoSize(true);
    l.SetForeColor(kMarkeBlau);
    l.SetAlignment(ui::Align::Center);
    l.Move((FrameMesswerte[i].Width() - l.Width()) / 2,
           (Messwerttabelle[i].Top() - l.Height()) / 2);
}

}  // namespace tester
