#include "core/diagnosticlog.h"

#include "core/applicationservices.h"
#include "core/console.h"
#include "core/crashrecord.h"
#include "core/logfilewriter.h"
#include "core/sharedapplication.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <atomic>

namespace Vl::Tavix3::UI {

namespace {

std::atomic<bool> s_installed{false};
// The handler installed before, unless that was Qt's own: Qt's writes to standard error and waits
// there as long as the console takes nothing; the console's writer stands in for it.
QtMessageHandler s_previousHandler = nullptr;

QMutex& handlerMutex()
{
    static QMutex mutex;
    return mutex;
}

QString signatureOf(const QMessageLogContext& context)
{
    return context.function ? QString::fromUtf8(context.function) : QString();
}

} // namespace

void DiagnosticLog::install()
{
    bool expected = false;
    if (!s_installed.compare_exchange_strong(expected, true))
        return;
    // Installing none gives back the handler in place, or Qt's own when none is: asked twice, the
    // second answer is Qt's own.
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    const QtMessageHandler builtIn = qInstallMessageHandler(nullptr);
    s_previousHandler = previous == builtIn ? nullptr : previous;
    qInstallMessageHandler(&DiagnosticLog::handleMessage);
}

bool DiagnosticLog::isInstalled()
{
    return s_installed.load();
}

QString DiagnosticLog::functionField(const QString& signature)
{
    if (signature.isEmpty())
        return QString();
    static const QRegularExpression pattern(QStringLiteral("(\\w+)(<.+>)?\\([^\\(\\)]*\\)"));
    const QRegularExpressionMatch match = pattern.match(signature);
    return match.hasMatch() ? match.captured(1) : signature;
}

QString DiagnosticLog::entityField(const QString& signature)
{
    static const QRegularExpression pattern(QStringLiteral("::Entities::(\\w+)\\W"));
    const QRegularExpressionMatch match = pattern.match(signature);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString DiagnosticLog::levelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
    case QtInfoMsg:
        return QStringLiteral("DEBUG");
    case QtWarningMsg:
        return QStringLiteral("WARN");
    case QtCriticalMsg:
    case QtFatalMsg:
        return QStringLiteral("ERROR");
    }
    return QStringLiteral("DEBUG");
}

QString DiagnosticLog::formatLine(QtMsgType type, const QDateTime& time, const QString& signature,
                                  const QString& message)
{
    return QStringList{levelWord(type), time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                       functionField(signature), entityField(signature), message}
        .join(QLatin1Char('|'));
}

QString DiagnosticLog::formatLogStringEntry(const QTime& time, const QString& signature, const QString& message)
{
    return QStringLiteral("%1 %2: %3\n")
        .arg(time.toString(QStringLiteral("hh.mm.ss.zzz")), functionField(signature), message);
}

void DiagnosticLog::handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    LogFileWriter::Report report = record(type, context, message);
    // Recorded here: Qt gives what is logged inside a message handler to its own handler instead.
    while (report.kind != LogFileWriter::Report::None) {
        const QMessageLogContext own(__FILE__, __LINE__, Q_FUNC_INFO, "default");
        report = record(report.kind == LogFileWriter::Report::Stalled ? QtWarningMsg : QtInfoMsg, own, report.text);
    }
}

LogFileWriter::Report DiagnosticLog::record(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (s_previousHandler)
        s_previousHandler(type, context, message);
    else
        Console::write(Console::Error, qFormatLogMessage(type, context, message).toLocal8Bit() + '\n');

    const QString signature = signatureOf(context);
    LogFileWriter::Report fileReport;
    // The file's own writer goes to the console only: the thread holding the lock below may be
    // waiting for it.
    if (!LogFileWriter::isOwnThread()) {
        QMutexLocker locker(&handlerMutex());
        QCoreApplication* instance = QCoreApplication::instance();
        if (instance) {
            const QVariant enabled = instance->property("LOGFILE_ENABLED");
            const QVariant fileName = instance->property("LOGFILE");
            // Written by the file's own thread, which also has the signal handlers' descriptor follow
            // the file (made anew after a version change): a file that does not answer holds this
            // thread at most a moment, once.
            if (enabled.isValid() && enabled.toBool() && fileName.isValid())
                fileReport = LogFileWriter::append(
                    fileName.toString(), formatLine(type, QDateTime::currentDateTime(), signature, message));
            else
                fileReport = LogFileWriter::append(QString(), QString()); // the descriptor follows no file
        }
        // The signal handlers' module table the libraries loaded since.
        CrashRecord::refreshModules();
    }

    // The log text has its own lock; its change signal is emitted outside this handler's lock,
    // so a receiver that logs cannot dead-lock the handler.
    if (type != QtDebugMsg && type != QtInfoMsg) {
        if (const QSharedPointer<ApplicationServices> app = sharedApplicationServices())
            app->appendLogString(formatLogStringEntry(QTime::currentTime(), signature, message));
    }
    return fileReport;
}

} // namespace Vl::Tavix3::UI
