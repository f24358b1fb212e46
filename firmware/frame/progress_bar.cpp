/*
 * Redraws the caller's bar in place, then builds the panel text on a copy.
 */
#include "firmware/frame/progress_bar.h"

#include <cstdint>

#include "comm/engine_status_bar.h"

namespace firmware {

std::string BalkenText(std::string& balken, double prozent, const std::string& nachsatz) {
    balken.resize(50, ' ');
    // Strictly greater: 50 percent fills 24 characters, 100 percent 49.
    for (int l = 1; l <= 50; ++l)
        balken[static_cast<std::size_t>(l - 1)] = prozent > 2.0 * l ? '\x7F' : ' ';
    std::string text = balken;
    comm::ZahlAnhaengen(text, static_cast<std::int64_t>(prozent));
    return text + " %  " + nachsatz;
}

}  // namespace firmware
