#include "events/eventslog.h"

#include "core/exceptionhandler.h"
#include "events/eventslogexport.h"
#include "core/lineappender.h"
#include "core/utils.h"
#include "time/datetime.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>
#include <functional>

namespace Vl::Tavix3::UI {

namespace {
const QString kFilePattern = QStringLiteral("Events_*.log");

QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
} // namespace

struct EventsLog::State
{
    // The file; held while it is written, while a delete has it closed, and while an export takes
    // the logs as they stand.
    QMutex fileMutex;
    QString folder;
    QString fileName;
    QFile file;
    bool headerWritten = false; // this run's file has its header line
    // The file cannot be opened or takes no more lines: the lines wait in pending. Written with
    // fileMutex held, read from any thread.
    std::atomic<bool> failing { false };
    std::function<void()> failingChanged; // set before the file is first opened

    QMutex queueMutex; // the lines below, the writer flag and the retry timer; taken after fileMutex
    QWaitCondition idle;
    QStringList pending;
    bool writerActive = false;
    QTimer* retryTimer = nullptr; // the log's own, started through its thread's event loop

    bool openFile() { return LineAppender::open(file); }

    // Waits until the writer has handed every line queued so far to the file or back to pending.
    void waitIdle()
    {
        QMutexLocker locker(&queueMutex);
        while (writerActive)
            idle.wait(&queueMutex);
    }

    bool nothingWaits()
    {
        QMutexLocker locker(&queueMutex);
        return pending.isEmpty();
    }

    // With fileMutex held: the file cannot be opened or written. Said once, when it begins; the
    // screens show it for as long as it lasts (failingChanged).
    void fail(const QString& what, const QString& reason)
    {
        if (failing)
            return;
        failing = true;
        if (failingChanged)
            failingChanged();
        qWarning().noquote() << QStringLiteral("%1: %2 (%3); the events wait and are written as soon as it takes them")
                                    .arg(what, fileName, reason);
        Utils::showTranslatedInfoMessage("Vl::Tavix3::UI::EventsLog",
            QT_TRANSLATE_NOOP("Vl::Tavix3::UI::EventsLog", "Events log cannot be written"), 10000,
            Utils::kErrorColor);
    }

    // With fileMutex held: the lines that waited are in the file. Said once, when the failure ends.
    void recover()
    {
        failing = false;
        if (failingChanged)
            failingChanged();
        qInfo().noquote() << QStringLiteral("Events log written again: %1; the events that waited are in it").arg(fileName);
        Utils::showTranslatedInfoMessage("Vl::Tavix3::UI::EventsLog",
            QT_TRANSLATE_NOOP("Vl::Tavix3::UI::EventsLog", "Events log written again"), 10000, Utils::kDoneColor);
    }

    // With fileMutex held: the header, unless this run's file has it; false when it is not written.
    bool writeHeader(const QString& failure)
    {
        if (headerWritten)
            return true;
        QString reason;
        if (!LineAppender::append(file, EventsLog::headerLine(), &reason)) {
            fail(failure, reason);
            return false;
        }
        headerWritten = true;
        return true;
    }

    // With fileMutex held: opens this run's file afresh and writes its header; failure names the
    // step in the log when the file cannot be opened. A file that failed before and now has its
    // header, with no line waiting for it, is written again.
    void openWithHeader(const QString& failure)
    {
        headerWritten = false;
        if (!openFile()) {
            fail(failure, file.errorString());
            return;
        }
        if (writeHeader(failure) && failing && nothingWaits())
            recover();
    }

    // With fileMutex held: the logs as they stand, for an export.
    EventsLogExport::Snapshot snapshot()
    {
        EventsLogExport::Snapshot logs;
        logs.folder = folder;
        if (!folder.isEmpty())
            logs.names = QDir(folder).entryList(QStringList { kFilePattern }, QDir::Files);
        if (fileName.isEmpty())
            return logs;
        logs.runName = QFileInfo(fileName).fileName();
        {
            QMutexLocker locker(&queueMutex);
            logs.waiting = pending;
        }
        if (!headerWritten)
            logs.missingHeader = EventsLog::headerLine();
        // Opened here, so that the export reads this file even when a delete replaces it meanwhile.
        if (logs.names.contains(logs.runName)) {
            auto run = std::make_shared<QFile>(fileName);
            if (run->open(QIODevice::ReadOnly)) {
                logs.runBytes = run->size();
                logs.runFile = run;
            }
        }
        return logs;
    }

    // With fileMutex held: writes the lines in order, each whole, opening the file (and writing
    // the header it lacks) when it is closed. Returns how many of them are in the file: the
    // first one the file does not take ends the write.
    int writeLines(const QStringList& lines)
    {
        const QString failure = QStringLiteral("Events log not written");
        if (!file.isOpen() && !openFile()) {
            fail(failure, file.errorString());
            return 0;
        }
        if (!writeHeader(failure))
            return 0;
        int written = 0;
        QString reason;
        for (const QString& line : lines) {
            if (!LineAppender::append(file, line, &reason)) {
                fail(failure, reason);
                return written;
            }
            ++written;
        }
        if (failing)
            recover();
        return written;
    }
};

EventsLog::EventsLog()
    : m_state(std::make_shared<State>())
{
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(kRetryMs);
    // The retry writes on the thread pool, as every other write: the timer's thread never waits
    // for the disk.
    std::shared_ptr<State> state = m_state;
    QObject::connect(&m_retryTimer, &QTimer::timeout, &m_retryTimer, [state]() {
        if (takeWriter(state))
            QThreadPool::globalInstance()->start([state]() { writeQueued(state); });
    });
    m_state->retryTimer = &m_retryTimer;
}

EventsLog::~EventsLog()
{
    {
        QMutexLocker locker(&m_state->queueMutex);
        m_state->retryTimer = nullptr;
    }
    waitForWritten();
    // A last try for the lines that wait; what still cannot be written goes to the diagnostic log.
    retry();
    QStringList unwritten;
    {
        QMutexLocker locker(&m_state->queueMutex);
        unwritten.swap(m_state->pending);
    }
    for (const QString& line : qAsConst(unwritten))
        qWarning().noquote() << QStringLiteral("Events log line not written: %1").arg(line);
}

QString EventsLog::headerLine()
{
    return QStringList { QStringLiteral("Id"), QStringLiteral("BibNumber"), QStringLiteral("PhysicalChannel"),
        QStringLiteral("Time"), QStringLiteral("Date"), QStringLiteral("IsAuto"), QStringLiteral("IsSkipped"),
        QStringLiteral("IsScartIn") }
        .join(QLatin1Char(kSeparator));
}

QString EventsLog::recordLine(const Event& event)
{
    return QStringList { event.id, QString::number(event.bibNumber.value_or(0)), QString::number(event.physicalChannel),
        DateTime::displayTime(event.ticks), DateTime::displayDate(event.ticks), flag(event.isAuto),
        flag(event.isSkipped), flag(event.isScartIn) }
        .join(QLatin1Char(kSeparator));
}

void EventsLog::open(const QString& folder, const QDateTime& startTime)
{
    waitForWritten();
    QMutexLocker locker(&m_state->fileMutex);
    m_state->folder = folder;
    m_state->fileName
        = QStringLiteral("%1/Events_%2.log").arg(folder, startTime.toString(QStringLiteral("yyyy-MM-dd_hh.mm.ss")));
    if (m_state->file.isOpen())
        m_state->file.close();
    m_state->file.setFileName(m_state->fileName);
    m_state->openWithHeader(QStringLiteral("Events log not opened"));
}

void EventsLog::setFailingHandler(std::function<void()> handler)
{
    QMutexLocker locker(&m_state->fileMutex);
    m_state->failingChanged = std::move(handler);
}

bool EventsLog::isFailing() const { return m_state->failing; }

QString EventsLog::fileName() const
{
    QMutexLocker locker(&m_state->fileMutex);
    return m_state->fileName;
}

void EventsLog::append(const EntityPtr<Event>& event)
{
    if (!event)
        return;
    try {
        // The line is made here, on the caller's thread, where the event may be read safely.
        const QString line = recordLine(*event);
        bool startWriter = false;
        {
            QMutexLocker locker(&m_state->queueMutex);
            m_state->pending.append(line);
            if (!m_state->writerActive) {
                m_state->writerActive = true;
                startWriter = true;
            }
        }
        if (startWriter) {
            std::shared_ptr<State> state = m_state;
            QThreadPool::globalInstance()->start([state]() { writeQueued(state); });
        }
    } catch (const std::exception& e) {
        VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::EventsLog::append");
    }
}

// The one writer: takes the queued lines in order until none is left. Only one runs at a
// time (writerActive), which keeps the lines in the order of the calls. Lines the file does not
// take go back in front of the queue, to wait for the next line or the retry timer. The lines
// are taken with the file held, so that whoever holds the file finds every line not yet in it
// in the queue.
void EventsLog::writeQueued(const std::shared_ptr<State>& state)
{
    for (;;) {
        QMutexLocker fileLocker(&state->fileMutex);
        QStringList lines;
        {
            QMutexLocker locker(&state->queueMutex);
            if (state->pending.isEmpty()) {
                state->writerActive = false;
                state->idle.wakeAll();
                return;
            }
            lines.swap(state->pending);
        }
        int written = lines.size();
        try {
            // No file was ever chosen: there is nowhere to write to.
            if (!state->fileName.isEmpty())
                written = state->writeLines(lines);
        } catch (const std::exception& e) {
            VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::EventsLog::writeQueued");
        }
        if (written < lines.size()) {
            QMutexLocker locker(&state->queueMutex);
            lines = lines.mid(written);
            lines.append(state->pending);
            state->pending.swap(lines);
            if (state->retryTimer)
                QMetaObject::invokeMethod(state->retryTimer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
            state->writerActive = false;
            state->idle.wakeAll();
            return;
        }
    }
}

void EventsLog::retry()
{
    if (takeWriter(m_state))
        writeQueued(m_state);
}

bool EventsLog::takeWriter(const std::shared_ptr<State>& state)
{
    QMutexLocker locker(&state->queueMutex);
    if (state->writerActive || state->pending.isEmpty())
        return false;
    state->writerActive = true;
    return true;
}

void EventsLog::setRetryInterval(int ms)
{
    m_retryTimer.setInterval(ms);
}

void EventsLog::waitForWritten()
{
    m_state->waitIdle();
}

std::shared_ptr<EventsLogExport> EventsLog::exportJob(const QString& folder) const
{
    std::shared_ptr<State> state = m_state;
    return std::make_shared<EventsLogExport>(folder, [state]() {
        // The lines queued before the export go into the file first, where the disk takes them.
        state->waitIdle();
        QMutexLocker locker(&state->fileMutex);
        return state->snapshot();
    });
}

bool EventsLog::exportTo(const QString& folder)
{
    return exportJob(folder)->run();
}

void EventsLog::removeAll()
{
    try {
        waitForWritten();
        QMutexLocker locker(&m_state->fileMutex);
        m_state->file.close();

        const QDir folder(m_state->folder);
        const QStringList names = folder.entryList(QStringList { kFilePattern }, QDir::Files);
        for (const QString& name : names) {
            if (!QFile::remove(folder.filePath(name)))
                qWarning() << "Events log not removed:" << folder.filePath(name);
        }

        if (!m_state->fileName.isEmpty())
            m_state->openWithHeader(QStringLiteral("Events log not reopened"));
    } catch (const std::exception& e) {
        VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::EventsLog::removeAll");
    }
}

} // namespace Vl::Tavix3::UI
