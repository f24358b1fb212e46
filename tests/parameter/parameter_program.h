#pragma once
// What the parameter tests read of the program's texts, and what a person does with its
// message box.
#include <string>

#include "shell/application.h"
#include "parameter/frm_parameter_auswahl.h"
#include "shell/frm_meldung.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace parametertest {

inline std::string Text(const state::Programm& p, int index, int gruppe) {
    return p.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

inline bool BoxZeigt(shell::Anwendung& a, const std::string& text) {
    if (!a.Erstellt<shell::frmMeldung>()) return false;
    shell::frmMeldung& box = a.Fenster<shell::frmMeldung>();
    return box.Visible() && box.Labelmeldung.Caption() == text;
}

// When the box shows `text`, it is closed (once).
inline void SchliessenWenn(shell::Anwendung& a, ui::Loop& loop, const std::string& text) {
    loop.When([&a, text] { return BoxZeigt(a, text); },
              [&a] { a.Fenster<shell::frmMeldung>().CloseByUser(); });
}

// Every box that comes is closed, as often as one comes: for runs where notices may appear.
inline void JedeMeldungSchliessen(shell::Anwendung& a, ui::Loop& loop) {
    loop.When(
        [&a] { return a.Erstellt<shell::frmMeldung>() && a.Fenster<shell::frmMeldung>().Visible(); },
        [&a, &loop] {
            a.Fenster<shell::frmMeldung>().CloseByUser();
            JedeMeldungSchliessen(a, loop);
        });
}

// The selection list's row of the module kind `modultyp`, or -1 when the list has none.
inline int ModulZeile(const parameter::frmparameter_auswahl& auswahl, const state::Programm& p,
                      int modultyp) {
    int zeile = -1;
    for (int i = 0; i < auswahl.Modultyp.ListCount(); ++i)
        if (p.auswahl.ModulTypZuordnung[static_cast<std::size_t>(i)] == modultyp) zeile = i;
    return zeile;
}

}  // namespace parametertest
