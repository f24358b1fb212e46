/*
 * Runs the tester window of a head model from its table, with no code per model. The layout places
 * the frames and grid rows the machine type has, the run's preparation evaluates the equipment and
 * hides what the machine lacks, and from then on requests, answers and clicks go through the rows.
 * merkmale_ links these stages: the evaluation sets it, and clicks choose their writes by it.
 * KlickSperre keeps changes made by the code from acting as clicks, and KommandoWartet marks the
 * time the frames are locked behind a command.
 */
#include "tester/head_model_tester.h"

#include <algorithm>
#include <utility>

#include "comm/mailbox_sharing.h"
#include "shell/application.h"
#include "state/programm.h"
#include "tester/cell_fitting.h"
#include "ui/form_run.h"

namespace tester {

using namespace state;

Kopfmodelltester::Kopfmodelltester(ui::App& app, shell::Anwendung& anwendung, std::string name,
                                   const Kopfmodell& modell)
    : Kopftesterfenster(app, anwendung, std::move(name), modell.bloecke), modell_(modell) {}

bool Kopfmodelltester::Genutzt(const Bedarf& b) const {
    return TypReicht(b, P().maschine.Maschinentyp) && MerkmaleReichen(b, merkmale_);
}

bool Kopfmodelltester::MaskeAufbauen() {
    if (!TypOderOffline()) return false;
    ModellMaskeAufbauen();
    return true;
}

// --- the layout -------------------------------------------------------------------------------

void Kopfmodelltester::ModellMaskeAufbauen() {
    const Texttabelle& t = P().texte;
    const std::int16_t typ = P().maschine.Maschinentyp;
    const Rahmenabstaende& abstaende = modell_.abstaende;
    // A layout shows what the type has; the evaluation hides what the machine lacks.
    merkmale_ = kAlleMerkmale;
    UeberschriftAufbauen();

    // Everything below hangs on the heading frame, inset by 100 twips on each side. aufbauTop then
    // carries the lower edge of the last frame placed, so the order all-off, drives, lifts is
    // fixed.
    const ui::Twips links = FrameAggregateheading.Left() + 100;
    const ui::Twips breite = FrameAggregateheading.Width() - 200;
    OneOption[0].SetHeight(kKopfAlleAusHoehe);
    ui::Frame& option = AlleAusOptionAufbauen(links, 950, breite, kKopfAlleAusHoehe, 5500);
    ui::Twips aufbauTop = option.Top() + option.Height();

    // All frames are hidden first because the loop below touches only frames with a fitting row;
    // one left from another type would stay in view.
    for (int k = 0; k < kKopfAntriebsrahmen; ++k) FrameAntrieb[k].SetVisible(false);
    for (const Modellantrieb& a : modell_.antriebe) {
        const int k = a.rahmen;
        if (!TypReicht(a.bedarf, typ)) continue;
        FrameAntrieb[k].SetVisible(true);
        FrameAntrieb[k].SetEnabled(true);
        aufbauTop = AntriebsrahmenAufbauen(k, links, aufbauTop, breite, abstaende.antriebe);
        for (ui::OptionButton* o : {&OptionEin[k], &OptionAus[k]}) {
            o->SetVisible(true);
            o->SetEnabled(true);
        }
        ein_[I(k)] = false;
    }
    AntriebshauptrahmenAufbauen(option, aufbauTop);
    ui::Frame& h0 = HauptrahmenAntriebe[0];

    for (int k = 0; k < kKopfHubrahmen; ++k) FrameHubmotor[k].SetVisible(false);
    // The first gap is used once and then replaced: on T470K 700 twips before the first lift, 500
    // before each later one.
    ui::Twips hubabstand = abstaende.ersterHub;
    for (const Modellhub& h : modell_.hube) {
        const int k = h.rahmen;
        ui::Frame& f = FrameHubmotor[k];
        f.SetVisible(true);
        f.SetEnabled(true);
        f.Move(links, aufbauTop + hubabstand, breite, 440);
        hubabstand = abstaende.hube;
        LabelHubmotor[k].SetCaption(t.HubmotorText[I(k)]);
        Arial(LabelHubmotor[k]);
        LabelHubmotor[k].SetWidth(kKopfHubBeschriftungBreite);
        ThreeOption[k].SetLeft(2800);
        Heben[k].SetCaption(t.ZustandText[6]);
        Halt[k].SetCaption(t.ZustandText[5]);
        Senken[k].SetCaption(t.ZustandText[7]);
        for (ui::OptionButton* o : {&Heben[k], &Halt[k], &Senken[k]}) {
            Arial(*o);
            o->SetEnabled(true);
        }
        HubreiheEinpassen(k);
        Heben[k].SetValue(false);
        Senken[k].SetValue(false);
        Halt[k].SetValue(true);
        aufbauTop = f.Top() + f.Height();
    }
    ui::Frame& h1 = HauptrahmenAntriebe[1];
    h1.ZOrder(1);
    const ui::Twips h1Oben = h0.Top() + h0.Height() + abstaende.hauptrahmen;
    // The height is the remainder that puts the lower edge 200 twips below the last lift, so it
    // can only be set after the lift loop.
    h1.Move(h0.Left(), h1Oben, h0.Width(), aufbauTop - h1Oben + 200);
    HauptrahmenAntriebe[2].SetVisible(false);

    Status.Move(FrameAggregateheading.Left(), ScaleHeight() - 300 - 20, h0.Width(), 300);
    Abbruch.Move(ScaleWidth() - Abbruch.Width() - 400, ScaleHeight() - Abbruch.Height() - 100,
                 Abbruch.Width(), Abbruch.Height());
    Status.SetAlignment(ui::Align::Center);
    Status.SetBackColor(kStatusGrau);
    Status.SetFont({"Arial", 12, false});
    Status.SetVisible(false);

    // Rows of another tester or an earlier evaluation do not carry over.
    std::vector<bool> unbenutzt(kSlots + 1, true);
    // Slots without a row keep the initial true. A row the type lacks is marked unused as well,
    // while input rows are judged later by features only.
    for (const Modellslot& s : modell_.slots) unbenutzt[I(s.slot)] = !TypReicht(s.bedarf, typ);
    for (std::size_t k = 0; k < modell_.eingaenge.size(); ++k)
        unbenutzt[I(kErsterDigitalSlot) + k] = false;
    unbenutzt[I(kSlots)] = false;
    SlotsZuruecksetzen(unbenutzt);

    const ui::Frame& f0 = MesswertrahmenAufbauen(h0);

    Slottabelle& s = Slots();
    ui::FlexGrid& a = Messwerttabelle[0];
    for (int slot = 0; slot < kAnalogSlots; ++slot) {
        const Modellslot* m = ModellSlot(modell_, slot);
        // Set before the skip, so unused slots also get a scale, 1 to 1 when they have no row, and
        // keep none from another model.
        s.MesswertFaktor[I(slot)] = m ? m->faktor : std::int16_t{1};
        s.MesswertTeiler[I(slot)] = m ? m->teiler : std::int16_t{1};
        if (unbenutzt[I(slot)]) continue;
        // The row is the slot number plus 2 with gaps left in place; Auswerten clears cells by the
        // same offset.
        const int zeile = slot + 2;
        NamensZelleSetzen(a, zeile, t.MesswertName[I(slot)]);
        a.SetTextMatrix(zeile, 6, t.MesswertEinheit[I(slot)]);
    }

    ui::FlexGrid& d = DigitalrahmenAufbauen(f0);
    for (std::size_t k = 0; k < modell_.eingaenge.size(); ++k) {
        const int zeile = static_cast<int>(k) + 2;
        NamensZelleSetzen(d, zeile, t.EingangName[k]);
    }
}

// Every option off, the lifts stopped; the lift directions stay.
void Kopfmodelltester::AlleAntriebeAusAnzeigen() {
    // With KlickSperre set the click handlers return at once, so showing a state sends nothing.
    // The former value is put back at the end, not kFalsch, because a chain still being sent may
    // hold the lock.
    const VbBool vorher = KlickSperre;
    KlickSperre = kWahr;
    for (const Modellantrieb& a : modell_.antriebe) {
        OptionEin[a.rahmen].SetValue(false);
        // An on-only frame has its off option hidden, so there is nothing to select.
        if (!a.aus.empty()) OptionAus[a.rahmen].SetValue(true);
        ein_[I(a.rahmen)] = false;
    }
    for (const Modellhub& h : modell_.hube) {
        Heben[h.rahmen].SetValue(false);
        Senken[h.rahmen].SetValue(false);
        Halt[h.rahmen].SetValue(true);
    }
    KlickSperre = vorher;
}

void Kopfmodelltester::OptionenLoeschen() {
    // The run's preparation shows the options (evaluation, then all off online).
}

// --- activation and equipment -------------------------------------------------------------------

bool Kopfmodelltester::LaufVorbereiten() {
    Programm& p = P();
    const bool offline = Gesetzt(p.verbindung.OfflineTestmode);
    // Activated again while its own equipment read or its loop's request waits: the read would
    // take that request away, and the run that waits carries on as it is.
    if (!offline && comm::LeitungBelegt(p)) return false;
    const bool sperren = modell_.knoepfeUmDieAuswertung;
    if (sperren) KnoepfeFreigeben(false);
    if (!TypOderOffline()) return false;
    if (!offline) {
        const ui::FormRun lauf(*this);
        (void)AusstattungsblockLesen();
        // Closed during the read: the close steps ran, no run may start after them.
        if (lauf.Over()) return false;
        // The evaluation also shows the output states found in the block, and the next call sets
        // them all to off. What lasts online is merkmale_ and the hidden frames and rows.
        Auswerten(std::span(p.postfach.KopfDatenblock.data(), kKopfAusstattungsbytes));
        AlleAntriebeAusAnzeigen();
    } else if (modell_.offlineAuswerten) {
        // Offline the simulation flags alone decide, never an earlier machine's bytes.
        const std::array<std::uint8_t, kKopfAusstattungsbytes> leer{};
        Auswerten(leer);
    }
    // This must follow the evaluation, since KnoepfeFreigeben skips the frames that were hidden by
    // it.
    if (sperren) KnoepfeFreigeben(true);
    // The layout makes both options of a frame visible, so the off option of an on-only frame is
    // hidden again here.
    for (const Modellantrieb& a : modell_.antriebe)
        if (a.aus.empty()) OptionAus[a.rahmen].SetVisible(false);
    KlickSperre = kFalsch;
    return true;
}

// State bytes are indexed directly, so the block must reach the highest index in the model's
// table: T470K uses byte 19 and needs at least 20 bytes.
void Kopfmodelltester::Auswerten(std::span<const std::uint8_t> block) {
    Programm& p = P();
    Merkmalslage lage;
    lage.offline = Gesetzt(p.verbindung.OfflineTestmode);
    lage.simVariante1 = Gesetzt(p.shell.T470KSimVariante1);
    lage.simVariante2 = Gesetzt(p.shell.T470KSimVariante2);
    lage.block = block;
    lage.modulVorhanden = p.module.ModulVorhanden;
    // Set before the loops below, which all depend on it: the extra state byte, the frames and the
    // rows.
    merkmale_ = ModellMerkmale(modell_, lage);
    KlickSperre = kWahr;
    OneOptionButton[0].SetValue(false);
    for (const Modellzustand& z : modell_.zustaende) {
        // Only the value 1 means on. T470K frame 6 with byte 11 = 0 and byte 12 = 1 is on if the
        // machine has one of the two features.
        const bool ein =
            block[I(z.byte)] == 1 ||
            (z.zusatzbyte >= 0 && (merkmale_ & z.zusatzMit) != 0 && block[I(z.zusatzbyte)] == 1);
        OptionEin[z.rahmen].SetValue(ein);
        OptionAus[z.rahmen].SetValue(!ein);
        ein_[I(z.rahmen)] = ein;
    }
    if (modell_.hubZustandRahmen >= 0) {
        const int k = modell_.hubZustandRahmen;
        const std::uint8_t z = block[I(modell_.hubZustandByte)];
        Heben[k].SetValue(z == 1);
        Senken[k].SetValue(z == 2);
        Halt[k].SetValue(z != 1 && z != 2);
    }
    // From here on things are only hidden or marked unused, never shown again. A machine with more
    // features needs a new layout first.
    for (const Modellantrieb& a : modell_.antriebe)
        if (!MerkmaleReichen(a.bedarf, merkmale_)) FrameAntrieb[a.rahmen].SetVisible(false);
    for (const Modellhub& h : modell_.hube)
        if (!MerkmaleReichen(h.bedarf, merkmale_)) FrameHubmotor[h.rahmen].SetVisible(false);
    Slottabelle& s = Slots();
    for (const Modellslot& m : modell_.slots) {
        if (MerkmaleReichen(m.bedarf, merkmale_)) continue;
        s.MesswertUnbenutzt[I(m.slot)] = kWahr;
        Messwerttabelle[0].SetTextMatrix(m.slot + 2, 1, "");
        Messwerttabelle[0].SetTextMatrix(m.slot + 2, 6, "");
    }
    for (std::size_t k = 0; k < modell_.eingaenge.size(); ++k) {
        if (MerkmaleReichen(modell_.eingaenge[k].bedarf, merkmale_)) continue;
        s.MesswertUnbenutzt[I(kErsterDigitalSlot) + k] = kWahr;
        Messwerttabelle[1].SetTextMatrix(static_cast<int>(k) + 2, 1, "");
    }
    KlickSperre = kFalsch;
}

void Kopfmodelltester::KnoepfeFreigeben(bool frei) {
    OneOptionButton[0].SetEnabled(frei);
    for (const Modellantrieb& a : modell_.antriebe) {
        // Frames outside the common range, such as T470K's frame 15, keep their state, and so do
        // hidden ones.
        if (a.rahmen >= modell_.antriebsrahmen || !FrameAntrieb[a.rahmen].Visible()) continue;
        OptionEin[a.rahmen].SetEnabled(frei);
        OptionAus[a.rahmen].SetEnabled(frei);
    }
    for (const Modellhub& h : modell_.hube) {
        if (!FrameHubmotor[h.rahmen].Visible()) continue;
        for (ui::OptionButton* o : {&Heben[h.rahmen], &Senken[h.rahmen], &Halt[h.rahmen]})
            o->SetEnabled(frei);
    }
}

// --- requests and answers ---------------------------------------------------------------------

std::int32_t Kopfmodelltester::Anfrage(int slot) const {
    // All inputs share one request, since a single block carries their states. A result of 0
    // stands for a slot the model does not have.
    if (slot >= kErsterDigitalSlot) {
        const auto k = I(slot - kErsterDigitalSlot);
        return k < modell_.eingaenge.size() ? Anfragecode(kKopfModul, Bloecke().digitalblock) : 0;
    }
    const Modellslot* s = ModellSlot(modell_, slot);
    if (!s) return 0;
    // The variant is looked up for each request, so the address follows a change of the module at
    // bus address 3.
    const std::uint8_t variante = P().module.ModulVarianteNachAdresse[3];
    return Anfragecode(s->modul, ModellAdresse(modell_, *s, variante));
}

// An answer is first matched to a slot or to the digital block, then converted and stored, then
// recorded and drawn. One that matches nothing is still recorded, with type 0 and both bytes.
void Kopfmodelltester::AntwortAuswerten() {
    Programm& p = P();
    const Kommandopostfach& pf = p.postfach;
    Slottabelle& s = Slots();
    const std::int32_t kennung = pf.AntwortKennung;
    std::uint8_t erstes = pf.AntwortLowByte;
    std::uint8_t zweites = pf.AntwortHighByte;
    const Modellslot* slot = nullptr;
    bool digital = false;
    if (pf.AntwortModul == kKopfModul) {
        const int a = modell_.analogblockSlot;
        // The analog block counts only while its slot is active; otherwise the answer is recorded
        // without being decoded.
        if (kennung == Bloecke().analogblock && a >= 0 && Gesetzt(s.MesswertAktiv[I(a)])) {
            // The head's analog block carries the value in its bytes 14 and 15.
            slot = ModellSlot(modell_, a);
            erstes = pf.KopfDatenblock[14];
            zweites = pf.KopfDatenblock[15];
        } else if (kennung == Bloecke().digitalblock) {
            // The whole digital block is copied, not one byte per input, because Zustandstext
            // reads by block byte: T24KL has six inputs but uses byte 6.
            for (int i = 0; i < Bloecke().digitalAnzahl; ++i)
                s.EingangZustand[I(i)] = pf.KopfDatenblock[I(i)];
            digital = true;
        }
    } else {
        slot = ModellSlotDerAntwort(modell_, pf.AntwortModul, kennung,
                                    p.module.ModulVarianteNachAdresse[3]);
    }
    int typ = 0;
    std::uint32_t roh = static_cast<std::uint32_t>(erstes + 256 * zweites);
    if (slot) {
        typ = static_cast<int>(slot->typ);
        roh = ModellRohwert(slot->typ, erstes, zweites);
        const std::int32_t v = ModellWert(*slot, erstes, zweites);
        // The current value is kept even for an inactive slot; only the statistics wait for the
        // slot to be active.
        s.MesswertAktuell[I(slot->slot)] = v;
        if (Gesetzt(s.MesswertAktiv[I(slot->slot)])) StatistikAktualisieren(s, slot->slot, v);
    }
    Aufzeichnen(kennung, typ, roh);
    if (slot) AnalogZeichnen(slot->slot);
    if (digital) DigitalZeichnen();
}

std::optional<std::string> Kopfmodelltester::Zustandstext(int slot,
                                                          std::int16_t /*zustand*/) const {
    const auto k = I(slot - kErsterDigitalSlot);
    if (k >= modell_.eingaenge.size()) return std::nullopt;
    const Modelleingang& e = modell_.eingaenge[k];
    // The state is taken by the row's byte, not by k; T24KL input 4 shows byte 5.
    const int zustand = Slots().EingangZustand[I(e.byte)];
    const std::optional<int> wort = ModellZustandswort(e.regel, zustand);
    if (!wort) return std::nullopt;
    // A number that is not negative gets a leading blank in the place of the sign.
    if (*wort == kModellZahl) return (zustand < 0 ? "" : " ") + std::to_string(zustand);
    return P().texte.ZustandText[I(*wort)];
}

// --- sending -----------------------------------------------------------------------------------

void Kopfmodelltester::Leerlauf(std::uint8_t kommando) {
    // Undoes RahmenSperren once the mailbox code falls below the model's limit. Without a waiting
    // command nothing is touched, so repeated idle calls do no work.
    if (kommando >= modell_.freiUnter || !Gesetzt(KommandoWartet)) return;
    KommandoWartet = kFalsch;
    for (int k = 0; k < modell_.antriebsrahmen; ++k) FrameAntrieb[k].SetEnabled(true);
    for (int k = 0; k < modell_.hubrahmen; ++k) FrameHubmotor[k].SetEnabled(true);
    StatusZeigen();
}

// Sends the next write, then sets the click lock by what is left, so the lock opens by itself with
// the last entry.
void Kopfmodelltester::Ausgeben() {
    (void)NaechsteSchreibungSenden();
    // The rest of a chain and the entries behind it keep the clicks out.
    KlickSperre = KetteOffen() || !Warteschlange().Leer() ? kWahr : kFalsch;
}

// --- clicks ------------------------------------------------------------------------------------

void Kopfmodelltester::RahmenSperren() {
    // Only the frames in the common range are locked, and Leerlauf must free the same ranges.
    // KommandoWartet is what lets it do so.
    for (int k = 0; k < modell_.antriebsrahmen; ++k) FrameAntrieb[k].SetEnabled(false);
    for (int k = 0; k < modell_.hubrahmen; ++k) FrameHubmotor[k].SetEnabled(false);
    KommandoWartet = kWahr;
    StatusZeigen();
}

// An on-only frame has no off click to clear it, so a click on another drive does. `ausser` is the
// frame just switched on; -1 matches no frame and clears them all.
void Kopfmodelltester::NurEinLoeschen(int ausser) {
    const VbBool vorher = KlickSperre;
    KlickSperre = kWahr;
    for (const Modellantrieb& a : modell_.antriebe) {
        if (!a.aus.empty() || a.rahmen == ausser) continue;
        OptionEin[a.rahmen].SetValue(false);
        ein_[I(a.rahmen)] = false;
    }
    KlickSperre = vorher;
}

void Kopfmodelltester::OptionEin_Click(int k) {
    if (Gesetzt(KlickSperre)) return;
    const Modellantrieb* a = ModellAntrieb(modell_, k);
    if (!a) return;
    OneOptionButton[0].SetValue(false);
    Schalten(k, AntriebSchreibungen(*a, true, merkmale_));
    // ein_ remembers the state last commanded, which OptionAus_Click needs to restore the options
    // after an ignored click.
    ein_[I(k)] = true;
    for (int slot : a->slots) Ankreuzen(slot);
    RahmenSperren();
    NurEinLoeschen(k);
}

void Kopfmodelltester::OptionAus_Click(int k) {
    if (Gesetzt(KlickSperre)) return;
    const Modellantrieb* a = ModellAntrieb(modell_, k);
    if (!a) return;
    if (Gesetzt(KommandoWartet)) {
        // Ignored: an option that stayed enabled shows the state its output still has.
        if (a->nieGesperrt) {
            // Both options are set under the lock so that putting them back does not count as a
            // new click.
            KlickSperre = kWahr;
            OptionEin[k].SetValue(ein_[I(k)]);
            OptionAus[k].SetValue(!ein_[I(k)]);
            KlickSperre = kFalsch;
        }
        return;
    }
    // The writes depend on merkmale_ as for the on click: T470K frame 6 without kMerkmalVKW gets
    // 16 on module 8, the partner of its 48.
    Schalten(k, AntriebSchreibungen(*a, false, merkmale_));
    ein_[I(k)] = false;
    for (int slot : a->slots) Entkreuzen(slot);
    RahmenSperren();
    NurEinLoeschen(-1);
}

void Kopfmodelltester::HubKlick(int k, Hubbefehl b) {
    if (Gesetzt(KlickSperre)) return;
    const Modellhub* h = ModellHub(modell_, k);
    if (!h) return;
    // The other two options are cleared by hand, under the lock so that this does not count as
    // clicks.
    KlickSperre = kWahr;
    OneOptionButton[0].SetValue(false);
    if (b != Hubbefehl::Heben) Heben[k].SetValue(false);
    if (b != Hubbefehl::Halt) Halt[k].SetValue(false);
    if (b != Hubbefehl::Senken) Senken[k].SetValue(false);
    KlickSperre = kFalsch;
    VbBool& hebt = hebt_[I(k)];
    VbBool& senkt = senkt_[I(k)];
    // The writes must be chosen before the directions change below, as a stop needs the previous
    // one. On T24KL lift 1 a stop after a raise writes 10; a second stop finds no direction and
    // writes 0.
    Schalten(kHubAusgang + k, HubSchreibungen(*h, b, Gesetzt(hebt), Gesetzt(senkt)));
    hebt = b == Hubbefehl::Heben ? kWahr : kFalsch;
    senkt = b == Hubbefehl::Senken ? kWahr : kFalsch;
    // The row holds an input position, so the slot is offset: T350K lift 2 names input 7, which is
    // slot 57.
    const int eingang = kErsterDigitalSlot + h->eingang;
    if (b == Hubbefehl::Halt) {
        Entkreuzen(h->slot);
        Entkreuzen(eingang);
    } else {
        Ankreuzen(h->slot);
        Ankreuzen(eingang);
    }
    RahmenSperren();
}

void Kopfmodelltester::Heben_Click(int k) { HubKlick(k, Hubbefehl::Heben); }
void Kopfmodelltester::Halt_Click(int k) { HubKlick(k, Hubbefehl::Halt); }
void Kopfmodelltester::Senken_Click(int k) { HubKlick(k, Hubbefehl::Senken); }

void Kopfmodelltester::OneOptionButton_Click(int index) {
    if (index != 0 || Gesetzt(KlickSperre) || !TypOderOffline()) return;
    // The all-off replaces what waits; a click after it queues behind.
    KetteVerwerfen();
    // The waiting chain has been dropped by now, so no older write can switch a drive on again
    // after the all-off.
    AlleAusKlick();
    AlleAntriebeAusAnzeigen();
}

void Kopfmodelltester::OnQueryUnload(bool& cancel, ui::UnloadMode mode) {
    // The base runs first because its answer in `cancel` decides below whether the directions may
    // be kept.
    Kopftesterfenster::OnQueryUnload(cancel, mode);
    AlleAntriebeAusAnzeigen();
    KommandoWartet = kFalsch;
    KetteVerwerfen();
    // The directions outlive a close where the model stops by them, never an unload.
    if (!modell_.richtungMerken || !cancel) {
        hebt_.fill(kFalsch);
        senkt_.fill(kFalsch);
    }
}

}  // namespace tester
