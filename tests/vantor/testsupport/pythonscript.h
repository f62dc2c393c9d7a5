#pragma once

#include <QString>
#include <QStringList>

namespace TestSupport {

// Runs a script of the tests (its path first, then its arguments) with Debian's Python, the one that
// sees Debian's Python packages. Empty when it ran to its end; else what went wrong, with what it
// wrote to its error output.
QString runPythonScript(const QStringList& scriptAndArguments);

} // namespace TestSupport
