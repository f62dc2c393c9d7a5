/*
 * Shared checks for the sound tests: describe builds a failure message from every tone, verifyTone
 * holds one tone to what was asked, and the notice check reads two spied info bar messages.
 */
#include "tonechecks.h"

#include "device/tonegenerator.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <cmath>

namespace TestSupport {

QByteArray describe(const QList<RecordedTone>& tones, int rate)
{
    QStringList lines;
    for (const RecordedTone& tone : tones)
        lines << tone.describe(rate);
    return QStringLiteral("%1 tone(s) recorded: %2").arg(tones.size()).arg(lines.join(QStringLiteral("; "))).toUtf8();
}

void verifyTone(const RecordedTone& tone, uint frequencyHz, uint durationMs, int rate)
{
    // The QVERIFY2 macros return from this helper only, so its caller carries on after a failed
    // check.
    const QByteArray description = tone.describe(rate).toUtf8();
    // Within half a percent, and a zero crossing more or less (which a short tone feels).
    const double crossingHz = rate / (2.0 * double(tone.length));
    QVERIFY2(std::abs(tone.frequencyHz(rate) - frequencyHz) <= frequencyHz * 0.005 + crossingHz + 1,
        description.constData());
    // The fades begin and end with a few samples too quiet to count.
    QVERIFY2(std::abs(tone.lengthMs(rate) - durationMs) <= 2.0, description.constData());
    QVERIFY2(tone.longestQuiet <= 2, description.constData());
    // A sine's steepest step is 2π f / rate of its amplitude, taken at a zero crossing.
    const double sineStep = 2.0 * M_PI * frequencyHz / rate * Vl::Tavix3::UI::ToneGenerator::kAmplitude;
    QVERIFY2(tone.largestStep <= sineStep * 1.02 + 2, description.constData());
}

void verifyLossAndReturnNotices(const QSignalSpy& notices)
{
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("No sound output: tones are not heard"));
    QCOMPARE(notices.at(0).at(2).toString(), QStringLiteral("#d12f2f"));
    QCOMPARE(notices.at(1).at(0).toString(), QStringLiteral("Tones can be played again"));
    QCOMPARE(notices.at(1).at(2).toString(), QStringLiteral("#007743"));
}

} // namespace TestSupport
