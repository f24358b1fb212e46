/*
 * Moves a module's block between file bytes, the program's image and the machine. The image
 * ParameterWerte sits in the middle: its row is the byte's offset, its column the module's bus
 * address. Loading takes file bytes through DateiUebernehmen to ArchivDateiWrite, archiving goes
 * from ModulblockLesen to DateiInhalt. The chunk functions only work out offsets, and the
 * transfers walk their lists.
 */
#include "factory/block_module_window.h"

#include "comm/command_codes.h"
#include "parameter/value_file_names.h"
#include "state/programm.h"

namespace factory {

using namespace state;

namespace {

constexpr std::size_t kBlockStueck = 64;

// The length is the only mark of a head, so no other module may have 263 data bytes.
bool IstKopf(const Werkmodul& m) { return m.laenge == kKopfDaten; }

}  // namespace

Blockmodulfenster::Blockmodulfenster(ui::App& app, shell::Anwendung& anwendung, const char* name,
                                     std::size_t schreibExtra)
    : Werkparameterfenster(app, anwendung, name), schreibExtra_(schreibExtra) {}

std::vector<Blockmodulfenster::Stueck> Blockmodulfenster::Schreibstuecke(std::size_t l, bool kopf,
                                                                         std::size_t extra) {
    const std::size_t k = kopf ? 1 : 0;
    std::vector<Stueck> stuecke;
    std::size_t von = k;
    std::size_t anzahl = 0;
    // von and anzahl still describe the previous chunk here. For the head with extra 0, chunks of
    // 64 start at 1, 65, 129 and 193, then 257 gets 263 - 257 - 1 = 5 and ends at byte 261; extra
    // 1 makes that 6. A module of 32 gets {0, 32} or {0, 33}.
    while (k + von + anzahl + 1 + k < l) {
        von += anzahl;
        anzahl = l - von >= kBlockStueck ? kBlockStueck : l - von - k + extra;
        stuecke.push_back({von, anzahl});
    }
    return stuecke;
}

std::vector<Blockmodulfenster::Stueck> Blockmodulfenster::Lesestuecke(std::size_t n) {
    std::vector<Stueck> stuecke;
    // 264 bytes give four chunks of 64 and a last one of 8; n = 0 gives none.
    for (std::size_t von = 0; von < n; von += kBlockStueck)
        stuecke.push_back({von, std::min(kBlockStueck, n - von)});
    return stuecke;
}

Werkmodul Blockmodulfenster::Blockmodul(std::uint8_t adresse, std::string name, std::string endung,
                                        bool kopf, Befehl befehl, std::size_t laenge) {
    // For the head laenge is ignored. The file is one byte longer than the data, 264 or by default
    // 33.
    const std::size_t l = kopf ? kKopfDaten : laenge;
    return {adresse,
            std::move(name),
            std::move(endung),
            {l + 1, befehl == Befehl::Werkseinstellungen ? Pruefsummenbyte::Verlangt
                                                         : Pruefsummenbyte::Gefragt},
            l};
}

platform::Bytes Blockmodulfenster::DateiInhalt(const Werkmodul& m) {
    platform::Bytes bytes(m.form.groesse);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = P().abbilder.ParameterWerte[i][m.adresse];
    return bytes;
}

void Blockmodulfenster::DateiUebernehmen(const Werkmodul& m, const platform::Bytes& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        P().abbilder.ParameterWerte[i][m.adresse] = bytes[i];
}

bool Blockmodulfenster::ModulblockLesen(const Werkmodul& m) {
    Programm& p = P();
    const bool kopf = IstKopf(m);
    const std::size_t n = m.form.groesse;
    const std::vector<Stueck> stuecke = kopf ? Lesestuecke(n) : std::vector<Stueck>{{0, n}};
    for (const Stueck& s : stuecke) {
        const std::uint8_t code = kopf ? comm::KommandoLesen16Anfrage : comm::KommandoLesenAnfrage;
        if (!Lesen(code, m.adresse, static_cast<std::int32_t>(s.von),
                   static_cast<std::int32_t>(s.anzahl))) {
            return false;
        }
        // LeseDaten holds each chunk from index 0, so it is copied out before the next read.
        // Chunks already copied stay in the image if a later read fails.
        for (std::size_t i = 0; i < s.anzahl; ++i)
            p.abbilder.ParameterWerte[s.von + i][m.adresse] = p.postfach.LeseDaten[i];
    }
    const std::size_t l = n - 1;
    return parameter::BlockPruefsumme(p, m.adresse, static_cast<int>(l)) ==
           p.abbilder.ParameterWerte[l][m.adresse];
}

bool Blockmodulfenster::ArchivDateiWrite(const Werkmodul& m) {
    Programm& p = P();
    if (Gesetzt(p.verbindung.OfflineTestmode)) return true;
    const bool kopf = IstKopf(m);
    const std::uint8_t code =
        kopf ? comm::KommandoSchreiben16Anfrage : comm::KommandoSchreibenAnfrage;
    for (const Stueck& s : Schreibstuecke(m.laenge, kopf, schreibExtra_)) {
        platform::Bytes daten(s.anzahl);
        for (std::size_t i = 0; i < s.anzahl; ++i)
            daten[i] = p.abbilder.ParameterWerte[s.von + i][m.adresse];
        // The first chunk not acknowledged ends the write; the chunks before it have already gone
        // out.
        if (!Schreiben(code, m.adresse, static_cast<std::int32_t>(s.von), daten)) return false;
    }
    return true;
}

}  // namespace factory
