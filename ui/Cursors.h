#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

namespace zui
{
/** The cursor over something the mouse can drag (EQ and sculpt nodes). Not
    the framework's dragging hand: on Linux JUCE 7.0.5 decodes that one from
    an embedded GIF with a decoder that indexes before its table (found by
    the undefined-behaviour sanitizer), so X11's own pointing hand stands in. */
inline juce::MouseCursor dragCursor()
{
#if JUCE_LINUX || JUCE_BSD
    return juce::MouseCursor::PointingHandCursor;
#else
    return juce::MouseCursor::DraggingHandCursor;
#endif
}
} // namespace zui
