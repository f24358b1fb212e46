#pragma once
// What the parameter tests read of the program's texts, and what a person does with its
// message box.
#include <string>

#include "shell/application.h"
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

}  // namespace parametertest
