#include "parameter/module_block_editor.h"

#include <algorithm>

#include "comm/checksum.h"
#include "parameter/value_file_names.h"
#include "parameter/value_files.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/unfinished_runs.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

Blockeditor::Blockeditor(ui::App& app, shell::Anwendung& anwendung, const char* formName)
    : frmparameter_modul(app, anwendung, formName) {}

std::uint8_t Blockeditor::CrcParameter(std::uint8_t modulnr, int byteanzahl) const {
    return parameter::BlockPruefsumme(p_, modulnr, byteanzahl);
}

std::uint8_t Blockeditor::BlockPruefsumme() const { return CrcParameter(ModulTyp(), CrcPosition); }

bool Blockeditor::Beschreibbar(int zeile) const {
    for (const Stueck& s : Schreibstuecke())
        if (zeile >= s.bild && zeile < s.bild + s.anzahl) return true;
    return false;
}

void Blockeditor::VorSchreiben() {
    // The head's checksum byte goes out as the machine checks it. A module's byte 32 is sent as
    // the image holds it (supervisor mode) or not at all.
    if (CrcPosition != kKopfPruefsummenbyte) return;
    const std::size_t m = ModulTyp();
    auto& werte = p_.abbilder.ParameterWerte;
    // A byte no write sends (the head's byte 0) stays in the machine as it is: the checksum must
    // be the one over the block the machine then holds, and the grid shows what it has.
    for (int i = 0; i < CrcPosition; ++i) {
        const std::size_t z = static_cast<std::size_t>(i);
        if (!Beschreibbar(i)) werte[z][m] = p_.abbilder.ParameterWerteMaschine[z][m];
    }
    werte[static_cast<std::size_t>(CrcPosition)][m] = BlockPruefsumme();
}

void Blockeditor::BlockUebernehmen(const std::vector<std::uint8_t>& bytes, int n) {
    const std::size_t m = ModulTyp();
    for (int i = 0; i < n; ++i) {
        const std::size_t z = static_cast<std::size_t>(i);
        p_.abbilder.ParameterWerte[z][m] = bytes[z];
        // A byte no write sends stays in the machine as the last read found it (the head's
        // byte 0, which its checksum covers).
        if (Beschreibbar(i)) p_.abbilder.ParameterWerteMaschine[z][m] = 0;
    }
    p_.abbilder.MaschinenkopieBekannt[m] = kFalsch;
}

bool Blockeditor::Melden(int index, bool rot, std::uint64_t start) {
    a_.Meldung().AufOkWarten(shell::Knopfart::Keine,
                             rot ? shell::Farbart::Hellrot : shell::Farbart::Keine, Text(index, 6),
                             [this, start] { return Beendet(start); });
    a_.Meldung().MeldungAusblenden();
    if (Beendet(start)) {
        Status("", kGrau);
        return false;
    }
    return true;
}

void Blockeditor::ReadMaschine_Click() {
    const std::optional<std::uint64_t> begonnen = MaschinenvorgangBeginnen("");
    if (!begonnen) return;
    const std::uint64_t start = *begonnen;
    Status(Text(23, 6), kGelb);
    AktionenSperren();

    const std::size_t m = ModulTyp();
    auto& werte = p_.abbilder.ParameterWerte;
    auto& kopie = p_.abbilder.ParameterWerteMaschine;
    // The bytes as received: the checksum is compared with what the machine holds.
    std::vector<int> empfangen(werte.size(), -1);
    bool fertig = true;
    for (const Stueck& s : Lesestuecke()) {
        // A close or Abbruch during a piece ends the read there: no further piece goes out.
        if (!Lesen(s.code, s.adresse, s.anzahl) || Beendet(start)) {
            fertig = false;
            break;
        }
        // Only a block whose answer arrived goes into the image.
        for (std::int32_t i = 0; i < s.anzahl; ++i) {
            const std::uint8_t b = p_.postfach.LeseDaten[static_cast<std::size_t>(i)];
            if (s.worte >= 0) {
                if (i % 2 == 1) {
                    const std::size_t w = static_cast<std::size_t>(s.worte + i / 2);
                    p_.abbilder.HybridWerte[w] =
                        p_.postfach.LeseDaten[static_cast<std::size_t>(i - 1)] + 256 * b;
                    p_.abbilder.HybridWerteMaschine[w] = p_.abbilder.HybridWerte[w];
                }
                continue;
            }
            const std::size_t z = static_cast<std::size_t>(s.bild + i);
            if (z >= werte.size()) break;
            werte[z][m] = b;
            kopie[z][m] = b;
            empfangen[z] = b;
        }
    }
    if (LesenGescheitert(fertig, start)) return;
    p_.abbilder.MaschinenkopieBekannt[m] = kWahr;
    DateiwerteVergessen();
    const bool falsch =
        PruefsummeLesen() && empfangen[static_cast<std::size_t>(CrcPosition)] != BlockPruefsumme();
    TabelleFuellen();
    LeseergebnisMelden(falsch, start);
}

void Blockeditor::WriteMaschine_Click() {
    const std::optional<std::uint64_t> begonnen = MaschinenvorgangBeginnen(Text(29, 6));
    if (!begonnen) return;
    const std::uint64_t start = *begonnen;
    AktionenSperren();
    if (p_.postfach.KommAbbruch == 1) {
        // The link went while service mode was asked for: nothing was written.
        Status(Text(29, 6), kHellrot);
        WieAbbruch();
        return;
    }
    if (!SchreibenFreigegeben(start)) return;

    const std::size_t m = ModulTyp();
    auto& werte = p_.abbilder.ParameterWerte;
    auto& kopie = p_.abbilder.ParameterWerteMaschine;
    VorSchreiben();
    const std::vector<Stueck> stuecke = Schreibstuecke();
    // Only the bytes the pieces carry are compared, sent and taken into the copy.
    bool anders = !Gesetzt(p_.abbilder.MaschinenkopieBekannt[m]);
    for (const Stueck& s : stuecke)
        for (std::int32_t i = 0; i < s.anzahl && !anders; ++i) {
            const std::size_t z = static_cast<std::size_t>(s.bild + i);
            anders = werte[z][m] != kopie[z][m];
        }
    bool geschrieben = true;
    std::optional<shell::Schreiblaufwache> lauf;
    if (!anders) {
        Status(Text(22, 6), kHellrot);
    } else {
        Status(Text(24, 6), kGelb);
        lauf.emplace(a_.Laeufe(), Schreiblauf(static_cast<int>(stuecke.size())));
        int teil = 0;
        for (const Stueck& s : stuecke) {
            lauf->Teil(++teil);
            std::vector<std::uint8_t> daten;
            for (std::int32_t i = 0; i < s.anzahl; ++i)
                daten.push_back(werte[static_cast<std::size_t>(s.bild + i)][m]);
            if (!Schreiben(s.code, s.modul, s.adresse, daten)) {
                geschrieben = false;
                break;
            }
            for (std::int32_t i = 0; i < s.anzahl; ++i)
                kopie[static_cast<std::size_t>(s.bild + i)][m] = daten[static_cast<std::size_t>(i)];
        }
        if (geschrieben) p_.abbilder.MaschinenkopieBekannt[m] = kWahr;
    }
    if (geschrieben && !Beendet(start)) geschrieben = Nachschreiben();
    if (geschrieben && anders) DateiwerteVergessen();
    if (geschrieben && lauf) lauf->Vollstaendig();
    if (!geschrieben) {
        // Not every piece arrived: said so, also when the window was cancelled meanwhile. Cut
        // by the line, the block is incomplete or the last piece may have arrived.
        const bool geschnitten = lauf && lauf->Geschnitten();
        Status(geschnitten ? lauf->Folge() : Text(29, 6), kHellrot);
        WieAbbruch();
        OhneMaschineMelden();
        return;
    }
    if (Beendet(start)) {
        Status("", kGrau);
        WieAbbruch();
        return;
    }
    if (anders) Status(Text(21, 6), kHellgruen);
    TabelleFuellen();
    VorgangBeenden();
}

bool Blockeditor::WertdateiUebernehmen(const std::string& pfad, std::uint64_t start) {
    const int n = CrcPosition + 1;
    const Wertdateilesung lesung =
        pfad.empty() ? Wertdateilesung{} : WertdateiLesen(a_, pfad, static_cast<std::size_t>(n));
    if (lesung.stand != Wertdateistand::Gelesen) {
        // A short or missing file stays as it is, and so does the image.
        return Melden(15, true, start);
    }
    const std::span<const std::uint8_t> block(lesung.bytes.data(),
                                              static_cast<std::size_t>(CrcPosition));
    if (comm::PruefsummeUeber(block) != lesung.bytes[static_cast<std::size_t>(CrcPosition)]) {
        // The image, its copy and its validity stay as they were.
        Status(Text(17, 6), kHellrot);
        return Melden(17, true, start);
    }
    BlockUebernehmen(lesung.bytes, n);
    DateiwerteNotieren();
    Status(Text(25, 6), kHellgruen);
    TabelleFuellen();
    p_.abbilder.ParameterGueltig[ModulTyp()] = kWahr;
    dateiGesperrt_ = false;
    return DateiwerteMelden(start);
}

std::uint64_t Blockeditor::StandardBeginnen() {
    VorgangLaeuft = true;
    StandardUebernommen = true;
    Abgebrochen = false;
    // A closing of an earlier opening does not end this load (its waits count closings).
    Schliessen = false;
    return Schliessungen();
}

void Blockeditor::StandardPruefen(std::uint64_t start) {
    if (BlockPruefsumme() !=
        p_.abbilder.ParameterWerte[static_cast<std::size_t>(CrcPosition)][ModulTyp()]) {
        Status(Text(17, 6), kHellrot);
        (void)Melden(17, true, start);
        return;
    }
    Status(Text(20, 6), kHellgruen);
    VorgangLaeuft = false;
}

}  // namespace parameter
