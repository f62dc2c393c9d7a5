#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <atomic>
#include <thread>

namespace TestSupport {

// A file that does not answer, for real: a FIFO, which a program opens only once its other end is
// opened too. release() opens that end, at the latest after latestMs, so that a test of a program
// that waits for it ends: a program that reads it then reads its end at once, one that writes it
// writes into the FIFO's buffer, kept until the FIFO goes.
class StalledFifo
{
public:
    // What the program under test does with the file.
    enum class Opener { Reads, Writes };

    StalledFifo(const QString& path, Opener opener, int latestMs);
    ~StalledFifo();
    StalledFifo(const StalledFifo&) = delete;
    StalledFifo& operator=(const StalledFifo&) = delete;

    bool isMade() const { return m_made; }
    void release();

private:
    void openOtherEnd();

    QByteArray m_path;
    Opener m_opener;
    bool m_made = false;
    QMutex m_mutex;
    int m_fd = -1;
    bool m_released = false;
    std::atomic<bool> m_stop { false };
    std::thread m_deadline;
};

} // namespace TestSupport
