/*
 * Converts chrono local moments and days to and from the fixed texts "yyyy-MM-dd HH:mm:ss" and
 * "yyyy-MM-dd". Writing zero-pads every field with snprintf, and a moment's text is its day's text
 * followed by the clock. Reading first checks the exact layout with hasShape and reads the digits
 * at fixed offsets. It then refuses impossible days and clock values. currentLocalTime builds a
 * moment from the broken-down local time that localtime_r gives.
 */
#include "StoredDate.h"

#include <cstdio>
#include <ctime>

namespace brisklet::albumdb {
namespace {

namespace chrono = std::chrono;

// Any character other than 'd' must appear as itself. storedMoment's offsets 0, 5, 8, 11, 14 and
// 17 follow this layout.
constexpr std::string_view kMomentShape = "dddd-dd-dd dd:dd:dd"; // d: a digit

bool hasShape(std::string_view text, std::string_view shape) {
    // With equal lengths the loop can index both views with the same i.
    if (text.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // Where the shape has 'd' a digit is required; elsewhere the character must match exactly,
        // so a slash at offset 4 fails.
        if (shape[i] == 'd' ? !digit : text[i] != shape[i])
            return false;
    }
    return true;
}

// The digits of text[at, at + length), which hasShape() has checked.
int numberAt(std::string_view text, std::size_t at, std::size_t length) {
    int value = 0;
    // Each digit shifts the value one decimal place: "07" gives 0 * 10 + 7 = 7.
    for (const char digit : text.substr(at, length))
        value = value * 10 + (digit - '0');
    return value;
}

chrono::local_seconds momentOf(chrono::year_month_day day, int hour, int minute, int second) {
    return chrono::local_days(day) + chrono::hours(hour) + chrono::minutes(minute) +
           chrono::seconds(second);
}

} // namespace

chrono::local_seconds currentLocalTime() {
    const std::time_t now = chrono::system_clock::to_time_t(chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the added 1900 and 1.
    const chrono::year_month_day day{chrono::year(local.tm_year + 1900),
                                     chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                     chrono::day(static_cast<unsigned>(local.tm_mday))};
    return momentOf(day, local.tm_hour, local.tm_min, local.tm_sec);
}

std::string storedText(chrono::local_seconds moment) {
    // floor, not truncation, keeps the time of day non-negative for moments before the epoch,
    // since it takes the earlier midnight.
    const auto midnight = chrono::floor<chrono::days>(moment);
    const chrono::hh_mm_ss time(moment - midnight);
    // " HH:MM:SS" is nine characters plus the terminator, within 16.
    char clock[16];
    std::snprintf(clock, sizeof clock, " %02d:%02d:%02d", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    // The day part goes through the day overload, so both forms share one layout.
    return storedText(chrono::year_month_day(midnight)) + clock;
}

std::string storedText(chrono::year_month_day day) {
    // A chrono year is at most five digits with a sign, so 32 bytes always hold the text.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

std::optional<chrono::local_seconds> storedMoment(std::string_view text) {
    if (!hasShape(text, kMomentShape))
        return std::nullopt;
    // Year, month and day sit at offsets 0, 5 and 8, where hasShape has already ensured digits.
    const chrono::year_month_day day{chrono::year(numberAt(text, 0, 4)),
                                     chrono::month(static_cast<unsigned>(numberAt(text, 5, 2))),
                                     chrono::day(static_cast<unsigned>(numberAt(text, 8, 2)))};
    const int hour = numberAt(text, 11, 2);
    const int minute = numberAt(text, 14, 2);
    const int second = numberAt(text, 17, 2);
    // day.ok() refuses month 13, day 31 of a 30-day month and 29 February outside leap years;
    // second 60 is refused too.
    if (!day.ok() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return momentOf(day, hour, minute, second);
}

} // namespace brisklet::albumdb
