/*
 * Holds the item names of the choice kinds and turns parameter values into display text. choices
 * looks a kind up in lists that are built once and then only read, so the returned reference stays
 * usable while the program runs. format prints numeric kinds directly and takes the other kinds
 * from those lists, with the value rounded and limited to a valid index.
 */
#include "core/params/ParamText.h"
#include <array>
#include <cmath>
#include <cstdio>

namespace ptypes
{
namespace
{
using ItemList = std::vector<const char*>;

struct ItemLists
{
    ItemList empty;
    // Indexed by the enum's number, so kNumPKinds must stay above the highest enumerator. Kinds
    // without a set call below keep an empty list.
    std::array<ItemList, kNumPKinds> byKind;

    ItemLists()
    {
        // The position of a name is the parameter value. Inserting or reordering items changes
        // what indices in presets and tables select; appending leaves the existing indices alone.
        auto set = [this] (PKind k, ItemList items) { byKind[(size_t) k] = std::move (items); };
        set (PKind::bandType,   { "Bell", "Low Shelf", "High Shelf", "Low Cut", "High Cut", "Notch", "Tilt" });
        set (PKind::scSource,   { "INPUT", "EXT SC", "MID", "SIDE" });
        set (PKind::scDetect,   { "FULL", "LOW", "MID", "HIGH" });
        set (PKind::scTarget,   { "LOWS", "MIDS", "HIGHS", "ALL", "BAND 1", "BAND 2", "BAND 3", "BAND 4",
                                  "BAND 5", "BAND 6", "BAND 7", "BAND 8", "BAND 9", "BAND 10", "BAND 11", "BAND 12" });
        set (PKind::division,   { "1/4", "1/8", "1/16" });
        set (PKind::walkRate,   { "1/8", "1/16", "1/32" });
        set (PKind::glossType,  { "TUBE", "TAPE", "TRANSFORMER", "QUANTUM" });
        set (PKind::style,      { "NEUTRAL", "PUNCHY", "WIDE", "CRUSH" });
        set (PKind::os,         { "1X", "2X", "4X" });
        set (PKind::rostaOrder, { "BRASK > DUNVEL > ORBEL", "BRASK > ORBEL > DUNVEL", "DUNVEL > BRASK > ORBEL",
                                  "DUNVEL > ORBEL > BRASK", "ORBEL > BRASK > DUNVEL", "ORBEL > DUNVEL > BRASK" });
    }
};

const ItemLists& itemLists()
{
    static const ItemLists lists; // thread-safe one-time creation
    return lists;
}

// Whole numbers shown are rounded half away from zero in single precision.
// The value is clamped in float before the conversion so that huge and
// non-finite values stay defined; NaN takes the low end.
constexpr float kIntLimit = 1.0e9f;

long long roundToWhole (float v) noexcept
{
    // NaN has to be replaced first: both comparisons in the clamp are false for it, and it would
    // reach the integer conversion.
    if (std::isnan (v))
        v = -kIntLimit;
    v = v < -kIntLimit ? -kIntLimit : (v > kIntLimit ? kIntLimit : v);
    return (long long) std::round (v);
}

template <typename... Args>
std::string printed (const char* fmt, Args... args)
{
    // snprintf cuts longer text to 47 characters plus the terminator, so an extreme value cannot
    // run past the buffer.
    char buffer[48];
    std::snprintf (buffer, sizeof (buffer), fmt, args...);
    return buffer;
}
} // namespace

const std::vector<const char*>& choices (PKind kind)
{
    const auto& lists = itemLists();
    const auto k = static_cast<int> (kind);
    // Also covers numbers cast to PKind that name no kind, which would otherwise index outside the
    // array.
    if (k < 0 || k >= kNumPKinds)
        return lists.empty;
    const auto& items = lists.byKind[(size_t) k];
    return items.empty() ? lists.empty : items;
}

std::string format (PKind kind, float value)
{
    switch (kind)
    {
        case PKind::percent:
        case PKind::widthPercent:   return printed ("%lld %%", roundToWhole (value * 100.0f));
        // The plus flag prints a sign for positive values and zero too: 0.25 gives "+25 %".
        case PKind::bipolarPercent: return printed ("%+lld %%", roundToWhole (value * 100.0f));
        case PKind::hertz:
            // Precision falls as the number grows: 50 gives "50.0 Hz", 440 gives "440 Hz", 1500
            // gives "1.50 kHz" and 12000 gives "12.0 kHz".
            if (value >= 10000.0f) return printed ("%.1f kHz", (double) (value / 1000.0f));
            if (value >= 1000.0f)  return printed ("%.2f kHz", (double) (value / 1000.0f));
            if (value < 100.0f)    return printed ("%.1f Hz", (double) value);
            return printed ("%.0f Hz", (double) value);
        case PKind::milliseconds:
            return value < 10.0f ? printed ("%.1f ms", (double) value) : printed ("%.0f ms", (double) value);
        case PKind::decibels:       return printed ("%+.1f dB", (double) value);
        case PKind::lufs:           return printed ("%.1f LUFS", (double) value);
        case PKind::qFactor:        return printed ("Q %.2f", (double) value);
        case PKind::ratio:
            // The threshold is where one decimal would start to round up to 20.0, so the display
            // goes from "19.9 : 1" straight to "INF : 1".
            return value >= 19.95f ? std::string ("INF : 1") : printed ("%.1f : 1", (double) value);
        case PKind::integer:        return printed ("%lld", roundToWhole (value));
        // Exactly 0.5 is off, the same threshold makeParameter applies to a switch's default.
        case PKind::onOff:          return value > 0.5f ? "ON" : "OFF";
        default: break;
    }

    const auto& items = choices (kind);
    if (items.empty())
        return {};
    // Signed, so a negative index compares correctly. With three items, 7 shows the third, and -1
    // or NaN shows the first.
    const auto last = (long long) items.size() - 1;
    auto index = roundToWhole (value);
    index = index < 0 ? 0 : (index > last ? last : index);
    return items[(size_t) index];
}
} // namespace ptypes
