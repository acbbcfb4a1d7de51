// Reference renderer of the Ardour host test: hosts a built bundle through
// JUCE's plug-in hosting, selects a program by name, optionally sets
// parameters, and renders a WAV file through it in the same block size as the
// Ardour session, with a play head rolling at the session tempo from sample 0
// (or --position) at the first sample of the input.
//
//   bundle_render --format LV2|VST3 --plugin URI|PATH [--lv2-folder DIR]
//                 --rate HZ --block N --in IN.wav [--sidechain KEY.wav]
//                 [--sidechain-bus on|off] [--program NAME] [--tempo BPM]
//                 [--param NAME=NORMALISED]... [--position SAMPLES]
//                 [--playhead none]
//                 --out OUT.wav
//   bundle_render --format LV2|VST3 --plugin URI|PATH [--lv2-folder DIR]
//                 --list programs
//
// Prints "latency N" and "programs N" on success (or the numbered program and
// parameter names with --list programs); exit code 0 or 1.
#include "tests/support/juce/BundleHost.h"
#include <juce_audio_formats/juce_audio_formats.h>
#include <iostream>

namespace
{
bool readWav (const juce::File& file, juce::AudioBuffer<float>& out, double& rate)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return false;
    out.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    rate = reader->sampleRate;
    return reader->read (&out, 0, (int) reader->lengthInSamples, 0, true, true);
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double rate)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    // 32 bits per sample is written as IEEE float.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

int fail (const juce::String& text)
{
    std::cerr << "bundle_render: " << text << std::endl;
    return 1;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (1024) == name)
            return p;
    return nullptr;
}

int run (const juce::StringArray& args)
{
    juce::StringPairArray opt;
    juce::StringArray params;
    for (int i = 1; i + 1 < args.size(); i += 2)
    {
        if (args[i] == "--param")
            params.add (args[i + 1]);
        else
            opt.set (args[i].fromFirstOccurrenceOf ("--", false, false), args[i + 1]);
    }

    const double rate = opt["rate"].getDoubleValue();
    const int block = opt["block"].getIntValue();

    if (opt["list"] == "programs")
    {
        ztest::BundleHost host;
        juce::String error;
        auto plugin = host.load ({ opt["format"], opt["plugin"], opt["lv2-folder"] }, 48000.0, 512, error);
        if (plugin == nullptr)
            return fail (error);
        for (int i = 0; i < plugin->getNumPrograms(); ++i)
            std::cout << "program " << i << " " << plugin->getProgramName (i) << "\n";
        for (auto* p : plugin->getParameters())
            std::cout << "parameter " << p->getParameterIndex() << " " << p->getName (1024) << "\n";
        return 0;
    }

    if (rate <= 0.0 || block <= 0 || opt["in"].isEmpty() || opt["out"].isEmpty())
        return fail ("missing --rate, --block, --in or --out");

    juce::AudioBuffer<float> input, key;
    double fileRate = 0.0;
    if (! readWav (juce::File (opt["in"]), input, fileRate))
        return fail ("cannot read " + opt["in"]);
    const bool withKey = opt["sidechain"].isNotEmpty();
    if (withKey && ! readWav (juce::File (opt["sidechain"]), key, fileRate))
        return fail ("cannot read " + opt["sidechain"]);

    ztest::BundleHost host;
    juce::String error;
    auto plugin = host.load ({ opt["format"], opt["plugin"], opt["lv2-folder"] }, rate, block, error);
    if (plugin == nullptr)
        return fail (error);

    if (opt["sidechain-bus"] == "on" && ! ztest::setSidechainEnabled (*plugin, true))
        return fail ("sidechain bus cannot be enabled");
    if (opt["sidechain-bus"] == "off" && ! ztest::setSidechainEnabled (*plugin, false))
        return fail ("sidechain bus cannot be disabled");

    plugin->prepareToPlay (rate, block);

    if (opt["program"].isNotEmpty())
    {
        const int program = ztest::findProgram (*plugin, opt["program"]);
        if (program < 0)
            return fail ("no program named " + opt["program"]);
        plugin->setCurrentProgram (program);
    }

    for (const auto& p : params)
    {
        auto* param = findParameter (*plugin, p.upToLastOccurrenceOf ("=", false, false));
        if (param == nullptr)
            return fail ("no parameter " + p);
        param->setValueNotifyingHost (p.fromLastOccurrenceOf ("=", false, false).getFloatValue());
    }

    const double bpm = opt["tempo"].isNotEmpty() ? opt["tempo"].getDoubleValue() : 120.0;
    ztest::RollingPlayHead playHead (bpm, rate);
    playHead.samplePosition = opt["position"].getLargeIntValue();
    const auto output = ztest::render (*plugin, input, withKey ? &key : nullptr, block,
                                       opt["playhead"] == "none" ? nullptr : &playHead);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    if (! writeWav (juce::File (opt["out"]), output, rate))
        return fail ("cannot write " + opt["out"]);

    std::cout << "latency " << plugin->getLatencySamples() << "\n"
              << "programs " << plugin->getNumPrograms() << "\n"
              << "inputs " << plugin->getTotalNumInputChannels() << std::endl;
    plugin->releaseResources();
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::StringArray args;
    for (int i = 0; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    return run (args);
}
