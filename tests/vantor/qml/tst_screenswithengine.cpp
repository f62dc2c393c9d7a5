// The settings and sequence screens against the real start-light engine and device services
// (the QML tests use stand-ins), and the splash window of the real start-up.
#include "app/application.h"
#include "app/startup.h"
#include "core/orvaneenum.h"
#include "core/sharedapplication.h"
#include "device/systemhw.h"
#include "mainwindowfixture.h"
#include "sequence/displayboardenum.h"
#include "sequence/sema.h"
#include "testsupport/testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJSValue>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace Vl::Tavix3::UI;

// Each slot gets a fresh MainWindowFixture from init and loses it in cleanup, so every test starts
// on a newly started application with its own screens, start-light engine and device services. The
// splash test is the exception: it resets the fixture and builds an Application and engine of its
// own.
class TestScreensWithEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sequenceFamilyNamesComeFromTheEngine();
    void rallyTableHasEightIntervals();
    void customFileViewer();
    void unreadableCustomFileLeavesTheTableAlone();
    void settingsWriteTheRealEngineAndServices();
    void listSettingShowsTheValueHeld_data();
    void listSettingShowsTheValueHeld();
    void touchOnTheSplashLogoQuits();

private:
    // The settings screen of that parameter, showing the page of the setting.
    QQuickItem* openSettingPage(const QString& param, const QString& id);
    // Forwards to the fixture, which creates the screen from the QML URL with these initial
    // properties. The result may be null, and every caller checks it with QVERIFY before using it.
    QQuickItem* open(const QString& url, const QVariantMap& properties) { return m_fixture->openScreen(url, properties); }
    void menuPressed() { m_fixture->menuPressed(); }
    // Searches by objectName below root. Callers treat a null result as "not shown", as the
    // interval8 and interval1 checks do.
    static QQuickItem* findItem(QQuickItem* root, const QString& name)
    {
        return MainWindowFixture::findItem(root, name);
    }

    // Null between cleanup and the next init, and after touchOnTheSplashLogoQuits has reset it.
    std::unique_ptr<MainWindowFixture> m_fixture;
};

// Qt Test runs init before every test function, including once for each data row of
// listSettingShowsTheValueHeld.
void TestScreensWithEngine::init() { m_fixture = std::make_unique<MainWindowFixture>(); }

// Resetting an already empty pointer does nothing, so cleanup also holds after the splash test has
// dropped the fixture itself.
void TestScreensWithEngine::cleanup() { m_fixture.reset(); }

void TestScreensWithEngine::sequenceFamilyNamesComeFromTheEngine()
{
    // With formParam "SK" the family screen must list exactly two sequences, and the titles and
    // texts checked below come from the engine.
    QQuickItem* family = open(QStringLiteral("qrc:/menu/SemaSequences.qml"),
        { { QStringLiteral("objectName"), QStringLiteral("SkiSequence") },
            { QStringLiteral("formParam"), QStringLiteral("SK") } });
    QVERIFY(family);
    auto* sequences = family->property("sequences").value<QObject*>();
    QVERIFY(sequences);
    QCOMPARE(sequences->property("count").toInt(), 2);
    // Reads one field of one model entry through the model's invokable get, which returns a
    // QJSValue. Fetching each field by name avoids depending on the entry's layout.
    const auto role = [sequences](int index, const QString& name) {
        QJSValue entry;
        QMetaObject::invokeMethod(sequences, "get", Q_RETURN_ARG(QJSValue, entry), Q_ARG(int, index));
        return entry.property(name).toString();
    };
    QCOMPARE(role(0, QStringLiteral("title")), QStringLiteral("ALPINE SKI"));
    QCOMPARE(role(0, QStringLiteral("name")), QStringLiteral("0"));
    QCOMPARE(role(1, QStringLiteral("text")), QStringLiteral("NORDIK SKI"));
    QCOMPARE(role(1, QStringLiteral("page")), QStringLiteral("qrc:/menu/HandleSequence.qml"));
    // Any QML warning the fixture collected while the screen loaded fails the test, so an empty
    // list is part of every check here.
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

void TestScreensWithEngine::rallyTableHasEightIntervals()
{
    // The built-in RALLY table as the operator must see it, column by column of the viewer.
    const QStringList expected[] = {
        { "-10 sec", "Red", "Long Boop", "No False" },
        { "-5 sec", "Yellow Pixel", "Bip", "No False" },
        { "-4 sec", "Pixel", "Bip", "No False" },
        { "-3 sec", "Pixel", "Bip", "No False" },
        { "-2 sec", "Pixel", "Bip", "No False" },
        { "-1 sec", "Pixel", "Bip", "No False" },
        { "0 sec", "Green", "Long Bip", "False" },
        { "21 sec", "Off", "Silent", "No False" },
    };
    // The viewer takes its sequence from objectName; here "2" must select the table that expected
    // describes.
    QQuickItem* viewer
        = open(QStringLiteral("qrc:/menu/SemaSequence.qml"), { { QStringLiteral("objectName"), QStringLiteral("2") } });
    QVERIFY(viewer);
    QCOMPARE(viewer->property("semaSequenceModel").value<QObject*>()->property("count").toInt(), 8);
    // Eight rows over three pages, yet the loop below finds every delegate by name, so all eight
    // must exist in the item tree, not only those on the visible page.
    QCOMPARE(viewer->property("pageCount").toInt(), 3);
    for (int i = 0; i < 8; ++i) {
        QQuickItem* interval = findItem(viewer, QStringLiteral("interval%1").arg(i));
        QVERIFY2(interval, qPrintable(QStringLiteral("interval %1").arg(i)));
        QStringList shown;
        // The fields are read in the order of the columns of expected, so each row compares as one
        // QStringList. Row 0, for example, must read "-10 sec", "Red", "Long Boop", "No False".
        for (const char* field : { "intervalTime", "intervalColor", "intervalSound", "intervalFalseStart" })
            shown << findItem(interval, QString::fromLatin1(field))->property("text").toString();
        QCOMPARE(shown, expected[i]);
    }
    // There must be no delegate past index 7.
    QVERIFY(!findItem(viewer, QStringLiteral("interval8")));
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

void TestScreensWithEngine::customFileViewer()
{
    // The file is written before the viewer opens, because opening is what reads it.
    const QString path = TestSupport::testRoot() + QStringLiteral("/Viewed.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two intervals; the second, at time 0, is checked below through delegate interval1 as "0
    // sec".
    file.write(R"({"SequenceName":"Viewed","SequenceId":"V-1","Sequence":[)"
               R"({"Time":-20,"Color":1,"Sound":1,"IsFalseStartWindow":false},)"
               R"({"Time":0,"Color":3,"Sound":3,"IsFalseStartWindow":true}]})");
    file.close();
    // A file path as objectName makes the viewer show a custom sequence, as the next check on
    // sequence confirms.
    QQuickItem* viewer = open(QStringLiteral("qrc:/menu/SemaSequence.qml"), { { QStringLiteral("objectName"), path } });
    QVERIFY(viewer);
    QCOMPARE(viewer->property("sequence").toInt(), int(SemaEnum::SEMA_SEQUENCE_CUSTOM));
    QCOMPARE(viewer->property("semaSequenceModel").value<QObject*>()->property("count").toInt(), 2);
    // Opening the viewer loads the file into the engine itself, so Sema's custom sequence takes
    // the file's SequenceName.
    QCOMPARE(
        m_fixture->app()->sema()->getNameFromSequenceType(SemaEnum::SEMA_SEQUENCE_CUSTOM), QStringLiteral("Viewed"));
    auto* last = findItem(viewer, QStringLiteral("interval1"));
    QVERIFY(last);
    QCOMPARE(findItem(last, QStringLiteral("intervalTime"))->property("text").toString(), QStringLiteral("0 sec"));

    // Looking at another file replaces the engine's custom table with that file's.
    menuPressed();
    // menuPressed above has left the first viewer before the second file is opened.
    const QString other = TestSupport::testRoot() + QStringLiteral("/Other.json");
    QFile otherFile(other);
    QVERIFY(otherFile.open(QIODevice::WriteOnly));
    otherFile.write(R"({"SequenceName":"Other","SequenceId":"O-1","Sequence":[)"
                    R"({"Time":-5,"Color":2,"Sound":0,"IsFalseStartWindow":false}]})");
    otherFile.close();
    viewer = open(QStringLiteral("qrc:/menu/SemaSequence.qml"), { { QStringLiteral("objectName"), other } });
    QVERIFY(viewer);
    Sema* sema = m_fixture->app()->sema();
    QCOMPARE(sema->getNameFromSequenceType(SemaEnum::SEMA_SEQUENCE_CUSTOM), QStringLiteral("Other"));
    // Only Other.json's single interval remains: time -5 and colour 2. The colour must equal
    // SEMA_COLOR_RED and is shown as "Red".
    QCOMPARE(sema->getListIntervalTime(SemaEnum::SEMA_SEQUENCE_CUSTOM), QVariantList { qlonglong(-5) });
    QCOMPARE(sema->getListIntervalColor(SemaEnum::SEMA_SEQUENCE_CUSTOM), QVariantList { int(SemaEnum::SEMA_COLOR_RED) });
    auto* only = findItem(viewer, QStringLiteral("interval0"));
    QVERIFY(only);
    QCOMPARE(findItem(only, QStringLiteral("intervalColor"))->property("text").toString(), QStringLiteral("Red"));
    // A single delegate; none of the rows from Viewed.json is left behind.
    QVERIFY(!findItem(viewer, QStringLiteral("interval1")));
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

void TestScreensWithEngine::unreadableCustomFileLeavesTheTableAlone()
{
    Sema* sema = m_fixture->app()->sema();
    const QString good = TestSupport::testRoot() + QStringLiteral("/Good.json");
    QFile goodFile(good);
    QVERIFY(goodFile.open(QIODevice::WriteOnly));
    goodFile.write(
        R"({"SequenceName":"Good","Sequence":[{"Time":-9,"Color":1,"Sound":1,"IsFalseStartWindow":false}]})");
    goodFile.close();
    // A readable file is loaded first, so the custom table holds a known value (time -9) to
    // compare against after the broken file.
    QVERIFY(open(QStringLiteral("qrc:/menu/SemaSequence.qml"), { { QStringLiteral("objectName"), good } }));
    menuPressed();
    const QVariantList before = sema->getListIntervalTime(SemaEnum::SEMA_SEQUENCE_CUSTOM);
    QCOMPARE(before, QVariantList { qlonglong(-9) });

    const QString path = TestSupport::testRoot() + QStringLiteral("/Broken.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    QQuickItem* viewer = open(QStringLiteral("qrc:/menu/SemaSequence.qml"), { { QStringLiteral("objectName"), path } });
    QVERIFY(viewer);
    // The broken file gives the viewer an empty model, while the engine keeps the table it already
    // had.
    QCOMPARE(viewer->property("semaSequenceModel").value<QObject*>()->property("count").toInt(), 0);
    QCOMPARE(sema->getListIntervalTime(SemaEnum::SEMA_SEQUENCE_CUSTOM), before);
}

void TestScreensWithEngine::settingsWriteTheRealEngineAndServices()
{
    Sema* sema = m_fixture->app()->sema();
    SystemHw* systemHw = m_fixture->app()->systemHw();
    // Each settings screen is opened and every page is shown in turn, so every page's QML gets
    // built. Binding errors on any page land in the warnings checked after the loop.
    for (const QString& param : { QStringLiteral("GENERAL"), QStringLiteral("SESSION"), QStringLiteral("RACE") }) {
        QQuickItem* screen = open(QStringLiteral("qrc:/menu/Settings.qml"), { { QStringLiteral("formParam"), param } });
        QVERIFY(screen);
        const int count = screen->property("settingsCount").toInt();
        // Requiring more than one page keeps a screen that loaded no settings from passing with
        // nothing checked.
        QVERIFY(count > 1);
        for (int page = 0; page < count; ++page)
            QMetaObject::invokeMethod(screen, "showPage", Q_ARG(QVariant, page));
        // The short wait lets the events queued by showPage run while the screen is still open.
        QTest::qWait(50);
        menuPressed();
    }
    QCOMPARE(MainWindowFixture::warnings(), QStringList());

    // Known starting values make the steps exact: one forward step from SEMA_OFF_MODE_OFF must
    // give SEMA_OFF_MODE_ONLY_RED, written straight into Sema without leaving the screen.
    sema->setOffMode(SemaEnum::SEMA_OFF_MODE_OFF);
    sema->setIsGenerateStart(false);
    QQuickItem* screen = open(
        QStringLiteral("qrc:/menu/Settings.qml"), { { QStringLiteral("formParam"), QStringLiteral("SESSION") } });
    auto* offMode = findItem(screen, QStringLiteral("offMode"));
    QVERIFY(offMode);
    QMetaObject::invokeMethod(offMode, "step", Q_ARG(QVariant, true));
    QCOMPARE(sema->offMode(), SemaEnum::SEMA_OFF_MODE_ONLY_RED);
    auto* generateStart = findItem(screen, QStringLiteral("isGenerateStart"));
    // Checking the switch must reach Sema at once, before menuPressed.
    generateStart->setProperty("checked", true);
    QVERIFY(sema->isGenerateStart());
    menuPressed();

    // One backward step from AUTO_BRIGHTNESS gives MANUAL_BRIGHTNESS in SystemHw. The GENERAL
    // screen then gains a page, and QTRY_COMPARE polls because the page may appear only after the
    // step.
    systemHw->setBrightnessMode(OrvaneEnum::AUTO_BRIGHTNESS);
    screen = open(
        QStringLiteral("qrc:/menu/Settings.qml"), { { QStringLiteral("formParam"), QStringLiteral("GENERAL") } });
    const int pages = screen->property("settingsCount").toInt();
    auto* brightnessMode = findItem(screen, QStringLiteral("brightnessMode"));
    QMetaObject::invokeMethod(brightnessMode, "step", Q_ARG(QVariant, false));
    QCOMPARE(systemHw->brightnessMode(), int(OrvaneEnum::MANUAL_BRIGHTNESS));
    QTRY_COMPARE(screen->property("settingsCount").toInt(), pages + 1);
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

// Finds the page by the entry's id in settingsModel rather than by position, so a page added
// later, such as the brightness one, does not shift callers. Returns the screen with that page
// shown, or null if the screen did not open or no entry has the id.
QQuickItem* TestScreensWithEngine::openSettingPage(const QString& param, const QString& id)
{
    QQuickItem* screen = open(QStringLiteral("qrc:/menu/Settings.qml"), { { QStringLiteral("formParam"), param } });
    if (!screen)
        return nullptr;
    auto* model = screen->property("settingsModel").value<QObject*>();
    for (int i = 0; i < screen->property("settingsCount").toInt(); ++i) {
        QJSValue entry;
        QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QJSValue, entry), Q_ARG(int, i));
        if (entry.property(QStringLiteral("id")).toString() == id) {
            QMetaObject::invokeMethod(screen, "showPage", Q_ARG(QVariant, i));
            return screen;
        }
    }
    return nullptr;
}

void TestScreensWithEngine::listSettingShowsTheValueHeld_data()
{
    // In each row, param picks the screen and owner the object holding the property named id. held
    // is written before opening, shown is the expected text, and plus and minus are the values
    // after one tap on each icon. For example, 3 minutes lies between two choices and shows "3
    // Minutes"; plus gives 5 and minus gives 2.
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("plus");
    QTest::addColumn<int>("minus");
    // What clients may set (any number of minutes, any mode), what a battery calibration leaves
    // (a white time) and a first start left without a language.
    QTest::newRow("power save between two choices") << "GENERAL" << "systemHw" << "powerSaveTime" << 3
                                                   << "3 Minutes" << 5 << 2;
    // A value above every choice: plus gives 0 and minus gives 30.
    QTest::newRow("power save beyond the choices") << "GENERAL" << "systemHw" << "powerSaveTime" << 45
                                                  << "45 Minutes" << 0 << 30;
    QTest::newRow("power save of a choice") << "GENERAL" << "systemHw" << "powerSaveTime" << 10 << "10 Minutes"
                                           << 30 << 5;
    QTest::newRow("white time colour") << "GENERAL" << "application" << "displayboardTimeColor"
                                      << int(DisplayboardEnum::DISP_COLOR_WHITE) << "White"
                                      << int(DisplayboardEnum::DISP_COLOR_RED) << int(DisplayboardEnum::DISP_COLOR_BLUE);
    // No choice matches 7, so the chooser shows the bare number.
    QTest::newRow("display-board mode 7") << "GENERAL" << "application" << "displayboardMode" << 7 << "7"
                                         << int(OrvaneEnum::COUNTDOWN_MODE) << int(OrvaneEnum::DISPLAYBOARD_MODE);
    QTest::newRow("brightness mode 5, general") << "GENERAL" << "systemHw" << "brightnessMode" << 5 << "5"
                                               << int(OrvaneEnum::MANUAL_BRIGHTNESS) << int(OrvaneEnum::AUTO_BRIGHTNESS);
    // The same brightness row through the RACE screen, so that chooser is covered as well.
    QTest::newRow("brightness mode 5, race") << "RACE" << "systemHw" << "brightnessMode" << 5 << "5"
                                            << int(OrvaneEnum::MANUAL_BRIGHTNESS) << int(OrvaneEnum::AUTO_BRIGHTNESS);
    QTest::newRow("no language chosen") << "GENERAL" << "application" << "currentLanguage"
                                       << int(OrvaneEnum::NO_LANGUAGE) << "99" << int(OrvaneEnum::LANGUAGE_ENG)
                                       << int(OrvaneEnum::LANGUAGE_DEU);
}

// A list setting shows the value its owner holds, also one that none of its choices has; opening
// and leaving the page writes nothing, and plus and minus step from the value held.
void TestScreensWithEngine::listSettingShowsTheValueHeld()
{
    QFETCH(QString, param);
    QFETCH(QString, owner);
    QFETCH(QString, id);
    QFETCH(int, held);
    QFETCH(QString, shown);
    QFETCH(int, plus);
    QFETCH(int, minus);
    // Only "systemHw" selects the device services; any other owner means the Application itself.
    QObject* object = owner == QLatin1String("systemHw") ? static_cast<QObject*>(m_fixture->app()->systemHw())
                                                         : static_cast<QObject*>(m_fixture->app());
    // The setting id is also the name of the owner's Qt property, so one string finds both the
    // chooser item and the value.
    const QByteArray property = id.toLatin1();
    // Kept so the value can be restored once all three passes are done.
    const QVariant before = object->property(property);
    // Three passes: tap plus, tap minus, and one that taps nothing, marked by the empty string.
    // held is written again at the start of each pass because a tap has changed it.
    for (const QString& icon : { QStringLiteral("plus"), QStringLiteral("minus"), QString() }) {
        QVERIFY(object->setProperty(property, held));
        QQuickItem* screen = openSettingPage(param, id);
        QVERIFY(screen);
        QQuickItem* chooser = findItem(screen, id);
        QVERIFY(chooser);
        QCOMPARE(findItem(chooser, QStringLiteral("valueText"))->property("text").toString(), shown);
        // Opening the page must not write the chooser's value back to the owner.
        QCOMPARE(object->property(property).toInt(), held);
        if (!icon.isEmpty()) {
            QQuickItem* step = findItem(chooser, icon);
            // The tap waits until the icon is at rest on screen, so that it lands on the icon.
            QVERIFY(m_fixture->waitUntilAtRestOnScreen(step));
            m_fixture->tap(step);
            QCOMPARE(object->property(property).toInt(), icon == QLatin1String("plus") ? plus : minus);
        }
        menuPressed();
        // Left untouched, the value held stays.
        if (icon.isEmpty())
            QCOMPARE(object->property(property).toInt(), held);
    }
    object->setProperty(property, before);
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

void TestScreensWithEngine::touchOnTheSplashLogoQuits()
{
    // The fixture's start-up has shown its splash already; this one keeps it on screen.
    m_fixture.reset();
    auto* engine = new QQmlApplicationEngine();
    // These context properties are set before init, so the QML sees them when it loads.
    engine->rootContext()->setContextProperty(QStringLiteral("appEmulator"), true);
    engine->rootContext()->setContextProperty(QStringLiteral("isDebug"), false);
    const QString dataPath = TestSupport::testRoot() + QStringLiteral("/appdata");
    // Built on the running QGuiApplication with its data under testRoot/appdata, and registered as
    // the shared application before init.
    auto application = QSharedPointer<Application>::create(
        qobject_cast<QGuiApplication*>(qApp), engine, dataPath, engine->rootContext());
    setSharedApplication(application);
    application->init();
    // Ending the test program's own event loops is not part of the test.
    QObject::disconnect(engine, SIGNAL(quit()), nullptr, nullptr);
    QSignalSpy quitSpy(engine, &QQmlEngine::quit);

    auto* splash = application->rootObject()->property("splashWindow").value<QQuickWindow*>();
    QVERIFY(splash);
    // The splash must be exposed while the main window is still hidden.
    QTRY_VERIFY(splash->isExposed());
    QVERIFY(!application->mainWindow()->isVisible());
    auto* logo = findItem(splash->contentItem(), QStringLiteral("splashLogo"));
    QVERIFY(logo);
    // The click goes to the logo's centre in window coordinates: a 200×100 logo at scene position
    // (50, 20) is clicked at (150, 70).
    QTest::mouseClick(splash, Qt::LeftButton, Qt::NoModifier,
        logo->mapToScene(QPointF(logo->width() / 2, logo->height() / 2)).toPoint());
    QTRY_COMPARE(quitSpy.count(), 1);

    // Teardown runs in this order: the closing flag, the root object, the shared application, the
    // Application, and the engine last, since the Application was given it.
    application->setIsClosing(true);
    delete application->rootObject();
    resetSharedApplication();
    application.reset();
    delete engine;
}

VANTOR_TEST_CLASS(TestScreensWithEngine)
#include "tst_screenswithengine.moc"
