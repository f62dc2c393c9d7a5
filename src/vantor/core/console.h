#pragma once

#include <QByteArray>

namespace Vl::Tavix3::UI {

// The program's console: its standard output and standard error, wherever they lead (a terminal,
// a pipe, a file). Each is written by a ConsoleWriter (one for both when they lead to the same
// place), so that a console that takes no output never holds up the thread that writes: what it
// does not take is dropped and counted in the diagnostic log, which keeps every line.
// capture() puts a pipe of the program's own behind the descriptors 1 and 2, read by a thread
// that hands on what comes, so that the same holds for everything written there directly (stack
// traces, libraries).
class Console
{
public:
    enum Stream { Output, Error };

    // Takes over the descriptors 1 and 2. Once, first in main, before any other thread exists.
    static void capture();
    // Queues the line (with its line end) for the stream and returns at once.
    static void write(Stream stream, const QByteArray& line);
    // For the end of the program: waits at most timeoutMs for the consoles to take what waits;
    // what they have not taken then counts as dropped, and the drops not reported yet are
    // reported now.
    static void finish(int timeoutMs);

    // For fatal-signal handlers (async-signal-safe): waits at most timeoutMs until what was written
    // before has been handed to the consoles.
    static void waitWritten(int timeoutMs);
    // The console itself for the stream, to write to at once (async-signal-safe): the descriptor
    // the stream had before capture(), or 1 or 2 before any writer exists.
    static int descriptor(Stream stream);
};

} // namespace Vl::Tavix3::UI
