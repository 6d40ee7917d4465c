#pragma once

// A VST3 host reduced to what a scanner or a host does with a module's binary:
// dlopen, ModuleEntry, the factory, the component's own interfaces, ModuleExit,
// dlclose. No JUCE on this side, so whatever a test sees (threads, state reads)
// belongs to the module alone.

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamberlune::hosttest
{

/** An IBStream over bytes in memory; reading past the end returns what is left. */
class MemoryStream final : public Steinberg::IBStream
{
public:
    MemoryStream() = default;
    explicit MemoryStream (std::vector<uint8_t> initialBytes) : bytes (std::move (initialBytes)) {}

    std::vector<uint8_t> bytes;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes,
                                         Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

private:
    size_t position = 0;
    std::atomic<Steinberg::uint32> references { 1 }; // lives on the test's stack
};

/** Parameter changes for one process call, in or out: a queue of points per parameter. */
class ParameterChanges final : public Steinberg::Vst::IParameterChanges
{
public:
    /** The last point of a parameter's queue, or -1 when there is none. */
    double lastValueOf (Steinberg::Vst::ParamID id) const;

    Steinberg::int32 PLUGIN_API getParameterCount() override { return (Steinberg::int32) queues.size(); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override;
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    class Queue final : public Steinberg::Vst::IParamValueQueue
    {
    public:
        explicit Queue (Steinberg::Vst::ParamID parameter) : id (parameter) {}
        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return (Steinberg::int32) points.size(); }
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset,
                                                Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 offset, Steinberg::Vst::ParamValue value,
                                                Steinberg::int32& index) override;
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** object) override
        {
            *object = nullptr;
            return Steinberg::kNoInterface;
        }
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        Steinberg::Vst::ParamID id;
        std::vector<std::pair<Steinberg::int32, double>> points;
    };

    std::vector<std::unique_ptr<Queue>> queues;
};

/** One processing instance: component, audio processor and edit controller, set up
    for stereo at the given rate and largest block, active and processing. Released
    by the destructor. */
class PlainVst3Instance
{
public:
    PlainVst3Instance (Steinberg::IPluginFactory& factory, double sampleRate, int maxBlock);
    ~PlainVst3Instance();

    bool isValid() const { return component != nullptr && processor != nullptr; }

    /** Processes one block of the given length in place of silence, with the host's parameter
        changes in and the plug-in's out when given; returns process's result. */
    Steinberg::tresult process (int numSamples, float inputLevel = 0.25f,
                                Steinberg::Vst::IParameterChanges* in = nullptr,
                                Steinberg::Vst::IParameterChanges* out = nullptr);

    std::vector<uint8_t> getState();
    Steinberg::tresult setState (const std::vector<uint8_t>& bytes);

    /** Joins the controller and the component as a host does, so that the controller
        speaks for the processor; the destructor parts them. */
    bool joinController();
    /** The id of the parameter the controller lists under this title; false when none. */
    bool findParameter (const std::string& title, Steinberg::Vst::ParamID& id) const;

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    std::vector<float> left, right; // the last block's output

private:
    int largestBlock;
    Steinberg::Vst::IConnectionPoint *componentSide = nullptr, *controllerSide = nullptr;
};

/** The module binary, loaded and entered; exits and unloads in the destructor
    unless that was done already. */
class PlainVst3Module
{
public:
    explicit PlainVst3Module (const std::string& binaryPath);
    ~PlainVst3Module();

    bool isLoaded() const { return factory != nullptr; }

    /** The classes the factory lists, as "category:name". */
    std::vector<std::string> classList() const;

    /** Releases the factory and calls ModuleExit; the binary stays loaded. */
    bool exitModule();
    /** exitModule, then dlclose. */
    void unload();

    Steinberg::IPluginFactory* factory = nullptr;

private:
    void* handle = nullptr;
    bool entered = false;
};

/** The modules under test: the built ones, unless TAMBERLUNE_TEST_VST3_BINARY or
    TAMBERLUNE_TEST_CLAP_BINARY names another build of them. */
std::string vst3BinaryPath();
std::string clapBinaryPath();

/** Names of the calling process's threads other than the calling one (from /proc). */
std::vector<std::string> otherThreadNames();

} // namespace tamberlune::hosttest
