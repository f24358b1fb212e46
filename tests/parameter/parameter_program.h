#pragma once
// The program of the parameter tests: built on a copy of the install tree with the parameter
// windows registered, and what a person does with its message box.
#include <filesystem>
#include <memory>
#include <string>

#include "parameter/parameter_windows.h"
#include "platform/vendor/dlnex_library.h"
#include "platform/vendor/qtrv_library.h"
#include "shell/application.h"
#include "shell/frm_meldung.h"
#include "state/programm.h"
#include "tests/support/install_tree.h"
#include "ui/app.h"
#include "ui/loop.h"

namespace parametertest {

inline std::unique_ptr<shell::Anwendung> Parameterprogramm(const std::filesystem::path& home,
                                                           ui::App& app,
                                                           platform::vendor::DlnexLibrary& dlnex,
                                                           platform::vendor::QtrvLibrary& qtrv) {
    testsupport::InstallationsbaumKopieren(home, testsupport::kAusgelieferterBaum);
    app.SetScreenSize(15360, 11520);
    auto a = std::make_unique<shell::Anwendung>(app, platform::HostEnv(home), dlnex, qtrv,
                                                shell::Hashkosten::Minimal());
    parameter::ParameterFensterRegistrieren(*a);
    return a;
}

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
