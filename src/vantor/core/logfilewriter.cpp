#include "core/logfilewriter.h"

#include "core/crashrecord.h"
#include "core/lineappender.h"
#include "core/steadyclock.h"

#include <QDebug>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

namespace Vl::Tavix3::UI {

namespace {

// Lines of one file written with one open of it.
constexpr size_t kBatchLines = 256;

std::atomic<bool> s_answering { true };
std::atomic<int> s_answerMs { LogFileWriter::kAnswerMs };

struct Item
{
    enum class Kind { Line, Follow, Remove };
    Kind kind = Kind::Line;
    QString path;
    QString line;
    quint64 number = 0;
};

// Appends the lines to the file, each whole or not at all (a full disk refuses some), with one open.
void writeLines(const QString& path, const std::vector<Item>& batch)
{
    QFile file(path);
    if (!LineAppender::open(file))
        return;
    for (const Item& item : batch)
        LineAppender::append(file, item.line);
}

class Writer
{
public:
    static Writer& instance()
    {
        // Made once and never destroyed: threads may log while the process ends.
        static Writer* writer = new Writer;
        return *writer;
    }

    bool isOwnThread()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::this_thread::get_id() == m_thread;
    }

    struct Outcome
    {
        LogFileWriter::Report report;
        bool handled = false; // the item was handled (a file removed) while the caller waited
    };
    Outcome hand(Item item);

private:
    Writer()
    {
        std::thread([this]() { run(); }).detach();
    }

    void run();
    std::vector<Item> takeBatch();
    // With the mutex held.
    LogFileWriter::Report takeReport() { return std::exchange(m_report, LogFileWriter::Report()); }

    std::mutex m_mutex;
    std::condition_variable m_work; // items came
    std::condition_variable m_done; // an item was handled
    std::deque<Item> m_queue;
    std::thread::id m_thread;
    quint64 m_handed = 0;
    quint64 m_handled = 0;
    quint64 m_removed = 0; // the last remove that removed its file
    qint64 m_progressMs = 0; // when the writer last began or ended a batch
    qint64 m_dropped = 0; // lines that found no room while the file did not answer
    QString m_stalledPath;
    LogFileWriter::Report m_report; // an answer again, for the next caller to log
};

std::vector<Item> Writer::takeBatch()
{
    std::vector<Item> batch { std::move(m_queue.front()) };
    m_queue.pop_front();
    while (batch.front().kind == Item::Kind::Line && !m_queue.empty() && batch.size() < kBatchLines
        && m_queue.front().kind == Item::Kind::Line && m_queue.front().path == batch.front().path) {
        batch.push_back(std::move(m_queue.front()));
        m_queue.pop_front();
    }
    return batch;
}

void Writer::run()
{
    pthread_setname_np(pthread_self(), "Log file writer");
    std::unique_lock<std::mutex> lock(m_mutex);
    m_thread = std::this_thread::get_id();
    for (;;) {
        m_work.wait(lock, [this]() { return !m_queue.empty(); });
        const std::vector<Item> batch = takeBatch();
        m_progressMs = SteadyClock::nowMs();
        lock.unlock();

        const Item& first = batch.front();
        bool removed = false;
        switch (first.kind) {
        case Item::Kind::Line:
            writeLines(first.path, batch);
            CrashRecord::followLogFile(first.path);
            break;
        case Item::Kind::Follow:
            CrashRecord::followLogFile(first.path);
            break;
        case Item::Kind::Remove:
            removed = QFile::remove(first.path);
            break;
        }

        lock.lock();
        m_handled = batch.back().number;
        m_progressMs = SteadyClock::nowMs();
        if (removed)
            m_removed = first.number;
        // Answering again once the lines that waited are in the file.
        if (!s_answering && m_queue.empty()) {
            s_answering = true;
            QString text
                = QStringLiteral("Diagnostic log %1 answers again; the lines that waited are in it").arg(m_stalledPath);
            if (m_dropped > 0)
                text += QStringLiteral(", but for %1 that found no room while it did not answer").arg(m_dropped);
            m_report = { LogFileWriter::Report::AnswersAgain, text };
            m_dropped = 0;
        }
        m_done.notify_all();
    }
}

Writer::Outcome Writer::hand(Item item)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    Outcome outcome;
    // What the writer's own thread logs (Qt's warnings about the file it writes) would feed the writer
    // for ever: it reaches the console only.
    if (std::this_thread::get_id() == m_thread)
        return outcome;
    // A file that does not answer is not removed later, under lines written meanwhile.
    if (!s_answering && item.kind == Item::Kind::Remove) {
        outcome.report = takeReport();
        return outcome;
    }
    if (m_queue.size() >= size_t(LogFileWriter::kMaxLines)) {
        ++m_dropped;
        outcome.report = takeReport();
        return outcome;
    }
    const quint64 number = item.number = ++m_handed;
    const Item::Kind kind = item.kind;
    const QString path = item.path;
    m_queue.push_back(std::move(item));
    m_work.notify_one();
    outcome.report = takeReport();
    if (!s_answering)
        return outcome;

    // Waits while the writer gets on: a write that takes longer than the answer time, or a writer
    // that does not start, is not waited for.
    const qint64 handedMs = SteadyClock::nowMs();
    while (m_handled < number && s_answering) {
        const qint64 leftMs = std::max(handedMs, m_progressMs) + s_answerMs.load() - SteadyClock::nowMs();
        if (leftMs <= 0) {
            s_answering = false;
            m_stalledPath = path;
            outcome.report = { LogFileWriter::Report::Stalled,
                QStringLiteral("Diagnostic log %1 does not answer within %2 ms: its lines wait in memory and are "
                               "written once it answers")
                    .arg(path)
                    .arg(s_answerMs.load()) };
            return outcome;
        }
        m_done.wait_for(lock, std::chrono::milliseconds(leftMs));
    }
    outcome.handled = m_handled >= number && (kind != Item::Kind::Remove || m_removed == number);
    return outcome;
}

} // namespace

LogFileWriter::Report LogFileWriter::append(const QString& path, const QString& line)
{
    Item item;
    item.kind = line.isEmpty() ? Item::Kind::Follow : Item::Kind::Line;
    item.path = path;
    item.line = line;
    return Writer::instance().hand(std::move(item)).report;
}

bool LogFileWriter::remove(const QString& path)
{
    Item item;
    item.kind = Item::Kind::Remove;
    item.path = path;
    const Writer::Outcome outcome = Writer::instance().hand(std::move(item));
    logReport(outcome.report);
    return outcome.handled;
}

void LogFileWriter::logReport(const Report& report)
{
    if (report.kind == Report::Stalled)
        qWarning().noquote() << report.text;
    else if (report.kind == Report::AnswersAgain)
        qInfo().noquote() << report.text;
}

bool LogFileWriter::isOwnThread() { return Writer::instance().isOwnThread(); }

bool LogFileWriter::isAnswering() { return s_answering.load(); }

void LogFileWriter::setAnswerMs(int ms) { s_answerMs = ms; }

} // namespace Vl::Tavix3::UI
