#pragma once

#include <QProcess>

namespace TestSupport {

// A program started by a test that the kernel ends (SIGKILL) when the test program ends, however
// it ends: a test that crashes leaves no daemon of its own running, stopped or not. Start it from
// a thread that lives as long as the test program (the kernel watches the thread that started it).
class TiedProcess : public QProcess
{
public:
    using QProcess::QProcess;

protected:
    void setupChildProcess() override;
};

} // namespace TestSupport
