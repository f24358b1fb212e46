#pragma once
// Today's date as numbers, from a source tests can fix. Names that carry a date are built from
// these numbers, never from a date text whose form depends on the user's regional settings.
#include <functional>
#include <string>

namespace platform {

struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// A source of today's date.
using Calendar = std::function<CalendarDate()>;

// The host's local date.
CalendarDate LocalToday();

// "yyyymmdd".
std::string DateDigits(const CalendarDate& date);

}  // namespace platform
