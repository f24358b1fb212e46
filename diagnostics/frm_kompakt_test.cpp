/*
 * Drives a test window for one directly connected controller: it addresses the device, then reads
 * or writes a few bytes once or in a cycle, or loads firmware into it. Activation resets the
 * engine and runs the addressing; the input handlers then feed one enabling rule that decides when
 * a request may start. Requests are posted to the shared state and waited for in the application's
 * loop, so other handlers, including the close, can run in the middle of a method. That is why the
 * open flag is tested again after a wait, and why separate flags mark a running activation, cycle
 * or download.
 */
#include "diagnostics/frm_kompakt_test.h"

#include <array>
#include <vector>

#include "comm/command_codes.h"
#include "comm/engine_reset.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "diagnostics/developer_inputs.h"
#include "diagnostics/developer_numbers.h"
#include "diagnostics/kompakt_test_download.h"
#include "shell/application.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace diagnostics {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

namespace {

// Two single data fields plus the block fields for data 3 to 14.
constexpr int kKompaktHoechstanzahl = 14;
constexpr std::int64_t kKompaktLetzteAdresse = 255;
// Poll interval in milliseconds while the hello of the addressing is out; CommandDownload_Click
// and the engine reset set the interval anew.
constexpr std::int32_t kKompaktErkennungsTaktMs = 1000;
// Explorer style, multiple selection, no read-only box, overwrite prompt.
constexpr long kKompaktDialogFlags =
    ui::dialog_flag::kExplorer | ui::dialog_flag::kAllowMultiSelect |
    ui::dialog_flag::kHideReadOnly | ui::dialog_flag::kOverwritePrompt;
// Pins the combined value, 0x80000 + 0x200 + 0x4 + 0x2, so a changed flag constant stops the build
// instead of changing the dialog.
static_assert(kKompaktDialogFlags == 0x80206);
// Both paths are appended to drive path and base folder without a separator, so the base folder
// has to bring its own trailing one.
constexpr const char* kKompaktBootloader = "maschinendaten\\hybrid\\bootloader_II.hex";
constexpr const char* kKompaktFirmwareOrdner = "maschinendaten\\hybrid\\tv15_23\\firmware\\";

// An empty or unreadable field counts as 0 for the data, as "no value" for the rule.
std::optional<std::int64_t> KompaktFeldwert(const ui::TextBox& feld) {
    return ZahlLesen(feld.Text());
}
// Both limits belong to the range. A field without a value is out of every range, so an empty
// field blocks the rule even where 0 would be allowed.
bool KompaktImBereich(const ui::TextBox& feld, std::int64_t von, std::int64_t bis) {
    const auto z = KompaktFeldwert(feld);
    return z && *z >= von && *z <= bis;
}
// The cast keeps the low eight bits only; the range is not tested here.
std::uint8_t KompaktByte(const ui::TextBox& feld) {
    return static_cast<std::uint8_t>(KompaktFeldwert(feld).value_or(0));
}

}  // namespace

KompaktTest::KompaktTest(ui::App& app, shell::Anwendung& anwendung)
    : Form(app, "KompaktTest"), a_(anwendung) {
    CommandSingle.OnClick = [this] { CommandSingle_Click(); };
    CommandZyklus.OnClick = [this] { CommandZyklus_Click(); };
    // Only raises the abort flag. CommandDownload_Click clears it before the download starts and
    // again after it ends with the window still open.
    CommandAbbruchDownload.OnClick = [this] { a_.P().firmware.UpdateAbbruch = kWahr; };
    CommandDownload.OnClick = [this] { CommandDownload_Click(); };
    OptionLesen.OnClick = [this] { LesenGewaehlt(); };
    OptionSchreiben.OnClick = [this] { SchreibenGewaehlt(); };
    // While gesperrt_ is set, texts written by the program do not run the input rules; without it
    // AnzahlGeaendert would call itself when it empties its own field.
    TextAnzahl.OnChange = [this] {
        if (!gesperrt_) AnzahlGeaendert();
    };
    for (ui::TextBox* t : {&TextModulAdresse, &TextAdresse, &TextDatenLow, &TextDatenHigh})
        t->OnChange = [this] {
            if (!gesperrt_) Freigaberegel();
        };
}

void KompaktTest::Design() {
    // Keeps the change handlers quiet while the controls are being built.
    gesperrt_ = true;
    SetCaption("Kommunikationstest für Geräte mit Kompakt-/Hybridsteuerungen");
    SetBorderStyle(ui::FormBorder::FixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    Move(0, 0, 10200, 7800);
    const auto zeile = [](ui::Label& l, const char* text, ui::TextBox& t, ui::Twips oben) {
        l.SetCaption(text);
        l.Move(150, oben, 3000, 250);
        t.Move(3300, oben - 40, 900, 330);
    };
    zeile(LabelModulAdresse, "Geräteadresse:", TextModulAdresse, 200);
    // Not for typing: Adressieren fills it with the head address, and Freigaberegel takes a valid
    // number here as the sign that a controller was found.
    TextModulAdresse.SetLocked(true);
    zeile(LabelAdresse, "Lese-/Schreibadresse:", TextAdresse, 650);
    zeile(LabelAnzahl, "Anzahl Daten:       (1 - 14)", TextAnzahl, 1100);
    OptionLesen.SetCaption("Lesen");
    OptionLesen.Move(150, 1550, 1500, 300);
    OptionSchreiben.SetCaption("Schreiben");
    OptionSchreiben.Move(1800, 1550, 1500, 300);
    zeile(LabelDatenLow, "Daten 1:", TextDatenLow, 2050);
    zeile(LabelDatenHigh, "Daten 2:", TextDatenHigh, 2500);

    FrameBlock.SetCaption("Blockdaten 3-14");
    FrameBlock.Move(150, 3000, 4300, 1300);
    // Pair i holds data 3 + 2i and 4 + 2i: pair 0 is data 3 and 4, pair 1 data 5 and 6. Columns
    // are 680 twips apart.
    for (int i = 0; i < kBlockpaare; ++i) {
        ui::TextBox& low = TextDatenLowBlock.Add(i);
        ui::TextBox& high = TextDatenHighBlock.Add(i);
        low.SetContainer(&FrameBlock);
        high.SetContainer(&FrameBlock);
        low.Move(150 + 680 * i, 300, 600, 330);
        high.Move(150 + 680 * i, 750, 600, 330);
    }

    const auto kennung = [](ui::Label& l, const char* text, ui::Label& wert, ui::Twips oben) {
        l.SetCaption(text);
        l.Move(4800, oben, 2000, 250);
        wert.Move(6900, oben, 2800, 250);
    };
    kennung(LabelModultyp, "Modultyp:", Modultyp, 200);
    kennung(LabelModulvariante, "Modulvariante:", Modulvariante, 650);
    kennung(LabelModulversion, "Modulversion:", Modulversion, 1100);

    CommandSingle.SetCaption("Single");
    CommandSingle.Move(4800, 2000, 1800, 450);
    CommandZyklus.SetCaption("zyklisch");
    CommandZyklus.Move(6800, 2000, 1800, 450);
    LabelZyklusCounter.Move(6800, 2550, 2800, 250);
    CommandDownload.SetCaption("Start Firmwareupdate");
    CommandDownload.Move(4800, 3000, 2600, 450);
    OptionTexte.SetCaption("Meldungstexte auch übertragen");
    OptionTexte.Move(4800, 3550, 3500, 300);
    CommandAbbruchDownload.SetCaption("Abbruch Download");
    CommandAbbruchDownload.Move(4800, 4000, 2600, 450);
    LabelStatus.Move(150, 4600, 9600, 300);
    gesperrt_ = false;
}

void KompaktTest::OnActivate() {
    state::Programm& p = a_.P();
    // The suppression counts for one activation only, so the flag is cleared as it is used.
    if (Gesetzt(p.meldung.AktivierungUnterdruecken)) {
        p.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    // Shown again after a download's message: the download goes on.
    if (laeuft_ || laedt_) return;
    // Adressieren waits in the loop, where another activation can arrive; this flag turns it away
    // until the first has finished.
    laeuft_ = true;
    // The link as the window found it, for the close (a re-activation finds it reset).
    if (!offen_) warOnline_ = p.verbindung.Online == 1;
    offen_ = true;
    gesperrt_ = true;
    // Has to be hidden before Freigaberegel runs, because a visible abort button counts there as a
    // running download.
    CommandAbbruchDownload.SetVisible(false);
    EngineZuruecksetzen();
    zyklisch_ = false;
    LabelZyklusCounter.SetVisible(false);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&CommandSingle, &CommandZyklus,
                                                              &CommandDownload, &OptionTexte})
        c->SetEnabled(false);
    OptionLesen.SetValue(false);
    OptionSchreiben.SetValue(false);
    // An empty address fails the range 1 to 254, so Single and zyklisch stay off until Adressieren
    // has found a controller.
    TextModulAdresse.SetText("");
    for (ui::TextBox* t : {&TextDatenLow, &TextDatenHigh}) {
        t->SetText("");
        t->SetEnabled(false);
    }
    for (int i = 0; i < kBlockpaare; ++i)
        for (ui::TextBox* t : {&TextDatenLowBlock[i], &TextDatenHighBlock[i]}) {
            t->SetText("");
            t->SetEnabled(false);
        }
    TextAdresse.SetText("0");
    gesperrt_ = false;
    Adressieren();
    laeuft_ = false;
}

void KompaktTest::OnQueryUnload(bool& /*cancel*/, ui::UnloadMode /*mode*/) {
    // The waits of this window test this flag, so clearing it ends them, and their callers then
    // return without touching the controls.
    offen_ = false;
    zyklisch_ = false;
    // A running download does not watch offen_ through a wait of this class; it is told to stop by
    // the abort flag.
    if (laedt_) a_.P().firmware.UpdateAbbruch = kWahr;
    // The link goes on as the window found it and the poll tick runs again: status polls and
    // other windows' requests go out after this.
    shell::Fensterumgebung& u = a_.Umgebung();
    comm::VerbindungFortsetzen(
        a_.P(), warOnline_, u.KanalOffen(),
        {nullptr, nullptr, [&u](std::int32_t ms) { u.PollIntervallSetzen(ms); }});
    u.PollTaktSchalten(true);
}

// Hard reset of the communication engine, given the three actions it needs from the window
// environment: stop the answer watchdog, empty the channel buffer, set the poll interval. Used at
// activation and after a failed read or write.
void KompaktTest::EngineZuruecksetzen() {
    shell::Fensterumgebung& u = a_.Umgebung();
    comm::EngineHartZuruecksetzen(
        a_.P(), {[&u] { u.AntwortWaechterSchalten(false); }, [&u] { u.KanalPufferLeeren(); },
                 [&u](std::int32_t ms) { u.PollIntervallSetzen(ms); }});
}

// Works in two stages: a hello sent in single-controller mode, then an identification request
// whose answer must set that mode again. Only then are address and type data shown and the
// download enabled. Closing the window ends either wait.
void KompaktTest::Adressieren() {
    state::Programm& p = a_.P();
    shell::Fensterumgebung& u = a_.Umgebung();
    const auto geschlossen = [this] { return !offen_; };

    LabelStatus.SetCaption("Reset Servicemodul");
    p.verbindung.SinglesteuerungModus = kWahr;
    if (comm::KommandoPosten(p, comm::KommandoAnmeldung) == comm::Postergebnis::Gepostet) {
        u.PollIntervallSetzen(kKompaktErkennungsTaktMs);
        u.PollTaktSchalten(true);
        // The hello is out and answered, and the next poll tick is due.
        comm::KommandoAbwarten(p, a_.Loop(),
                               {comm::Kommandocodes::OhnePruefung(), nullptr, [&p, geschlossen] {
                                    return geschlossen() ||
                                           (!Gesetzt(p.protokoll.TelegrammGesendet) &&
                                            p.postfach.Kommando != comm::KommandoAnmeldung &&
                                            p.protokoll.PollFlag == 1);
                                }});
    }
    if (!offen_) return;

    // Cleared before the request because the next wait uses this same flag as its done signal.
    // Left set from the hello, it would report a controller at once, even with none connected.
    p.verbindung.SinglesteuerungModus = kFalsch;
    LabelStatus.SetCaption("Adressierung Singlesteuerung läuft");
    if (comm::KommandoPosten(p, comm::KommandoKennungAnfrage) == comm::Postergebnis::Gepostet) {
        u.PollTaktSchalten(true);
        // The first counted error ends the wait too; the flag is then still false and the window
        // reports that no single controller is connected.
        comm::KommandoAbwarten(
            p, a_.Loop(),
            {comm::Kommandocodes::OhnePruefung(), &p.verbindung.SinglesteuerungModus,
             [&p, geschlossen] { return geschlossen() || p.postfach.FehlerZaehler > 0; }});
    }
    if (!offen_) return;
    if (!Gesetzt(p.verbindung.SinglesteuerungModus)) {
        LabelStatus.SetCaption("keine Singlesteuerung angeschlossen");
        return;
    }
    LabelStatus.SetCaption("Adressierung Singlesteuerung abgeschlossen");
    // Locked so that the new address does not run the rule early; Freigaberegel is called once at
    // the end, when everything is filled in.
    gesperrt_ = true;
    TextModulAdresse.SetText(MitVorzeichenstelle(p.module.KopfAdresse));
    gesperrt_ = false;
    Modultyp.SetCaption("Hex:  " + Hexzahl(p.module.SingleModulTyp[0]));
    Modulvariante.SetCaption("Hex:  " + Hexzahl(p.module.SingleMaschinenKennung[0]));
    Modulversion.SetCaption("Hex:  " + Hexzahl(p.module.SingleModulVersion[0]));
    CommandDownload.SetEnabled(true);
    OptionTexte.SetEnabled(true);
    Freigaberegel();
}

// "Single" and "zyklisch" only with a complete, valid request and no download running.
void KompaktTest::Freigaberegel() {
    const bool gewaehlt = OptionLesen.Value() || OptionSchreiben.Value();
    // Reading needs no data, and its two data fields are empty, so they are tested for writing
    // only.
    const bool daten = OptionLesen.Value() || (KompaktImBereich(TextDatenLow, 0, 255) &&
                                               KompaktImBereich(TextDatenHigh, 0, 255));
    // OptionLesen is disabled while a cycle runs, so its enabled state stands for "no cycle", as
    // the visible abort button stands for "download running".
    const bool frei = KompaktImBereich(TextAnzahl, 1, kKompaktHoechstanzahl) && gewaehlt &&
                      KompaktImBereich(TextModulAdresse, 1, 254) &&
                      KompaktImBereich(TextAdresse, 0, kKompaktLetzteAdresse) &&
                      OptionLesen.Enabled() && daten && !CommandAbbruchDownload.Visible();
    CommandSingle.SetEnabled(frei);
    CommandZyklus.SetEnabled(frei);
}

// Fits the block fields to the new count. An invalid count is erased and leaves the block fields
// as they are; a valid one opens the fields it needs with "0" and empties the rest. Text in a
// block field thus marks it as in use, which the mode handlers and the cycle rely on.
void KompaktTest::AnzahlGeaendert() {
    gesperrt_ = true;
    if (!KompaktImBereich(TextAnzahl, 1, kKompaktHoechstanzahl)) {
        if (!TextAnzahl.Text().empty()) TextAnzahl.SetText("");
    } else {
        const std::int64_t n = *KompaktFeldwert(TextAnzahl);
        for (int i = 0; i < kBlockpaare; ++i) {
            // The first two bytes have their own fields, so n - 2 remain for the block. With n = 5
            // that is 3: pair 0 takes two (3 > 0, 3 > 1), pair 1 only its low field (3 > 2, but
            // not 3 > 3).
            const std::array<std::pair<ui::TextBox*, bool>, 2> felder = {
                {{&TextDatenLowBlock[i], n - 2 > 2 * i},
                 {&TextDatenHighBlock[i], n - 2 > 2 * i + 1}}};
            for (const auto& [t, an] : felder) {
                if (an && !t->Enabled()) t->SetText("0");
                if (!an) t->SetText("");
                // In read mode the fields in use keep their "0" but stay disabled.
                t->SetEnabled(an && OptionSchreiben.Value());
                if (an && !KompaktImBereich(*t, 0, 255)) t->SetText("0");
            }
        }
    }
    gesperrt_ = false;
    Freigaberegel();
}

void KompaktTest::LesenGewaehlt() {
    gesperrt_ = true;
    for (ui::TextBox* t : {&TextDatenLow, &TextDatenHigh}) {
        t->SetText("");
        t->SetEnabled(false);
    }
    for (int i = 0; i < kBlockpaare; ++i)
        for (ui::TextBox* t : {&TextDatenLowBlock[i], &TextDatenHighBlock[i]})
            if (!t->Text().empty()) {
                // Set to "0" rather than emptied, so that the field still counts as in use when
                // the mode changes to writing.
                t->SetText("0");
                t->SetEnabled(false);
            }
    gesperrt_ = false;
    Freigaberegel();
}

void KompaktTest::SchreibenGewaehlt() {
    gesperrt_ = true;
    for (ui::TextBox* t : {&TextDatenLow, &TextDatenHigh}) {
        t->SetText("0");
        t->SetEnabled(true);
    }
    // Only the block fields the count has opened, recognised by their text, can be edited.
    for (int i = 0; i < kBlockpaare; ++i)
        for (ui::TextBox* t : {&TextDatenLowBlock[i], &TextDatenHighBlock[i]})
            t->SetEnabled(!t->Text().empty());
    gesperrt_ = false;
    Freigaberegel();
}

void KompaktTest::CommandSingle_Click() {
    // Locked during the request, because its wait lets clicks through and a download must not
    // start in between.
    CommandDownload.SetEnabled(false);
    OptionTexte.SetEnabled(false);
    if (OptionSchreiben.Value()) Schreiben();
    if (OptionLesen.Value()) Lesen();
    // The window can have been closed during the wait; its controls are then left alone.
    if (!offen_) return;
    CommandDownload.SetEnabled(true);
    OptionTexte.SetEnabled(true);
}

// Sends the first n data fields as one write to the head address. The count comes from the field
// again, so the method relies on Freigaberegel having let only 1 to 14 through.
void KompaktTest::Schreiben() {
    state::Programm& p = a_.P();
    LabelStatus.SetCaption("Schreiboperation läuft");
    const int n = static_cast<int>(KompaktFeldwert(TextAnzahl).value_or(0));
    std::vector<std::uint8_t> daten(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        // Bytes 0 and 1 come from the single fields, later ones alternate between low and high:
        // byte 4 is low of pair (4 - 2) / 2 = 1, byte 5 high of pair 3 / 2 = 1.
        const ui::TextBox& feld = i == 0         ? TextDatenLow
                                  : i == 1       ? TextDatenHigh
                                  : (i % 2 == 0) ? TextDatenLowBlock[(i - 2) / 2]
                                                 : TextDatenHighBlock[(i - 2) / 2];
        daten[static_cast<std::size_t>(i)] = KompaktByte(feld);
    }
    // Starts as aborted, so a request that could not be posted is reported as an error like one
    // that failed.
    comm::Warteergebnis e = comm::Warteergebnis::Abgebrochen;
    if (comm::SchreibenPosten(p, comm::KommandoSchreibenAnfrage, p.module.KopfAdresse,
                              static_cast<std::int32_t>(KompaktFeldwert(TextAdresse).value_or(0)),
                              daten) == comm::Postergebnis::Gepostet)
        e = comm::KommandoAbwarten(
            p, a_.Loop(),
            {comm::Kommandocodes::MitFolgeschritten(comm::KommandoSchreibenAnfrage),
             &p.postfach.SchreibFertig, [this] { return !offen_; }});
    if (!offen_) return;
    if (e == comm::Warteergebnis::Fertig && p.postfach.FehlerZaehler == 0) {
        LabelStatus.SetCaption("Ende Schreiboperation");
    } else {
        LabelStatus.SetCaption("Fehler bei Schreiboperation");
        EngineZuruecksetzen();
    }
}

// Reads n bytes from the head address and shows them in hexadecimal. Unlike the write, the wait
// also ends at the first counted error. After a failure the fields keep their old content and the
// engine is reset.
void KompaktTest::Lesen() {
    state::Programm& p = a_.P();
    LabelStatus.SetCaption("Leseoperation läuft");
    const int n = static_cast<int>(KompaktFeldwert(TextAnzahl).value_or(0));
    comm::Warteergebnis e = comm::Warteergebnis::Abgebrochen;
    if (comm::LesenPosten(p, comm::KommandoLesenAnfrage, p.module.KopfAdresse,
                          static_cast<std::int32_t>(KompaktFeldwert(TextAdresse).value_or(0)),
                          n) == comm::Postergebnis::Gepostet)
        e = comm::KommandoAbwarten(
            p, a_.Loop(),
            {comm::Kommandocodes::MitFolgeschritten(comm::KommandoLesenAnfrage),
             &p.postfach.LeseFertig,
             [this, &p] { return !offen_ || p.postfach.FehlerZaehler > 0; }});
    if (!offen_) return;
    if (e != comm::Warteergebnis::Fertig || p.postfach.FehlerZaehler != 0) {
        LabelStatus.SetCaption("Fehler bei Leseoperation");
        EngineZuruecksetzen();
        return;
    }
    // Without the lock the new texts would run Freigaberegel. During a cycle it finds OptionLesen
    // disabled and would switch off the zyklisch button, which is needed to stop the cycle.
    gesperrt_ = true;
    const auto& d = p.postfach.LeseDaten;
    TextDatenLow.SetText(Hexzahl(d[0]));
    TextDatenHigh.SetText(Hexzahl(d[1]));
    // Steps through the block two bytes at a time. With n = 5 the limit is 3: i = 0 shows d[2] and
    // d[3], i = 2 shows d[4] and skips the high field, since 3 < 3 is false.
    for (int i = 0; i < n - 2; i += 2) {
        TextDatenLowBlock[i / 2].SetText(Hexzahl(d[static_cast<std::size_t>(i) + 2]));
        if (i + 1 < n - 2)
            TextDatenHighBlock[i / 2].SetText(Hexzahl(d[static_cast<std::size_t>(i) + 3]));
    }
    gesperrt_ = false;
    LabelStatus.SetCaption("Ende Leseoperation");
}

// Locks or frees the inputs around a cycle. CommandZyklus is left out on purpose of the list, as
// its second click ends the cycle. When freeing, the data fields return to what the chosen mode
// allows.
void KompaktTest::ZyklusSteuerungFreigeben(bool an) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &OptionTexte, &CommandSingle, &OptionLesen, &OptionSchreiben, &TextAdresse,
             &TextAnzahl, &TextDatenLow, &TextDatenHigh})
        c->SetEnabled(an);
    for (int i = 0; i < kBlockpaare; ++i)
        for (ui::TextBox* t : {&TextDatenLowBlock[i], &TextDatenHighBlock[i]})
            t->SetEnabled(an && OptionSchreiben.Value() && !t->Text().empty());
    if (an && OptionLesen.Value())
        for (ui::TextBox* t : {&TextDatenLow, &TextDatenHigh}) t->SetEnabled(false);
}

// Toggles the cycle. The first click stays inside the loop below; the second arrives while a
// request there is waiting, clears zyklisch_ and returns at once.
void KompaktTest::CommandZyklus_Click() {
    zyklisch_ = !zyklisch_;
    zyklen_ = 0;
    if (!zyklisch_) return;  // the running loop below ends after its request
    CommandDownload.SetEnabled(false);
    while (zyklisch_ && offen_) {
        // Repeated in each pass, because CommandSingle_Click enables OptionTexte again when its
        // request is done.
        ZyklusSteuerungFreigeben(false);
        LabelZyklusCounter.SetVisible(true);
        LabelZyklusCounter.SetCaption("Zyklus: " + MitVorzeichenstelle(++zyklen_));
        CommandSingle_Click();
    }
    if (!offen_) return;
    ZyklusSteuerungFreigeben(true);
    LabelZyklusCounter.SetVisible(false);
    Freigaberegel();
}

void KompaktTest::CommandDownload_Click() {
    state::Programm& p = a_.P();
    shell::Fensterumgebung& u = a_.Umgebung();
    for (ui::Control* c : std::initializer_list<ui::Control*>{&CommandDownload, &OptionTexte,
                                                              &CommandSingle, &CommandZyklus})
        c->SetEnabled(false);
    // Besides offering the abort, the visible button keeps Freigaberegel from enabling Single and
    // zyklisch during the download.
    CommandAbbruchDownload.SetVisible(true);
    p.firmware.UpdateAbbruch = kFalsch;
    // Set around the whole download, file choice included: a new activation then does not reset
    // the engine, and a close raises the abort flag.
    laedt_ = true;
    const bool fertig = Herunterladen();
    laedt_ = false;
    if (!offen_) return;
    LabelStatus.SetCaption(fertig ? "Download fertig" : "Download abgebrochen/mißlungen");
    p.firmware.UpdateAbbruch = kFalsch;
    CommandAbbruchDownload.SetVisible(false);
    u.PollIntervallSetzen(comm::PollTaktRuhe);
}

// Collects all files before anything is transferred: the bootloader from its fixed path, the
// chosen firmware and, if ticked, the message texts. A missing or cancelled file ends it with
// false before the loader is called.
bool KompaktTest::Herunterladen() {
    state::Programm& p = a_.P();
    const auto bootloader =
        DownloaddateiLesen(p.pfade.LaufwerkPfad + p.pfade.BasisOrdner + kKompaktBootloader);
    if (!bootloader) return false;
    const auto firmware = DownloaddateiWaehlen();
    if (!firmware) return false;
    platform::Bytes texte;
    if (OptionTexte.Value()) {
        auto gewaehlt = DownloaddateiWaehlen();
        if (!gewaehlt) return false;
        texte = std::move(*gewaehlt);
    }
    return a_.Fenster<KompaktTestLader>().Durchfuehren(
        *bootloader, *firmware, std::move(texte), [this] {
            KompaktTestLader& l = a_.Fenster<KompaktTestLader>();
            if (l.PauseNachBootloader()) {
                LabelStatus.SetCaption("RAM Bootloader geladen / Flash wird gelöscht");
                return;
            }
            LabelStatus.SetCaption("Download läuft Schritt:" + MitVorzeichenstelle(l.Schritt()) +
                                   "  Block:" + MitVorzeichenstelle(l.Blockadresse()));
        });
}

std::optional<platform::Bytes> KompaktTest::DownloaddateiWaehlen() {
    state::Programm& p = a_.P();
    CommonDialog1.SetInitDir(p.pfade.LaufwerkPfad + p.pfade.BasisOrdner + kKompaktFirmwareOrdner);
    // An empty name after the dialog is taken as cancelled, so a name left from an earlier choice
    // has to go first.
    CommonDialog1.SetFileName("");
    CommonDialog1.SetFlags(kKompaktDialogFlags);
    CommonDialog1.ShowOpen();
    // The window may have been closed while the dialog was open.
    if (!offen_) return std::nullopt;
    if (CommonDialog1.FileName().empty()) {
        a_.P().firmware.UpdateAbbruch = kWahr;  // cancelled
        return std::nullopt;
    }
    return DownloaddateiLesen(CommonDialog1.FileName());
}

// Read only: a missing file is not created and nothing is deleted.
std::optional<platform::Bytes> KompaktTest::DownloaddateiLesen(const std::string& pfad) {
    const auto gelesen = platform::ReadFileBytes(a_.HostPfad(pfad));
    // An empty file is treated like an unreadable one.
    if (gelesen.ok() && !gelesen.value.empty()) return gelesen.value;
    Hide();
    a_.Umgebung().Zusammenfassung(a_.P().texte.Texte[22][7]);
    // Showing the window can activate it again; laedt_ is still set then, so OnActivate returns
    // without a new addressing. A window closed during the message is not brought back.
    if (offen_) Show();
    a_.P().firmware.UpdateAbbruch = kWahr;
    return std::nullopt;
}

}  // namespace diagnostics
