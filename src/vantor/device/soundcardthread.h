#pragma once

#include <QtGlobal>

class QThread;

namespace Vl::Tavix3::UI {

// The thread of the sound card's outputs ("Tone output thread"), one for the whole program: every
// sound card sink keeps its stream there, and nothing else in the program calls Qt Multimedia's
// audio. Qt keeps one connection to the sound server for the process, on the thread that first
// asked Qt Multimedia for a device (the first stream's, here), and lists the server's devices
// through it (the tones go to the server through a connection of the stream's own). When the server
// goes away, Qt releases that connection from that thread's events, without any lock against
// outputs that live on another thread: an output opened or closed there meanwhile uses what was
// just freed, and the program aborts. On one thread, Qt's release and its reconnection 3 s later
// come between the stream's own calls.
//
// The thread starts at the first use and ends with the application, which waits at most
// kStopWaitMs for it; one that still waits then inside a call on a sound server that does not
// answer is left to end on its own, and so, at once, is one that still closes a sink's stream that
// waits on its device.
class SoundCardThread
{
public:
    static constexpr int kStopWaitMs = 2000;

    // Starts the thread when it does not run yet.
    static QThread* instance();

    // A sink's stream is being closed on the thread (it may wait there on its device); and closed.
    static void closingBegins();
    static void closingEnds();
    // How many sinks' streams are being closed.
    static int closingStreams();
};

} // namespace Vl::Tavix3::UI
