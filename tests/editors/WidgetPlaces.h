#pragma once
#include "ui/Choice.h"
#include "ui/Knob.h"
#include "ui/LinSlider.h"
#include "ui/Segmented.h"
#include "ui/Toggle.h"
#include "ui/ZPanel.h"
#include <cmath>
#include <gtest/gtest.h>

// Where a parameter widget sits on a product face and what it must show:
// the panel tests keep their own tables and call checkPlace for each row.
namespace editortest
{
enum class Widget
{
    knob,
    choice,
    slider,
    vslider,
    toggle,
    momentary, // a toggle that is on only while held
    segmented
};

struct WidgetPlace
{
    juce::String id; // bare parameter id
    Widget widget;
    int look;             // KnobStyle, Toggle::Look or LinSlider "lin" (-1: any lin); not checked on a Segmented
    juce::String caption; // knob caption or toggle text
    bool valueBox;        // a knob showing its value in place of the caption
    juce::Rectangle<int> rect;
};

/** What differs between the faces. */
struct PlaceRules
{
    int choiceItems = 0; // 0: any number above one
    int segments = 0;
};

/** The child of the panel of type T whose bounds are exactly r. */
template <typename T>
T* childAt (zui::ZPanel& panel, juce::Rectangle<int> r)
{
    for (auto* c : panel.getChildren())
        if (auto* t = dynamic_cast<T*> (c); t != nullptr && c->getBounds() == r)
            return t;
    return nullptr;
}

/** The value the widget shows, in the parameter's real units. */
inline float shown (juce::Component& c)
{
    if (auto* t = dynamic_cast<zui::Toggle*> (&c))
        return t->getToggleState() ? 1.0f : 0.0f;
    if (auto* b = dynamic_cast<juce::ComboBox*> (&c))
        return (float) b->getSelectedItemIndex();
    if (auto* s = dynamic_cast<zui::Segmented*> (&c))
        return s->currentValue();
    if (auto* s = dynamic_cast<juce::Slider*> (&c))
        return (float) s->getValue();
    return (float) dynamic_cast<zui::Knob&> (c).slider.getValue();
}

/** The widget follows its parameter to both ends of the range. */
inline bool follows (juce::Component& c, juce::RangedAudioParameter& param)
{
    const auto range = param.getNormalisableRange();
    const float old = param.getValue();
    auto near = [] (float a, float b) { return std::abs (a - b) < 1e-3f * (1.0f + std::abs (b)); };
    param.setValueNotifyingHost (1.0f);
    const bool high = near (shown (c), range.end);
    param.setValueNotifyingHost (0.0f);
    const bool low = near (shown (c), range.start);
    param.setValueNotifyingHost (old);
    return high && low;
}

/** Finds the widget the place names and checks its kind, binding, look,
    caption and tooltip. Returns nullptr (the caller asserts) when no widget
    of that kind sits exactly there. */
inline juce::Component* checkPlace (zui::ZPanel& panel, const WidgetPlace& p, juce::RangedAudioParameter& param,
                                    const juce::String& tip, const PlaceRules& rules = {})
{
    switch (p.widget)
    {
        case Widget::knob:
        {
            auto* k = childAt<zui::Knob> (panel, p.rect);
            if (k == nullptr)
                return nullptr;
            EXPECT_EQ (k->handle.param, &param);
            EXPECT_EQ ((int) k->style(), p.look);
            EXPECT_EQ (k->getTooltip(), tip);
            if (! p.valueBox)
            {
                EXPECT_EQ (k->captionText(), p.caption);
            }
            return k;
        }
        case Widget::choice:
        {
            auto* b = childAt<zui::Choice> (panel, p.rect);
            if (b == nullptr)
                return nullptr;
            if (rules.choiceItems > 0)
            {
                EXPECT_EQ (b->getNumItems(), rules.choiceItems);
            }
            else
            {
                EXPECT_GT (b->getNumItems(), 1);
            }
            EXPECT_EQ (b->getTooltip(), tip);
            return b;
        }
        case Widget::slider:
        case Widget::vslider:
        {
            auto* s = childAt<zui::LinSlider> (panel, p.rect);
            if (s == nullptr)
                return nullptr;
            EXPECT_EQ (s->handle.param, &param);
            EXPECT_EQ (s->isVertical(), p.widget == Widget::vslider);
            if (p.look >= 0)
            {
                EXPECT_EQ ((int) s->getProperties()["lin"], p.look);
            }
            EXPECT_EQ (s->getTooltip(), tip);
            return s;
        }
        case Widget::toggle:
        case Widget::momentary:
        {
            auto* t = childAt<zui::Toggle> (panel, p.rect);
            if (t == nullptr)
                return nullptr;
            EXPECT_TRUE (t->isBound());
            EXPECT_EQ (t->isMomentary(), p.widget == Widget::momentary);
            EXPECT_EQ ((int) t->getLook(), p.look);
            EXPECT_EQ (t->getButtonText(), p.caption);
            EXPECT_EQ (t->getTooltip(), tip);
            return t;
        }
        case Widget::segmented:
        {
            auto* s = childAt<zui::Segmented> (panel, p.rect);
            if (s == nullptr)
                return nullptr;
            EXPECT_TRUE (s->isBound());
            EXPECT_EQ (s->numSegments(), rules.segments);
            EXPECT_EQ (s->getTooltip(), tip);
            return s;
        }
    }
    return nullptr;
}

/** In the rack a bare id may be another station's or the master's
    parameter: moving it must leave the station's widget alone. */
inline void expectBareIdLeavesAlone (juce::Component& c, juce::AudioProcessorValueTreeState& tree,
                                     const juce::String& bareId)
{
    if (auto* bare = tree.getParameter (bareId))
    {
        const float before = shown (c);
        bare->setValueNotifyingHost (bare->getValue() > 0.5f ? 0.0f : 1.0f);
        EXPECT_EQ (shown (c), before);
    }
}
} // namespace editortest
