/*
 * Turns a list of findings into the text of one message box and asks whether to write in spite of
 * them. The caller builds the list first and passes it on with its own end condition.
 */
#include "parameter/file_findings.h"

#include <algorithm>

#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace parameter {

namespace {

// Findings named in a box; more are counted, so that the box stays on the screen.
constexpr std::size_t kBefundeHoechstensGenannt = 8;

}  // namespace

std::string Befundliste(const std::string& kopf, const std::vector<std::string>& befunde) {
    std::string text = kopf;
    const std::size_t genannt = std::min(befunde.size(), kBefundeHoechstensGenannt);
    for (std::size_t i = 0; i < genannt; ++i) text += "\n" + befunde[i];
    // With 11 findings the box names eight and closes with "… (+3)".
    if (befunde.size() > genannt) text += "\n… (+" + std::to_string(befunde.size() - genannt) + ")";
    return text;
}

bool TrotzdemSchreiben(shell::Anwendung& a, const std::string& liste,
                       const std::function<bool()>& ende) {
    const std::string& frage = a.P().texte.Texte[50][6];
    const bool ja = a.Meldung().JaNeinFragen(shell::Farbart::Gelb, liste + "\n" + frage, ende).Ja();
    // Taken down before returning, whatever the answer was.
    a.Meldung().MeldungAusblenden();
    return ja;
}

}  // namespace parameter
