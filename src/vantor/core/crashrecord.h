#pragma once

#include <QString>

#include <cstdint>

namespace Vl::Tavix3::UI {

// What a fatal signal leaves behind: its name and a stack trace of the failing thread, on the
// console and in the diagnostic log. The trace names each frame as module + offset
// ("3# 0x7f... in /path/Vantor+0x4c61b"); nothing is looked up by name, so writing it costs no
// memory and little time.
//
// The writing functions and keepInterruptedTrace() make async-signal-safe calls only (write(2)
// on descriptors opened beforehand, numbers formatted on the stack). Everything they need is
// prepared by refresh(), from normal code: a descriptor on the diagnostic log file, kept open
// for appending and opened again when the file is replaced or removed, the table of loaded
// modules and the offset of local time.
class CrashRecord
{
public:
    // Follows the log file (the application properties "LOGFILE" and "LOGFILE_ENABLED") through the
    // log file's writer, which waits on the file in its place (LogFileWriter), and does what
    // refreshModules() does. Not for signal handlers.
    static void refresh();
    // Takes the module table again when libraries came or went, and the local time's offset. Cheap
    // when nothing changed; the diagnostic log calls it after each line. Not for signal handlers.
    static void refreshModules();
    // Keeps the descriptor on the file the path names now (none for an empty path). It may wait on
    // the file: for the log file's writer, which calls it after each write. Not for signal handlers.
    static void followLogFile(const QString& path);

    // The record of a fatal signal: in the diagnostic log as lines of its own format (function
    // field: function), then the name on standard error and the trace on standard output, as far
    // as the console takes them without waiting long (see Console::descriptor); a log file that does
    // not answer (LogFileWriter::isAnswering) is left out. The trace starts at
    // the frame of faultAddress (the instruction the signal interrupted) when it is among the
    // frames; else at the caller of this function.
    static void writeFatal(const char* function, const char* name, uintptr_t faultAddress);

    // The trace of a thread that a signal interrupted, taken by the signal's handler on that
    // thread and written later by another: by then the interrupted thread has moved on. One trace
    // is kept at a time; a signal that comes while one is kept takes none. The trace starts at
    // interruptedAddress when it is among the frames, else at the caller of this function.
    static void keepInterruptedTrace(uintptr_t interruptedAddress);
    // Writes the kept trace to the descriptor (a console: it ends at the first line the console does
    // not take soon) and keeps none any more; false when none is kept. Not for signal handlers.
    static bool writeKeptTrace(int fd);
    // Keeps none any more, without writing it.
    static void dropKeptTrace();
};

} // namespace Vl::Tavix3::UI
