/*
 * Finds a Linux input event device that reports the EV_SND/SND_TONE capability, and plays tones by
 * writing input_event records to it: a frequency starts a tone and zero stops it. play() waits out
 * the tone's duration on a condition variable. A newer call raises the generation and wakes the
 * older one, which then leaves the speaker to the newer tone. Every write goes through
 * reportWrite, which logs and tells the observer only when the speaker changes between taking and
 * refusing tones.
 */
#include "device/pcspeakertonesink.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace Vl::Tavix3::UI {

namespace {

// The range the PC speaker driver accepts; other tones cannot be played and are dropped.
constexpr uint kMinFrequency = 20;
constexpr uint kMaxFrequency = 32767;

// The bits in one unsigned long, for example 64 where it has 64 bits.
constexpr size_t kBitsPerLong = sizeof(unsigned long) * CHAR_BIT;

bool testBit(const unsigned long* bits, unsigned bit)
{
    // Example with 64-bit longs: bit 70 is in word 1, at shift 6.
    return (bits[bit / kBitsPerLong] >> (bit % kBitsPerLong)) & 1UL;
}

bool canPlayTones(int fd)
{
    // Sized to hold bits 0 to EV_MAX; the device fills in the event types it supports.
    unsigned long types[EV_MAX / kBitsPerLong + 1] = {};
    if (ioctl(fd, EVIOCGBIT(0, sizeof(types)), types) < 0 || !testBit(types, EV_SND))
        return false;
    unsigned long sounds[SND_MAX / kBitsPerLong + 1] = {};
    // Sound codes are asked only after the sound type is found.
    return ioctl(fd, EVIOCGBIT(EV_SND, sizeof(sounds)), sounds) >= 0 && testBit(sounds, SND_TONE);
}

} // namespace

std::shared_ptr<PcSpeakerToneSink> PcSpeakerToneSink::open(const QString& inputFolder)
{
    // Sorted by name, so event10 comes before event2. The first device that can play tones wins.
    const QStringList names
        = QDir(inputFolder).entryList({ QStringLiteral("event*") }, QDir::System | QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString path = inputFolder + QLatin1Char('/') + name;
        // Opened write-only and non-blocking; devices that do not open are skipped.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        if (canPlayTones(fd)) {
            qDebug().noquote() << "Tones go to the PC speaker" << path;
            return std::shared_ptr<PcSpeakerToneSink>(new PcSpeakerToneSink(fd, path));
        }
        ::close(fd);
    }
    // Null when no device can play tones.
    return nullptr;
}

// A tone must never wait for the device: the descriptor does not block, however it was opened.
PcSpeakerToneSink::PcSpeakerToneSink(int fileDescriptor, const QString& path)
    : m_fd(fileDescriptor)
    , m_path(path)
{
    // If F_GETFL fails, the flags are left as they are.
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
}

PcSpeakerToneSink::~PcSpeakerToneSink()
{
    // Cleared first, so the stop written next reaches no observer.
    setAudibilityObserver(nullptr);
    // Silences any tone still sounding before the descriptor, which the sink owns, is closed.
    writeTone(0);
    ::close(m_fd);
}

void PcSpeakerToneSink::setAudibilityObserver(AudibilityObserver observer)
{
    QMutexLocker locker(&m_observerMutex);
    m_observer = std::move(observer);
}

bool PcSpeakerToneSink::writeTone(int frequencyHz)
{
    input_event event {};
    event.type = EV_SND;
    event.code = SND_TONE;
    event.value = frequencyHz;
    ssize_t written = 0;
    do {
        written = ::write(m_fd, &event, sizeof(event));
    } while (written < 0 && errno == EINTR);
    // A short write counts as a failure and is reported as EIO; an interrupted write is retried.
    const bool whole = written == ssize_t(sizeof(event));
    reportWrite(whole, written < 0 ? errno : EIO);
    return whole;
}

// Once for each change: the speaker stopped taking tones, or takes them again.
void PcSpeakerToneSink::reportWrite(bool written, int error)
{
    QMutexLocker locker(&m_observerMutex);
    // Only a change from the last outcome is logged and reported.
    if (m_audible == written)
        return;
    m_audible = written;
    if (written)
        qInfo().noquote() << "The PC speaker" << m_path << "takes tones again";
    else
        qWarning().noquote() << "The PC speaker" << m_path
                             << "takes no tones:" << QString::fromLocal8Bit(strerror(error));
    // Called under m_observerMutex, so an observer that calls setAudibilityObserver would wait on
    // the same mutex.
    if (m_observer)
        m_observer(written);
}

void PcSpeakerToneSink::play(uint frequencyHz, uint durationMs)
{
    // Out-of-range or zero-length tones leave the speaker untouched, so a tone already playing
    // goes on.
    if (frequencyHz < kMinFrequency || frequencyHz > kMaxFrequency || durationMs == 0)
        return;
    QMutexLocker locker(&m_mutex);
    // Example: tone A waits with generation 5, and tone B takes 6 and wakes A. A then sees 6, not
    // 5, and leaves without writing zero.
    const quint64 generation = ++m_generation;
    m_replaced.wakeAll();
    if (!writeTone(int(frequencyHz)))
        return;
    const QDeadlineTimer end(durationMs, Qt::PreciseTimer);
    // The wait gives up the mutex, so a newer play() can enter. Spurious wakeups loop until the
    // deadline passes or the generation changes.
    while (m_generation == generation && !end.hasExpired())
        m_replaced.wait(&m_mutex, end);
    // A newer tone took over the speaker: stopping it here would cut that tone short.
    if (m_generation == generation)
        writeTone(0);
}

// Wraps an already open descriptor without checking that it can play tones; the constructor still
// makes it non-blocking.
std::shared_ptr<PcSpeakerToneSink> PcSpeakerToneSink::fromDescriptor(int fileDescriptor, const QString& path)
{
    return std::shared_ptr<PcSpeakerToneSink>(new PcSpeakerToneSink(fileDescriptor, path));
}

} // namespace Vl::Tavix3::UI
