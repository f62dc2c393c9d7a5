/*
 * Reads pass straight to the SettingsFile shared by every store of the same file, while each
 * write, removal or sync returns an Outcome that report turns into the caller's bool and, unless
 * the change was only handed over, into a log line through reportWrite. reportWrite keeps one
 * process-wide set of failing file names under a mutex: the info bar speaks only when a file
 * begins to fail, and a later success logs that the file is written again. A per-thread counter of
 * failures lets callers check a batch of their own writes, and bounded clamps quantities read from
 * the file, logging any value it changes.
 */
#include "core/appsettingsstore.h"

#include "core/stallguard.h"
#include "core/utils.h"

#include <QDebug>
#include <QMutex>
#include <QSet>

#include <algorithm>

namespace Vl::Tavix3::UI {

namespace {

// Kept per thread, so a caller comparing before and after sees only failures reported on its own
// thread; it only ever grows.
thread_local quint64 t_failedWrites = 0;

// The files whose last write failed, over every store of the process: the operator is told once
// when a file begins to fail, and again only after it has been written in between.
QMutex& failingFilesMutex()
{
    // Function-local statics are built on first use, with thread-safe initialisation, so any store
    // on any thread may reach them first.
    static QMutex mutex;
    return mutex;
}

QSet<QString>& failingFiles()
{
    static QSet<QString> files;
    return files;
}

} // namespace

AppSettingsStore::AppSettingsStore(const QString& organization, const QString& application)
    : m_file(SettingsFile::open(organization, application))
{
}

AppSettingsStore::~AppSettingsStore() = default;

quint64 AppSettingsStore::failedWritesOnThisThread()
{
    return t_failedWrites;
}

bool AppSettingsStore::contains(const QString& key) const { return m_file->contains(key); }

QVariant AppSettingsStore::value(const QString& key, const QVariant& defaultValue) const
{
    return m_file->value(key, defaultValue);
}

bool AppSettingsStore::setValue(const QString& key, const QVariant& value)
{
    return report(m_file->setValue(key, value, lateReportOf(key)), key);
}

bool AppSettingsStore::remove(const QString& key) { return report(m_file->remove(key, lateReportOf(key)), key); }

SettingsFile::LateReport AppSettingsStore::lateReportOf(const QString& key) const
{
    const QString fileName = m_file->fileName();
    // The lambda holds copies of the file name and key, nothing of the store itself; it reports an
    // answered failure, so it takes the plain wording.
    return [fileName, key]() { reportWrite(false, key, fileName, true); };
}

bool AppSettingsStore::sync() { return report(m_file->sync(), QStringLiteral("the settings")); }

QString AppSettingsStore::fileName() const { return m_file->fileName(); }

bool AppSettingsStore::report(SettingsFile::Outcome outcome, const QString& what) const
{
    // A change handed over without waiting is in effect; the writer reports it if the file refuses it.
    if (outcome == SettingsFile::Outcome::Handed)
        return true;
    // Written is the only success; NoAnswer selects the timeout wording, and any other outcome is
    // a refused write.
    const bool written = outcome == SettingsFile::Outcome::Written;
    reportWrite(written, what, m_file->fileName(), outcome != SettingsFile::Outcome::NoAnswer);
    return written;
}

void AppSettingsStore::reportWrite(bool written, const QString& what, const QString& fileName, bool answered)
{
    if (written) {
        bool wasFailing = false;
        {
            QMutexLocker locker(&failingFilesMutex());
            // remove returns whether the name was present, so the recovery line appears only after
            // an earlier failure.
            wasFailing = failingFiles().remove(fileName);
        }
        if (wasFailing)
            qInfo().noquote() << QStringLiteral("Settings are stored again in %1").arg(fileName);
        return;
    }

    // Counted for every failure, repeated ones included, on whichever thread reports it.
    ++t_failedWrites;
    bool firstFailure = false;
    {
        QMutexLocker locker(&failingFilesMutex());
        // Test and insert under one lock, so two threads failing on the same file at once still
        // show the info bar only once.
        firstFailure = !failingFiles().contains(fileName);
        failingFiles().insert(fileName);
    }
    if (answered)
        qWarning().noquote() << QStringLiteral("Settings not stored: %1 cannot be written to %2").arg(what, fileName);
    else
        qWarning().noquote() << QStringLiteral("Settings not stored: %1 cannot be written to %2: the file does not "
                                               "answer within %3 ms; it is written once the file answers")
                                    .arg(what, fileName)
                                    .arg(StallGuard::timeoutMs());
    if (firstFailure) {
        Utils::showTranslatedInfoMessage("Vl::Tavix3::UI::AppSettingsStore",
            QT_TRANSLATE_NOOP("Vl::Tavix3::UI::AppSettingsStore", "Settings cannot be stored"), 10000,
            Utils::kErrorColor);
    }
}

qint64 AppSettingsStore::bounded(const QString& key, qint64 number, qint64 low, qint64 high) const
{
    // std::clamp needs low <= high. Example: number 5000 with bounds 0 to 1000 gives 1000, and the
    // log says 1000 is used.
    const qint64 result = std::clamp(number, low, high);
    if (result != number)
        reportOutOfRange(key, number, QString::number(result));
    return result;
}

void AppSettingsStore::reportOutOfRange(const QString& key, qint64 number, const QString& used) const
{
    qWarning().noquote() << QStringLiteral("Setting %1=%2 in %3 is out of range: %4 is used")
                                .arg(key)
                                .arg(number)
                                .arg(fileName(), used);
}

} // namespace Vl::Tavix3::UI
