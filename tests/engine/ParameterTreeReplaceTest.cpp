// Paste and A/B replace the whole parameter tree: every parameter goes straight to its
// new value with one write, so a host that hands back what it heard (in whatever order
// its queue keeps) can never bring back a value from the way there, a default included.
#include "engine/parameters/ParameterIds.h"
#include "engine/TamberluneAudioProcessor.h"
#include "tests/support/ParameterValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

using test_support::parameterOf;
using test_support::setPlain;

namespace
{
/** Stands for a host: hears every value the plug-in reports, in order. */
struct RecordingHost : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        heard.emplace_back (index, value);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    std::vector<std::pair<int, float>> heard;
};

juce::ValueTree parametersOfProgram (int program, std::function<void (TamberluneAudioProcessor&)> edit = {})
{
    TamberluneAudioProcessor source;
    source.setCurrentProgram (program);
    if (edit)
        edit (source);
    source.getCore().flushLinkedWrites();
    return source.getValueTreeState().copyState().createCopy();
}

/** Every parameter's normalised value, by the processor's index. */
std::vector<float> valuesOf (TamberluneAudioProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (parameter->getValue());
    return values;
}
} // namespace

TEST (ParameterTreeReplace, EveryParameterGoesStraightToItsNewValueAndAReplayingHostKeepsIt)
{
    struct Case
    {
        const char* what;
        int startProgram;
        std::function<juce::ValueTree()> tree;
    };
    const Case cases[] = {
        { "a program's state over another's", 3, [] { return parametersOfProgram (6); } },
        { "drive, its partner and the crossovers moved off their defaults", 0,
          []
          {
              return parametersOfProgram (0,
                                          [] (auto& p)
                                          {
                                              setPlain (p, "link", 0.0f);
                                              for (const auto* id : { "drive", "drive2" })
                                                  setPlain (p, id, 12.0f);
                                              for (const auto* id : { "lowMidHz1", "lowMidHz2" })
                                                  setPlain (p, id, 180.0f);
                                              for (const auto* id : { "midHighHz1", "midHighHz2" })
                                                  setPlain (p, id, 5200.0f);
                                          });
          } },
        { "back to the defaults (an empty slot)", 4, [] { return parametersOfProgram (0); } },
        { "a tree holding drive alone: the others go to their defaults", 5,
          []
          {
              juce::ValueTree tree ("Parameters");
              tree.appendChild (juce::ValueTree ("PARAM", { { "id", "drive" }, { "value", 7.5 } }), nullptr);
              return tree;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto tree = c.tree();

        // What the tree gives, read from a processor that loads it as a whole state.
        TamberluneAudioProcessor reference;
        {
            juce::ValueTree state ("TamberluneState");
            state.setProperty ("stateVersion", 1, nullptr);
            state.addChild (tree.createCopy(), -1, nullptr);
            ASSERT_TRUE (reference.getCore().loadState (state));
        }
        const auto expected = valuesOf (reference);

        TamberluneAudioProcessor p;
        p.setCurrentProgram (c.startProgram);
        p.getCore().flushLinkedWrites();
        RecordingHost host;
        p.addListener (&host);
        ASSERT_TRUE (p.getCore().replaceParameterTree (tree));
        p.getCore().flushOnMessageThread();
        p.removeListener (&host);

        EXPECT_EQ (valuesOf (p), expected);
        std::map<int, int> writes;
        for (const auto& [index, value] : host.heard)
        {
            SCOPED_TRACE (p.getParameters()[index]->getName (100));
            EXPECT_EQ (++writes[index], 1);
            EXPECT_FLOAT_EQ (value, expected[(size_t) index]);
        }

        // The host's queue hands every value back, newest first, as automation.
        for (auto it = host.heard.rbegin(); it != host.heard.rend(); ++it)
            p.getParameters()[it->first]->setValueNotifyingHost (it->second);
        p.getCore().flushOnMessageThread();
        EXPECT_EQ (valuesOf (p), expected);
    }
}
