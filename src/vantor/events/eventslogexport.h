#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace Vl::Tavix3::UI {

// One export of the events logs into a folder (a USB stick, as a rule), made on whatever thread
// runs it. Each copy is written under a temporary name beside its target, put on the disk, and
// only then takes the place of an earlier copy of the same name: a copy that cannot be made
// whole (a full stick, a stick pulled out) leaves the earlier copy as it was and no temporary file
// behind. A cancelled export stops at its next step in the same way.
class EventsLogExport
{
public:
    // The logs as they stand when the export begins, taken under the events log's lock.
    struct Snapshot
    {
        QString folder; // the folder of the events logs
        QStringList names; // every events log in it
        QString runName; // this run's file name; empty when no file was ever chosen
        std::shared_ptr<QFile> runFile; // this run's file, open for reading; null when it cannot be read
        qint64 runBytes = 0; // the part of runFile that holds whole lines of this run
        QStringList waiting; // this run's lines that wait for its file
        QString missingHeader; // the header line the copy needs before them; empty when the file has it
    };

    // The name under which a copy is written until it is whole.
    static QString temporaryName(const QString& target) { return target + QStringLiteral(".part"); }

    // targetFolder is a path or a "file:" URL; snapshot is called once, when the export runs.
    EventsLogExport(const QString& targetFolder, std::function<Snapshot()> snapshot);
    EventsLogExport(const EventsLogExport&) = delete;
    EventsLogExport& operator=(const EventsLogExport&) = delete;

    // Copies every events log; true when every copy is whole in the target folder and the copy
    // of this run's file holds the lines that wait for it.
    bool run();
    // Thread-safe: the export stops at its next step, and copies not yet in place stay out.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    // Grows with every step the export makes: a value that stays the same means a stall.
    quint64 progress() const { return m_progress; }

private:
    // Writes source (up to limit bytes, or all of it when limit is negative) and then tail to a
    // temporary file, puts it on the disk and moves it to target.
    bool copyInto(const QString& target, QFile& source, qint64 limit, const QByteArray& tail);
    void step() { ++m_progress; }

    QString m_targetFolder;
    std::function<Snapshot()> m_snapshot;
    std::atomic<bool> m_cancelled { false };
    std::atomic<quint64> m_progress { 0 };
};

} // namespace Vl::Tavix3::UI
