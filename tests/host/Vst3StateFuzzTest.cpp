// The VST3 module's own reads, reached through its IComponent directly (a host
// hands the module whatever a project file holds): damaged states and blocks
// larger than the prepared size.

#include "PlainVst3Module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace tamberlune::hosttest;

namespace
{
constexpr int preparedBlock = 256;

class Vst3ModuleReads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (module.isLoaded());
        ASSERT_TRUE (instance.isValid());
        original = instance.getState();
        ASSERT_GT (original.size(), 64u);
        trailerStart = findTrailer (original);
        ASSERT_LT (trailerStart, original.size()) << "the wrapper's trailer is where it is written";
    }

    /** The wrapper writes [state][0 as int64][private data][its size as int64]["JUCEPrivateData"];
        gives where the zero starts. */
    static size_t findTrailer (const std::vector<uint8_t>& state)
    {
        static constexpr char magic[] = "JUCEPrivateData";
        const auto magicSize = std::strlen (magic);

        if (state.size() < magicSize + 16
            || std::memcmp (state.data() + state.size() - magicSize, magic, magicSize) != 0)
            return state.size();

        uint64_t privateSize = 0;
        std::memcpy (&privateSize, state.data() + state.size() - magicSize - 8, 8);
        return state.size() - magicSize - 16 - (size_t) privateSize;
    }

    /** The instance still works: it processes finite sound and its state reloads as it is. */
    void expectInstanceIntact()
    {
        ASSERT_EQ (instance.process (preparedBlock), Steinberg::kResultTrue);

        for (size_t i = 0; i < instance.left.size(); ++i)
            ASSERT_TRUE (std::isfinite (instance.left[i]) && std::isfinite (instance.right[i]));

        const auto now = instance.getState();
        ASSERT_FALSE (now.empty());
        instance.setState (now);
        EXPECT_EQ (instance.getState(), now);
    }

    PlainVst3Module module { vst3BinaryPath() };
    PlainVst3Instance instance { *module.factory, 48000.0, preparedBlock };
    std::vector<uint8_t> original;
    size_t trailerStart = 0;
};

std::vector<uint8_t> withBitFlipped (std::vector<uint8_t> bytes, size_t bit)
{
    bytes[bit / 8] ^= (uint8_t) (1u << (bit % 8));
    return bytes;
}
} // namespace

// Every bit of the trailer, one at a time. A flipped size field must be refused:
// the plug-in's own part of the state is then left as it was.
TEST_F (Vst3ModuleReads, EveryBitFlipOfTheTrailerIsReadSafely)
{
    const auto sizeField = original.size() - std::strlen ("JUCEPrivateData") - 8;

    for (auto bit = trailerStart * 8; bit < original.size() * 8; ++bit)
    {
        SCOPED_TRACE ("bit " + std::to_string (bit - trailerStart * 8) + " of the trailer");
        instance.setState (withBitFlipped (original, bit));

        if (bit / 8 >= sizeField && bit / 8 < sizeField + 8)
        {
            ASSERT_EQ (instance.getState(), original) << "a damaged size field is refused";
        }

        instance.setState (original);
    }

    expectInstanceIntact();
    EXPECT_EQ (instance.getState(), original);
}

// Bits of the whole state at random, one and several at a time.
TEST_F (Vst3ModuleReads, RandomBitFlipsAnywhereAreReadSafely)
{
    std::mt19937 random (20261213);
    std::uniform_int_distribution<size_t> anyBit (0, original.size() * 8 - 1);

    for (int round = 0; round < 400; ++round)
    {
        auto damaged = original;

        for (int flips = 1 + round % 3; flips > 0; --flips)
            damaged = withBitFlipped (damaged, anyBit (random));

        SCOPED_TRACE ("round " + std::to_string (round));
        instance.setState (damaged);
        ASSERT_EQ (instance.process (preparedBlock), Steinberg::kResultTrue);
        instance.setState (original);
    }

    expectInstanceIntact();
}

// A host that hands over more samples than it prepared for gets silence and an
// error, never writes past the prepared buffers; the next proper block works.
TEST_F (Vst3ModuleReads, ABlockLargerThanPreparedIsRefusedWithSilence)
{
    for (const auto length : { preparedBlock + 1, preparedBlock * 4, 100000 })
    {
        SCOPED_TRACE (length);
        EXPECT_EQ (instance.process (length, 0.5f), Steinberg::kInvalidArgument);

        for (size_t i = 0; i < instance.left.size(); ++i)
            ASSERT_TRUE (instance.left[i] == 0.0f && instance.right[i] == 0.0f) << "at " << i;
    }

    expectInstanceIntact();
}
