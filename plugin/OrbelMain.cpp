/*
 * Creates the ORBEL processor that JUCE's wrapper owns and deletes.
 */
#include "plugin/OrbelProduct.h"
#include "plugin/ZProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZProcessor<ZOrbelEngine>();
}
