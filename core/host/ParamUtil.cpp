/*
 * Turns parameter table rows into host parameters and feeds them values from presets, restored
 * states and typed text. addParams fills the layout a tree is built from; bindCache then needs
 * that finished tree to look up the raw values in the same row order. Values in real units go
 * through setPlainAndNotify, which leaves continuous parameters to their own setter and sends the
 * others through setAndNotify as positions. parse is the counterpart of ptypes::format and is
 * attached to the continuous parameters as their text reader.
 */
#include "core/host/ParamUtil.h"
#include "core/host/ExactFloatParameter.h"
#include "core/params/ParamText.h"
#include <cmath>
#include <limits>
#include <map>

namespace ParamUtil
{
namespace
{
juce::StringArray choiceItems (PKind kind)
{
    juce::StringArray items;
    for (auto* item : ptypes::choices (kind))
        items.add (item);
    return items;
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParamDef& def,
                                                           const juce::String& idPrefix,
                                                           const juce::String& namePrefix)
{
    const juce::ParameterID id { idPrefix + def.id, 1 };
    const auto name = namePrefix + juce::String::fromUTF8 (def.name);

    if (def.kind == PKind::onOff)
        return std::make_unique<juce::AudioParameterBool> (id, name, def.def > 0.5f);

    // Having an item list is what makes a kind a choice here, so a choice kind without items would
    // fall through to the continuous parameters below.
    if (! ptypes::choices (def.kind).empty())
    {
        const auto items = choiceItems (def.kind);
        // The default is cut to a whole index and limited to the list, so a table default of 9
        // with three items selects index 2.
        const int index = juce::jlimit (0, items.size() - 1, (int) def.def);
        return std::make_unique<juce::AudioParameterChoice> (id, name, items, index);
    }

    if (def.kind == PKind::integer)
        return std::make_unique<juce::AudioParameterInt> (id, name, (int) def.min, (int) def.max, (int) def.def);

    juce::NormalisableRange<float> range;
    // Only continuous kinds arrive here. Those not named, such as decibels and the percent kinds,
    // get linear travel.
    switch (def.kind)
    {
        case PKind::hertz:
        case PKind::milliseconds:
        case PKind::qFactor: range = logRange (def.min, def.max); break;
        case PKind::ratio:   range = ratioRange (def.min, def.max); break;
        default:             range = juce::NormalisableRange<float> (def.min, def.max); break;
    }

    // Captured by value, so the text functions do not depend on the table row once the parameter
    // exists.
    const auto kind = def.kind;
    const auto lo = def.min, hi = def.max;
    auto attributes = juce::AudioParameterFloatAttributes()
                          .withStringFromValueFunction ([kind] (float v, int) { return juce::String::fromUTF8 (ptypes::format (kind, v).c_str()); })
                          .withValueFromStringFunction ([kind, lo, hi] (const juce::String& t) { return parse (kind, t, lo, hi); });
    return std::make_unique<ExactFloatParameter> (id, name, range, def.def, attributes);
}

/** The whole number at the start of a text: optional sign, then digits. */
float leadingWholeNumber (const juce::String& text)
{
    // Reading stops at the first character that is not a digit: "-3 x" gives -3, and text without
    // leading digits gives 0.
    auto p = text.getCharPointer();
    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }
    double v = 0.0;
    while (*p >= '0' && *p <= '9')
    {
        v = v * 10.0 + (double) (*p - '0');
        ++p;
    }
    return (float) (negative ? -v : v);
}
} // namespace

juce::NormalisableRange<float> logRange (float min, float max)
{
    auto from0to1 = [] (float start, float end, float p) { return start * std::pow (end / start, p); };

    // The plain inverse is a few units in the last place off, so a value the
    // mapping produced (every saved state and preset holds such values) would
    // come back slightly changed. Of the proportions next to the inverse, the
    // one that maps to exactly the value is taken, which makes a restore
    // reproduce the value bit for bit.
    auto to0to1 = [from0to1] (float start, float end, float v)
    {
        const float p = std::log (v / start) / std::log (end / start);
        // A value of 0 or below has no finite logarithm here and skips the search, as does an
        // estimate that already maps back exactly.
        if (! std::isfinite (p) || from0to1 (start, end, p) == v)
            return p;
        float up = p, down = p;
        // Tries up to eight neighbouring floats on each side, nearest first, and ignores
        // candidates outside 0..1. If none reproduces the value, the first estimate stands.
        for (int step = 0; step < 8; ++step)
        {
            up = std::nextafter (up, 2.0f);
            down = std::nextafter (down, -1.0f);
            if (up <= 1.0f && from0to1 (start, end, up) == v)
                return up;
            if (down >= 0.0f && from0to1 (start, end, down) == v)
                return down;
        }
        return p;
    };

    return juce::NormalisableRange<float> (
        min, max, from0to1, to0to1,
        [] (float start, float end, float v) { return juce::jlimit (start, end, v); });
}

juce::NormalisableRange<float> ratioRange (float min, float max)
{
    juce::NormalisableRange<float> range (min, max);
    range.setSkewForCentre (4.0f);
    return range;
}

void addParams (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                const ParamTable& defs,
                const juce::String& idPrefix,
                const juce::String& namePrefix)
{
    for (const auto& def : defs)
        layout.add (makeParameter (def, idPrefix, namePrefix));
}

void bindCache (ParamCache& cache,
                juce::AudioProcessorValueTreeState& tree,
                const ParamTable& defs,
                const juce::String& prefix)
{
    cache.clear();
    cache.reserve (defs.size());
    // The pointers refer to values owned by the tree, so the cache must not be used after the tree
    // is gone. Missing parameters still take an entry, which keeps the indices equal to the table
    // rows.
    for (const auto& def : defs)
        cache.push_back (tree.getRawParameterValue (prefix + def.id));
}

void setAndNotify (juce::RangedAudioParameter& param, float normalised)
{
    // setValue alone changes the parameter silently; listeners learn of it from the second call.
    param.setValue (normalised);
    param.sendValueChangedMessageToListeners (normalised);
}

void setPlainAndNotify (juce::RangedAudioParameter& param, float plain)
{
    // An ExactFloatParameter must record the plain value before it moves, which setAndNotify would
    // not do. The other classes are snapped first and then set by position.
    if (auto* exact = dynamic_cast<ExactFloatParameter*> (&param))
        exact->setPlainNotifyingHost (plain);
    else
        setAndNotify (param, param.convertTo0to1 (param.getNormalisableRange().snapToLegalValue (plain)));
}

void resyncAfterRestore (juce::AudioProcessorValueTreeState& tree, const juce::XmlElement& restored)
{
    // The numbers come from the restored text: replacing the state wrote the
    // tree's own values back into it, and those went through the parameters'
    // positions.
    std::map<juce::String, float> stored;
    for (auto* child : restored.getChildWithTagNameIterator ("PARAM"))
    {
        // A missing attribute yields NaN and is left out of the map, so the loop below falls back
        // to the tree's value. If an id occurs twice, the later row wins.
        const auto value = child->getDoubleAttribute ("value", std::numeric_limits<double>::quiet_NaN());
        if (child->hasAttribute ("value") && std::isfinite (value))
            stored[child->getStringAttribute ("id")] = (float) value;
    }

    for (auto* p : tree.processor.getParameters())
    {
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (p);
        // Parameters that the tree does not manage have no raw value and are left alone.
        auto* current = param != nullptr ? tree.getRawParameterValue (param->paramID) : nullptr;
        if (current == nullptr)
            continue;
        const auto it = stored.find (param->paramID);
        setPlainAndNotify (*param, it != stored.end() ? it->second : current->load());
    }
}

void announceValues (juce::AudioProcessor& processor)
{
    // Sends the value each parameter already has, without setting anything.
    for (auto* param : processor.getParameters())
        param->sendValueChangedMessageToListeners (param->getValue());
}

void applyPreset (juce::AudioProcessorValueTreeState& tree,
                  const ParamTable& defs,
                  const juce::String& prefix,
                  const FactoryPreset& preset)
{
    // Defaults go in before the preset's values; the other way round they would wipe out what the
    // preset sets. Only this pass skips "bypass": a preset that lists it still sets it.
    for (const auto& def : defs)
    {
        if (std::strcmp (def.id, "bypass") == 0)
            continue;
        if (auto* param = tree.getParameter (prefix + def.id))
            setAndNotify (*param, param->getDefaultValue());
    }

    for (const auto& [id, value] : preset.values)
    {
        // An id without a matching parameter is skipped, and the rest of the preset still applies.
        auto* param = tree.getParameter (prefix + id);
        if (param == nullptr || ! std::isfinite (value))
            continue;
        setPlainAndNotify (*param, value);
    }
}

float parse (PKind kind, const juce::String& rawText, float min, float max)
{
    auto text = rawText.trim().toLowerCase();

    const auto& items = ptypes::choices (kind);
    if (! items.empty())
    {
        // Item names are tried before numbers, ignoring case. For PKind::os, "2x" is the name at
        // index 1, while a bare "2" matches no name and is read as index 2.
        for (size_t i = 0; i < items.size(); ++i)
            if (text == juce::String (items[i]).toLowerCase())
                return (float) i;
        return leadingWholeNumber (text);
    }

    if (kind == PKind::onOff)
        return (text == "on" || text == "1" || text == "an") ? 1.0f : 0.0f;

    // format shows the top of the ratio range as "INF : 1"; this reads that text back as the row's
    // maximum.
    if (kind == PKind::ratio && text.startsWith ("inf"))
        return max;

    // Removes the letter that format puts in front, so "Q 0.71" reads as 0.71.
    if (kind == PKind::qFactor && text.startsWith ("q"))
        text = text.substring (1).trimStart();

    auto p = text.getCharPointer();
    double number = juce::CharacterFunctions::readDoubleValue (p);

    // The number parser stops before the unit, so the suffix is applied here: "2.5k" and "2.50
    // kHz" both become 2500.
    if (kind == PKind::hertz && (text.endsWith ("k") || text.endsWith ("khz")))
        number *= 1000.0;

    // Percent kinds are stored as fractions: "50 %" becomes 0.5, and "200 %" on a width becomes 2.
    if (kind == PKind::percent || kind == PKind::bipolarPercent || kind == PKind::widthPercent)
        number /= 100.0;

    const auto value = (float) number;
    if (std::isnan (value))
        return min; // "nan" must never become a parameter value
    return value < min ? min : (value > max ? max : value);
}
} // namespace ParamUtil
