#include "device/soundcardthread.h"

#include "core/signalstack.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <atomic>

namespace Vl::Tavix3::UI {

namespace {

QBasicMutex s_mutex;
QThread* s_thread = nullptr; // under s_mutex
std::atomic<int> s_closing { 0 };

// At the application's end. A thread that does not end in time is left running (its object is
// never deleted), and the process ends without it.
void endThread()
{
    QThread* thread = nullptr;
    {
        QMutexLocker locker(&s_mutex);
        thread = s_thread;
        s_thread = nullptr;
    }
    if (!thread)
        return;
    thread->quit();
    const bool stillClosing = s_closing.load() > 0;
    if (thread->wait(stillClosing ? 0 : SoundCardThread::kStopWaitMs)) {
        delete thread;
        return;
    }
    if (!stillClosing)
        qWarning().noquote() << "The tone output thread has not ended within" << SoundCardThread::kStopWaitMs
                             << "ms: it waits on the sound card; it is left to end on its own";
}

} // namespace

QThread* SoundCardThread::instance()
{
    QMutexLocker locker(&s_mutex);
    if (!s_thread) {
        s_thread = new QThread;
        s_thread->setObjectName(QStringLiteral("Tone output thread"));
        SignalStack::installOnStart(s_thread);
        s_thread->start();
        qAddPostRoutine(endThread);
    }
    return s_thread;
}

void SoundCardThread::closingBegins() { ++s_closing; }

void SoundCardThread::closingEnds() { --s_closing; }

int SoundCardThread::closingStreams() { return s_closing.load(); }

} // namespace Vl::Tavix3::UI
