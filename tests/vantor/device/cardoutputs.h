#pragma once

#include "device/tonesinkchooser.h"

#include <memory>

namespace Vl::Tavix3::UI {
class SoundCardToneSink;
class ToneSink;
} // namespace Vl::Tavix3::UI

namespace TestSupport {

// The outputs of a test's device services, for ToneSinkChooser to choose among as Vantor does: the
// sound card (card is set to the one opened), tried again every 50 ms once lost, then the speaker
// given, if any.
Vl::Tavix3::UI::ToneSinkChooser::Outputs cardOutputs(std::shared_ptr<Vl::Tavix3::UI::SoundCardToneSink>& card,
    std::shared_ptr<Vl::Tavix3::UI::ToneSink> speaker = nullptr);

} // namespace TestSupport
