/*
 * Gives JUCE's wrapper the three-engine processor, which it then owns.
 */
#include "rosta/RostaProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new RostaProcessor();
}
