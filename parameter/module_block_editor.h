#pragma once
// The editor of a module block with its checksum byte, as the STM32 head and the hybrid-module
// families keep it: the head's 264 bytes (checksum at 263) and a bus module's 33 bytes
// (checksum at 32), more in supervisor mode. It is the standard editor with these policies:
// the read and write pieces come from the family, a block is taken into the image only from a
// read that ended with its answer, the machine copy follows each acknowledged piece, a write
// compares and sends only the bytes its pieces carry, and a value file is checked before it
// replaces anything.
#include <cstdint>
#include <vector>

#include "parameter/frm_parameter_modul.h"

namespace parameter {

class Blockeditor : public frmparameter_modul {
public:
    using frmparameter_modul::CrcParameter;
    // The checksum over image bytes 0..byteanzahl-1 of module type `modulnr`.
    std::uint8_t CrcParameter(std::uint8_t modulnr, int byteanzahl) const;

    void ReadMaschine_Click() override;
    void WriteMaschine_Click() override;

    // 263 for the head, 32 for a module: the bytes the checksum covers and its own row.
    std::int16_t CrcPosition = 32;
    static constexpr std::int16_t kKopfPruefsummenbyte = 263;

    // One request of a transfer.
    struct Stueck {
        std::uint8_t code = 0;     // command
        std::int32_t adresse = 0;  // machine address
        std::int32_t anzahl = 0;   // bytes
        std::int32_t bild = 0;     // image row of its first byte
        std::int32_t worte = -1;   // a read of words: the first word of HybridWerte, else -1
        std::uint8_t modul = 0;    // the module addressed
    };
    // The bytes of a full piece.
    static constexpr std::int32_t kStueck = 64;
    virtual std::vector<Stueck> Lesestuecke() const = 0;
    virtual std::vector<Stueck> Schreibstuecke() const = 0;

protected:
    Blockeditor(ui::App& app, shell::Anwendung& anwendung, const char* formName);

    // The read compares the checksum byte as received (the STM32 head's read does not).
    virtual bool PruefsummeLesen() const { return true; }
    // Before the bytes of a write are compared: the head renews its checksum byte, a module
    // leaves byte 32 as it is.
    virtual void VorSchreiben();
    // After the write: a follow-up of the module kind; false when it was not acknowledged.
    virtual bool Nachschreiben() { return true; }

    // The grid row of the last image row.
    int Zeilengrenze() const override { return LetzteZeile + 1; }
    int PruefsummenZeile() const override { return CrcPosition; }
    std::uint8_t BlockPruefsumme() const override;
    bool Beschreibbar(int zeile) const override;
    int Speicheranzahl() const override { return CrcPosition; }
    // A value file of CrcPosition + 1 bytes whose checksum is right replaces the image.
    bool WertdateiUebernehmen(const std::string& pfad, std::uint64_t start) override;
    // The start of StandardLoad: the close count it began at.
    std::uint64_t StandardBeginnen();
    // The end of StandardLoad: the checksum of the loaded block, (17, 6) or (20, 6).
    void StandardPruefen(std::uint64_t start);

    // The defaults' common end: bytes 0..n-1 of `bytes` into the image, the machine copy
    // unknown.
    void BlockUebernehmen(const std::vector<std::uint8_t>& bytes, int n);
    // A message box with a text, waited for; false when the window closed or Abbruch came.
    bool Melden(int index, bool rot, std::uint64_t start);
};

}  // namespace parameter
