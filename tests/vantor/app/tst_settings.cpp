/*
 * Tests how the application object keeps its settings in a native per-user settings store and a
 * second store used by the device services. Each test starts from cleared settings and builds the
 * application through ApplicationFixture, either fully or only constructed so that it can call
 * init() itself. Many tests then arrange a store that cannot be written, is locked by another
 * holder or cannot be read. They check that the values still take effect for the run, that the
 * operator gets one info-bar notice per failure and that pending changes reach the file once it
 * answers. The rest covers start-up bookkeeping, log deletion on a version change, range checks on
 * load, the repetition-index walk, the reset to defaults and the settings message.
 */
#include "app/application.h"
#include "core/appsettingsstore.h"
#include "core/orvaneenum.h"
#include "core/stallguard.h"
#include "core/version.h"
#include "device/gps.h"
#include "device/systemhw.h"
#include "sequence/sema.h"
#include "sequence/semaenum.h"
#include "testsupport/applicationfixture.h"
#include "testsupport/caughtmessages.h"
#include "testsupport/infobarnotices.h"
#include "testsupport/leasedfile.h"
#include "testsupport/testmain.h"
#include "testsupport/unwritablefile.h"
#include "testsupport/watchdog.h"
#include "time/datetime.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using TestSupport::ApplicationFixture;
using TestSupport::noticesOf;
using TestSupport::UnwritableFile;
using Vl::Tavix3::UI::Application;
using Vl::Tavix3::UI::AppSettingsStore;
using Vl::Tavix3::UI::DateTime;
using Vl::Tavix3::UI::InfoBarMessage;
using Vl::Tavix3::UI::StallGuard;
using Vl::Tavix3::UI::Utils;

namespace {

// Opens the application's own store. It is returned as a prvalue, which C++17 guaranteed elision
// allows even though QSettings can be neither copied nor moved.
QSettings store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmora"), QStringLiteral("Vantor"));
}

// Opens the device services' store. These are the keys that systemHw() and gps() load, such as
// volume, brightness and GPS sync mode.
QSettings deviceStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmora"), QStringLiteral("Orvane"));
}

// The info-bar text that every failed write is expected to produce, counted with noticesOf().
const QString kNotStored = QStringLiteral("Settings cannot be stored");

// The wait for a settings file in the tests of a file that does not answer, and how long a call may
// take before the test calls it stuck: far beyond the wait, however busy the machine.
constexpr int kSettingsWaitMs = 500;
// The watchdogs release the lock or lease once this much time has passed, so a call that hangs
// fails the test instead of stalling the whole run.
constexpr int kStuckMs = 20000;

// What the settings file holds on disk.
QString settingsOnDisk()
{
    // Reads the file directly instead of through QSettings, so the test sees what really reached
    // the disk rather than a value held in memory.
    QFile file(store().fileName());
    // A file that is missing or cannot be opened gives an empty string, so a contains() check on
    // it fails and a QTRY loop keeps polling.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Sets an application property for one test and restores the previous value afterwards.
class PropertyScope
{
public:
    // The name is kept as a raw pointer, so it must outlive the scope; every caller passes a
    // string literal.
    PropertyScope(const char* name, const QVariant& value)
        : m_name(name)
        , m_previous(qApp->property(name))
    {
        qApp->setProperty(name, value);
    }
    // Restoring an invalid QVariant removes a dynamic property that was not set before, so the
    // application is left as it was found.
    ~PropertyScope() { qApp->setProperty(m_name, m_previous); }
    // Copying is deleted so that the previous value is restored exactly once.
    PropertyScope(const PropertyScope&) = delete;
    PropertyScope& operator=(const PropertyScope&) = delete;

private:
    const char* m_name;
    QVariant m_previous;
};

// The settings a declined reset must leave alone, written as an earlier run left them.
void storeOperatorChoices()
{
    // Every value here differs from its default: date format 0, high contrast off, repetition time
    // 1500000 ticks, index 0 and restart-with-next-minute on. A reset that wrongly went ahead
    // would therefore show up as a changed value.
    QSettings s = store();
    s.setValue("DateFormat", 1);
    s.setValue("isHighContrast", true);
    // The repetition time is 9000000 ticks, which is 180 s at the 50000 ticks per second that the
    // test data below implies.
    s.setValue("RepetitionTime1", 9000000LL);
    s.setValue("RepetitionTimeIndex", 2);
    s.setValue("IsRestartWithNextMinute", false);
}

} // namespace

// The application object's settings: start-up bookkeeping, loading, the persisted setters,
// the repetition-time index walk and the reset to defaults.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before every test function and every data row, so no row sees a store left
    // behind by another row.
    void init() { ApplicationFixture::clearSettings(); }
    // Puts back the real clock after synchronisationAfterExit installs a shifted one, so later
    // tests read the computer's time.
    void cleanup() { DateTime::resetClock(); }

    void firstStartBookkeeping();
    void cleanExitIsRecordedBySecondStart();
    void synchronisationAfterExit_data();
    void synchronisationAfterExit();
    void versionChangeDeletesTheLog_data();
    void versionChangeDeletesTheLog();
    void olderVersionOffersTheReset_data();
    void olderVersionOffersTheReset();
    void defaultsAndRoundTrip();
    void timeColorSevenLoadsAsTwo();
    void storedValuesAreBroughtIntoRange_data();
    void storedValuesAreBroughtIntoRange();
    void writesThatCannotBeStoredAreReported();
    void storeThatCannotBeWrittenAtStartIsReported();
    void fileThatDoesNotAnswerHoldsNobody();
    void fileThatCannotBeReadAtStartKeepsTheDefaults();
    void engineStoresWithoutHoldingTheLights_data();
    void engineStoresWithoutHoldingTheLights();
    void storeNotWaitedForIsStillReported();
    void displayboardModeEndsARun();
    void unchangedValueWritesNothing_data();
    void unchangedValueWritesNothing();
    void repetitionIndexWalk_data();
    void repetitionIndexWalk();
    void resetDeclinedChangesNothing();
    void resetConfirmedRestoresDefaults();
    void settingsMessageOfFreshInstall();
};

// The fixture is never told that the previous run closed cleanly, so this checks the first-start
// state.
void TestSettings::firstStartBookkeeping()
{
    ApplicationFixture app;
    QSettings s = store();
    // The store records false at start-up, so a run that ends without its shut-down step is later
    // seen as unclean.
    QCOMPARE(s.value("ApplicationCorrectlyClosed").toBool(), false);
    QCOMPARE(s.value("Version").toString(), QStringLiteral("1.2.34"));
    QCOMPARE(s.value("IsSynchronized").toBool(), false);
    // A missing Version key counts as a version change, and the stored version reads back as
    // 0.0.0.
    QVERIFY(app->versionChanged());
    QCOMPARE(app->storedVersion(), QVersionNumber(0, 0, 0));
    QVERIFY(app->isSynchronized());  // the in-memory flag starts true whatever the store holds
}

void TestSettings::cleanExitIsRecordedBySecondStart()
{
    {
        // The first application runs in an inner block so that it is destroyed before the second
        // one starts, just as one run ends before the next.
        ApplicationFixture first;
        first->appSettings().setValue("ApplicationCorrectlyClosed", true);  // as the shut-down does
        first->saveSettings();
    }
    ApplicationFixture second;
    QVERIFY(second->applicationCorrectlyClosed());
    QVERIFY(!second->versionChanged());
    // The second start overwrites the flag with false again, marking its own run as not yet
    // closed.
    QCOMPARE(store().value("ApplicationCorrectlyClosed").toBool(), false);
}

void TestSettings::synchronisationAfterExit_data()
{
    QTest::addColumn<bool>("closedCorrectly");
    QTest::addColumn<int>("clockOffsetSeconds");  // the clock's distance from the computer's time
    QTest::addColumn<QVariant>("storedBefore");
    QTest::addColumn<bool>("storedAfter");

    // An unclean exit whose clock still agrees within a minute keeps the last synchronisation.
    QTest::newRow("unclean exit, clock agrees") << false << 0 << QVariant(true) << true;
    // 59 s is 2950000 ticks of offset, which is still inside the minute, so the stored flag is
    // kept.
    QTest::newRow("unclean exit, clock 59 s ahead") << false << 59 << QVariant(true) << true;
    QTest::newRow("unclean exit, clock 59 s behind") << false << -59 << QVariant(true) << true;
    // Even with no value stored before, the start writes the key, and it writes false.
    QTest::newRow("unclean exit, nothing stored yet") << false << 0 << QVariant() << false;
    // A larger distance, or a clean exit, set the clock afresh: not synchronised any more.
    QTest::newRow("unclean exit, clock 61 s ahead") << false << 61 << QVariant(true) << false;
    QTest::newRow("unclean exit, clock 61 s behind") << false << -61 << QVariant(true) << false;
    // A clean exit stores false whatever the clock shows.
    QTest::newRow("clean exit, clock agrees") << true << 0 << QVariant(true) << false;
}

void TestSettings::synchronisationAfterExit()
{
    QFETCH(bool, closedCorrectly);
    QFETCH(int, clockOffsetSeconds);
    QFETCH(QVariant, storedBefore);
    {
        QSettings s = store();
        s.setValue("ApplicationCorrectlyClosed", closedCorrectly);
        s.setValue("Version", "1.2.34");
        if (storedBefore.isValid())
            s.setValue("IsSynchronized", storedBefore);
    }
    // Converts the row's seconds to clock ticks at 50000 per second, the rate implied by the
    // repetition-time rows, where 4.5 s is 225000 ticks.
    const qint64 offset = qint64(clockOffsetSeconds) * 50000;
    // The installed clock is the computer's time plus the offset, so the application sees its own
    // clock disagreeing by exactly the row's distance.
    DateTime::setClock([offset]() { return DateTime::qDateTimeToTicks(QDateTime::currentDateTime()) + offset; });

    // Constructing the application is enough here, since the check of the synchronisation flag
    // happens at construction.
    ApplicationFixture app(ApplicationFixture::Stage::Constructed);

    // The key must exist after the start in every row, including the row that stored nothing
    // before.
    QVERIFY(store().contains("IsSynchronized"));
    QTEST(store().value("IsSynchronized").toBool(), "storedAfter");
    QVERIFY(app->isSynchronized());  // the in-memory flag starts true in every case
}

void TestSettings::versionChangeDeletesTheLog_data()
{
    QTest::addColumn<QVariant>("storedVersion");
    QTest::addColumn<bool>("storeWritable");
    QTest::addColumn<bool>("deleted");
    // Both an older and a newer stored version count as a change, so the comparison is inequality
    // and not just a check for an older version.
    QTest::newRow("older version") << QVariant("1.2.33") << true << true;
    QTest::newRow("newer version") << QVariant("1.3.0") << true << true;
    QTest::newRow("first start") << QVariant() << true << true;
    QTest::newRow("same version") << QVariant("1.2.34") << true << false;
    // The new version cannot be stored, so every start would count as a new version: the log,
    // with the record of a crash before this start, is kept.
    QTest::newRow("store cannot be written") << QVariant() << false << false;
}

void TestSettings::versionChangeDeletesTheLog()
{
    QFETCH(QVariant, storedVersion);
    QFETCH(bool, storeWritable);
    QFETCH(bool, deleted);
    const QString logFile = TestSupport::testRoot() + QStringLiteral("/Vantor.log");
    const QByteArray earlierLine = "DEBUG|2025-01-20 10:00:00.000|main||a line of the previous run\n";
    // Appends to the log so that each call adds one line after what the file already holds.
    const auto writeLog = [&logFile](const QByteArray& line) {
        QFile log(logFile);
        QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text));
        QCOMPARE(log.write(line), qint64(line.size()));
    };
    const auto readLog = [&logFile]() {
        QFile log(logFile);
        return log.open(QIODevice::ReadOnly | QIODevice::Text) ? log.readAll() : QByteArray();
    };
    // Starts each row from a log that holds only the line written by an earlier run.
    QFile::remove(logFile);
    writeLog(earlierLine);
    if (storedVersion.isValid())
        store().setValue("Version", storedVersion);
    // Held in a unique_ptr so that only the unwritable row creates the blocker. It lasts until the
    // test returns and so also covers the second start below, which therefore cannot store the
    // version either.
    std::unique_ptr<UnwritableFile> unwritable;
    if (!storeWritable) {
        unwritable = std::make_unique<UnwritableFile>(store().fileName());
        QVERIFY(unwritable->isInPlace());
    }
    const PropertyScope file("LOGFILE", logFile);
    // With writing disabled, the log holds only what this test appends, so the byte comparisons
    // are exact.
    const PropertyScope enabled("LOGFILE_ENABLED", false);  // so that this run writes no new log

    {
        // The first application is destroyed before the later line is written, as between two
        // runs.
        ApplicationFixture app(ApplicationFixture::Stage::Constructed);
        QCOMPARE(!QFile::exists(logFile), deleted);
        if (!deleted)
            QCOMPARE(readLog(), earlierLine);
    }

    // The next start of the same version keeps what the log holds by then.
    const QByteArray laterLine = "DEBUG|2025-01-20 10:05:00.000|main||a line of the first run of this version\n";
    writeLog(laterLine);
    ApplicationFixture again(ApplicationFixture::Stage::Constructed);
    // Trace of the result. In the rows that delete, the second start finds the same version stored
    // and keeps only laterLine. In the other rows nothing was deleted, so both lines remain.
    QCOMPARE(readLog(), deleted ? laterLine : earlierLine + laterLine);
}

void TestSettings::olderVersionOffersTheReset_data()
{
    QTest::addColumn<QVariant>("storedVersion");
    QTest::addColumn<bool>("offered");
    QTest::newRow("first start") << QVariant() << true;
    // Versions up to 1.2.25 are offered the reset, and so is a first start with no version stored.
    QTest::newRow("1.2.25") << QVariant("1.2.25") << true;
    // 1.1.40 is offered although 40 is larger than 25, which shows that whole version numbers are
    // compared and not just their last parts.
    QTest::newRow("1.1.40") << QVariant("1.1.40") << true;
    // 1.2.26 is the first stored version that is not offered the reset.
    QTest::newRow("1.2.26") << QVariant("1.2.26") << false;
    QTest::newRow("1.2.33") << QVariant("1.2.33") << false;
    QTest::newRow("same version") << QVariant("1.2.34") << false;
}

void TestSettings::olderVersionOffersTheReset()
{
    QFETCH(QVariant, storedVersion);
    QFETCH(bool, offered);
    // The operator's choices are written before the application exists, so init() loads them from
    // the store.
    storeOperatorChoices();
    if (storedVersion.isValid())
        store().setValue("Version", storedVersion);
    ApplicationFixture app(ApplicationFixture::Stage::Constructed);
    QStringList asked;
    // Records every title that is asked about and declines each one, so the number of questions
    // and their text can be checked.
    app->setConfirmationHandler([&asked](const QString& title) {
        asked << title;
        return false;
    });

    // The reset is offered during init(), after the handler has been installed.
    app->init();

    // The question is asked once when offered, and not at all otherwise.
    QCOMPARE(asked, offered ? QStringList{QStringLiteral("Reset to default")} : QStringList());
    // Declined (or not offered): every choice of the earlier run is loaded and stays stored.
    QCOMPARE(app->dateFormat(), 1);
    QVERIFY(app->isHighContrast());
    QCOMPARE(app->repetitionTime1(), 9000000LL);
    QCOMPARE(app->repetitionTimeIndex(), 2);
    QVERIFY(!app->sema()->isRestartWithNextMinute());
    QSettings s = store();
    QCOMPARE(s.value("DateFormat").toInt(), 1);
    QCOMPARE(s.value("isHighContrast").toBool(), true);
    QCOMPARE(s.value("RepetitionTime1").toLongLong(), 9000000LL);
    QCOMPARE(s.value("RepetitionTimeIndex").toInt(), 2);
    QCOMPARE(s.value("IsRestartWithNextMinute").toBool(), false);
}

void TestSettings::defaultsAndRoundTrip()
{
    {
        ApplicationFixture app;
        // The default language is 99, which is also the value a language out of range falls back
        // to on load.
        QCOMPARE(app->currentLanguage(), 99);
        QCOMPARE(app->dateFormat(), 0);
        QCOMPARE(app->timeFormat(), 0);
        // Default repetition times are 1500000, 3000000 and 6000000 ticks, which are 30, 60 and
        // 120 s.
        QCOMPARE(app->repetitionTime1(), 1500000LL);
        QCOMPARE(app->repetitionTime2(), 3000000LL);
        QCOMPARE(app->repetitionTime3(), 6000000LL);
        QCOMPARE(app->repetitionTimeIndex(), 0);
        QCOMPARE(app->displayboardTimeColor(), 2);
        // With index 0, the engine runs with the first repetition time.
        QCOMPARE(app->sema()->repetitionTime(), 1500000LL);

        app->setDateFormat(1);
        app->setTimeFormat(1);
        app->setIsHighContrast(true);
        app->setIsTapHandlerEnabled(true);
        app->setDisplayboardMode(1);
        app->setDisplayboardTimeColor(4);
        app->setRepetitionTime2(4500000);
        app->setRepetitionTimeIndex(1);
        app->setCurrentLanguage(2);
        // Writes the settings before the fixture is destroyed, so the next start reads them back.
        app->saveSettings();
    }
    ApplicationFixture again;
    QCOMPARE(again->dateFormat(), 1);
    QCOMPARE(again->timeFormat(), 1);
    QVERIFY(again->isHighContrast());
    QVERIFY(again->isTapHandlerEnabled());
    QCOMPARE(again->displayboardMode(), 1);
    QCOMPARE(again->displayboardTimeColor(), 4);
    QCOMPARE(again->repetitionTime2(), 4500000LL);
    QCOMPARE(again->repetitionTimeIndex(), 1);
    QCOMPARE(again->currentLanguage(), 2);
    // Index 1 selects the second time, so the engine gets 4500000 ticks, the value stored just
    // before.
    QCOMPARE(again->sema()->repetitionTime(), 4500000LL);
    QCOMPARE(store().value("isHighContrast").toBool(), true);  // the one key with a lower-case first letter
}

void TestSettings::timeColorSevenLoadsAsTwo()
{
    {
        QSettings s = store();
        s.setValue("DisplayboardTimeColor", 7);
        // With the same version stored, the start is not a version change.
        s.setValue("Version", "1.2.34");
    }
    // The expected warning must be registered before the start that emits it; the regular
    // expression accepts any path to the file.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("^Setting DisplayboardTimeColor=7 in .* is out of range: the default is used$")));
    // Like 3 in the range rows below, 7 is not an accepted colour, so the default 2 is loaded.
    ApplicationFixture app;
    QCOMPARE(app->displayboardTimeColor(), 2);
}

void TestSettings::storedValuesAreBroughtIntoRange_data()
{
    QTest::addColumn<bool>("device");  // the device services' store, else the application's
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qint64>("loaded");

    // A choice outside its values keeps its default.
    QTest::newRow("visualization mode 99") << false << "VisualizationMode" << QVariant(99) << qint64(0);
    QTest::newRow("visualization mode 6 is kept") << false << "VisualizationMode" << QVariant(6) << qint64(6);
    // The default off mode is 2, and 3 is accepted.
    QTest::newRow("off mode -5") << false << "OffMode" << QVariant(-5) << qint64(2);
    QTest::newRow("off mode 3 is kept") << false << "OffMode" << QVariant(3) << qint64(3);
    QTest::newRow("sequence mode 3") << false << "SequenceMode" << QVariant(3) << qint64(1);
    QTest::newRow("board mode 5") << false << "DisplayboardMode" << QVariant(5) << qint64(0);
    QTest::newRow("board mode 1 is kept") << false << "DisplayboardMode" << QVariant(1) << qint64(1);
    QTest::newRow("time colour 3") << false << "DisplayboardTimeColor" << QVariant(3) << qint64(2);
    QTest::newRow("time colour 4 is kept") << false << "DisplayboardTimeColor" << QVariant(4) << qint64(4);
    QTest::newRow("language 5") << false << "CurrentLanguage" << QVariant(5) << qint64(99);
    QTest::newRow("language 2 is kept") << false << "CurrentLanguage" << QVariant(2) << qint64(2);
    QTest::newRow("date format 2") << false << "DateFormat" << QVariant(2) << qint64(0);
    QTest::newRow("time format -1") << false << "TimeFormat" << QVariant(-1) << qint64(0);
    QTest::newRow("repetition index 3") << false << "RepetitionTimeIndex" << QVariant(3) << qint64(0);
    // 2 to the power 32 would become 0 if cut to 32 bits, which is in range and would raise no
    // warning. The expected warning shows that the whole 64-bit value is checked.
    QTest::newRow("repetition index beyond 32 bits") << false << "RepetitionTimeIndex" << QVariant(qint64(1) << 32)
                                                      << qint64(0);
    QTest::newRow("board brightness mode 9") << true << "BrightnessMode" << QVariant(9) << qint64(1);
    QTest::newRow("GPS mode 9") << true << "GPSSyncMode" << QVariant(9) << qint64(0);
    // A quantity outside its bounds takes the nearest bound.
    QTest::newRow("repetition time -2000000") << false << "RepetitionTime1" << QVariant(-2000000) << qint64(0);
    // 8640000000 ticks is 172800 s. It is brought down to 4319950000 ticks, which is 86399 s, one
    // second short of a day.
    QTest::newRow("repetition time of two days")
        << false << "RepetitionTime2" << QVariant(8640000000LL) << qint64(4319950000LL);
    // Runs start on whole seconds: a fraction of a second, which clients could once store, is dropped
    // as the screens show it.
    QTest::newRow("repetition time of 4.5 s") << false << "RepetitionTime1" << QVariant(225000) << qint64(200000);
    QTest::newRow("repetition time 90 s is kept") << false << "RepetitionTime3" << QVariant(4500000) << qint64(4500000);
    QTest::newRow("delay -3 s") << false << "DelayFalseStart" << QVariant(-3) << qint64(0);
    // A value far beyond 32 bits takes the engine's largest allowed delay.
    QTest::newRow("delay beyond an int") << false << "DelayFalseStart" << QVariant(99999999999LL)
                                         << qint64(Vl::Tavix3::UI::Sema::kMaxDelayFalseStart);
    // Volume is bounded to 0..100, so 250 becomes 100 and -4 becomes 0.
    QTest::newRow("volume 250") << true << "OutputSoundVolume" << QVariant(250) << qint64(100);
    QTest::newRow("volume -4") << true << "OutputSoundVolume" << QVariant(-4) << qint64(0);
    QTest::newRow("brightness 500") << true << "Brightness" << QVariant(500) << qint64(100);
    QTest::newRow("power save -5 minutes") << true << "PowerSaveTime" << QVariant(-5) << qint64(0);
    // Power save time has a lower bound of 0, and 30 lies inside the range.
    QTest::newRow("power save 30 minutes is kept") << true << "PowerSaveTime" << QVariant(30) << qint64(30);
}

void TestSettings::storedValuesAreBroughtIntoRange()
{
    QFETCH(bool, device);
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(qint64, loaded);
    {
        // Only the selected store gets the key, so each row shows which store the service reads
        // from.
        QSettings s = device ? deviceStore() : store();
        s.setValue(key, stored);
        // Writes the current version so that the start is not treated as a version change, which
        // would delete the log and offer a reset.
        store().setValue("Version", "1.2.34");
    }
    // A warning is expected only when the loaded value differs from the stored one. A kept value
    // must load silently, and QTest fails on a warning it did not expect.
    if (stored.toLongLong() != loaded) {
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^Setting %1=%2 in .*/Velmora/%3\\.conf (is out of range|has a fraction "
                                              "of a second): ")
                                   .arg(key, stored.toString(), device ? "Orvane" : "Vantor")));
    }
    ApplicationFixture app;
    // Loads the two device services so that their values come from the store written above.
    app->systemHw()->loadSettings();
    app->gps()->loadSettings();
    // Maps each tested key to the getter that shows its loaded value. at() throws for a key
    // missing from this map, so every data row needs an entry here.
    const std::map<QString, std::function<qint64()>> loadedValues {
        { "VisualizationMode", [&app]() { return app->sema()->visualizationMode(); } },
        { "OffMode", [&app]() { return app->sema()->offMode(); } },
        { "SequenceMode", [&app]() { return app->sema()->sequenceMode(); } },
        { "DelayFalseStart", [&app]() { return app->sema()->delayFalseStart(); } },
        { "DisplayboardMode", [&app]() { return app->displayboardMode(); } },
        { "DisplayboardTimeColor", [&app]() { return app->displayboardTimeColor(); } },
        { "CurrentLanguage", [&app]() { return app->currentLanguage(); } },
        { "DateFormat", [&app]() { return app->dateFormat(); } },
        { "TimeFormat", [&app]() { return app->timeFormat(); } },
        { "RepetitionTimeIndex", [&app]() { return app->repetitionTimeIndex(); } },
        { "RepetitionTime1", [&app]() { return app->repetitionTime1(); } },
        { "RepetitionTime2", [&app]() { return app->repetitionTime2(); } },
        { "RepetitionTime3", [&app]() { return app->repetitionTime3(); } },
        { "OutputSoundVolume", [&app]() { return app->systemHw()->outputSoundVolume(); } },
        { "Brightness", [&app]() { return app->systemHw()->brightness(); } },
        { "BrightnessMode", [&app]() { return app->systemHw()->brightnessMode(); } },
        { "PowerSaveTime", [&app]() { return app->systemHw()->powerSaveTime(); } },
        { "GPSSyncMode", [&app]() { return app->gps()->syncMode(); } },
    };
    QCOMPARE(loadedValues.at(key)(), loaded);
    // The file keeps what it held: nobody asked to change it.
    QSettings s = device ? deviceStore() : store();
    // The store still holds the stored value after the load, out of range or not.
    QCOMPARE(s.value(key).toLongLong(), stored.toLongLong());
    // Removed so that the next row does not start from this value.
    s.remove(key);
}

void TestSettings::writesThatCannotBeStoredAreReported()
{
    ApplicationFixture app;
    QSignalSpy info(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    // The failure counter is kept per thread and counts across tests, so only its growth from this
    // point is checked.
    const quint64 failedBefore = AppSettingsStore::failedWritesOnThisThread();
    // The file is made unwritable only after the start, so the start itself writes normally.
    UnwritableFile unwritable(store().fileName());
    QVERIFY(unwritable.isInPlace());

    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("^Settings not stored: DateFormat cannot be written to .*/Velmora/Vantor\\.conf$")));
    app->setDateFormat(1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Settings not stored: OffMode cannot be written")));
    // A write by the engine to the same file is counted and reported through the same path as the
    // application's writes.
    app->sema()->setOffMode(0);
    // The values are in effect for this run; the writes are counted as not stored, and the operator
    // is told once.
    QCOMPARE(app->dateFormat(), 1);
    QCOMPARE(app->sema()->offMode(), 0);
    QCOMPARE(AppSettingsStore::failedWritesOnThisThread(), failedBefore + 2);
    // Two failed writes in a row produce a single notice.
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(0).toString(), kNotStored);
    // The third signal argument carries the colour of the notice.
    QCOMPARE(info.at(0).at(2).toString(), QStringLiteral("#d12f2f"));

    // Once the file can be written, the next write stores what waited with it.
    unwritable.release();
    // The first write that succeeds also stores the two values that failed before it, and adds
    // nothing to the failure counter.
    app->setTimeFormat(1);
    QCOMPARE(AppSettingsStore::failedWritesOnThisThread(), failedBefore + 2);
    QFile file(store().fileName());
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString onDisk = QString::fromUtf8(file.readAll());
    // Each pending change is checked as its own line in the file.
    for (const char* line : { "DateFormat=1", "OffMode=0", "TimeFormat=1" })
        QVERIFY2(onDisk.contains(QLatin1String(line)), line);
    file.close();

    // A new failure after that is told again.
    UnwritableFile again(store().fileName());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Settings not stored: isHighContrast")));
    app->setIsHighContrast(true);
    QCOMPARE(noticesOf(info, kNotStored), 2);
    again.release();
    // setValue reports with its return value whether the store was written; here it succeeds once
    // the file is writable again.
    QVERIFY(app->appSettings().setValue("IsTapHandlerEnabled", true));
}

void TestSettings::storeThatCannotBeWrittenAtStartIsReported()
{
    // The file is unwritable before the application starts, so the start's own bookkeeping write
    // fails.
    UnwritableFile unwritable(store().fileName());
    // The start of a run cannot be recorded, so the next start could not tell a crash: said.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("^Settings not stored: ApplicationCorrectlyClosed cannot be written")));
    ApplicationFixture app(ApplicationFixture::Stage::Constructed);
    // The spy is attached only after construction. The zero count below shows that no notice is
    // queued for it before init().
    QSignalSpy info(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    // The operator hears of it once the screens can show it.
    QCOMPARE(noticesOf(info, kNotStored), 0);
    app->init();
    // init() delivers the notice that was held back from the start.
    QCOMPARE(noticesOf(info, kNotStored), 1);
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("^Settings not stored: ApplicationCorrectlyClosed cannot be written")));
    QVERIFY(!app->appSettings().setValue("ApplicationCorrectlyClosed", true));  // as the shut-down does
    // The failure is the same one that was already reported, with no success in between, so no
    // second notice is shown.
    QCOMPARE(noticesOf(info, kNotStored), 1);
    unwritable.release();
    QVERIFY(app->appSettings().setValue("ApplicationCorrectlyClosed", true));
    // The fresh QSettings reads the file, which shows the value reached the disk.
    QCOMPARE(store().value("ApplicationCorrectlyClosed").toBool(), true);
}

void TestSettings::fileThatDoesNotAnswerHoldsNobody()
{
    // Shortens the time a write waits for the file to 500 ms. The scope guard puts back the
    // default even when a check fails early.
    StallGuard::setTimeoutMs(kSettingsWaitMs);
    const auto restore = qScopeGuard([]() { StallGuard::setTimeoutMs(StallGuard::kDefaultTimeoutMs); });
    ApplicationFixture app;
    QSignalSpy info(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    const quint64 failedBefore = AppSettingsStore::failedWritesOnThisThread();
    // Another program holds the file's lock, as a program on another machine sharing a network home
    // may: every write of the file waits for it.
    QLockFile lock(store().fileName() + QStringLiteral(".lock"));
    // tryLock(0) takes the lock without waiting, so the test fails at once if the lock is already
    // held.
    QVERIFY(lock.tryLock(0));
    {
        // If the application waits past kStuckMs, the watchdog releases the lock so that the test
        // can end and report the failure.
        const TestSupport::Watchdog watchdog(kStuckMs, [&lock]() { lock.unlock(); });
        QElapsedTimer waited;
        waited.start();
        app->setDateFormat(1);
        // The first write waits about the full timeout, less 10 ms to allow for timer granularity.
        QVERIFY2(waited.elapsed() >= kSettingsWaitMs - 10 && !watchdog.fired(),
            qPrintable(QString::number(waited.elapsed())));
        // The file is not waited for again, by the application's store or by the engine's of the same file.
        waited.restart();
        app->setTimeFormat(1);
        app->sema()->setOffMode(0);
        // The two later writes together take less than the timeout, so neither waited.
        QVERIFY2(waited.elapsed() < kSettingsWaitMs, qPrintable(QString::number(waited.elapsed())));
    }
    QCOMPARE(app->dateFormat(), 1);
    QCOMPARE(app->timeFormat(), 1);
    QCOMPARE(app->sema()->offMode(), 0);
    // The in-memory store holds the new value although the file has not been written.
    QCOMPARE(app->appSettings().value("DateFormat").toInt(), 1);
    // Each of the three writes counts as failed, the engine's included, but only one notice is
    // shown.
    QCOMPARE(AppSettingsStore::failedWritesOnThisThread(), failedBefore + 3);
    QCOMPARE(noticesOf(info, kNotStored), 1);

    // Nothing is lost: once the file answers, every change waiting is written, in order.
    lock.unlock();
    // Written in the background once the lock is free, so the test polls the file for up to
    // kStuckMs.
    QTRY_VERIFY_WITH_TIMEOUT(settingsOnDisk().contains("DateFormat=1") && settingsOnDisk().contains("TimeFormat=1")
            && settingsOnDisk().contains("OffMode=0"),
        kStuckMs);
    // Retried until the store's write succeeds, which happens once the earlier backlog has
    // cleared.
    QTRY_VERIFY(app->appSettings().setValue("IsTapHandlerEnabled", true));
    QCOMPARE(store().value("IsTapHandlerEnabled").toBool(), true);
}

void TestSettings::fileThatCannotBeReadAtStartKeepsTheDefaults()
{
    StallGuard::setTimeoutMs(kSettingsWaitMs);
    const auto restore = qScopeGuard([]() { StallGuard::setTimeoutMs(StallGuard::kDefaultTimeoutMs); });
    const QString path = store().fileName();
    {
        QSettings s = store();
        s.setValue("DateFormat", 1);
        s.setValue("Version", "1.2.34");
    }
    // Changed behind the back of every settings object of the process, so that the program must read
    // the file again.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append | QIODevice::Text));
        // Appending with QFile bypasses every QSettings object, so the file is newer than any copy
        // already read.
        file.write("Extra=1\n");
    }
    // The lease keeps the file from being read while it is held; the error text explains a failure
    // to take it.
    TestSupport::LeasedFile held(path);
    QVERIFY2(held.isHeld(), qPrintable(held.error()));

    std::unique_ptr<ApplicationFixture> started;
    {
        const TestSupport::Watchdog watchdog(kStuckMs, [&held]() { held.release(); });
        // Built inside the watchdog's scope but used after it, so it is held through a unique_ptr.
        started = std::make_unique<ApplicationFixture>(ApplicationFixture::Stage::Constructed);
        QVERIFY2(!watchdog.fired(), "the start waited on the settings file");
    }
    ApplicationFixture& app = *started;
    QSignalSpy info(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    app->init();
    // The defaults hold, and the operator hears why, once the screens can show it.
    QCOMPARE(app->dateFormat(), 0);
    QCOMPARE(noticesOf(info, QStringLiteral("Settings cannot be read")), 1);

    // What the run changed meanwhile reaches the file once it answers, beside what the file held.
    held.release();
    // The start's own record of the run reaches the file once the lease ends.
    QTRY_VERIFY_WITH_TIMEOUT(settingsOnDisk().contains("ApplicationCorrectlyClosed=false"), kStuckMs);
    // Once the file is read, the stored 1 appears in the application's store.
    QTRY_COMPARE(app->appSettings().value("DateFormat").toInt(), 1);
    QVERIFY(app->appSettings().setValue("TimeFormat", 1));
    QCOMPARE(store().value("DateFormat").toInt(), 1);
    // The key added behind the store's back survives the merge, so the write did not replace the
    // file's contents.
    QCOMPARE(store().value("Extra").toInt(), 1);
}

void TestSettings::engineStoresWithoutHoldingTheLights_data()
{
    QTest::addColumn<bool>("remoteStart"); // else the check of a repetition time too short for the sequence
    QTest::addColumn<QStringList>("onDisk");
    // A remote start in AUTO stores the mode and the repetition time.
    QTest::newRow("remote start") << true
                                  << QStringList { "SequenceMode=1",
                                         QStringLiteral("RepetitionTime1=%1").arg(qint64(600) * DateTime::QSEC1) };
    // The check clears a repetition time shorter than the sequence.
    QTest::newRow("repetition check") << false << QStringList { "RepetitionTime1=0" };
}

void TestSettings::engineStoresWithoutHoldingTheLights()
{
    QFETCH(bool, remoteStart);
    QFETCH(QStringList, onDisk);
    using Vl::Tavix3::UI::SemaEnum;
    // A wait that stands out from the engine's own work, however busy the machine.
    constexpr int kWaitMs = 3000;
    StallGuard::setTimeoutMs(kWaitMs);
    const auto restore = qScopeGuard([]() { StallGuard::setTimeoutMs(StallGuard::kDefaultTimeoutMs); });
    ApplicationFixture app;
    Vl::Tavix3::UI::Sema* sema = app->sema();
    sema->setSequenceType(SemaEnum::SemaSequenceType(0));
    // The mode starts as MANUAL in the remote-start row, so the switch to AUTO is a change that
    // must be stored.
    sema->setSequenceMode(remoteStart ? SemaEnum::SEQUENCE_MODE_MANUAL : SemaEnum::SEQUENCE_MODE_AUTO);
    if (!remoteStart)
        sema->setRepetitionTime(qint64(sema->getMinRepetitionTime()) - DateTime::QSEC1);
    QLockFile lock(store().fileName() + QStringLiteral(".lock"));
    QVERIFY(lock.tryLock(0));
    {
        // Releases the lock if the engine blocks, so a hang shows as a failure instead of stopping
        // the test run.
        const TestSupport::Watchdog watchdog(kStuckMs, [&lock]() { lock.unlock(); });
        // The engine stores these while it holds the lock its tick needs for the lights: the file is not
        // waited for there.
        QElapsedTimer started;
        started.start();
        if (remoteStart) {
            sema->setRemoteStartSequence(SemaEnum::SEQUENCE_MODE_AUTO, qint64(10 * 3600) * DateTime::QSEC1,
                qint64(DateTime::getDate()), qint64(600) * DateTime::QSEC1, QVariant());
        } else {
            sema->checkRepetitionTime();
        }
        // Half the stall timeout is the bound, so finishing under it shows the engine did not wait
        // for the file.
        QVERIFY2(started.elapsed() < kWaitMs / 2 && !watchdog.fired(), qPrintable(QString::number(started.elapsed())));
    }
    // After either path, the engine ends in AUTO mode.
    QCOMPARE(sema->sequenceMode(), SemaEnum::SEQUENCE_MODE_AUTO);
    // Nothing is lost: written once the file answers.
    lock.unlock();
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(onDisk.cbegin(), onDisk.cend(),
                                 [](const QString& line) { return settingsOnDisk().contains(line); }),
        kStuckMs);
}

// In display-board mode the engine draws and fires nothing on the timing screens: a run going on
// when the mode is switched to it ends there, whoever switches, and nothing starts when it is
// switched back.
void TestSettings::displayboardModeEndsARun()
{
    using Vl::Tavix3::UI::OrvaneEnum;
    using Vl::Tavix3::UI::SemaEnum;
    ApplicationFixture app;
    Vl::Tavix3::UI::Sema* sema = app->sema();
    // Uses sequence type 0 in manual mode, so that the run starts only because of the
    // setSequenceStatus call below.
    sema->setSequenceType(SemaEnum::SemaSequenceType(0));
    sema->setSequenceMode(SemaEnum::SEQUENCE_MODE_MANUAL);
    sema->setSequenceStatus(true);
    QVERIFY(sema->sequenceStatus());

    app->setDisplayboardMode(OrvaneEnum::DISPLAYBOARD_MODE);
    // Switching the application to display-board mode stops the engine's run.
    QVERIFY(!sema->sequenceStatus());
    QCOMPARE(app->displayboardMode(), int(OrvaneEnum::DISPLAYBOARD_MODE));
    app->setDisplayboardMode(OrvaneEnum::COUNTDOWN_MODE);
    // Switching back to countdown leaves the engine stopped.
    QVERIFY(!sema->sequenceStatus());
}

void TestSettings::storeNotWaitedForIsStillReported()
{
    using Vl::Tavix3::UI::SemaEnum;
    ApplicationFixture app;
    QSignalSpy info(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    Vl::Tavix3::UI::Sema* sema = app->sema();
    sema->setSequenceType(SemaEnum::SemaSequenceType(0));
    sema->setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTO);
    // One second under the minimum, so that the check has a value to clear and store.
    sema->setRepetitionTime(qint64(sema->getMinRepetitionTime()) - DateTime::QSEC1);
    UnwritableFile unwritable(store().fileName());
    QVERIFY(unwritable.isInPlace());
    // Warnings are collected rather than declared with ignoreMessage, because they may arrive
    // after the call returns and are polled for below.
    TestSupport::CaughtMessages warnings(QtWarningMsg);
    // Stored under the engine's lock, without waiting: the file's refusal is told all the same.
    sema->checkRepetitionTime();
    // The full warning names the key and the path of the file.
    QTRY_VERIFY(warnings.texts().contains(
        QStringLiteral("Settings not stored: RepetitionTime1 cannot be written to %1").arg(store().fileName())));
    QTRY_COMPARE(noticesOf(info, kNotStored), 1);
}

void TestSettings::unchangedValueWritesNothing_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("signal");
    // SIGNAL adds a leading '2' to the signature; the test strips it with mid(1) before comparing
    // it with the notify signature.
    QTest::newRow("DateFormat") << "DateFormat" << SIGNAL(dateFormatChanged());
    QTest::newRow("TimeFormat") << "TimeFormat" << SIGNAL(timeFormatChanged());
    QTest::newRow("isHighContrast") << "isHighContrast" << SIGNAL(isHighContrastChanged());
    QTest::newRow("IsTapHandlerEnabled") << "IsTapHandlerEnabled" << SIGNAL(isTapHandlerEnabledChanged());
    QTest::newRow("DisplayboardMode") << "DisplayboardMode" << SIGNAL(displayboardModeChanged());
    QTest::newRow("DisplayboardTimeColor") << "DisplayboardTimeColor" << SIGNAL(displayboardTimeColorChanged());
    QTest::newRow("RepetitionTime1") << "RepetitionTime1" << SIGNAL(repetitionTime1Changed());
    QTest::newRow("CurrentLanguage") << "CurrentLanguage" << SIGNAL(currentLanguageChanged());
    QTest::newRow("IsSynchronized") << "IsSynchronized" << SIGNAL(isSynchronizedChanged());
}

void TestSettings::unchangedValueWritesNothing()
{
    QFETCH(QString, key);
    QFETCH(QString, signal);
    ApplicationFixture app;
    // A marker written behind the object's back survives a setter given the current value.
    app->appSettings().setValue(key, QStringLiteral("marker"));
    // QSignalSpy accepts the SIGNAL string form directly.
    QSignalSpy spy(app.get(), signal.toLatin1().constData());
    const QMetaObject* meta = app->metaObject();
    const char* property = nullptr;
    // Finds the property whose notify signal is the row's signal, so each row drives the setter
    // through the meta-object.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        if (QString::fromLatin1(meta->property(i).notifySignal().methodSignature()) == signal.mid(1)) {
            property = meta->property(i).name();
            break;
        }
    }
    // Fails here if no property announces the signal.
    QVERIFY(property);
    // Writes back the property's current value. setProperty returns true for a declared property
    // that was written.
    QVERIFY(app->setProperty(property, app->property(property)));
    QCOMPARE(spy.count(), 0);
    // The marker still in the store shows that the setter wrote nothing.
    QCOMPARE(app->appSettings().value(key).toString(), QStringLiteral("marker"));
}

void TestSettings::repetitionIndexWalk_data()
{
    QTest::addColumn<qlonglong>("time1");
    QTest::addColumn<qlonglong>("time2");
    QTest::addColumn<qlonglong>("time3");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("reached");

    // Trace of this row: from 0, a request for 2 finds the third time at 0 and skips it. Index 3
    // wraps to 0, so the old index is kept.
    QTest::newRow("zero time skipped, wraps to the old index") << 1500000LL << 3000000LL << 0LL << 0 << 2 << 0;
    // Indexes run 0..2, so a request for 3 wraps to 0.
    QTest::newRow("3 wraps to 0") << 1500000LL << 3000000LL << 6000000LL << 2 << 3 << 0;
    // A request for -1 wraps the other way, to 2.
    QTest::newRow("-1 wraps to 2") << 1500000LL << 3000000LL << 6000000LL << 0 << -1 << 2;
    // Moving up from 0 to 1 finds time2 at zero and goes on to 2.
    QTest::newRow("zero skipped upwards") << 1500000LL << 0LL << 6000000LL << 0 << 1 << 2;
    // Moving down from 2 to 1 finds time2 at zero and goes on to 0.
    QTest::newRow("zero skipped downwards") << 1500000LL << 0LL << 6000000LL << 2 << 1 << 0;
}

void TestSettings::repetitionIndexWalk()
{
    QFETCH(qlonglong, time1);
    QFETCH(qlonglong, time2);
    QFETCH(qlonglong, time3);
    QFETCH(int, from);
    QFETCH(int, request);
    QFETCH(int, reached);
    ApplicationFixture app;
    // All three times are made non-zero first, so that the starting index is reachable before the
    // row's own times are set.
    app->setRepetitionTime1(1500000);
    app->setRepetitionTime2(3000000);
    app->setRepetitionTime3(6000000);
    app->setRepetitionTimeIndex(from);
    app->setRepetitionTime1(time1);
    app->setRepetitionTime2(time2);
    app->setRepetitionTime3(time3);
    QSignalSpy spy(app.get(), &Application::repetitionTimeIndexChanged);
    app->setRepetitionTimeIndex(request);
    QCOMPARE(app->repetitionTimeIndex(), reached);
    // The index that was reached is also what gets stored.
    QCOMPARE(store().value("RepetitionTimeIndex").toInt(), reached);
    // Exactly one change signal, even when the walk ends at the index it started from.
    QCOMPARE(spy.count(), 1);
    // The engine runs with whatever time the reached index selects.
    QCOMPARE(app->sema()->repetitionTime(), app->getRepetitionTime());
}

void TestSettings::resetDeclinedChangesNothing()
{
    ApplicationFixture app;
    app->setDateFormat(1);
    app->setRepetitionTime1(9000000);
    // Written before the reset, so the store check below reads what an earlier save left.
    app->saveSettings();
    QString askedTitle;
    app->setConfirmationHandler([&askedTitle](const QString& title) {
        askedTitle = title;
        return false;
    });
    // The confirmation handler declines the reset, so nothing may change.
    app->resetToDefault();
    QCOMPARE(askedTitle, QStringLiteral("Reset to default"));
    QCOMPARE(app->dateFormat(), 1);
    QCOMPARE(store().value("RepetitionTime1").toLongLong(), 9000000LL);
}

void TestSettings::resetConfirmedRestoresDefaults()
{
    ApplicationFixture app;
    app->setCurrentLanguage(1);
    app->setDateFormat(1);
    app->setIsHighContrast(true);
    // The old index is 1, and the reset must restore index 0 together with the default times.
    app->setRepetitionTime1(0);  // the old index would not be usable with this time
    app->setRepetitionTime2(9000000);
    app->setRepetitionTimeIndex(1);
    // Sets the engine flag to the opposite of the default that the reset must restore.
    app->sema()->setIsRestartWithNextMinute(false);
    app->setConfirmationHandler([](const QString&) { return true; });

    app->resetToDefault();

    QCOMPARE(app->dateFormat(), 0);
    QVERIFY(!app->isHighContrast());
    QCOMPARE(app->repetitionTime1(), 1500000LL);
    QCOMPARE(app->repetitionTime2(), 3000000LL);
    QCOMPARE(app->repetitionTime3(), 6000000LL);
    QCOMPARE(app->repetitionTimeIndex(), 0);
    QCOMPARE(app->sema()->repetitionTime(), 1500000LL);
    QVERIFY(app->sema()->isRestartWithNextMinute());
    QCOMPARE(app->currentLanguage(), 1);  // the language is not reset
    // The stored version is kept through the reset, so the next start is not a version change.
    QCOMPARE(store().value("Version").toString(), QStringLiteral("1.2.34"));
    QCOMPARE(store().value("RepetitionTimeIndex").toInt(), 0);
}

void TestSettings::settingsMessageOfFreshInstall()
{
    ApplicationFixture app;
    const QString text = app->settingsMessage();
    // The message has one framing character at each end, which is stripped before the JSON is
    // parsed.
    QVERIFY(text.startsWith(QChar(0x09)));
    QVERIFY(text.endsWith(QChar(0x02)));
    QString type, section, id;
    QJsonArray array;
    // parseJsonData splits the message into its type, section, id and data array.
    QVERIFY(Utils::parseJsonData(text.mid(1, text.size() - 2), type, section, id, array));
    QCOMPARE(type, QStringLiteral("Sema"));
    QCOMPARE(section, QStringLiteral("Settings"));
    QCOMPARE(id.size(), 36);
    const QJsonObject object = array.first().toObject();
    // QJsonObject returns its keys sorted, so this is the exact key set in alphabetical order. In
    // the message the language key is Language and the high-contrast key is capitalised
    // IsHighContrast.
    QCOMPARE(object.keys(),
             QStringList({"Brightness", "BrightnessMode", "DateFormat", "DelayFalseStart", "DisplayboardMode",
                          "DisplayboardTimeColor", "IsCheckFalseStart", "IsGenerateStart", "IsHighContrast",
                          "IsRestartWithNextMinute", "IsShowTimeOfDay", "IsSkipOutOfWindow", "IsTapHandlerEnabled",
                          "Language", "OffMode", "OutputSoundVolume", "PowerSaveTime", "TimeFormat",
                          "VisualizationMode"}));
    // With nothing stored, the message carries the default language 99 and the default time colour
    // 2.
    QCOMPARE(object.value("Language").toInt(), 99);
    QCOMPARE(object.value("DisplayboardTimeColor").toInt(), 2);
    QCOMPARE(object.value("IsCheckFalseStart").toBool(), true);
    // Only the type is checked here, so the value may be either true or false.
    QVERIFY(object.value("IsHighContrast").isBool());
}

VANTOR_TEST_CLASS(TestSettings)
#include "tst_settings.moc"
