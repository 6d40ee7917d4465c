// What a VST3 host hands the module that is no value: NaN and infinite parameter
// values, from the controller's side and in a block's parameter changes, and sample
// rates that are not positive finite numbers.

#include "tests/host/PlainVst3Module.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace tamberlune::hosttest;
using namespace Steinberg;

namespace
{
constexpr int preparedBlock = 256;

/** One block's changes: one point at the start for one parameter. */
class OnePointChange final : public Vst::IParameterChanges, public Vst::IParamValueQueue
{
public:
    OnePointChange (Vst::ParamID parameter, double pointValue) : id (parameter), value (pointValue) {}

    tresult PLUGIN_API queryInterface (const TUID, void**) override { return kNoInterface; }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // IParameterChanges
    int32 PLUGIN_API getParameterCount() override { return 1; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override { return index == 0 ? this : nullptr; }
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override { return nullptr; }

    // IParamValueQueue
    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return 1; }
    tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& pointValue) override
    {
        if (index != 0)
            return kResultFalse;

        sampleOffset = 0;
        pointValue = value;
        return kResultTrue;
    }
    tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override { return kResultFalse; }

private:
    Vst::ParamID id;
    double value;
};

class Vst3HostValues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (module.isLoaded());
        ASSERT_TRUE (instance.isValid());
        ASSERT_TRUE (instance.joinController());
    }

    PlainVst3Module module { vst3BinaryPath() };
    PlainVst3Instance instance { *module.factory, 48000.0, preparedBlock };
};
} // namespace

// NaN and infinities are no values: neither the controller nor the processor takes one
// (the controller's copy would otherwise clamp an infinity to an end of the range).
TEST_F (Vst3HostValues, ValuesThatAreNotFiniteNumbersChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* title;
        double value;
    };

    const Case cases[] = {
        { "Mix", nan },         { "Mix", inf },     { "Mix", -inf },    { "Drive", -inf },    { "Quality", nan },
        { "Stereo Mode", inf }, { "Bypass", -inf }, { "Enabled", nan }, { "Low/Mid 1", inf },
    };

    ASSERT_EQ (instance.process (preparedBlock), kResultTrue);
    const auto before = instance.getState();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.title) + " " + std::to_string (c.value));
        Vst::ParamID id {};
        ASSERT_TRUE (instance.findParameter (c.title, id));
        const auto held = instance.controller->getParamNormalized (id);

        instance.controller->setParamNormalized (id, c.value);
        EXPECT_EQ (instance.controller->getParamNormalized (id), held);
        EXPECT_EQ (instance.getState(), before);

        OnePointChange change (id, c.value);
        ASSERT_EQ (instance.process (preparedBlock, 0.25f, &change), kResultTrue);
        EXPECT_EQ (instance.getState(), before);
    }
}

// Below 8 kHz (the lowest rate the plug-in plays) and for rates that are no numbers,
// setup is refused; 1e-300 is finite and positive but would make every filter absurd.
TEST_F (Vst3HostValues, SetupRefusesRatesBelowTheLowestAndRatesThatAreNoNumbers)
{
    instance.processor->setProcessing (false);
    instance.component->setActive (false);
    const double inf = std::numeric_limits<double>::infinity();

    for (const double rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1.0e-300,
                               std::numeric_limits<double>::denorm_min(), 1.0, 999.0 })
    {
        SCOPED_TRACE (rate);
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, preparedBlock, rate };
        EXPECT_NE (instance.processor->setupProcessing (setup), kResultOk);
    }

    Vst::ProcessSetup lowest { Vst::kRealtime, Vst::kSample32, preparedBlock, 1000.0 };
    EXPECT_EQ (instance.processor->setupProcessing (lowest), kResultOk);

    // The instance plays sound at the rate it took.
    instance.component->setActive (true);
    instance.processor->setProcessing (true);
    ASSERT_EQ (instance.process (preparedBlock, 0.25f), kResultTrue);
    float peak = 0.0f;

    for (const auto sample : instance.left)
        peak = std::max (peak, std::abs (sample));

    EXPECT_GT (peak, 0.01f);
}
