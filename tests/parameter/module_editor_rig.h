#pragma once
// The editor rig with a simulated STM32 head or hybrid-module machine, and the machine's reads
// and writes as the tool sent them (command, module, address, count).
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "tests/parameter/editor_rig.h"

namespace editortest {

struct Zugriff {
    int befehl = 0, modul = 0, adresse = 0, anzahl = 0;
    bool operator==(const Zugriff&) const = default;
    friend void PrintTo(const Zugriff& z, std::ostream* os) {
        *os << "{" << z.befehl << ", " << z.modul << ", " << z.adresse << ", " << z.anzahl << "}";
    }
};

// Selection S opens editor E of the family; the machine is of `familie` and `typ`.
template <class S, class E>
class ModulRig : public EditorRig {
public:
    ModulRig(int typ, sim::Family familie,
             testsupport::Leitungen leitungen = testsupport::Leitungen::NurErsteBibliothek)
        : EditorRig(typ, familie, leitungen) {}

    S& Wahl() { return A().template Fenster<S>(); }
    E& Ed() { return A().template Fenster<E>(); }

    // Opens the entry of bus address `adresse`; the boxes `boxen` are closed as they come.
    void Modul(int adresse, const std::vector<std::string>& boxen = {}) {
        for (const std::string& b : boxen) SchliessenWenn(b);
        Wahl().Show();
        int eintrag = -1;
        for (int i = 0; i < Wahl().Modultyp.ListCount(); ++i)
            if (P().auswahl.ModulTypZuordnung[static_cast<std::size_t>(i)] == adresse) eintrag = i;
        ASSERT_GE(eintrag, 0) << adresse;
        Wahl().Modultyp.SelectItemByUser(eintrag);
        Wahl().ok.ClickByUser();
    }

    // The block reads and writes the machine heard, in order.
    std::vector<Zugriff> Zugriffe(std::vector<int> befehle) const {
        std::vector<Zugriff> z;
        for (const auto& r : maschine.maschine.Requests()) {
            bool gesucht = false;
            for (int b : befehle) gesucht = gesucht || b == r.command;
            if (!gesucht) continue;
            const bool breit = r.command == comm::KommandoLesen16Anfrage ||
                               r.command == comm::KommandoSchreiben16Anfrage;
            const std::size_t kopf = breit ? 4 : 3;
            if (r.data.size() < kopf) continue;
            z.push_back({r.command, r.data[0], breit ? r.data[1] | r.data[2] << 8 : r.data[1],
                         r.data[kopf - 1]});
        }
        return z;
    }
    std::string Status() { return Ed().Statuszeile.Caption(); }
};

}  // namespace editortest
