#pragma once
// The one place that tells the technician of a write the line cut: a parameter block, a
// download or a factory archive stopped between its first piece and its end, so that the
// machine's block or flash is incomplete.
//
// A window that writes into the machine piece by piece says when its run begins, which piece
// is on its way, and when it has completed; the record (state::Schreiblaufbuch) is the
// program's. When the link drops while a run is on its way (the engine's drop, before it
// unloads the windows, or the window itself finding its last request lost) the run is cut: a
// notice that stays until its OK names what was cut (the window's target, piece k of n) and
// that the machine's block or flash is incomplete. The lost-link message waits behind it and
// the unloading of the windows does not take it away. It is said again before anything else at
// the next opening of that editor (a parameter block) or at the next connect (a download, an
// archive), until a run of the same kind completes.
//
// The cut runs are kept in the settings as well, so that a restart of the program does not
// forget what the machine lacks: every change of them is written at once, and the start reads
// them back. A write the settings refuse is told with the notice it belongs to (or alone, where
// there is none): the record then holds until the program ends.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shell/settings_write.h"
#include "state/unfinished_runs.h"

namespace shell {

class Anwendung;

class Schreiblaeufe {
public:
    explicit Schreiblaeufe(Anwendung& anwendung);
    Schreiblaeufe(const Schreiblaeufe&) = delete;
    Schreiblaeufe& operator=(const Schreiblaeufe&) = delete;

    // The cut runs as the settings keep them from the program's last run; at the start.
    void Laden();

    // A run begins writing; `laeuft` tells whether it is still on its way (a window that ended
    // it otherwise, by a refusal or by Abbruch, has nothing the line can cut).
    void Beginnen(state::Schreiblauf lauf, std::function<bool()> laeuft);
    // Piece k (counted from 1) of the run now writing goes out; `n` > 0 sets the count of
    // pieces anew (a download's next pass), a `was` not empty names what it writes now (the
    // module of an archive).
    void Teil(std::int32_t k, std::int32_t n = 0, const std::string& was = {});
    // The run of `fenster` and `ziel` now writing, if any.
    bool Laeuft(const std::string& fenster, std::int16_t ziel = -1) const;
    // The run ended short of the line's cut: nothing is owed. Where the link has gone meanwhile
    // (its last request lost), it was cut after all and is told.
    void Beenden();
    // The run of this kind has written to its end: it and the earlier cuts of its kind go.
    void Vollstaendig();
    // The link dropped: a run on its way is cut and told. True when one was.
    bool LeitungGeschnitten();
    // The download now writing ended early in its window (Abbruch, the window closed, a refusal)
    // after its first block: the controller's flash is incomplete as after a cut. The window
    // says so itself; the next connect says it again, until a run of its kind completes. True
    // when the run had begun.
    bool Abgebrochen();
    // The download `lauf` ended early in its window after its controller had restarted into its
    // boot loader, before its first block: the controller stays there until an image is loaded
    // whole. It stands for the next connect as an aborted run does (the window says so itself).
    void ImBootloaderAbgebrochen(state::Schreiblauf lauf);

    // An editor opens on `ziel`: a cut write of it is said again. True when one stands.
    bool BeimOeffnen(const std::string& fenster, std::int16_t ziel);
    // The download of `fenster` (of its target `ziel`) its window ended early is said now as
    // well, in the notice that stays until its OK: the link it ran on has gone with it.
    void AbbruchSagen(const std::string& fenster, std::int16_t ziel = -1);
    // A connect is complete: the cut downloads and archive loads are said again.
    void BeimVerbinden();
    // The cut write of this editor's target (or of this kind) that stands, or nullptr.
    const state::Schreiblauf* Unvollstaendig(
        const std::string& fenster, std::int16_t ziel,
        state::Schreiblaufart art = state::Schreiblaufart::Parameterblock) const;

    // Counts the runs the line cut, for a run to see whether it was one of them.
    std::uint64_t Schnitte() const { return schnitte_; }

    // The lines of the notice about `lauf` (what was cut, piece k of n, what the machine holds).
    std::string Text(const state::Schreiblauf& lauf) const;
    // What the machine holds after `lauf` was cut, alone (an editor's status line).
    std::string Folge(const state::Schreiblauf& lauf) const;

private:
    state::Schreiblaufbuch& Buch() const;
    // The run now writing, taken off the record as ended.
    std::optional<state::Schreiblauf> Abnehmen();
    // `lauf` left the machine incomplete: it stands, in place of an earlier one of its kind,
    // and the settings keep it.
    Einstellungsspeicherung UnvollstaendigVermerken(const state::Schreiblauf& lauf);
    // The cut runs into the settings.
    Einstellungsspeicherung Sichern();
    // What the technician reads when the settings refused the record: "" when they took it.
    std::string Sicherungsfehler(const Einstellungsspeicherung& s) const;
    // A record the settings refused, told in a box that stays until its OK.
    void SicherungsfehlerSagen(const Einstellungsspeicherung& s);
    const std::string& T(int index, int gruppe) const;
    void Zeigen(const state::Schreiblauf& lauf, const std::string& nachsatz = {});

    Anwendung& a_;
    std::function<bool()> laeuft_;
    std::uint64_t schnitte_ = 0;
};

// One editor write in one handler: begun on construction, ended with the scope however the
// handler returns; `Vollstaendig` when the block was written to its end.
class Schreiblaufwache {
public:
    Schreiblaufwache(Schreiblaeufe& laeufe, state::Schreiblauf lauf);
    ~Schreiblaufwache();
    Schreiblaufwache(const Schreiblaufwache&) = delete;
    Schreiblaufwache& operator=(const Schreiblaufwache&) = delete;

    void Teil(std::int32_t k, const std::string& was = {}) {
        lauf_.teil = k;
        if (!was.empty()) lauf_.was = was;
        laeufe_.Teil(k, 0, was);
    }
    void Vollstaendig();
    // The line cut the run (and it was told); a run that lost its last request is cut here.
    bool Geschnitten();
    // What the machine holds after the cut, for the window's status line.
    std::string Folge() const { return laeufe_.Folge(lauf_); }

private:
    Schreiblaeufe& laeufe_;
    state::Schreiblauf lauf_;
    std::uint64_t schnitteVorher_;
    bool aktiv_ = true;
};

}  // namespace shell
