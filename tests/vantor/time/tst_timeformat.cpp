/*
 * Tests the time and date text of DateTime: a table of formatTime cases checked against
 * displayTime, a sweep of every 16-bit format word for writes outside the buffer, the
 * changed-position report formatTime gives when handed the caller's copy of the shown text, the
 * string wrappers, day-count gaps including a German catalogue, date order, empty-field detection,
 * mask strings and the invokable call forms. One ApplicationFixture lives for the whole run. init
 * puts its time and date format back to 0 before every test, so a setting changed by one test
 * cannot reach the next. Times are built with hms, so the expected texts read as clock values.
 */
#include "app/application.h"
#include "core/sharedapplication.h"
#include "testsupport/applicationfixture.h"
#include "testsupport/invokableforms.h"
#include "testsupport/testmain.h"
#include "time/datetime.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <cstring>
#include <memory>

using Vl::Tavix3::UI::DateTime;

// The catalogues are compiled into the library's resources; a test program registers them itself.
static void initTranslationResources() { Q_INIT_RESOURCE(vantor_translations); }

namespace {
// The gap rows count days in ticks; kDay - 5 there is one hms fraction unit short of a full day.
constexpr qint64 kDay = DateTime::kTicksPerDay;

// Builds a tick count from a clock time: a second is 10000 fraction units and a fraction unit is 5
// ticks, so one second is 50000 ticks. Example: hms(0, 1, 5) = (65 * 10000 + 0) * 5 = 3,250,000.
// The fraction is the four digits after the point, 0 to 9999.
qint64 hms(qint64 h, qint64 m, qint64 s, qint64 fraction = 0)
{
    return ((h * 3600 + m * 60 + s) * 10000 + fraction) * 5;
}

// (45296 * 10000 + 7891) * 5 = 2,264,839,455 ticks; every field has distinct digits, so a digit
// shown in the wrong place is seen at once.
const qint64 kSample = hms(12, 34, 56, 7891);
} // namespace

// The one time formatter (format words, layouts, signs and prefixes, the changed-position report),
// its wrappers, the date text and the input masks.
class TestTimeFormat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void formatter_data();
    void formatter();
    void formatterStaysInsideItsBuffer();
    void nonAsciiPrefixIsReadThroughTheLocale();
    void updateCheckReportsFirstStalePosition();
    void wrappers();
    void cronoPrecisionIsCombinedByOr();
    void timeGap_data();
    void timeGap();
    void timeGapTranslated();
    void displayDateFollowsDateFormat();
    void emptyDateTime();
    void masks();
    void qmlCallForms();

private:
    // Owns the application for the whole run: created at the Constructed stage in initTestCase and
    // released in cleanupTestCase, and read through get() by every test that changes or uses a
    // format setting.
    std::unique_ptr<TestSupport::ApplicationFixture> m_fixture;
};

void TestTimeFormat::initTestCase()
{
    m_fixture = std::make_unique<TestSupport::ApplicationFixture>(TestSupport::ApplicationFixture::Stage::Constructed);
}

void TestTimeFormat::cleanupTestCase() { m_fixture.reset(); }

void TestTimeFormat::init()
{
    // formatter sets the time format for each row and displayDateFollowsDateFormat sets the date
    // format; without this reset, twelve-hour or month-first output could leak into a later test.
    m_fixture->get()->setTimeFormat(0);
    m_fixture->get()->setDateFormat(0);
}

void TestTimeFormat::formatter_data()
{
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<uint>("format");
    QTest::addColumn<bool>("onlySeconds");
    QTest::addColumn<bool>("noDots");
    QTest::addColumn<char>("prefix");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<int>("timeFormat");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");

    const qint64 s65 = hms(0, 1, 5);
    // Trailing arguments default to no prefix, every flag off and time format 0, so most rows pass
    // only ticks, word, text and position. A row that needs a later argument must spell out each
    // earlier one, as the twelve-hour row does with 0, false, false, false before the 1.
    auto row = [](const char* name, qint64 ticks, uint format, const char* text, int position, char prefix = 0,
                   bool onlySeconds = false, bool noDots = false, bool proportional = false, int timeFormat = 0) {
        QTest::newRow(name) << ticks << format << onlySeconds << noDots << prefix << proportional << timeFormat
                            << QString::fromLatin1(text) << position;
    };

    // Plain and crono words of the engine, the events log and the run screen.
    row("plain 0", kSample, 0, "12:34:56.7891", 0);
    row("crono 0x4025", kSample, 0x4025, "12:34:56", 0);
    row("crono 0x4325 blanks the hour", kSample, 0x4325, "   34:56", 3);
    row("0x1005 twelve-hour", hms(13, 5, 0), 0x1005, "01:05:00", 0, 0, false, false, false, 1);
    row("0x1005 24-hour setting", hms(13, 5, 0), 0x1005, "13:05:00", 0);
    // Pairs with the row two above: the setting 1 alone is not enough, and 0x5 without 0x1000
    // still gives 13:05:00.
    row("twelve-hour only with the check bit", hms(13, 5, 0), 0x5, "13:05:00", 0, 0, false, false, false, 1);
    row("0x305 repetition time", hms(1, 2, 3), 0x305, "   02:03", 3);
    row("crono without fixed width marks the cut", kSample, 0x4005, "12:34:56_.7891", 0);
    row("crono without separators", kSample, 0x4000, "   1234567891 ", 0, 0, false, true);
    // With onlySeconds the whole time becomes one seconds count: 1 minute 5.5 seconds is 65.5,
    // zero-padded to eight integer digits in plain mode.
    row("plain seconds", hms(0, 1, 5, 5000), 0, "00000065.5000", 0, 0, true);

    // Running and gap words of the display board.
    row("running 0x2305", s65, 0x2305, "    1:05", 3);
    row("running 0x2603", hms(0, 0, 5, 5000), 0x2603, "       5.5", 6);
    row("running 0x2008", s65, 0x2008, "    1", 0);
    row("running negative", -s65, 0x2305, "   -1:05", 3);
    // A zero value still prints the units digit instead of leaving the field blank.
    row("running zero keeps the units digit", 0, 0x2305, "       0", 3);
    row("running fixed width", s65, 0x2325, "    1:05      ", 3);
    row("running tenths", hms(0, 0, 5, 5432), 0x20A0, "       5.5    ", 0);
    row("running start at 0", s65, 0x2345, "    1:05", 0);
    row("running seconds", hms(0, 1, 5, 5000), 0x2000, "      65.5000", 0, 0, true);
    // Adding noDots removes the point, so the fraction digits follow the seconds at once: 65.5000
    // becomes 655000 behind the zero padding.
    row("running seconds without point", hms(0, 1, 5, 5000), 0x2000, " 000000655000", 0, 0, true, true);
    row("running without separators", s65, 0x2000, "   0001050000", 0, 0, false, true);
    row("gap positive", s65, 0x8305, "   +1:05", 3);
    row("gap negative", -s65, 0x8305, "   -1:05", 3);

    // Prefixes and the proportional font.
    row("prefix + dropped for a negative value", -s65, 0x2305, "   -1:05", 3, '+');
    row("prefix + shown for a positive value", s65, 0x2305, "   +1:05", 3, '+');
    // The gap word writes its own '+', and a '-' prefix does not override it for a positive value.
    row("prefix - dropped for a positive gap", s65, 0x8305, "   +1:05", 3, '-');
    row("other prefix before a positive value", s65, 0x2305, "   S1:05", 3, 'S');
    row("other prefix and sign before a negative value", -s65, 0x2305, "  S-1:05", 3, 'S');
    // Ten hours fill every column, so the prefix takes position 0, where the hour's tens digit
    // would stand, and no sign is written.
    row("prefix without room goes to position 0", -hms(10, 0, 0), 0x2005, "S0:00:00", 0, 'S');
    row("prefix in plain mode", kSample, 0x305, "  S34:56", 3, 'S');
    // Unlike the running row above, plain mode without room shows no prefix at all and leaves the
    // text unchanged.
    row("prefix in plain mode without room", kSample, 0, "12:34:56.7891", 0, 'S');
    // With the proportional font the sign moves one column left, with a blank between it and the
    // digits; the fixed font row below keeps them together.
    row("proportional font moves the sign", -hms(0, 10, 5), 0x2305, " - 10:05", 3, 0, false, false, true);
    row("fixed font keeps the sign", -hms(0, 10, 5), 0x2305, "  -10:05", 3);

    // Words beyond the line are held to it instead of writing outside the buffer.
    row("cut beyond the line", kSample, 0x1F, "", 0);
    row("blanks beyond the line", kSample, 0xF00, "             ", 14);
    row("crono cut beyond the line", kSample, 0x401F, "_12:34:56.7891", 0);
    row("running cut and blanks beyond the line", s65, 0x2F1F, "", 14);
}

void TestTimeFormat::formatter()
{
    QFETCH(qint64, ticks);
    QFETCH(uint, format);
    QFETCH(bool, onlySeconds);
    QFETCH(bool, noDots);
    QFETCH(char, prefix);
    QFETCH(bool, proportional);
    QFETCH(int, timeFormat);
    // Every row passes its own value, so twelve-hour output is only present in the row that asks
    // for it.
    m_fixture->get()->setTimeFormat(timeFormat);

    char buffer[DateTime::kFormatBufferSize];
    const int position = DateTime::formatTime(ticks, buffer, format, onlySeconds, noDots, prefix, proportional);
    QTEST(QString::fromLatin1(buffer), "text");
    QTEST(position, "position");
    // displayTime must give the same text as the raw buffer for every row, so its QString wrapping
    // adds no padding or trimming of its own.
    QTEST(DateTime::displayTime(ticks, format, onlySeconds, noDots, prefix, proportional, nullptr), "text");
}

void TestTimeFormat::nonAsciiPrefixIsReadThroughTheLocale()
{
    // Only a prefix from the caller can put a byte beyond ASCII into the text.
    char buffer[DateTime::kFormatBufferSize];
    // A byte above 0x7F; the comparison decodes the buffer with fromLocal8Bit, so displayTime must
    // read it through the local 8-bit codec rather than as Latin-1.
    const char prefix = char(0xE9);
    DateTime::formatTime(kSample, buffer, 0x305, false, false, prefix, false);
    const QString text = DateTime::displayTime(kSample, 0x305, false, false, prefix, false, nullptr);
    QCOMPARE(text, QString::fromLocal8Bit(buffer));
    // Only the first three characters (blanks and the prefix) depend on the codec; the digits
    // after them are ASCII.
    QCOMPARE(text.mid(3), QStringLiteral("34:56"));
}

void TestTimeFormat::formatterStaysInsideItsBuffer()
{
    // Every format word, with guard bytes around the text and the caller's copy.
    constexpr int kGuard = 16;
    // Guard fill: a guard byte that no longer holds it after a call marks a write outside the
    // kFormatBufferSize middle.
    constexpr char kFill = char(0x5A);
    char text[kGuard + DateTime::kFormatBufferSize + kGuard];
    char check[kGuard + DateTime::kFormatBufferSize + kGuard];
    std::memset(check, kFill, sizeof check);
    // Only the middle of check starts zeroed and it is never reset, so each call compares against
    // whatever the previous call copied there, and the update path sees changing old text.
    std::memset(check + kGuard, 0, DateTime::kFormatBufferSize);
    // 65536 words times 8 variants is 524,288 calls; the variant bits choose onlySeconds, noDots
    // and the sign, and bits 0 and 1 of the word pick the prefix and the proportional flag.
    for (uint format = 0; format <= 0xFFFF; ++format) {
        for (int variant = 0; variant < 8; ++variant) {
            std::memset(text, kFill, sizeof text);
            const bool onlySeconds = variant & 1;
            const bool noDots = variant & 2;
            const qint64 ticks = (variant & 4) ? -kSample : kSample;
            const int position = DateTime::formatTime(ticks, text + kGuard, format, onlySeconds, noDots,
                (format & 1) ? 'S' : '+', format & 2, check + kGuard);
            for (int k = 0; k < kGuard; ++k) {
                if (text[k] != kFill || text[kGuard + DateTime::kFormatBufferSize + k] != kFill || check[k] != kFill
                    || check[kGuard + DateTime::kFormatBufferSize + k] != kFill)
                    QFAIL(qPrintable(QStringLiteral("format 0x%1 wrote outside the buffer").arg(format, 0, 16)));
            }
            // A missing terminator inside the buffer would leave fromLatin1 and the callers
            // reading past it.
            if (std::memchr(text + kGuard, 0, DateTime::kFormatBufferSize) == nullptr)
                QFAIL(qPrintable(QStringLiteral("format 0x%1 left no terminator").arg(format, 0, 16)));
            if (position < 0 || position > 14)
                QFAIL(qPrintable(QStringLiteral("format 0x%1 returned %2").arg(format, 0, 16).arg(position)));
        }
    }
}

void TestTimeFormat::updateCheckReportsFirstStalePosition()
{
    char buffer[DateTime::kFormatBufferSize];
    // Zeroed, so at first every compared position differs from the formatted text.
    char shown[DateTime::kFormatBufferSize] = {};
    const qint64 s65 = hms(0, 1, 5);

    // From an empty copy, each call reports (and copies) the next stale position from the start on.
    QList<int> positions;
    for (int k = 0; k < 8; ++k)
        positions << DateTime::formatTime(s65, buffer, 0x2305, false, false, 0, false, shown);
    // Comparison for 0x2305 begins at position 3, the position formatter returns for it; each call
    // repairs one character of "    1:05", at 3 to 7, and once the copy matches it reports 14.
    QCOMPARE(positions, (QList<int> { 3, 4, 5, 6, 7, 14, 14, 14 }));
    QCOMPARE(QString::fromLatin1(shown + 3), QStringLiteral(" 1:05"));

    // One second less changes only the last digit.
    QCOMPARE(DateTime::formatTime(hms(0, 1, 4), buffer, 0x2305, false, false, 0, false, shown), 7);
    QCOMPARE(DateTime::formatTime(hms(0, 1, 4), buffer, 0x2305, false, false, 0, false, shown), 14);

    // A shorter text reports its terminator once.
    DateTime::formatTime(hms(0, 0, 9), buffer, 0x2300);
    std::memcpy(shown, buffer, sizeof buffer);
    QCOMPARE(DateTime::formatTime(hms(0, 0, 9), buffer, 0x2305, false, false, 0, false, shown), 8);
    QCOMPARE(DateTime::formatTime(hms(0, 0, 9), buffer, 0x2305, false, false, 0, false, shown), 14);

    // Nothing to compare from position 14 on.
    QCOMPARE(DateTime::formatTime(s65, buffer, 0x2E05, false, false, 0, false, shown), 14);
}

void TestTimeFormat::wrappers()
{
    const qint64 s65 = hms(0, 1, 5);
    QCOMPARE(DateTime::displayTime(kSample), QStringLiteral("12:34:56.7891"));
    QCOMPARE(DateTime::displayTime(kSample, 0x4025), QStringLiteral("12:34:56"));
    QCOMPARE(DateTime::displayTime(hms(0, 1, 5, 5000), 0x2000, true, false), QStringLiteral("      65.5000"));
    // The running wrapper gives 13 characters for both words, whereas formatTime gives 14 for
    // 0x2325 in the formatter table.
    QCOMPARE(DateTime::displayRunningTime(s65, 0x2305), QStringLiteral("    1:05     "));
    QCOMPARE(DateTime::displayRunningTime(s65, 0x2325), QStringLiteral("    1:05     "));
    // With no word the net wrapper keeps all four fraction digits in the same 13 columns.
    QCOMPARE(DateTime::displayNetTime(s65), QStringLiteral("    1:05.0000"));
    QCOMPARE(DateTime::displayNetTime(s65, 0x305), QStringLiteral("    1:05"));
    QCOMPARE(DateTime::displayNetTime(s65, 0x2305), QStringLiteral("    1:05"));
    QCOMPARE(DateTime::displayNetTime(hms(0, 1, 5, 5000), 0, true), QStringLiteral("      65.5000"));
    QCOMPARE(DateTime::displayCronoTime(kSample), QStringLiteral("12:34:56.7891 "));
    // A negative crono value is shown as its magnitude, with no sign.
    QCOMPARE(DateTime::displayCronoTime(-hms(0, 0, 1)), QStringLiteral("00:00:01.0000 "));
    // No value gives a null string, not blanks.
    QCOMPARE(DateTime::displayOptionalTime(boost::none), QString());
    QCOMPARE(DateTime::displayOptionalTime(kSample, 0x4025), QStringLiteral("12:34:56"));
}

void TestTimeFormat::cronoPrecisionIsCombinedByOr()
{
    // The given word is combined with the crono bits by OR: 0x25 and the full 0x4025 give the same
    // text, and 5 alone gives the same cut marker as the formatter row for 0x4005.
    QCOMPARE(DateTime::displayCronoTime(kSample, 0x25), QStringLiteral("12:34:56"));
    // The application passes the whole crono word: it must not turn into the gap word.
    QCOMPARE(DateTime::displayCronoTime(kSample, 0x4025), QStringLiteral("12:34:56"));
    QCOMPARE(DateTime::displayCronoTime(kSample, 5), QStringLiteral("12:34:56_.7891"));
}

void TestTimeFormat::timeGap_data()
{
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<uint>("format");
    QTest::addColumn<QString>("text");
    // Zero gives a null string rather than a signed zero time.
    QTest::newRow("zero is empty") << qint64(0) << 0u << QString();
    QTest::newRow("positive") << hms(0, 1, 5) << 0u << QStringLiteral("   +1:05.0000");
    QTest::newRow("negative") << -hms(0, 1, 5) << 0u << QStringLiteral("   -1:05.0000");
    QTest::newRow("with a format word") << hms(0, 1, 5) << 0x305u << QStringLiteral("   +1:05");
    // The eight-character time fills every column under 0x5, so there is no room for the '+'.
    QTest::newRow("no room for the sign") << kDay - 5 << 0x5u << QStringLiteral("23:59:59");
    // From one day up the text is a whole day count that rounds down: 2 * kDay - 1 is still +1
    // Day, and 10 days and 5 hours is +10 Days.
    QTest::newRow("one day") << kDay << 0u << QStringLiteral("+1 Day");
    QTest::newRow("below two days") << 2 * kDay - 1 << 0u << QStringLiteral("+1 Day");
    QTest::newRow("two days") << 2 * kDay << 0u << QStringLiteral("+2 Days");
    QTest::newRow("ten days") << 10 * kDay + hms(5, 0, 0) << 0u << QStringLiteral("+10 Days");
}

void TestTimeFormat::timeGap()
{
    QFETCH(qint64, ticks);
    QFETCH(uint, format);
    QTEST(DateTime::displayTimeGap(ticks, format), "text");
}

void TestTimeFormat::timeGapTranslated()
{
    initTranslationResources();
    QTranslator german;
    // Loads Orvane_de_DE from the resource folder; if it is missing, QVERIFY returns before
    // anything is installed.
    QVERIFY(german.load(QStringLiteral("Orvane_de_DE"), QStringLiteral(":/resources/languages")));
    QCoreApplication::installTranslator(&german);
    const QString one = DateTime::displayTimeGap(kDay);
    const QString two = DateTime::displayTimeGap(2 * kDay);
    // Removed before comparing: a failed QCOMPARE returns at once, which would leave this local
    // translator installed for later tests after it is destroyed.
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(one, QStringLiteral("+1 Tag"));
    QCOMPARE(two, QStringLiteral("+2 Tage"));
}

void TestTimeFormat::displayDateFollowsDateFormat()
{
    // A leap day tests day and month order; ten hours into the day must not move the date.
    const qint64 ticks = DateTime::dateToTicks({ 29, 2, 2024 }) + hms(10, 0, 0);
    QCOMPARE(DateTime::displayDate(ticks), QStringLiteral("29/02/2024"));
    m_fixture->get()->setDateFormat(1);
    QCOMPARE(DateTime::displayDate(ticks), QStringLiteral("02/29/2024"));
    m_fixture->get()->setDateFormat(0);
    // Tick 0 shows as 01/01/1970, the start of the tick scale.
    QCOMPARE(DateTime::displayDate(0), QStringLiteral("01/01/1970"));
}

void TestTimeFormat::emptyDateTime()
{
    // A text counts as empty when it holds only separators and the fill characters '_' or space;
    // one digit anywhere makes it non-empty.
    QVERIFY(DateTime::isEmptyDateTime(QString()));
    QVERIFY(DateTime::isEmptyDateTime(QStringLiteral("__:__:__.____")));
    QVERIFY(DateTime::isEmptyDateTime(QStringLiteral("  /  /    ")));
    QVERIFY(!DateTime::isEmptyDateTime(QStringLiteral("__:_0:__")));
    QVERIFY(!DateTime::isEmptyDateTime(QStringLiteral("9")));
}

void TestTimeFormat::masks()
{
    // Each mask is a layout, then ';' and the fill character; the default fill is '_', but a space
    // for the point mask.
    QCOMPARE(DateTime::getTimeMask(), QStringLiteral("99:99:99.9999;_"));
    // As the expected masks show, 5 drops the fraction and 2 keeps two fraction digits.
    QCOMPARE(DateTime::getTimeMask(5), QStringLiteral("99:99:99;_"));
    QCOMPARE(DateTime::getTimeMask(2, QStringLiteral(" ")), QStringLiteral("99:99:99.99; "));
    // The third argument removes the colons but keeps the point.
    QCOMPARE(DateTime::getTimeMask(0, QStringLiteral("_"), true), QStringLiteral("99999999.9999;_"));
    // The trailing space before ';' matches the trailing space of displayCronoTime's text.
    QCOMPARE(DateTime::getCronoTimeMask(), QStringLiteral("99:99:99.9999 ;_"));
    QCOMPARE(DateTime::getPointMask(), QStringLiteral("0009.9999; "));
    QCOMPARE(DateTime::getPointMask(QStringLiteral("_")), QStringLiteral("0009.9999;_"));
    QCOMPARE(DateTime::getDateMask(), QStringLiteral("99/99/9999;_"));
    QCOMPARE(DateTime::getDateMask(QStringLiteral("#")), QStringLiteral("99/99/9999;#"));
}

// Every call form QML may use, each of them its own invokable: QML picks a form by its number of
// arguments, and a missing form makes it drop arguments without a word.
void TestTimeFormat::qmlCallForms()
{
    QStringList expected { "getDateTime()", "getTime()", "getDate()", "getOnlyDate(qlonglong)",
        "getOnlyTime(qlonglong)", "isDateValid(int,int,int)", "qDateTimeToTicks(QDateTime)",
        "resultTime(int,QString,QString,QString,QString)", "resultDate(int,QString,QString,QString,QString)",
        "getDay(qlonglong)", "getDay()", "getMonth(qlonglong)", "getMonth()", "getYear(qlonglong)", "getYear()",
        "setDateTime(qlonglong,qlonglong,int,int,int)", "modifySynchroTime(int,QString,QString)",
        "modifySynchroTime(qlonglong)", "displayTime(qlonglong)", "displayTime(qlonglong,uint)",
        "displayTime(qlonglong,uint,bool)", "displayTime(qlonglong,uint,bool,bool)",
        "displayTime(qlonglong,uint,bool,bool,QVariant)", "displayTime(qlonglong,uint,bool,bool,QVariant,bool)",
        "displayTime(qlonglong,uint,bool,bool,QVariant,bool,QVariant)", "displayRunningTime(qlonglong)",
        "displayRunningTime(qlonglong,uint)", "displayRunningTime(qlonglong,uint,bool)",
        "displayRunningTime(qlonglong,uint,bool,bool)", "displayRunningTime(qlonglong,uint,bool,bool,QVariant)",
        "displayRunningTime(qlonglong,uint,bool,bool,QVariant,bool)",
        "displayRunningTime(qlonglong,uint,bool,bool,QVariant,bool,QVariant)", "displayNetTime(qlonglong)",
        "displayNetTime(qlonglong,uint)", "displayNetTime(qlonglong,uint,bool)", "displayTimeGap(qlonglong)",
        "displayTimeGap(qlonglong,uint)", "displayTimeGap(qlonglong,uint,bool)", "displayCronoTime(qlonglong)",
        "displayCronoTime(qlonglong,uint)", "displayDate(qlonglong)", "displayRepetitionTime(qlonglong)",
        "isEmptyDateTime(QString)", "getTimeMask()", "getTimeMask(uint)", "getTimeMask(uint,QString)",
        "getTimeMask(uint,QString,bool)", "getCronoTimeMask()", "getCronoTimeMask(QString)", "getPointMask()",
        "getPointMask(QString)", "getDateMask()", "getDateMask(QString)", "stringToTimeWithPointQML(QString)",
        "stringToTimeWithPointQML(QString,bool)", "stringToTimeWithPointQML(QString,bool,QString)",
        "stringToTimeWithPointQML(QString,bool,QString,QString)", "checkTime(QString)", "checkTime(QString,bool)",
        "checkTime(QString,bool,QString)", "checkTime(QString,bool,QString,QString)", "checkDate(QString)",
        "checkDate(QString,QString)", "stringToDateWithPoint(QString)", "stringToDateWithPoint(QString,QString)",
        "stringToDateWithPoint(QString,QString,int)", "stringToDateWithPoint(QString,QString,int,QVariant)" };
    // Sorted before comparing, so the check holds only if invokableForms yields its signatures in
    // the same sorted order.
    expected.sort();
    QCOMPARE(TestSupport::invokableForms(DateTime::staticMetaObject), expected);
}

// The moc include that follows is needed because TestTimeFormat, a Q_OBJECT class, is declared in
// this .cpp rather than in a header.
VANTOR_TEST_CLASS(TestTimeFormat)
#include "tst_timeformat.moc"
