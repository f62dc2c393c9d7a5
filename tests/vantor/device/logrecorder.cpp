/*
 * Captures log messages from any thread into one list behind a mutex: a recorder empties the list
 * and installs the capturing handler, and finish puts the earlier handler back.
 */
#include "logrecorder.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace TestSupport {

namespace {

QMutex s_mutex;
QStringList s_lines;

void recordLine(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker locker(&s_mutex);
    s_lines << message;
}

} // namespace

LogRecorder::LogRecorder()
{
    {
        QMutexLocker locker(&s_mutex);
        s_lines.clear();
    }
    m_previousHandler = qInstallMessageHandler(recordLine);
}

LogRecorder::~LogRecorder() { finish(); }

void LogRecorder::finish()
{
    if (m_previousHandler)
        qInstallMessageHandler(m_previousHandler);
    // Cleared so that the destructor's call after an explicit finish changes nothing.
    m_previousHandler = nullptr;
}

QStringList LogRecorder::lines()
{
    QMutexLocker locker(&s_mutex);
    return s_lines;
}

QStringList LogRecorder::tones() { return lines().filter(QRegularExpression(QStringLiteral("^Tone \\d+ Hz"))); }

} // namespace TestSupport
