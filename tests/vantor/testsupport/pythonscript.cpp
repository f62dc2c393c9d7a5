/*
 * Starts python3 at a fixed path with the script and its arguments and waits up to a minute; a
 * timeout, a crash or a nonzero exit becomes a message led by the script's file name.
 */
#include "testsupport/pythonscript.h"

#include <QFileInfo>
#include <QProcess>

namespace TestSupport {

QString runPythonScript(const QStringList& scriptAndArguments)
{
    const QString script = QFileInfo(scriptAndArguments.value(0)).fileName();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), scriptAndArguments);
    if (!python.waitForFinished(60000))
        return script + QStringLiteral(" did not finish: ") + python.errorString();
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return script + QStringLiteral(" failed: ") + QString::fromLocal8Bit(python.readAllStandardError());
    return {};
}

} // namespace TestSupport
