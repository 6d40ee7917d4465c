/*
 * Builds the preset browser's list from the processor's programs, with one item per program index,
 * keyed by that index. The current program is flagged. Program 0 is described as the neutral init
 * state, and every other entry gets the same factory description and tags.
 */
#include "editor/FactoryPresetItems.h"

namespace tamberlune
{

std::vector<quarnwell::ui_pro::controls::PresetItem> makeFactoryPresetItems (juce::AudioProcessor& processor)
{
    const int count = processor.getNumPrograms();
    const int current = processor.getCurrentProgram();

    std::vector<quarnwell::ui_pro::controls::PresetItem> items;
    // jmax stops a negative program count from turning into a huge size_t in reserve.
    items.reserve ((size_t) juce::jmax (count, 0));

    for (int i = 0; i < count; ++i)
    {
        const bool isInit = i == 0;
        quarnwell::ui_pro::controls::PresetItem item;
        item.key = i;
        item.name = processor.getProgramName (i);
        item.source = 1;
        item.isCurrent = i == current;
        item.category = "Factory";
        item.author = "Quarnwell";
        item.mode = "Hysteresis";
        item.description = isInit ? "Default neutral parameter state." : "Factory Tamberlune starting point.";
        item.tags = isInit ? juce::StringArray { "init", "default", "factory" }
                           : juce::StringArray { "factory", "hysteresis", "saturation" };
        items.push_back (std::move (item));
    }
    return items;
}

} // namespace tamberlune
