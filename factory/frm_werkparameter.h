#pragma once
// frmWerkparameter: the factory-parameter window of the standard controller (machine types
// 0..3). It handles bus addresses 0..6 and 9 where a module answered (7 and 8 never), each
// with a 32-byte file: a module's bytes 0..31, the head CPU's 32 table rows converted from and
// to its 21 bytes at address 4. A module is read with its checksum byte and written without
// it; a drive module of variant 2 files as "atrac" and gets byte 7 = byte 6 before a write.
#include "factory/factory_window.h"

namespace factory {

class frmWerkparameter final : public Werkparameterfenster {
public:
    frmWerkparameter(ui::App& app, shell::Anwendung& anwendung);

protected:
    bool TypPasst(int maschinentyp) const override;
    std::string ModellOrdner(int typ) const override;
    std::vector<Werkmodul> Module(Befehl befehl) const override;
    platform::Bytes DateiInhalt(const Werkmodul& m) override;
    void DateiUebernehmen(const Werkmodul& m, const platform::Bytes& bytes) override;
    bool ModulblockLesen(const Werkmodul& m) override;
    bool ArchivDateiWrite(const Werkmodul& m) override;
};

}  // namespace factory
