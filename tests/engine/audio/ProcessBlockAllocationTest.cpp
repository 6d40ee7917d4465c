// processBlock never touches the heap: every quality, every path and routing,
// with program changes and parameter moves between blocks.
#include "tests/engine/audio/AllocationCounter.h"
#include "tests/engine/audio/AudioPathTestSupport.h"
#include "engine/parameters/FactoryPresets.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tamberlune::testing;

namespace
{
// A path to test: its label for failure messages and a function that sets its parameters on the
// processor.
struct PathSetting
{
    const char* label;
    std::function<void (TamberluneAudioProcessor&)> apply;
};

// The first entry sets nothing, so it plays whatever the program and quality leave; the others
// move one to four parameters each.
const PathSetting pathSettings[] = {
    { "linked", [] (auto&) {} },
    { "dual", [] (auto& p) { setPlain (p, "link", 0.0f); } },
    { "midSide",
      [] (auto& p)
      {
          setPlain (p, "link", 0.0f);
          setPlain (p, "stereoMode", 1.0f);
      } },
    { "disabled", [] (auto& p) { setPlain (p, "enabled", 0.0f); } },
    { "dry", [] (auto& p) { setPlain (p, "mix", 0.0f); } },
    { "bypass", [] (auto& p) { setPlain (p, "bypass", 1.0f); } },
    { "laneBypass",
      [] (auto& p)
      {
          setPlain (p, "link", 0.0f);
          setPlain (p, "laneBBypass", 1.0f);
      } },
    { "bandMixes",
      [] (auto& p)
      {
          setPlain (p, "bandMixLo1", 0.0f);
          setPlain (p, "bandMixHi1", 0.5f);
          setPlain (p, "lowMidHz1", 300.0f);
          setPlain (p, "midHighHz1", 3000.0f);
      } },
};
} // namespace

TEST (ProcessBlockAllocation, NoneOnAnyQualityPathOrProgram)
{
    {
        AllocationCounter counter;               // the counter itself must see an allocation
        ::operator delete (::operator new (16)); // a call, which the compiler may not elide
        ASSERT_EQ (counter.count(), 1);
    }
    {
        AllocationCounter counter; // and one made in compiled library code, shared library or not
        const juce::String text ("a text held on the heap");
        ASSERT_GT (counter.count(), 0) << text;
    }

    // Prepared once, outside any counter; programs and parameters change between counted blocks,
    // never inside them.
    TamberluneAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    auto signal = noiseBuffer (2, 512, 0.25f, 1);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;

    // Refills the block from the same noise each time and counts around processBlock alone, so the
    // copy is never counted.
    auto runBlocks = [&] (const char* label, int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            // With avoidReallocating and equal sizes the copy reuses the block's memory.
            block.makeCopyOf (signal, true);
            long made = 0;
            {
                AllocationCounter counter;
                p.processBlock (block, midi);
                made = counter.count();
            }
            // A fatal assertion here leaves only the lambda; the loops below go on to the next
            // path.
            ASSERT_EQ (made, 0) << label << ", block " << i;
        }
    };

    // Every factory program at each quality 0 to 3 with each of the eight paths: three blocks, a
    // bypassed one, then one more.
    for (int program = 0; program < static_cast<int> (tamberlune::numFactoryPresets); ++program)
        for (int quality = 0; quality < 4; ++quality)
            for (const auto& path : pathSettings)
            {
                p.setCurrentProgram (program);
                setPlain (p, "quality", static_cast<float> (quality));
                path.apply (p);
                runBlocks (path.label, 3);
                // Not counted itself; the block after it checks that coming back from bypass
                // allocates nothing.
                p.processBlockBypassed (block, midi);
                runBlocks (path.label, 1);
            }
}
