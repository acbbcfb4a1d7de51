#pragma once
#include <juce_audio_processors/juce_audio_processors.h>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

/** What the stress programs share: run settings, bus layouts, parameter access
    by id, a block renderer with the host's habits, hostile signals and output
    checks. Everything here works on any juce::AudioProcessor. */
namespace zstress
{
/** Every output sample of every engine is finite and below this magnitude. */
constexpr float kGuardBound = 1.0e6f;

/** Factor on a stated bound for the rounding of its decibel conversion. */
constexpr float kBoundSlack = 1.0f + 1.0e-5f;

/** The rates and block sizes every plug-in is driven with. */
extern const std::vector<double> kRates;
extern const std::vector<int> kBlockSizes;

//==============================================================================
/** True for the long run (environment Z_STRESS_SOAK set to anything but "0"). */
bool soak();

/** Multiplier for signal lengths and iteration counts: 1, or 20 in the soak. */
int scale();

/** The seed of a random test: Z_STRESS_SEED when set; otherwise `fixed` in the
    default run (repeatable) and the clock in the soak. Printed and recorded. */
std::uint64_t testSeed (std::uint64_t fixed);

//==============================================================================
/** A main bus of one or two channels, with or without an enabled stereo sidechain. */
struct Layout
{
    bool stereo = true;
    bool sidechain = false;
};

std::string toString (const Layout& layout);

/** Every layout a plug-in accepts: mono and stereo, and each with the
    sidechain on when it has one. */
std::vector<Layout> layoutsFor (bool hasSidechain);

/** Applies the layout; false when the processor refuses it. */
bool applyLayout (juce::AudioProcessor& proc, const Layout& layout);

//==============================================================================
/** The host parameter with this id, or null. */
juce::RangedAudioParameter* findParam (juce::AudioProcessor& proc, const juce::String& id);

/** Current value in the parameter's own units (0 for an unknown id). */
float paramValue (juce::AudioProcessor& proc, const juce::String& id);

/** Sets a parameter in its own units the way a host does (notifying). */
void setParam (juce::AudioProcessor& proc, const juce::String& id, float value);

/** Normalised values of every parameter, in the processor's order. */
std::vector<float> snapshot (juce::AudioProcessor& proc);

/** Index of the first parameter whose normalised value or value in its own
    units is not finite or outside its range, or -1. With allowNaN a NaN
    passes: a host that writes NaN from outside finds it there again (the
    engines read the default instead). */
int firstParamOutOfRange (juce::AudioProcessor& proc, bool allowNaN = false);

/** Sets every parameter except "bypass" to a random normalised value: 0, 1 or
    uniform, and NaN with probability nanShare (a host writing garbage). */
void randomiseParams (juce::AudioProcessor& proc, std::mt19937_64& rng, double nanShare);

//==============================================================================
/** Transport a host reports; tests set it freely, NaN included. */
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override;

    bool hasPosition = true;
    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = true;
};

//==============================================================================
/** Main and sidechain channels of equal length (sidechain channels may be empty). */
struct Audio
{
    std::vector<float> l, r, scL, scR;

    int size() const { return (int) l.size(); }
    /** Appends another piece (sidechain filled with silence when the piece has none). */
    void append (const Audio& piece);
};

/** n samples of stereo noise in -amp..amp, sidechain of independent noise. */
Audio noise (int n, float amp, std::uint32_t seed);

/** n samples of silence. */
Audio silence (int n);

/** The input kinds a careless or broken host delivers. */
enum class Hostile
{
    silence,
    fullScaleNoise,
    plus24dB,
    dc,
    nan,
    nanSample,
    infinity,
    denormal,
    impulse,
    huge,
};

const std::vector<Hostile>& allHostile();
std::string toString (Hostile kind);

/** n samples of the kind on main and sidechain. */
Audio hostile (Hostile kind, int n, std::uint32_t seed);

//==============================================================================
/** The next block length a host hands over. */
using BlockPlan = std::function<int()>;

BlockPlan fixedBlocks (int n);

/** Uniform lengths in lo..hi (rng must outlive the plan). */
BlockPlan randomBlocks (std::mt19937_64& rng, int lo, int hi);

struct RenderOptions
{
    BlockPlan plan = fixedBlocks (512);
    /** Called before each block with the block's first sample index and length. */
    std::function<void (int, int)> beforeBlock;
    /** Runs one block; default: processBlock. */
    std::function<void (juce::AudioBuffer<float>&, juce::MidiBuffer&)> process;
};

/** Runs `in` through the processor in its current layout, block by block, as
    a host does: one buffer of main then sidechain channels per block, output
    read back from the main channels. The right output repeats the left one
    on a mono bus. */
Audio render (juce::AudioProcessor& proc, const Audio& in, const RenderOptions& options);

/** render with only a block plan. */
Audio render (juce::AudioProcessor& proc, const Audio& in, const BlockPlan& plan);

/** render with a host that plays from the start and reports its position
    every block, so tempo-synced stages line up between runs. The tempo makes
    one sample exactly 2^-15 beats, so positions add up without rounding
    however the blocks are cut. */
Audio renderPlaying (juce::AudioProcessor& proc, const Audio& in, const BlockPlan& plan, double sampleRate);

//==============================================================================
/** Where an output first leaves its bound. */
struct BoundReport
{
    int index = -1;        ///< first bad sample, -1 when none
    float value = 0.0f;    ///< its value
    float peak = 0.0f;     ///< largest finite magnitude seen
    bool ok() const { return index < 0; }
};

/** Checks both channels from sample `from` on: finite and |x| <= bound. */
BoundReport checkBound (const Audio& out, float bound, int from = 0);

std::string toString (const BoundReport& report);

/** RMS in dB of both main channels over [from, to). */
double rmsDb (const Audio& a, int from, int to);
} // namespace zstress
