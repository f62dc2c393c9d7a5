/*
 * Gives ToneSinkChooser the sound card, opened anew on each call, then the speaker.
 */
#include "cardoutputs.h"

#include "device/soundcardtonesink.h"

using namespace Vl::Tavix3::UI;

namespace TestSupport {

ToneSinkChooser::Outputs cardOutputs(std::shared_ptr<SoundCardToneSink>& card, std::shared_ptr<ToneSink> speaker)
{
    // The first lambda refers to the caller's pointer, which must outlive these outputs.
    return {
        [&card]() -> std::shared_ptr<ToneSink> {
            card = SoundCardToneSink::open(&SoundCardToneSink::outputDevices);
            if (card)
                card->setReopenInterval(50);
            return card;
        },
        [speaker]() { return speaker; },
    };
}

} // namespace TestSupport
