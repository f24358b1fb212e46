// Reading the block from the machine and writing it back, through the mailbox.
#include <algorithm>
#include <vector>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "parameter/frm_parameter_modul.h"
#include "parameter/standard_block_table.h"
#include "parameter/system_parameter_conversion.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/unfinished_runs.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

constexpr std::uint8_t kServicemodul = 8;

}  // namespace

// Gets the controller into service mode before a transfer. If the flag is already set it returns
// at once and leaves ende_ untouched. Otherwise it waits with ServiceModusAktiv as the completion
// flag, and the outcome stays in ende_ so that MaschinenvorgangBeginnen can tell a refusal from a
// closing or Abbruch.
bool frmparameter_modul::ServicemodusHolen(std::uint64_t start) {
    if (Gesetzt(p_.modus.ServiceModusAktiv)) return true;
    Status(Text(11, 1) + " " + Text(40, 2), kGelb);
    WartetAufServicemodus = true;
    ServiceModusAnfordern();
    // The request was posted or refused inside the mode routine: the wait tells which.
    ende_ = comm::KommandoAbwarten(p_, a_.Loop(),
                                   {comm::Kommandocodes::OhnePruefung(),
                                    &p_.modus.ServiceModusAktiv,
                                    [this, start] { return Beendet(start); }});
    WartetAufServicemodus = false;
    return !Beendet(start) && ende_ != comm::Warteergebnis::Abgewiesen;
}

void frmparameter_modul::ServiceModusAnfordern() { comm::ServiceModusEin(p_); }

// Module type 8 has no parameter block to transfer. MaschinenvorgangBeginnen asks this before it
// changes any state, so such a click only leaves a status text.
bool frmparameter_modul::OhneParameter() const { return ModulTyp() == kServicemodul; }

// One request and its answer, with the line held from posting until the wait has ended. True needs
// both a posted request and a finished wait. The bytes are then in LeseDaten, and the caller must
// copy them before it posts the next read.
bool frmparameter_modul::Lesen(std::uint8_t code, std::int32_t adresse, std::int32_t anzahl) {
    comm::LeitungBelegen(p_);
    // While this is set MaschinenvorgangBeginnen turns away a further read or write, so two
    // transfers of this window cannot overlap.
    maschinenVorgang_ = true;
    const comm::Postergebnis gepostet = comm::LesenPosten(p_, code, ModulTyp(), adresse, anzahl);
    const comm::Warteergebnis warte =
        Abwarten(gepostet,
                 {comm::Kommandocodes::MitFolgeschritten(code), &p_.postfach.LeseFertig, {}});
    maschinenVorgang_ = false;
    comm::LeitungFreigeben(p_);
    a_.Umgebung().PollIntervallSetzen(kPollRuhe);
    return gepostet == comm::Postergebnis::Gepostet && warte == comm::Warteergebnis::Fertig;
}

// Common start of reading and writing. The value returned is the close count that later
// Beendet(start) calls are measured against. On nullopt the status line is already set and the
// caller just returns.
std::optional<std::uint64_t> frmparameter_modul::MaschinenvorgangBeginnen(
    const std::string& fehlertext) {
    if (maschinenVorgang_ || Gesetzt(p_.verbindung.OfflineTestmode)) return std::nullopt;
    if (OhneParameter()) {
        Status(Text(45, 6), Statuszeile.BackColor());
        return std::nullopt;
    }
    // Taken before the wait for service mode, so that a closing during that wait is noticed as
    // well.
    const std::uint64_t start = Schliessungen();
    Abgebrochen = false;
    VorgangLaeuft = true;
    // ServicemodusHolen does not set ende_ when service mode is already on; without this reset the
    // result of an earlier operation would still be there.
    ende_ = comm::Warteergebnis::Fertig;
    if (!ServicemodusHolen(start)) {
        if (!Beendet(start) && ende_ == comm::Warteergebnis::Abgewiesen) {
            // Reading passes an empty text, so a refusal only blanks the line in grey; writing
            // passes Text(29, 6), shown in light red.
            Status(fehlertext, fehlertext.empty() ? kGrau : kHellrot);
            WieAbbruch();
            OhneMaschineMelden();
            return std::nullopt;
        }
        Status("", kGrau);
        return std::nullopt;
    }
    return start;
}

// The answer goes from the mailbox into two images: ParameterWerte, which is edited, and
// ParameterWerteMaschine, which records what the machine holds and is the base of comparison for
// the next write.
void frmparameter_modul::ReadMaschine_Click() {
    const std::uint8_t typ = ModulTyp();
    const std::optional<std::uint64_t> begonnen = MaschinenvorgangBeginnen("");
    if (!begonnen) return;
    const std::uint64_t start = *begonnen;
    Status(Text(23, 6), kGelb);
    AktionenSperren();

    const Standardblock& block = StandardblockVon(typ);
    std::int32_t anzahl = 0;
    bool fertig = false;
    auto& werte = p_.abbilder.ParameterWerte;
    auto& kopie = p_.abbilder.ParameterWerteMaschine;
    if (block.modul && Gesetzt(p_.entwickler.AsynchronFahrmodulLesen)) {
        anzahl = 64;
        fertig = true;
        // Address 0 comes last on purpose: its 64 bytes stay in LeseDaten for the common code
        // below, which fills rows 0 to 63 and takes the checksum byte from there. The other two
        // pieces are stored here at once, for example byte 5 of the piece at 128 in row 133. A
        // failed piece ends the loop with fertig false.
        for (std::int32_t adresse : {64, 128, 0}) {
            fertig = fertig && !Beendet(start) && Lesen(comm::KommandoLesenAnfrage, adresse, 64);
            if (!fertig || adresse == 0) break;
            for (std::size_t i = 0; i < 64; ++i)
                werte[static_cast<std::size_t>(adresse) + i][typ] = p_.postfach.LeseDaten[i];
        }
    } else {
        anzahl = block.leseAnzahl;
        fertig = Lesen(block.lesen, block.adresse, anzahl);
    }
    if (LesenGescheitert(fertig, start)) return;
    const std::size_t n = static_cast<std::size_t>(anzahl);
    if (block.kopf) {
        ConvertReadSystemParameter(p_);
    } else {
        for (std::size_t i = 0; i < n; ++i) werte[i][typ] = p_.postfach.LeseDaten[i];
    }
    // The copy takes the bytes as received, also for the head, whose image is filled by a
    // conversion instead. WriteMaschine_Click builds the head block on these raw bytes and
    // compares against them.
    for (std::size_t i = 0; i < n; ++i) kopie[i][typ] = p_.postfach.LeseDaten[i];
    p_.abbilder.MaschinenkopieBekannt[typ] = kWahr;
    DateiwerteVergessen();
    // Picked from the mailbox before the table is filled, so the comparison uses the byte the
    // machine sent and not an image row.
    const std::uint8_t gelesenePruefsumme = p_.postfach.LeseDaten[32];
    TabelleFuellen();

    LeseergebnisMelden(block.pruefsumme && CrcParameter(typ) != gelesenePruefsumme, start);
}

// True means the caller must stop, with the status and the clean-up already done. Closing or
// Abbruch is tested first, so that case does not go on to OhneMaschineMelden.
bool frmparameter_modul::LesenGescheitert(bool fertig, std::uint64_t start) {
    if (Beendet(start)) {
        Status("", kGrau);
        WieAbbruch();
        return true;
    }
    if (!fertig && ende_ == comm::Warteergebnis::Abgewiesen) Status("", kGrau);
    if (!fertig) WieAbbruch();
    if (!fertig) OhneMaschineMelden();
    return !fertig;
}

// Settles a completed read. Only a block with a matching checksum becomes valid, and
// dateiGesperrt_ is set or cleared with each result.
void frmparameter_modul::LeseergebnisMelden(bool pruefsummeFalsch, std::uint64_t start) {
    dateiGesperrt_ = pruefsummeFalsch;
    // The unfinished run counts only together with a wrong checksum; a block that checks out is
    // reported as read even if a run is still recorded.
    const state::Schreiblauf* geschnitten = a_.Laeufe().Unvollstaendig(Name(), ModulTyp());
    if (pruefsummeFalsch && geschnitten != nullptr) {
        // A write the line cut left the block so: told at this opening already, the status
        // line says what the machine holds, and the block stays not valid.
        Status(a_.Laeufe().Folge(*geschnitten), kHellrot);
    } else if (pruefsummeFalsch) {
        Status(Text(17, 6), kHellrot);
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(17, 6),
                                 [this, start] { return Beendet(start); });
        a_.Meldung().MeldungAusblenden();
        // The window may have closed while the message was waiting, and then the actions must not
        // be released again.
        if (Beendet(start)) return;
    } else {
        GelesenMelden();
        p_.abbilder.ParameterGueltig[ModulTyp()] = kWahr;
    }
    VorgangBeenden();
}

// Builds the bytes to send, compares them with the machine copy and posts them only if something
// differs. The copy changes only after an acknowledged write, so after a failure the next attempt
// still sees the difference.
void frmparameter_modul::WriteMaschine_Click() {
    const std::uint8_t typ = ModulTyp();
    const std::optional<std::uint64_t> begonnen = MaschinenvorgangBeginnen(Text(29, 6));
    if (!begonnen) return;
    const std::uint64_t start = *begonnen;
    AktionenSperren();
    if (!SchreibenFreigegeben(start)) return;

    const Standardblock& block = StandardblockVon(typ);
    auto& werte = p_.abbilder.ParameterWerte;
    auto& kopie = p_.abbilder.ParameterWerteMaschine;
    std::vector<std::uint8_t> daten;
    if (block.kopf) {
        // Bits that no row carries keep what the machine holds.
        Kopfblock kopfblock{};
        for (std::size_t i = 0; i < kopfblock.size(); ++i) kopfblock[i] = kopie[i][0];
        ConvertWriteSystemParameter(p_, kopfblock);
        daten.assign(kopfblock.begin(), kopfblock.end());
    } else {
        // Row 7 follows row 6 here: with 30 in row 6, row 7 is sent as 30 too. It is set in the
        // image before the bytes are collected, so the table shows the same value.
        if (typ == 1 && Sonderzeilen()) werte[7][1] = werte[6][1];
        for (std::size_t i = 0; i < static_cast<std::size_t>(block.schreibAnzahl); ++i)
            daten.push_back(werte[i][typ]);
    }
    // With an unknown machine copy a comparison would mean nothing, so the block counts as changed
    // and the loop below does not run.
    bool anders = !Gesetzt(p_.abbilder.MaschinenkopieBekannt[typ]);
    for (std::size_t i = 0; i < daten.size() && !anders; ++i) anders = daten[i] != kopie[i][typ];

    if (!anders) {
        Status(Text(22, 6), kHellrot);
    } else {
        Status(Text(24, 6), kGelb);
        // Written only when this write's commit was acknowledged; the copy follows the machine.
        shell::Schreiblaufwache lauf(a_.Laeufe(), Schreiblauf(1));
        lauf.Teil(1);
        const bool geschrieben = Schreiben(block.schreiben, typ, block.adresse, daten);
        if (geschrieben) {
            lauf.Vollstaendig();
            for (std::size_t i = 0; i < daten.size(); ++i) kopie[i][typ] = daten[i];
            p_.abbilder.MaschinenkopieBekannt[typ] = kWahr;
            DateiwerteVergessen();
        }
        const bool geschnitten = !geschrieben && lauf.Geschnitten();
        // Checked after the bookkeeping above: a write acknowledged while the window was closing
        // still updates the copy and completes the run.
        if (Beendet(start)) {
            Status("", kGrau);
            WieAbbruch();
            return;
        }
        if (!geschrieben) {
            // Cut by the line, the write may have arrived: not said as "not written".
            Status(geschnitten ? lauf.Folge() : Text(29, 6), kHellrot);
            WieAbbruch();
            OhneMaschineMelden();
            return;
        }
        Status(Text(21, 6), kHellgruen);
    }
    TabelleFuellen();
    VorgangBeenden();
}

// Counterpart of Lesen with the same holding and releasing of the line. The result rests on the
// wait alone, which is given the posting result.
bool frmparameter_modul::Schreiben(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                                   std::span<const std::uint8_t> daten) {
    comm::LeitungBelegen(p_);
    maschinenVorgang_ = true;
    const comm::Postergebnis gepostet = comm::SchreibenPosten(p_, code, modul, adresse, daten);
    const comm::Warteergebnis warte =
        Abwarten(gepostet, {comm::Kommandocodes::Bereich(comm::KommandoSchreiben16Anfrage,
                                                          comm::KommandoSchreibenErgebnis),
                            &p_.postfach.SchreibFertig,
                            {}});
    maschinenVorgang_ = false;
    comm::LeitungFreigeben(p_);
    a_.Umgebung().PollIntervallSetzen(kPollRuhe);
    return warte == comm::Warteergebnis::Fertig;
}

// Normal end of an operation, also when a write found nothing to change; the failure paths go
// through WieAbbruch instead.
void frmparameter_modul::VorgangBeenden() {
    AktionenFreigeben();
    VorgangLaeuft = false;
}

}  // namespace parameter
