/*
 * Supplies each program's date utility with static clock, calendar, formatting, mask and parsing
 * functions, all forwarding to TickTime. The program-specific pieces come from the derived Utility
 * class at compile time, and no state is kept between calls. A displayed time takes one path: a
 * QML overload turns its QVariant prefix into a char with TickTime::prefixChar, a wrapper sets the
 * format bits it needs, and displayTime passes everything with Utility::formatRules(format) to
 * TickTime::displayTime. Parsing also goes through TickTime; the read functions add the
 * whole-second rule and turn a failure into boost::none.
 */
#pragma once

#include "common/ticktime.h"

#include <QString>
#include <QVariant>

#include <boost/optional.hpp>

namespace Vl::Common {

// The operations both programs' date utilities have in common, written once over the few things
// in which the programs differ. Each program's class derives from TickDateTime<itself> and gives
// it, as static functions:
//   getDateTime()        the program's clock, in ticks;
//   formatRules(format)  12-hour display and blank-count bits for a format word;
//   dateOrder()          the order of day and month in the application's date format;
//   dayWords(days)       the translated word after a count of whole days ("Day", "Days").
// Everything here is static, so the back-end code calls it on the program's class without an
// instance; QML reaches it through the invokables the class declares with
// VL_TICK_DATETIME_INVOKABLES.
template <typename Utility> class TickDateTime
{
public:
    static constexpr qint64 kTicksPerDay = TickTime::kTicksPerDay;
    static constexpr int kFormatBufferSize = TickTime::kFormatBufferSize;

    // Clock and calendar.
    static qlonglong getTime() { return Utility::getDateTime() % kTicksPerDay; }
    // Integer division then multiplication keeps only whole days, giving midnight in ticks: a
    // clock at two and a half days gives 2 × kTicksPerDay.
    static qlonglong getDate() { return Utility::getDateTime() / kTicksPerDay * kTicksPerDay; }
    // Unlike getDate, this gives the count of days, not ticks; both truncate toward zero, so a
    // negative value rounds up.
    static qlonglong getOnlyDate(qlonglong dateTime) { return dateTime / kTicksPerDay; }
    // C++ % keeps the sign of dateTime, so a negative value gives a negative time of day.
    static qlonglong getOnlyTime(qlonglong dateTime) { return dateTime % kTicksPerDay; }
    // Uses the Gregorian rule (every 400 years, not every 100), while the tick calendar counts
    // every fourth year from 1972 as leap: 29/2/2100 is invalid here, yet dateToTicks counts 2100
    // as a leap year.
    static bool isDateValid(int day, int month, int year) { return TickTime::isDateValid(day, month, year); }
    static constexpr qint64 floorDiv(qint64 value, qint64 unit) { return TickTime::floorDiv(value, unit); }
    static constexpr qint64 floorToSecond(qint64 ticks) { return TickTime::floorToSecond(ticks); }
    static QString resultTime(int sign, const QString& timeStringA, const QString& dateStringA,
        const QString& timeStringB, const QString& dateStringB)
    {
        // Adds A + sign × B through timeTextSum and prints only the time of day. The remainder
        // takes the sign of the whole and splitTime drops it, so a negative result prints
        // unsigned. An unreadable time text counts as 0, and a day count beyond ±10^9 counts as 0.
        return TickTime::resultTime(sign, timeStringA, dateStringA, timeStringB, dateStringB);
    }
    static QString resultDate(int sign, const QString& timeStringA, const QString& dateStringA,
        const QString& timeStringB, const QString& dateStringB)
    {
        // The whole days of the same sum, as a decimal number that can be negative.
        return TickTime::resultDate(sign, timeStringA, dateStringA, timeStringB, dateStringB);
    }

    // A tick value before 1970 sets only the day, to the day count plus one.
    static DateParts ticksToDate(qint64 ticks) { return TickTime::ticksToDate(ticks); }
    // The month is clamped to 1–12 but the day is not, so day 40 runs into the next month; a year
    // before 1970 wraps in unsigned arithmetic.
    static qint64 dateToTicks(const DateParts& date) { return TickTime::dateToTicks(date); }
    // The sign is dropped. With twelveHour == 1, only hours above 12 lose 12, so 0 and 12 stay as
    // they are.
    static TimeParts splitTime(qint64 ticks, int twelveHour) { return TickTime::splitTime(ticks, twelveHour); }

    // Formatting: the one formatter and its wrappers.
    static int formatTime(qint64 dateTime, char buffer[kFormatBufferSize], uint format, bool onlySeconds = false,
        bool noDots = false, char prefix = 0, bool proportionalFont = false, char* updateCheck = nullptr)
    {
        // The low five bits of format are the cut, held to 13. Bits 8 and up, masked by
        // rules.blankCountMask, are the leading blanks, held to 14. The return value is the first
        // position to redraw; with no updateCheck it is 0 when bit 0x40 is set, else the blank
        // count.
        return TickTime::formatTime(dateTime, buffer, format, Utility::formatRules(format), onlySeconds, noDots, prefix,
            proportionalFont, updateCheck);
    }
    static QString displayTime(qlonglong dateTime, uint format, bool onlySeconds, bool noDots, char prefix,
        bool proportionalFont, char* updateCheck)
    {
        // The result is read as Latin-1 unless a byte is 0x80 or above, which only a prefix can
        // bring; then it is read in the local 8-bit codec.
        return TickTime::displayTime(
            dateTime, format, Utility::formatRules(format), onlySeconds, noDots, prefix, proportionalFont, updateCheck);
    }
    static QString displayRunningTime(qlonglong dateTime, uint format, bool onlySeconds, bool noDots, char prefix,
        bool proportionalFont, char* updateCheck)
    {
        // 0x20 is the formatter's fixed-width bit, which keeps the running layouts from ending at
        // the cut. chop(1) then drops the text's last character, which in those layouts is the
        // blank at position 13.
        QString text
            = displayTime(dateTime, format | 0x20u, onlySeconds, noDots, prefix, proportionalFont, updateCheck);
        text.chop(1);
        return text;
    }
    static QString displayNetTime(qlonglong dateTime, uint format, boost::optional<bool> onlySeconds)
    {
        // The running bit blanks leading zeros and colons up to position 7 (8 without dots) and
        // puts '-' before the first digit. Minus 1 min 5 s gives "   -1:05.0000".
        return displayTime(
            dateTime, format | TickTime::kFormatRunning, onlySeconds.value_or(false), false, 0, false, nullptr);
    }
    static QString displayTimeGap(qlonglong dateTime, uint format, boost::optional<bool> onlySeconds)
    {
        // Zero gives an empty text, not a formatted zero.
        if (dateTime == 0)
            return QString();
        // Every negative value takes this branch too, whatever its size. The gap bit implies
        // running and marks a positive value with '+'. splitTime keeps only the time within a day,
        // so whole days of a negative gap are dropped.
        if (dateTime < kTicksPerDay)
            return displayTime(
                dateTime, format | TickTime::kFormatGap, onlySeconds.value_or(false), false, 0, false, nullptr);
        // A gap of a day or more shows only its whole days: the remainder within the day is not
        // shown.
        const qint64 days = dateTime / kTicksPerDay;
        return QStringLiteral("+") + QString::number(days) + QLatin1Char(' ') + Utility::dayWords(days);
    }
    // Always "hh:mm:ss.ffff" with a trailing blank, on the 24-hour clock and without sign,
    // whatever the program's rules.
    static QString displayCronoTime(qlonglong dateTime) { return TickTime::cronoTime(dateTime); }
    static QString displayCronoTime(qlonglong dateTime, uint precision)
    {
        // Or, not plus: a precision that already carries the crono bit must stay a crono word.
        return displayTime(dateTime, precision | TickTime::kFormatCrono, false, false, 0, false, nullptr);
    }
    static QString displayDate(qlonglong dateTime)
    {
        // kMonthFirst gives mm/dd/yyyy; any other order gives dd/mm/yyyy.
        return TickTime::formatDate(ticksToDate(dateTime), Utility::dateOrder());
    }
    // True when the text holds no ASCII digit, as an empty text or a mask left blank does.
    static bool isEmptyDateTime(const QString& text) { return TickTime::isEmptyDateTime(text); }

    // QML forms of the formatter wrappers (QML has no char, pointer or optional arguments). A prefix
    // is a text whose first character is used, or a character code. QML strings cannot be updated in
    // place, so updateCheck is accepted and left alone: the text returned never depends on it.
    static QString displayTime(qlonglong dateTime, uint format, bool onlySeconds, bool noDots, const QVariant& prefix,
        bool proportionalFont, const QVariant&)
    {
        return displayTime(dateTime, format, onlySeconds, noDots, prefix, proportionalFont);
    }
    static QString displayTime(
        qlonglong dateTime, uint format, bool onlySeconds, bool noDots, const QVariant& prefix, bool proportionalFont)
    {
        // prefixChar turns a string into its first character's Latin-1 value, and a number from 1
        // to 255 into that code. Anything else becomes 0, which means no prefix.
        return displayTime(
            dateTime, format, onlySeconds, noDots, TickTime::prefixChar(prefix), proportionalFont, nullptr);
    }
    static QString displayTime(qlonglong dateTime, uint format, bool onlySeconds, bool noDots, const QVariant& prefix)
    {
        return displayTime(dateTime, format, onlySeconds, noDots, prefix, false);
    }
    static QString displayTime(qlonglong dateTime, uint format, bool onlySeconds, bool noDots)
    {
        // The literal 0 and nullptr bind to char and char* by standard conversion, so this calls
        // the C++ form, not the QVariant one.
        return displayTime(dateTime, format, onlySeconds, noDots, 0, false, nullptr);
    }
    static QString displayTime(qlonglong dateTime, uint format, bool onlySeconds)
    {
        return displayTime(dateTime, format, onlySeconds, false);
    }
    static QString displayTime(qlonglong dateTime, uint format) { return displayTime(dateTime, format, false, false); }
    // Format 0 gives no cut, no blanks and the full "hh:mm:ss.ffff" layout, as neither the
    // running, gap nor crono bit is set.
    static QString displayTime(qlonglong dateTime) { return displayTime(dateTime, 0u, false, false); }

    static QString displayRunningTime(qlonglong dateTime, uint format, bool onlySeconds, bool noDots,
        const QVariant& prefix, bool proportionalFont, const QVariant&)
    {
        return displayRunningTime(dateTime, format, onlySeconds, noDots, prefix, proportionalFont);
    }
    static QString displayRunningTime(
        qlonglong dateTime, uint format, bool onlySeconds, bool noDots, const QVariant& prefix, bool proportionalFont)
    {
        return displayRunningTime(
            dateTime, format, onlySeconds, noDots, TickTime::prefixChar(prefix), proportionalFont, nullptr);
    }
    static QString displayRunningTime(
        qlonglong dateTime, uint format, bool onlySeconds, bool noDots, const QVariant& prefix)
    {
        return displayRunningTime(dateTime, format, onlySeconds, noDots, prefix, false);
    }
    static QString displayRunningTime(qlonglong dateTime, uint format, bool onlySeconds, bool noDots)
    {
        // As in displayTime, 0 and nullptr select the char and char* form.
        return displayRunningTime(dateTime, format, onlySeconds, noDots, 0, false, nullptr);
    }
    static QString displayRunningTime(qlonglong dateTime, uint format, bool onlySeconds)
    {
        return displayRunningTime(dateTime, format, onlySeconds, false);
    }
    static QString displayRunningTime(qlonglong dateTime, uint format)
    {
        return displayRunningTime(dateTime, format, false, false);
    }
    static QString displayRunningTime(qlonglong dateTime) { return displayRunningTime(dateTime, 0u); }

    static QString displayNetTime(qlonglong dateTime, uint format, bool onlySeconds)
    {
        // Wrapping the bool is needed: passed as a bool it would pick this overload again and
        // recurse without end.
        return displayNetTime(dateTime, format, boost::optional<bool>(onlySeconds));
    }
    static QString displayNetTime(qlonglong dateTime, uint format)
    {
        // boost::none falls back to false through value_or.
        return displayNetTime(dateTime, format, boost::none);
    }
    static QString displayNetTime(qlonglong dateTime) { return displayNetTime(dateTime, 0u, boost::none); }

    static QString displayTimeGap(qlonglong dateTime, uint format, bool onlySeconds)
    {
        // The explicit optional avoids calling this overload again, as in displayNetTime.
        return displayTimeGap(dateTime, format, boost::optional<bool>(onlySeconds));
    }
    static QString displayTimeGap(qlonglong dateTime, uint format)
    {
        return displayTimeGap(dateTime, format, boost::none);
    }
    static QString displayTimeGap(qlonglong dateTime) { return displayTimeGap(dateTime, 0u, boost::none); }

    // Input masks.
    static QString getTimeMask(
        uint precision = 0, const QString& maskChar = QStringLiteral("_"), bool onlySeconds = false)
    {
        // Formats 0 with the program's rules, trims blanks and turns each '0' into the Qt mask
        // digit '9'. Format 0 gives "99:99:99.9999;_".
        return TickTime::timeMask(precision, maskChar, onlySeconds, Utility::formatRules(precision));
    }
    static QString getCronoTimeMask(const QString& maskChar = QStringLiteral("_"))
    {
        // cronoTime's trailing blank stays in the mask: "99:99:99.9999 ;" followed by maskChar.
        return TickTime::cronoTimeMask(maskChar);
    }
    static QString getPointMask(const QString& maskChar = QStringLiteral(" ")) { return TickTime::pointMask(maskChar); }
    // Always four year places, matching the four-digit years parseDate accepts.
    static QString getDateMask(const QString& maskChar = QStringLiteral("_")) { return TickTime::dateMask(maskChar); }

    // Time parsing.
    static bool parseTime(const QString& text, qint64* ticks, bool onlySeconds = false, char timeSeparator = ':',
        char decimalSeparator = '.')
    {
        // Underscores are removed and blanks read as 0. With onlySeconds a point or comma is
        // required. "hh:mm:ss[.ffff]" is read in place; other text is read from the right, so
        // "5:07.5" gives 5 min 7.5 s.
        return TickTime::parseTime(text, ticks, onlySeconds, timeSeparator, decimalSeparator);
    }
    static boost::optional<qint64> stringToTimeWithPoint(
        const QString& text, bool onlySeconds = false, char timeSeparator = ':', char decimalSeparator = '.')
    {
        qint64 ticks = 0;
        // The ticks are kept only on success; any failure gives boost::none.
        if (parseTime(text, &ticks, onlySeconds, timeSeparator, decimalSeparator))
            return ticks;
        return boost::none;
    }
    // A time of day, a duration or a day-first date given by a remote client or a list, read as
    // written (TickTime); nothing when the text is not one. Starts are planned on whole seconds,
    // the moments at which the lights change: a time with a fraction of a second is none, so that
    // no start is ever stamped at another moment than its light. Decimals that are all 0 name the
    // whole second.
    static boost::optional<qint64> readTimeOfDay(const QString& text)
    {
        qint64 ticks = 0;
        // "9:30" is read as "9:30:00", nine thirty. "09:30:00.5" parses but is not a whole second,
        // so it gives none; "09:30:00.000" gives the time.
        return TickTime::parseTimeOfDay(text, &ticks) && isWholeSecond(ticks) ? boost::optional<qint64>(ticks)
                                                                              : boost::none;
    }
    static boost::optional<qint64> readDuration(const QString& text)
    {
        qint64 ticks = 0;
        // Unlike a time of day, two fields here are minutes and seconds: "1:30" is 90 s. "45" is
        // 45 s, and "90" fails because a seconds field stops at 59.
        return TickTime::parseDuration(text, &ticks) && isWholeSecond(ticks) ? boost::optional<qint64>(ticks)
                                                                             : boost::none;
    }
    // A time of day written as a client or a list writes it that names a moment within a second:
    // the reason readTimeOfDay gives nothing for it.
    static bool isTimeOfDayWithFraction(const QString& text)
    {
        qint64 ticks = 0;
        // False for unreadable text as well as for whole seconds.
        return TickTime::parseTimeOfDay(text, &ticks) && !isWholeSecond(ticks);
    }
    // C++ % is 0 for negative multiples as well, so they count as whole.
    static constexpr bool isWholeSecond(qint64 ticks) { return ticks % TickTime::kTicksPerSecond == 0; }
    static boost::optional<qint64> readDate(const QString& text)
    {
        qint64 ticks = 0;
        // Day first; a two-digit year gets "20" in front, and a year outside 1970–9999 fails. A
        // date that parseDate would correct, such as 31/4/2024 or 29/2/2023, gives none. 29/2
        // passes in any year divisible by four.
        return TickTime::parseExactDate(text, &ticks, TickTime::kDayFirst) ? boost::optional<qint64>(ticks)
                                                                           : boost::none;
    }
    static qlonglong stringToTimeWithPointQML(const QString& origText, bool onlySeconds = false,
        const QString& timeSeparator = QStringLiteral(":"), const QString& decimalSeparator = QStringLiteral("."))
    {
        qint64 ticks = 0;
        // Each separator is the first character's Latin-1 value; an empty or non-Latin-1 text
        // falls back to ':' or '.'.
        parseTime(origText, &ticks, onlySeconds, TickTime::separatorChar(timeSeparator, ':'),
            TickTime::separatorChar(decimalSeparator, '.'));
        // Returned whether or not parsing succeeded, so unreadable text cannot be told from its
        // value here; checkTime gives the outcome.
        return ticks;
    }
    static bool checkTime(const QString& input, bool onlySeconds = false,
        const QString& timeSeparator = QStringLiteral(":"), const QString& decimalSeparator = QStringLiteral("."))
    {
        qint64 ticks = 0;
        // Same parse as stringToTimeWithPointQML, with the ticks discarded and only the success
        // kept.
        return parseTime(input, &ticks, onlySeconds, TickTime::separatorChar(timeSeparator, ':'),
            TickTime::separatorChar(decimalSeparator, '.'));
    }
};

} // namespace Vl::Common

// The invokables of TickDateTime, declared for the meta-object compiler only, inside the class
// body of each program's date utility: moc lists them among the class's own call forms (QML picks
// a form by its number of arguments, one invokable per form), and the compiler takes their
// definitions from TickDateTime, whose static functions the class inherits.
#ifdef Q_MOC_RUN
#define VL_TICK_DATETIME_INVOKABLES                                                                                    \
    Q_INVOKABLE static qlonglong getTime();                                                                            \
    Q_INVOKABLE static qlonglong getDate();                                                                            \
    Q_INVOKABLE static qlonglong getOnlyDate(qlonglong dateTime);                                                      \
    Q_INVOKABLE static qlonglong getOnlyTime(qlonglong dateTime);                                                      \
    Q_INVOKABLE static bool isDateValid(int day, int month, int year);                                                 \
    Q_INVOKABLE static QString resultTime(int sign, const QString& timeStringA, const QString& dateStringA,            \
        const QString& timeStringB, const QString& dateStringB);                                                       \
    Q_INVOKABLE static QString resultDate(int sign, const QString& timeStringA, const QString& dateStringA,            \
        const QString& timeStringB, const QString& dateStringB);                                                       \
    Q_INVOKABLE static QString displayCronoTime(qlonglong dateTime);                                                   \
    Q_INVOKABLE static QString displayCronoTime(qlonglong dateTime, uint precision);                                   \
    Q_INVOKABLE static QString displayDate(qlonglong dateTime);                                                        \
    Q_INVOKABLE static bool isEmptyDateTime(const QString& text);                                                      \
    Q_INVOKABLE static QString displayTime(qlonglong dateTime, uint format, bool onlySeconds, bool noDots,             \
        const QVariant& prefix, bool proportionalFont, const QVariant& updateCheck);                                   \
    Q_INVOKABLE static QString displayTime(qlonglong dateTime, uint format, bool onlySeconds, bool noDots,             \
        const QVariant& prefix, bool proportionalFont);                                                                \
    Q_INVOKABLE static QString displayTime(                                                                            \
        qlonglong dateTime, uint format, bool onlySeconds, bool noDots, const QVariant& prefix);                       \
    Q_INVOKABLE static QString displayTime(qlonglong dateTime, uint format, bool onlySeconds, bool noDots);            \
    Q_INVOKABLE static QString displayTime(qlonglong dateTime, uint format, bool onlySeconds);                         \
    Q_INVOKABLE static QString displayTime(qlonglong dateTime, uint format);                                           \
    Q_INVOKABLE static QString displayTime(qlonglong dateTime);                                                        \
    Q_INVOKABLE static QString displayRunningTime(qlonglong dateTime, uint format, bool onlySeconds, bool noDots,      \
        const QVariant& prefix, bool proportionalFont, const QVariant& updateCheck);                                   \
    Q_INVOKABLE static QString displayRunningTime(qlonglong dateTime, uint format, bool onlySeconds, bool noDots,      \
        const QVariant& prefix, bool proportionalFont);                                                                \
    Q_INVOKABLE static QString displayRunningTime(                                                                     \
        qlonglong dateTime, uint format, bool onlySeconds, bool noDots, const QVariant& prefix);                       \
    Q_INVOKABLE static QString displayRunningTime(qlonglong dateTime, uint format, bool onlySeconds, bool noDots);     \
    Q_INVOKABLE static QString displayRunningTime(qlonglong dateTime, uint format, bool onlySeconds);                  \
    Q_INVOKABLE static QString displayRunningTime(qlonglong dateTime, uint format);                                    \
    Q_INVOKABLE static QString displayRunningTime(qlonglong dateTime);                                                 \
    Q_INVOKABLE static QString displayNetTime(qlonglong dateTime, uint format, bool onlySeconds);                      \
    Q_INVOKABLE static QString displayNetTime(qlonglong dateTime, uint format);                                        \
    Q_INVOKABLE static QString displayNetTime(qlonglong dateTime);                                                     \
    Q_INVOKABLE static QString displayTimeGap(qlonglong dateTime, uint format, bool onlySeconds);                      \
    Q_INVOKABLE static QString displayTimeGap(qlonglong dateTime, uint format);                                        \
    Q_INVOKABLE static QString displayTimeGap(qlonglong dateTime);                                                     \
    Q_INVOKABLE static QString getTimeMask(                                                                            \
        uint precision = 0, const QString& maskChar = QStringLiteral("_"), bool onlySeconds = false);                  \
    Q_INVOKABLE static QString getCronoTimeMask(const QString& maskChar = QStringLiteral("_"));                        \
    Q_INVOKABLE static QString getPointMask(const QString& maskChar = QStringLiteral(" "));                            \
    Q_INVOKABLE static QString getDateMask(const QString& maskChar = QStringLiteral("_"));                             \
    Q_INVOKABLE static qlonglong stringToTimeWithPointQML(const QString& origText, bool onlySeconds = false,           \
        const QString& timeSeparator = QStringLiteral(":"), const QString& decimalSeparator = QStringLiteral("."));    \
    Q_INVOKABLE static bool checkTime(const QString& input, bool onlySeconds = false,                                  \
        const QString& timeSeparator = QStringLiteral(":"), const QString& decimalSeparator = QStringLiteral("."));
#else
#define VL_TICK_DATETIME_INVOKABLES
#endif
