#pragma once

#include <QString>

namespace Vl::Tavix3::UI {

// Writes the diagnostic log file from a thread of its own ("Log file writer"), so that a file that
// does not answer (a data folder on a network mount whose server went away, a disk that hangs) holds
// no thread that logs for long. While the file answers, a thread that hands a line over waits until
// the line is in the file, as if it had written it itself. A write that takes longer than the answer
// time leaves the file counted as not answering: from then on nobody waits for it, and its lines wait
// in memory, in their order, until it answers again (at most kMaxLines; further lines are dropped and
// counted). The writer also keeps the fatal-signal handlers' descriptor on the file
// (CrashRecord::followLogFile), and removes the file when asked.
class LogFileWriter
{
public:
    static constexpr int kAnswerMs = 500;
    static constexpr int kMaxLines = 10000;

    // What the caller is to log about the file, once it holds no lock of the log any more.
    struct Report
    {
        enum Kind { None, Stalled, AnswersAgain };
        Kind kind = None;
        QString text;
    };

    // Appends the line and a line end to the file at path, then lets the signal handlers' descriptor
    // follow the file; an empty line only does the latter. Reports that the file stopped answering
    // (this call gave up waiting for it) or that it answers again. What the writer's own thread logs
    // (Qt's warnings about the file) is not written to the file.
    static Report append(const QString& path, const QString& line);
    // Removes the file; false when it was not removed, or did not answer in time. A file that does
    // not answer is left as it is.
    static bool remove(const QString& path);
    // Logs the report (by a caller that holds no lock of the log).
    static void logReport(const Report& report);
    // No write has taken longer than the answer time without the lines that waited behind it having
    // been written since. Async-signal-safe.
    static bool isAnswering();

    // The calling thread is the writer's own: what it logs (Qt's warnings about the file it writes)
    // must not wait for the file, nor for a thread that waits for the writer.
    static bool isOwnThread();

    // for unit testing
    static void setAnswerMs(int ms);
};

} // namespace Vl::Tavix3::UI
