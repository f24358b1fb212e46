/*
 * Runs a machine test screen: it lays out frames for outputs and lift motors, hides what the
 * machine does not report, and turns answers into table rows. LaufVorbereiten leads through
 * AusstattungLesen to AusstattungAuswerten, which also marks slots as unused. A click queues its
 * codes through Ausgangschalten and locks the frames; Ausgeben sends them from the idle passes and
 * unlocks the frames when nothing is left. KlickSperre makes the click handlers return early,
 * while KommandoWartet stands for writes not yet finished. The all-off and the equipment read can
 * wait in the loop, so a FormRun is asked afterwards whether the window was closed meanwhile.
 */
#include "tester/frm_m_kopf_stm32_tester.h"

#include <algorithm>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_sharing.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "platform/vendor/qtrv_library.h"
#include "shell/application.h"
#include "shell/library_path.h"
#include "state/programm.h"
#include "tester/cell_fitting.h"
#include "ui/form_run.h"

namespace tester {

using namespace state;

namespace {

constexpr int kKopfGezeigteAntriebe = 13;  // frames 0..12; 13 exists for its code alone
constexpr Kopfbloecke kZwMediumBloecke{M_KopfSTM32_Tester::kErsterTyp,
                                       M_KopfSTM32_Tester::kLetzterTyp,
                                       kKopfAnalogblock,
                                       kKopfAnalogblockAnzahl,
                                       kKopfDigitalblock,
                                       kKopfDigitalblockAnzahl,
                                       kKopfAusstattung,
                                       kKopfAllesAus};
constexpr const char* kKopfParameterliste = "Systemparameter_KopfCpuSTM32_MFM_Bat";
constexpr std::int32_t kKopfAusstattungQtrvAdresse = 5;
constexpr int kKopfAusstattungQtrvAnzahl = 6;

}  // namespace

M_KopfSTM32_Tester::M_KopfSTM32_Tester(ui::App& app, shell::Anwendung& anwendung)
    : Kopftesterfenster(app, anwendung, "M_KopfSTM32_Tester", kZwMediumBloecke) {}

void M_KopfSTM32_Tester::Design() {
    Kopftesterfenster::Design();
    SetCaption("Maschinentestfunktion");
}

// Derived anew on each call, so layout, codes and slots follow the current KopfUntertyp without a
// copy to keep in step.
Kopfart M_KopfSTM32_Tester::Art() const { return KopfartVon(P().maschine.KopfUntertyp); }

// Offline the type check is skipped, so the layout can be seen without a matching machine;
// otherwise a type that does not fit returns false before anything is laid out.
bool M_KopfSTM32_Tester::MaskeAufbauen() {
    if (!Gesetzt(P().verbindung.OfflineTestmode) && !TypPasst()) return false;
    Init_Testermode_ZW_Medium();
    return true;
}

// --- the layout -------------------------------------------------------------------------------

void M_KopfSTM32_Tester::Init_Testermode_ZW_Medium() {
    const Texttabelle& t = P().texte;
    const bool verbrenner = Art() == Kopfart::Verbrenner;
    UeberschriftAufbauen();

    const ui::Twips links = FrameAggregateheading.Left() + 100;
    const ui::Twips breite = FrameAggregateheading.Width() - 200;
    OneOption[0].SetHeight(kKopfAlleAusHoehe);
    ui::Frame& option = AlleAusOptionAufbauen(links, 950, breite, kKopfAlleAusHoehe, 5500);
    // aufbauTop is the running lower edge of the layout. Each block starts from it and moves it
    // on, so blocks cannot be reordered without shifting the ones below.
    ui::Twips aufbauTop = option.Top() + option.Height();

    // A click whose writes never went out (offline, or cut by the close) left the frames
    // locked; a new layout frees them, since the close forgot the writes.
    for (int k = 0; k < kKopfAntriebsrahmen; ++k) {
        ui::Frame& f = FrameAntrieb[k];
        // Frames 2 to 12 are shown for every kind, 0 and 1 for Verbrenner alone. A hidden frame
        // skips the placing below and leaves no gap, since aufbauTop stays where it was.
        const bool zeigen = k < kKopfGezeigteAntriebe && (k >= 2 || verbrenner);
        f.SetVisible(zeigen);
        f.SetEnabled(true);
        if (!zeigen) continue;
        aufbauTop = AntriebsrahmenAufbauen(k, links, aufbauTop, breite, kKopfRahmenabstand);
    }
    AntriebshauptrahmenAufbauen(option, aufbauTop);
    ui::Frame& h0 = HauptrahmenAntriebe[0];
    aufbauTop += 320;

    // Places lift frame k 80 below the running edge with a height of 440, so each call moves the
    // edge on by 520. art1 picks the pair of words for raising and lowering; Halt is preselected.
    const auto hubAufbauen = [&](int k, bool art1) {
        ui::Frame& f = FrameHubmotor[k];
        f.SetVisible(true);
        f.SetEnabled(true);
        f.Move(links, aufbauTop + 80, breite, 440);
        LabelHubmotor[k].SetCaption(t.HubmotorText[I(k)]);
        Arial(LabelHubmotor[k]);
        LabelHubmotor[k].SetWidth(kKopfHubBeschriftungBreite);
        ThreeOption[k].SetLeft(2800);
        Heben[k].SetCaption(t.ZustandText[art1 ? 6 : 18]);
        Halt[k].SetCaption(t.ZustandText[5]);
        Senken[k].SetCaption(t.ZustandText[art1 ? 7 : 17]);
        for (ui::OptionButton* o : {&Heben[k], &Halt[k], &Senken[k]}) Arial(*o);
        HubreiheEinpassen(k);
        Heben[k].SetValue(false);
        Senken[k].SetValue(false);
        Halt[k].SetValue(true);
        aufbauTop = f.Top() + f.Height();
    };
    for (int k = 0; k < 4; ++k) hubAufbauen(k, true);
    // Hides everything from 4 on; the two later calls show 4 and 5 again in their own group, and
    // any further frame stays hidden.
    for (int k = 4; k < kKopfHubrahmen; ++k) FrameHubmotor[k].SetVisible(false);
    ui::Frame& h1 = HauptrahmenAntriebe[1];
    h1.ZOrder(1);
    const ui::Twips h1Oben = h0.Top() + h0.Height() + 80;
    // The height is taken from the edge the four frames have reached, plus 200, so the group has
    // to be sized after they are placed and before aufbauTop moves on.
    h1.Move(h0.Left(), h1Oben, h0.Width(), aufbauTop - h1Oben + 200);
    aufbauTop += 360;
    hubAufbauen(4, true);
    hubAufbauen(5, false);
    ui::Frame& h2 = HauptrahmenAntriebe[2];
    h2.ZOrder(1);
    h2.SetVisible(true);
    const ui::Twips h2Oben = h1.Top() + h1.Height() + 40;
    h2.Move(h0.Left(), h2Oben, h0.Width(), aufbauTop - h2Oben + 200);
    h2.SetCaption(t.HubmotorText[6]);

    Status.Move(FrameAggregateheading.Left(), ScaleHeight() - 300 - 20, h0.Width(), 300);
    Abbruch.Move(ScaleWidth() - Abbruch.Width() - 400, ScaleHeight() - Abbruch.Height() - 100,
                 Abbruch.Width(), Abbruch.Height());
    Status.SetAlignment(ui::Align::Center);
    Status.SetBackColor(kStatusGrau);
    Status.SetFont({"Arial", 12, false});
    Status.SetVisible(false);

    std::vector<bool> unbenutzt(kSlots + 1, false);
    // Analog slots 0, 1 and 6 to 33 are in use for every kind, 2 to 5 for Verbrenner alone; from
    // 34 on they are unused. Of the digital ones, 0 to 10 and 12 are in use, and 11 for Verbrenner
    // alone.
    for (int s = 0; s < kAnalogSlots; ++s)
        unbenutzt[I(s)] = !(s <= 1 || (s >= 6 && s <= 33) || (s <= 5 && verbrenner));
    for (int k = 0; k < 25; ++k)
        unbenutzt[I(kErsterDigitalSlot + k)] = !(k <= 10 || k == 12 || (k == 11 && verbrenner));
    SlotsZuruecksetzen(unbenutzt);

    const ui::Frame& f0 = MesswertrahmenAufbauen(h0);

    Slottabelle& s = Slots();
    ui::FlexGrid& a = Messwerttabelle[0];
    for (int slot = 0; slot < kAnalogSlots; ++slot) {
        // The scale is set for unused slots too; only name and unit are left out, so their rows
        // stay in place and row = slot + 2 holds throughout.
        s.MesswertFaktor[I(slot)] = 1;
        s.MesswertTeiler[I(slot)] = KopfTeiler(slot);
        if (unbenutzt[I(slot)]) continue;
        const int zeile = slot + 2;
        NamensZelleSetzen(a, zeile, t.MesswertName[I(slot)]);
        a.SetTextMatrix(zeile, 6, t.MesswertEinheit[I(slot)]);
    }

    ui::FlexGrid& d = DigitalrahmenAufbauen(f0);
    for (int k = 0; k < 25; ++k) {
        if (unbenutzt[I(kErsterDigitalSlot + k)]) continue;
        const int zeile = k + 2;
        NamensZelleSetzen(d, zeile, t.EingangName[I(k)]);
    }
}

void M_KopfSTM32_Tester::OptionenLoeschen() {
    // The equipment read sets the options as the machine reports them.
}

void M_KopfSTM32_Tester::AlleAntriebeAusAnzeigen() { AntriebsoptionenZeigen(kKopfAntriebe, true); }

// --- equipment ----------------------------------------------------------------------------------

bool M_KopfSTM32_Tester::LaufVorbereiten() {
    Programm& p = P();
    // Offline there is no machine to ask, so the run counts as prepared and the layout stays as
    // built.
    if (Gesetzt(p.verbindung.OfflineTestmode)) return true;
    // Activated again while its own equipment read or its loop's request waits: the read would
    // take that request away; the loop's next idle pass prepares the run then.
    if (!LeitungFuerVorbereitung()) return false;
    if (!TypPasst()) return false;
    const ui::FormRun lauf(*this);
    // The all-off posts from its click: under the equipment read it would take that read away.
    const ui::InputLock sperre(lauf, {&OneOptionButton[0]});
    // The block read is needed on this route only: AusstattungLesen fetches the data itself when
    // QtrvGewuenscht is set, and otherwise evaluates what already lies in KopfDatenblock.
    if (!Gesetzt(p.verbindung.QtrvGewuenscht)) (void)AusstattungsblockLesen();
    if (lauf.Over()) return false;
    // The read may have waited in the loop, so a successful evaluation counts only if this run is
    // still the current one.
    return AusstattungLesen() && lauf.Current();
}

// Returns false only when the window closed during the library read. Without QtrvGewuenscht
// nothing is read here, so the caller must have filled KopfDatenblock first.
bool M_KopfSTM32_Tester::AusstattungLesen() {
    Programm& p = P();
    if (Gesetzt(p.verbindung.QtrvGewuenscht)) {
        (void)A().Qtrv().QTRV_Dll_ClearParameterIndex();
        const std::string liste = p.pfade.SprachPfad + p.sprache.SprachOrdner +
                                  "Parameterlisten\\Modul_STM32\\" + kKopfParameterliste + ".txt";
        // A path with no code-page form is not handed over at all.
        if (const auto pfad = shell::BibliotheksPfad(liste))
            (void)A().Qtrv().QTRV_Dll_ExtendParameterIndex(*pfad, kKopfknoten);
        const ui::FormRun lauf(*this);
        (void)KopfblockLesen(kKopfknoten, kKopfAusstattungQtrvAdresse, kKopfAusstattungQtrvAnzahl);
        // Closed meanwhile: the close steps ran; the reset window takes nothing over.
        if (lauf.Over()) return false;
        // This route reports presence alone: every output shows off but 8, 9 and 10.
        std::fill(p.postfach.KopfDatenblock.begin() + 5, p.postfach.KopfDatenblock.begin() + 40,
                  std::uint8_t{0});
        // Has to come after the fill, which clears bytes 5 to 39; bytes 0 to 4 keep what was read.
        for (int b : {16, 17, 18}) p.postfach.KopfDatenblock[I(b)] = 1;
    }
    AusstattungAuswerten();
    return true;
}

// Takes the equipment block over into the screen. It hides frames but shows none, so it relies on
// a layout that has shown every candidate before.
void M_KopfSTM32_Tester::AusstattungAuswerten() {
    const auto& block = P().postfach.KopfDatenblock;
    const Kopfausstattung a = KopfAusstattungAus(std::span(block.data(), kKopfAusstattungAnzahl));
    // Every 16-bit read answer overwrites the block: a click asks this, not the block.
    mitAusgang10_ = a.ausgang10;
    // The options are set from the block, not by the user; the lock keeps the click handlers from
    // queueing writes for them.
    KlickSperre = kWahr;
    OneOptionButton[0].SetValue(false);
    for (int k = 0; k < kKopfAntriebe; ++k) {
        if (!a.ausgang[I(k)]) {
            FrameAntrieb[k].SetVisible(false);
            continue;
        }
        // Only the value 1 counts as on; any other value shows the output as off.
        const bool ein = block[I(KopfAusgangsbyte(k))] == 1;
        OptionEin[k].SetValue(ein);
        OptionAus[k].SetValue(!ein);
    }
    for (int k = 0; k < kKopfHubmotoren; ++k) {
        if (!a.hub[I(k)]) {
            FrameHubmotor[k].SetVisible(false);
            continue;
        }
        const std::uint8_t z = block[I(KopfHubbyte(k))];
        Heben[k].SetValue(z == 1);
        Senken[k].SetValue(z == 2);
        // Halt is the fallback: 1 shows raising, 2 lowering, and 0 or 3 both end up here, so
        // exactly one of the three options is set.
        Halt[k].SetValue(z != 1 && z != 2);
    }
    if (!a.hub[4]) HauptrahmenAntriebe[2].SetVisible(false);
    Slottabelle& s = Slots();
    for (int slot : a.ohneSlots) {
        // Marks the slot unused and blanks its row, which undoes what the layout wrote. Digital
        // rows have no unit to clear.
        s.MesswertUnbenutzt[I(slot)] = kWahr;
        if (slot < kAnalogSlots) {
            Messwerttabelle[0].SetTextMatrix(slot + 2, 1, "");
            Messwerttabelle[0].SetTextMatrix(slot + 2, 6, "");
        } else {
            // Slot 50 gives row 2, the first row below the head rows.
            Messwerttabelle[1].SetTextMatrix(slot - 48, 1, "");
        }
    }
    KlickSperre = kFalsch;
}

// --- requests and answers ---------------------------------------------------------------------

std::int32_t M_KopfSTM32_Tester::Anfrage(int slot) const {
    const std::optional<Kopfanfrage> a = KopfAnfrage(slot);
    // A slot without a request yields code 0.
    return a ? Anfragecode(a->modul, a->adresse) : 0;
}

// Finds the slot an answer belongs to, decodes it, records it and only then draws. An answer that
// matches no slot is still recorded, with type 0 and its raw bytes.
void M_KopfSTM32_Tester::AntwortAuswerten() {
    Programm& p = P();
    const Kommandopostfach& pf = p.postfach;
    Slottabelle& s = Slots();
    const std::int32_t kennung = pf.AntwortKennung;
    std::uint8_t low = pf.AntwortLowByte;
    std::uint8_t high = pf.AntwortHighByte;
    std::optional<int> analog;
    bool digital = false;
    if (pf.AntwortModul == kKopfknoten) {
        if (kennung == kKopfAnalogblock && Gesetzt(s.MesswertAktiv[kKopfSlotAnalogblock])) {
            // For the block answer the value lies in bytes 20 and 21 of the data block, so these
            // replace the two answer bytes.
            low = pf.KopfDatenblock[20];
            high = pf.KopfDatenblock[21];
            analog = kKopfSlotAnalogblock;
        } else if (kennung == kKopfDigitalblock) {
            for (int i = 0; i < kKopfDigitalblockAnzahl; ++i)
                s.EingangZustand[I(i)] = pf.KopfDatenblock[I(i)];
            // Needs the input states just copied, and runs before DigitalZeichnen so that the lift
            // options are already right when the table is drawn.
            HubStoppRegel();
            digital = true;
        }
    } else if (pf.AntwortModul >= 3 && pf.AntwortModul <= 5) {
        analog = KopfSlotDerAntwort(pf.AntwortModul, kennung);
    }
    int typ = 0;
    if (analog) {
        // Every slot assigned to analog above needs an entry in KopfAnfrage, because its result is
        // dereferenced directly.
        const Werttyp w = KopfAnfrage(*analog)->typ;
        typ = static_cast<int>(w);
        // A one-byte value must not carry the second answer byte into the record: low 52 with high
        // 7 would be recorded as 1844 instead of 52.
        if (w == Werttyp::ByteOhne || w == Werttyp::ByteMit) high = 0;
        (void)AnalogDekodieren(*analog, w, low, high);
    }
    // Low byte first: low 44 and high 1 are recorded as 44 + 256 = 300.
    Aufzeichnen(kennung, typ, static_cast<std::uint32_t>(low + 256 * high));
    if (analog) AnalogZeichnen(*analog);
    if (digital) DigitalZeichnen();
}

std::optional<std::string> M_KopfSTM32_Tester::Zustandstext(int slot,
                                                            std::int16_t /*zustand*/) const {
    // The state passed in is not used; it is read again through KopfEingangsbyte, which can point
    // to another byte than the row's own. An empty result means there is no special text for this
    // slot.
    const int k = slot - kErsterDigitalSlot;
    const int byte = KopfEingangsbyte(k);
    if (byte < 0) return std::nullopt;
    const int zustand = Slots().EingangZustand[I(byte)];
    const std::optional<int> wort = KopfZustandswort(k, zustand);
    if (!wort) return std::nullopt;
    // The two markers are not text indexes and must be handled before ZustandText is indexed.
    // State 4 shown as a number becomes " 4".
    if (*wort == kZustandAlsZahl) return " " + std::to_string(zustand);
    if (*wort == kZustandConfig) return std::string("Config");
    return P().texte.ZustandText[I(*wort)];
}

// --- sending ----------------------------------------------------------------------------------

// One write per idle pass: the rest of a chain first, then the next queued output.
void M_KopfSTM32_Tester::Ausgeben() {
    // While writes go out, clicks stay locked. With two codes queued, two passes send; the first
    // pass with nothing left to send frees the frames.
    if (NaechsteSchreibungSenden()) {
        KlickSperre = kWahr;
    } else if (Gesetzt(KommandoWartet)) {
        // Everything sent and acknowledged: the frames are free again.
        KommandoWartet = kFalsch;
        for (int k = 0; k < kKopfGezeigteAntriebe; ++k) FrameAntrieb[k].SetEnabled(true);
        for (int k = 0; k < kKopfHubmotoren; ++k) FrameHubmotor[k].SetEnabled(true);
    }
    // Clicks open again only when chain and queue are empty and KommandoWartet is cleared, which
    // can happen in the same pass that freed the frames.
    if (!KetteOffen() && Warteschlange().Leer() && Gesetzt(KlickSperre) && !Gesetzt(KommandoWartet))
        KlickSperre = kFalsch;
    StatusZeigen();
}

// --- clicks -----------------------------------------------------------------------------------

void M_KopfSTM32_Tester::Ausgangschalten(int ausgang, const Kopfschaltung& s) {
    // All codes of one switching action go to the same module and stay together as one chain, in
    // the order given.
    std::vector<Kopfschreibung> kette;
    for (std::int16_t code : s.codes) kette.push_back({s.modul, code});
    Schalten(ausgang, kette);
}

// Ends each output or lift click. The frames stay locked until Ausgeben finds nothing more to send
// and clears KommandoWartet.
void M_KopfSTM32_Tester::RahmenSperren() {
    for (int k = 0; k < kKopfGezeigteAntriebe; ++k) FrameAntrieb[k].SetEnabled(false);
    for (int k = 0; k < kKopfHubmotoren; ++k) FrameHubmotor[k].SetEnabled(false);
    KommandoWartet = kWahr;
    StatusZeigen();
}

void M_KopfSTM32_Tester::OptionEin_Click(int k) {
    if (Gesetzt(KlickSperre) || k < 0 || k >= kKopfAntriebe) return;
    // An output is being switched on, so the all-off option no longer holds.
    OneOptionButton[0].SetValue(false);
    const Kopfart art = Art();
    Ausgangschalten(k, KopfAusgang(art, k, true));
    if (k == 7) {
        // Output 7 switches 8, 9 (and 10) off: their off codes follow its own.
        KlickSperre = kWahr;
        for (int n : {8, 9, 10}) {
            if (n == 10 && !mitAusgang10_) continue;
            Ausgangschalten(n, KopfAusgang(art, n, false));
            OptionEin[n].SetValue(false);
            OptionAus[n].SetValue(true);
        }
        // Can be cleared outright, since the handler returns at the top if the lock was already
        // set.
        KlickSperre = kFalsch;
    }
    for (int slot : KopfAusgangSlots(art, k, true)) Ankreuzen(slot);
    RahmenSperren();
}

void M_KopfSTM32_Tester::OptionAus_Click(int k) {
    // KlickSperre is set only once Ausgeben sends, so KommandoWartet covers the time between a
    // click and the first write.
    if (Gesetzt(KlickSperre) || Gesetzt(KommandoWartet) || k < 0 || k >= kKopfAntriebe) return;
    const Kopfart art = Art();
    Ausgangschalten(k, KopfAusgang(art, k, false));
    for (int slot : KopfAusgangSlots(art, k, false)) Entkreuzen(slot);
    RahmenSperren();
}

void M_KopfSTM32_Tester::HubKlick(int k, Hubrichtung r) {
    if (Gesetzt(KlickSperre) || k < 0 || k >= kKopfHubmotoren) return;
    // The other two options are cleared by code, and the lock keeps that from counting as further
    // clicks.
    KlickSperre = kWahr;
    if (r != Hubrichtung::Heben) Heben[k].SetValue(false);
    if (r != Hubrichtung::Halt) Halt[k].SetValue(false);
    if (r != Hubrichtung::Senken) Senken[k].SetValue(false);
    KlickSperre = kFalsch;
    const Kopfart art = Art();
    // Only motors 4 and 5 remember their direction; for 0 to 3 both pointers stay null and KopfHub
    // is given false twice.
    VbBool* hebt = k == 4 ? &Hub4Hebt : k == 5 ? &Hub5Hebt : nullptr;
    VbBool* senkt = k == 4 ? &Hub4Senkt : k == 5 ? &Hub5Senkt : nullptr;
    // KopfHub needs the direction from before this click, so the flags may be updated only after
    // this call.
    Ausgangschalten(kHubAusgang + k,
                    KopfHub(art, k, r, hebt && Gesetzt(*hebt), senkt && Gesetzt(*senkt)));
    if (hebt && art != Kopfart::Andere) {
        *hebt = r == Hubrichtung::Heben ? kWahr : kFalsch;
        *senkt = r == Hubrichtung::Senken ? kWahr : kFalsch;
    }
    const bool faehrt = r != Hubrichtung::Halt;
    for (int slot : KopfHubSlots(k)) faehrt ? Ankreuzen(slot) : Entkreuzen(slot);
    if (k == 4 || k == 5) {
        // Motors 4 and 5 share these digital slots. If 4 is halted while 5 still moves, the slots
        // stay ticked; halting 5 as well then unticks them.
        const bool andererFaehrt = k == 4 ? Gesetzt(Hub5Hebt) || Gesetzt(Hub5Senkt)
                                          : Gesetzt(Hub4Hebt) || Gesetzt(Hub4Senkt);
        for (int slot : kHubDigitalSlots) {
            if (faehrt) {
                Ankreuzen(slot);
            } else if (!andererFaehrt) {
                Entkreuzen(slot);
            }
        }
    }
    RahmenSperren();
}

void M_KopfSTM32_Tester::Heben_Click(int k) { HubKlick(k, Hubrichtung::Heben); }
void M_KopfSTM32_Tester::Halt_Click(int k) { HubKlick(k, Hubrichtung::Halt); }
void M_KopfSTM32_Tester::Senken_Click(int k) { HubKlick(k, Hubrichtung::Senken); }

void M_KopfSTM32_Tester::HubGestopptZeigen(int k) {
    // Changes the display alone and sends nothing. The old lock is put back rather than cleared,
    // because answers can arrive while writes still hold it.
    const VbBool vorher = KlickSperre;
    KlickSperre = kWahr;
    Heben[k].SetValue(false);
    Senken[k].SetValue(false);
    Halt[k].SetValue(true);
    KlickSperre = vorher;
}

// Follows stops reported by the inputs: it corrects display and direction flags but sends no code.
// The order matters, as a flag cleared by one rule no longer triggers the next.
void M_KopfSTM32_Tester::HubStoppRegel() {
    const auto& e = Slots().EingangZustand;
    const auto stoppen = [this](VbBool& flag, int k) {
        // A motor not known to move in this direction is left alone, so its display is not reset
        // with every answer.
        if (!Gesetzt(flag)) return;
        HubGestopptZeigen(k);
        flag = kFalsch;
    };
    if (e[8] != 1) {
        stoppen(Hub5Senkt, 5);
        stoppen(Hub5Hebt, 5);
        stoppen(Hub4Senkt, 4);
        stoppen(Hub4Hebt, 4);
    }
    // Input 5 or 6 ends lowering, except when input 7 is 1 and motor 5 is not lowering. With e[5]
    // = 1 and e[7] = 0, a lowering motor 4 is shown stopped; with e[7] = 1 it goes on.
    if ((e[5] != 0 || e[6] != 0) && (e[7] != 1 || Gesetzt(Hub5Senkt))) {
        stoppen(Hub5Senkt, 5);
        stoppen(Hub4Senkt, 4);
    }
    // For motor 5, input 7 at 1 ends raising, at 0 ends lowering, and at 3 shows it halted
    // whatever the flags say.
    if (e[7] == 3 || (e[7] == 1 && Gesetzt(Hub5Hebt)) ||
        ((e[7] == 0 || e[7] == 3) && Gesetzt(Hub5Senkt))) {
        HubGestopptZeigen(5);
        Hub5Hebt = kFalsch;
        Hub5Senkt = kFalsch;
    }
}

void M_KopfSTM32_Tester::OneOptionButton_Click(int index) {
    if (index != 0 || Gesetzt(KlickSperre)) return;
    Programm& p = P();
    Status.SetCaption("Wait");
    Status.SetVisible(true);
    const bool offline = Gesetzt(p.verbindung.OfflineTestmode);
    if (!offline && !TypPasst()) return;
    const ui::FormRun lauf(*this);
    if (!offline) AllesAusSchreibenUndNeuLesen();
    // After a close during the wait, the status controls are left alone.
    if (lauf.Over()) return;
    Status.SetCaption("");
    Status.SetVisible(false);
}

void M_KopfSTM32_Tester::AllesAusSchreibenUndNeuLesen() {
    // Closed during a wait: the close steps wrote the all-off; nothing more goes out.
    const ui::FormRun lauf(*this);
    // A close or a failed equipment read ends here, so the run restarts only on freshly read
    // equipment.
    if (!AllesAusUndAusstattung(lauf)) return;
    LaufNeuStarten();
}

bool M_KopfSTM32_Tester::AllesAusUndAusstattung(const ui::FormRun& lauf) {
    Programm& p = P();
    // No second all-off under this one's write and read (see LaufVorbereiten).
    const ui::InputLock sperre(lauf, {&OneOptionButton[0]});
    // Nothing queued may follow the all-off.
    Ausgaben().Leeren();
    KetteVerwerfen();
    WarteschlangeGeaendert();
    ui::Loop& loop = A().Loop();
    if (p.postfach.KommAbbruch == 0) {
        // The mailbox holds one command at a time, so the all-off waits until it is idle;
        // KommAbbruch ends the wait as well, or an abort could leave it hanging.
        loop.WaitUntil([&] {
            return p.postfach.Kommando == comm::KommandoKeins || p.postfach.KommAbbruch != 0;
        });
        // Only a posted write is waited for, as no answer would come otherwise. AlleAusCodes must
        // not be empty, since its first code is taken.
        if (lauf.Current() && AusgabePosten(AlleAusCodes().front()) == comm::Postergebnis::Gepostet)
            (void)comm::KommandoAbwarten(
                p, loop,
                {comm::Kommandocodes::Bereich(comm::KommandoSchreiben16Anfrage,
                                              comm::KommandoSchreiben16Ergebnis),
                 &p.postfach.SchreibFertig,
                 {}});
    }
    // Reached whether the all-off was posted, refused or skipped, and before the close check, so
    // the line is released in each case.
    comm::LeitungFreigeben(p);
    if (lauf.Over()) return false;
    (void)AusstattungsblockLesen();
    if (lauf.Over()) return false;
    return AusstattungLesen() && lauf.Current();
}

void M_KopfSTM32_Tester::OnQueryUnload(bool& cancel, ui::UnloadMode mode) {
    Testerfenster::OnQueryUnload(cancel, mode);
    // Clears the remembered directions, so that the next opening does not take a lift motor as
    // still moving.
    Hub4Senkt = Hub4Hebt = Hub5Senkt = Hub5Hebt = kFalsch;
    KommandoWartet = kFalsch;
    KetteVerwerfen();
}

}  // namespace tester
