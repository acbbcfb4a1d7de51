#pragma once
#include <juce_audio_processors/juce_audio_processors.h>
#include <cmath>
#include <memory>

namespace peerbench
{
/** Loads plug-ins through the framework's hosting (VST3 bundles by path, LV2
    plug-ins by URI from the system's LV2 folders or an extra folder), as a
    host application would. Message thread only. */
class PluginHost
{
public:
    PluginHost()
    {
        manager.addFormat (new juce::VST3PluginFormat());
        manager.addFormat (new juce::LV2PluginFormat());
    }

    /** The plug-in in a .vst3 bundle, or null with the reason in error. */
    std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::File& bundle, double rate, int block,
                                                         juce::String& error)
    {
        if (! bundle.exists())
        {
            error = "not built (" + bundle.getFullPathName() + ")";
            return nullptr;
        }
        return load (formatNamed ("VST3"), bundle.getFullPathName(), rate, block, error);
    }

    /** The LV2 plug-in with this URI; extraFolder (may be empty) is searched
        besides the standard LV2 folders, for bundles that are not installed. */
    std::unique_ptr<juce::AudioPluginInstance> loadLv2 (const juce::String& uri, const juce::File& extraFolder,
                                                        double rate, int block, juce::String& error)
    {
        auto* format = formatNamed ("LV2");
        if (format == nullptr)
        {
            error = "no LV2 hosting in this build";
            return nullptr;
        }
        if (extraFolder != juce::File() && extraFolder.isDirectory()
            && ! searchedFolders.contains (extraFolder.getFullPathName()))
        {
            format->searchPathsForPlugins (juce::FileSearchPath (extraFolder.getFullPathName()), false, false);
            searchedFolders.add (extraFolder.getFullPathName());
        }
        return load (format, uri, rate, block, error);
    }

    /** URIs and names of every LV2 plug-in found, for choosing peers. */
    juce::StringArray listLv2 (const juce::String& filter)
    {
        juce::StringArray lines;
        auto* format = formatNamed ("LV2");
        if (format == nullptr)
            return lines;
        // The standard folders were loaded when the format was made; an empty
        // search path lists them without loading them twice.
        for (const auto& uri : format->searchPathsForPlugins (juce::FileSearchPath(), false, false))
        {
            juce::OwnedArray<juce::PluginDescription> found;
            format->findAllTypesForFile (found, uri);
            for (auto* d : found)
            {
                const auto line = d->name + "  <" + uri + ">  " + juce::String (d->numInputChannels) + " in, "
                                + juce::String (d->numOutputChannels) + " out";
                if (filter.isEmpty() || line.containsIgnoreCase (filter))
                    lines.add (line);
            }
        }
        return lines;
    }

private:
    juce::AudioPluginFormat* formatNamed (const juce::String& name)
    {
        for (auto* f : manager.getFormats())
            if (f->getName() == name)
                return f;
        return nullptr;
    }

    std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormat* format, const juce::String& identifier,
                                                     double rate, int block, juce::String& error)
    {
        if (format == nullptr)
        {
            error = "format not available";
            return nullptr;
        }
        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, identifier);
        if (found.isEmpty())
        {
            error = "not found: " + identifier;
            return nullptr;
        }
        auto instance = manager.createPluginInstance (*found[0], rate, block, error);
        if (instance == nullptr && error.isEmpty())
            error = "could not be created";
        return instance;
    }

    juce::AudioPluginFormatManager manager;
    juce::StringArray searchedFolders;
};

/** The parameter of a hosted plug-in whose name is exactly `name`, or null. */
inline juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (1024) == name)
            return p;
    return nullptr;
}

/** A display text split into its leading number and the rest ("10.00 kHz"
    gives 10 and "kHz"); false when it does not start with a number. */
inline bool splitNumber (const juce::String& text, double& number, juce::String& unit)
{
    const auto t = text.trim();
    const auto numberPart = t.initialSectionContainingOnly ("0123456789.-+eE");
    if (numberPart.isEmpty() || ! numberPart.containsAnyOf ("0123456789"))
        return false;
    number = numberPart.getDoubleValue();
    unit = t.substring (numberPart.length()).trim();
    return true;
}

/** Whether the hosted parameter now shows `text`: the same label (without
    case), or the same unit and a number within 0.1 %, or for a toggle set
    from 0 or 1, Off or On. */
inline bool showsText (const juce::AudioProcessorParameter& p, const juce::String& text)
{
    const auto shown = p.getText (p.getValue(), 1024).trim();
    if (shown.equalsIgnoreCase (text.trim()))
        return true;
    double want = 0.0, got = 0.0;
    juce::String wantUnit, gotUnit;
    if (! splitNumber (text, want, wantUnit))
        return false;
    if (wantUnit.isEmpty() && (shown.equalsIgnoreCase ("On") || shown.equalsIgnoreCase ("Off")))
        return (want > 0.5) == shown.equalsIgnoreCase ("On");
    if (! splitNumber (shown, got, gotUnit) || ! gotUnit.equalsIgnoreCase (wantUnit))
        return false;
    return std::abs (got - want) <= 1.0e-3 * std::max (1.0, std::abs (want));
}
} // namespace peerbench
