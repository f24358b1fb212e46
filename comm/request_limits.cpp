/*
 * Judges a request by its numbers alone and changes nothing. Reads are bounded by a fixed count
 * limit, writes by their count plus the bytes in front of the data, and every row in the end by
 * the answer length it would bring.
 */
#include "comm/request_limits.h"

#include "comm/telegram.h"

namespace comm {

using namespace state;

namespace {

constexpr std::int64_t MaxAdresse8 = 255;
constexpr std::int64_t MaxAdresse16 = 65535;
// Request bytes besides the data: command, module, address (1 or 2 bytes), count.
constexpr std::int64_t Kopf8 = 4;
constexpr std::int64_t Kopf16 = 5;

}  // namespace

bool LeseanfrageZulaessig(Anfrageform form, std::int64_t adresse, std::int64_t anzahl) {
    switch (form) {
        case Anfrageform::Lesen8:
            return adresse >= 0 && adresse <= MaxAdresse8 && anzahl >= 0 &&
                   anzahl <= MaxLeseAnzahl8;
        case Anfrageform::Lesen16:
            return adresse >= 0 && adresse <= MaxAdresse16 && anzahl >= 0 &&
                   anzahl <= MaxLeseAnzahl16;
        // Only the read forms have limits here; AnfrageZulaessig does not ask about another form.
        default: return false;
    }
}

bool SchreibanfrageZulaessig(Anfrageform form, std::int64_t adresse, std::int64_t anzahl) {
    switch (form) {
        case Anfrageform::Schreiben8:
            return adresse >= 0 && adresse <= MaxAdresse8 && anzahl >= 0 &&
                   anzahl + Kopf8 <= MaxTelegrammLaenge;
        case Anfrageform::Schreiben16:
            // 248 data bytes give L = 253 and pass, 249 do not. The 8-bit form has one address
            // byte less and so takes 249.
            return adresse >= 0 && adresse <= MaxAdresse16 && anzahl >= 0 &&
                   anzahl + Kopf16 <= MaxTelegrammLaenge;
        default: return false;
    }
}

int AntwortLaengeFuer(const Kommandozeile& zeile, const Kommandopostfach& postfach) {
    // A row with base 5 that adds the read count expects A = 15 for 10 bytes; without the mark it
    // stays 5.
    return zeile.antwort.grund + (zeile.antwort.plusLeseAnzahl ? postfach.LeseAnzahl : 0);
}

bool AnfrageZulaessig(const Kommandopostfach& postfach, const Kommandozeile& zeile) {
    switch (zeile.anfrage) {
        case Anfrageform::Lesen8:
        case Anfrageform::Lesen16:
            if (!LeseanfrageZulaessig(zeile.anfrage, postfach.LeseAdresse, postfach.LeseAnzahl))
                return false;
            break;
        case Anfrageform::Schreiben8:
        case Anfrageform::Schreiben16:
            if (!SchreibanfrageZulaessig(zeile.anfrage, postfach.SchreibAdresse,
                                         postfach.SchreibAnzahl))
                return false;
            break;
        default: break;
    }
    // A negative count would shrink A and slip under the upper limit below. The switch has checked
    // the count only for the read forms, while the mark belongs to the row.
    if (zeile.antwort.plusLeseAnzahl && postfach.LeseAnzahl < 0) return false;
    return AntwortLaengeFuer(zeile, postfach) <= MaxAntwortLaenge;
}

}  // namespace comm
