#pragma once
#include "core/params/FactoryPreset.h"
#include "core/params/ParamDef.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ztest
{
/** An engine whose parameter cache points at the rig's own atomics, the way
    the processor binds it to the host parameters' raw values. */
template <typename Engine>
class EngineRig
{
public:
    EngineRig() : values (Engine::paramDefs().size())
    {
        const auto& defs = Engine::paramDefs();
        for (size_t i = 0; i < defs.size(); ++i)
        {
            values[i].store (defs[i].def);
            engine->cache.push_back (&values[i]);
        }
    }

    Engine& operator*() { return *engine; }
    Engine* operator->() { return engine.get(); }

    /** Sets a parameter in real units; an unknown id is a test error. */
    void set (const char* id, float v) { values[row (id)].store (v); }

    float get (const char* id) const { return values[row (id)].load(); }

    /** What loading a factory preset does to the host parameters: every row
        but "bypass" to its default, then the preset's values snapped into
        range (whole numbers for the stepped kinds); unknown ids are skipped. */
    void apply (const FactoryPreset& preset)
    {
        const auto& defs = Engine::paramDefs();
        for (size_t i = 0; i < defs.size(); ++i)
            if (std::strcmp (defs[i].id, "bypass") != 0)
                values[i].store (defs[i].def);
        for (const auto& [id, v] : preset.values)
        {
            const int r = findParamRow (defs, id);
            if (r < 0)
                continue;
            const auto& d = defs[(size_t) r];
            float x = std::clamp (v, d.min, d.max);
            if (d.kind == PKind::integer || d.kind == PKind::onOff || isChoiceKind (d.kind))
                x = std::round (x);
            values[(size_t) r].store (x);
        }
    }

    void prepare (double sampleRate, int maxBlock = 512) { engine->prepare (sampleRate, maxBlock); }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<std::atomic<float>> values;

private:
    static size_t row (const char* id)
    {
        const int r = findParamRow (Engine::paramDefs(), id);
        if (r < 0)
            throw std::invalid_argument (std::string ("no parameter ") + id);
        return (size_t) r;
    }
};
} // namespace ztest
