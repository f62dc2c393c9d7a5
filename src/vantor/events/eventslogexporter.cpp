#include "events/eventslogexporter.h"

#include "core/signalstack.h"
#include "events/eventslog.h"
#include "events/eventslogexport.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace Vl::Tavix3::UI {

namespace {
// How long closing waits for an export under way before it leaves it to end on its own.
constexpr unsigned long kCloseWaitMs = 2000;
} // namespace

// An export that ends reports here only while this object exists: the pointer is cleared, under
// the mutex, before it goes.
struct EventsLogExporter::Link
{
    QMutex mutex;
    EventsLogExporter* exporter = nullptr;
};

EventsLogExporter::EventsLogExporter(EventsLog& log, QObject* parent)
    : QObject(parent)
    , m_log(log)
    , m_thread(new QThread)
    , m_worker(new QObject)
    , m_link(std::make_shared<Link>())
{
    m_link->exporter = this;
    m_thread->setObjectName(QStringLiteral("Events log export"));
    SignalStack::installOnStart(m_thread);
    m_worker->moveToThread(m_thread);
    m_thread->start();

    setStallTimeout(kStallMs);
    connect(&m_watchTimer, &QTimer::timeout, this, &EventsLogExporter::watch);
}

EventsLogExporter::~EventsLogExporter()
{
    {
        QMutexLocker locker(&m_link->mutex);
        m_link->exporter = nullptr;
    }
    for (const Watched& watched : qAsConst(m_watched))
        watched.job->cancel();
    m_thread->quit();
    if (m_thread->wait(kCloseWaitMs)) {
        delete m_worker;
        delete m_thread;
        return;
    }
    // Stuck in a file call on a stick that does not answer: the thread and its worker are left to
    // end with the process. The export holds nothing of this object or of the events log.
    qWarning() << "Export of the events logs still waits for its folder at the close; it is left to end on its own";
}

void EventsLogExporter::setStallTimeout(int ms)
{
    m_stallMs = std::max(0, ms);
    m_watchTimer.setInterval(std::clamp(m_stallMs / 4, 10, 1000));
}

void EventsLogExporter::start(const QString& folder)
{
    std::shared_ptr<EventsLogExport> job = m_log.exportJob(folder);
    Watched watched;
    watched.job = job;
    watched.progress = job->progress();
    watched.sinceProgress.start();
    m_watched.append(watched);
    if (!m_watchTimer.isActive())
        m_watchTimer.start();

    std::shared_ptr<Link> link = m_link;
    QMetaObject::invokeMethod(
        m_worker,
        [job, link]() {
            // An export reported as stalled while it waited behind another one does not begin.
            const bool copied = !job->isCancelled() && job->run();
            QMutexLocker locker(&link->mutex);
            if (EventsLogExporter* exporter = link->exporter)
                QMetaObject::invokeMethod(
                    exporter, [exporter, job, copied]() { exporter->ended(job, copied); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void EventsLogExporter::watch()
{
    for (int i = 0; i < m_watched.size();) {
        Watched& watched = m_watched[i];
        const quint64 progress = watched.job->progress();
        // The exports run one after the other: the time one waits behind another that makes
        // progress is no stall of its own.
        if (i > 0) {
            watched.sinceProgress.restart();
        } else if (progress != watched.progress) {
            watched.progress = progress;
            watched.sinceProgress.restart();
        } else if (watched.sinceProgress.elapsed() >= m_stallMs) {
            watched.job->cancel();
            qWarning().noquote() << QStringLiteral("Export of the events logs stalled: no progress for %1 ms; "
                                                   "cancelled, the earlier copies are kept")
                                        .arg(watched.sinceProgress.elapsed());
            m_watched.removeAt(i);
            emit finished(false);
            continue;
        }
        ++i;
    }
    if (m_watched.isEmpty())
        m_watchTimer.stop();
}

void EventsLogExporter::ended(const std::shared_ptr<EventsLogExport>& job, bool copied)
{
    const auto found = std::find_if(
        m_watched.begin(), m_watched.end(), [&job](const Watched& watched) { return watched.job == job; });
    if (found == m_watched.end()) {
        qDebug() << "Export of the events logs reported as stalled has ended; copied:" << copied;
        return;
    }
    m_watched.erase(found);
    if (m_watched.isEmpty())
        m_watchTimer.stop();
    emit finished(copied);
}

} // namespace Vl::Tavix3::UI
