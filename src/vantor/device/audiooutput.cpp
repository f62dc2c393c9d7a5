/*
 * Builds an AudioOutputThread on a new QThread when the object is made; the destructor stops and
 * deletes both through Utils::stopThread.
 */
#include "device/audiooutput.h"

#include "core/signalstack.h"
#include "core/utils.h"
#include "device/audiooutputthread.h"

#include <QThread>

namespace Vl::Tavix3::UI {

AudioOutput::AudioOutput(QMutex* sharedMutex, uint frequencyHz, uint durationMs, QObject* parent)
    : QObject(parent)
{
    auto* thread = new QThread();
    thread->setObjectName(QStringLiteral("AudioOutput thread %1 %2").arg(frequencyHz).arg(durationMs));
    SignalStack::installOnStart(thread);
    m_worker = new AudioOutputThread(sharedMutex, durationMs, frequencyHz);
    // A direct connection runs quitHandler on the emitting thread at once, even while process()
    // keeps the worker's own thread busy.
    connect(m_worker, &AudioOutputThread::quit, m_worker, &AudioOutputThread::quitHandler, Qt::DirectConnection);
    connect(thread, &QThread::started, m_worker, &AudioOutputThread::process);
    // Ends the thread's event loop, so the wait in stopThread can succeed.
    connect(m_worker, &AudioOutputThread::finished, thread, &QThread::quit, Qt::DirectConnection);
    // Moved before start, so process() runs on the new thread.
    m_worker->moveToThread(thread);
    thread->start(QThread::InheritPriority);
}

AudioOutput::~AudioOutput() { Utils::stopThread(&m_worker, true); }

} // namespace Vl::Tavix3::UI
