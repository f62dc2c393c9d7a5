#pragma once

#include "events/event.h"

#include <QDateTime>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QThreadPool;

namespace Vl::Tavix3::UI {

class EventsLogExport;

// The events log: one semicolon-separated file per run, "Events_" + the start time, in the
// application-data folder. Records are written by one ordered writer on the writers' thread pool,
// in the order they were handed over, so that the caller never waits for the disk.
//
// A file that cannot be opened (a folder that cannot be written) or that takes no more lines (a
// full disk) loses nothing: each line is written whole or not at all, the lines not written wait,
// in order, and are written (after the header the file may lack) as soon as the file takes them,
// which is tried again, by the writer, with every new line and every kRetryMs. The log and
// the info bar say so once when the file begins to fail, and again when the lines that waited are
// written; in between the screens show that it fails (isFailing). An export puts the lines that
// wait into the copy of this run's file; lines that still wait when the log goes away are written
// to the diagnostic log instead.
//
// The file is only ever touched by the writer (an open, a removal, the lines, the close), so a
// folder that does not answer (a data folder on a network mount whose server went away) holds only
// the writer: open(), removeAll() and the end of the log wait for it at most the folder's time
// (StallGuard::timeoutMs()), and the log and the info bar say once that the events log cannot be
// written when the writer has waited on the folder that long, and again when it is done. The end of
// the log leaves the file's close to a writer still waiting then, whose thread (see writerPool())
// holds nobody, not even the end of the program.
class EventsLog
{
public:
    static constexpr char kSeparator = ';';
    static constexpr int kRetryMs = 5000;

    EventsLog();
    // Writes what is still queued and closes the file before the log goes away, waiting for the
    // writer at most the folder's time.
    ~EventsLog();
    EventsLog(const EventsLog&) = delete;
    EventsLog& operator=(const EventsLog&) = delete;

    // Called on any thread whenever the file begins or stops failing; set before open().
    void setFailingHandler(std::function<void()> handler);
    // The file cannot be opened or takes no more lines; the lines wait in memory until it does.
    bool isFailing() const;

    // Names this run's file after startTime, opens it for appending and writes the header line.
    void open(const QString& folder, const QDateTime& startTime);
    // The file open() named.
    QString fileName() const;
    static QString headerLine();
    // The line of one event, fields in the header's order.
    static QString recordLine(const Event& event);

    // Queues the event's line, taken as the event is now; never blocks the caller on file I/O.
    void append(const EntityPtr<Event>& event);
    // An export of every events log to folder (a path or a "file:" URL), the copy of this run's
    // file with the lines that wait for it, to run on any thread: it takes the logs as they stand
    // when it runs and holds the log only for that moment. It may outlive the log.
    std::shared_ptr<EventsLogExport> exportJob(const QString& folder) const;
    // Runs such an export on the calling thread; true when every copy succeeded and holds them.
    bool exportTo(const QString& folder);
    // Removes every events log and starts this run's file again with its header; false when the
    // folder did not answer in time.
    bool removeAll();
    // Blocks until every line queued so far is in the file or waits for the file to take it.
    void waitForWritten();
    // Writes the lines that wait, on the calling thread, when the file takes them now; the retry
    // timer calls it.
    void retry();

    // for unit testing
    void setRetryInterval(int ms);
    // The threads the writers run on.
    static QThreadPool* writerPool();

private:
    struct State;
    // Makes the caller the one writer, when none runs and lines wait.
    static bool takeWriter(const std::shared_ptr<State>& state);
    static void startWriter(const std::shared_ptr<State>& state);
    // Starts the writer when work waits and none runs.
    static void wakeWriter(const std::shared_ptr<State>& state);
    static void writeQueued(const std::shared_ptr<State>& state);
    static void lookAfterWriter(const std::shared_ptr<State>& state, QTimer* timer);

    // Shared with the writer job, which may outlive a call that queued it.
    std::shared_ptr<State> m_state;
    QTimer m_retryTimer;
    QTimer m_stallTimer;
};

} // namespace Vl::Tavix3::UI
