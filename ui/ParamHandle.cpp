/*
 * Translates between a host parameter's normalised 0 to 1 value and real units. Reads ask the
 * parameter each time, while kind, range and default are copied once from the table row. Writes
 * are limited to the range before they are normalised, and setInGesture belongs between
 * beginGesture and endGesture.
 */
#include "ui/ParamHandle.h"
#include "core/params/ParamText.h"
#include <cmath>

namespace zui
{
ParamHandle::ParamHandle (juce::AudioProcessorValueTreeState& apvts,
                          const juce::String& prefix,
                          const ParamTable& defs,
                          const juce::String& id)
    : param (apvts.getParameter (prefix + id))
{
    const int row = findParamRow (defs, id.toRawUTF8());
    if (row >= 0)
    {
        const auto& d = defs[(size_t) row];
        kind = d.kind;
        min = d.min;
        max = d.max;
        def = d.def;
    }
}

float ParamHandle::value() const
{
    return param != nullptr ? param->convertFrom0to1 (param->getValue()) : 0.0f;
}

float ParamHandle::limit (float realValue) const noexcept
{
    // This test must come first, because NaN fails both comparisons below and would be returned
    // unchanged.
    if (! std::isfinite (realValue))
        return def;
    // Sorting the bounds lets a row whose min is above its max still limit correctly.
    const float lo = juce::jmin (min, max), hi = juce::jmax (min, max);
    return realValue < lo ? lo : (realValue > hi ? hi : realValue);
}

int ParamHandle::index() const
{
    return juce::jmax (0, (int) std::lround (limit (value())));
}

juce::String ParamHandle::text() const
{
    return juce::String::fromUTF8 (ptypes::format (kind, value()).c_str());
}

void ParamHandle::setValue (float realValue) const
{
    // Checked before the gesture opens, so a rejected value leaves no empty gesture with the host.
    if (param == nullptr || ! std::isfinite (realValue))
        return;
    beginGesture();
    setInGesture (realValue);
    endGesture();
}

void ParamHandle::beginGesture() const
{
    if (param != nullptr)
        param->beginChangeGesture();
}

void ParamHandle::setInGesture (float realValue) const
{
    if (param != nullptr && std::isfinite (realValue))
        param->setValueNotifyingHost (param->convertTo0to1 (limit (realValue)));
}

void ParamHandle::endGesture() const
{
    if (param != nullptr)
        param->endChangeGesture();
}
} // namespace zui
