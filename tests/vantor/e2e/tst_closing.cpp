#include "device/alsatestdevice.h"
#include "device/soundcardtonesink.h"
#include "remoteclient.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"
#include "vantorprocess.h"

#include <QElapsedTimer>
#include <QFile>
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

VANTOR_TEST_CLASS(TestClosing)
#include "tst_closing.moc"
