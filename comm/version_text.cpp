#include "comm/version_text.h"

#include <utility>

#include "state/programm.h"

namespace comm {

namespace {

// Sixteen blanks, the product text (text (7, 2) of the language file), the version label.
std::string Anfang(std::string_view text) {
    std::string s(16, ' ');
    s += text;
    s += "    Version: ";
    return s;
}

char HexZiffer(int wert) { return "0123456789ABCDEF"[wert & 0x0F]; }

// A number as a text with the leading blank of a number-to-text conversion.
std::string MitVorzeichenstelle(int wert) { return " " + std::to_string(wert); }

}  // namespace

std::string KompaktVersionsText(std::string_view text, std::uint8_t version, bool dVariante) {
    std::string s = Anfang(text);
    s += HexZiffer(version >> 4);
    s += '.';
    s += HexZiffer(version & 0x0F);
    if (dVariante) s += "/D";
    return s;
}

std::string ServicemodulVersionsText(std::string_view text, std::uint8_t version) {
    return Anfang(text) + MitVorzeichenstelle(version >> 4) + "." +
           MitVorzeichenstelle(version & 0x0F);
}

void VersionsTextSetzen(Kommunikationsumgebung& u, std::string text) {
    u.programm.maschine.VersionsText = std::move(text);
    u.fenster.TitelNeuAufbauen();
}

void VersionsTextVergessen(Kommunikationsumgebung& u) {
    if (!u.programm.maschine.VersionsText.empty()) VersionsTextSetzen(u, {});
}

void ServicemodulVersionUebernehmen(Kommunikationsumgebung& u, std::uint8_t version) {
    u.programm.module.ServicemodulVersion = version;
    VersionsTextSetzen(u, ServicemodulVersionsText(u.programm.texte.Texte[7][2], version));
}

}  // namespace comm
