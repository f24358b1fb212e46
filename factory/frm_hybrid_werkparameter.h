#pragma once
// hybridWerkparameter: the hybrid controller (machine types 10..12). Its block is 78 words at
// address 16 of the head node, read with 25 and written with 27, filed as 156 bytes, low byte
// first. Service mode only with a head software above 18; with an older head the reads and
// writes go out without it.
#include "factory/single_block_window.h"

namespace factory {

class hybridWerkparameter final : public Einzelblockfenster {
public:
    hybridWerkparameter(ui::App& app, shell::Anwendung& anwendung);

protected:
    bool TypPasst(int maschinentyp) const override;
    void NachPruefung() override;
    std::size_t Blocklaenge() const override;
    platform::Bytes DateiInhalt(const Werkmodul& m) override;
    void DateiUebernehmen(const Werkmodul& m, const platform::Bytes& bytes) override;
    bool ModulblockLesen(const Werkmodul& m) override;
    bool ArchivDateiWrite(const Werkmodul& m) override;
    bool ServicemodusBetreten(bool archivieren) override;
    void ServicemodusVerlassen() override;
};

}  // namespace factory
