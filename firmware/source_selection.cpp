/*
 * Turns the answer of an open dialog into a folder and a list of distinct file names, or into
 * nothing. QuellenAusDialog collects the names, tests them and, on a refusal, shows the message
 * before it returns. An accepted selection then gives the full path of each file through Pfad,
 * which trims the folder the same way as GleicherOrdner.
 */
#include "firmware/source_selection.h"

#include <algorithm>
#include <filesystem>

#include "platform/case_fold.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "ui/request.h"

namespace firmware {

namespace {

// The result points into the caller's text. "C:\" becomes "C:", and separators alone become empty.
std::string_view OhneSchluss(std::string_view ordner) {
    while (!ordner.empty() && (ordner.back() == '\\' || ordner.back() == '/'))
        ordner.remove_suffix(1);
    return ordner;
}

}  // namespace

// An index past the last name throws.
std::string Quellauswahl::Pfad(std::size_t i) const {
    return ui::JoinedPath(std::string(OhneSchluss(ordner)), namen.at(i));
}

std::string ZuVieleMeldung(int hoechstens) {
    return "Bitte höchstens " + std::to_string(hoechstens) + " Dateien auswählen!";
}

std::optional<Quellauswahl> QuellenAusDialog(shell::Anwendung& anwendung,
                                             const ui::CommonDialog& dialog, int hoechstens) {
    if (dialog.FileName().empty() || dialog.FileTitles().empty()) return std::nullopt;
    Quellauswahl auswahl;
    auswahl.ordner = dialog.FileFolder();
    for (const std::string& name : dialog.FileTitles()) {
        if (name.empty()) continue;
        // Names differing only in case both stay and both count.
        if (std::find(auswahl.namen.begin(), auswahl.namen.end(), name) == auswahl.namen.end())
            auswahl.namen.push_back(name);
    }
    std::string meldung;
    // Tested before the number, so this message wins when both apply.
    const bool trennzeichen =
        std::any_of(auswahl.namen.begin(), auswahl.namen.end(), [](const std::string& n) {
            return n.find('\\') != std::string::npos || n.find('/') != std::string::npos;
        });
    if (trennzeichen) {
        meldung = std::string(kTrennzeichenMeldung);
    } else if (static_cast<int>(auswahl.namen.size()) > hoechstens) {
        meldung = ZuVieleMeldung(hoechstens);
    }
    if (!meldung.empty()) {
        anwendung.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Keine, meldung);
        return std::nullopt;
    }
    // Reached when every title was empty; no message is shown.
    if (auswahl.namen.empty()) return std::nullopt;
    return auswahl;
}

bool GleicherOrdner(std::string_view a, std::string_view b) {
    return platform::EqualsIgnoreCase(OhneSchluss(a), OhneSchluss(b));
}

// Only the folder is mapped to the host.
std::string HostDatei(const shell::Anwendung& anwendung, const std::string& ordner,
                      const std::string& name) {
    return (std::filesystem::path(anwendung.HostPfad(ordner)) / name).string();
}

}  // namespace firmware
