#pragma once

#include <QDate>
#include <QDateTime>

// Conversions between Qt's dates, the stored date-time value (days since
// 1899-12-30 as a real number, the fraction being the time of day) and whole
// seconds since 1970-01-01. All of them are naive: no time zone is applied, so a
// value reads back as the same wall-clock time it was written with.
namespace DateTimeUtils {

constexpr double UnixEpochDays = 25569.0; // 1970-01-01 as a stored date-time

QDate baseDate(); // 1899-12-30
double fromDate(const QDate &date);
double fromDateTime(const QDateTime &dateTime);
QDate toDate(double value);
QDateTime toDateTime(double value);
// The date part only, as a stored date-time (the fraction dropped).
double dateOf(double value);
double now();
double today();

qint64 toUnixSeconds(const QDateTime &dateTime);
QDateTime fromUnixSeconds(qint64 seconds);
qint64 storedToUnix(double value);
double unixToStored(qint64 seconds);

} // namespace DateTimeUtils
