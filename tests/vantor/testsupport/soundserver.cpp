/*
 * Runs a pulseaudio daemon of the test's own. Its home, config and runtime folders sit in a
 * temporary folder, it plays into a null sink named tones, and it listens on a socket there. The
 * socket's address is put into PULSE_SERVER for the test program and the old value is restored
 * afterwards. launch() starts the daemon and waits until pactl sees the sink. stop() and resume()
 * freeze and thaw it with SIGSTOP and SIGCONT; kill() and restart() end it and start it again.
 * startRecording() runs parec on the sink's monitor into a raw file, which recorded() reads as
 * 16-bit mono samples.
 */
#include "testsupport/soundserver.h"

#include "testsupport/testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <sys/stat.h>

namespace TestSupport {

namespace {

// How long each step waits on the daemon or a client: starting, answering, finishing.
constexpr int kAnswerMs = 10000;
const char kAddressVariable[] = "PULSE_SERVER";

// The daemon gets a home, config and runtime folder of its own, with the session bus address and
// any server address removed, so the user's setup does not reach it.
QProcessEnvironment daemonEnvironment(const QString& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/home/.config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.remove(QString::fromLatin1(kAddressVariable));
    return environment;
}

} // namespace

SoundServer::SoundServer()
    : m_folder(QDir(testRoot()).filePath(QStringLiteral("sound-server-XXXXXX")))
{
    // Whether the address was set, and its value, are kept for the destructor to put back.
    m_hadAddress = qEnvironmentVariableIsSet(kAddressVariable);
    m_previousAddress = qgetenv(kAddressVariable);
    const QString folder = m_folder.path();
    m_socket = folder + QStringLiteral("/runtime/native");
    m_recording = folder + QStringLiteral("/monitor.raw");
    QDir().mkpath(folder + QStringLiteral("/home/.config"));
    // The runtime folder is made, then limited to its owner with mode 0700.
    QDir().mkpath(folder + QStringLiteral("/runtime"));
    ::chmod(QFile::encodeName(folder + QStringLiteral("/runtime")).constData(), 0700);
    // The address is set before the installation check, so even without pulseaudio the program
    // under test looks for this socket and not another server.
    qputenv(kAddressVariable, address().toUtf8());
    if (!isInstalled()) {
        m_error = QStringLiteral("pulseaudio is not installed (scripts/install-deps.sh installs it)");
        return;
    }
    m_running = launch();
}

SoundServer::~SoundServer()
{
    // The recorder is ended before the daemon it records from.
    if (m_recorder)
        end(*m_recorder);
    kill();
    if (m_hadAddress)
        qputenv(kAddressVariable, m_previousAddress);
    else
        qunsetenv(kAddressVariable);
}

bool SoundServer::isInstalled()
{
    for (const QString& program : { QStringLiteral("pulseaudio"), QStringLiteral("pactl"), QStringLiteral("parec") }) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return false;
    }
    return true;
}

QString SoundServer::address() const { return QStringLiteral("unix:") + m_socket; }

// 0 while the daemon is not running.
qint64 SoundServer::processId() const { return m_running && m_daemon ? m_daemon->processId() : 0; }

bool SoundServer::launch()
{
    m_daemon = std::make_unique<TiedProcess>();
    m_daemon->setProcessEnvironment(daemonEnvironment(m_folder.path()));
    // Its output and error output go, appended, to daemon.log, which is shown when it does not
    // answer.
    m_daemon->setProcessChannelMode(QProcess::MergedChannels);
    m_daemon->setStandardOutputFile(m_folder.path() + QStringLiteral("/daemon.log"), QIODevice::Append);
    // Not daemonized, with no default script, never exiting on idle and without a pid file or
    // raised priority; it loads a one-channel null sink at kRate and a unix socket that any client
    // may use without authentication.
    m_daemon->start(QStringLiteral("pulseaudio"),
        { QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--use-pid-file=no"), QStringLiteral("--high-priority=no"), QStringLiteral("--realtime=no"),
            QStringLiteral("--log-target=stderr"),
            QStringLiteral("--load=module-null-sink sink_name=tones rate=%1 channels=1").arg(kRate),
            QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1").arg(m_socket) });
    if (!m_daemon->waitForStarted(kAnswerMs)) {
        m_error = QStringLiteral("pulseaudio does not start: %1").arg(m_daemon->errorString());
        return false;
    }
    // A started process need not be listening yet; if pactl never sees the sink, the log goes into
    // the error and the daemon is ended.
    if (!answers(kAnswerMs)) {
        QFile log(m_folder.path() + QStringLiteral("/daemon.log"));
        log.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("pulseaudio does not answer: %1").arg(QString::fromLocal8Bit(log.readAll()));
        end(*m_daemon);
        return false;
    }
    // A freshly started daemon is not stopped.
    m_stopped = false;
    return true;
}

// Asks the daemon for its sinks, as a client does.
bool SoundServer::answers(int timeoutMs) const
{
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kAddressVariable), address());
    client.setProcessEnvironment(environment);
    // qWaitFor runs pactl again and again, each run allowed timeoutMs, until its sink list names
    // tones or timeoutMs has passed in all.
    return QTest::qWaitFor(
        [&] {
            client.start(
                QStringLiteral("pactl"), { QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks") });
            // A pactl that hangs is killed, and the next wait reaps it before its exit status is
            // read.
            if (!client.waitForFinished(timeoutMs))
                client.kill();
            client.waitForFinished();
            return client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0
                && client.readAllStandardOutput().contains("tones");
        },
        timeoutMs);
}

void SoundServer::end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGCONT);
    // A process frozen by stop() is sent SIGCONT before it is killed.
    process.kill();
    process.waitForFinished(kAnswerMs);
}

void SoundServer::stop()
{
    // exchange makes a second stop() do nothing, so each SIGSTOP is matched by one SIGCONT from
    // resume().
    if (!m_running || m_stopped.exchange(true))
        return;
    ::kill(pid_t(m_daemon->processId()), SIGSTOP);
}

void SoundServer::resume()
{
    if (!m_running || !m_stopped.exchange(false))
        return;
    ::kill(pid_t(m_daemon->processId()), SIGCONT);
}

void SoundServer::kill()
{
    if (m_daemon)
        end(*m_daemon);
    // After this, stop() and resume() do nothing until launch() succeeds again.
    m_running = false;
    m_stopped = false;
}

bool SoundServer::restart()
{
    kill();
    m_running = launch();
    return m_running;
}

bool SoundServer::startRecording(int latencyMs)
{
    if (!m_running)
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kAddressVariable), address());
    const QStringList arguments { QStringLiteral("--device=tones.monitor"), QStringLiteral("--format=s16le"),
        QStringLiteral("--channels=1"), QStringLiteral("--rate=%1").arg(kRate),
        QStringLiteral("--latency-msec=%1").arg(latencyMs), QStringLiteral("--raw") };
    // A server that has just started, and is asked by other clients at the same time, can refuse a
    // connection while its queue of them is full: the recorder then ends at once and starts again.
    QElapsedTimer waited;
    waited.start();
    // Each attempt may wait kAnswerMs plus the latency, and attempts go on while that much time
    // has not passed since the first.
    while (waited.elapsed() < kAnswerMs + latencyMs) {
        if (m_recorder)
            end(*m_recorder);
        // The old recording is removed, so the file's size shows whether this recorder has written
        // anything.
        QFile::remove(m_recording);
        m_recorder = std::make_unique<TiedProcess>();
        m_recorder->setProcessEnvironment(environment);
        m_recorder->setStandardOutputFile(m_recording);
        m_recorder->start(QStringLiteral("parec"), arguments);
        // A parec that cannot be started at all is not tried again.
        if (!m_recorder->waitForStarted(kAnswerMs)) {
            m_error = QStringLiteral("parec does not start: %1").arg(m_recorder->errorString());
            return false;
        }
        // Recording once the first samples have arrived.
        if (QTest::qWaitFor(
                [this] { return QFile(m_recording).size() > 0 || m_recorder->state() == QProcess::NotRunning; },
                kAnswerMs + latencyMs)
            && QFile(m_recording).size() > 0)
            return true;
        // Reached when parec ended without samples or the wait ran out; the message keeps its
        // error output, and the loop tries again while time is left.
        m_error = QStringLiteral("parec records nothing: %1")
                      .arg(QString::fromLocal8Bit(m_recorder->readAllStandardError()));
    }
    return false;
}

std::vector<qint16> SoundServer::recorded() const
{
    QFile file(m_recording);
    // With no recording file, as before any recording, there are no samples.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Two bytes per sample and an odd last byte is dropped: 5 bytes give 2 samples.
    std::vector<qint16> samples(size_t(bytes.size() / 2));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
    return samples;
}

} // namespace TestSupport
