#include "vantorprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <csignal>

VantorProcess::VantorProcess(const QString& program)
    : m_program(program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

VantorProcess::~VantorProcess() { kill(); }

QString VantorProcess::dataPath() { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Velmora/Vantor"); }

QString VantorProcess::logPath() { return dataPath() + QStringLiteral("/Vantor.log"); }

QString VantorProcess::settingsPath()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Velmora/Vantor.conf");
}

bool VantorProcess::start(int timeoutMs)
{
    return launch(timeoutMs) && waitForLog(QStringLiteral("Version: "), timeoutMs);
}

bool VantorProcess::launch(int timeoutMs)
{
    m_process.start(m_program, QStringList());
    return m_process.waitForStarted(timeoutMs);
}

void VantorProcess::pipeConsoleTo(QProcess& reader) { m_process.setStandardOutputProcess(&reader); }

void VantorProcess::consoleToFile(const QString& path) { m_process.setStandardOutputFile(path); }

bool VantorProcess::signalAndWait(int signalNumber, int timeoutMs)
{
    signal(signalNumber);
    // The signals pending for the process as a whole, a hexadecimal mask with bit n - 1 for signal n.
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
    const quint64 bit = quint64(1) << (signalNumber - 1);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (!status.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = status.readAll();
        status.close();
        const int at = text.indexOf("\nShdPnd:");
        if (at < 0)
            return false;
        const quint64 pending
            = text.mid(at + 8, text.indexOf('\n', at + 1) - at - 8).trimmed().toULongLong(nullptr, 16);
        if ((pending & bit) == 0)
            return true;
        QThread::usleep(100);
    }
    return false;
}

void VantorProcess::signal(int signalNumber)
{
    if (m_process.state() != QProcess::NotRunning)
        ::kill(pid_t(m_process.processId()), signalNumber);
}

void VantorProcess::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(10000);
}

bool VantorProcess::waitForEnd(int timeoutMs)
{
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}

bool VantorProcess::isRunning() const { return m_process.state() == QProcess::Running; }

bool VantorProcess::mainThreadEnded() const
{
    if (m_process.state() != QProcess::Running)
        return true;
    // The third field of the main thread's stat, after the name in parentheses: Z once it has ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

bool VantorProcess::crashed() const
{
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::CrashExit;
}

qint64 VantorProcess::residentKiB() const
{
    return m_process.state() == QProcess::Running ? residentKiB(m_process.processId()) : -1;
}

qint64 VantorProcess::residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QString VantorProcess::log() const
{
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

int VantorProcess::droppedClients(const QString& logText)
{
    static const QRegularExpression summed(QStringLiteral("(\\d+) more"));
    int count = 0;
    for (const QString& line : logText.split('\n')) {
        if (!line.contains(QLatin1String(" dropped: ")))
            continue;
        count += line.contains(QLatin1String("TCP client dropped:")) ? 1 : 0;
        const QRegularExpressionMatch more = summed.match(line);
        count += more.hasMatch() ? more.captured(1).toInt() : 0;
    }
    return count;
}

bool VantorProcess::waitForLog(const QString& text, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (log().contains(text))
            return true;
        QTest::qWait(50);
    }
    return false;
}

QString VantorProcess::output() const { return QString::fromLocal8Bit(const_cast<QProcess&>(m_process).readAll()); }
