#pragma once
#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <memory>
#include <optional>

/** Common base of every processor: the CPU-load measurement, the sample rate
    and the editor scale that the editors read and the plug-in state keeps.
    Adds no virtual operation; the framework's pure operations stay open. */
class ZProcessorBase : public juce::AudioProcessor
{
public:
    /** Scale the editor opens at when nothing else is known. */
    static constexpr float kDefaultUiScale = 0.85f;

    explicit ZProcessorBase (const BusesProperties& buses);
    ~ZProcessorBase() override;

    /** Times every audio block against its real-time budget. Its scoped timer
        only tries its lock, so the audio thread never waits on it. */
    juce::AudioProcessLoadMeasurer loadMeasurer;

    /** Processing load 0..1 of the blocks before the current one (audio thread
        writes, editors read). */
    std::atomic<float> cpuLoad { 0.0f };

    /** Sample rate of the last prepareToPlay, Hz. */
    std::atomic<double> sampleRate { 48000.0 };

    /** Editor window width / panel design width. Written by the editor on every
        resize and by a state restore; relaxed accesses suffice, an outdated
        value only changes the next window size. */
    std::atomic<float> uiScale { kDefaultUiScale };

    /** For prepareToPlay (host thread, no block running): stores the rate and
        resets the load measurer for it and the largest block. */
    void prepareLoadAndRate (double newSampleRate, int maximumBlockSize);

    /** For processBlock, inside the measurer's scoped timer: stores the
        measurer's load so far, limited to 0..1, into cpuLoad. Audio thread;
        no lock, no allocation. */
    void publishCpuLoad() noexcept;

    /** Writes "uiScale" (widened to 64 bits) into a state tree. Any thread. */
    void writeUiScale (juce::ValueTree& state) const;

    /** Restores uiScale from a state tree's "uiScale": the default when the key
        is missing or its value is not a finite 32-bit number. Finite values are
        kept as they are; the editor limits them when it opens. Any thread. */
    void readUiScale (const juce::ValueTree& state);

    /** Unwraps a state chunk written by copyXmlToBinary: empty when the chunk
        is 8 bytes or shorter, has another magic number, a non-positive length,
        or text that SafeXml refuses or cannot parse. A "value" attribute of a
        "PARAM" child that holds no finite number is removed, so that parameter
        restores to its default instead of taking the broken value. Any thread. */
    static std::unique_ptr<juce::XmlElement> stateFromBinary (const void* data, int sizeInBytes);

    /** Whether the "Sidechain" bus starts enabled. It is off by default, but
        under LV2: JUCE's wrapper enables every bus anyway, yet marks the ports
        of a bus that is off by default optional while reading them without a
        check, so a host that leaves them unconnected would crash the plug-in.
        Enabled by default, the ports are mandatory and hosts connect them. */
    static bool sidechainEnabledByDefault() noexcept;

    /** The sidechain channels of this block: the second input bus when it
        exists and is enabled; a mono sidechain gives the same pointer twice.
        Both null otherwise. Audio thread. */
    void findSidechain (juce::AudioBuffer<float>& buffer, const float*& left, const float*& right);

    /** First thing in a processor's destructor: when it runs on a thread other
        than the message thread, locks the message thread until the members
        are gone. The parameter tree's timer runs there and would otherwise
        lock and read the tree while this thread frees it (a plug-in hosted in
        process has a message thread of its own beside the host's). */
    void lockMessageThreadForTeardown();

private:
    // Released after the derived processor's members are destroyed.
    std::optional<juce::MessageManagerLock> teardownLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZProcessorBase)
};
