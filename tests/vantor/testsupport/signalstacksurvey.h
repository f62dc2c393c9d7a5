#pragma once

#include "testsupport/threadnames.h"

#include <QList>
#include <QString>

#include <cstddef>

namespace TestSupport {

// The alternate signal stack of every thread of this process, as each thread itself reports it:
// every thread is sent a signal whose handler looks at the stack of the thread it runs on. A
// thread that blocks the signal (some library threads block every signal) does not answer.
class SignalStackSurvey
{
public:
    struct Thread : RunningThread
    {
        bool answered = false;
        std::size_t stackSize = 0; // 0: the thread has no alternate signal stack
    };

    // Threads that a survey waits for: count of them whose names begin with the prefix.
    struct Awaited
    {
        QString prefix;
        int count = 1;
    };

    // Waits until the awaited threads run (threads take their names as they start), then asks
    // every thread and waits until the awaited ones have answered. An awaited thread without a
    // stack may have been asked between taking its name and its stack: all are asked again then,
    // until timeoutMs has passed since the call. The other threads answer meanwhile or not.
    static QList<Thread> take(const QList<Awaited>& awaited, int timeoutMs = 60000);
    // The threads whose name begins with the prefix (cut as the kernel cuts names).
    static QList<Thread> named(const QList<Thread>& threads, const QString& prefix);
    // One line per thread, for a failure's message.
    static QString describe(const QList<Thread>& threads);
};

} // namespace TestSupport
