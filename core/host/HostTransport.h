#pragma once
#include "core/engine/EngineBase.h"
#include <juce_audio_basics/juce_audio_basics.h>

/** The host transport as the engines see it for one block. */
struct TransportState
{
    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = false;
    bool valid = false;

    /** The same transport `samples` later: the position moves only while the
        host plays and reported one. */
    TransportState advancedBy (int samples, double sampleRate) const noexcept;

    /** Hands the transport to an engine before its process call. */
    void writeTo (EngineBase& engine) const noexcept;
};

/** Reads the host's play head once per host block. Audio thread; no lock, no
    allocation. JUCE 7's LV2 wrapper forgets the position before every block,
    while most LV2 hosts send one only when the transport changes: with
    holdBetweenReports the last report runs on by the blocks since, so a
    tempo-synced engine keeps following the host between reports. */
class HostTransport
{
public:
    explicit HostTransport (bool holdBetweenReports = false) noexcept : hold (holdBetweenReports) {}

    /** Forgets the last report (prepareToPlay). */
    void reset() noexcept { haveLast = false; }

    /** The transport at the start of this block of numSamples. Without a play
        head or a position: 120 bpm, position 0, stopped, not valid. A position
        with tempo and sample time but no quarter-note position (LV2 hosts)
        derives it from the sample time at that tempo. */
    TransportState read (juce::AudioPlayHead* head, int numSamples, double sampleRate) noexcept;

private:
    bool hold;
    bool haveLast = false;
    TransportState last;
    int lastSamples = 0;
};
