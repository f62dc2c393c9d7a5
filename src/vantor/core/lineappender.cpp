/*
 * Appends one line per call, as a single write to a file opened unbuffered for appending. After a
 * short write the file is cut back to its earlier size, and the reason is taken from errno or the
 * file's error string.
 */
#include "core/lineappender.h"

#include <QFile>

#include <cerrno>
#include <cstring>

namespace Vl::Tavix3::UI {

bool LineAppender::open(QFile& file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered);
}

bool LineAppender::append(QFile& file, const QString& line, QString* error)
{
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    // The size before the write is the length that resize() restores when only part of the line
    // was written.
    const qint64 before = file.size();
    errno = 0;
    const qint64 written = file.write(bytes);
    if (written == bytes.size())
        return true;
    // A short write sets no error on the file; errno holds what the disk answered.
    const int cause = errno;
    QString reason = written < 0 || cause == 0 ? file.errorString() : QString::fromLocal8Bit(std::strerror(cause));
    if (written > 0 && !file.resize(before))
        reason += QStringLiteral("; a piece of the line stays in the file");
    if (error)
        *error = reason;
    return false;
}

} // namespace Vl::Tavix3::UI
