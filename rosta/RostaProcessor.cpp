/*
 * Runs the BRASK, DUNVEL and ORBEL engines in series inside one processor, in any of six orders.
 * All parameters live in one tree, kept apart by id prefixes; each station has its own preset
 * manager, and a fourth one loads whole series rows by driving the other three. On the audio
 * thread, processAudio takes the order and switches once per host block and hands pieces to
 * processPiece, where every station has its own fade inside a master fade. Preparing must come
 * first, since it sets the delays and buffer lengths these rely on.
 */
#include "rosta/RostaProcessor.h"
#include "core/host/ParamUtil.h"
#include "editors/RostaPanel.h"
#include "rosta/RostaPreset.h"
#include "ui/ZEditor.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    constexpr const char* kProductId = "Z-ROSTA";
    constexpr int kMinScratch = 4096;

    const juce::Identifier kStateType ("STATE");
    // Property on the root of the saved state that holds the editor's tab number.
    const juce::Identifier kUiTabKey ("uiTab");

    // Per station: id prefix, host-name prefix, switch id, product id and
    // state-key prefix of its preset manager.
    struct StationInfo
    {
        // Put before each id of the engine's table, so three engines can share one tree: "bypass"
        // becomes "b_bypass" for BRASK.
        const char* prefix;
        const char* namePrefix;
        const char* switchId;
        const char* product;
        // Separates the entries of the preset managers, which all write into the same state tree.
        const char* stateKeyPrefix;
    };

    // Indexed by station number, so the rows must keep the order used by stationEngine,
    // stationParams and the sequences in orderOf.
    constexpr StationInfo kStations[RostaProcessor::kNumStations] {
        { "b_", "Brask ",  "bOn", "Z-BRASK",  "brask_" },
        { "d_", "Dunvel ", "dOn", "Z-DUNVEL", "dunvel_" },
        { "o_", "Orbel ",  "oOn", "Z-ORBEL",  "orbel_" },
    };

    // Passes the address of the engine's parameter table, so that table has to outlive the manager
    // built from it.
    std::vector<PresetSection> stationSection (int station)
    {
        return { PresetSection { &RostaProcessor::stationParams (station), kStations[station].prefix } };
    }

    // fromUTF8 is needed because juce::String's plain char constructor expects ASCII.
    std::vector<PresetManager::FactoryItem> seriesNames()
    {
        std::vector<PresetManager::FactoryItem> names;
        for (const auto& p : rostaPresets())
            names.emplace_back (juce::String::fromUTF8 (p.name), juce::String::fromUTF8 (p.category));
        return names;
    }

    // The two ranges must not overlap, as memcpy requires. The count is in samples: 512 of them
    // copy 2048 bytes.
    void copySamples (float* dest, const float* src, int n) noexcept
    {
        std::memcpy (dest, src, sizeof (float) * (size_t) n);
    }
} // namespace

//==============================================================================
RostaProcessor::RostaProcessor()
    : ZProcessorBase (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                          .withInput ("Sidechain", juce::AudioChannelSet::stereo(), sidechainEnabledByDefault())),
      apvts (*this, nullptr, kStateType, makeLayout()),
      rostaPm (apvts,
               { PresetSection { &ZBraskEngine::paramDefs(), "b_" },
                 PresetSection { &ZDunvelEngine::paramDefs(), "d_" },
                 PresetSection { &ZOrbelEngine::paramDefs(), "o_" },
                 PresetSection { &rostaDefs(), {} } },
               kProductId,
               seriesNames(),
               [this] (int i) { loadRostaPreset (i); }),
      braskPm (apvts, stationSection (kBrask), kStations[kBrask].product,
               namesOf (stationPresets (kBrask)), [this] (int i) { loadStationFactory (kBrask, i); }),
      dunvelPm (apvts, stationSection (kDunvel), kStations[kDunvel].product,
                namesOf (stationPresets (kDunvel)), [this] (int i) { loadStationFactory (kDunvel, i); }),
      orbelPm (apvts, stationSection (kOrbel), kStations[kOrbel].product,
               namesOf (stationPresets (kOrbel)), [this] (int i) { loadStationFactory (kOrbel, i); })
{
    // Each engine reads its parameters through its own cache, bound under the station's prefix to
    // the ids makeLayout registered.
    for (int s = 0; s < kNumStations; ++s)
        ParamUtil::bindCache (stationEngine (s).cache, apvts, stationParams (s), kStations[s].prefix);

    // Set before any state is saved or restored. rostaPm keeps its default, which leaves the four
    // managers with separate keys.
    braskPm.stateKeyPrefix = kStations[kBrask].stateKeyPrefix;
    dunvelPm.stateKeyPrefix = kStations[kDunvel].stateKeyPrefix;
    orbelPm.stateKeyPrefix = kStations[kOrbel].stateKeyPrefix;

    ParamUtil::bindCache (seriesCache, apvts, rostaDefs(), {});
    bypassParam = apvts.getParameter ("bypass");
    orderValue = apvts.getRawParameterValue ("order");
    // The value pointers are looked up once here, so the audio thread reads atomics instead of
    // searching ids by string.
    for (int s = 0; s < kNumStations; ++s)
    {
        stationOn[(size_t) s] = apvts.getRawParameterValue (kStations[s].switchId);
        stationBypass[(size_t) s] = apvts.getRawParameterValue (juce::String (kStations[s].prefix) + "bypass");
    }

    const int n = (int) rostaPresets().size();
    // Comes last because loading a series row drives the station managers and writes the tree.
    // Twelve rows give min(12, 2) - 1 = 1, the "Club Master Lock" row.
    rostaPm.loadFactory (std::min (n, 2) - 1);
}

RostaProcessor::~RostaProcessor()
{
    // Taken in the destructor body, while the tree, managers and engines still exist.
    lockMessageThreadForTeardown();
}

juce::AudioProcessorValueTreeState::ParameterLayout RostaProcessor::makeLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Stations are registered first and the series parameters last; the ids must match those built
    // in the constructor and in loadRostaPreset.
    for (int s = 0; s < kNumStations; ++s)
        ParamUtil::addParams (layout, stationParams (s), kStations[s].prefix, kStations[s].namePrefix);
    ParamUtil::addParams (layout, rostaDefs(), {}, {});
    return layout;
}

// "order" has to stay the first row, because orderIndex reads row 0 of this table. The table is
// static since the preset manager is given its address.
const ParamTable& RostaProcessor::rostaDefs()
{
    static const ParamTable defs {
        { "order",  "Order",       0.0f, 5.0f, 0.0f, PKind::rostaOrder },
        { "bOn",    "Z-BRASK On",  0.0f, 1.0f, 1.0f, PKind::onOff },
        { "dOn",    "Z-DUNVEL On", 0.0f, 1.0f, 1.0f, PKind::onOff },
        { "oOn",    "Z-ORBEL On",  0.0f, 1.0f, 1.0f, PKind::onOff },
        { "bypass", "Bypass",      0.0f, 1.0f, 0.0f, PKind::onOff },
    };
    return defs;
}

// Each entry lists station numbers from first to last in the chain. Order 3 gives { 1, 2, 0 }, so
// DUNVEL feeds ORBEL, which feeds BRASK. Values outside 0..5 are clamped: 7 reads entry 5 and -1
// reads entry 0.
const RostaProcessor::Sequence& RostaProcessor::orderOf (int order) noexcept
{
    static constexpr Sequence sequences[6] {
        { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 },
    };
    return sequences[std::clamp (order, 0, 5)];
}

// A number other than the first two stations falls through to ORBEL, so callers have to keep
// station within 0..2.
const ParamTable& RostaProcessor::stationParams (int station)
{
    switch (station)
    {
        case kBrask:  return ZBraskEngine::paramDefs();
        case kDunvel: return ZDunvelEngine::paramDefs();
        default:      return ZOrbelEngine::paramDefs();
    }
}

const FactoryPresetList& RostaProcessor::stationPresets (int station)
{
    switch (station)
    {
        case kBrask:  return ZBraskEngine::presets();
        case kDunvel: return ZDunvelEngine::presets();
        default:      return ZOrbelEngine::presets();
    }
}

std::vector<std::pair<juce::String, juce::String>> RostaProcessor::namesOf (const FactoryPresetList& presets)
{
    return PresetManager::factoryItems (presets);
}

int RostaProcessor::orderIndex() const noexcept
{
    // Rounded, not cut off: a value stored as 2.9999 must mean order 3, whereas a plain cast would
    // give 2.
    return (int) std::lround (readParam (seriesCache, rostaDefs()[0], 0));
}

// A station runs only if its series switch is on and its own bypass is off. A missing switch
// counts as off, a missing bypass as not bypassed. Relaxed loads are enough, because neither flag
// guards other data.
bool RostaProcessor::isStationActive (int station) const noexcept
{
    if (station < 0 || station >= kNumStations)
        return false;
    const auto* on = stationOn[(size_t) station];
    const auto* off = stationBypass[(size_t) station];
    return on != nullptr && on->load (std::memory_order_relaxed) > 0.5f
        && (off == nullptr || off->load (std::memory_order_relaxed) < 0.5f);
}

// Returns the common base, so the prepare, bind and process loops can treat the three engine types
// alike.
EngineBase& RostaProcessor::stationEngine (int station) noexcept
{
    switch (station)
    {
        case kBrask:  return braskEngine;
        case kDunvel: return dunvelEngine;
        default:      return orbelEngine;
    }
}

const juce::String RostaProcessor::getName() const { return kProductId; }

//==============================================================================
void RostaProcessor::prepareToPlay (double newSampleRate, int maxBlock)
{
    prepareLoadAndRate (newSampleRate, maxBlock);
    hostTransport.reset();
    // JUCE's LV2 wrapper prepares right after it starts listening.
    if (wrapperType == wrapperType_LV2)
        ParamUtil::announceValues (*this);

    int total = 0;
    for (int s = 0; s < kNumStations; ++s)
    {
        // The engine is prepared before its latency is read, and its fade gets the same delay, so
        // a bypassed station stays as late as a running one.
        auto& engine = stationEngine (s);
        engine.prepare (newSampleRate, maxBlock);
        const int latency = std::max (0, engine.latency());
        auto& fade = stationFade[(size_t) s];
        fade.prepare (latency);
        // A mix of 0 is fully processed and 1 is fully dry.
        fade.mix = isStationActive (s) ? 0.0f : 1.0f;   // no fade right after a prepare
        // Stations that are off count too. Latencies of 64, 0 and 128 give a total of 192 in any
        // order and with any switch setting.
        total += latency;
    }

    // Constant whatever the switches, so the host's compensation never moves.
    if (total != getLatencySamples())
        setLatencySamples (total);
    // Delayed by the whole chain, because the master dry signal is taken ahead of the first
    // station.
    masterFade.prepare (total);

    // Sized once here: longer host blocks are processed in pieces of this
    // length, so the audio thread never allocates.
    const int capacity = std::max (maxBlock, kMinScratch);
    dryIn.setSize (2, capacity, false, false, false);
    // Separate from dryIn, which has to keep the chain's input until the master fade while this
    // one is refilled for each station.
    stationDry.setSize (2, capacity, false, false, false);
    monoScratch.setSize (1, capacity, false, false, false);
}

void RostaProcessor::releaseResources() {}

void RostaProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, false);
}

void RostaProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The chain still runs while the host bypasses, so the master fade can move in and out of it
    // without a gap.
    processAudio (buffer, true);
}

// Gathers everything that holds for the whole host block, then walks through it in pieces no
// longer than the scratch buffers.
void RostaProcessor::processAudio (juce::AudioBuffer<float>& buffer, bool hostBypassed)
{
    const int n = buffer.getNumSamples();
    // An empty block returns before the load timer, which cannot time it;
    // a block before the first prepare is left as it is.
    if (n <= 0 || dryIn.getNumSamples() == 0)
        return;

    juce::AudioProcessLoadMeasurer::ScopedTimer timer (loadMeasurer, n);
    juce::ScopedNoDenormals noDenormals;

    // Outputs beyond the inputs may carry old data, so they are silenced.
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, n);

    const double rate = sampleRate.load();
    const TransportState transport = hostTransport.read (getPlayHead(), n, rate);

    const float* scLeft = nullptr;
    const float* scRight = nullptr;
    findSidechain (buffer, scLeft, scRight);

    // Limited to the channels the buffer really has, so the write pointers below are valid.
    const int mainChannels = std::min (getMainBusNumInputChannels(), buffer.getNumChannels());
    if (mainChannels > 0)
    {
        const Sequence& sequence = orderOf (orderIndex());

        // Read once per host block: a switch moved meanwhile acts from the next block, and all
        // pieces of this one agree.
        std::array<bool, kNumStations> active {};
        for (int s = 0; s < kNumStations; ++s)
            active[(size_t) s] = isStationActive (s);

        const bool masterBypassed = hostBypassed || (bypassParam != nullptr && bypassParam->getValue() > 0.5f);

        float* left = buffer.getWritePointer (0);
        float* right = mainChannels > 1 ? buffer.getWritePointer (1) : nullptr;
        // The step is the scratch length, above zero after the check at the top. At 4096, a block
        // of 5000 samples runs as 4096 and 904.
        const int piece = dryIn.getNumSamples();

        for (int start = 0; start < n; start += piece)
        {
            const int len = std::min (piece, n - start);
            // Each piece is a block to the engines: while the host plays it
            // gets the position of its own first sample.
            const TransportState t = transport.advancedBy (start, rate);
            // Missing channels stay null; an offset added to null would pass for a real channel.
            processPiece (left + start, right != nullptr ? right + start : nullptr,
                          scLeft != nullptr ? scLeft + start : nullptr,
                          scRight != nullptr ? scRight + start : nullptr,
                          len, t, scLeft != nullptr, sequence, active, masterBypassed);
        }
    }

    publishCpuLoad();
}

// Works in place on left and right, so each station's output is the next one's input. n must not
// exceed the scratch length.
void RostaProcessor::processPiece (float* left, float* right, const float* scLeft, const float* scRight, int n,
                                   const TransportState& transport, bool scConnected, const Sequence& sequence,
                                   const std::array<bool, kNumStations>& active, bool masterBypassed) noexcept
{
    // The chain's untouched input, copied before the first station writes over it, for the master
    // fade at the end.
    float* dryL = dryIn.getWritePointer (0);
    float* dryR = dryIn.getWritePointer (1);
    copySamples (dryL, left, n);
    copySamples (dryR, right != nullptr ? right : left, n);

    // The engines always see two channels.
    const bool mono = right == nullptr;
    if (mono)
    {
        // Copied from left, so in mono both channels start equal.
        right = monoScratch.getWritePointer (0);
        copySamples (right, left, n);
    }

    const float sr = (float) sampleRate.load();
    float* stationL = stationDry.getWritePointer (0);
    float* stationR = stationDry.getWritePointer (1);

    for (const int s : sequence)
    {
        auto& engine = stationEngine (s);
        transport.writeTo (engine);
        engine.sidechainConnected.store (scConnected);

        // The station's own input, kept because the engine overwrites it; the station fade blends
        // back to this, not to the chain's input.
        copySamples (stationL, left, n);
        copySamples (stationR, right, n);

        auto& fade = stationFade[(size_t) s];
        const bool on = active[(size_t) s];
        // A station that is off and has faded fully to dry costs nothing but
        // its fade; its engine keeps the state it had when it went quiet.
        if (on || fade.mix < 1.0f)
        {
            // ORBEL is run with no sidechain signal, while the other two share the one from the
            // host.
            if (s == kOrbel)
                engine.process (left, right, nullptr, nullptr, n);
            else
                engine.process (left, right, scLeft, scRight, n);
        }
        // Runs for inactive stations as well: it carries on the dry delay counted in the total
        // latency and finishes a fade in progress. The flag is inverted because the fade asks
        // whether to bypass.
        fade.process (stationL, stationR, left, right, n, ! on, sr);
    }

    // Master bypass acts after the stations and leaves their fades alone, so each keeps its own
    // state.
    masterFade.process (dryL, dryR, left, right, n, masterBypassed, sr);

    // Equal channels average to the same value, so folding back to mono does not change the level
    // of a dry signal.
    if (mono)
        for (int i = 0; i < n; ++i)
            left[i] = 0.5f * (left[i] + right[i]);
}

// In-place processing needs equal main input and output, so mono in with stereo out is refused.
// The sidechain, input bus 1, may be off, mono or stereo independently.
bool RostaProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto out = layout.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    if (layout.getMainInputChannelSet() != out)
        return false;
    if (layout.inputBuses.size() > 1)
    {
        const auto sc = layout.getChannelSet (true, 1);
        if (! sc.isDisabled() && sc != juce::AudioChannelSet::mono() && sc != juce::AudioChannelSet::stereo())
            return false;
    }
    return true;
}

double RostaProcessor::getTailLengthSeconds() const { return 0.5; }
bool RostaProcessor::acceptsMidi() const { return false; }
bool RostaProcessor::producesMidi() const { return false; }

juce::AudioProcessorParameter* RostaProcessor::getBypassParameter() const
{
    return wrapperType == wrapperType_LV2 ? nullptr : bypassParam;
}

//==============================================================================
bool RostaProcessor::hasEditor() const { return true; }

juce::AudioProcessorEditor* RostaProcessor::createEditor()
{
    // The panel is given the processor itself and so must not outlive it.
    return new ZEditor (*this, std::make_unique<zui::RostaPanel> (*this));
}

//==============================================================================
int RostaProcessor::getNumPrograms() { return (int) rostaPresets().size(); }

// Reports program 0 when the manager gives a negative index.
int RostaProcessor::getCurrentProgram() { return std::max (0, rostaPm.currentFactoryIndex()); }

void RostaProcessor::setCurrentProgram (int index)
{
    // An index outside the program list is ignored, leaving the present sound untouched.
    if (juce::isPositiveAndBelow (index, getNumPrograms()))
        rostaPm.loadFactory (index);
}

const juce::String RostaProcessor::getProgramName (int index)
{
    const auto& presets = rostaPresets();
    if (! juce::isPositiveAndBelow (index, (int) presets.size()))
        return {};
    return juce::String::fromUTF8 (presets[(size_t) index].name);
}

void RostaProcessor::changeProgramName (int, const juce::String&) {}

// Takes the value in the parameter's own units and converts it to the 0..1 that JUCE parameters
// use: 2 on a linear 0 to 5 range becomes 0.4. An unknown id does nothing.
void RostaProcessor::setPlain (const char* id, float value)
{
    if (auto* p = apvts.getParameter (id))
        ParamUtil::setAndNotify (*p, p->convertTo0to1 (value));
}

// The callback behind each station's manager. It writes under that station's prefix only, and
// ignores an index outside the list.
void RostaProcessor::loadStationFactory (int station, int index)
{
    const auto& presets = stationPresets (station);
    if (juce::isPositiveAndBelow (index, (int) presets.size()))
        ParamUtil::applyPreset (apvts, stationParams (station), kStations[station].prefix, presets[(size_t) index]);
}

void RostaProcessor::loadRostaPreset (int index)
{
    const auto& presets = rostaPresets();
    if (presets.empty())
        return;
    // Clamped to the list: with twelve rows, -1 loads row 0 and 50 loads row 11.
    const auto& row = presets[(size_t) std::clamp (index, 0, (int) presets.size() - 1)];

    // A station the row switches off still gets its preset 0, so its preset
    // bar shows a defined, unmodified preset.
    PresetManager* managers[kNumStations] { &braskPm, &dunvelPm, &orbelPm };
    // Same station order as managers and kStations, as one index walks all three.
    const int choice[kNumStations] { row.brask, row.dunvel, row.orbel };
    for (int s = 0; s < kNumStations; ++s)
    {
        // Loaded through the manager and not by loadStationFactory directly, so the station's
        // preset bar follows. In "Cinematic Wide Master" DUNVEL is -1: it gets preset 0 here and
        // its switch is set to 0 below.
        managers[s]->loadFactory (std::max (choice[s], 0));
        setPlain (kStations[s].switchId, choice[s] >= 0 ? 1.0f : 0.0f);
        // Cleared after the preset load, so that a station's own bypass cannot keep it silent when
        // the row switches it on.
        setPlain ((juce::String (kStations[s].prefix) + "bypass").toRawUTF8(), 0.0f);
    }
    setPlain ("order", (float) row.order);
}

//==============================================================================
void RostaProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // A copy takes the managers' entries, the UI scale and the tab, so saving does not alter the
    // live tree.
    auto state = apvts.copyState();
    rostaPm.writeState (state);
    braskPm.writeState (state);
    dunvelPm.writeState (state);
    orbelPm.writeState (state);
    writeUiScale (state);
    state.setProperty (kUiTabKey, uiTab.load(), nullptr);

    if (state.isValid())
        if (auto xml = state.createXml())
            copyXmlToBinary (*xml, destData);
}

void RostaProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Unreadable data or a foreign root tag leaves parameters, presets and tab as they were.
    const auto xml = stateFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (kStateType.toString()))
        return;

    // "state" is accepted like "STATE"; the tree keeps its own spelling.
    xml->setTagName (kStateType.toString());
    apvts.replaceState (juce::ValueTree::fromXml (*xml));
    ParamUtil::resyncAfterRestore (apvts, *xml);

    // After the parameters: replacing them marks the managers modified, and
    // the stored flags put that right.
    rostaPm.readState (apvts.state);
    braskPm.readState (apvts.state);
    dunvelPm.readState (apvts.state);
    orbelPm.readState (apvts.state);
    readUiScale (apvts.state);
    // Read from the restored tree; a state without the property opens tab 0.
    uiTab.store (storedTab (apvts.state.getProperty (kUiTabKey, 0)));
}

// Examples: 2.7 becomes 2, 1e12 becomes the largest int, and NaN or infinity becomes 0.
int RostaProcessor::storedTab (const juce::var& stored) noexcept
{
    // Kept as stored (the panel clamps to a tab), but limited to the int
    // range first: converting a huge or non-finite number is undefined.
    const double v = static_cast<double> (stored);
    // Has to come before the clamp, which would let NaN through to the cast.
    if (! std::isfinite (v))
        return 0;
    constexpr double lo = (double) std::numeric_limits<int>::min();
    constexpr double hi = (double) std::numeric_limits<int>::max();
    return static_cast<int> (std::clamp (v, lo, hi));
}
