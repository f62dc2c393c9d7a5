/*
 * Supplies Vantor's current date and time in ticks, truncated to whole QDMIL1 units, from the
 * system clock or from a fake clock source set in its place. The fake source is swapped with
 * atomic shared-pointer operations guarded by a flag, so readers on any thread never lock. The
 * same tick values are converted from QDateTime and formatted as durations, repetition times and
 * totals whose hours run past a day. Dates are parsed day first or month first as the date format
 * asks. Settings come from the shared application services, with 0 taken when there are none; the
 * calls that would set the computer's clock do nothing and report success.
 */
#include "time/datetime.h"

#include "core/applicationservices.h"
#include "core/sharedapplication.h"
#include "time/localtimeoffset.h"

#include <QCoreApplication>

#include <atomic>
#include <memory>

namespace Vl::Tavix3::UI {

namespace {

using Vl::Common::TickTime;

// Minutes and whole seconds after three blanks: the repetition time below an hour.
constexpr uint kFormatRepetition = 0x305;

// The fake clock, when one is set; the flag keeps the real clock's path free of any locking.
std::atomic<bool> s_hasFakeClock { false };
// Replaced and read only through std::atomic_store and std::atomic_load, so a reader holding the
// old source keeps it alive while setClock swaps in another.
std::shared_ptr<const DateTime::ClockSource> s_fakeClock;

// Without shared application services both format getters give 0.
int applicationDateFormat()
{
    const QSharedPointer<ApplicationServices> app = sharedApplicationServices();
    return app ? app->dateFormat() : 0;
}

int applicationTimeFormat()
{
    const QSharedPointer<ApplicationServices> app = sharedApplicationServices();
    return app ? app->timeFormat() : 0;
}

// Only DATE_FORMAT_MM_DD_YYYY reads month first; every other value reads day first.
int orderOf(int dateFormat)
{
    return dateFormat == OrvaneEnum::DATE_FORMAT_MM_DD_YYYY ? TickTime::kMonthFirst : TickTime::kDayFirst;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Clock

// The same value as qDateTimeToTicks (QDateTime::currentDateTime ()), without the C library's
// local-time look-up on every reading.
qint64 DateTime::systemDateTime()
{
    // The offset object is static, so one instance serves every call; its local offset in
    // milliseconds is added to UTC and the sum scaled to ticks by QMIL1.
    static LocalTimeOffset localOffset;
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    return (utcMs + localOffset.offsetMsAt(utcMs)) * QMIL1;
}

qlonglong DateTime::getDateTime()
{
    // With no fake clock set, only the flag is read and the shared pointer is never loaded.
    if (s_hasFakeClock.load(std::memory_order_acquire)) {
        const std::shared_ptr<const ClockSource> clock = std::atomic_load(&s_fakeClock);
        // A reset between the flag check and the load leaves a null pointer, and the system clock
        // is read instead.
        if (clock && *clock)
            return (*clock)() / QDMIL1 * QDMIL1;
    }
    // Dividing then multiplying truncates toward zero to a whole QDMIL1: with a unit of 100 ticks,
    // 1234 becomes 1200.
    return systemDateTime() / QDMIL1 * QDMIL1;
}

bool DateTime::isRealClock() { return !s_hasFakeClock.load(std::memory_order_acquire); }

void DateTime::setClock(ClockSource clock)
{
    // An empty function means the real clock.
    if (!clock) {
        resetClock();
        return;
    }
    // The source is stored before the flag is released, so a reader that acquires the flag finds
    // the new source.
    std::atomic_store(
        &s_fakeClock, std::shared_ptr<const ClockSource>(std::make_shared<ClockSource>(std::move(clock))));
    s_hasFakeClock.store(true, std::memory_order_release);
}

void DateTime::resetClock()
{
    // The flag is cleared first so new readers stop loading the pointer before it is emptied.
    s_hasFakeClock.store(false, std::memory_order_release);
    std::atomic_store(&s_fakeClock, std::shared_ptr<const ClockSource>());
}

int DateTime::getDay(qlonglong dateTime) { return ticksToDate(dateTime).day; }

// Each overload without an argument reads the current clock, fake or real.
int DateTime::getDay() { return getDay(getDateTime()); }

int DateTime::getMonth(qlonglong dateTime) { return ticksToDate(dateTime).month; }

int DateTime::getMonth() { return getMonth(getDateTime()); }

int DateTime::getYear(qlonglong dateTime) { return ticksToDate(dateTime).year; }

int DateTime::getYear() { return getYear(getDateTime()); }

qlonglong DateTime::qDateTimeToTicks(const QDateTime& time)
{
    // toMSecsSinceEpoch counts from UTC, so the zone offset is added back to give local wall-clock
    // milliseconds, then scaled and truncated as in getDateTime.
    const qint64 ms = time.toMSecsSinceEpoch() + qint64(time.offsetFromUtc()) * 1000;
    return ms * QMIL1 / QDMIL1 * QDMIL1;
}

// Vantor never sets the computer's clock.
bool DateTime::setDateTime(qlonglong, qlonglong, int, int, int) { return true; }

void DateTime::modifySynchroTime(int, const QString&, const QString&) { }

void DateTime::modifySynchroTime(qlonglong) { }

// A null target is left alone.
void DateTime::assignDateTime(qint64* target)
{
    if (target)
        *target = getDateTime();
}

// ---------------------------------------------------------------------------------------------
// Calendar

void DateTime::roundTicks(qint64& value, qint64 unit, qint64 threshold)
{
    TickTime::roundTicks(value, unit, threshold);
}

// An empty optional stays empty.
void DateTime::roundOptionalTicks(boost::optional<qint64>& value, qint64 unit, qint64 threshold)
{
    if (value)
        roundTicks(*value, unit, threshold);
}

qint64 DateTime::truncateToDmil(qint64 value) { return value / QDMIL1 * QDMIL1; }

// ---------------------------------------------------------------------------------------------
// Formatting

QString DateTime::displayOptionalTime(const boost::optional<qint64>& value, uint format, bool onlySeconds, bool noDots,
    char prefix, bool proportionalFont, char* updateCheck)
{
    // No value gives an empty string rather than a formatted zero.
    if (!value)
        return QString();
    return displayTime(*value, format, onlySeconds, noDots, prefix, proportionalFont, updateCheck);
}

namespace {

// "h:mm:ss" of a magnitude, every hour however many days they make: the sign and the hours take at
// least two places, filled from the left with fill.
QString hoursMinutesSeconds(const QString& sign, quint64 magnitude, QChar fill)
{
    // Hours are not folded into days: 30 hours, 5 minutes and 7 seconds give hours 30, minutes 5,
    // seconds 7.
    const quint64 hours = magnitude / quint64(DateTime::QH1);
    const quint64 minutes = magnitude % quint64(DateTime::QH1) / quint64(DateTime::QMIN1);
    const quint64 seconds = magnitude % quint64(DateTime::QMIN1) / quint64(DateTime::QSEC1);
    // With '0' fill the hours take two digits, 5 becoming "05"; with a blank they stay bare and
    // rightJustified pads sign and hours together, so 5 gives " 5" and -5 gives "-5".
    const QString hourText
        = fill == QLatin1Char('0') ? QStringLiteral("%1").arg(hours, 2, 10, fill) : QString::number(hours);
    return (sign + hourText).rightJustified(2, fill) + QLatin1Char(':')
        + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) + QLatin1Char(':')
        + QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
}

// Subtracting in unsigned arithmetic gives the magnitude even of the most negative qint64, whose
// signed negation would overflow.
quint64 magnitudeOf(qint64 value) { return value < 0 ? 0 - quint64(value) : quint64(value); }

} // namespace

QString DateTime::displayDuration(qint64 value, uint format)
{
    const QString text = displayTime(value, format);
    const quint64 magnitude = magnitudeOf(value);
    // Below an hour, displayTime's own layout already holds the value.
    if (magnitude < quint64(QH1))
        return text;
    // Positions 0 to 7 of the time layout hold "hh:mm:ss"; what follows them is kept.
    constexpr int kSecondsEnd = 8;
    QString sign;
    // A negative value takes '-', a positive one '+' only when the format asks for QFMT_GAP.
    if (value < 0)
        sign = QStringLiteral("-");
    else if (format & OrvaneEnum::QFMT_GAP)
        sign = QStringLiteral("+");
    // For 26 hours, 3 minutes and 4 seconds this gives "26:03:04", followed by whatever
    // displayTime put after its seconds.
    return hoursMinutesSeconds(sign, magnitude, QLatin1Char(' ')) + text.mid(kSecondsEnd);
}

QString DateTime::displayRepetitionTime(qlonglong value)
{
    const quint64 magnitude = magnitudeOf(value);
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    // From an hour on, the sign stands before the hours.
    if (magnitude >= quint64(QH1))
        return hoursMinutesSeconds(sign, magnitude, QLatin1Char(' '));
    // Below an hour the hours' places are blank, the sign (never given by the screens) just before
    // the minutes.
    QString text = displayTime(qint64(magnitude), kFormatRepetition);
    // Place 2 is the last of the three leading blanks, just before the minutes.
    if (!sign.isEmpty())
        text.replace(2, 1, sign);
    return text;
}

QString DateTime::displayTotalTime(qint64 value)
{
    // Zero fill keeps two hour digits: 3 hours 4 minutes give "03:04:00", or "-03:04:00" when
    // negative.
    return hoursMinutesSeconds(value < 0 ? QStringLiteral("-") : QString(), magnitudeOf(value), QLatin1Char('0'));
}

// ---------------------------------------------------------------------------------------------
// Date parsing

bool DateTime::parseDate(
    const QString& text, qint64* ticks, char dateSeparator, OrvaneEnum::DateFormat dateFormat, QString* normalised)
{
    // The corrected text follows the application's date format, whatever order the text was read in.
    return TickTime::parseDate(text, ticks, dateSeparator, orderOf(dateFormat),
        normalised ? orderOf(applicationDateFormat()) : TickTime::kDayFirst, normalised);
}

qlonglong DateTime::stringToDateWithPoint(
    const QString& origText, char dateSeparator, OrvaneEnum::DateFormat dateFormat, QString* resultText)
{
    // Only the ticks are passed on, not whether the text parsed; they start at 0.
    qint64 ticks = 0;
    parseDate(origText, &ticks, dateSeparator, dateFormat, resultText);
    return ticks;
}

qlonglong DateTime::stringToDateWithPoint(
    const QString& origText, const QString& dateSeparator, int dateFormat, const QVariant&)
{
    return stringToDateWithPoint(origText, dateSeparator, dateFormat);
}

qlonglong DateTime::stringToDateWithPoint(const QString& origText, const QString& dateSeparator, int dateFormat)
{
    // Any format but MM_DD_YYYY is read day first; the separator text becomes one character
    // through TickTime::separatorChar, given '/' as its default.
    const auto format = dateFormat == OrvaneEnum::DATE_FORMAT_MM_DD_YYYY ? OrvaneEnum::DATE_FORMAT_MM_DD_YYYY
                                                                         : OrvaneEnum::DATE_FORMAT_DD_MM_YYYY;
    return stringToDateWithPoint(origText, TickTime::separatorChar(dateSeparator, '/'), format, nullptr);
}

qlonglong DateTime::stringToDateWithPoint(const QString& origText, const QString& dateSeparator)
{
    return stringToDateWithPoint(origText, dateSeparator, OrvaneEnum::DATE_FORMAT_DD_MM_YYYY);
}

qlonglong DateTime::stringToDateWithPoint(const QString& origText)
{
    return stringToDateWithPoint(origText, '/', OrvaneEnum::DATE_FORMAT_DD_MM_YYYY, nullptr);
}

bool DateTime::checkDate(const QString& input, const QString& dateSeparator)
{
    // The text is tested as a day-first date; the ticks found are dropped.
    qint64 ticks = 0;
    return parseDate(
        input, &ticks, TickTime::separatorChar(dateSeparator, '/'), OrvaneEnum::DATE_FORMAT_DD_MM_YYYY, nullptr);
}

// ---------------------------------------------------------------------------------------------
// What the shared operations ask of Vantor

// 12-hour only where the format word asks for the application's setting, and a four-bit blank count.
TickTime::FormatRules DateTime::formatRules(uint format)
{
    TickTime::FormatRules rules;
    // Without QFMT_CHECK_FORMAT the time is 24-hour whatever the application's setting.
    rules.twelveHour
        = (format & OrvaneEnum::QFMT_CHECK_FORMAT) && applicationTimeFormat() == OrvaneEnum::TIME_FORMAT_12_H;
    rules.blankCountMask = 0xF;
    return rules;
}

int DateTime::dateOrder() { return orderOf(applicationDateFormat()); }

// Fewer than two days, zero and negative counts included, take the singular.
QString DateTime::dayWords(qint64 days) { return days < 2 ? tr("Day") : tr("Days"); }

} // namespace Vl::Tavix3::UI
