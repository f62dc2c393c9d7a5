#include "device/soundcardtonesink.h"
#include "remoteclient.h"
#include "testsupport/soundserver.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"
#include "vantorprocess.h"

#include <QElapsedTimer>
#include <QTest>

using TestSupport::SoundServer;
using TestSupport::Watchdog;

// The real program beside a real sound server (see SoundServer) that does not answer.
class TestSoundServerStart : public QObject
{
    Q_OBJECT

private slots:
    void startsWhileTheSoundServerDoesNotAnswer();
};

// Vantor starts while its sound server is stopped: the command port answers all the same, soon after
// the bounded wait for the sound card, with the log standing in for it and the operator told. Once
// the server answers, the sound card plays, and the operator hears of it.
void TestSoundServerStart::startsWhileTheSoundServerDoesNotAnswer()
{
    constexpr int kAnswerMs = 20000; // a start on a loaded machine, and the wait for the card
    SoundServer server;
    if (!server.isRunning() && !SoundServer::isInstalled())
        QSKIP(qPrintable(server.error()));
    QVERIFY2(server.isRunning(), qPrintable(server.error()));
    server.stop();
    // A start that waited for the server ends once it answers, and is seen to have waited.
    Watchdog answer(2 * kAnswerMs, Watchdog::AtEnd::Rescue, [&server] { server.resume(); });
    const QByteArray forced = qgetenv("VANTOR_TONE_SINK");
    qputenv("VANTOR_TONE_SINK", "soundcard");
    VantorProcess vantor;
    qputenv("VANTOR_TONE_SINK", forced);

    QElapsedTimer started;
    started.start();
    QVERIFY2(vantor.start(), qPrintable(vantor.output()));
    RemoteClient client;
    const bool connected = client.connectToServer(kAnswerMs);
    const QList<QJsonObject> answers
        = connected ? client.exchange(RemoteClient::frame(QStringLiteral("GetSettings"))) : QList<QJsonObject>();
    const qint64 answeredMs = started.elapsed();
    const bool toldNotHeard = vantor.waitForLog(QStringLiteral("Tones cannot be played"));
    answer.rescueNow();
    const bool toldBack = vantor.waitForLog(QStringLiteral("Tones can be played again"), kAnswerMs);
    const QString log = vantor.log();
    vantor.kill();

    QVERIFY2(connected, qPrintable(log));
    QVERIFY2(!answers.isEmpty(), qPrintable(log));
    QVERIFY2(answeredMs < kAnswerMs, qPrintable(QStringLiteral("%1 ms").arg(answeredMs)));
    QVERIFY2(log.contains(QStringLiteral("The sound card has not opened within %1 ms")
                              .arg(Vl::Tavix3::UI::SoundCardToneSink::kOpenWaitMs)),
        qPrintable(log));
    QVERIFY2(toldNotHeard, qPrintable(log));
    QVERIFY2(toldBack, qPrintable(log));
}

VANTOR_TEST_CLASS(TestSoundServerStart)
#include "tst_soundserverstart.moc"
