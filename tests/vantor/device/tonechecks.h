#pragma once

#include "recordedtone.h"

#include <QByteArray>
#include <QList>

class QSignalSpy;

namespace TestSupport {

// The tones of a recording in one line each, for a failure's message.
QByteArray describe(const QList<RecordedTone>& tones, int rate);

// Checks a recorded tone: its frequency and length, no silence inside, and no step larger than the
// sine's own (a lost or repeated piece of the tone would jump).
void verifyTone(const RecordedTone& tone, uint frequencyHz, uint durationMs, int rate);

// Checks that the operator heard, once each, that tones cannot be played and that they can be
// played again (the info bar's notices, recorded by the spy).
void verifyLossAndReturnNotices(const QSignalSpy& notices);

} // namespace TestSupport
