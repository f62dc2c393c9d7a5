/*
 * Gives TestVantor's answers to the shared tick date utility: the clock, the order of day and
 * month, and the formatting rules. getDateTime reads the test source set by setClock when there is
 * one, and the system clock otherwise, both as UTC. The date parsers and requestDate read dates in
 * the order named by the shared application's date format.
 */
#include "app/datetime.h"

#include "app/application.h"
#include "app/orvaneenum.h"
#include "app/sharedapplication.h"

namespace Vl::Orvane::UI {

namespace {

using Vl::Common::TickTime;

// The test clock, when one is set (TestVantor runs on one thread).
DateTime::ClockSource s_clock;

} // namespace

void DateTime::setClock(ClockSource clock) { s_clock = std::move(clock); }

qlonglong DateTime::getDateTime()
{
    // Milliseconds become ticks at 50 per millisecond, so 1,000 ms gives 50,000 ticks, one second.
    const qint64 ticks = s_clock ? s_clock() : QDateTime::currentMSecsSinceEpoch() * QMIL1;
    // Integer division drops the ticks below a ten-thousandth of a second (5 ticks): 123,457
    // becomes 123,455.
    return ticks / QDMIL1 * QDMIL1;
}

qlonglong DateTime::localDate(qlonglong dateTime)
{
    const QDate date = QDateTime::fromMSecsSinceEpoch(dateTime / QMIL1, Qt::UTC).toLocalTime().date();
    // Whole local days since 1970-01-01 times the ticks of a day: a local date of 1970-01-03 gives
    // 2 × 4,320,000,000 = 8,640,000,000.
    return QDate(1970, 1, 1).daysTo(date) * kTicksPerDay;
}

qlonglong DateTime::qDateTimeToTicks(const QDateTime& time) { return time.toMSecsSinceEpoch() * QMIL1; }

bool DateTime::parseDate(const QString& text, qint64* ticks, char dateSeparator, QString* normalised)
{
    const int order = dateOrder();
    // The same order is used for reading and for the corrected text, so a normalised date keeps
    // the layout the user typed.
    return TickTime::parseDate(text, ticks, dateSeparator, order, order, normalised);
}

qlonglong DateTime::stringToDateWithPoint(const QString& origText, char dateSeparator, QString* resultText)
{
    qint64 ticks = 0;
    parseDate(origText, &ticks, dateSeparator, resultText);
    return ticks;
}

qlonglong DateTime::stringToDateWithPoint(const QString& origText, const QString& dateSeparator, const QVariant&)
{
    return stringToDateWithPoint(origText, dateSeparator);
}

qlonglong DateTime::stringToDateWithPoint(const QString& origText, const QString& dateSeparator)
{
    return stringToDateWithPoint(origText, TickTime::separatorChar(dateSeparator, '/'), nullptr);
}

qlonglong DateTime::stringToDateWithPoint(const QString& origText)
{
    return stringToDateWithPoint(origText, '/', nullptr);
}

bool DateTime::checkDate(const QString& input, const QString& dateSeparator)
{
    qint64 ticks = 0;
    return parseDate(input, &ticks, TickTime::separatorChar(dateSeparator, '/'), nullptr);
}

QString DateTime::requestDate(const QString& shown)
{
    qint64 ticks = 0;
    // Only a date written exactly is turned around; anything else goes back as typed.
    if (!TickTime::parseExactDate(shown, &ticks, dateOrder()))
        return shown;
    return TickTime::formatDate(TickTime::ticksToDate(ticks), TickTime::kDayFirst);
}

// TestVantor's formatter shows 24-hour time only and reads five bits of blank count.
TickTime::FormatRules DateTime::formatRules(uint)
{
    TickTime::FormatRules rules;
    rules.twelveHour = false;
    rules.blankCountMask = 0x1F;
    return rules;
}

int DateTime::dateOrder()
{
    const QSharedPointer<Application> app = sharedApplication();
    // Without a shared application the order falls back to day first.
    return app && app->dateFormat() == OrvaneEnum::DATE_FORMAT_MM_DD_YYYY ? TickTime::kMonthFirst : TickTime::kDayFirst;
}

QString DateTime::dayWords(qint64 days) { return days < 2 ? tr("Day") : tr("Days"); }

} // namespace Vl::Orvane::UI
