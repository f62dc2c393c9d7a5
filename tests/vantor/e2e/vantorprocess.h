#pragma once

#include <QProcess>
#include <QString>

// The real Vantor program started offscreen in the test's private home.
class VantorProcess
{
public:
    // program: Vantor, or a program that starts Vantor as its main does (closablevantor.cpp).
    explicit VantorProcess(const QString& program = QStringLiteral(VANTOR_BINARY));
    ~VantorProcess();

    // Starts Vantor and waits until its diagnostic log shows it has initialised.
    bool start(int timeoutMs = 20000);
    // Starts Vantor without looking at its diagnostic log (where the log cannot be read); false when
    // the program does not start.
    bool launch(int timeoutMs = 20000);
    // Sends the program's standard output and error to the reader's input, as a shell pipe does
    // ("Vantor | tee file"). Call it before start(); the test starts and ends the reader.
    void pipeConsoleTo(QProcess& reader);
    // Opens the file of that name (a terminal, a pipe under /proc/<pid>/fd) as the program's standard
    // output and error. Call it before start().
    void consoleToFile(const QString& path);
    void signal(int signalNumber);
    // Sends the signal and waits until the program has taken it: two signals sent closer together
    // may count as one. False when it is not taken within the time.
    bool signalAndWait(int signalNumber, int timeoutMs = 5000);
    void kill();
    // Waits until the program has ended; false when it has not ended within the time.
    bool waitForEnd(int timeoutMs);
    bool isRunning() const;
    // The program has returned from its main (or ended): a thread of it that waits in the kernel on a
    // file system that does not answer can keep the process from ending until it answers.
    bool mainThreadEnded() const;
    // Ended by a signal (after its start).
    bool crashed() const;
    // The program's resident memory (VmRSS) in KiB; -1 when it cannot be read.
    qint64 residentKiB() const;
    // The same of any process.
    static qint64 residentKiB(qint64 pid);

    static QString dataPath();
    static QString logPath();
    static QString settingsPath();
    QString log() const;
    // The TCP clients that lines of the log report dropped: one for each line of a drop, and those it
    // sums up.
    static int droppedClients(const QString& logText);
    // Waits until the diagnostic log contains the text.
    bool waitForLog(const QString& text, int timeoutMs = 10000) const;
    QString output() const;

private:
    QString m_program;
    QProcess m_process;
};
