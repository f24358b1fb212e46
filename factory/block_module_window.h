#pragma once
// The factory-parameter window of a family whose modules keep a block with its checksum byte:
// the STM32 head and the hybrid module. A block of L data bytes and its checksum byte at L lies
// in the module's column of ParameterWerte; the head's (L 263) moves in chunks of at most 64
// bytes with 16-bit addresses (read 5, write 11), a module's (L 32) in one chunk with 8-bit
// addresses (read 7, write 13). A block from the machine passes when its checksum byte matches;
// a factory file must match as well; an archive file whose byte does not match is named and goes
// only on the technician's yes, and is then sent as read.
//
// A write sends bytes k .. L - 1 - k + extra in chunks, k = 1 for the head (byte 0 is never
// written) and 0 for a module; the family gives `extra`: 0 leaves the head's last data byte and a
// module's checksum byte unsent, 1 sends them.
#include "factory/factory_window.h"

namespace factory {

inline constexpr std::size_t kKopfDaten = 263;
inline constexpr std::size_t kModulDaten = 32;

class Blockmodulfenster : public Werkparameterfenster {
public:
    // A chunk of a transfer: first byte and count.
    struct Stueck {
        std::size_t von;
        std::size_t anzahl;
    };
    // The chunks that write a block of L data bytes.
    static std::vector<Stueck> Schreibstuecke(std::size_t l, bool kopf, std::size_t extra);
    // The chunks that read n bytes.
    static std::vector<Stueck> Lesestuecke(std::size_t n);

protected:
    Blockmodulfenster(ui::App& app, shell::Anwendung& anwendung, const char* name,
                      std::size_t schreibExtra);

    // A module of the run: the head or a module, its file form by the command.
    static Werkmodul Blockmodul(std::uint8_t adresse, std::string name, std::string endung,
                                bool kopf, Befehl befehl, std::size_t laenge = kModulDaten);

    platform::Bytes DateiInhalt(const Werkmodul& m) override;
    void DateiUebernehmen(const Werkmodul& m, const platform::Bytes& bytes) override;
    bool ModulblockLesen(const Werkmodul& m) override;
    bool ArchivDateiWrite(const Werkmodul& m) override;

private:
    std::size_t schreibExtra_;
};

}  // namespace factory
