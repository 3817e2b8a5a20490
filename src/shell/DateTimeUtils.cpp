/*
 * Implements the naive conversions between Qt dates, the stored day-count value and Unix seconds.
 * The whole part of a stored value counts days from baseDate(), and the fraction is the
 * milliseconds of the day over 86 400 000. The Unix conversions build UTC date-times from the
 * wall-clock fields, so no local offset enters in either direction.
 */
#include "DateTimeUtils.h"

#include <cmath>

namespace DateTimeUtils {

QDate baseDate()
{
    return QDate(1899, 12, 30);
}

double fromDate(const QDate &date)
{
    // An invalid date maps to 0, which reads back as the base date itself.
    return date.isValid() ? double(baseDate().daysTo(date)) : 0.0;
}

double fromDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0.0;
    const double days = fromDate(dateTime.date());
    const double frac = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the base date the fraction still counts forward from midnight.
    return days < 0 ? days - frac : days + frac;
}

QDate toDate(double value)
{
    if (!std::isfinite(value))
        return QDate();
    return baseDate().addDays(qint64(std::trunc(value)));
}

QDateTime toDateTime(double value)
{
    if (!std::isfinite(value))
        return QDateTime();
    const double whole = std::trunc(value);
    // Rounding to the millisecond can reach a full day: 0.9999999999 gives 86400000 ms. The carry
    // then moves one day away from zero instead of passing an out-of-range time.
    qint64 ms = qint64(std::llround(std::fabs(value - whole) * 86400000.0));
    qint64 days = qint64(whole);
    if (ms >= 86400000) {
        ms -= 86400000;
        days += value < 0 ? -1 : 1;
    }
    return QDateTime(baseDate().addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double dateOf(double value)
{
    return std::trunc(value);
}

double now()
{
    return fromDateTime(QDateTime::currentDateTime());
}

double today()
{
    return fromDate(QDate::currentDate());
}

qint64 toUnixSeconds(const QDateTime &dateTime)
{
    QDateTime utc(dateTime.date(), dateTime.time(), Qt::UTC);
    return utc.toSecsSinceEpoch();
}

QDateTime fromUnixSeconds(qint64 seconds)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return QDateTime(utc.date(), utc.time());
}

qint64 storedToUnix(double value)
{
    // A stored 25570.5 is 1.5 days after the epoch, which gives 129600 seconds.
    return qint64(std::llround((value - UnixEpochDays) * 86400.0));
}

double unixToStored(qint64 seconds)
{
    return UnixEpochDays + double(seconds) / 86400.0;
}

} // namespace DateTimeUtils
