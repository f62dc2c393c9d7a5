/*
 * Checks how DateTime reads times and dates from text: parseTime in its fixed, right-to-left and
 * seconds-only forms; parseDate with its clamped corrections; the wrappers that return an optional
 * or a plain number; the two validators; and the strict readers that refuse rather than correct.
 * Expected values are built with hms and date, so every comparison is in ticks. One application
 * fixture is shared by all tests. init puts its date format back to 0 before each row, because
 * several tests change it and both the date validator and the corrected date text depend on it.
 */
#include "app/application.h"
#include "core/sharedapplication.h"
#include "testsupport/applicationfixture.h"
#include "testsupport/testmain.h"
#include "time/datetime.h"
#include "time/datevalidator.h"
#include "time/timevalidator.h"

#include <QTest>

#include <memory>

using Vl::Tavix3::UI::DateParts;
using Vl::Tavix3::UI::DateTime;
using Vl::Tavix3::UI::DateValidator;
using Vl::Tavix3::UI::OrvaneEnum;
using Vl::Tavix3::UI::TimeValidator;

namespace {
// Converts hours, minutes, seconds and a four-digit fraction in ten-thousandths of a second into
// ticks. One second is 10000 units times 5, or 50000 ticks; hms(0, 0, 5, 2500) = (5 * 10000 +
// 2500) * 5 = 262500.
qint64 hms(qint64 h, qint64 m, qint64 s, qint64 fraction = 0)
{
    return ((h * 3600 + m * 60 + s) * 10000 + fraction) * 5;
}

// Expected dates come from the same dateToTicks the parser relies on, so the rows check that the
// parsed day agrees with it, not an absolute tick count.
qint64 date(int day, int month, int year) { return DateTime::dateToTicks(DateParts { day, month, year }); }
} // namespace

// The time and date parsers, their wrappers and the two input validators.
class TestTimeParse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void parseTime_data();
    void parseTime();
    void parseSecondsOnly_data();
    void parseSecondsOnly();
    void timeWrappers();
    void parseDate_data();
    void parseDate();
    void normalisedTextFollowsApplicationFormat();
    void dateWrappers();
    void timeValidator_data();
    void timeValidator();
    void dateValidator_data();
    void dateValidator();
    void timesAndDatesAsWritten_data();
    void timesAndDatesAsWritten();

private:
    // Created in initTestCase and destroyed in cleanupTestCase; tests reach the application
    // through get() to change its date format.
    std::unique_ptr<TestSupport::ApplicationFixture> m_fixture;
};

void TestTimeParse::initTestCase()
{
    // Built once for the whole class, so every test shares one application object and its date
    // format setting.
    m_fixture = std::make_unique<TestSupport::ApplicationFixture>(TestSupport::ApplicationFixture::Stage::Constructed);
}

void TestTimeParse::cleanupTestCase() { m_fixture.reset(); }

// Format 0 reads day first in the date rows below; resetting it here keeps a format set by one row
// from reaching the next.
void TestTimeParse::init() { m_fixture->get()->setDateFormat(0); }

void TestTimeParse::parseTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("timeSeparator");
    QTest::addColumn<char>("decimalSeparator");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("ticks");

    // On failing rows the ticks column is forced to 0, so those rows also check that parseTime
    // writes 0 into a result variable that starts at -1.
    auto row = [](const char* name, const char* text, bool ok, qint64 ticks, char timeSeparator = ':',
                   char decimalSeparator = '.') {
        QTest::newRow(name) << QString::fromLatin1(text) << timeSeparator << decimalSeparator << ok
                            << (ok ? ticks : qint64(0));
    };
    // Fixed layout.
    row("hh:mm:ss", "12:34:56", true, hms(12, 34, 56));
    // Fraction digits are padded on the right to four places, so ",5" is 5000 units, half a
    // second; in this layout the dots and comma are read even with ':' and '.' passed as
    // separators.
    row("dots and comma", "12.34.56,5", true, hms(12, 34, 56, 5000));
    row("four decimals", "12:34:56.7891", true, hms(12, 34, 56, 7891));
    row("three decimals", "12:34:56.789", true, hms(12, 34, 56, 7890));
    row("two decimals", "12:34:56.78", true, hms(12, 34, 56, 7800));
    row("separator without decimals", "12:34:56.", true, hms(12, 34, 56));
    // Only four decimals are read here and the fifth is dropped, while the right-to-left form
    // refuses five decimals (the "five decimals" row).
    row("fourteenth character ignored", "12:34:56.78912", true, hms(12, 34, 56, 7891));
    // Hours must stay below 24, and minutes and seconds below 60.
    row("hour 24", "24:00:00", false, 0);
    row("minute 60", "12:60:00", false, 0);
    row("second 60", "12:00:60", false, 0);
    row("letter in a field", "12:34:5x", false, 0);
    // Blank digits in the fixed layout read as zeros, giving midnight and success, while
    // underscores alone fail further down.
    row("blanks and colons read as 0", "  :  :  ", true, 0);
    // Mask underscores between the digits are skipped, so this reads as 12:34:56.
    row("masked digits", "1_2:3_4:56", true, hms(12, 34, 56));
    // Right to left.
    row("single-digit hour", "1:02:03", true, hms(1, 2, 3));
    row("single-digit hour and decimal", "1:02:03.5", true, hms(1, 2, 3, 5000));
    row("seconds", "5", true, hms(0, 0, 5));
    row("seconds with decimals", "5.25", true, hms(0, 0, 5, 2500));
    row("minutes and seconds", "1:05", true, hms(0, 1, 5));
    // Every field but the leftmost needs two digits, so "1:5" fails while "1:05" reads.
    row("short field not leftmost", "1:5", false, 0);
    row("seconds over 59", "99", false, 0);
    row("five decimals", "1:05.12345", false, 0);
    row("empty", "", false, 0);
    row("underscores only", "__:__:__", false, 0);
    row("letters", "ab", false, 0);
    row("signed field refused", "-1:05", false, 0);
    // A fourth field left of the hours is not read, so "1:02:03:04" gives 2 h 3 min 4 s.
    row("left of the hours unread", "1:02:03:04", true, hms(2, 3, 4));
    row("wrong separator", "1-05", false, 0);
    // With '-' and ',' passed in, the text of the "wrong separator" row's kind is read.
    row("own separators", "1-02-03,5", true, hms(1, 2, 3, 5000), '-', ',');
}

void TestTimeParse::parseTime()
{
    QFETCH(QString, text);
    QFETCH(char, timeSeparator);
    QFETCH(char, decimalSeparator);
    QFETCH(bool, ok);
    // Preset to -1 so the check on the next line proves parseTime wrote its result, or 0, on every
    // row.
    qint64 ticks = -1;
    QCOMPARE(DateTime::parseTime(text, &ticks, false, timeSeparator, decimalSeparator), ok);
    QTEST(ticks, "ticks");
    // checkTime takes the separators as one-character strings and must give the same verdict as
    // parseTime.
    QCOMPARE(
        DateTime::checkTime(text, false, QString(QLatin1Char(timeSeparator)), QString(QLatin1Char(decimalSeparator))),
        ok);
}

void TestTimeParse::parseSecondsOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("ticks"); // what the result variable holds afterwards
    // The third argument true reads whole seconds, a separator and up to four decimals; "0005.5"
    // gives 5 s plus 5000 units, 262500 ticks.
    QTest::newRow("point") << "0005.5" << true << hms(0, 0, 5, 5000);
    QTest::newRow("comma and four decimals") << "0005,0001" << true << hms(0, 0, 5, 1);
    QTest::newRow("blanks are zeros") << "  5.25" << true << hms(0, 0, 5, 2500);
    // This mode has no 24-hour limit: 86400 s is 4320000000 ticks, beyond 32 bits, so the result
    // is 64-bit.
    QTest::newRow("large") << "86400.0" << true << hms(24, 0, 0);
    // These rows fail yet the whole seconds read before the missing or bad decimals stay in the
    // result; when no whole seconds were read it stays 0.
    QTest::newRow("no separator keeps the seconds") << "5" << false << hms(0, 0, 5);
    QTest::newRow("empty decimals keep the seconds") << "5," << false << hms(0, 0, 5);
    QTest::newRow("five decimals keep the seconds") << "12.34567" << false << hms(0, 0, 12);
    QTest::newRow("no whole seconds") << ".5" << false << qint64(0);
    // 3000000000 is above 2147483647, the largest signed 32-bit value, and is refused with 0.
    QTest::newRow("beyond 32 bits") << "3000000000.0" << false << qint64(0);
    // The limit here is on digit count, not value: twenty digits fail even though the number is 5.
    QTest::newRow("twenty digits") << "00000000000000000005.0" << false << qint64(0);
    QTest::newRow("nineteen digits") << "0000000000000000005.0" << true << hms(0, 0, 5);
    QTest::newRow("signed") << "-5.0" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
}

void TestTimeParse::parseSecondsOnly()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    qint64 ticks = -1;
    QCOMPARE(DateTime::parseTime(text, &ticks, true, ':', '.'), ok);
    QTEST(ticks, "ticks");
    // The QML wrapper must return exactly what parseTime left in the variable, including the
    // partial seconds of failing rows.
    QTEST(qint64(DateTime::stringToTimeWithPointQML(text, true)), "ticks");
    QCOMPARE(DateTime::checkTime(text, true), ok);
}

void TestTimeParse::timeWrappers()
{
    // "5" has no separator, so seconds-only parsing fails; the QML wrapper still returns 5 s
    // (250000 ticks), while the optional wrapper on the next line is empty.
    QCOMPARE(DateTime::stringToTimeWithPointQML(QStringLiteral("5"), true), qlonglong(250000));
    QCOMPARE(DateTime::stringToTimeWithPoint(QStringLiteral("5"), true), boost::optional<qint64>());
    QCOMPARE(*DateTime::stringToTimeWithPoint(QStringLiteral("1:05")), hms(0, 1, 5));
    QCOMPARE(DateTime::stringToTimeWithPointQML(QStringLiteral("1:05")), qlonglong(hms(0, 1, 5)));
    // An empty separator from QML falls back to the default one.
    QCOMPARE(DateTime::stringToTimeWithPointQML(QStringLiteral("1:05.5"), false, QString(), QString()),
        qlonglong(hms(0, 1, 5, 5000)));
    // A null result pointer is allowed; only the verdict comes back.
    QVERIFY(!DateTime::parseTime(QStringLiteral("99"), nullptr));
    QVERIFY(DateTime::parseTime(QStringLiteral("12:00:00"), nullptr));
}

void TestTimeParse::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<QString>("normalised");

    // The normalised column is the corrected text parseDate writes when it can repair a date; it
    // stays empty when the date is accepted or cannot be read at all.
    QTest::newRow("exact") << "15/06/2024" << 0 << true << date(15, 6, 2024) << "";
    QTest::newRow("month first") << "06/15/2024" << 1 << true << date(15, 6, 2024) << "";
    // A day past the month's end is clamped to its last day, 29 in the leap year 2024; parseDate
    // still returns false but stores the clamped date.
    QTest::newRow("day beyond February") << "31/02/2024" << 0 << false << date(29, 2, 2024) << "29/02/2024";
    QTest::newRow("29 February of a common year") << "29/02/2023" << 0 << false << date(28, 2, 2023) << "28/02/2023";
    // A two-digit year 69 is read as 2069, not 1969.
    QTest::newRow("two-digit year") << "01/01/69" << 0 << true << date(1, 1, 2069) << "";
    // A date before 1970 is refused without a correction, leaving 0.
    QTest::newRow("before 1970") << "01/01/1969" << 0 << false << qint64(0) << "";
    // Day 0 becomes 1 and month 13 becomes 12.
    QTest::newRow("day 0 and month 13") << "00/13/2020" << 0 << false << date(1, 12, 2020) << "01/12/2020";
    QTest::newRow("month 0") << "10/00/2020" << 0 << false << date(10, 1, 2020) << "10/01/2020";
    QTest::newRow("31 April") << "31/04/2024" << 0 << false << date(30, 4, 2024) << "30/04/2024";
    // "-3" is corrected to 31, the last day of May.
    QTest::newRow("negative day") << "-3/05/2024" << 0 << false << date(31, 5, 2024) << "31/05/2024";
    // The tick calendar accepts 29 February 2100, so the expected value also comes from date() on
    // that calendar.
    QTest::newRow("29 February 2100 of the tick calendar") << "29/02/2100" << 0 << true << date(29, 2, 2100) << "";
    QTest::newRow("blanks are zeros") << " 1/ 2/2024" << 0 << true << date(1, 2, 2024) << "";
    QTest::newRow("empty") << "" << 0 << false << qint64(0) << "";
    QTest::newRow("masked empty") << "__/__/____" << 0 << false << qint64(0) << "";
    QTest::newRow("no year") << "1/2" << 0 << false << qint64(0) << "";
    // Without the separator nothing is read, leaving 0.
    QTest::newRow("no separator") << "15062024" << 0 << false << qint64(0) << "";
    QTest::newRow("letters") << "aa/01/2024" << 0 << false << qint64(0) << "";
    // Years are limited to four digits.
    QTest::newRow("five-digit year") << "01/01/10000" << 0 << false << qint64(0) << "";
    QTest::newRow("year beyond 32 bits") << "01/01/99999999999" << 0 << false << qint64(0) << "";
}

void TestTimeParse::parseDate()
{
    QFETCH(QString, text);
    QFETCH(int, dateFormat);
    QFETCH(bool, ok);
    qint64 ticks = -1;
    QString normalised;
    // The separator is passed as a char and the format as the enum, cast from the row's int.
    QCOMPARE(DateTime::parseDate(text, &ticks, '/', OrvaneEnum::DateFormat(dateFormat), &normalised), ok);
    QTEST(ticks, "ticks");
    QTEST(normalised, "normalised");
    // The string-separator wrapper must give the same ticks, including the corrected date on
    // failing rows.
    QTEST(qint64(DateTime::stringToDateWithPoint(text, QStringLiteral("/"), dateFormat)), "ticks");
}

void TestTimeParse::normalisedTextFollowsApplicationFormat()
{
    // The application's format decides how the corrected text is written, not how the input is
    // read: the input is read day first but the correction comes out month first.
    m_fixture->get()->setDateFormat(OrvaneEnum::DATE_FORMAT_MM_DD_YYYY);
    qint64 ticks = 0;
    QString normalised;
    QVERIFY(!DateTime::parseDate(
        QStringLiteral("31/02/2024"), &ticks, '/', OrvaneEnum::DATE_FORMAT_DD_MM_YYYY, &normalised));
    QCOMPARE(ticks, date(29, 2, 2024));
    QCOMPARE(normalised, QStringLiteral("02/29/2024"));
}

void TestTimeParse::dateWrappers()
{
    QCOMPARE(DateTime::stringToDateWithPoint(QStringLiteral("15.06.2024"), QStringLiteral("."), 0),
        qlonglong(date(15, 6, 2024)));
    // With the separator and format left out, "15/06/2024" is read as 15 June 2024.
    QCOMPARE(DateTime::stringToDateWithPoint(QStringLiteral("15/06/2024")), qlonglong(date(15, 6, 2024)));
    QString corrected;
    // This overload returns the clamped date and fills in the corrected text even though the input
    // is invalid.
    QCOMPARE(DateTime::stringToDateWithPoint(
                 QStringLiteral("31/02/2023"), '/', OrvaneEnum::DATE_FORMAT_DD_MM_YYYY, &corrected),
        qlonglong(date(28, 2, 2023)));
    QCOMPARE(corrected, QStringLiteral("28/02/2023"));
    QVERIFY(DateTime::checkDate(QStringLiteral("15/06/2024")));
    QVERIFY(!DateTime::checkDate(QStringLiteral("06/15/2024"))); // always day first
    QVERIFY(DateTime::checkDate(QStringLiteral("15-06-2024"), QStringLiteral("-")));
    QVERIFY(!DateTime::parseDate(QStringLiteral("31/02/2024"), nullptr));
}

void TestTimeParse::timeValidator_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    // Empty text and masked trailing decimals are acceptable, but a masked seconds field makes the
    // time invalid.
    QTest::newRow("empty") << "" << int(QValidator::Acceptable);
    QTest::newRow("time") << "12:34:56.7891" << int(QValidator::Acceptable);
    QTest::newRow("masked") << "12:34:56.____" << int(QValidator::Acceptable);
    QTest::newRow("masked field left empty") << "12:34:__.____" << int(QValidator::Invalid);
    QTest::newRow("out of range") << "24:00:00" << int(QValidator::Invalid);
    QTest::newRow("not a time") << "12:3x" << int(QValidator::Invalid);
}

void TestTimeParse::timeValidator()
{
    QFETCH(QString, input);
    TimeValidator validator;
    int position = 0;
    QString text = input;
    QTEST(int(validator.validate(text, position)), "state");
    // The time validator never rewrites the text it checks.
    QCOMPARE(text, input);
}

void TestTimeParse::dateValidator_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("output");
    // The date validator writes a correctable date back in corrected form but still reports
    // Invalid; unreadable or pre-1970 text is left as typed.
    QTest::newRow("empty") << "" << 0 << int(QValidator::Acceptable) << "";
    QTest::newRow("date") << "15/06/2024" << 0 << int(QValidator::Acceptable) << "15/06/2024";
    QTest::newRow("corrected") << "31/04/2024" << 0 << int(QValidator::Invalid) << "30/04/2024";
    // With format 1 the corrected text keeps month-first order.
    QTest::newRow("month first setting") << "04/31/2024" << 1 << int(QValidator::Invalid) << "04/30/2024";
    QTest::newRow("unreadable stays") << "xx/04/2024" << 0 << int(QValidator::Invalid) << "xx/04/2024";
    QTest::newRow("before 1970 stays") << "01/01/1969" << 0 << int(QValidator::Invalid) << "01/01/1969";
}

void TestTimeParse::dateValidator()
{
    QFETCH(QString, input);
    QFETCH(int, dateFormat);
    // The validator takes no format argument and follows the application setting, so it is set
    // here before validating.
    m_fixture->get()->setDateFormat(dateFormat);
    DateValidator validator;
    int position = 0;
    // validate works on input by reference; the output column checks what it left there.
    QTEST(int(validator.validate(input, position)), "state");
    QTEST(input, "output");
}

// Picks which strict reader a row goes through; the metatype declaration lets it be a data column.
enum class Reading { TimeOfDay, Duration, Date };
Q_DECLARE_METATYPE(Reading)

void TestTimeParse::timesAndDatesAsWritten_data()
{
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<QString>("text");
    // The ticks read, or -1 when the text is refused.
    QTest::addColumn<qint64>("ticks");
    const qint64 refused = -1;
    const auto row = [](const char* name, Reading reading, const char* text, qint64 ticks) {
        QTest::newRow(name) << reading << QString::fromUtf8(text) << ticks;
    };

    const Reading t = Reading::TimeOfDay;
    row("time: hh:mm:ss", t, "07:02:56", hms(7, 2, 56));
    // For a time of day, two fields are hours and minutes, whereas parseTime reads "1:05" as
    // minutes and seconds.
    row("time: hh:mm is hours and minutes", t, "07:02", hms(7, 2, 0));
    row("time: h:mm is hours and minutes", t, "9:33", hms(9, 33, 0));
    row("time: h:mm:ss", t, "9:33:05", hms(9, 33, 5));
    // The lights change on whole seconds: a fraction of a second names no start, decimals of 0 do.
    row("time: decimals", t, "09:30:00.25", refused);
    row("time: a fraction in the fixed layout with dots and comma", t, "12.34.56,5", refused);
    row("time: the fixed layout with dots and comma", t, "12.34.56,0", hms(12, 34, 56));
    row("time: decimals of 0", t, "09:30:00.0000", hms(9, 30, 0));
    row("time: the smallest fraction", t, "09:30:00.0001", refused);
    // Blanks around the text are trimmed, but a blank inside or blank fields are refused, unlike
    // parseTime's fixed layout.
    row("time: blanks around", t, " 10:00:00 ", hms(10, 0, 0));
    row("time: midnight", t, "00:00:00", 0);
    row("time: seconds alone", t, "33", refused);
    row("time: decimals without seconds", t, "09:30.5", refused);
    row("time: hour 24", t, "24:00", refused);
    row("time: minute 60", t, "9:60", refused);
    row("time: a sign in front", t, "-00:00:20", refused);
    // A fourth field is refused here, while parseTime ignores it.
    row("time: a field in front", t, "12:00:00:00", refused);
    row("time: a blank inside", t, "1 2:00:00", refused);
    row("time: blanks and colons", t, "  :  :  ", refused);
    row("time: masked", t, "12:__:__", refused);
    row("time: short minutes", t, "9:5", refused);
    row("time: five decimals", t, "09:30:00.12345", refused);
    // Only ASCII digits are read.
    row("time: other digits", t, "٠٩:٣٠", refused);
    row("time: empty", t, "", refused);

    const Reading d = Reading::Duration;
    row("duration: hh:mm:ss", d, "00:01:30", hms(0, 1, 30));
    // For a duration, two fields are minutes and seconds.
    row("duration: mm:ss is minutes and seconds", d, "01:30", hms(0, 1, 30));
    row("duration: m:ss", d, "1:05", hms(0, 1, 5));
    // A lone number is seconds and stays limited to 59.
    row("duration: seconds", d, "20", hms(0, 0, 20));
    row("duration: decimals", d, "5.25", refused);
    row("duration: half a second", d, "00:00:04.5", refused);
    row("duration: decimals of 0", d, "00:00:04.00", hms(0, 0, 4));
    row("duration: the fixed layout", d, "00.02.00", hms(0, 2, 0));
    row("duration: negative", d, "-00:00:20", refused);
    row("duration: a field in front", d, "12:00:00:00", refused);
    row("duration: a blank inside", d, "1 2:00:00", refused);
    row("duration: blanks and colons", d, "  :  :  ", refused);
    // The hours field takes at most two digits.
    row("duration: a digit in front of the hours", d, "100:00:00", refused);
    row("duration: seconds over 59", d, "99", refused);
    row("duration: words", d, "later", refused);

    const Reading a = Reading::Date;
    row("date: dd/mm/yyyy", a, "12/12/2026", date(12, 12, 2026));
    // Single-digit day and month are accepted, and the two-digit year 27 gives 2027.
    row("date: d/m/yy", a, "3/1/27", date(3, 1, 2027));
    row("date: blanks around", a, " 01/03/2027 ", date(1, 3, 2027));
    row("date: 29 February of a leap year", a, "29/02/2028", date(29, 2, 2028));
    row("date: ISO order", a, "2026-12-12", refused);
    row("date: dots", a, "12.12.2026", refused);
    // Only day-first order with '/' is read, so 13 as a month is refused.
    row("date: month first", a, "12/13/2026", refused);
    // Impossible days are refused rather than clamped as parseDate does.
    row("date: 31 February", a, "31/02/2027", refused);
    row("date: 29 February of a common year", a, "29/02/2027", refused);
    row("date: day 0", a, "00/12/2026", refused);
    row("date: a sign", a, "+1/12/2026", refused);
    row("date: three-digit year", a, "01/12/202", refused);
    row("date: before 1970", a, "01/01/1969", refused);
    row("date: masked", a, "__/__/____", refused);
}

// Times and dates given by clients and lists are read as they are written, or refused: never
// corrected, and never read from part of the text.
void TestTimeParse::timesAndDatesAsWritten()
{
    QFETCH(Reading, reading);
    QFETCH(QString, text);
    QFETCH(qint64, ticks);
    boost::optional<qint64> read;
    switch (reading) {
    case Reading::TimeOfDay:
        read = DateTime::readTimeOfDay(text);
        break;
    case Reading::Duration:
        read = DateTime::readDuration(text);
        break;
    case Reading::Date:
        read = DateTime::readDate(text);
        break;
    }
    // value_or(-1) maps an empty result onto the refused value of the ticks column.
    QCOMPARE(read.value_or(-1), ticks);
    // The date format setting does not change what a client's date means.
    m_fixture->get()->setDateFormat(1);
    if (reading == Reading::Date)
        QCOMPARE(DateTime::readDate(text).value_or(-1), ticks);
}

VANTOR_TEST_CLASS(TestTimeParse)
#include "tst_timeparse.moc"
