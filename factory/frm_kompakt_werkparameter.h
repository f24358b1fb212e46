#pragma once
// kompaktWerkparameter: the compact controller (machine types 20 and 21). Its block is 32
// (type 20) or 42 (type 21) bytes at address 16 of the head node, read with 7 and written with
// 13. KompaktServiceModusEin waits for its own write; a head at software 32 or below works
// without service mode.
#include "factory/single_block_window.h"

namespace factory {

class kompaktWerkparameter final : public Einzelblockfenster {
public:
    kompaktWerkparameter(ui::App& app, shell::Anwendung& anwendung);

protected:
    bool TypPasst(int maschinentyp) const override;
    void NachPruefung() override;
    std::size_t Blocklaenge() const override;
    bool ModulblockLesen(const Werkmodul& m) override;
    bool ArchivDateiWrite(const Werkmodul& m) override;
    bool ServicemodusBetreten(bool archivieren) override;
    void ServicemodusVerlassen() override;
};

}  // namespace factory
