#pragma once
// The factory-parameter window of a single controller: the head node's parameter block at
// address 16 (the Dravlon type 35 adds its charger), one model folder and file code per machine
// type. A family gives its types, block and requests; the head block lives in KompaktWerte
// unless the family keeps it elsewhere (the hybrid's words).
#include <span>

#include "factory/factory_window.h"

namespace factory {

// A machine type's model folder below MaschinendatenPfad and the extension of its files.
struct Blockmodell {
    int typ;
    const char* ordner;
    const char* code;
};

class Einzelblockfenster : public Werkparameterfenster {
protected:
    Einzelblockfenster(ui::App& app, shell::Anwendung& anwendung, const char* name,
                       std::span<const Blockmodell> modelle, int nameText);

    // The head's bytes, and the head as the run's module.
    virtual std::size_t Blocklaenge() const = 0;
    Werkmodul Kopf() const;
    const Blockmodell* Modell(int typ) const;

    std::string ModellOrdner(int typ) const override;
    std::vector<Werkmodul> Module(Befehl /*befehl*/) const override { return {Kopf()}; }
    platform::Bytes DateiInhalt(const Werkmodul& m) override;
    void DateiUebernehmen(const Werkmodul& m, const platform::Bytes& bytes) override;

    // Reads or writes KompaktWerte from `von` on in one request.
    bool KompaktLesen(std::uint8_t code, std::size_t von, std::size_t anzahl);
    bool KompaktSchreiben(std::uint8_t code, std::size_t von, std::size_t anzahl);

    static constexpr std::int32_t kBlockAdresse = 16;

private:
    std::span<const Blockmodell> modelle_;
    int nameText_;
};

}  // namespace factory
