/*
 * Produces one transport state per block from the play head and, in hold mode, extrapolates when
 * the host reports nothing. Each result becomes the starting point for the next block, so read has
 * to run once per block, in order.
 */
#include "core/host/HostTransport.h"
#include <algorithm>

TransportState TransportState::advancedBy (int samples, double sampleRate) const noexcept
{
    TransportState t = *this;
    // At 120 bpm and 48000 Hz, 24000 samples add 24000 * 120 / (60 * 48000) = 1 quarter note. A
    // negative tempo counts as 0, so the position never runs backwards here.
    if (valid && playing && samples > 0 && sampleRate > 0.0)
        t.ppq += (double) samples * std::max (bpm, 0.0) / (60.0 * sampleRate);
    return t;
}

void TransportState::writeTo (EngineBase& engine) const noexcept
{
    engine.bpm = bpm;
    engine.ppqPosition = ppq;
    engine.isPlaying = playing;
    engine.positionValid = valid;
}

TransportState HostTransport::read (juce::AudioPlayHead* head, int numSamples, double sampleRate) noexcept
{
    TransportState t;
    bool reported = false;
    if (head != nullptr)
    {
        if (const auto pos = head->getPosition())
        {
            t.bpm = pos->getBpm().orFallback (120.0);
            t.ppq = pos->getPpqPosition().orFallback (0.0);
            // LV2 hosts send bar and beat-in-bar, which JUCE 7's wrapper drops,
            // but also the sample position: at a steady tempo that gives the
            // quarter-note position.
            if (! pos->getPpqPosition().hasValue() && pos->getTimeInSamples().hasValue()
                && pos->getBpm().hasValue() && sampleRate > 0.0)
                t.ppq = (double) *pos->getTimeInSamples() * t.bpm / (60.0 * sampleRate);
            t.playing = pos->getIsPlaying();
            t.valid = true;
            reported = true;
        }
    }

    // The distance is the length of the previous block, not of this one, because the state
    // describes a block's start.
    if (hold && ! reported && haveLast)
        t = last.advancedBy (lastSamples, sampleRate);

    if (reported || (hold && haveLast))
    {
        last = t;
        haveLast = true;
        lastSamples = numSamples;
    }
    return t;
}
