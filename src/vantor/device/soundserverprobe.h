#pragma once

namespace Vl::Tavix3::UI {

// Asks the sound server that Qt Multimedia plays through (PulseAudio's, found as its library finds
// it) whether it answers, waiting a bounded time. A server that was stopped, or hangs, takes the
// connection and never answers; Qt's calls on it then wait without a limit (the open of an output
// even for ever once the server's own time-out has failed the stream), so the sound card's output
// thread asks first, and leaves the card alone while the server is silent.
class SoundServerProbe
{
public:
    enum class Answer {
        Answers, // the server answered
        NoServer, // there is none to ask (the audio goes through ALSA alone)
        Silent, // a server took the connection and has not answered in time
    };

    static Answer ask(int timeoutMs);
};

} // namespace Vl::Tavix3::UI
