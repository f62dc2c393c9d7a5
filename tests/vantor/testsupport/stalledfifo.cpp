#include "testsupport/stalledfifo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutexLocker>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

StalledFifo::StalledFifo(const QString& path, Opener opener, int latestMs)
    : m_path(QFile::encodeName(path))
    , m_opener(opener)
{
    m_made = ::mkfifo(m_path.constData(), 0600) == 0;
    m_deadline = std::thread([this, latestMs]() {
        QElapsedTimer waited;
        waited.start();
        while (!m_stop && waited.elapsed() < latestMs)
            QThread::msleep(10);
        openOtherEnd();
    });
}

StalledFifo::~StalledFifo()
{
    release();
    QMutexLocker locker(&m_mutex);
    if (m_fd >= 0)
        ::close(m_fd);
}

void StalledFifo::release()
{
    m_stop = true;
    if (m_deadline.joinable())
        m_deadline.join();
}

void StalledFifo::openOtherEnd()
{
    QMutexLocker locker(&m_mutex);
    if (m_released)
        return;
    m_released = true;
    // Never waits: on Linux a FIFO opened for reading and writing has both its ends. A reader
    // waiting in its open goes on once this end is opened, and reads the end of the file once it
    // is closed again.
    m_fd = ::open(m_path.constData(), O_RDWR | O_NONBLOCK);
    if (m_opener == Opener::Reads && m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace TestSupport
