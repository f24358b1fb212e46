/*
 * Handles a controller whose parameters form one block at the head node. KompaktWerte is the
 * shared buffer: the chunked reads fill it, the file methods copy it out and in, and the chunked
 * writes send from it. The model row of the machine type supplies folder and file code.
 */
#include "factory/single_block_window.h"

#include "state/programm.h"

namespace factory {

Einzelblockfenster::Einzelblockfenster(ui::App& app, shell::Anwendung& anwendung, const char* name,
                                       std::span<const Blockmodell> modelle, int nameText)
    : Werkparameterfenster(app, anwendung, name), modelle_(modelle), nameText_(nameText) {}

const Blockmodell* Einzelblockfenster::Modell(int typ) const {
    for (const Blockmodell& m : modelle_)
        if (m.typ == typ) return &m;
    return nullptr;
}

std::string Einzelblockfenster::ModellOrdner(int typ) const {
    const Blockmodell* m = Modell(typ);
    return m ? m->ordner : "";
}

// The model comes from the type of the current run, and the size from the family's Blocklaenge. A
// type without a row gets an empty file code.
Werkmodul Einzelblockfenster::Kopf() const {
    const Blockmodell* m = Modell(Lauf().typ);
    return {P().module.KopfAdresse, Text(nameText_, 2) + " ", m ? m->code : "", {Blocklaenge()}};
}

platform::Bytes Einzelblockfenster::DateiInhalt(const Werkmodul& m) {
    const auto& werte = P().abbilder.KompaktWerte;
    return platform::Bytes(werte.begin(),
                           werte.begin() + static_cast<std::ptrdiff_t>(m.form.groesse));
}

// Copies whatever length it is given, so the bytes must fit into KompaktWerte.
void Einzelblockfenster::DateiUebernehmen(const Werkmodul& /*m*/, const platform::Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), P().abbilder.KompaktWerte.begin());
}

// The offset counts within the block: von = 64 asks for address 80 and stores from index 64, while
// the reply itself starts at index 0 of LeseDaten. A failed request leaves this part of the buffer
// unchanged.
bool Einzelblockfenster::KompaktLesen(std::uint8_t code, std::size_t von, std::size_t anzahl) {
    state::Programm& p = P();
    if (!Lesen(code, p.module.KopfAdresse, kBlockAdresse + static_cast<std::int32_t>(von),
               static_cast<std::int32_t>(anzahl))) {
        return false;
    }
    std::copy_n(p.postfach.LeseDaten.begin(), anzahl,
                p.abbilder.KompaktWerte.begin() + static_cast<std::ptrdiff_t>(von));
    return true;
}

// Mirrors KompaktLesen: the same offset selects the source bytes and the target address.
bool Einzelblockfenster::KompaktSchreiben(std::uint8_t code, std::size_t von, std::size_t anzahl) {
    state::Programm& p = P();
    const auto anfang = p.abbilder.KompaktWerte.begin() + static_cast<std::ptrdiff_t>(von);
    return Schreiben(code, p.module.KopfAdresse, kBlockAdresse + static_cast<std::int32_t>(von),
                     platform::Bytes(anfang, anfang + static_cast<std::ptrdiff_t>(anzahl)));
}

}  // namespace factory
