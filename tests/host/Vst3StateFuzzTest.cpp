// The VST3 module's own reads, reached through its IComponent directly (a host
// hands the module whatever a project file holds): damaged states and blocks
// larger than the prepared size.

#include "tests/host/PlainVst3Module.h"

#include <pluginterfaces/vst/ivstmessage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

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

/** The state with its "stateVersion" property set to another number. */
std::vector<uint8_t> withStateVersion (std::vector<uint8_t> bytes, uint8_t version)
{
    static constexpr char name[] = "stateVersion";
    const auto at = std::search (bytes.begin(), bytes.end(), name, name + sizeof (name));
    // The name's zero, then an int: size byte, its length 5, marker 1, four bytes.
    const auto value = (size_t) (at - bytes.begin()) + sizeof (name) + 3;
    if (at != bytes.end() && value < bytes.size())
        bytes[value] = version;
    return bytes;
}

/** The plug-in's part of a state followed by the wrapper's trailer with no private data,
    its size field saying that the part is `missing` bytes longer than it is (a size
    below zero, taken as an unsigned number). */
std::vector<uint8_t> withTrailerSize (std::vector<uint8_t> bytes, uint64_t missing)
{
    static constexpr char magic[] = "JUCEPrivateData";
    const uint64_t zero = 0, size = uint64_t { 0 } - missing;
    const auto at = bytes.size();
    bytes.resize (at + 16);
    std::memcpy (bytes.data() + at, &zero, 8);
    std::memcpy (bytes.data() + at + 8, &size, 8);
    bytes.insert (bytes.end(), magic, magic + std::strlen (magic));
    return bytes;
}

// The host learns whether the plug-in took a state: whatever is refused (damaged,
// cut short, of another kind or version) answers kResultFalse and changes nothing.
TEST_F (Vst3ModuleReads, SetStateReportsWhetherTheStateWasTaken)
{
    const auto cut = [this] (size_t size)
    { return std::vector<uint8_t> (original.begin(), original.begin() + (long) size); };
    const auto sizeField = original.size() - std::strlen ("JUCEPrivateData") - 8;
    static constexpr uint8_t foreignTree[] = { 'O', 't', 'h', 'e', 'r', 0, 0, 0 };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        Steinberg::tresult expected;
    };
    const Case cases[] = {
        { "the whole state", original, Steinberg::kResultTrue },
        { "the plug-in's part alone", cut (trailerStart), Steinberg::kResultTrue },
        { "cut to half", cut (original.size() / 2), Steinberg::kResultFalse },
        { "cut before the trailer", cut (trailerStart - 1), Steinberg::kResultFalse },
        { "ten bytes", cut (10), Steinberg::kResultFalse },
        { "a damaged trailer size", withBitFlipped (original, sizeField * 8 + 3), Steinberg::kResultFalse },
        { "a cut tree whose trailer size claims the missing bytes", withTrailerSize (cut (trailerStart - 1000), 1000),
          Steinberg::kResultFalse },
        { "a tree of another kind", { std::begin (foreignTree), std::end (foreignTree) }, Steinberg::kResultFalse },
        { "another state version", withStateVersion (original, 2), Steinberg::kResultFalse },
        { "no bytes", {}, Steinberg::kResultFalse },
    };
    ASSERT_NE (withStateVersion (original, 2), original);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (instance.setState (c.bytes), c.expected);
        EXPECT_EQ (instance.getState(), original);
        instance.setState (original);
    }
}

namespace
{
/** Records what the controller reports to the host: edits and restarts. */
class RecordingHandler final : public Steinberg::Vst::IComponentHandler
{
public:
    int gestures = 0, edits = 0, valueRestarts = 0;

    void clear() { gestures = edits = valueRestarts = 0; }

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override
    {
        ++gestures;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
    {
        ++edits;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override
    {
        if ((flags & Steinberg::Vst::kParamValuesChanged) != 0)
            ++valueRestarts;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (std::memcmp (iid, Steinberg::Vst::IComponentHandler_iid, sizeof (Steinberg::TUID)) == 0
            || std::memcmp (iid, Steinberg::FUnknown_iid, sizeof (Steinberg::TUID)) == 0)
        {
            *object = this;
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

/** The component and its controller joined as a host joins them, with a handler that records. */
class Vst3JoinedInstance : public Vst3ModuleReads
{
protected:
    void SetUp() override
    {
        Vst3ModuleReads::SetUp();
        ASSERT_NE (instance.controller, nullptr);
        instance.component->queryInterface (Steinberg::Vst::IConnectionPoint_iid, (void**) &componentSide);
        instance.controller->queryInterface (Steinberg::Vst::IConnectionPoint_iid, (void**) &controllerSide);
        ASSERT_TRUE (componentSide != nullptr && controllerSide != nullptr);
        componentSide->connect (controllerSide);
        controllerSide->connect (componentSide);
        instance.controller->setComponentHandler (&handler);
    }

    void TearDown() override
    {
        instance.controller->setComponentHandler (nullptr);
        if (componentSide != nullptr && controllerSide != nullptr)
        {
            componentSide->disconnect (controllerSide);
            controllerSide->disconnect (componentSide);
        }
        if (componentSide != nullptr)
            componentSide->release();
        if (controllerSide != nullptr)
            controllerSide->release();
    }

    Steinberg::Vst::ParamID idOf (const std::string& title)
    {
        for (Steinberg::int32 i = 0; i < instance.controller->getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info {};
            instance.controller->getParameterInfo (i, info);
            std::string name;
            for (const auto* c = info.title; *c != 0; ++c)
                name += (char) *c;
            if (name == title)
                return info.id;
        }
        ADD_FAILURE() << "no parameter " << title;
        return Steinberg::Vst::ParamID {};
    }

    /** What a host does to load a state: the component's, then the controller's. */
    Steinberg::tresult load (const std::vector<uint8_t>& bytes)
    {
        const auto result = instance.setState (bytes);
        MemoryStream again { bytes };
        instance.controller->setComponentState (&again);
        return result;
    }

    RecordingHandler handler;
    Steinberg::Vst::IConnectionPoint *componentSide = nullptr, *controllerSide = nullptr;
};
} // namespace

// A host that sets a switch or a choice between its steps reads back the step that
// plays, the one a saved state holds; it is not reported as an edit.
TEST_F (Vst3JoinedInstance, SwitchesAndChoicesSetBetweenStepsReadBackAsTheStepTheyPlay)
{
    struct Case
    {
        const char* title;
        double written, expected;
    };
    const Case cases[] = {
        { "Enabled", 0.405, 0.0 },     { "DC Block", 0.7, 1.0 },     { "Lane 2 Bypass", 0.5, 1.0 },
        { "Quality", 0.4, 1.0 / 3.0 }, { "Stereo Mode", 0.49, 0.0 }, { "Program", 0.5, 5.0 / 9.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        handler.clear();
        const auto id = idOf (c.title);
        instance.controller->setParamNormalized (id, c.written);
        EXPECT_NEAR (instance.controller->getParamNormalized (id), c.expected, 1.0e-6);
        EXPECT_EQ (handler.edits, 0);
    }
}

// Loading a state is no edit: the controller tells the host that values changed and
// reports no gesture and no edit.
TEST_F (Vst3JoinedInstance, RestoringAStateSendsNoEdits)
{
    instance.controller->setParamNormalized (idOf ("Drive"), 0.8);
    instance.controller->setParamNormalized (idOf ("Quality"), 1.0);
    instance.controller->setParamNormalized (idOf ("Program"), 4.0 / 9.0);
    const auto edited = instance.getState();
    ASSERT_NE (edited, original);
    handler.clear();

    const std::vector<uint8_t>* states[] = { &original, &edited };
    for (const auto* state : states)
    {
        SCOPED_TRACE (state == &original ? "the first state" : "the edited state");
        handler.clear();
        ASSERT_EQ (load (*state), Steinberg::kResultTrue);
        EXPECT_EQ (handler.gestures, 0);
        EXPECT_EQ (handler.edits, 0);
        EXPECT_GE (handler.valueRestarts, 1);
        EXPECT_EQ (instance.getState(), *state);
    }
}

// A state refused as damaged or of another version changes nothing the state holds,
// the program number included: a thousand random bit flips and version changes of a
// state whose program differs from the instance's.
TEST_F (Vst3JoinedInstance, ARefusedStateChangesNothing)
{
    instance.controller->setParamNormalized (idOf ("Program"), 6.0 / 9.0);
    const auto own = instance.getState();
    ASSERT_NE (own, original);
    std::mt19937 random (20261214);
    std::uniform_int_distribution<size_t> anyBit (0, original.size() * 8 - 1);
    int refused = 0, changed = 0;

    for (int round = 0; round < 1000; ++round)
    {
        auto damaged =
            round % 10 == 0 ? withStateVersion (original, (uint8_t) (round / 10 % 3 == 0 ? 0 : 2)) : original;
        for (int flips = round % 10 == 0 ? 0 : 1 + round % 3; flips > 0; --flips)
            damaged = withBitFlipped (damaged, anyBit (random));

        if (load (damaged) != Steinberg::kResultTrue)
        {
            ++refused;
            if (instance.getState() != own)
            {
                ++changed;
                ADD_FAILURE() << "round " << round << " was refused but changed the state";
            }
        }
        load (own);
    }
    EXPECT_GT (refused, 100);
    EXPECT_EQ (changed, 0);
}

// A state larger than any real one (here a real state followed by junk) is refused
// after reading little more than the limit that both formats share.
TEST_F (Vst3ModuleReads, AnOversizedStateIsRefusedWithoutReadingItAll)
{
    constexpr size_t largestState = size_t { 1 } << 20;
    for (const size_t size : { largestState + 1, size_t { 100 } << 20 })
    {
        SCOPED_TRACE (size);
        auto bytes = original;
        bytes.resize (size, 0x5a);
        MemoryStream stream { std::move (bytes) };
        EXPECT_EQ (instance.component->setState (&stream), Steinberg::kResultFalse);
        Steinberg::int64 read = 0;
        stream.tell (&read);
        EXPECT_LE ((size_t) read, largestState + 65536);
        EXPECT_EQ (instance.getState(), original);
    }
}

// A host that sends a switch or a choice between its steps with the audio learns in the
// same process call which step the plug-in holds; a value it holds as sent comes back
// unchanged, and none for a float the plug-in takes as it is.
TEST_F (Vst3JoinedInstance, AudioThreadValuesHeldOtherwiseAreSentBackInTheSameCall)
{
    struct Case
    {
        const char* title;
        double sent, expectedBack; // -1: nothing sent back
    };
    const Case cases[] = {
        { "Enabled", 0.899, 1.0 },    { "DC Block", 0.2, 0.0 }, { "Quality", 0.6, 2.0 / 3.0 },
        { "Stereo Mode", 1.0, -1.0 }, { "Mix", 0.25, -1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        ParameterChanges in, out;
        Steinberg::int32 index = 0, point = 0;
        const auto id = idOf (c.title);
        in.addParameterData (id, index)->addPoint (0, c.sent, point);
        ASSERT_EQ (instance.process (preparedBlock, 0.25f, &in, &out), Steinberg::kResultTrue);
        EXPECT_NEAR (out.lastValueOf (id), c.expectedBack, 1.0e-6);
    }
}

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

namespace
{
/** A host's stream that moves at most `piece` bytes in each read or write, and answers
    getStreamSize with `sizeAnswer` (or does not offer ISizeableStream when it is
    notSizeable). A write stops at `capacity` bytes: a full stream takes nothing more. */
class PiecewiseStream final : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    static constexpr Steinberg::int64 notSizeable = -2;

    PiecewiseStream (std::vector<uint8_t> initialBytes, size_t largestPiece, Steinberg::int64 answer)
        : bytes (std::move (initialBytes)),
          piece (largestPiece),
          sizeAnswer (answer)
    {
    }

    std::vector<uint8_t> bytes;
    size_t capacity = SIZE_MAX;

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numRead) override
    {
        const auto count = std::min ({ (size_t) std::max (numBytes, 0), piece, bytes.size() - position });
        std::memcpy (buffer, bytes.data() + position, count);
        position += count;
        if (numRead != nullptr)
            *numRead = (Steinberg::int32) count;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numWritten) override
    {
        const auto room = capacity > position ? capacity - position : 0;
        const auto count = std::min ({ (size_t) std::max (numBytes, 0), piece, room });
        bytes.resize (std::max (bytes.size(), position + count));
        std::memcpy (bytes.data() + position, buffer, count);
        position += count;
        if (numWritten != nullptr)
            *numWritten = (Steinberg::int32) count;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto base = mode == kIBSeekSet   ? 0
                          : mode == kIBSeekCur ? (Steinberg::int64) position
                                               : (Steinberg::int64) bytes.size();
        if (base + pos < 0 || base + pos > (Steinberg::int64) bytes.size())
            return Steinberg::kInvalidArgument;
        position = (size_t) (base + pos);
        if (result != nullptr)
            *result = base + pos;
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        *pos = (Steinberg::int64) position;
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override
    {
        size = sizeAnswer;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override { return Steinberg::kResultFalse; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        const auto is = [&iid] (const Steinberg::TUID other)
        { return std::memcmp (iid, other, sizeof (Steinberg::TUID)) == 0; };
        *object = nullptr;
        if (is (Steinberg::IBStream_iid) || is (Steinberg::FUnknown_iid))
            *object = static_cast<Steinberg::IBStream*> (this);
        else if (is (Steinberg::ISizeableStream_iid) && sizeAnswer != notSizeable)
            *object = static_cast<Steinberg::ISizeableStream*> (this);
        return *object != nullptr ? Steinberg::kResultOk : Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    size_t position = 0;
    size_t piece;
    Steinberg::int64 sizeAnswer;
};
} // namespace

// Hosts hand a state over in pieces of their own size, and some say "unknown" with a
// size of -1: every valid state is taken whole, whatever the pieces and the size said.
TEST_F (Vst3JoinedInstance, AStateIsTakenWholeWhateverPiecesAndSizeTheHostsStreamGives)
{
    instance.controller->setParamNormalized (idOf ("Drive"), 0.8);
    instance.controller->setParamNormalized (idOf ("Program"), 3.0 / 9.0);
    const auto edited = instance.getState();
    ASSERT_NE (edited, original);
    const auto whole = (Steinberg::int64) edited.size();
    struct Case
    {
        size_t piece;
        Steinberg::int64 sizeAnswer;
    };
    const Case cases[] = {
        { 1, whole },     { 7, whole }, { 1000, whole }, { edited.size() - 1, whole },        { edited.size(), whole },
        { SIZE_MAX, -1 }, { 7, -1 },    { SIZE_MAX, 0 }, { 7, PiecewiseStream::notSizeable },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("pieces of " + (c.piece == SIZE_MAX ? "any size" : std::to_string (c.piece)) + ", size said "
                      + (c.sizeAnswer == PiecewiseStream::notSizeable ? "never" : std::to_string (c.sizeAnswer)));
        ASSERT_EQ (instance.setState (original), Steinberg::kResultTrue);
        PiecewiseStream stream { edited, c.piece, c.sizeAnswer };
        EXPECT_EQ (instance.component->setState (&stream), Steinberg::kResultTrue);
        EXPECT_EQ (instance.getState(), edited);
    }
}

// A stream of unknown size (-1) is read to the cap, like one that says no size, and
// a larger state is refused without reading it all.
TEST_F (Vst3ModuleReads, AnOversizedStateOfUnknownSizeIsRefusedAtTheCap)
{
    constexpr size_t largestState = size_t { 1 } << 20;
    auto bytes = original;
    bytes.resize (largestState + 1, 0x5a);
    PiecewiseStream stream { std::move (bytes), 4096, -1 };
    EXPECT_EQ (instance.component->setState (&stream), Steinberg::kResultFalse);
    Steinberg::int64 read = 0;
    stream.tell (&read);
    EXPECT_LE ((size_t) read, largestState + 65536);
    EXPECT_EQ (instance.getState(), original);
}

// A host's stream that takes the bytes in pieces gets the whole state; one that fills
// up before the end makes getState fail, never report a cut state as saved.
TEST_F (Vst3ModuleReads, AStateIsSavedWholeInPiecesOrTheSaveFails)
{
    struct Case
    {
        size_t piece, capacity;
        Steinberg::tresult expected;
    };
    const Case cases[] = {
        { 1, SIZE_MAX, Steinberg::kResultOk },    { 100, SIZE_MAX, Steinberg::kResultOk },
        { 1000, SIZE_MAX, Steinberg::kResultOk }, { SIZE_MAX, 1000, Steinberg::kResultFalse },
        { 100, 100, Steinberg::kResultFalse },    { 1, original.size() - 1, Steinberg::kResultFalse },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("pieces of " + (c.piece == SIZE_MAX ? "any size" : std::to_string (c.piece)) + ", room for "
                      + (c.capacity == SIZE_MAX ? "all" : std::to_string (c.capacity)));
        PiecewiseStream stream { {}, c.piece, PiecewiseStream::notSizeable };
        stream.capacity = c.capacity;
        EXPECT_EQ (instance.component->getState (&stream), c.expected);
        if (c.expected == Steinberg::kResultOk)
        {
            EXPECT_EQ (stream.bytes, original);
        }
    }
}
