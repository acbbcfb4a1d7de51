/*
 * Hands JUCE's plug-in wrapper a new DUNVEL processor to own.
 */
#include "plugin/DunvelProduct.h"
#include "plugin/ZProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZProcessor<ZDunvelEngine>();
}
