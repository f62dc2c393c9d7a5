// What the main window shows of the real events log: the status bar's mark while the log cannot
// be written, from the first notice until the lines that waited are in the file.
#include "app/application.h"
#include "events/eventslog.h"
#include "mainwindowfixture.h"
#include "testsupport/smalldisk.h"
#include "testsupport/testmain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Vl::Tavix3::UI;

namespace {

// Hands the log count events, their ids the prefix and a number; returns their lines.
QStringList writeEvents(Application* app, const QString& prefix, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const auto event = EntityPtr<Event>::create();
        event->id = QStringLiteral("%1%2").arg(prefix).arg(i, 5, 10, QLatin1Char('0'));
        app->writeEventRecord(event);
        lines << EventsLog::recordLine(*event);
    }
    return lines;
}

} // namespace

class TestEventsLogScreens : public QObject
{
    Q_OBJECT

private slots:
    void failingLogStaysShownUntilWrittenAgain_data();
    void failingLogStaysShownUntilWrittenAgain();
};

void TestEventsLogScreens::failingLogStaysShownUntilWrittenAgain_data()
{
    // How the log fails: a folder that takes no file (a plain file stands where it should be), or a
    // full disk, where a new log is begun meanwhile whose header fits but not the lines that wait.
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("a folder that takes no file") << false;
    QTest::newRow("a new log on a full disk") << true;
}

void TestEventsLogScreens::failingLogStaysShownUntilWrittenAgain()
{
    QFETCH(bool, fullDisk);
    MainWindowFixture fixture;
    Application* app = fixture.app();
    QQuickItem* mark = MainWindowFixture::findItem(fixture.mainItem(), QStringLiteral("eventsLogIcon"));
    QQuickItem* infoBar = MainWindowFixture::findItem(fixture.mainItem(), QStringLiteral("infoBar"));
    QVERIFY(mark && infoBar);
    QVERIFY(!mark->isVisible());
    QSignalSpy notices(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);

    QTemporaryDir dir(TestSupport::testRoot() + QStringLiteral("/blocked-XXXXXX"));
    QString folder = dir.path() + QStringLiteral("/log");
    QStringList waiting;
    QString earlierLog;
    std::optional<TestSupport::SmallDisk> disk;
    if (!fullDisk) {
        // The log's folder takes no file; retries come often.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        app->eventsLog().setRetryInterval(20);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Events log not opened: ")));
        app->eventsLog().open(folder, QDateTime::currentDateTime());
        waiting = writeEvents(app, QStringLiteral("waiting"), 1);
    } else {
        // A disk of 256 KiB: another file takes 160 KiB of it, the rest is filled, and then some
        // 140 KiB of lines wait for it.
        disk.emplace(dir.path() + QStringLiteral("/disk"), 256);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->error()));
        folder = disk->folder();
        app->eventsLog().setRetryInterval(24 * 3600 * 1000);
        app->eventsLog().open(folder, QDateTime::currentDateTime());
        earlierLog = app->eventsLog().fileName();
        QFile other(folder + QStringLiteral("/other"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        QCOMPARE(other.write(QByteArray(160 * 1024, 'x')), 160 * 1024);
        other.close();
        QVERIFY(disk->fill());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Events log not written: ")));
        waiting = writeEvents(app, QStringLiteral("waiting"), 3200);
    }
    QTRY_VERIFY(mark->isVisible());
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("Events log cannot be written"));

    // The notice goes; the lines still wait: the mark stays.
    QMetaObject::invokeMethod(infoBar, "hide");
    QTRY_VERIFY(infoBar->property("y").toReal() <= -infoBar->height());
    if (!fullDisk) {
        for (int retries = 0; retries < 5; ++retries) {
            app->eventsLog().waitForWritten();
            QTest::qWait(40);
            QVERIFY(app->isEventsLogFailing());
            QVERIFY(mark->isVisible());
        }
    } else {
        // The filler goes, and a new log is begun: its header fits, not the lines that wait for it.
        QVERIFY(disk->makeRoom());
        app->eventsLog().open(folder, QDateTime::currentDateTime().addSecs(1));
        app->eventsLog().waitForWritten();
        QTest::qWait(40);
        QVERIFY(app->isEventsLogFailing());
        QVERIFY(mark->isVisible());
        QCOMPARE(notices.count(), 1);
        app->eventsLog().setRetryInterval(20);
    }

    // The folder takes the lines again (the other file goes from the full disk): they are written,
    // the operator is told, the mark goes.
    if (!fullDisk) {
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
    } else {
        QVERIFY(QFile::remove(folder + QStringLiteral("/other")));
    }
    QTRY_VERIFY(!mark->isVisible());
    QVERIFY(!app->isEventsLogFailing());
    QCOMPARE(notices.last().at(0).toString(), QStringLiteral("Events log written again"));
    // Each line that waited is in the log (the first of them, on a full disk, in the earlier log,
    // where its last block had room for them).
    QString text;
    for (const QString& name : { earlierLog, app->eventsLog().fileName() }) {
        QFile log(name);
        if (!name.isEmpty() && log.open(QIODevice::ReadOnly | QIODevice::Text))
            text += QString::fromLocal8Bit(log.readAll());
    }
    for (const QString& line : qAsConst(waiting))
        QVERIFY2(text.count(QLatin1Char('\n') + line + QLatin1Char('\n')) == 1, qPrintable(line));
}

VANTOR_TEST_CLASS(TestEventsLogScreens)
#include "tst_eventslogscreens.moc"
