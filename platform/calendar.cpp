/*
 * Breaks the host's local date into plain numbers and joins such numbers into a text of digits.
 */
#include "platform/calendar.h"

#include <cstdio>
#include <ctime>

namespace platform {

CalendarDate LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string DateDigits(const CalendarDate& date) {
    char text[16];
    // Zero padding keeps the width fixed: 2024, 3, 7 gives 20240307.
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year % 10000, date.month % 100,
                  date.day % 100);
    return text;
}

}  // namespace platform
