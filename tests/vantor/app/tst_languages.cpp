/*
 * Tests Application's language switching, its catalogue override from the working directory, and
 * its date and time patterns. Each test builds its own ApplicationFixture after init() has cleared
 * the stored settings. Translations are read back through QCoreApplication::translate with the
 * contexts the catalogues use, so each check sees whatever catalogue is installed at that moment.
 * A fixed date is rendered with the C locale, so the expected text does not depend on the
 * machine's locale.
 */
#include "app/application.h"
#include "core/orvaneenum.h"
#include "core/stallguard.h"
#include "testsupport/applicationfixture.h"
#include "testsupport/leasedfile.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using TestSupport::ApplicationFixture;
using Vl::Tavix3::UI::Application;
using Vl::Tavix3::UI::OrvaneEnum;

namespace {
// Asks the installed translators for source in context; when none has an entry, Qt returns source
// unchanged, which is how English shows through.
QString translated(const char* context, const char* source)
{
    return QCoreApplication::translate(context, source);
}
} // namespace

// Switching the language at run time, the catalogue override, and the format patterns.
class TestLanguages : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and before each data row, so no language or format carries
    // over from an earlier case.
    void init() { ApplicationFixture::clearSettings(); }
    void switchesCatalogues_data();
    void switchesCatalogues();
    void germanCatalogueInWorkingDirectoryWins();
    void workingDirectoryThatDoesNotAnswerIsNotWaitedFor();
    void formatPatterns_data();
    void formatPatterns();
    void buildDate_data();
    void buildDate();
};

void TestLanguages::switchesCatalogues_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("done");
    QTest::addColumn<QString>("sure");
    QTest::newRow("Italian") << int(OrvaneEnum::LANGUAGE_ITA) << "FATTO!" << "Sicuro?";
    QTest::newRow("German") << int(OrvaneEnum::LANGUAGE_DEU) << "FERTIG!" << "Sind Sie sicher?";
    QTest::newRow("English") << int(OrvaneEnum::LANGUAGE_ENG) << "DONE!" << "Are you sure?";
}

void TestLanguages::switchesCatalogues()
{
    QFETCH(int, language);
    ApplicationFixture app;
    app->setCurrentLanguage(OrvaneEnum::LANGUAGE_ITA);
    QSignalSpy changed(app.get(), &Application::currentLanguageChanged);
    // Passing through German means at least one real change happens in every row, even in the
    // German row, where the last call repeats the current language.
    app->setCurrentLanguage(OrvaneEnum::LANGUAGE_DEU);  // from Italian to German and back again
    app->setCurrentLanguage(language);
    QTEST(translated("Vl::Tavix3::UI::Application", "DONE!"), "done");
    QTEST(translated("Vl::Tavix3::UI::MsgBox", "Are you sure?"), "sure");
    // Only a lower bound, since the German row's final call may not emit a second signal.
    QVERIFY(changed.count() >= 1);
    app->setCurrentLanguage(OrvaneEnum::LANGUAGE_ENG);
    // Going back to English must take the other catalogue away, so the source text returns as it
    // is.
    QCOMPARE(translated("Vl::Tavix3::UI::Application", "DONE!"), QStringLiteral("DONE!"));
}

void TestLanguages::germanCatalogueInWorkingDirectoryWins()
{
    // Catalogues named like the built-in ones in the working directory, with a text of their own:
    // German takes its catalogue from there, Italian only from the resources.
    QStringList placed;
    for (const char* name : {"Orvane_de_DE.qm", "Orvane_it_IT.qm"}) {
        placed << QDir::current().filePath(QString::fromLatin1(name));
        // QFile::copy refuses to overwrite an existing file, so a catalogue left behind by an
        // earlier run fails here.
        QVERIFY(QFile::copy(QStringLiteral(OVERRIDE_CATALOGUE), placed.last()));
    }
    ApplicationFixture app;
    app->setCurrentLanguage(OrvaneEnum::LANGUAGE_DEU);
    QCOMPARE(translated("Vl::Tavix3::UI::Application", "DONE!"), QStringLiteral("DONE! (working directory)"));
    app->setCurrentLanguage(OrvaneEnum::LANGUAGE_ITA);
    QCOMPARE(translated("Vl::Tavix3::UI::Application", "DONE!"), QStringLiteral("FATTO!"));
    app->setCurrentLanguage(OrvaneEnum::LANGUAGE_ENG);
    for (const QString& path : placed)
        QVERIFY(QFile::remove(path));
    // The removed file must already be reported as absent before German is chosen again.
    QVERIFY(!app->existTranslationFile(placed.first()));
    app->setCurrentLanguage(OrvaneEnum::LANGUAGE_DEU);  // without the file, the built-in one again
    QCOMPARE(translated("Vl::Tavix3::UI::Application", "DONE!"), QStringLiteral("FERTIG!"));
}

void TestLanguages::workingDirectoryThatDoesNotAnswerIsNotWaitedFor()
{
    // Shortens the wait to 500 ms; the scope guard restores the default even when a QVERIFY leaves
    // the function early.
    Vl::Tavix3::UI::StallGuard::setTimeoutMs(500);
    const auto restore = qScopeGuard(
        []() { Vl::Tavix3::UI::StallGuard::setTimeoutMs(Vl::Tavix3::UI::StallGuard::kDefaultTimeoutMs); });
    const QString path = QDir::current().filePath(QStringLiteral("Orvane_de_DE.qm"));
    QVERIFY(QFile::copy(QStringLiteral(OVERRIDE_CATALOGUE), path));
    const auto remove = qScopeGuard([path]() { QFile::remove(path); });
    ApplicationFixture app;
    {
        // The working directory's catalogue is held by another program, as a file of a network folder
        // whose server stopped answering: German comes from the built-in catalogue after the wait.
        TestSupport::LeasedFile held(path);
        QVERIFY2(held.isHeld(), qPrintable(held.error()));
        // If the switch blocks on the held file, the lease is released after 20 s so the call can
        // return; fired() then shows that it waited.
        const TestSupport::Watchdog watchdog(20000, [&held]() { held.release(); });
        app->setCurrentLanguage(OrvaneEnum::LANGUAGE_DEU);
        QVERIFY2(!watchdog.fired(), "the language waited on the working directory");
        QCOMPARE(translated("Vl::Tavix3::UI::Application", "DONE!"), QStringLiteral("FERTIG!"));
    }
    app->setCurrentLanguage(OrvaneEnum::LANGUAGE_ENG);
}

void TestLanguages::formatPatterns_data()
{
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<int>("timeFormat");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("shown");
    QTest::newRow("day first, 24 h") << 0 << 0 << "dd/MM/yyyy HH:mm:ss" << "20/01/2025 14:05:09";
    QTest::newRow("month first, 12 h") << 1 << 1 << "MM/dd/yyyy hh:mm:ssap" << "01/20/2025 02:05:09pm";
    QTest::newRow("day first, 12 h") << 0 << 1 << "dd/MM/yyyy hh:mm:ssap" << "20/01/2025 02:05:09pm";
}

void TestLanguages::formatPatterns()
{
    QFETCH(int, dateFormat);
    QFETCH(int, timeFormat);
    ApplicationFixture app;
    QSignalSpy patternChanged(app.get(), &Application::dateTimeFormatStringChanged);
    app->setDateFormat(dateFormat);
    app->setTimeFormat(timeFormat);
    // The test expects one signal for each setter given a non-zero value and none for 0, the
    // fixture's starting format: dateFormat 0 with timeFormat 1 gives 1.
    QCOMPARE(patternChanged.count(), (dateFormat != 0) + (timeFormat != 0));
    QTEST(app->dateTimeFormatString(), "pattern");
    const QDateTime when(QDate(2025, 1, 20), QTime(14, 5, 9));
    // With the C locale, "ap" writes a lowercase am/pm, so 14:05:09 becomes 02:05:09pm.
    QTEST(QLocale::c().toString(when, app->dateTimeFormatString()), "shown");
}

void TestLanguages::buildDate_data()
{
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<QString>("date");
    QTest::newRow("day first") << 0 << "20/01/2025";
    QTest::newRow("month first") << 1 << "01/20/2025";
}

void TestLanguages::buildDate()
{
    QFETCH(int, dateFormat);
    ApplicationFixture app;
    app->setDateFormat(dateFormat);
    // The build date follows the chosen order: day first gives 20/01/2025, month first gives
    // 01/20/2025.
    QTEST(app->getAppBuildDate(), "date");
    QCOMPARE(app->getVersionNumber(), QStringLiteral("1.2.34"));
}

VANTOR_TEST_CLASS(TestLanguages)
#include "tst_languages.moc"
