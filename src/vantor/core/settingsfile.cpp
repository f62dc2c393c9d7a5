#include "core/settingsfile.h"

#include "core/stallguard.h"
#include "core/utils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <vector>

namespace Vl::Tavix3::UI {

namespace {

enum ChangeKind { SetKey, RemoveKey, SyncOnly };

// What a caller waits for: its change tried on the file.
struct Result
{
    bool done = false;
    bool written = false;
};

struct Change
{
    ChangeKind kind = SyncOnly;
    QString key;
    QVariant value;
    std::shared_ptr<Result> result;
    // Set when the caller did not wait: the writer reports a change the file refused.
    SettingsFile::LateReport lateReport;
};

thread_local int t_noWaitScopes = 0;

void applyTo(QVariantMap& values, const Change& change)
{
    if (change.kind == SetKey)
        values.insert(change.key, change.value);
    else if (change.kind == RemoveKey)
        values.remove(change.key);
}

void applyTo(QSettings& settings, const Change& change)
{
    if (change.kind == SetKey)
        settings.setValue(change.key, change.value);
    else if (change.kind == RemoveKey)
        settings.remove(change.key);
}

QVariantMap valuesOf(const QSettings& settings)
{
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

std::unique_ptr<QSettings> openSettings(const QString& organization, const QString& application)
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization, application);
}

std::chrono::milliseconds waitLimit() { return std::chrono::milliseconds(StallGuard::timeoutMs()); }

std::mutex& filesMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, std::weak_ptr<SettingsFile>>& files()
{
    static QHash<QString, std::weak_ptr<SettingsFile>> all;
    return all;
}

} // namespace

struct SettingsFile::State
{
    QString organization;
    QString application;

    mutable std::mutex mutex;
    std::condition_variable work;
    std::condition_variable progress;
    QString fileName;
    QVariantMap values;
    std::deque<Change> queue;
    bool read = false;
    // A caller gave up waiting for the writer, which has not answered since.
    bool stalled = false;
    bool quit = false;
    bool finished = false;

    // The values of the file as last read, with the changes not yet handed to the file on top.
    void takeValues(QVariantMap fileValues)
    {
        for (const Change& change : queue)
            applyTo(fileValues, change);
        values = std::move(fileValues);
    }

    void runWriter();
};

void SettingsFile::State::runWriter()
{
    pthread_setname_np(pthread_self(), "Settings writer");
    std::unique_ptr<QSettings> settings = openSettings(organization, application);
    QVariantMap fileValues = valuesOf(*settings);
    {
        std::lock_guard<std::mutex> lock(mutex);
        fileName = settings->fileName();
        takeValues(fileValues);
        read = true;
        if (stalled) {
            stalled = false;
            qInfo().noquote() << QStringLiteral("Settings of %1 read after all").arg(fileName);
        }
    }
    progress.notify_all();

    for (;;) {
        std::deque<Change> batch;
        {
            std::unique_lock<std::mutex> lock(mutex);
            work.wait(lock, [this]() { return quit || !queue.empty(); });
            if (queue.empty())
                break;
            batch.swap(queue);
        }
        // The status of a settings object keeps its first error for good. The new object shares the
        // values waiting to be written with the old one (the process keeps one copy per file), so it
        // is made before the old one goes.
        if (settings->status() != QSettings::NoError) {
            std::unique_ptr<QSettings> fresh = openSettings(organization, application);
            settings.swap(fresh);
        }
        for (const Change& change : batch)
            applyTo(*settings, change);
        settings->sync();
        // A change asks the settings object to write itself later, through an event of this thread,
        // which has no event loop: the file has just been written, the event is of no use.
        QCoreApplication::removePostedEvents(settings.get(), QEvent::UpdateRequest);
        // A format error means the file could not be read as it was; it has been written all the same.
        const bool written = settings->status() != QSettings::AccessError;
        fileValues = valuesOf(*settings);
        bool answeredAgain = false;
        std::vector<SettingsFile::LateReport> lateReports;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (const Change& change : batch) {
                change.result->done = true;
                change.result->written = written;
                if (!written && change.lateReport)
                    lateReports.push_back(change.lateReport);
            }
            takeValues(fileValues);
            answeredAgain = stalled;
            stalled = false;
        }
        progress.notify_all();
        for (const SettingsFile::LateReport& report : lateReports)
            report();
        if (answeredAgain)
            qInfo().noquote() << QStringLiteral("Settings file %1 answers again (%2)")
                                     .arg(
                                         fileName, written ? QStringLiteral("written") : QStringLiteral("not written"));
    }
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
    progress.notify_all();
}

SettingsFile::SettingsFile(const QString& organization, const QString& application)
    : m_state(std::make_shared<State>())
{
    m_state->organization = organization;
    m_state->application = application;
    // The name QSettings gives the file, known before the file has answered.
    m_state->fileName
        = QStringLiteral("%1/%2/%3.conf")
              .arg(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), organization, application);
    const std::shared_ptr<State> state = m_state;
    try {
        std::thread([state]() { state->runWriter(); }).detach();
    } catch (const std::system_error& e) {
        qWarning().noquote() << QStringLiteral("Settings of %1 not read: no thread for its writer (%2)")
                                    .arg(state->fileName, QString::fromLocal8Bit(e.what()));
        std::lock_guard<std::mutex> lock(state->mutex);
        state->finished = true;
        state->stalled = true;
        return;
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    if (!state->progress.wait_for(lock, waitLimit(), [state]() { return state->read; })) {
        state->stalled = true;
        lock.unlock();
        qWarning().noquote() << QStringLiteral("Settings not read: %1 does not answer within %2 ms; the defaults hold")
                                    .arg(state->fileName)
                                    .arg(StallGuard::timeoutMs());
        Utils::showTranslatedInfoMessage("Vl::Tavix3::UI::AppSettingsStore",
            QT_TRANSLATE_NOOP("Vl::Tavix3::UI::AppSettingsStore", "Settings cannot be read"), 10000,
            Utils::kErrorColor);
    }
}

SettingsFile::~SettingsFile()
{
    // The writer writes what waits and ends; one that does not answer is left to end on its own, and a
    // writer known not to answer is not waited for again.
    const std::shared_ptr<State> state = m_state;
    std::unique_lock<std::mutex> lock(state->mutex);
    state->quit = true;
    state->work.notify_all();
    const bool ended
        = !state->stalled && state->progress.wait_for(lock, waitLimit(), [state]() { return state->finished; });
    const bool unwritten = !ended && !state->finished;
    const QString fileName = state->fileName;
    lock.unlock();
    if (unwritten)
        qWarning().noquote()
            << QStringLiteral("Settings of %1 not all written: the file does not answer").arg(fileName);
}

std::shared_ptr<SettingsFile> SettingsFile::open(const QString& organization, const QString& application)
{
    const QString key = organization + QLatin1Char('/') + application;
    std::unique_lock<std::mutex> lock(filesMutex());
    if (std::shared_ptr<SettingsFile> file = files().value(key).lock()) {
        lock.unlock();
        // As a new settings object would, a new store sees what the file holds now.
        file->sync();
        return file;
    }
    std::shared_ptr<SettingsFile> file(new SettingsFile(organization, application));
    files().insert(key, file);
    return file;
}

QString SettingsFile::fileName() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->fileName;
}

bool SettingsFile::wasRead() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->read;
}

bool SettingsFile::contains(const QString& key) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->values.contains(key);
}

QVariant SettingsFile::value(const QString& key, const QVariant& defaultValue) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->values.value(key, defaultValue);
}

SettingsFile::NoWaitScope::NoWaitScope() { ++t_noWaitScopes; }

SettingsFile::NoWaitScope::~NoWaitScope() { --t_noWaitScopes; }

SettingsFile::Outcome SettingsFile::setValue(const QString& key, const QVariant& value, const LateReport& lateReport)
{
    return change(SetKey, key, value, lateReport);
}

SettingsFile::Outcome SettingsFile::remove(const QString& key, const LateReport& lateReport)
{
    return change(RemoveKey, key, QVariant(), lateReport);
}

SettingsFile::Outcome SettingsFile::sync() { return change(SyncOnly, QString(), QVariant(), LateReport()); }

SettingsFile::Outcome SettingsFile::change(
    int kind, const QString& key, const QVariant& value, const LateReport& lateReport)
{
    const bool waits = t_noWaitScopes == 0;
    const Change change { ChangeKind(kind), key, value, std::make_shared<Result>(), waits ? LateReport() : lateReport };
    const std::shared_ptr<State> state = m_state;
    std::unique_lock<std::mutex> lock(state->mutex);
    applyTo(state->values, change);
    if (state->finished)
        return Outcome::NoAnswer;
    state->queue.push_back(change);
    state->work.notify_one();
    if (state->stalled)
        return Outcome::NoAnswer;
    if (!waits)
        return Outcome::Handed;
    const std::shared_ptr<Result> result = change.result;
    if (!state->progress.wait_for(lock, waitLimit(), [result]() { return result->done; })) {
        state->stalled = true;
        return Outcome::NoAnswer;
    }
    return result->written ? Outcome::Written : Outcome::NotWritten;
}

} // namespace Vl::Tavix3::UI
