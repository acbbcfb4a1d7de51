/*
 * Holds the colour sets as constants and returns each as a new Theme by value, so changing one
 * copy leaves the others alone.
 */
#include "ui/Theme.h"

namespace zui
{
namespace
{
// The initialiser fills Theme by position, so this order must match the struct's fields. The
// twelve colours share one type: two swapped arguments would still compile.
Theme make (juce::uint32 background, juce::uint32 plateLight, juce::uint32 buttonLow,
            juce::uint32 buttonHigh, juce::uint32 accent, juce::uint32 accent2,
            juce::uint32 text, juce::uint32 textDim, juce::uint32 screen,
            juce::uint32 accentDark, juce::uint32 alarm, juce::uint32 good, float amount)
{
    return { juce::Colour (background), juce::Colour (plateLight), juce::Colour (buttonLow),
             juce::Colour (buttonHigh), juce::Colour (accent),     juce::Colour (accent2),
             juce::Colour (text),       juce::Colour (textDim),    juce::Colour (screen),
             juce::Colour (accentDark), juce::Colour (alarm),      juce::Colour (good),
             amount };
}
} // namespace

Theme Theme::brask()
{
    // Numbers are alpha, red, green, blue; the leading FF makes each colour opaque.
    return make (0xFF1C222B, 0xFF2B3440, 0xFF2A323E, 0xFF364050, 0xFF00E5FF, 0xFF38BDF8,
                 0xFFE2E8F0, 0xFF8A97A8, 0xFF0A1520, 0xFF17303D, 0xFFFF5F6D, 0xFF35E0A1, 0.52f);
}

Theme Theme::orbel()
{
    return make (0xFF161D1B, 0xFF26302D, 0xFF1F2926, 0xFF2B3733, 0xFF10B981, 0xFFF59E0B,
                 0xFFECFDF5, 0xFF8FA69E, 0xFF06110E, 0xFF12322A, 0xFFFF5F57, 0xFF10B981, 0.44f);
}

Theme Theme::dunvel()
{
    // accent2 and good have the same colour here but remain separate fields, so changing one does
    // not change the other.
    return make (0xFF151618, 0xFF26282C, 0xFF202226, 0xFF2C2F34, 0xFFFF6B00, 0xFFFFB703,
                 0xFFF4F4F5, 0xFF9A9CA3, 0xFF120A06, 0xFF3A2210, 0xFFFF3B1F, 0xFFFFB703, 0.07f);
}

Theme Theme::rosta()
{
    return make (0xFF141619, 0xFF25282E, 0xFF1E2126, 0xFF2A2E35, 0xFFCBD5E1, 0xFFF8FAFC,
                 0xFFF1F5F9, 0xFF8B939E, 0xFF0B0D10, 0xFF272B31, 0xFFFF5F57, 0xFF35E0A1, 0.60f);
}
} // namespace zui
