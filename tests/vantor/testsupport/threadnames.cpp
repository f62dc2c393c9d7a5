#include "testsupport/threadnames.h"

#include <QDir>
#include <QFile>

namespace TestSupport {

int threadsNamed(const QString& prefix)
{
    const QByteArray cut = prefix.left(15).toUtf8();
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith(cut))
            ++count;
    }
    return count;
}

} // namespace TestSupport
