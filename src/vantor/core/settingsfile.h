#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace Vl::Tavix3::UI {

// One settings file of the process (organisation, application), shared by every store opened on it.
// Its values are held here, so that reading never waits on the file. Changes hold at once and are
// written by a thread of the file's own ("Settings writer"), in their order; the thread that made a
// change waits for its write at most StallGuard::timeoutMs(). A file that does not answer in that
// time (a home folder on a network mount whose server went away, a lock another program holds) is
// not waited for again until it has answered: later changes are handed to the writer and their
// callers go on at once. Nothing is lost meanwhile: the writer writes every change, in order, once
// the file answers.
class SettingsFile
{
public:
    // How a change fared: written to the file, refused by it, not written in time, or handed to the
    // writer without waiting (see NoWaitScope).
    enum class Outcome { Written, NotWritten, NoAnswer, Handed };
    // How the writer tells of a change its caller did not wait for and that the file refused.
    using LateReport = std::function<void()>;

    // While one lives on a thread, the changes made there are handed to the writer and their caller
    // goes on at once: for a caller that holds what others need in time (the engine's lock, which the
    // lights need). A change the file then refuses is reported by the writer, through the change's
    // LateReport.
    class NoWaitScope
    {
    public:
        NoWaitScope();
        ~NoWaitScope();
        NoWaitScope(const NoWaitScope&) = delete;
        NoWaitScope& operator=(const NoWaitScope&) = delete;
    };

    static std::shared_ptr<SettingsFile> open(const QString& organization, const QString& application);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    QString fileName() const;
    // Whether the file was read when it was opened (in time); without it the defaults hold.
    bool wasRead() const;
    bool contains(const QString& key) const;
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;

    // Sets the key or removes it, and has the file written.
    Outcome setValue(const QString& key, const QVariant& value, const LateReport& lateReport = LateReport());
    Outcome remove(const QString& key, const LateReport& lateReport = LateReport());
    // Has the file written with every change made so far.
    Outcome sync();

    struct State;

private:
    SettingsFile(const QString& organization, const QString& application);
    Outcome change(int kind, const QString& key, const QVariant& value, const LateReport& lateReport);

    std::shared_ptr<State> m_state;
};

} // namespace Vl::Tavix3::UI
