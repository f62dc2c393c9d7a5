#include "device/alsatestdevice.h"
#include "device/soundcardtonesink.h"
#include "remoteclient.h"
#include "testsupport/blockingfolder.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"
#include "vantorprocess.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

using TestSupport::AlsaTestDevice;
using TestSupport::Watchdog;
using Vl::Tavix3::UI::SoundCardToneSink;

// The real program closed as the operator closes it, from its window, while something outside it
// does not answer.
class TestClosing : public QObject
{
    Q_OBJECT

private slots:
    void closesWhileItsSoundCardDoesNotAnswer();
    void closesWhileItsDataFolderDoesNotAnswer_data();
    void closesWhileItsDataFolderDoesNotAnswer();
};

// The sound card's server restarts and the new one does not answer: the tone output thread, which
// opens the card again at once for the tone that found the server gone, waits in that open. The
// operator closes Vantor meanwhile: the close waits for that thread a bounded time, says so, and
// Vantor ends.
void TestClosing::closesWhileItsSoundCardDoesNotAnswer()
{
    constexpr int kAnswerMs = 20000; // a start on a loaded machine
    AlsaTestDevice device(AlsaTestDevice::Kind::TestCard, 48000, 1);
    const QString closeFile = TestSupport::testRoot() + QStringLiteral("/close-vantor");
    QFile::remove(closeFile);
    QFile::remove(VantorProcess::logPath()); // the lines of this run only
    const QByteArray forced = qgetenv("VANTOR_TONE_SINK");
    qputenv("VANTOR_TONE_SINK", "soundcard");
    qputenv("VANTOR_TEST_CLOSE_FILE", closeFile.toLocal8Bit());
    VantorProcess vantor(QStringLiteral(CLOSABLE_VANTOR));
    qputenv("VANTOR_TONE_SINK", forced);
    QVERIFY2(vantor.start(), qPrintable(vantor.output()));
    QVERIFY2(vantor.waitForLog(QStringLiteral("Tones go to the sound card")), qPrintable(vantor.log()));
    RemoteClient client;
    QVERIFY(client.connectToServer(kAnswerMs));

    // The card answers at the latest when the watchdog lets it: a close that waited for it ends then.
    Watchdog answer(3 * kAnswerMs, Watchdog::AtEnd::Rescue, [&device] { device.resumeServer(); });
    device.restartServer();
    device.stallServer();
    // A MANUAL start: its tone finds the server gone.
    client.exchange(RemoteClient::frame(QStringLiteral("SetStartSequence"),
        { QJsonObject { { "SequenceId", "FB5BC35B-EAF3-4E19-BB64-F5387B230522" }, { "SequenceMode", 0 } } }));
    const bool lost = vantor.waitForLog(QStringLiteral("stopped playing tones"), kAnswerMs);
    QTest::qWait(500); // the thread waits in the open

    QElapsedTimer closing;
    closing.start();
    QFile request(closeFile);
    QVERIFY(request.open(QIODevice::WriteOnly));
    request.close();
    const bool ended = vantor.waitForEnd(4 * kAnswerMs);
    const qint64 closingMs = closing.elapsed();
    const QString log = vantor.log();

    QVERIFY2(lost, qPrintable(log));
    QVERIFY2(ended, qPrintable(log));
    QVERIFY2(!answer.fired(), qPrintable(QStringLiteral("closed after %1 ms, once the card answered").arg(closingMs)));
    QVERIFY2(log.contains(QStringLiteral("The tone output thread has not closed the sound card within %1 ms")
                              .arg(SoundCardToneSink::kStopWaitMs)),
        qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("********~OrvaneApplication********")), qPrintable(log));
    QVERIFY(!vantor.crashed());
}

void TestClosing::closesWhileItsDataFolderDoesNotAnswer_data()
{
    QTest::addColumn<bool>("duringARun"); // else no event waits to be written
    QTest::newRow("between runs") << false;
    QTest::newRow("during a run") << true;
}

// The data folder (the diagnostic log, the events log) stops answering, as a network mount whose
// server went away, and the operator closes Vantor: the close waits for the folder a bounded time,
// and Vantor ends. During a run, the run's start, which reaches the events log at the close, goes to
// the console instead.
void TestClosing::closesWhileItsDataFolderDoesNotAnswer()
{
    QFETCH(bool, duringARun);
    constexpr int kAnswerMs = 20000; // a start on a loaded machine
    TestSupport::BlockingFolder folder(VantorProcess::dataPath());
    if (!folder.isMounted())
        QSKIP(qPrintable(QStringLiteral("no folder that stops answering: ") + folder.error()));
    const QString closeFile = TestSupport::testRoot() + QStringLiteral("/close-vantor");
    QFile::remove(closeFile);
    qputenv("VANTOR_TEST_CLOSE_FILE", closeFile.toLocal8Bit());
    VantorProcess vantor(QStringLiteral(CLOSABLE_VANTOR));
    QVERIFY2(vantor.start(), qPrintable(vantor.output()));
    RemoteClient client;
    QVERIFY(client.connectToServer(kAnswerMs));
    if (duringARun) {
        // A run that goes on for a while after its start: its start waits for the run's end.
        const QString id = QStringLiteral("5C0D2A1E-7B3F-4E2D-9A8C-1F2E3D4C5B6A");
        QJsonObject sequence = QJsonDocument::fromJson(R"({"SequenceName": "LONG AFTER ZERO",
            "Sequence": [{"Time": -2, "Color": 2, "Sound": 2, "IsFalseStartWindow": false},
                         {"Time": 0, "Color": 1, "Sound": 0, "IsFalseStartWindow": false},
                         {"Time": 60, "Color": 0, "Sound": 0, "IsFalseStartWindow": false}]})")
                                   .object();
        sequence.insert("SequenceId", id);
        QCOMPARE(
            RemoteClient::errorsIn(client.exchange(RemoteClient::frame("SetSequence", { sequence }))), QStringList());
        const QDateTime startMoment = QDateTime::currentDateTime().addSecs(4);
        const QJsonObject start { { "SequenceMode", 0 },
            { "StartTime", startMoment.toString(QStringLiteral("HH:mm:ss")) },
            { "StartDate", startMoment.toString(QStringLiteral("dd/MM/yyyy")) }, { "SequenceId", id } };
        QCOMPARE(RemoteClient::errorsIn(client.exchange(RemoteClient::frame("SetStartSequence", { start }), kAnswerMs)),
            QStringList());
        // The run's start has been made (and sent to the client).
        QVERIFY(
            !client.waitForMessage([](const QByteArray& m) { return m.contains("\"Section\":\"Event\""); }, kAnswerMs)
                 .isEmpty());
    }

    // The folder answers at the latest when the watchdog lets it: a close that waited for it ends then.
    TestSupport::Watchdog answer(3 * kAnswerMs, TestSupport::Watchdog::AtEnd::Rescue, [&folder] { folder.release(); });
    folder.block();
    QElapsedTimer closing;
    closing.start();
    QFile request(closeFile);
    QVERIFY(request.open(QIODevice::WriteOnly));
    request.close();
    // The program ends. A thread of it that the kernel holds in a call on the folder (a close, which
    // waits for the folder's answer whatever happens) keeps the process from ending until the folder
    // answers: the program, its window and its port are gone all the same.
    const bool closed = QTest::qWaitFor([&vantor] { return vantor.mainThreadEnded(); }, 4 * kAnswerMs);
    const qint64 closingMs = closing.elapsed();
    QTcpServer another;
    const bool portFree = another.listen(QHostAddress::Any, 21967);
    another.close();
    const bool waitedForTheFolder = answer.fired();
    answer.rescueNow();
    const bool ended = vantor.waitForEnd(kAnswerMs);
    // What Vantor said meanwhile went to its console (the diagnostic log did not answer).
    const QString console = vantor.output();

    QVERIFY2(closed, qPrintable(console));
    QVERIFY2(!waitedForTheFolder,
        qPrintable(QStringLiteral("closed after %1 ms, once the folder answered\n%2").arg(closingMs).arg(console)));
    QVERIFY2(portFree, qPrintable(another.errorString()));
    QVERIFY(ended);
    QVERIFY(!vantor.crashed());
    QVERIFY2(console.contains(QStringLiteral("********~OrvaneApplication********")), qPrintable(console));
    QVERIFY2(console.contains(QStringLiteral("Events log not closed: %1/Events_").arg(VantorProcess::dataPath())),
        qPrintable(console));
    QVERIFY2(console.contains(QRegularExpression(QStringLiteral("Events log line not written: [^;]*;[0-9]+;9;")))
            == duringARun,
        qPrintable(console));
}

VANTOR_TEST_CLASS(TestClosing)
#include "tst_closing.moc"
