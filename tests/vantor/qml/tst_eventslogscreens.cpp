// What the main window shows of the real events log: the status bar's mark while the log cannot
// be written, from the first notice until the lines that waited are in the file.
#include "app/application.h"
#include "events/eventslog.h"
#include "mainwindowfixture.h"
#include "testsupport/testmain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Vl::Tavix3::UI;

class TestEventsLogScreens : public QObject
{
    Q_OBJECT

private slots:
    void failingLogStaysShownUntilWrittenAgain();
};

void TestEventsLogScreens::failingLogStaysShownUntilWrittenAgain()
{
    MainWindowFixture fixture;
    Application* app = fixture.app();
    QQuickItem* mark = MainWindowFixture::findItem(fixture.mainItem(), QStringLiteral("eventsLogIcon"));
    QQuickItem* infoBar = MainWindowFixture::findItem(fixture.mainItem(), QStringLiteral("infoBar"));
    QVERIFY(mark && infoBar);
    QVERIFY(!mark->isVisible());
    QSignalSpy notices(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);

    // The log's folder takes no file (a plain file stands where it should be); retries come often.
    QTemporaryDir dir(TestSupport::testRoot() + QStringLiteral("/blocked-XXXXXX"));
    const QString folder = dir.path() + QStringLiteral("/log");
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    app->eventsLog().setRetryInterval(20);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Events log not opened: ")));
    app->eventsLog().open(folder, QDateTime::currentDateTime());
    const auto event = EntityPtr<Event>::create();
    event->id = QStringLiteral("waiting");
    app->writeEventRecord(event);
    QTRY_VERIFY(mark->isVisible());
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("Events log cannot be written"));

    // The notice goes; the line still waits, retry after retry: the mark stays.
    QMetaObject::invokeMethod(infoBar, "hide");
    QTRY_VERIFY(infoBar->property("y").toReal() <= -infoBar->height());
    for (int retries = 0; retries < 5; ++retries) {
        app->eventsLog().waitForWritten();
        QTest::qWait(40);
        QVERIFY(app->isEventsLogFailing());
        QVERIFY(mark->isVisible());
    }

    // The folder takes the file again: the line is written, the operator is told, the mark goes.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().mkpath(folder));
    QTRY_VERIFY(!mark->isVisible());
    QVERIFY(!app->isEventsLogFailing());
    QCOMPARE(notices.last().at(0).toString(), QStringLiteral("Events log written again"));
    QFile log(app->eventsLog().fileName());
    QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
    QVERIFY(log.readAll().contains("\nwaiting;"));
}

VANTOR_TEST_CLASS(TestEventsLogScreens)
#include "tst_eventslogscreens.moc"
