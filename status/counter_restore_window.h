#pragma once
// The restore window of an operating-hour counter: a manual entry or a value that the counter
// archive stored in the settings store goes into the head CPU's counter record. frmBsZaehler
// (standard family, three rows) and M_KopfSTM32_BsZaehler (STM32 head, two rows) are this window
// with their record; each also owns the archive routine BsZaehlerRead.
//
// Beyond the classic window: the written status comes only when the machine acknowledged the
// write (or the machine is simulated), else the failure text on light red, also when the
// posting seam refused it (another window holds the line, no link); `Restaurieren` is
// disabled while its write runs; an archived value that does not fit the record (hours above
// 65535, minutes above 255, only possible by editing the settings file) writes nothing and says
// so. Where the program's record of runs is given (the window in the program), a write the
// line cuts is told as every write into the machine is (shell/unfinished_runs.h), and again at
// the window's next opening until a write of it completes.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "status/counter_archive.h"
#include "status/counter_window.h"

namespace shell {
class Schreiblaeufe;
}

namespace status {

// What tells the two windows apart.
struct Restaurierungsart {
    int zeilen;          // 3 with the Cleanmodul row, else 2
    std::uint8_t modul;  // the record written
    std::int32_t adresse;
    int kopien;                             // the record written this many times in a row
    std::span<const Zaehlerlesung> archiv;  // what BsZaehlerRead archives
    bool schlusszeile;                      // its summary ends with (5, 13)
    bool stm32KompaktHuelle;                // family 6 over CAN writes in service mode
};

class Zaehlerrestaurierung : public Zaehlerfenster {
public:
    ui::ControlArray<ui::OptionButton> OptionBS{*this, "OptionBS", &FrameAuswahl};

    // The last accepted texts of the manual row and the archived values, digits only.
    std::string VorgabeStunden;
    std::string VorgabeMinuten;
    std::string KopfCpuStunden;
    std::string KopfCpuMinuten;
    std::string CleanmodulStunden;
    std::string CleanmodulMinuten;

    // Archives the counter without showing the window.
    void BsZaehlerRead();
    void BsObjektePositionieren();
    void OptionBS_Click(int index);
    void TextBoxStunden_KeyUp(int index, int keyCode, int shift);
    void TextBoxMinuten_KeyUp(int index, int keyCode, int shift);
    void Restaurieren_Click();

protected:
    Zaehlerrestaurierung(ui::App& app, std::string name, shell::Fensterumgebung& umgebung,
                         const Restaurierungsart& art);
    // The program's record of runs, for the windows made in the program.
    void LaeufeNutzen(shell::Schreiblaeufe& laeufe) { laeufe_ = &laeufe; }

    void Design() override;
    void OnActivate() override;
    void Einrichten() override;
    bool LeseLaeuft() override;

private:
    // The texts the chosen row writes.
    void GewaehlteTexte(int zeile, std::string& stunden, std::string& minuten) const;
    // Writes the record; true when the machine acknowledged it (or the machine is simulated).
    bool Schreiben(std::span<const std::uint8_t> daten);

    Restaurierungsart art_;
    bool schreibt_ = false;
    shell::Schreiblaeufe* laeufe_ = nullptr;
    bool geschnitten_ = false;  // the last write was cut by the line
    std::string folge_;         // what the machine then holds
};

}  // namespace status
