#pragma once
// The measured-value record file of a tester window: one line per value answer while a line is
// due, in the folder C:\Quorvell\. The file is an append log: each line goes to disk with one
// write of its own and the file is synced when it closes, so a crash keeps every line written
// so far. No recording is ever deleted: an empty file of the name is reused, else the first free
// name with "_2", "_3" ... before the extension. A line that cannot be written whole (a full
// disk, a lost medium) is cut off again, so the file ends with its last whole line; recording
// is then disarmed and the caller tells the user.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

namespace tester {

struct Messwertaufzeichnung;

struct Ortszeit {
    int tag = 1, monat = 1, jahr = 2000;
    int stunde = 0, minute = 0, sekunde = 0;
};
Ortszeit LokaleZeit();

enum class Dateinamenregel {
    NurBasis,           // standard and hybrid testers: the base alone
    MitModellUndDatum,  // the others: base_model_dmyyyy.txt
};

// The part of a typed base that may name a file in the folder: after the last "\" or "/",
// control characters as "_", "MwDatei" when nothing usable is left.
std::string DateinameBereinigt(const std::string& basis);
// A model name inside a file name: separators and control characters as "_".
std::string ModellnameBereinigt(const std::string& modell);
// The file name (without folder) by the rule.
std::string Dateiname(const std::string& basis, Dateinamenregel regel, const std::string& modell,
                      const Ortszeit& zeit);
// "name_2.txt" for n = 2 (at the end for a name without extension).
std::string NameMitNummer(const std::string& name, int n);

class Messwertdatei {
public:
    using Uhr = std::function<Ortszeit()>;
    // Writes bytes to a descriptor as ::write does (the default); tests put in a failing one.
    using Schreiber = std::function<ssize_t(int fd, const void* daten, std::size_t anzahl)>;
    explicit Messwertdatei(Uhr uhr = LokaleZeit) : uhr_(std::move(uhr)) {}
    ~Messwertdatei();
    Messwertdatei(const Messwertdatei&) = delete;
    Messwertdatei& operator=(const Messwertdatei&) = delete;

    // Opens a file while recording is armed and none is open. `systemOrdner` is "C:\Quorvell\",
    // `hostOrdner` the same folder on this computer (created when missing). The full system path
    // goes back into MesswertDateiname; the base it was built from is kept with the shared
    // recording state for the next opening, by this tester or another.
    // False when no file could be created (a folder that takes no file, a name too long):
    // recording is then disarmed as after a failed write, and the caller tells the user.
    bool Oeffnen(Messwertaufzeichnung& a, const std::string& systemOrdner,
                 const std::string& hostOrdner, Dateinamenregel regel, const std::string& modell);
    // At each wrap of the slot cycle.
    void IntervallZaehlen(Messwertaufzeichnung& a, std::int16_t sekunden2);
    // The line of one answer, if one is due and the file is open. False when the line could not
    // be written whole: the file is cut back to its last whole line and closed, and recording is
    // disarmed (MesswertAufzeichnungAktiv and MesswertDateiOffen cleared).
    bool ZeileSchreiben(Messwertaufzeichnung& a, std::int32_t kennung, int typ, std::uint32_t roh);
    void SchreiberSetzen(Schreiber schreiber) { schreiber_ = std::move(schreiber); }
    // Closes the file (synced) and clears MesswertDateiOffen.
    void Schliessen(Messwertaufzeichnung& a);
    // A new run: the interval counting starts again and a failed file may be replaced.
    void Zuruecksetzen();

    bool Offen() const { return fd_ >= 0; }
    bool ZeileFaellig() const { return zeileFaellig_; }
    const std::string& HostPfad() const { return hostPfad_; }

    // The recording window closed the file by clearing the shared flag (recording switched on
    // or off, the evaluation opened): our handle goes too, synced. Called at every pass, so
    // the file does not wait for the next answer to be closed.
    void FremdGeschlossen(const Messwertaufzeichnung& a);

private:
    void Zu();

    Uhr uhr_;
    Schreiber schreiber_;
    int fd_ = -1;
    off_t ganzeZeilen_ = 0;  // bytes of the whole lines in the open file
    bool gescheitert_ = false;
    bool zeileFaellig_ = false;
    std::string zeitStempel_;
    std::int16_t rasterZaehler_ = 0;
    std::string hostPfad_;
};

}  // namespace tester
