/*
 * Finds tones in one channel and measures them: find skips silence to an audible sample, stretches
 * the tone while its gaps stay shorter than the separating time, and hands the span to measure for
 * its zero crossings, inner silence and steepest step. findFrom runs the same scan on a copy of
 * the tail.
 */
#include "recordedtone.h"

#include <algorithm>
#include <cstdlib>

namespace TestSupport {

namespace {

bool audible(qint16 sample) { return std::abs(int(sample)) >= RecordedTone::kAudible; }

// The fades at both ends of a tone (ToneGenerator::kRampMs) pass through quiet samples.
RecordedTone measure(const std::vector<qint16>& samples, size_t first, size_t last, int rate)
{
    // Samples this close to either end are fades, left out of the silence measure: 220 at 44100
    // Hz.
    const size_t fade = size_t(rate) * 5 / 1000;
    RecordedTone tone;
    tone.first = qint64(first);
    tone.length = qint64(last - first + 1);
    int previousSign = 0;
    qint64 quiet = 0;
    for (size_t i = first; i <= last; ++i) {
        const int sample = samples[i];
        const int sign = sample > 0 ? 1 : (sample < 0 ? -1 : 0);
        // Zero samples leave previousSign alone, so a positive sample, some zeros, then a negative
        // one still count one crossing.
        if (sign != 0 && previousSign != 0 && sign != previousSign)
            ++tone.crossings;
        if (sign != 0)
            previousSign = sign;
        quiet = audible(samples[i]) ? 0 : quiet + 1;
        if (i >= first + fade && i + fade <= last && quiet > tone.longestQuiet) {
            tone.longestQuiet = quiet;
            tone.longestQuietAt = qint64(i - first);
        }
        if (i > first)
            tone.largestStep = std::max(tone.largestStep, std::abs(sample - int(samples[i - 1])));
    }
    return tone;
}

} // namespace

QString RecordedTone::describe(int rate) const
{
    return QStringLiteral("tone at sample %1: %2 ms, %3 Hz, longest silence %4 samples (ending %5 ms into "
                          "it), largest step %6")
        .arg(first)
        .arg(lengthMs(rate), 0, 'f', 2)
        .arg(frequencyHz(rate), 0, 'f', 2)
        .arg(longestQuiet)
        .arg(1000.0 * double(longestQuietAt) / rate, 0, 'f', 2)
        .arg(largestStep);
}

QList<RecordedTone> RecordedTone::find(const std::vector<qint16>& samples, int rate, int separatingMs)
{
    const size_t separating = size_t(qint64(rate) * separatingMs / 1000);
    QList<RecordedTone> tones;
    size_t i = 0;
    while (i < samples.size()) {
        while (i < samples.size() && !audible(samples[i]))
            ++i;
        if (i == samples.size())
            break;
        const size_t first = i;
        size_t last = i;
        // Stops after separating quiet samples in a row (882 at 44100 Hz and 20 ms) or at the end;
        // last stays on the final audible sample, so trailing silence stays out of the tone.
        for (size_t quiet = 0; i < samples.size() && quiet < separating; ++i) {
            if (audible(samples[i])) {
                last = i;
                quiet = 0;
            } else {
                ++quiet;
            }
        }
        tones << measure(samples, first, last, rate);
        // Resumes just after the tone, so the quiet run already passed is scanned again as
        // lead-in.
        i = last + 1;
    }
    return tones;
}

QList<RecordedTone> RecordedTone::findFrom(const std::vector<qint16>& samples, qint64 from, int rate)
{
    const auto start = samples.begin() + std::clamp<qint64>(from, 0, qint64(samples.size()));
    return find(std::vector<qint16>(start, samples.end()), rate);
}

} // namespace TestSupport
