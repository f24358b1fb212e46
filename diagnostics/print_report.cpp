/*
 * Gathers the outcome of the pages of a print run and turns it into one message. Seite has to be
 * called for the pages first, as Text and Melden only read what it collected. Nothing clears that
 * state, so another run needs a new object.
 */
#include "diagnostics/print_report.h"

#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace diagnostics {

namespace {

// More files than this are named by the first and the last.
constexpr std::size_t kDruckdateienEinzeln = 4;

}  // namespace

void Druckbericht::Seite(const ui::PrintResult& seite) {
    if (seite.target == ui::PrintTarget::File) dateien_.push_back(seite.file);
    if (seite.target == ui::PrintTarget::Failed) fehler_ = true;
}

std::string Druckbericht::Text(const std::string& dateiText, const std::string& fehlerText) const {
    std::string text;
    if (fehler_) text = fehlerText;
    if (dateien_.empty()) return text;
    if (!text.empty()) text += "\n";
    text += dateiText;
    if (dateien_.size() <= kDruckdateienEinzeln) {
        for (const std::string& datei : dateien_) text += "\n" + datei;
    } else {
        // Five files show as the first with " ..." behind it and the fifth on the next line.
        text += "\n" + dateien_.front() + " ...\n" + dateien_.back();
    }
    return text;
}

void Druckbericht::Melden(shell::Anwendung& anwendung) const {
    const auto& texte = anwendung.P().texte.Texte;
    const std::string text = Text(texte[kDruckDateiText][1], texte[kDruckFehlerText][1]);
    if (text.empty()) return;
    // One failed page is enough for the light red, even when other pages were written to files.
    anwendung.Meldung().AufOkWarten(state::Knopfart::Ok,
                                    fehler_ ? state::Farbart::Hellrot : state::Farbart::Keine,
                                    text);
}

}  // namespace diagnostics
