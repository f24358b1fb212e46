#pragma once
// The source files a converter window takes from its open dialog: the folder and the names as
// the dialog returned them, read and written by those paths only (never via the current
// folder). A name holding "\" would name another file once joined to its folder, and more
// files than the grid has rows cannot be listed; either lists nothing and says why in the
// message box without buttons, until it is closed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/common_dialog.h"

namespace shell {
class Anwendung;
}

namespace firmware {

struct Quellauswahl {
    std::string ordner;              // the dialog's folder (a system path)
    std::vector<std::string> namen;  // each file's name, blanks and all, each once
    std::string Pfad(std::size_t i) const;
};

inline constexpr std::string_view kTrennzeichenMeldung = "Dateiname mit unzulässigem Zeichen (\\)!";
std::string ZuVieleMeldung(int hoechstens);

// The selection of the dialog's last answer; nullopt when it was cancelled or refused (the
// refusal's message has been shown and closed).
std::optional<Quellauswahl> QuellenAusDialog(shell::Anwendung& anwendung,
                                             const ui::CommonDialog& dialog, int hoechstens);

// Two system folders are the same, without regard to case or a closing "\".
bool GleicherOrdner(std::string_view a, std::string_view b);

// The host path of a file in a system folder; the name is joined as it stands.
std::string HostDatei(const shell::Anwendung& anwendung, const std::string& ordner,
                      const std::string& name);

}  // namespace firmware
