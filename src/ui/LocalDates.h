#pragma once

#include <QDate>
#include <QDateTime>
#include <chrono>

namespace brisklet::ui {

// The album database's moments and days, in local time, as the windows' Qt types and back.
// Moments count to the second: milliseconds are dropped.
std::chrono::local_seconds toLocalSeconds(const QDateTime& moment);
std::chrono::year_month_day toYearMonthDay(QDate day);
// The last second of a day, 23:59:59: an expiry chosen as a day lasts the whole day.
std::chrono::local_seconds endOfDay(QDate day);
// The day a moment falls on.
QDate dayOf(std::chrono::local_seconds moment);

} // namespace brisklet::ui
