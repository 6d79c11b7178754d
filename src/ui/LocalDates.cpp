/*
 * Converts between Qt's date and time types and std::chrono local-time values. A moment is always
 * read in local time and counted in whole seconds.
 */
#include "LocalDates.h"

namespace brisklet::ui {

namespace chrono = std::chrono;

chrono::local_seconds toLocalSeconds(const QDateTime& moment) {
    // Converting first makes the fields read below the wall-clock reading, whatever time spec the
    // moment carried.
    const QDateTime local = moment.toLocalTime();
    const QTime time = local.time();
    return chrono::local_days(toYearMonthDay(local.date())) + chrono::hours(time.hour()) +
           chrono::minutes(time.minute()) + chrono::seconds(time.second());
}

chrono::year_month_day toYearMonthDay(QDate day) {
    return {chrono::year(day.year()), chrono::month(static_cast<unsigned>(day.month())),
            chrono::day(static_cast<unsigned>(day.day()))};
}

chrono::local_seconds endOfDay(QDate day) {
    // Midnight of the next day, less one second. local_days does the month and year carry, so a
    // month's last day also ends at 23:59:59.
    return chrono::local_days(toYearMonthDay(day)) + chrono::days(1) - chrono::seconds(1);
}

QDate dayOf(chrono::local_seconds moment) {
    // floor, not a cast, keeps a moment on its own day even before the epoch, where truncation
    // would round towards the next day.
    const chrono::year_month_day day(chrono::floor<chrono::days>(moment));
    return QDate(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                 static_cast<int>(static_cast<unsigned>(day.day())));
}

} // namespace brisklet::ui
