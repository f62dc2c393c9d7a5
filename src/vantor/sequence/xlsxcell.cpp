/*
 * Reads a workbook cell as a date and time. A QDateTime value is used as it is. A number in a date
 * format is a serial day count from the 1900 or 1904 base, whose fraction is the time of day.
 */
#include "sequence/xlsxcell.h"

#include <cmath>

namespace Vl::Tavix3::UI {

namespace {

// Serial day 2958465 is 31 December 9999, the last day a workbook can hold.
constexpr double kLastSerialDay = 2958466.0;
constexpr qint64 kMillisecondsPerDay = 24 * 60 * 60 * 1000;

} // namespace

XlsxCell::XlsxCell(const QVariant& value, bool dateFormat, bool date1904, bool elapsedFormat)
    : m_value(value)
    , m_dateFormat(dateFormat)
    , m_date1904(date1904)
    , m_elapsedFormat(elapsedFormat)
{
}

bool XlsxCell::isDateTime() const
{
    if (m_value.userType() == QMetaType::QDateTime)
        return m_value.toDateTime().isValid();
    // A number counts only in a date format, and only when finite, not negative and below the end
    // of the calendar.
    if (!m_dateFormat || m_value.userType() != QMetaType::Double)
        return false;
    const double serial = m_value.toDouble();
    return std::isfinite(serial) && serial >= 0 && serial < kLastSerialDay;
}

bool XlsxCell::hasDay() const
{
    // A duration never names a day, even at 1.0 or more.
    if (!isDateTime() || m_elapsedFormat)
        return false;
    if (m_value.userType() == QMetaType::QDateTime)
        return m_value.toDateTime().date() >= QDate(1900, 1, 1);
    return m_value.toDouble() >= 1.0;
}

QDateTime XlsxCell::dateTime() const
{
    if (!isDateTime())
        return {};
    if (m_value.userType() == QMetaType::QDateTime)
        return m_value.toDateTime();

    const double serial = m_value.toDouble();
    qint64 days = static_cast<qint64>(std::floor(serial));
    // Rounded to the millisecond: 09:30 is stored as 0.395833..., never exactly.
    qint64 milliseconds = std::llround((serial - static_cast<double>(days)) * kMillisecondsPerDay);
    // Rounding can reach a whole day: 0.9999999999 gives 86400000 ms, carried to 00:00 of the next
    // day.
    if (milliseconds >= kMillisecondsPerDay) {
        ++days;
        milliseconds -= kMillisecondsPerDay;
    }
    QDate date;
    if (m_date1904) {
        date = QDate(1904, 1, 1).addDays(days);
    } else if (days >= 61) {
        // The 1900 system counts a 29 February 1900 that never was: from 1 March 1900 on, day 0 is
        // 30 December 1899.
        date = QDate(1899, 12, 30).addDays(days);
    } else {
        // Before day 61, day 1 is 1 January 1900: serial 59 is 28 February 1900, and serial 61
        // from the branch above is 1 March 1900.
        date = QDate(1899, 12, 31).addDays(days);
    }
    return QDateTime(date, QTime(0, 0).addMSecs(static_cast<int>(milliseconds)), Qt::UTC);
}

} // namespace Vl::Tavix3::UI
