/*
 * Turns the shared program state into status bar texts, label texts and menu states, once per call
 * of StatusleisteAuffrischen. Two memories in the engine's own state hold back needless work: the
 * numbers and table texts a panel was built from, checked before building, and the finished text,
 * checked before writing. The connection is shown first and the mode second, because both write
 * the same label and the later text replaces the earlier one. Text1 and Text2 are scratch strings
 * shared by the functions here, so a text has to be handed on before the next one is built in the
 * same string.
 */
#include "comm/engine_status_bar.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "comm/engine_context.h"
#include "comm/error_codes.h"
#include "comm/offline_label.h"

namespace comm {

using namespace state;

namespace {

constexpr ui::Color Schwarz = ui::Rgb(0, 0, 0);
constexpr ui::Color Hellrot = ui::Rgb(255, 144, 128);
constexpr double LabelSchriftTestmodus = 16;
constexpr std::string_view BitteWarten = "please wait";
constexpr std::string_view UnbekanntesKommando = "unbekanntes Kommando, Software";

// Writes a panel whose text changed.
void StatuspanelSchreiben(Enginekontext& e, Statuspanel panel, std::string_view text) {
    // Counted before the comparison, so the counter also covers texts that turn out unchanged and
    // are not written.
    ++e.intern.PanelTexteGebaut;
    std::optional<std::string>& gezeigt = e.intern.PanelTexte[static_cast<std::size_t>(panel)];
    // An empty optional means the panel's content is unknown, which is not the same as a blank
    // panel. After a reset even an empty text is therefore written once.
    if (gezeigt && *gezeigt == text) return;
    if (gezeigt)
        gezeigt->assign(text);
    else
        gezeigt.emplace(text);
    e.fenster.PanelText(panel, text);
}

// True when the panel's text was last built from these numbers and table texts, so that it
// needs no building; otherwise they are kept as what the text is now built from.
bool QuelleUnveraendert(Enginekontext& e, Statuspanel panel, std::initializer_list<std::int64_t> zahlen,
                        std::string_view text1 = {}, std::string_view text2 = {}) {
    using Quelle = Engineintern::Panelquelle;
    std::optional<Quelle>& quelle = e.intern.PanelQuellen[static_cast<std::size_t>(panel)];
    // The count is compared first: it keeps std::equal within the stored numbers and stops a short
    // list from matching the start of a longer one. The table texts are compared as well, so a
    // changed text forces a rebuild even when the numbers stayed the same.
    if (quelle && quelle->anzahl == zahlen.size() &&
        std::equal(zahlen.begin(), zahlen.end(), quelle->zahlen.begin()) &&
        quelle->texte[0] == text1 && quelle->texte[1] == text2)
        return true;
    if (!quelle) quelle = Quelle{};
    // From here on the new source counts as shown, before the caller has built anything. A caller
    // that gets false must therefore write the panel, or the next call would report it unchanged
    // and the old text would stay. The count is capped at the array's size, so the copy cannot run
    // past it.
    quelle->anzahl = std::min(zahlen.size(), Quelle::kZahlen);
    std::copy_n(zahlen.begin(), quelle->anzahl, quelle->zahlen.begin());
    quelle->texte[0].assign(text1);
    quelle->texte[1].assign(text2);
    return false;
}

// "online - <text>": text (5, 1), " - " and the mode's text.
const std::string& OnlineMit(Enginekontext& e, int index) {
    // The caller receives a reference to Text2 itself, not a copy. It holds until something else
    // builds in Text2, so it is passed on to the label at once.
    std::string& t = e.intern.Text2;
    t = e.Text(5);
    t += " - ";
    t += e.Text(index);
    return t;
}

// The port search opens one port after another, where nothing may answer: no connection.
bool KanalZeigtVerbindung(Enginekontext& e, bool kanalOffen) {
    return Gesetzt(e.p.verbindung.OfflineTestmode) ||
           (kanalOffen && !Gesetzt(e.p.modus.ServicemodulUpdateModus) &&
            e.intern.PortsucheBeenden == nullptr);
}

// The "Status" panel and the first part of the label: the connection.
void VerbindungZeigen(Enginekontext& e, bool kanalOffen) {
    state::Programm& p = e.p;
    if (KanalZeigtVerbindung(e, kanalOffen)) {
        std::string& t = e.intern.Text1;
        // Text1 still holds what was last built in it. Cleared here, it stays empty when the name
        // is not to be shown, and the panel is then written blank, which makes the dark half of
        // the blinking.
        t.clear();
        const bool testmodus = Gesetzt(p.verbindung.OfflineTestmode);
        // In the standard set the name blinks with the answers.
        if (e.intern.StatusBlinker || testmodus || Gesetzt(p.verbindung.SinglesteuerungModus)) {
            t = p.maschine.MaschinentypName;
            if (testmodus && Gesetzt(p.maschine.TypGruppeT470K)) {
                if (Gesetzt(p.shell.T470KSimVariante1))
                    t += " VKW";
                else if (Gesetzt(p.shell.T470KSimVariante2))
                    t += " SparVKW";
                else if (Gesetzt(p.shell.T470KSimVariante3))
                    t += " NoVKW";
            }
        }
        StatuspanelSchreiben(e, Statuspanel::Status, t);
    } else if (p.postfach.KommAbbruch == 1) {
        // Ends the waiting state when the link drops. If the flag stayed set, the branch below
        // could still show "please wait" once KommAbbruch is no longer 1. The label then names the
        // cause, a refusal before a detection timeout, and text 9 when neither is set.
        p.erkennung.BitteWarten = kFalsch;
        StatuspanelSchreiben(e, Statuspanel::Status, e.Text(8));
        e.fenster.ZustandFarbe(Hellrot);
        e.fenster.ZustandText(Gesetzt(p.modus.NichtErlaubt)           ? e.Text(41)
                              : Gesetzt(p.erkennung.ErkennungTimeout) ? e.Text(45)
                                                                      : e.Text(9));
    } else {
        StatuspanelSchreiben(e, Statuspanel::Status, e.Text(6));
        e.fenster.ZustandFarbe(Schwarz);
        if (Gesetzt(p.erkennung.BitteWarten)) {
            e.fenster.ZustandText(BitteWarten);
        } else if (Gesetzt(p.shell.OnlineSimulationMode) ||
                   OfflineTextIndex(p.maschine.Steuerungsfamilie) == TextOffline) {
            e.fenster.ZustandText(e.Text(TextOffline));
        } else {
            e.fenster.ZustandText(e.Text(TextOfflineErkennung));
            e.fenster.FamilienLabelText(p.texte.SteuerungOfflineText);
        }
    }
}

// The row of the mode table that applies, with its "Mode" text and label; false for none.
bool SondermodusZeigen(Enginekontext& e) {
    const state::Programm& p = e.p;
    const Modusflags& m = p.modus;
    const state::Firmwarezustand& f = p.firmware;
    const bool erlaubt = !Gesetzt(m.NichtErlaubt);
    const bool service = Gesetzt(m.ServiceModusAktiv) && erlaubt;
    auto zeigen = [&](int panel, const std::string& label) {
        StatuspanelSchreiben(e, Statuspanel::Mode, e.Text(panel));
        e.fenster.ZustandText(label);
        return true;
    };
    // A running module update takes service mode out of this row, so that the matching update row
    // further down can claim it. With service active and MfmUpdateLaeuft set, and no row in
    // between applying, the Mode panel gets text 13 and the label ends in text 51. The order of
    // the rows is their priority.
    if (service && !Gesetzt(f.CleanmodulUpdateLaeuft) && !Gesetzt(f.MfmUpdateLaeuft) &&
        !Gesetzt(f.ZapiUpdateLaeuft))
        return zeigen(11, OnlineMit(e, 11));
    if (Gesetzt(m.DisplaytextModus) && erlaubt) {
        std::string& t = e.intern.Text2;
        t = e.Text(5);
        t += '\r';
        t += e.Text(12);
        // The result is not returned directly because the colour still has to be set; the other
        // rows leave the colour as it is. The label is joined with a carriage return here, so
        // OnlineMit with its " - " does not fit.
        zeigen(12, t);
        e.fenster.ZustandFarbe(Schwarz);
        return true;
    }
    if (Gesetzt(m.BootModusAktiv) && erlaubt) return zeigen(13, OnlineMit(e, 47));
    if (Gesetzt(m.ZapiUpdateModus) || (service && Gesetzt(f.ZapiUpdateLaeuft)))
        return zeigen(13, OnlineMit(e, 48));
    if (Gesetzt(m.CleanmodulUpdateModus) || (service && Gesetzt(f.CleanmodulUpdateLaeuft)))
        return zeigen(13, OnlineMit(e, 49));
    if (Gesetzt(m.MfmUpdateModus) || (service && Gesetzt(f.MfmUpdateLaeuft)))
        return zeigen(13, OnlineMit(e, 51));
    if (Gesetzt(m.OnboardladerUpdateModus)) return zeigen(13, OnlineMit(e, 50));
    if (Gesetzt(m.TestmodusAktiv) && erlaubt) return zeigen(38, OnlineMit(e, 38));
    return false;
}

// The "Mode" panel and the second part of the label: what the machine does.
void ModusZeigen(Enginekontext& e, bool kanalOffen) {
    state::Programm& p = e.p;
    const Modusflags& m = p.modus;
    const bool erlaubt = !Gesetzt(m.NichtErlaubt);
    // With KommAbbruch at 1 this branch is skipped, so that its "please wait" does not cover a
    // dropped link.
    if (Gesetzt(p.erkennung.AutoAdressierungAktiv) && p.postfach.KommAbbruch != 1) {
        StatuspanelSchreiben(e, Statuspanel::Mode, BitteWarten);
        switch (p.maschine.Steuerungsfamilie) {
            case 0:
            case 4:
            case 5: e.fenster.ZustandText(e.Text(42)); break;
            case 1:
            case 2: e.fenster.ZustandText(e.Text(43)); break;
            case 3: e.fenster.ZustandText(e.Text(44)); break;
            default: break;  // no text of its own
        }
    } else if (Gesetzt(p.shell.TestmodusWarten) && erlaubt) {
        std::string& t = e.intern.Text2;
        t = e.Text(39);
        t += ' ';
        t += e.Text(38);
        e.fenster.ZustandSchriftgroesse(LabelSchriftTestmodus);
        e.fenster.ZustandText(t);
    } else if ((Gesetzt(p.maschine.CanBootloaderModus) ||
                Gesetzt(p.maschine.Stm32KompaktBootloaderModus)) &&
               erlaubt) {
        StatuspanelSchreiben(e, Statuspanel::Mode, e.Text(13));
        e.fenster.ZustandText(OnlineMit(e, 47));
    } else if (!(Gesetzt(m.ModusNormal) && erlaubt)) {
        if (SondermodusZeigen(e)) return;
        if (erlaubt) StatuspanelSchreiben(e, Statuspanel::Mode, e.Text(14));
        // Without a connection to show, the label keeps what VerbindungZeigen has just written,
        // such as the reason for a drop. The Mode panel likewise keeps its old text when the
        // machine refused.
        if (KanalZeigtVerbindung(e, kanalOffen)) {
            e.fenster.ZustandText(e.Text(5));
            e.fenster.ZustandFarbe(Schwarz);
        }
    } else {
        // The panel text is built in Text1 because OnlineMit builds the label in Text2. With CAN
        // wanted the panel reads text 10 plus "-CAN", and CAN wins if both routes are wanted.
        std::string& t = e.intern.Text1;
        t = e.Text(10);
        if (Gesetzt(p.verbindung.CanGewuenscht))
            t += "-CAN";
        else if (Gesetzt(p.verbindung.QtrvGewuenscht))
            t += "-QTRV";
        StatuspanelSchreiben(e, Statuspanel::Mode, t);
        e.fenster.ZustandFarbe(Schwarz);
        e.fenster.ZustandText(Gesetzt(e.intern.QtrvSuche) ? std::string_view(BitteWarten)
                                                          : std::string_view(OnlineMit(e, 10)));
    }
}

// The menus of families 0 and 4: locked during a boot or service-module update.
void MenuesSetzen(Hauptfensterdienste& f, bool gesperrt, bool supervisor) {
    if (gesperrt) {
        // LoadSoftware is missing from this list although the unlocking below includes it: during
        // a lock it keeps the state it has.
        for (Hauptmenue menue : {Hauptmenue::Buskonfiguration, Hauptmenue::Busmon,
                                 Hauptmenue::displayedit, Hauptmenue::LoadDisplaytexte,
                                 Hauptmenue::Service, Hauptmenue::EraseEeprom, Hauptmenue::Debug})
            f.MenueFreigeben(menue, false);
        f.MenueZeigen(Hauptmenue::Debug, false);
        return;
    }
    for (Hauptmenue menue : {Hauptmenue::LoadSoftware, Hauptmenue::Buskonfiguration,
                             Hauptmenue::Busmon, Hauptmenue::LoadDisplaytexte, Hauptmenue::Service,
                             Hauptmenue::displayedit, Hauptmenue::EraseEeprom})
        f.MenueFreigeben(menue, true);
    // Without supervisor rights the Debug menu is left alone, so after a lock it stays disabled
    // and hidden.
    if (supervisor) {
        f.MenueFreigeben(Hauptmenue::Debug, true);
        f.MenueZeigen(Hauptmenue::Debug, true);
    }
}

void MenuesFreigeben(Enginekontext& e) {
    const state::Programm& p = e.p;
    const std::int16_t familie = p.maschine.Steuerungsfamilie;
    if (familie != 0 && familie != 4) return;
    Hauptfensterdienste& f = e.fenster;
    // Once per change of what the menus follow, or of the menus themselves (another writer).
    const bool gesperrt =
        Gesetzt(p.modus.BootModusAktiv) || Gesetzt(p.modus.ServicemodulUpdateModus);
    Engineintern::Menuegrundlage grundlage{familie, gesperrt, Gesetzt(p.shell.SupervisorAktiv),
                                           f.MenueStand()};
    if (e.intern.MenueGrundlage == grundlage) return;
    MenuesSetzen(f, gesperrt, grundlage.supervisor);
    // The stamp is read again because setting the menus may itself have moved it. Kept from before
    // the calls, it could look like another writer's change and have the menus set again in the
    // next cycle.
    grundlage.stand = f.MenueStand();
    e.intern.MenueGrundlage = grundlage;
}

void Statusbytes(Enginekontext& e) {
    const Modusflags& m = e.p.modus;
    const std::array<std::uint8_t, 4> bytes{m.StatB0, m.StatB1, m.StatB2, m.StatB3};
    constexpr std::array<Statuspanel, 4> panels{Statuspanel::StatB0, Statuspanel::StatB1,
                                                Statuspanel::StatB2, Statuspanel::StatB3};
    std::string& t = e.intern.Text1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::string& name = e.Text(15 + static_cast<int>(i));
        // The name is part of the source, so a changed table text rebuilds the panel. A byte of 10
        // is shown as the name followed directly by "0A".
        if (QuelleUnveraendert(e, panels[i], {bytes[i]}, name)) continue;
        t = name;
        HexAnhaengen(t, bytes[i], 2);
        StatuspanelSchreiben(e, panels[i], t);
    }
    const std::uint8_t kommando = e.p.postfach.Kommando;
    if (QuelleUnveraendert(e, Statuspanel::StatB4, {kommando})) return;
    t = "Cmd:";
    ZahlAnhaengen(t, kommando);
    StatuspanelSchreiben(e, Statuspanel::StatB4, t);
}

void Wiederholungen(Enginekontext& e) {
    const state::Programm& p = e.p;
    std::string& t = e.intern.Text1;
    const std::int16_t aufgegeben = p.displaytext.DisplaytextWiederholungen;
    if (p.verbindung.Online == 1 && aufgegeben >= 1) {
        // The leading 0 or 1 tells which of the two texts the panel was built from, so an equal
        // count in the other form is not taken for the same text. Three repeats give text 20 and "
        // 3".
        if (QuelleUnveraendert(e, Statuspanel::AnzKommWied, {0, aufgegeben}, e.Text(20))) return;
        t = e.Text(20);
        ZahlAnhaengen(t, aufgegeben);
    } else {
        if (QuelleUnveraendert(e, Statuspanel::AnzKommWied, {1, e.intern.MaxBusyAnzeige})) return;
        t = "B:";
        ZahlAnhaengen(t, e.intern.MaxBusyAnzeige);
    }
    StatuspanelSchreiben(e, Statuspanel::AnzKommWied, t);
}

// Picks one source for the Message panel by rank: an error, then command 9 or 10, then the test
// mode, then the module table. An error that shows a text also discards the remembered source.
// Otherwise, once the error is gone, the unchanged numbers would suppress the rebuild and the
// error text would remain.
void Meldung(Enginekontext& e) {
    const state::Programm& p = e.p;
    std::string& t = e.intern.Text1;
    const std::uint8_t fehler = p.postfach.KommFehler;
    if (fehler != 0) {
        for (const Fehleranzeige& anzeige : Fehlercodes) {
            if (anzeige.code != fehler) continue;
            // Shown as it stands, whatever it was built from.
            if (anzeige.textIndex != 0 || !anzeige.festerText.empty())
                e.intern.PanelQuellen[static_cast<std::size_t>(Statuspanel::Message)].reset();
            if (anzeige.textIndex != 0) {
                t = e.Text(anzeige.textIndex);
                // ZahlAnhaengen puts the blank before the count.
                if (anzeige.mitStartbyteZaehler) ZahlAnhaengen(t, e.intern.StartbyteFehler);
                StatuspanelSchreiben(e, Statuspanel::Message, t);
            } else if (!anzeige.festerText.empty()) {
                StatuspanelSchreiben(e, Statuspanel::Message, anzeige.festerText);
            }
        }
        return;  // any other code leaves the panel as it is
    }
    const std::uint8_t k = p.postfach.Kommando;
    if (k == 9 || k == 10) {
        if (QuelleUnveraendert(e, Statuspanel::Message, {0}, e.Text(26, 7))) return;
        StatuspanelSchreiben(e, Statuspanel::Message, e.Text(26, 7));
        return;
    }
    if (Gesetzt(p.modus.TestmodusAktiv)) {
        if (QuelleUnveraendert(e, Statuspanel::Message,
                               {1, p.tester.TesterKommando, p.tester.TesterMesswertKennung}))
            return;
        t = "Kommando:";
        ZahlAnhaengen(t, p.tester.TesterKommando);
        t += "   Messwert:";
        ZahlAnhaengen(t, p.tester.TesterMesswertKennung);
        StatuspanelSchreiben(e, Statuspanel::Message, t);
        return;
    }
    const Modultabelle& m = p.module;
    // The count and ten modules' variant/address and version, two bytes each to a number.
    auto paar = [&](std::size_t i) -> std::int64_t {
        // Variant 2, address 3 and version 21 give 2 * 16 + 3 = 35, hex 23, and with the version
        // in the low byte 0x2315. The panel shows the same module as "23/15".
        return (static_cast<std::int64_t>(m.ModulVariante[i] * 16 + m.ModulAdresse[i]) << 8) |
               m.ModulVersion[i];
    };
    if (QuelleUnveraendert(e, Statuspanel::Message,
                           {2, m.ModulAnzahl, paar(0), paar(1), paar(2), paar(3), paar(4), paar(5),
                            paar(6), paar(7), paar(8), paar(9)},
                           e.Text(21), e.Text(22)))
        return;
    t = e.Text(21);
    HexAnhaengen(t, m.ModulAnzahl);
    t += "  ";
    t += e.Text(22);
    t += ' ';
    for (std::size_t i = 0; i < 10; ++i) {
        if (i > 0) t += "  ";
        HexAnhaengen(t, static_cast<std::uint32_t>(m.ModulVariante[i] * 16 + m.ModulAdresse[i]));
        t += '/';
        HexAnhaengen(t, m.ModulVersion[i]);
    }
    StatuspanelSchreiben(e, Statuspanel::Message, t);
}

}  // namespace

void ZahlAnhaengen(std::string& text, std::int64_t zahl) {
    char ziffern[24];
    int n = 0;
    // Adding 1 before negating keeps the smallest 64-bit number from overflowing. For -42 this
    // gives 41, then 42; the digits are collected from the last to the first and appended in
    // reverse as "-42". A 0 still yields one digit, " 0", because the loop runs before it tests.
    std::uint64_t rest =
        zahl < 0 ? static_cast<std::uint64_t>(-(zahl + 1)) + 1 : static_cast<std::uint64_t>(zahl);
    do {
        ziffern[n++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    text += zahl < 0 ? '-' : ' ';
    while (n > 0) text += ziffern[--n];
}

void HexAnhaengen(std::string& text, std::uint32_t zahl, int stellen) {
    static constexpr char Ziffern[] = "0123456789ABCDEF";
    // Eight places hold a full 32-bit number, so `stellen` must not exceed 8. With 2 digits 10
    // becomes "0A", without a width "A", and 0 becomes "0".
    char puffer[8];
    int n = 0;
    do {
        puffer[n++] = Ziffern[zahl & 0xF];
        zahl >>= 4;
    } while (zahl != 0);
    while (n < stellen) puffer[n++] = '0';
    while (n > 0) text += puffer[--n];
}

void StatusleisteAuffrischen(Enginekontext& e) {
    // A bar that changed since the engine last wrote it (another writer, panels laid out anew)
    // has every panel written again.
    if (e.fenster.StatusleisteStand() != e.intern.PanelStand) {
        // Both memories have to go: with the texts alone cleared, an unchanged source would still
        // stop the panel from being built, and with the sources alone cleared, an equal text would
        // not be written.
        for (std::optional<std::string>& text : e.intern.PanelTexte) text.reset();
        for (auto& quelle : e.intern.PanelQuellen) quelle.reset();
    }
    const bool kanalOffen = e.kanal.getComOpen();
    VerbindungZeigen(e, kanalOffen);
    ModusZeigen(e, kanalOffen);
    MenuesFreigeben(e);
    Statusbytes(e);
    Wiederholungen(e);
    Meldung(e);
    // Taken after the writes, so that changes made by this refresh are not mistaken for another
    // writer's in the next cycle.
    e.intern.PanelStand = e.fenster.StatusleisteStand();
}

}  // namespace comm
