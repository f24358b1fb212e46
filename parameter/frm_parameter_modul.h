#pragma once
// frmparameter_modul: the parameter editor of the standard family. It shows one module's block
// as an 11-column table from the module's list and the value image, checks typed values against
// their limits, reads and writes the block through the mailbox, reads and writes value files
// through the chooser and takes over the module kind's defaults.
//
// The selection (frmparameter_auswahl) has read the list and chosen ModulTyp; it shows this
// window and each opening creates it afresh (closing unloads it).
//
// The wait for service mode ends at once on Abbruch or closing.
#include <cstdint>
#include <optional>
#include <string>

#include "parameter/parameter_editor.h"

namespace parameter {

class frmparameter_modul final : public Parametereditor {
public:
    frmparameter_modul(ui::App& app, shell::Anwendung& anwendung);

    // --- public members ---
    std::uint8_t CrcParameter(std::uint8_t modulTyp) const;
    // Loads the module kind's default file (writing the built-in defaults into a short or
    // missing one first); sets ModellOrdner, Rootpfad and Dateiendung.
    bool StandardLoad() override;
    // Dateiendung from ModulTyp, and Rootpfad from ModellOrdner.
    void ModultypDefine();

    // --- the table ---
    void Tabelle_Vorbereiten();
    void Tabellenkopf() override;
    void TabelleFuellen() override;

    void ReadMaschine_Click() override;
    void WriteMaschine_Click() override;

    std::int16_t LetzteZeile = 32;
    // Grid repaints: each switch of the grid's drawing from off to on (the benchmark reads it).
    std::int64_t Neuzeichnungen = 0;

protected:
    void Design() override;
    void OnActivate() override;

    void Eingabe_Pruefen() override;
    bool Waehlbar(int parameterZeile) const override;
    int Zeilengrenze() const override { return 32; }
    std::string& Anzeigetext(int parameterZeile) override;
    std::string Beschreibung(int parameterZeile) const override;
    std::size_t Dateilaenge() const override { return 32; }
    void DateiUebernehmen(const std::vector<std::uint8_t>& bytes) override;
    void RahmenZurueck() override;

private:
    // --- editing (frm_parameter_modul_edit.cpp) ---
    void Kopf_Flagbits(int zeile);
    // Column 8 of grid row `gridZeile` from the byte of parameter row gridZeile - 1.
    void RohSpalteSchreiben(int gridZeile);

    // --- the fill's pieces (frm_parameter_modul_table.cpp) ---
    bool Sonderzeilen() const;
    double Faktor(int zeile) const;
    std::string Regional(double wert) const;
    void ZeichnenAus();
    void ZeichnenEin();

    // --- transfers (frm_parameter_modul_transfer.cpp) ---
    // Steps 1..3 of a machine transfer; false when it is not to go on (nothing or cancelled).
    bool ServicemodusHolen(std::uint64_t start);
    // The common start of a machine read or write: nothing while one runs, in the offline test
    // mode or for the service module; else the close count it began at, once service mode is on.
    std::optional<std::uint64_t> MaschinenvorgangBeginnen();
    // Posts a read and waits for its end; true when the answer arrived.
    bool Lesen(std::uint8_t code, std::int32_t adresse, std::int32_t anzahl);
};

}  // namespace parameter
