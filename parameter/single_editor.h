#pragma once
// Einzeleditor: the parameter editor of a single controller (hybrid, compact, Dravlon, STM32
// compact). The table, the keys, the value check, the six buttons and the value files are the
// same for all four; what differs is each controller's policy, given by the window classes
// that derive from this one: the image (bytes of KompaktWerte, or the words of HybridWerte
// seen as bytes, low byte first), its list, model folder and files, the pieces read and the
// pieces written, and the service mode around a write.
//
// Rules every controller keeps:
// - The machine copy follows the machine: a piece written is taken into it only when its write
//   was acknowledged; a file or the defaults make it unknown, so the next write sends it all.
// - A write shows (21, 6) only when every piece it had to send was acknowledged; a lost link or
//   command, or Abbruch before the last piece, shows (29, 6).
// - A row the write never sends takes no entry.
// - A write sends only bytes that came from the machine, a file or the defaults; a block read
//   in part (Abbruch) or cleared for want of defaults is refused with (29, 6).
// - A value is shown as (x - offset) x factor, x signed for the signed types, so what was typed
//   comes back as typed; a value that does not fit its row is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "parameter/parameter_editor.h"
#include "parameter/parameter_list_reader.h"

namespace parameter {

class Einzeleditor : public Parametereditor {
public:
    Einzeleditor(ui::App& app, shell::Anwendung& anwendung, const char* name);

    // The checksum byte of the block: Checksumme of KompaktWerte 0 .. CrcAnzahl - 1.
    std::uint8_t CrcParameter() const;
    bool StandardLoad() override;

    void Tabelle_Vorbereiten();
    void Tabellenkopf() override;
    void TabelleFuellen() override;
    void ReadMaschine_Click() override;
    void WriteMaschine_Click() override;

    int ListenZeilen = 0;  // complete records of the list

protected:
    // A stretch of the image exchanged with the machine in one request: image bytes
    // von .. von + anzahl - 1 at controller address `adresse`, with command `code`.
    struct Stueck {
        int von = 0;
        int anzahl = 0;
        std::int32_t adresse = 0;
        std::uint8_t code = 0;
    };
    // How a missing or short default file is answered.
    enum class Standardfehlt {
        Anlegen,  // (16, 6), then the built-in defaults go into the image and the file
        Leeren,   // (15, 6), the image and its validity cleared, the file left alone
    };

    // --- the controller's policy ---
    virtual int HilfeKontext() const = 0;
    // Activation: the machine type's settings (CrcAnzahl, lengths) before anything is loaded.
    virtual void TypEinrichten() {}
    // Per machine type: the model folder (below "maschinendaten\"), the files' extension and
    // the list's system path; an empty folder for a type without a model.
    struct Modelldateien {
        std::string ordner;
        std::string endung;
        std::string liste;
    };
    virtual Modelldateien Dateien() const = 0;
    // The list reader's call.
    virtual Leseauftrag Listenauftrag() const = 0;
    // A good list was read (the CAN library gets it).
    virtual void ListeGelesen() {}
    // While the CAN library carries the line: it reads the descriptions from this list itself.
    void CanListeUebergeben(const std::string& systemPfad);
    virtual bool Woerter() const { return false; }        // the word image HybridWerte
    virtual bool Mit32Bit() const { return false; }       // types 5 and 6 are 32-bit rows
    virtual int Pruefsummenzeile() const { return -1; }   // CrcAnzahl; -1: no checksum row
    virtual int LetzteZeile() const = 0;                  // rows 0..LetzteZeile are built
    virtual int Gitterzeilen() const = 0;                 // grid rows
    virtual ui::Twips Gitterrand() const { return 100; }  // grid height beyond 33 rows
    std::size_t Dateilaenge() const override = 0;         // bytes of a value or default file
    int Speicheranzahl() const override = 0;              // the count handed to the chooser
    virtual Standardfehlt BeiFehlendemStandard() const = 0;
    virtual void StandardwerteAnlegen() {}  // the built-in defaults into the image
    virtual int Leerlaenge() const { return static_cast<int>(Dateilaenge()); }  // cleared by Leeren
    virtual std::vector<Stueck> Lesestuecke() const = 0;
    virtual std::vector<Stueck> Schreibstuecke() const = 0;
    // Every piece goes out once anything changed (else only the pieces that differ).
    virtual bool AlleStueckeSenden() const { return false; }
    // The block read is sound (compact: its checksum byte).
    virtual bool GelesenStimmt() const { return true; }
    // Rows scaled by word 30 (hybrid).
    virtual bool Skaliert(int /*zeile*/) const { return false; }
    virtual std::string Einheit(int zeile) const;
    // The live counters a write covers (Dravlon, STM32 compact): read again just before the
    // first piece that holds them goes out, so the write carries what the controller counts.
    virtual std::optional<Stueck> Zaehlerstueck() const { return std::nullopt; }
    // Service mode, always after the questions were answered yes: before the comparison
    // (hybrid, compact, STM32 compact; false: the write stops with (29, 6)); before the first
    // piece sent (Dravlon: service mode, compact: the technician's prompt); after a write that
    // went through; after a write that was acknowledged (compact's second prompt).
    virtual bool ServiceVorVergleich(std::uint64_t /*start*/) { return true; }
    virtual void VorErstemStueck() {}
    virtual void ServiceNachSchreiben() {}
    virtual void NachErfolg() {}
    // Closing: the message box goes; STM32 compact also leaves service mode.
    void BeimSchliessen() override;
    // A prompt to the technician that only OK ends (HinweisOffen while it shows).
    void Hinweis(const std::string& text);

    // --- for the policies ---
    // The route's read and write codes: 5 and 11 while the CAN route is wanted, else 7 and 13.
    std::uint8_t Lesecode() const;
    std::uint8_t Schreibcode() const;
    std::uint8_t Byte(int i) const;
    void ByteSetzen(int i, std::uint8_t wert);
    std::uint8_t Maschinenbyte(int i) const;
    void MaschinenbyteSetzen(int i, std::uint8_t wert);

    void OnActivate() override;
    void Design() override;
    void Eingabe_Pruefen() override;
    // A row the file covers and a write sends (but the checksum row): its raw value, signed
    // for the signed types; a row scaled by word 30 its shown value, as its limits are.
    std::optional<double> Pruefwert(int zeile) const override;
    // Untergrenze .. max of the list.
    bool ImRahmen(int zeile, double roh) const override;
    bool Waehlbar(int zeile) const override;
    int Zeilengrenze() const override { return ListenZeilen; }
    bool ZeileAltMerken() const override { return true; }
    bool MinusErlaubt() const override { return true; }
    std::string& Anzeigetext(int zeile) override;
    std::string Beschreibung(int zeile) const override;
    void DateiUebernehmen(const std::vector<std::uint8_t>& bytes) override;

private:
    // --- values (single_editor_values.cpp) ---
    int Breite(int typ) const;  // bits of a row's value
    std::uint32_t Rohwert(int zeile) const;
    // The raw value, signed for types 2 and 4 and a signed 32-bit row.
    double VorzeichenRohwert(int zeile) const;
    // The list's minimum, signed for the signed types where the list writes it unsigned.
    double Untergrenze(int zeile) const;
    void RohwertSetzen(int zeile, std::uint32_t wert);
    std::optional<double> Anzeigewert(int zeile) const;
    // The row lies in a piece that the write sends.
    bool Schreibbar(int zeile) const;
    void RohSpalteSchreiben(int zeile);
    int Bildlaenge() const;  // image bytes

    // --- transfers (single_editor_transfer.cpp) ---
    bool Lesen(const Stueck& s);
    bool Schreiben(const Stueck& s);

    // Image bytes that came from the machine, a file or the defaults. A write sends no other
    // byte: a read that did not end (Abbruch, a lost link) or an image cleared for want of
    // defaults leaves bytes nobody may take for the machine's.
    void Belegen(int von, int anzahl);
    void BelegungVergessen();
    bool Belegt(const std::vector<Stueck>& stuecke) const;
    std::vector<bool> belegt_;
};

}  // namespace parameter
