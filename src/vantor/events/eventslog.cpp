#include "events/eventslog.h"

#include "core/exceptionhandler.h"
#include "core/lineappender.h"
#include "core/stallguard.h"
#include "core/steadyclock.h"
#include "core/utils.h"
#include "events/eventslogexport.h"
#include "time/datetime.h"

#include <QDeadlineTimer>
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
#include <optional>
#include <utility>

namespace Vl::Tavix3::UI {

namespace {
const QString kFilePattern = QStringLiteral("Events_*.log");

QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
} // namespace

// A pool of the writers' own, never deleted: a writer that waits on a folder that does not answer
// keeps its thread until the folder answers, and the end of the program waits for the jobs of the
// process-wide pool without a limit (QCoreApplication's destructor), but not for these.
QThreadPool* EventsLog::writerPool()
{
    static QThreadPool* const pool = new QThreadPool;
    return pool;
}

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

    QMutex handlerMutex; // failingChanged, which is called with it held
    std::function<void()> failingChanged;

    QMutex queueMutex; // what follows; taken after fileMutex
    QWaitCondition idle;
    QStringList pending;
    QStringList writing; // taken by the writer and not yet in the file
    bool writerActive = false;
    QTimer* retryTimer = nullptr; // the log's own, started through its thread's event loop
    QTimer* stallTimer = nullptr; // the same, looking after a writer at work
    // Work for the writer before the next lines: this run's file to open (folder, file name), and a
    // removal of every log. The writer does it, since the folder may not answer.
    std::optional<std::pair<QString, QString>> reopen;
    bool removeRequested = false;
    bool closeRequested = false; // the log goes away: the file is closed once no line waits
    quint64 removalsAsked = 0;
    quint64 removalsDone = 0;
    QString chosenFileName; // the file open() chose, readable while the writer waits on the folder
    // Since when the writer has been at its work (the folder, or the file's lock, held it); -1 while
    // it is not at work.
    qint64 busySinceMs = -1;
    // The writer has waited on the folder longer than the folder's time: told once, until it is done.
    std::atomic<bool> stalled { false };

    bool openFile() { return LineAppender::open(file); }

    void notifyFailingChanged()
    {
        QMutexLocker locker(&handlerMutex);
        if (failingChanged)
            failingChanged();
    }

    // Waits until the writer has handed every line queued so far to the file or back to pending.
    void waitIdle()
    {
        QMutexLocker locker(&queueMutex);
        while (writerActive)
            idle.wait(&queueMutex);
    }

    // The same, at most timeoutMs; false when the writer is still at work then.
    bool waitIdle(int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        QMutexLocker locker(&queueMutex);
        while (writerActive) {
            if (!idle.wait(&queueMutex, deadline))
                return !writerActive;
        }
        return true;
    }

    // waitIdle for at most the folder's time; a writer still at work then is told of as stalled.
    bool waitIdleOrReportStall()
    {
        if (waitIdle(StallGuard::timeoutMs()))
            return true;
        reportStall();
        return false;
    }

    bool nothingWaits()
    {
        QMutexLocker locker(&queueMutex);
        return pending.isEmpty();
    }

    // With queueMutex held: whether the writer has been at its work for longer than the folder's time.
    bool writerOverdue() const
    {
        return writerActive && busySinceMs >= 0 && SteadyClock::nowMs() - busySinceMs >= StallGuard::timeoutMs();
    }

    // The folder does not answer the writer: said once, until the writer is done with it. The
    // lines wait meanwhile and go on waiting, in memory, for it.
    void reportStall()
    {
        QString name;
        {
            QMutexLocker locker(&queueMutex);
            if (stalled)
                return;
            stalled = true;
            name = chosenFileName;
        }
        notifyFailingChanged();
        qWarning().noquote() << QStringLiteral(
            "Events log not written: %1 does not answer within %2 ms; the events wait and are "
            "written as soon as it answers")
                                    .arg(name)
                                    .arg(StallGuard::timeoutMs());
        if (!failing)
            tellCannotBeWritten();
    }

    // With fileMutex held, by the writer once it is done: the folder answered again.
    void stallEnded()
    {
        notifyFailingChanged();
        if (!failing)
            tellWrittenAgain();
    }

    // With fileMutex held: the file cannot be opened or written. Said once, when it begins; the
    // screens show it for as long as it lasts (failingChanged).
    void fail(const QString& what, const QString& reason)
    {
        if (failing)
            return;
        failing = true;
        notifyFailingChanged();
        qWarning().noquote() << QStringLiteral("%1: %2 (%3); the events wait and are written as soon as it takes them")
                                    .arg(what, fileName, reason);
        // A folder that did not answer has been told already.
        if (!stalled)
            tellCannotBeWritten();
    }

    // With fileMutex held: the lines that waited are in the file. Said once, when the failure ends.
    void recover()
    {
        failing = false;
        stalled = false; // a folder that did not answer is told of with it
        notifyFailingChanged();
        tellWrittenAgain();
    }

    static void tellCannotBeWritten()
    {
        Utils::showTranslatedInfoMessage("Vl::Tavix3::UI::EventsLog",
            QT_TRANSLATE_NOOP("Vl::Tavix3::UI::EventsLog", "Events log cannot be written"), 10000, Utils::kErrorColor);
    }

    // With fileMutex held.
    void tellWrittenAgain() const
    {
        qInfo().noquote()
            << QStringLiteral("Events log written again: %1; the events that waited are in it").arg(fileName);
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

    // With fileMutex held: this run's file is the one named, opened afresh with its header.
    void reopenFile(const QString& newFolder, const QString& newFileName)
    {
        folder = newFolder;
        fileName = newFileName;
        if (file.isOpen())
            file.close();
        file.setFileName(fileName);
        openWithHeader(QStringLiteral("Events log not opened"));
    }

    // With fileMutex held: every events log removed, and this run's file started again with its header.
    void removeFiles()
    {
        file.close();
        const QDir dir(folder);
        const QStringList names = dir.entryList(QStringList { kFilePattern }, QDir::Files);
        for (const QString& name : names) {
            if (!QFile::remove(dir.filePath(name)))
                qWarning() << "Events log not removed:" << dir.filePath(name);
        }
        if (!fileName.isEmpty())
            openWithHeader(QStringLiteral("Events log not reopened"));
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
            QMutexLocker locker(&queueMutex);
            if (!writing.isEmpty())
                writing.removeFirst();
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
    // The retry writes on the writers' pool, as every other write: the timer's thread never waits
    // for the disk.
    std::shared_ptr<State> state = m_state;
    QObject::connect(&m_retryTimer, &QTimer::timeout, &m_retryTimer, [state]() { wakeWriter(state); });
    m_state->retryTimer = &m_retryTimer;
    m_stallTimer.setSingleShot(true);
    QTimer* stallTimer = &m_stallTimer;
    QObject::connect(
        stallTimer, &QTimer::timeout, stallTimer, [state, stallTimer]() { lookAfterWriter(state, stallTimer); });
    m_state->stallTimer = &m_stallTimer;
}

EventsLog::~EventsLog()
{
    {
        QMutexLocker locker(&m_state->queueMutex);
        m_state->retryTimer = nullptr;
        m_state->stallTimer = nullptr;
        m_state->closeRequested = true;
    }
    // A last try for the lines that wait, and the file's close, by the writer as every write (closing
    // a file waits for its folder too): a folder that does not answer is waited for at most its time,
    // and the writer is then left to close the file once the folder answers. What is not in the file
    // by then goes to the diagnostic log, the lines the writer still holds as well.
    wakeWriter(m_state);
    const bool done = m_state->waitIdle(StallGuard::timeoutMs());
    QStringList unwritten;
    QString name;
    {
        QMutexLocker locker(&m_state->queueMutex);
        if (!done)
            unwritten = m_state->writing;
        unwritten.append(m_state->pending);
        m_state->pending.clear();
        name = m_state->chosenFileName;
    }
    if (!done)
        qWarning().noquote() << QStringLiteral(
            "Events log not closed: %1 does not answer within %2 ms; it is closed once it answers")
                                    .arg(name)
                                    .arg(StallGuard::timeoutMs());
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
    const QString name
        = QStringLiteral("%1/Events_%2.log").arg(folder, startTime.toString(QStringLiteral("yyyy-MM-dd_hh.mm.ss")));
    // The lines handed over before go to the file they were meant for. The file is opened by the
    // writer: the caller waits for it at most the folder's time, once.
    const bool idleBefore = m_state->waitIdle(StallGuard::timeoutMs());
    {
        QMutexLocker locker(&m_state->queueMutex);
        m_state->chosenFileName = name;
        m_state->reopen = std::make_pair(folder, name);
    }
    wakeWriter(m_state);
    if (!idleBefore)
        m_state->reportStall();
    else
        m_state->waitIdleOrReportStall();
}

void EventsLog::setFailingHandler(std::function<void()> handler)
{
    QMutexLocker locker(&m_state->handlerMutex);
    m_state->failingChanged = std::move(handler);
}

bool EventsLog::isFailing() const { return m_state->failing || m_state->stalled; }

QString EventsLog::fileName() const
{
    QMutexLocker locker(&m_state->queueMutex);
    return m_state->chosenFileName;
}

void EventsLog::append(const EntityPtr<Event>& event)
{
    if (!event)
        return;
    try {
        // The line is made here, on the caller's thread, where the event may be read safely.
        const QString line = recordLine(*event);
        bool start = false;
        bool overdue = false;
        {
            QMutexLocker locker(&m_state->queueMutex);
            m_state->pending.append(line);
            if (!m_state->writerActive) {
                m_state->writerActive = true;
                start = true;
            } else {
                // A writer held up by the folder: the operator hears of it with the next event.
                overdue = m_state->writerOverdue() && !m_state->stalled;
            }
        }
        if (start)
            startWriter(m_state);
        if (overdue)
            m_state->reportStall();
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
        {
            QMutexLocker locker(&state->queueMutex);
            state->busySinceMs = SteadyClock::nowMs();
        }
        QMutexLocker fileLocker(&state->fileMutex);
        std::optional<std::pair<QString, QString>> reopen;
        bool removal = false;
        quint64 removalNumber = 0;
        {
            QMutexLocker locker(&state->queueMutex);
            reopen = std::exchange(state->reopen, std::nullopt);
            removal = std::exchange(state->removeRequested, false);
            removalNumber = state->removalsAsked;
        }
        try {
            if (reopen)
                state->reopenFile(reopen->first, reopen->second);
            if (removal)
                state->removeFiles();
        } catch (const std::exception& e) {
            VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::EventsLog::writeQueued");
        }
        QStringList lines;
        bool wasStalled = false;
        bool closing = false;
        {
            QMutexLocker locker(&state->queueMutex);
            if (removal)
                state->removalsDone = removalNumber;
            if (state->reopen || state->removeRequested)
                continue;
            if (!state->pending.isEmpty()) {
                lines.swap(state->pending);
                state->writing = lines;
            } else if (std::exchange(state->closeRequested, false)) {
                closing = true;
            } else {
                state->writerActive = false;
                state->busySinceMs = -1;
                wasStalled = state->stalled.exchange(false);
                state->idle.wakeAll();
            }
        }
        if (closing) {
            // With the file held, as every other use of it.
            state->file.close();
            continue;
        }
        if (lines.isEmpty()) {
            if (wasStalled)
                state->stallEnded();
            return;
        }
        int written = lines.size();
        try {
            // No file was ever chosen: there is nowhere to write to.
            if (!state->fileName.isEmpty())
                written = state->writeLines(lines);
        } catch (const std::exception& e) {
            VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::EventsLog::writeQueued");
        }
        {
            QMutexLocker locker(&state->queueMutex);
            state->writing.clear();
        }
        if (written < lines.size()) {
            {
                QMutexLocker locker(&state->queueMutex);
                lines = lines.mid(written);
                lines.append(state->pending);
                state->pending.swap(lines);
                if (state->retryTimer)
                    QMetaObject::invokeMethod(state->retryTimer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
                state->writerActive = false;
                state->busySinceMs = -1;
                wasStalled = state->stalled.exchange(false);
                state->idle.wakeAll();
            }
            // The folder answered, with a failure the log has told.
            if (wasStalled)
                state->notifyFailingChanged();
            return;
        }
    }
}

void EventsLog::retry()
{
    if (takeWriter(m_state))
        writeQueued(m_state);
}

void EventsLog::startWriter(const std::shared_ptr<State>& state)
{
    writerPool()->start([state]() { writeQueued(state); });
    // The writer may wait on the folder with no event after it to notice: the log looks after it.
    QMutexLocker locker(&state->queueMutex);
    if (QTimer* timer = state->stallTimer) {
        QMetaObject::invokeMethod(
            timer, [timer]() { timer->start(StallGuard::timeoutMs()); }, Qt::QueuedConnection);
    }
}

// On the log's thread: a writer at work for longer than the folder's time is told of while it
// waits, as an open that waits that long; one still at work within it is looked at again when that
// time would be up.
void EventsLog::lookAfterWriter(const std::shared_ptr<State>& state, QTimer* timer)
{
    qint64 remainingMs = -1;
    {
        QMutexLocker locker(&state->queueMutex);
        if (!state->writerActive || state->busySinceMs < 0 || state->stalled)
            return;
        remainingMs = StallGuard::timeoutMs() - (SteadyClock::nowMs() - state->busySinceMs);
    }
    if (remainingMs > 0)
        timer->start(int(remainingMs));
    else
        state->reportStall();
}

void EventsLog::wakeWriter(const std::shared_ptr<State>& state)
{
    if (takeWriter(state))
        startWriter(state);
}

bool EventsLog::takeWriter(const std::shared_ptr<State>& state)
{
    QMutexLocker locker(&state->queueMutex);
    if (state->writerActive
        || (state->pending.isEmpty() && !state->reopen && !state->removeRequested && !state->closeRequested))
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

bool EventsLog::removeAll()
{
    // The lines handed over before go into the file first, and are removed with it. The writer
    // removes the files, the caller waiting for it at most the folder's time, once: a folder that
    // does not answer before has nothing removed; one that stops answering during the removal has
    // it finished once it answers.
    if (!m_state->waitIdleOrReportStall())
        return false;
    quint64 number = 0;
    {
        QMutexLocker locker(&m_state->queueMutex);
        number = ++m_state->removalsAsked;
        m_state->removeRequested = true;
    }
    wakeWriter(m_state);
    if (!m_state->waitIdleOrReportStall())
        return false;
    QMutexLocker locker(&m_state->queueMutex);
    return m_state->removalsDone >= number;
}

} // namespace Vl::Tavix3::UI
