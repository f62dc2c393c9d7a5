#pragma once

#include <QList>
#include <QString>

namespace TestSupport {

// A thread of this process, as the kernel lists it.
struct RunningThread
{
    int id = 0; // the kernel's thread id
    QString name; // as the kernel keeps it: the first 15 characters
};

// The threads of this process now.
QList<RunningThread> runningThreads();
// Whether a name as the kernel keeps it begins with the prefix (cut as the kernel cuts names).
bool isNamed(const QString& kernelName, const QString& prefix);
// How many threads of this process run under a name that begins with the prefix.
int threadsNamed(const QString& prefix);

} // namespace TestSupport
