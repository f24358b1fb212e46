#pragma once
// M_Hybridmodul_Werkparameter: the hybrid-module machine (type 50): the head at bus address 0
// and the modules at 1..12, one model folder. The head is written up to its last data byte and
// a module together with its checksum byte. A drive's archive takes "atrac" by its own variant;
// the factory files do not. The two chargers share the factory file "lad"; the second one's
// archive file is "lad2".
#include "factory/block_module_window.h"

namespace factory {

class M_Hybridmodul_Werkparameter final : public Blockmodulfenster {
public:
    M_Hybridmodul_Werkparameter(ui::App& app, shell::Anwendung& anwendung);

protected:
    bool TypPasst(int maschinentyp) const override { return maschinentyp == 50; }
    std::string ModellOrdner(int typ) const override;
    std::vector<Werkmodul> Module(Befehl befehl) const override;
};

}  // namespace factory
