#include "app/application.h"
#include "cardoutputs.h"
#include "device/soundcardthread.h"
#include "device/soundcardtonesink.h"
#include "device/systemhw.h"
#include "device/tonesinkchooser.h"
#include "logrecorder.h"
#include "recordedtone.h"
#include "testsupport/applicationfixture.h"
#include "testsupport/soundserver.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"
#include "tonechecks.h"
#include "ui/infobarmessage.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <alsa/asoundlib.h>
#include <memory>

using namespace Vl::Tavix3::UI;
using TestSupport::describe;
using TestSupport::LogRecorder;
using TestSupport::RecordedTone;
using TestSupport::SoundServer;
using TestSupport::verifyLossAndReturnNotices;
using TestSupport::verifyTone;
using TestSupport::Watchdog;

namespace {

constexpr int kWaitMs = 20000; // a loaded machine plays late, never early
constexpr int kRate = SoundServer::kRate;

// ALSA's complaints about the machine's missing cards, while the sound server is away and Qt looks
// at ALSA's devices, say nothing about the test.
void quietAlsa(const char*, int, const char*, int, const char*, ...) { }

// Waits until the sound server has played a tone of about this frequency and at least this length
// after the first samples given (and some silence after it).
bool waitForTone(const SoundServer& server, qint64 after, uint frequencyHz, double leastMs)
{
    return QTest::qWaitFor(
        [&] {
            const std::vector<qint16> samples = server.recorded();
            if (qint64(samples.size()) <= after)
                return false;
            const qint64 recorded = qint64(samples.size()) - after;
            for (const RecordedTone& tone : RecordedTone::findFrom(samples, after, kRate)) {
                if (std::abs(tone.frequencyHz(kRate) - frequencyHz) < frequencyHz * 0.05
                    && tone.lengthMs(kRate) >= leastMs && tone.first + tone.length + kRate / 100 < recorded)
                    return true;
            }
            return false;
        },
        kWaitMs);
}

// The outputs the card opened, as the log named them.
QStringList openedOutputs()
{
    static const QRegularExpression opening(QStringLiteral("^Tones go to the sound card (\\S+) \\("));
    QStringList opened;
    for (const QString& line : LogRecorder::lines()) {
        const QRegularExpressionMatch match = opening.match(line);
        if (match.hasMatch())
            opened << match.captured(1);
    }
    return opened;
}

// Prints the lines of the log recorded last, when the test has failed.
void printLogIfFailed()
{
    if (QTest::currentTestFailed())
        qInfo().noquote() << "The log of the test:\n" + LogRecorder::lines().join(QLatin1Char('\n'));
}

// The device services of an application playing to the test's sound server, their outputs chosen
// as Vantor chooses them with VANTOR_TONE_SINK=soundcard: the sound card, tried again every 50 ms
// once lost, and the log standing in for it. Records the operator's notices and the lines of the
// log.
class ServicesOnSoundServer
{
public:
    ServicesOnSoundServer()
        : m_application(std::make_unique<TestSupport::ApplicationFixture>())
    {
        const ToneSinkChooser::Choice choice
            = ToneSinkChooser::choose(QStringLiteral("soundcard"), TestSupport::cardOutputs(m_card));
        systemHw()->setToneSink(choice.sink, choice.audible);
        systemHw()->loadSettings();
        m_notices = std::make_unique<QSignalSpy>((*m_application)->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    }
    ~ServicesOnSoundServer() { close(); }
    ServicesOnSoundServer(const ServicesOnSoundServer&) = delete;
    ServicesOnSoundServer& operator=(const ServicesOnSoundServer&) = delete;

    // The card plays on the sound server, through its own connection: where every test starts.
    bool isReady() const { return m_card && m_card->isAudible() && m_card->deviceName() == QLatin1String("tones"); }
    bool isCardAudible() const { return m_card && m_card->isAudible(); }
    SystemHw* systemHw() const { return (*m_application)->systemHw(); }
    const QSignalSpy& notices() const { return *m_notices; }
    // Closes the application, as Vantor closes, and stops recording the log.
    void close()
    {
        m_card.reset();
        m_application.reset();
        m_log.finish();
    }

private:
    LogRecorder m_log;
    std::unique_ptr<TestSupport::ApplicationFixture> m_application;
    std::shared_ptr<SoundCardToneSink> m_card;
    std::unique_ptr<QSignalSpy> m_notices;
};

} // namespace

// The sound card path through a real sound server of the test's own (see SoundServer), stopped,
// resumed and restarted as a sound server can be while Vantor runs: Vantor gives it up when it does
// not play, takes it back when it does, and never waits for it.
//
// Qt keeps one connection to the sound server for the whole process; the tests share one server,
// which each leaves running. The connection is made on the sound card's thread, as in Vantor: the
// tests never ask Qt Multimedia for devices themselves (Qt's connection lives on the thread that
// asks first, and a server that goes away has it released there, under the outputs of the sound
// card's thread).
class TestSoundServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void stoppedServerIsGivenUpAndTakenBack();
    void closingDoesNotWaitForAStoppedServer();
    void firstToneAfterARestartSounds();
    void tonesComeBackAfterAnOutage_data();
    void tonesComeBackAfterAnOutage();
    void cleanupTestCase();

private:
    std::unique_ptr<SoundServer> m_server;
};

void TestSoundServer::initTestCase()
{
    snd_lib_error_set_handler(quietAlsa);
    m_server = std::make_unique<SoundServer>();
    if (!m_server->isRunning() && !SoundServer::isInstalled())
        QSKIP(qPrintable(m_server->error()));
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
    QVERIFY2(m_server->startRecording(), qPrintable(m_server->error()));
}

// A test that failed half-way leaves the server as the next one needs it.
void TestSoundServer::cleanup()
{
    if (m_server->isRunning()) {
        m_server->resume();
    } else {
        QVERIFY2(m_server->restart(), qPrintable(m_server->error()));
        QVERIFY2(m_server->startRecording(), qPrintable(m_server->error()));
    }
}

void TestSoundServer::cleanupTestCase() { m_server.reset(); }

void TestSoundServer::stoppedServerIsGivenUpAndTakenBack()
{
    // The sound server stops while the long low tone plays (it hangs, or was suspended): it takes
    // nothing and says nothing. The card is given up (the log stands in, the operator is told), and
    // once the server goes on it plays again, and the operator hears of it.
    ServicesOnSoundServer services;
    QVERIFY(services.isReady());
    SystemHw* systemHw = services.systemHw();
    Watchdog answer(kWaitMs, Watchdog::AtEnd::Rescue, [this] { m_server->resume(); });

    qint64 before = qint64(m_server->recorded().size());
    systemHw->setSound(922, 300);
    // The first samples of the server's first stream can come a few milliseconds short.
    const bool firstPlayed = waitForTone(*m_server, before, 922, 250);
    systemHw->setSound(460, 1000);
    QTest::qWait(300);
    m_server->stop();
    const bool lost = QTest::qWaitFor([&] { return !services.isCardAudible(); }, 5000);
    systemHw->setSound(922, 300);
    const bool standInPlayed = QTest::qWaitFor([] { return !LogRecorder::tones().isEmpty(); }, kWaitMs);
    answer.rescueNow();
    const bool back = QTest::qWaitFor([&] { return services.notices().size() >= 2; }, kWaitMs);
    before = qint64(m_server->recorded().size());
    systemHw->setSound(1840, 1000);
    const bool lastPlayed = waitForTone(*m_server, before, 1840, 998);
    const QStringList standIn = LogRecorder::tones();
    services.close();

    QVERIFY(firstPlayed);
    QVERIFY(lost);
    QVERIFY(standInPlayed);
    QVERIFY2(!standIn.isEmpty() && standIn.size() <= 2, qPrintable(standIn.join(QLatin1Char('\n'))));
    QCOMPARE(standIn.last(), QStringLiteral("Tone 922 Hz, 300 ms"));
    QVERIFY(back);
    QVERIFY(lastPlayed);
    verifyLossAndReturnNotices(services.notices());
    const QList<RecordedTone> tones = RecordedTone::findFrom(m_server->recorded(), before, kRate);
    QVERIFY2(tones.size() == 1, describe(tones, kRate).constData());
    verifyTone(tones.first(), 1840, 1000, kRate);
}

void TestSoundServer::closingDoesNotWaitForAStoppedServer()
{
    // The sound server stops; the card is given up, and its output thread tries it again, asking
    // the server first. Vantor is closed meanwhile: the output thread never waits on the server
    // for long, so it closes the card with the close, and the close does not wait for the server.
    ServicesOnSoundServer services;
    QVERIFY(services.isReady());
    Watchdog answer(3 * SoundCardToneSink::kStopWaitMs + 4000, Watchdog::AtEnd::Rescue, [this] { m_server->resume(); });

    m_server->stop();
    services.systemHw()->setSound(460, 1000);
    const bool lost = QTest::qWaitFor([&] { return !services.isCardAudible(); }, 5000);
    QTest::qWait(500); // tried again meanwhile
    QElapsedTimer closing;
    closing.start();
    services.close();
    const qint64 closingMs = closing.elapsed();
    const int leftClosing = SoundCardThread::closingStreams();

    QVERIFY(lost);
    QVERIFY2(closingMs < SoundCardToneSink::kStopWaitMs, qPrintable(QStringLiteral("%1 ms").arg(closingMs)));
    QCOMPARE(leftClosing, 0);
}

void TestSoundServer::firstToneAfterARestartSounds()
{
    // The sound server restarts. Nothing listens to the new one yet, which, like a server nobody
    // listens to, may take the first samples of a stream only seconds after it began. Vantor opens
    // the card again once the server is back; the card plays again only once it has taken samples,
    // and the first tone after that sounds whole.
    ServicesOnSoundServer services;
    QVERIFY(services.isReady());

    QVERIFY2(m_server->restart(), qPrintable(m_server->error()));
    QVERIFY2(m_server->startRecording(2000), qPrintable(m_server->error()));
    const bool back = QTest::qWaitFor([&] { return services.notices().size() >= 2; }, kWaitMs);
    services.systemHw()->setSound(1840, 1000);
    const bool played = waitForTone(*m_server, 0, 1840, 998);
    QTest::qWait(2 * SoundCardStream::kBufferMs);
    const bool audible = services.isCardAudible();
    const bool onServer = services.isReady();
    services.close();
    // What the sound path said, where a check fails: a failure on a busy machine reads as the fault
    // this test looks for, and the log tells them apart.
    const auto printLog = qScopeGuard(printLogIfFailed);

    QVERIFY(back);
    QVERIFY2(played, describe(RecordedTone::find(m_server->recorded(), kRate), kRate).constData());
    QVERIFY(audible);
    // Through a connection of its own to the new server (its output "tones"), never through ALSA's
    // default, which leads there too through ALSA's plugin for the server once it runs.
    QVERIFY(onServer);
    const QStringList opened = openedOutputs();
    QVERIFY2(
        opened.size() >= 2 && opened.count(QStringLiteral("tones")) == opened.size(), qPrintable(opened.join(", ")));
    verifyLossAndReturnNotices(services.notices());
    const QList<RecordedTone> tones = RecordedTone::find(m_server->recorded(), kRate);
    QVERIFY2(tones.size() == 1, describe(tones, kRate).constData());
    verifyTone(tones.first(), 1840, 1000, kRate);
}

void TestSoundServer::tonesComeBackAfterAnOutage_data()
{
    QTest::addColumn<int>("outageMs");
    // Qt Multimedia connects to a new server once, 3 s after it lost the old one: an outage longer
    // than that is what a server restarted by its supervisor after a crash often takes.
    QTest::newRow("5 s") << 5000;
    QTest::newRow("30 s") << 30000;
}

void TestSoundServer::tonesComeBackAfterAnOutage()
{
    // The sound server goes away (it crashed, or was stopped) and a new one starts only after a
    // while: the card is given up meanwhile, and once the new server answers, however long it took,
    // the card plays again, and the operator hears of it.
    QFETCH(int, outageMs);
    ServicesOnSoundServer services;
    QVERIFY(services.isReady());

    m_server->kill();
    const bool lost = QTest::qWaitFor([&] { return !services.isCardAudible(); }, kWaitMs);
    // The outage itself: a server that is not there is asked again and again, in real time.
    QTest::qWait(outageMs);
    const bool stillLost = !services.isCardAudible();
    QVERIFY2(m_server->restart(), qPrintable(m_server->error()));
    QVERIFY2(m_server->startRecording(), qPrintable(m_server->error()));
    const bool back = QTest::qWaitFor([&] { return services.notices().size() >= 2; }, kWaitMs);
    services.systemHw()->setSound(1840, 1000);
    const bool played = waitForTone(*m_server, 0, 1840, 998);
    services.close();
    const auto printLog = qScopeGuard(printLogIfFailed);

    QVERIFY(lost);
    QVERIFY(stillLost);
    QVERIFY(back);
    QVERIFY2(played, describe(RecordedTone::find(m_server->recorded(), kRate), kRate).constData());
    verifyLossAndReturnNotices(services.notices());
    const QList<RecordedTone> tones = RecordedTone::find(m_server->recorded(), kRate);
    QVERIFY2(tones.size() == 1, describe(tones, kRate).constData());
    verifyTone(tones.first(), 1840, 1000, kRate);
}

VANTOR_TEST_CLASS(TestSoundServer)
#include "tst_soundserver.moc"
