#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QThread;

namespace Vl::Tavix3::UI {

class EventsLog;
class EventsLogExport;

// Runs the exports of the events log on a thread of its own ("Events log export"), one after the
// other, so that a USB stick that is slow or stalls never holds the thread that asks. Each export
// is watched: one that makes no progress for the stall time is reported as failed and cancelled
// (what it has not put in place by then stays out), even while it still waits in a file call.
class EventsLogExporter : public QObject
{
    Q_OBJECT

public:
    static constexpr int kStallMs = 10000;

    explicit EventsLogExporter(EventsLog& log, QObject* parent = nullptr);
    // Waits a moment for the export under way; one that stays stuck in a file call is left to end
    // on its own.
    ~EventsLogExporter() override;
    EventsLogExporter(const EventsLogExporter&) = delete;
    EventsLogExporter& operator=(const EventsLogExporter&) = delete;

    // Starts an export of every events log to folder; finished() tells how it ended.
    void start(const QString& folder);
    // Exports started whose outcome has not been told yet.
    int pending() const { return m_watched.size(); }

    // for unit testing
    void setStallTimeout(int ms);

signals:
    // copied: every log is in the folder, the copy of this run's file with its waiting lines.
    void finished(bool copied);

private:
    struct Watched
    {
        std::shared_ptr<EventsLogExport> job;
        quint64 progress = 0;
        QElapsedTimer sinceProgress;
    };
    struct Link;

    void watch();
    void ended(const std::shared_ptr<EventsLogExport>& job, bool copied);

    EventsLog& m_log;
    QThread* m_thread = nullptr;
    QObject* m_worker = nullptr; // lives on m_thread; the exports run in its event loop
    std::shared_ptr<Link> m_link; // how an export finds this object, while it exists
    QList<Watched> m_watched;
    QTimer m_watchTimer;
    int m_stallMs = kStallMs;
};

} // namespace Vl::Tavix3::UI
