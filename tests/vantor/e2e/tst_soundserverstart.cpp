#include "device/recordedtone.h"
#include "device/soundcardtonesink.h"
#include "device/tonechecks.h"
#include "remoteclient.h"
#include "testsupport/soundserver.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"
#include "vantorprocess.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

using TestSupport::RecordedTone;
using TestSupport::SoundServer;
using TestSupport::Watchdog;
using Vl::Tavix3::UI::SoundCardStream;

// The real program beside a real sound server (see SoundServer) that does not answer.
class TestSoundServerStart : public QObject
{
    Q_OBJECT

private slots:
    void startsWhileTheSoundServerDoesNotAnswer();
    void firstToneOnAFreshServerSounds();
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

// A fresh sound server, which nothing has played to yet, listened to as a server is that nobody
// listens to closely: it may take the first samples of a new stream only a while after the stream
// began. A client starts a run the moment Vantor's command port opens: the run's first tone sounds
// on the server, and the sound card is not given up.
void TestSoundServerStart::firstToneOnAFreshServerSounds()
{
    constexpr int kAnswerMs = 20000; // a start on a loaded machine
    constexpr int kRate = SoundServer::kRate;
    SoundServer server;
    if (!server.isRunning() && !SoundServer::isInstalled())
        QSKIP(qPrintable(server.error()));
    QVERIFY2(server.isRunning(), qPrintable(server.error()));
    QVERIFY2(server.startRecording(2000), qPrintable(server.error()));
    QFile::remove(VantorProcess::logPath()); // the lines of this run only
    const QByteArray forced = qgetenv("VANTOR_TONE_SINK");
    qputenv("VANTOR_TONE_SINK", "soundcard");
    VantorProcess vantor;
    qputenv("VANTOR_TONE_SINK", forced);

    QVERIFY2(vantor.launch(), qPrintable(vantor.output()));
    RemoteClient client;
    QVERIFY2(client.connectToServer(kAnswerMs), qPrintable(vantor.log()));
    // A MANUAL start: its tone (2000 Hz, 300 ms) sounds at once, the run's beeps only a minute later.
    const QString startTime = QDateTime::currentDateTime().addSecs(90).toString(QStringLiteral("HH:mm:ss"));
    client.exchange(RemoteClient::frame(QStringLiteral("SetStartSequence"),
        { QJsonObject { { "SequenceId", "FB5BC35B-EAF3-4E19-BB64-F5387B230522" }, { "SequenceMode", 0 },
            { "StartTime", startTime } } }));
    const auto firstTone = [&server]() {
        for (const RecordedTone& tone : RecordedTone::find(server.recorded(), kRate)) {
            if (std::abs(tone.frequencyHz(kRate) - 2000) < 100)
                return tone;
        }
        return RecordedTone();
    };
    // Most of it: a server listened to with a long latency can cut some milliseconds off what a
    // stream it has just begun plays first.
    const bool played = QTest::qWaitFor([&] { return firstTone().lengthMs(kRate) >= 200; }, kAnswerMs);
    // The card would have been given up by now, had it taken nothing of the tone.
    QTest::qWait(2 * (SoundCardStream::kBufferMs + SoundCardStream::kStallMarginMs));
    const QString log = vantor.log();
    const QByteArray recorded = TestSupport::describe(RecordedTone::find(server.recorded(), kRate), kRate);
    vantor.kill();

    QVERIFY2(played, qPrintable(log + QLatin1Char('\n') + QString::fromLatin1(recorded)));
    QVERIFY2(!log.contains(QStringLiteral("took no samples")), qPrintable(log));
    QVERIFY2(!log.contains(QStringLiteral("Tones cannot be played")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("Tones go to the sound card tones")), qPrintable(log));
}

VANTOR_TEST_CLASS(TestSoundServerStart)
#include "tst_soundserverstart.moc"
