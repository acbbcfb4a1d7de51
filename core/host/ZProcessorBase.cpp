/*
 * Gives the processors shared helpers for load measurement, editor scale, state unpacking,
 * sidechain access and teardown. prepareLoadAndRate has to run before blocks are timed, since
 * publishCpuLoad reads the measurer it resets. stateFromBinary checks a chunk step by step and
 * returns an empty pointer at the first failure, so callers must test the result.
 */
#include "core/host/ZProcessorBase.h"
#include "core/presets/SafeXml.h"
#include <cmath>

namespace
{
    constexpr juce::uint32 kStateMagic = 0x21324356;
    const juce::Identifier kUiScaleKey ("uiScale");
}

ZProcessorBase::ZProcessorBase (const BusesProperties& buses)
    : juce::AudioProcessor (buses)
{
}

ZProcessorBase::~ZProcessorBase() = default;

void ZProcessorBase::prepareLoadAndRate (double newSampleRate, int maximumBlockSize)
{
    sampleRate.store (newSampleRate);
    loadMeasurer.reset (newSampleRate, maximumBlockSize);
}

void ZProcessorBase::publishCpuLoad() noexcept
{
    const double p = loadMeasurer.getLoadAsProportion();
    cpuLoad.store (static_cast<float> (juce::jlimit (0.0, 1.0, p)));
}

void ZProcessorBase::writeUiScale (juce::ValueTree& state) const
{
    state.setProperty (kUiScaleKey, static_cast<double> (uiScale.load (std::memory_order_relaxed)), nullptr);
}

void ZProcessorBase::readUiScale (const juce::ValueTree& state)
{
    float scale = kDefaultUiScale;
    if (state.hasProperty (kUiScaleKey))
    {
        // The finite test comes after narrowing to float, so a stored double too large for a float
        // also falls back to the default.
        const auto v = static_cast<float> (static_cast<double> (state.getProperty (kUiScaleKey)));
        if (std::isfinite (v))
            scale = v;
    }
    uiScale.store (scale, std::memory_order_relaxed);
}

std::unique_ptr<juce::XmlElement> ZProcessorBase::stateFromBinary (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8
        || juce::ByteOrder::littleEndianInt (data) != kStateMagic)
        return {};

    // A stored length with its top bit set turns negative in this cast and is refused by the next
    // test.
    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (length <= 0)
        return {};

    // The text length is capped by the bytes that arrived: a 100-byte chunk claiming 500 bytes of
    // text is read for 92.
    auto xml = SafeXml::parseText (juce::String::fromUTF8 (static_cast<const char*> (data) + 8,
                                                           juce::jmin (sizeInBytes - 8, length)));
    if (xml == nullptr)
        return {};

    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        float v = 0.0f;
        // Only an attribute is removed, not the child, so the iteration over the children stays
        // valid.
        if (child->hasAttribute ("value") && ! SafeXml::readNumber (child->getStringAttribute ("value"), v))
            child->removeAttribute ("value");
    }
    return xml;
}

void ZProcessorBase::findSidechain (juce::AudioBuffer<float>& buffer, const float*& left, const float*& right)
{
    // Cleared first, so every early return leaves both pointers null.
    left = right = nullptr;
    if (getBusCount (true) < 2)
        return;
    auto* bus = getBus (true, 1);
    if (bus == nullptr || ! bus->isEnabled())
        return;
    auto sc = getBusBuffer (buffer, true, 1);
    if (sc.getNumChannels() == 0)
        return;
    // The pointers lead into the caller's buffer, not into the local view, and hold only as long
    // as that buffer's data does.
    left = sc.getReadPointer (0);
    right = sc.getNumChannels() > 1 ? sc.getReadPointer (1) : left;
}

void ZProcessorBase::lockMessageThreadForTeardown()
{
    // Looks the manager up without creating one, since a destructor should not bring it to life.
    // Without a manager nothing is locked.
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm != nullptr && ! mm->isThisTheMessageThread() && ! mm->currentThreadHasLockedMessageManager())
        teardownLock.emplace();
}

bool ZProcessorBase::sidechainEnabledByDefault() noexcept
{
    return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_LV2;
}
