// A program that writes numbered lines to a console from a second thread.
// Usage: consoleprobe MODE LINES
//   straight  takes over its console as Vantor does, then writes each line straight to descriptor 2
//             with write(2), as a library does; its log messages (the console's reports among them)
//             go to descriptor 3, one line each
//   logged    logs each line through the diagnostic log's handler, installed in place of Qt's own
//             (no log file: the console alone gets the lines)
// It says "written" on descriptor 3 once it has written them, then waits until its standard input
// ends, gives the console the time Vantor gives it at its end, says "finished" and exits.
#include "core/console.h"
#include "core/diagnosticlog.h"

#include <QDebug>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kStatusFd = 3;

void say(const char* text) { [[maybe_unused]] const ssize_t written = ::write(kStatusFd, text, std::strlen(text)); }

void toStatus(QtMsgType, const QMessageLogContext&, const QString& message)
{
    say((message.toLocal8Bit() + '\n').constData());
}

} // namespace

int main(int argc, char** argv)
{
    const bool straight = argc > 1 && std::strcmp(argv[1], "straight") == 0;
    const int lines = argc > 2 ? std::atoi(argv[2]) : 10;
    if (straight) {
        Vl::Tavix3::UI::Console::capture();
        qInstallMessageHandler(toStatus);
    } else {
        Vl::Tavix3::UI::DiagnosticLog::install();
    }
    std::thread([straight, lines]() {
        for (int i = 0; i < lines; ++i) {
            if (!straight) {
                qDebug("line %d", i);
                continue;
            }
            char line[32];
            const int length = std::snprintf(line, sizeof(line), "line %d\n", i);
            [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, size_t(length));
        }
    }).join();
    say("written\n");
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) { }
    Vl::Tavix3::UI::Console::finish(5000);
    say("finished\n");
    return 0;
}
