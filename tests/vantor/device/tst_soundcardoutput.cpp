#include "alsatestdevice.h"
#include "app/application.h"
#include "cardoutputs.h"
#include "core/signalstack.h"
#include "core/steadyclock.h"
#include "device/pcspeakertonesink.h"
#include "device/recordingtonesink.h"
#include "device/retiredoutputs.h"
#include "device/soundcardstatus.h"
#include "device/soundcardthread.h"
#include "device/soundcardtonesink.h"
#include "device/systemhw.h"
#include "device/tonegenerator.h"
#include "device/tonesinkchooser.h"
#include "logrecorder.h"
#include "recordedtone.h"
#include "testsupport/applicationfixture.h"
#include "testsupport/fullpipe.h"
#include "testsupport/signalstacksurvey.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"
#include "time/realtimescheduling.h"
#include "tonechecks.h"
#include "ui/infobarmessage.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>

using namespace Vl::Tavix3::UI;
using TestSupport::AlsaTestDevice;
using TestSupport::describe;
using TestSupport::LogRecorder;
using TestSupport::RecordedTone;
using TestSupport::verifyLossAndReturnNotices;
using TestSupport::verifyTone;
using TestSupport::Watchdog;

Q_DECLARE_METATYPE(AlsaTestDevice::Kind)

namespace {

constexpr int kWaitMs = 20000; // a loaded machine plays late, never early

// Waits until the device has recorded one more tone of this many samples, whole: the recording has
// grown by that much since it held framesBefore (the file device by all it does not hold back, so
// the whole tone has been handed to it), and the test card's ends in the tone's fade.
bool waitForTone(const AlsaTestDevice& device, qint64 framesBefore, qint64 samples)
{
    return QTest::qWaitFor(
        [&] {
            const qint64 grown = device.recordedFrames() - framesBefore;
            if (device.heldBack() > 0)
                return grown >= samples - device.heldBack();
            return grown >= samples * 9 / 10 && device.endsQuietly();
        },
        kWaitMs);
}

qint64 samplesOf(uint durationMs, int rate) { return ToneGenerator::sampleCount(durationMs, rate); }

struct SchedulerRequest
{
    QString thread;
    int policy = -1;
    int priority = -1;
};
QMutex s_requestsMutex;
QList<SchedulerRequest> s_requests;
int s_schedulerAnswer = 0;

int recordSchedulerRequest(int policy, int priority)
{
    QMutexLocker locker(&s_requestsMutex);
    s_requests.append({ QThread::currentThread()->objectName(), policy, priority });
    return s_schedulerAnswer;
}

bool realtimePermitted()
{
    bool permitted = false;
    std::thread probe([&permitted] {
        sched_param parameters {};
        parameters.sched_priority = 1;
        permitted = pthread_setschedparam(pthread_self(), SCHED_RR, &parameters) == 0;
    });
    probe.join();
    return permitted;
}

// The device services playing to a test card of 44.1 kHz (with the hiccups given, see
// AlsaTestDevice), their outputs chosen as Vantor chooses them: the card first, tried again every
// 50 ms once lost, then the speaker given, or the log when none is. Records the operator's
// notices and, until finished, the lines of the log.
class ServicesOnTestCard
{
public:
    static constexpr int kRate = 44100;

    explicit ServicesOnTestCard(const std::shared_ptr<ToneSink>& speaker = nullptr, int hiccupMs = 0)
        : m_device(AlsaTestDevice::Kind::TestCard, kRate, 1, hiccupMs)
    {
        const ToneSinkChooser::Choice choice = ToneSinkChooser::choose(
            speaker ? QString() : QStringLiteral("soundcard"), TestSupport::cardOutputs(m_card, speaker));
        m_audible = choice.audible;
        systemHw()->setToneSink(choice.sink, choice.audible);
        systemHw()->loadSettings();
        m_notices = std::make_unique<QSignalSpy>(m_application->infoBarMessage(), &InfoBarMessage::showInfoMessage);
        m_log = std::make_unique<LogRecorder>();
    }
    ~ServicesOnTestCard() { finish(); }
    ServicesOnTestCard(const ServicesOnTestCard&) = delete;
    ServicesOnTestCard& operator=(const ServicesOnTestCard&) = delete;

    // The card opened and tones can be heard: where every test starts.
    bool isReady() const { return m_card && m_audible; }
    bool isCardAudible() const { return m_card && m_card->isAudible(); }
    AlsaTestDevice& device() { return m_device; }
    // Waits until the card has been given up and the outputs have taken that in (the next output
    // stands in); false when it is not.
    bool waitUntilLost() const { return waitUntilAudible(false); }
    // Waits until the card plays again, the outputs have taken that in (tones go to the card) and
    // the notice of it has gone out; false when it does not.
    bool waitUntilBack() const
    {
        const bool back = waitUntilAudible(true);
        QCoreApplication::processEvents();
        return back;
    }
    SystemHw* systemHw() const { return m_application->systemHw(); }
    const QSignalSpy& notices() const { return *m_notices; }
    // Plays a beep and waits until the card has played it whole and all it held after it; false
    // when it does not.
    bool playBeep()
    {
        const qint64 before = m_device.recordedFrames();
        systemHw()->setSound(922, 300);
        const bool recorded = waitForTone(m_device, before, samplesOf(300, kRate));
        QTest::qWait(2 * SoundCardStream::kBufferMs);
        return recorded;
    }
    // Stops recording the log and takes the tones from the card.
    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        m_log->finish();
        systemHw()->setToneSink(nullptr);
        m_card.reset();
    }

private:
    // The card's flag changes first; then the card tells the outputs, with its status locked, which
    // the name of its device needs too: once that is read, they have switched.
    bool waitUntilAudible(bool audible) const
    {
        const bool changed = QTest::qWaitFor([this, audible] { return m_card->isAudible() == audible; }, kWaitMs);
        m_card->deviceName();
        return changed;
    }

    AlsaTestDevice m_device;
    TestSupport::ApplicationFixture m_application;
    std::shared_ptr<SoundCardToneSink> m_card;
    bool m_audible = false;
    std::unique_ptr<QSignalSpy> m_notices;
    std::unique_ptr<LogRecorder> m_log;
    bool m_finished = false;
};

// A closed output as Qt's own are: its destructor runs the thread's events, after waiting on its
// device (here until the test lets it end) when told to. It has no device (Qt's null output, which
// asks no audio system), and counts its deletion.
class OutputRunningEventsAtItsEnd : public QAudioOutput
{
public:
    struct Wait
    {
        QSemaphore deleting;
        QSemaphore mayEnd;
    };

    explicit OutputRunningEventsAtItsEnd(std::atomic<int>* deleted, Wait* wait = nullptr)
        : QAudioOutput(QAudioDeviceInfo(), QAudioFormat())
        , m_deleted(deleted)
        , m_wait(wait)
    {
    }
    ~OutputRunningEventsAtItsEnd() override
    {
        if (m_wait) {
            m_wait->deleting.release();
            m_wait->mayEnd.acquire();
        }
        QCoreApplication::processEvents();
        ++*m_deleted;
    }
    OutputRunningEventsAtItsEnd(const OutputRunningEventsAtItsEnd&) = delete;
    OutputRunningEventsAtItsEnd& operator=(const OutputRunningEventsAtItsEnd&) = delete;

private:
    std::atomic<int>* m_deleted;
    Wait* m_wait;
};

} // namespace

// The sound card path as Vantor plays it, through Qt Multimedia and ALSA to a device of the test's
// own (see AlsaTestDevice): what the device records must be the tone asked for, at the rate the
// device agreed, whole through a stall of the output thread, and a device that goes away must be
// opened again, with the next output and the operator's notice meanwhile.
class TestSoundCardOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void toneHasItsPitchAndLengthOnTheDevice_data();
    void toneHasItsPitchAndLengthOnTheDevice();
    void soundCardHandsToneToTheDevice();
    void toneCarriesOnThroughAStallOfTheOutputThread();
    void outputThreadAsksForRealTimeScheduling_data();
    void outputThreadAsksForRealTimeScheduling();
    void outputThreadRunsUnderRealTimeSchedulingWherePermitted();
    void deviceOfARestartedServerIsOpenedAgain();
    void lostDeviceHandsTonesOnAndComesBack_data();
    void lostDeviceHandsTonesOnAndComesBack();
    void outputThreadsHaveSignalStacks();
    void stalledServerIsLostAndNoToneSoundsLate();
    void tonesHeldUpByASlowServerSoundOnlyInTheirOwnTime();
    void busyServerThatPausesIsNotGivenUp();
    void startUpDoesNotWaitForACardThatDoesNotAnswer();
    void outputThreadWaitingOnTheCardIsGivenUp();
    void closingDoesNotWaitForAThreadWaitingOnTheCard();
    void closingWhileClosedOutputsAreDeletedLosesNone();
    void speakerStandingInThatTakesNoTonesIsReported();
};

void TestSoundCardOutput::initTestCase()
{
    // No sound server takes the tones, even where one runs: ALSA's default device is the test's.
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:%1/no-sound-server").arg(TestSupport::testRoot())));
}

void TestSoundCardOutput::cleanup() { RealtimeScheduling::setSchedulerCall(nullptr); }

void TestSoundCardOutput::toneHasItsPitchAndLengthOnTheDevice_data()
{
    QTest::addColumn<AlsaTestDevice::Kind>("kind");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<uint>("frequency");
    QTest::addColumn<uint>("duration");
    // The file device takes the format asked for: 48 kHz, one channel.
    QTest::newRow("file device, start tone") << AlsaTestDevice::Kind::FileOverNull << 48000 << 1 << 1840u << 1000u;
    QTest::newRow("card at 44.1 kHz, short high tone") << AlsaTestDevice::Kind::TestCard << 44100 << 1 << 922u << 300u;
    QTest::newRow("stereo card at 44.1 kHz, long low tone")
        << AlsaTestDevice::Kind::TestCard << 44100 << 2 << 460u << 1000u;
    QTest::newRow("card at 22.05 kHz, synchronisation pulse")
        << AlsaTestDevice::Kind::TestCard << 22050 << 1 << 1250u << 300u;
    QTest::newRow("card at 48 kHz, armed tone") << AlsaTestDevice::Kind::TestCard << 48000 << 1 << 2000u << 300u;
    QTest::newRow("card at 44.1 kHz, tone shorter than a period")
        << AlsaTestDevice::Kind::TestCard << 44100 << 1 << 3000u << 15u;
}

void TestSoundCardOutput::toneHasItsPitchAndLengthOnTheDevice()
{
    QFETCH(AlsaTestDevice::Kind, kind);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(uint, frequency);
    QFETCH(uint, duration);
    AlsaTestDevice device(kind, rate, channels);
    std::shared_ptr<SoundCardToneSink> sink = SoundCardToneSink::open(&SoundCardToneSink::outputDevices);
    QVERIFY(sink);
    QCOMPARE(sink->deviceName(), QStringLiteral("default"));
    // As in the program, the tone comes long after the output opened: the card has run dry and
    // waits to be started again (ALSA's output starts it once it holds a period, 20 ms).
    if (kind == AlsaTestDevice::Kind::TestCard)
        QTest::qWait(2 * AlsaTestDevice::kSlackMs);

    sink->start(frequency, duration);
    QVERIFY(waitForTone(device, 0, samplesOf(duration, rate)));
    sink.reset();

    const QList<RecordedTone> tones = RecordedTone::find(device.recorded(), rate);
    QVERIFY2(tones.size() == 1, describe(tones, rate).constData());
    verifyTone(tones.first(), frequency, duration, rate);
}

void TestSoundCardOutput::soundCardHandsToneToTheDevice()
{
    AlsaTestDevice device(AlsaTestDevice::Kind::FileOverNull, 48000, 1);
    std::shared_ptr<SoundCardToneSink> sink = SoundCardToneSink::open(&SoundCardToneSink::outputDevices);
    QVERIFY(sink);
    std::atomic<int> handed { 0 };
    std::atomic<qint64> delayNs { -1 };
    sink->setHandoffObserver([&](qint64 requestedNs, qint64 handedNs) {
        delayNs = handedNs - requestedNs;
        ++handed;
    });
    sink->start(19000, 40);
    QTRY_COMPARE_WITH_TIMEOUT(handed.load(), 1, kWaitMs);
    QVERIFY(delayNs.load() >= 0);
    sink->start(18000, 40);
    QTRY_COMPARE_WITH_TIMEOUT(handed.load(), 2, kWaitMs);
    sink.reset();
}

void TestSoundCardOutput::toneCarriesOnThroughAStallOfTheOutputThread()
{
    // The card plays in real time: what carries a tone through a stall of the thread that writes
    // it is what the card holds ahead of what it plays. (The test card waits a while for a late
    // writer, so that a busy test machine does not break tones up; so the tone is checked whole,
    // and the margin is read from how far ahead each write reached.)
    const int rate = 44100;
    AlsaTestDevice device(AlsaTestDevice::Kind::TestCard, rate, 1);
    std::shared_ptr<SoundCardToneSink> sink = SoundCardToneSink::open(&SoundCardToneSink::outputDevices);
    QVERIFY(sink);
    std::atomic<bool> stalled { false };
    // Right after its first samples, the output thread stops for 40 ms, as a busy machine stops it.
    sink->setHandoffObserver([&](qint64, qint64) {
        if (!stalled.exchange(true))
            QThread::msleep(40);
    });
    sink->start(460, 1000);
    QVERIFY(waitForTone(device, 0, samplesOf(1000, rate)));
    sink.reset();

    QVERIFY(stalled);
    const QList<RecordedTone> tones = RecordedTone::find(device.recorded(), rate);
    QVERIFY2(tones.size() == 1, describe(tones, rate).constData());
    verifyTone(tones.first(), 460, 1000, rate);
    // After every write, the first and the one after the stall included, the card held at least
    // 80 ms of the tone: a stall that long leaves no gap.
    const QList<qint64> ahead = device.heldAhead();
    QVERIFY(!ahead.isEmpty());
    const qint64 least = *std::min_element(ahead.begin(), ahead.end());
    QVERIFY2(least >= rate * 80 / 1000, qPrintable(QStringLiteral("%1 ms ahead").arg(1000.0 * double(least) / rate)));
}

void TestSoundCardOutput::outputThreadAsksForRealTimeScheduling_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("granted") << 0;
    QTest::newRow("refused") << int(EPERM);
}

void TestSoundCardOutput::outputThreadAsksForRealTimeScheduling()
{
    QFETCH(int, answer);
    const int rate = 44100;
    AlsaTestDevice device(AlsaTestDevice::Kind::TestCard, rate, 1);
    {
        QMutexLocker locker(&s_requestsMutex);
        s_requests.clear();
        s_schedulerAnswer = answer;
    }
    RealtimeScheduling::setSchedulerCall(&recordSchedulerRequest);
    std::shared_ptr<SoundCardToneSink> sink = SoundCardToneSink::open(&SoundCardToneSink::outputDevices);
    QVERIFY(sink);
    {
        QMutexLocker locker(&s_requestsMutex);
        QCOMPARE(s_requests.size(), 1);
        QCOMPARE(s_requests.first().thread, QStringLiteral("Tone output thread"));
        QCOMPARE(s_requests.first().policy, SCHED_RR);
        QCOMPARE(s_requests.first().priority, RealtimeScheduling::kSchedulerPriority);
    }
    // Granted or not, the tones play.
    sink->start(922, 300);
    QVERIFY(waitForTone(device, 0, samplesOf(300, rate)));
    sink.reset();
    const QList<RecordedTone> tones = RecordedTone::find(device.recorded(), rate);
    QVERIFY2(tones.size() == 1, describe(tones, rate).constData());
    verifyTone(tones.first(), 922, 300, rate);
}

void TestSoundCardOutput::outputThreadRunsUnderRealTimeSchedulingWherePermitted()
{
    AlsaTestDevice device(AlsaTestDevice::Kind::FileOverNull, 48000, 1);
    std::shared_ptr<SoundCardToneSink> sink = SoundCardToneSink::open(&SoundCardToneSink::outputDevices);
    QVERIFY(sink);
    std::atomic<int> policy { -1 };
    std::atomic<int> priority { -1 };
    sink->setHandoffObserver([&](qint64, qint64) {
        sched_param parameters {};
        int threadPolicy = -1;
        pthread_getschedparam(pthread_self(), &threadPolicy, &parameters);
        priority = parameters.sched_priority;
        policy = threadPolicy;
    });
    sink->start(19000, 20);
    QTRY_VERIFY_WITH_TIMEOUT(policy.load() != -1, kWaitMs);
    sink.reset();
    if (realtimePermitted()) {
        QCOMPARE(policy.load(), SCHED_RR);
        QCOMPARE(priority.load(), RealtimeScheduling::kSchedulerPriority);
    } else {
        QCOMPARE(policy.load(), SCHED_OTHER);
    }
}

void TestSoundCardOutput::deviceOfARestartedServerIsOpenedAgain()
{
    // The card's server restarts between two tones: the stream open on it fails at the next tone's
    // first write (the output reports a fatal error), and a new one opens at once; the tone plays
    // whole on it, and nobody is told anything.
    const int rate = 44100;
    AlsaTestDevice device(AlsaTestDevice::Kind::TestCard, rate, 1);
    std::shared_ptr<SoundCardToneSink> sink = SoundCardToneSink::open(&SoundCardToneSink::outputDevices);
    QVERIFY(sink);
    std::atomic<int> told { 0 };
    sink->setAudibilityObserver([&](bool) { ++told; });

    sink->start(922, 300);
    QVERIFY(waitForTone(device, 0, samplesOf(300, rate)));
    QTest::qWait(2 * SoundCardStream::kBufferMs); // what the card holds has played
    device.restartServer();
    const qint64 before = device.recordedFrames();
    sink->start(1840, 1000);
    QVERIFY(waitForTone(device, before, samplesOf(1000, rate)));
    sink.reset();

    QCOMPARE(told.load(), 0);
    const QList<RecordedTone> tones = RecordedTone::find(device.recorded(), rate);
    QVERIFY2(tones.size() == 2, describe(tones, rate).constData());
    verifyTone(tones.at(0), 922, 300, rate);
    verifyTone(tones.at(1), 1840, 1000, rate);
}

void TestSoundCardOutput::lostDeviceHandsTonesOnAndComesBack_data()
{
    // What stands in for the sound card: the log (nothing else opens: the operator is told), or
    // an output that plays (the PC speaker, here a recorder: nobody needs telling).
    QTest::addColumn<bool>("speaker");
    QTest::newRow("the log stands in") << false;
    QTest::newRow("the speaker stands in") << true;
}

void TestSoundCardOutput::lostDeviceHandsTonesOnAndComesBack()
{
    QFETCH(bool, speaker);
    const auto speakerSink = std::make_shared<RecordingToneSink>();
    ServicesOnTestCard services(speaker ? speakerSink : nullptr);
    QVERIFY(services.isReady());
    const int rate = ServicesOnTestCard::kRate;
    AlsaTestDevice& device = services.device();
    SystemHw* systemHw = services.systemHw();

    const bool firstRecorded = services.playBeep();
    device.unplug();
    // The tone that finds the card gone goes on in the next output, for what is left of it, and so
    // do the tones after it until the card is back. It lasts long enough that the card is found gone
    // while it sounds, however busy the machine.
    constexpr uint kLongMs = 5000;
    systemHw->setSound(1840, kLongMs);
    const bool lost = services.waitUntilLost();
    systemHw->setSound(460, 300);
    const bool standInPlayed = speaker ? speakerSink->waitForTones(2, kWaitMs)
                                       : QTest::qWaitFor([] { return LogRecorder::tones().size() >= 2; }, kWaitMs);
    device.plug();
    const bool back = services.waitUntilBack();
    const qint64 before = device.recordedFrames();
    systemHw->setSound(2000, 300);
    const bool lastRecorded = waitForTone(device, before, samplesOf(300, rate));
    services.finish();

    QVERIFY(firstRecorded);
    QVERIFY(lost);
    QVERIFY(standInPlayed);
    QVERIFY(back);
    QVERIFY(lastRecorded);
    QList<std::pair<uint, uint>> standIn;
    if (speaker) {
        for (const RecordingToneSink::Tone& tone : speakerSink->tones())
            standIn << std::make_pair(tone.frequencyHz, tone.durationMs);
    } else {
        for (const QString& line : LogRecorder::tones()) {
            const QRegularExpressionMatch match
                = QRegularExpression(QStringLiteral("^Tone (\\d+) Hz, (\\d+) ms$")).match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            standIn << std::make_pair(match.captured(1).toUInt(), match.captured(2).toUInt());
        }
    }
    QCOMPARE(standIn.size(), 2);
    QCOMPARE(standIn.at(0).first, 1840u);
    QVERIFY2(
        standIn.at(0).second > 0 && standIn.at(0).second <= kLongMs, qPrintable(QString::number(standIn.at(0).second)));
    QCOMPARE(standIn.at(1), std::make_pair(460u, 300u));

    // The card played the tones before and after, and nothing of those it missed.
    const QList<RecordedTone> tones = RecordedTone::find(device.recorded(), rate);
    QVERIFY2(tones.size() == 2, describe(tones, rate).constData());
    verifyTone(tones.at(0), 922, 300, rate);
    verifyTone(tones.at(1), 2000, 300, rate);

    // The operator hears of the loss when tones can no longer be heard, and of the return.
    if (speaker)
        QCOMPARE(services.notices().size(), 0);
    else
        verifyLossAndReturnNotices(services.notices());
}

void TestSoundCardOutput::stalledServerIsLostAndNoToneSoundsLate()
{
    // The card's sound server stops in the middle of a run and comes back seconds later, as when
    // it is suspended: the card takes nothing, says nothing and plays nothing meanwhile. The beeps
    // of the stall go to the next output (the log: the operator is told), none of them sounds late
    // once the server is back, and the beeps after it are separate and of their own length.
    ServicesOnTestCard services;
    QVERIFY(services.isReady());
    const int rate = ServicesOnTestCard::kRate;
    AlsaTestDevice& device = services.device();
    SystemHw* systemHw = services.systemHw();

    const bool firstRecorded = services.playBeep();
    device.stallServer();
    // The first beep of the stall fills what the card holds and stays there; the next finds the
    // card given up.
    systemHw->setSound(922, 300);
    const bool lost = services.waitUntilLost();
    systemHw->setSound(922, 300);
    const bool standInPlayed = QTest::qWaitFor([] { return !LogRecorder::tones().isEmpty(); }, kWaitMs);
    device.resumeServer();
    const bool back = services.waitUntilBack();
    // The last beep of the countdown and the start tone, a second apart as in a run.
    const qint64 before = device.recordedFrames();
    systemHw->setSound(922, 300);
    QTest::qWait(1000);
    systemHw->setSound(1840, 1000);
    const bool lastRecorded = waitForTone(device, before, samplesOf(300, rate) + samplesOf(1000, rate));
    services.finish();

    QVERIFY(firstRecorded);
    QVERIFY(lost);
    QVERIFY(standInPlayed);
    QVERIFY(back);
    QVERIFY(lastRecorded);
    // The log had the beeps of the stall: the rest of the one the card held, when any was left,
    // and the next whole.
    const QStringList standIn = LogRecorder::tones();
    QVERIFY2(!standIn.isEmpty() && standIn.size() <= 2, qPrintable(standIn.join(QLatin1Char('\n'))));
    QCOMPARE(standIn.last(), QStringLiteral("Tone 922 Hz, 300 ms"));

    // The card played the beep before the stall and those after it, each whole and apart, and
    // nothing of those it held or missed.
    const QList<RecordedTone> tones = RecordedTone::find(device.recorded(), rate);
    QVERIFY2(tones.size() == 3, describe(tones, rate).constData());
    verifyTone(tones.at(0), 922, 300, rate);
    verifyTone(tones.at(1), 922, 300, rate);
    verifyTone(tones.at(2), 1840, 1000, rate);

    verifyLossAndReturnNotices(services.notices());
}

void TestSoundCardOutput::tonesHeldUpByASlowServerSoundOnlyInTheirOwnTime()
{
    // The card's sound server restarts and the new one is slow to answer: the stream, which opens the
    // card again at once, waits for it, and the tones asked for meanwhile wait with it. Once the
    // server answers, the tone that was sounding and one whose time has passed are not played, and
    // the start tone, whose time goes on, sounds only for what is left of it and fades out.
    const int rate = 44100;
    AlsaTestDevice device(AlsaTestDevice::Kind::TestCard, rate, 1);
    std::shared_ptr<SoundCardToneSink> sink = SoundCardToneSink::open(&SoundCardToneSink::outputDevices);
    QVERIFY(sink);
    sink->start(922, 300);
    QVERIFY(waitForTone(device, 0, samplesOf(300, rate)));
    QTest::qWait(2 * SoundCardStream::kBufferMs); // what the card holds has played
    const qint64 before = device.recordedFrames();

    device.restartServer();
    device.stallServer();
    sink->start(460, 300); // finds the server gone
    QTest::qWait(100);
    sink->start(922, 300);
    QTest::qWait(100);
    const qint64 startToneEndNs = SteadyClock::nowNs() + 1000 * qint64(1000000);
    sink->start(1840, 1000);
    QTest::qWait(600);
    const qint64 answeredNs = SteadyClock::nowNs();
    device.resumeServer();
    const qint64 settledNs = startToneEndNs + 3 * SoundCardStream::kBufferMs * qint64(1000000);
    QVERIFY(QTest::qWaitFor([&] { return SteadyClock::nowNs() > settledNs && device.endsQuietly(); }, kWaitMs));
    sink.reset();

    const QList<RecordedTone> tones = RecordedTone::findFrom(device.recorded(), before, rate);
    QVERIFY2(tones.size() == 1, describe(tones, rate).constData());
    const RecordedTone& tone = tones.first();
    const QByteArray description = tone.describe(rate).toUtf8();
    const double crossingHz = rate / (2.0 * double(tone.length));
    QVERIFY2(std::abs(tone.frequencyHz(rate) - 1840) <= 1840 * 0.005 + crossingHz + 1, description.constData());
    // What was left of its time when the server answered, and at most the buffer the card holds
    // and the one it may trail by.
    const double leftMs = double(startToneEndNs - answeredNs) / 1e6;
    QVERIFY2(tone.lengthMs(rate) <= leftMs + 2 * SoundCardStream::kBufferMs + 2, description.constData());
    QVERIFY2(tone.longestQuiet <= 2, description.constData());
    // Faded out, not cut off: no step larger than the sine's own.
    QVERIFY2(
        tone.largestStep <= 2.0 * M_PI * 1840 / rate * ToneGenerator::kAmplitude * 1.02 + 2, description.constData());
}

void TestSoundCardOutput::busyServerThatPausesIsNotGivenUp()
{
    // The card's sound server runs on a busy machine: once in each tone it takes nothing for 150 ms,
    // longer than the card's buffer lasts, then takes at once what it would have taken. It was
    // never stopped: the long low tone plays whole on the card, and nothing goes elsewhere.
    ServicesOnTestCard services(nullptr, 150);
    QVERIFY(services.isReady());
    const int rate = ServicesOnTestCard::kRate;
    AlsaTestDevice& device = services.device();

    const qint64 before = device.recordedFrames();
    services.systemHw()->setSound(460, 1000);
    const bool recorded = waitForTone(device, before, samplesOf(1000, rate));
    QTest::qWait(2 * SoundCardStream::kBufferMs);
    const bool audible = services.isCardAudible();
    services.finish();

    QVERIFY(recorded);
    QVERIFY(audible);
    QVERIFY2(LogRecorder::tones().isEmpty(), qPrintable(LogRecorder::tones().join(QLatin1Char('\n'))));
    QCOMPARE(services.notices().size(), 0);
    const QList<RecordedTone> tones = RecordedTone::findFrom(device.recorded(), before, rate);
    QVERIFY2(tones.size() == 1, describe(tones, rate).constData());
    verifyTone(tones.first(), 460, 1000, rate);
}

void TestSoundCardOutput::startUpDoesNotWaitForACardThatDoesNotAnswer()
{
    // The card's sound server does not answer when Vantor starts: the device services come up all
    // the same, within the bounded wait for the card, with the log standing in and the operator
    // told. Once the server answers, the card plays, and the operator hears of it.
    const int rate = 44100;
    AlsaTestDevice device(AlsaTestDevice::Kind::TestCard, rate, 1);
    device.stallServer();
    Watchdog answer(3 * SoundCardToneSink::kOpenWaitMs, Watchdog::AtEnd::Rescue, [&device] { device.resumeServer(); });
    const QByteArray forced = qgetenv("VANTOR_TONE_SINK");
    qputenv("VANTOR_TONE_SINK", "soundcard");
    QElapsedTimer startUp;
    startUp.start();
    TestSupport::ApplicationFixture application;
    const qint64 startUpMs = startUp.elapsed();
    qputenv("VANTOR_TONE_SINK", forced);
    QSignalSpy notices(application->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    LogRecorder log;
    SystemHw* systemHw = application->systemHw();
    systemHw->loadSettings();

    systemHw->setSound(922, 300);
    const bool standInPlayed = QTest::qWaitFor([] { return !LogRecorder::tones().isEmpty(); }, kWaitMs);
    answer.rescueNow();
    const bool back = QTest::qWaitFor([&] { return notices.size() >= 2; }, kWaitMs);
    const qint64 before = device.recordedFrames();
    systemHw->setSound(1840, 1000);
    const bool lastRecorded = waitForTone(device, before, samplesOf(1000, rate));
    log.finish();
    application->systemHw()->setToneSink(nullptr);

    QVERIFY2(startUpMs < SoundCardToneSink::kOpenWaitMs + 2000, qPrintable(QStringLiteral("%1 ms").arg(startUpMs)));
    QVERIFY(standInPlayed);
    QCOMPARE(LogRecorder::tones(), QStringList { QStringLiteral("Tone 922 Hz, 300 ms") });
    QVERIFY(back);
    verifyLossAndReturnNotices(notices);
    QVERIFY(lastRecorded);
    const QList<RecordedTone> tones = RecordedTone::findFrom(device.recorded(), before, rate);
    QVERIFY2(tones.size() == 1, describe(tones, rate).constData());
    verifyTone(tones.first(), 1840, 1000, rate);
}

void TestSoundCardOutput::outputThreadWaitingOnTheCardIsGivenUp()
{
    // The card's sound server restarts and the new one does not answer: the output thread, which
    // opens the card again at once, waits in that open. The card is given up all the same, tones go
    // to the next output (the log: the operator is told), and once the server answers the card
    // plays again.
    ServicesOnTestCard services;
    QVERIFY(services.isReady());
    const int rate = ServicesOnTestCard::kRate;
    AlsaTestDevice& device = services.device();
    SystemHw* systemHw = services.systemHw();
    Watchdog answer(
        3 * SoundCardToneSink::kAnswerMs + kWaitMs, Watchdog::AtEnd::Rescue, [&device] { device.resumeServer(); });

    const bool firstRecorded = services.playBeep();
    device.restartServer();
    device.stallServer();
    systemHw->setSound(922, 300); // finds the server gone
    const bool lost = QTest::qWaitFor([&] { return !services.isCardAudible(); }, 3 * SoundCardToneSink::kAnswerMs);
    systemHw->setSound(460, 300);
    const bool standInPlayed = QTest::qWaitFor([] { return !LogRecorder::tones().isEmpty(); }, kWaitMs);
    answer.rescueNow();
    const bool back = services.waitUntilBack();
    const qint64 before = device.recordedFrames();
    systemHw->setSound(2000, 300);
    const bool lastRecorded = waitForTone(device, before, samplesOf(300, rate));
    services.finish();

    QVERIFY(firstRecorded);
    QVERIFY(lost);
    QVERIFY(standInPlayed);
    QCOMPARE(LogRecorder::tones().last(), QStringLiteral("Tone 460 Hz, 300 ms"));
    QVERIFY(back);
    QVERIFY(lastRecorded);
    const QList<RecordedTone> tones = RecordedTone::find(device.recorded(), rate);
    QVERIFY2(tones.size() == 2, describe(tones, rate).constData());
    verifyTone(tones.at(0), 922, 300, rate);
    verifyTone(tones.at(1), 2000, 300, rate);
    verifyLossAndReturnNotices(services.notices());
}

void TestSoundCardOutput::closingDoesNotWaitForAThreadWaitingOnTheCard()
{
    // The card's sound server restarts and the new one does not answer: the output thread, which
    // opens the card again at once, waits in that open. Vantor is closed meanwhile: the close waits
    // for the thread a bounded time and leaves the card to it, and the thread closes the card on its
    // own once the server answers.
    ServicesOnTestCard services;
    QVERIFY(services.isReady());
    AlsaTestDevice& device = services.device();
    Watchdog answer(
        3 * SoundCardToneSink::kStopWaitMs + 4000, Watchdog::AtEnd::Rescue, [&device] { device.resumeServer(); });

    const bool firstRecorded = services.playBeep();
    device.restartServer();
    device.stallServer();
    services.systemHw()->setSound(922, 300); // finds the server gone
    QTest::qWait(500); // the thread waits in the open
    QElapsedTimer closing;
    closing.start();
    services.finish();
    const qint64 closingMs = closing.elapsed();
    const int leftClosing = SoundCardThread::closingStreams();
    answer.rescueNow();
    const bool closed = QTest::qWaitFor([] { return SoundCardThread::closingStreams() == 0; }, kWaitMs);

    QVERIFY(firstRecorded);
    QVERIFY2(closingMs < SoundCardToneSink::kStopWaitMs + 1500, qPrintable(QStringLiteral("%1 ms").arg(closingMs)));
    QCOMPARE(leftClosing, 1);
    QVERIFY(closed);
}

void TestSoundCardOutput::closingWhileClosedOutputsAreDeletedLosesNone()
{
    // The stream's closed outputs are being deleted on its thread, the first one waiting on its
    // device, when the sound card is closed: the events that output's destructor runs then close
    // the stream, which closes its last output and goes, and its closed outputs with it; another
    // stream is made at once (a card opened anew), in the memory the first one left. The deletion
    // under way deletes the rest, the last one included, and touches nothing that went.
    const auto status = std::make_shared<SoundCardStatus>();
    std::atomic<int> deleted { 0 };
    OutputRunningEventsAtItsEnd::Wait wait;
    QThread thread;
    thread.start();
    QObject* stream = new QObject;
    auto* retired = new RetiredOutputs(status, stream);
    stream->moveToThread(&thread);
    std::unique_ptr<QObject> nextStream;
    QMetaObject::invokeMethod(
        stream,
        [&] {
            retired->add(new OutputRunningEventsAtItsEnd(&deleted));
            retired->add(new OutputRunningEventsAtItsEnd(&deleted, &wait));
        },
        Qt::QueuedConnection);
    const bool deleting = wait.deleting.tryAcquire(1, kWaitMs);
    QMetaObject::invokeMethod(
        stream,
        [&] {
            retired->add(new OutputRunningEventsAtItsEnd(&deleted));
            delete stream;
            nextStream = std::make_unique<QObject>();
            new RetiredOutputs(status, nextStream.get());
        },
        Qt::QueuedConnection);
    wait.mayEnd.release();
    const bool allDeleted = QTest::qWaitFor([&] { return deleted == 3; }, kWaitMs);
    QTest::qWait(10); // nothing more
    thread.quit();
    thread.wait();
    nextStream.reset();

    QVERIFY(deleting);
    QVERIFY(allDeleted);
    QCOMPARE(deleted.load(), 3);
}

void TestSoundCardOutput::speakerStandingInThatTakesNoTonesIsReported()
{
    // The card goes away and the PC speaker stands in, but its device takes nothing (here a full
    // pipe): the operator hears that tones cannot be played, and when the card plays again.
    TestSupport::FullPipe speakerDevice;
    QVERIFY(speakerDevice.isFull());
    ServicesOnTestCard services(
        PcSpeakerToneSink::fromDescriptor(speakerDevice.takeWriteEnd(), QStringLiteral("pipe")));
    QVERIFY(services.isReady());
    AlsaTestDevice& device = services.device();
    SystemHw* systemHw = services.systemHw();

    const bool firstRecorded = services.playBeep();
    device.unplug();
    systemHw->setSound(1840, 1000); // finds the card gone: the speaker gets the rest
    const bool lost = services.waitUntilLost();
    const bool told = QTest::qWaitFor([&] { return services.notices().size() >= 1; }, kWaitMs);
    device.plug();
    const bool back = services.waitUntilBack();
    const bool toldAgain = QTest::qWaitFor([&] { return services.notices().size() >= 2; }, kWaitMs);
    services.finish();
    speakerDevice.drain();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(kWaitMs));

    QVERIFY(firstRecorded);
    QVERIFY(lost);
    QVERIFY(told);
    QVERIFY(back);
    QVERIFY(toldAgain);
    verifyLossAndReturnNotices(services.notices());
}

// The tone output's threads, as the device services start them on the sound card, have a signal
// stack of their own, where the record of a stack overflow is written.
void TestSoundCardOutput::outputThreadsHaveSignalStacks()
{
    using TestSupport::SignalStackSurvey;
    AlsaTestDevice device(AlsaTestDevice::Kind::FileOverNull, 48000, 1);
    const QByteArray forced = qgetenv("VANTOR_TONE_SINK");
    qputenv("VANTOR_TONE_SINK", "soundcard");
    SystemHw systemHw;
    qputenv("VANTOR_TONE_SINK", forced);

    const QString toneOutput = QStringLiteral("Tone output thread");
    const QString toneWatch = QStringLiteral("Tone output watch");
    const QString toneWorker = QStringLiteral("AudioOutput thread");
    const QList<SignalStackSurvey::Thread> threads = SignalStackSurvey::take(
        { { toneOutput, 1 }, { toneWatch, 1 }, { toneWorker, int(std::size(SystemHw::kToneTable)) } });
    const QByteArray all = SignalStackSurvey::describe(threads).toUtf8();
    QCOMPARE(SignalStackSurvey::named(threads, toneOutput).size(), 1);
    QCOMPARE(SignalStackSurvey::named(threads, toneWatch).size(), 1);
    QCOMPARE(SignalStackSurvey::named(threads, toneWorker).size(), int(std::size(SystemHw::kToneTable)));
    for (const SignalStackSurvey::Thread& thread : SignalStackSurvey::named(threads, toneOutput)
            + SignalStackSurvey::named(threads, toneWatch) + SignalStackSurvey::named(threads, toneWorker)) {
        QVERIFY2(thread.answered, all.constData());
        QVERIFY2(thread.stackSize >= SignalStack::kSize, all.constData());
    }
}

VANTOR_TEST_CLASS(TestSoundCardOutput)
#include "tst_soundcardoutput.moc"
