/*
 * Copies the events logs into a target folder and reports whether every copy came out whole. run()
 * takes the snapshot once, refuses a target that is the log folder itself while lines still wait,
 * and copies every other log in full. It then copies this run's file up to its whole lines and
 * appends the waiting lines. copyInto() builds each copy under the temporary name, syncs it,
 * renames it over the target and syncs the folder; any failure removes the temporary file. Each
 * step bumps the progress counter for a watcher, and cancellation is checked between steps.
 */
#include "events/eventslogexport.h"

#include "core/exceptionhandler.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Vl::Tavix3::UI {

namespace {

// Read size per step; with no limit, a 150 KiB file is read as 64, 64 and 22 KiB, then an empty
// read at its end.
constexpr qint64 kChunk = 64 * 1024;

// Must be called straight after the failing call, before anything else can change errno.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Every line gets its newline here, in the local 8-bit encoding, like the lines of the log itself.
QByteArray lineBytes(const QString& line) { return line.toLocal8Bit() + '\n'; }

// Puts a rename into the folder on the disk as well; a folder that cannot be synced (some file
// systems refuse it) has the rename all the same.
void syncFolder(const QString& folder)
{
    // O_DIRECTORY makes this fail on anything but a folder; a folder that cannot be opened is
    // skipped without an error.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

EventsLogExport::EventsLogExport(const QString& targetFolder, std::function<Snapshot()> snapshot)
    : m_targetFolder(targetFolder)
    , m_snapshot(std::move(snapshot))
{
    if (m_targetFolder.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        m_targetFolder = QUrl(targetFolder).toLocalFile();
}

bool EventsLogExport::run()
{
    try {
        if (m_targetFolder.isEmpty()) {
            qDebug() << "Export of the events logs: no target folder";
            return false;
        }
        // The only call of the snapshot; the step after it shows a watcher that the export got
        // past taking it.
        const Snapshot logs = m_snapshot();
        step();
        if (m_cancelled)
            return false;

        // Into the log folder itself every log is already there; the lines that wait cannot be
        // added to a copy that is the log itself.
        const QString canonicalTarget = QFileInfo(m_targetFolder).canonicalFilePath();
        // A target that does not exist has an empty canonical path, so it falls through to the
        // folder check below.
        if (!canonicalTarget.isEmpty() && canonicalTarget == QFileInfo(logs.folder).canonicalFilePath()) {
            if (logs.waiting.isEmpty())
                return true;
            qDebug().noquote() << QStringLiteral("Copy error %1 waiting lines to the log folder itself %2")
                                      .arg(logs.waiting.size())
                                      .arg(m_targetFolder);
            return false;
        }
        if (!QFileInfo(m_targetFolder).isDir()) {
            qDebug().noquote() << "Copy error: no folder " + m_targetFolder;
            return false;
        }

        bool allCopied = true;
        // A failed copy does not stop the others; allCopied only records it.
        for (const QString& name : logs.names) {
            if (m_cancelled)
                return false;
            // This run's file is left for later, since it needs a byte limit and the waiting
            // lines.
            if (name == logs.runName)
                continue;
            QFile source(QDir(logs.folder).filePath(name));
            if (!source.open(QIODevice::ReadOnly)) {
                qDebug().noquote() << "Copy error " + source.fileName() + ": " + source.errorString();
                allCopied = false;
                continue;
            }
            // copyInto is called before the && so that an earlier failure cannot skip it.
            allCopied = copyInto(m_targetFolder + QLatin1Char('/') + name, source, -1, QByteArray()) && allCopied;
        }

        // This run's file as far as it holds whole lines, then the lines that wait for it (after
        // the header, when the file lacks it), so that the copy has every event of the run.
        const bool runFileListed = logs.names.contains(logs.runName);
        // A run whose file was never created but has three waiting lines still gets a copy: the
        // header, then those three lines.
        if (!logs.runName.isEmpty() && (runFileListed || !logs.waiting.isEmpty())) {
            const QString target = m_targetFolder + QLatin1Char('/') + logs.runName;
            QByteArray tail;
            // The header is added only when lines follow it; a file without a header and with no
            // waiting lines is copied as it is.
            if (!logs.waiting.isEmpty() && !logs.missingHeader.isEmpty())
                tail += lineBytes(logs.missingHeader);
            for (const QString& line : logs.waiting)
                tail += lineBytes(line);
            if (logs.runFile) {
                // runBytes keeps a half-written last line out of the copy.
                allCopied = copyInto(target, *logs.runFile, logs.runBytes, tail) && allCopied;
            } else if (runFileListed) {
                qDebug().noquote() << "Copy error " + QDir(logs.folder).filePath(logs.runName) + ": not readable";
                allCopied = false;
            } else {
                // An unnamed, unopened file with limit 0: the loop reads nothing and only the tail
                // is written.
                QFile none;
                allCopied = copyInto(target, none, 0, tail) && allCopied;
            }
        }
        // A cancel that arrives after the last copy still makes the export fail.
        return allCopied && !m_cancelled;
    } catch (const std::exception& e) {
        VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::EventsLogExport::run");
        return false;
    }
}

bool EventsLogExport::copyInto(const QString& target, QFile& source, qint64 limit, const QByteArray& tail)
{
    // The temporary file sits beside the target, so the rename stays within one file system.
    const QString temporary = temporaryName(target);
    qDebug().noquote() << (source.fileName().isEmpty() ? QStringLiteral("(waiting lines)") : source.fileName());
    qDebug().noquote() << target;

    QFile copy(temporary);
    QString error;
    const auto failed = [&](const QString& reason) {
        error = reason;
        return false;
    };
    const auto write = [&](const QByteArray& bytes) {
        if (copy.write(bytes) != bytes.size())
            return failed(copy.errorString());
        step();
        return true;
    };
    const auto copyAll = [&]() {
        if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return failed(copy.errorString());
        step();
        // With limit 100000 this reads 65536 and then 34464 bytes; with limit 0 it reads nothing.
        for (qint64 copied = 0; limit < 0 || copied < limit;) {
            if (m_cancelled)
                return failed(QStringLiteral("cancelled"));
            const qint64 want = limit < 0 ? kChunk : std::min(kChunk, limit - copied);
            const QByteArray chunk = source.read(want);
            // With a limit, a short read means the file shrank below runBytes, which fails the
            // copy.
            if (chunk.isEmpty()) {
                if (limit < 0 && source.atEnd())
                    break;
                return failed(QStringLiteral("cannot read ") + source.fileName());
            }
            if (!write(chunk))
                return false;
            copied += chunk.size();
        }
        if (m_cancelled)
            return failed(QStringLiteral("cancelled"));
        if (!tail.isEmpty() && !write(tail))
            return false;
        // The copy is on the disk before it takes the place of the earlier one.
        if (::fsync(copy.handle()) != 0)
            return failed(systemError());
        step();
        copy.close();
        // Closing flushes the copy, so late write errors show up here.
        if (copy.error() != QFileDevice::NoError)
            return failed(copy.errorString());
        if (m_cancelled)
            return failed(QStringLiteral("cancelled"));
        // On POSIX the rename replaces an earlier copy in one step, so the target is never
        // partial.
        if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
            return failed(systemError());
        step();
        syncFolder(QFileInfo(target).absolutePath());
        return true;
    };

    if (copyAll())
        return true;
    // The copy is closed before the unfinished temporary file is removed.
    copy.close();
    if (QFileInfo::exists(temporary) && !QFile::remove(temporary))
        qWarning().noquote() << "Export: the unfinished copy cannot be removed: " + temporary;
    qDebug().noquote() << "Copy error " + source.fileName() + " to " + target + " (" + error + ")";
    return false;
}

} // namespace Vl::Tavix3::UI
