#pragma once

#include <QStringList>
#include <QtGlobal>

namespace TestSupport {

// Records the lines of the log, from every thread, while it lives (or until finished): one at a
// time, in place of the message handler it puts back when done.
class LogRecorder
{
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    void finish();
    // The lines recorded, of this recorder or the last one.
    static QStringList lines();
    // The tones that went to the log ("Tone <Hz> Hz, <ms> ms").
    static QStringList tones();

private:
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace TestSupport
