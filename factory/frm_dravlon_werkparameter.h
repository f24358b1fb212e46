#pragma once
// dravlonWerkparameter: the Dravlon compact controller (machine types 30..35). The head block
// is 128 bytes at addresses 16..143, read in one request and written in fixed segments that
// skip the bytes the machine keeps for itself (the last only over the CAN route). Type 35 adds
// its charger (node 2): 32 bytes from 16 and its checksum byte, filed as 33 bytes whose last
// byte must match. Loading enters service mode (the charger's node again before it); archiving
// does not, but leaves a service mode it finds. A run that asked for service mode leaves it
// however it ended, also when the controller had not yet reported it.
#include "factory/single_block_window.h"

namespace factory {

class dravlonWerkparameter final : public Einzelblockfenster {
public:
    dravlonWerkparameter(ui::App& app, shell::Anwendung& anwendung);

    // A head segment: first address and byte count.
    struct Segment {
        std::int32_t adresse;
        std::int32_t anzahl;
    };
    // The segments a write of the head sends, in order, for a type and route.
    static std::vector<Segment> Kopfsegmente(int typ, bool can);

protected:
    bool TypPasst(int maschinentyp) const override;
    void NachPruefung() override;
    int Hilfekontext() const override { return 560; }
    std::size_t Blocklaenge() const override;
    std::vector<Werkmodul> Module(Befehl befehl) const override;
    platform::Bytes DateiInhalt(const Werkmodul& m) override;
    void DateiUebernehmen(const Werkmodul& m, const platform::Bytes& bytes) override;
    bool ModulblockLesen(const Werkmodul& m) override;
    bool ArchivDateiWrite(const Werkmodul& m) override;
    bool ServicemodusBetreten(bool archivieren) override;
    void ServicemodusVerlassen() override;
    void VorModul(const Werkmodul& m, bool archivieren) override;

private:
    bool serviceAngefordert_ = false;
};

}  // namespace factory
