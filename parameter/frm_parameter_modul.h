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
//
// The editors of the other module families (STM32 head, hybrid module) are this window with
// their own policies: they override the virtual members below, the table, keys, cursor, value
// check, buttons and files stay this window's.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "parameter/parameter_editor.h"

namespace parameter {

// The module type of the head's operating values.
inline constexpr std::uint8_t kBetriebswerte = 20;

class frmparameter_modul : public Parametereditor {
public:
    frmparameter_modul(ui::App& app, shell::Anwendung& anwendung);

    // --- public members ---
    std::uint8_t CrcParameter(std::uint8_t modulTyp) const;
    // Loads the module kind's default file (writing the built-in defaults into a short or
    // missing one first); sets ModellOrdner, Rootpfad and Dateiendung. False when the family's
    // load took no defaults into the image.
    bool StandardLoad() final;
    // The family's load (StandardUebernommen false when it took no defaults).
    virtual void StandardLaden();
    // Dateiendung from ModulTyp, and Rootpfad from ModellOrdner.
    virtual void ModultypDefine();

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
    // For the editors built on this one: their own form name.
    frmparameter_modul(ui::App& app, shell::Anwendung& anwendung, const char* formName);

    void Design() override;
    void OnActivate() override;

    void Eingabe_Pruefen() override;
    // The raw value (signed for types 2 and 4) of a row that a file sets (rows 0 ..
    // Speicheranzahl() - 1 but the checksum row) and a write sends.
    std::optional<double> Pruefwert(int parameterZeile) const override;
    // Min .. max of the list; the asynchronous drive's rows 0..2 their raw limits.
    bool ImRahmen(int parameterZeile, double roh) const override;
    bool Waehlbar(int parameterZeile) const override;
    bool Anfangszeile(int parameterZeile) const override {
        return Waehlbar(parameterZeile) && Gesendet(parameterZeile);
    }
    int Zeilengrenze() const override { return 32; }
    std::string& Anzeigetext(int parameterZeile) override;
    std::string Beschreibung(int parameterZeile) const override;
    std::size_t Dateilaenge() const override { return 32; }
    void DateiUebernehmen(const std::vector<std::uint8_t>& bytes) override;
    // Shows the selection again when the editor closes.
    void RahmenZurueck() override;

    // --- policies of the module families ---
    // LetzteZeile at the first activation.
    virtual std::int16_t ZeilenBestimmen() const;
    // The module kind has no parameters: machine transfers are refused with (45, 6).
    virtual bool OhneParameter() const;
    // Asks the machine for service mode (no waiting).
    virtual void ServiceModusAnfordern();
    // Rows 0, 1, 2, 27 and 28 of the asynchronous drive: in the value check and in the fill.
    virtual bool Sonderzeilen() const;
    // The raw limits of the asynchronous drive's rows 0..2.
    struct Rohgrenzen {
        double unten, oben;
    };
    static constexpr Rohgrenzen SonderRohgrenzen(int zeile) {
        return zeile == 2 ? Rohgrenzen{6, 40} : Rohgrenzen{5, 200};
    }
    virtual bool SonderAnzeige() const { return Sonderzeilen(); }
    // The limits of the asynchronous drive's rows 0..2 in list units: the list's own limits
    // narrowed to what image byte 25 allows. Computed afresh from the list every time, so that
    // they follow byte 25 both ways (the list's limits themselves are never changed).
    struct Listengrenzen {
        std::int32_t min, max;
    };
    Listengrenzen SonderListengrenzen(int zeile) const;
    // The image row of the block's checksum byte; -1 for a block without one.
    virtual int PruefsummenZeile() const;
    virtual std::uint8_t BlockPruefsumme() const;
    // The shown value of a row (not a special row) from the image.
    virtual double AnzeigeWert(int zeile) const;
    // The raw value of a row from the image, signed for types 2 and 4 (a word over two rows).
    double VorzeichenRohwert(int zeile) const;
    // The shown limit of a row from a raw limit.
    virtual double GrenzeAnzeige(int zeile, double roh) const;
    // The raw value of a typed number (not a special row), before rounding.
    virtual double RohAusEingabe(int zeile, double eingabe) const;
    // A write sends the bytes of this row; rows no write sends take no entry.
    virtual bool Beschreibbar(int /*zeile*/) const { return true; }
    // A write sends every byte of this row (both of a 16-bit row).
    bool Gesendet(int parameterZeile) const;
    // Column 8 of a row.
    virtual std::string RohText(int zeile) const;
    // After an accepted entry of a row.
    virtual void Angenommen(int zeile);

    // --- shared steps for the editors built on this one ---
    // Steps of a write before anything is sent: the buttons locked, an open entry taken over,
    // the questions (41, 6) and (42, 6). False when nothing is to be written (the window
    // already says why).
    bool SchreibenFreigegeben(std::uint64_t start) { return SchreibenBeginnen(start); }
    // Posts a write and waits for its end; true when it was acknowledged.
    bool Schreiben(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                   std::span<const std::uint8_t> daten);
    // The end of a machine transfer: the buttons as after a read.
    void VorgangBeenden();
    // The end of a machine read: (17, 6) in the status line and a box when the checksum the
    // machine sent differs, else (18, 6) and the values count as valid.
    void LeseergebnisMelden(bool pruefsummeFalsch, std::uint64_t start);
    // A machine read ended without its result (cancelled, closed or the link lost): the
    // buttons come back; true then.
    bool LesenGescheitert(bool fertig, std::uint64_t start);
    // StandardLaden took defaults into the image (ReadStandard then reports them).
    bool StandardUebernommen = true;

    // --- editing (frm_parameter_modul_edit.cpp) ---
    void Kopf_Flagbits(int zeile);
    // Column 8 of grid row `gridZeile` from the byte of parameter row gridZeile - 1.
    void RohSpalteSchreiben(int gridZeile);

    // --- the fill's pieces (frm_parameter_modul_table.cpp) ---
    double Faktor(int zeile) const;
    std::string Regional(double wert) const;
    void ZeichnenAus();
    void ZeichnenEin();

    // --- transfers (frm_parameter_modul_transfer.cpp) ---
    // Steps 1..3 of a machine transfer; false when it is not to go on (nothing or cancelled).
    bool ServicemodusHolen(std::uint64_t start);
    // The common start of a machine read or write: nothing while one runs, in the offline test
    // mode or for the service module; else the close count it began at, once service mode is on.
    // A request for service mode refused for want of a link ends the transfer as failed, with
    // `fehlertext` in the status line (none: an empty one) and the box that says why.
    std::optional<std::uint64_t> MaschinenvorgangBeginnen(const std::string& fehlertext);
    // Posts a read and waits for its end; true when the answer arrived.
    bool Lesen(std::uint8_t code, std::int32_t adresse, std::int32_t anzahl);
};

}  // namespace parameter
