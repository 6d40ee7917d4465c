/*
 * Gives the host tests a bare VST3 host made of dlopen, ModuleEntry, GetPluginFactory and
 * ModuleExit, plus the small host-side objects a component needs: an in-memory IBStream for state
 * and parameter-change lists for process calls. PlainVst3Module owns the loaded binary and its
 * factory; PlainVst3Instance borrows that factory to build a component, its processor and an
 * optional controller, and must be destroyed before the module exits. otherThreadNames and the
 * binary-path helpers let tests compare the process's threads before and after a module's
 * lifetime.
 */
#include "tests/host/PlainVst3Module.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Steinberg;

namespace tamberlune::hosttest
{

namespace
{
// TUIDs are raw 16-byte arrays, so equality is a byte comparison.
bool sameIid (const TUID a, const TUID b)
{
    return std::memcmp (a, b, sizeof (TUID)) == 0;
}

template <typename Interface>
Interface* queryOn (FUnknown* object, const TUID iid)
{
    void* result = nullptr;

    // Null object or any result other than kResultOk yields null; on success the caller owns the
    // reference queryInterface added.
    if (object == nullptr || object->queryInterface (iid, &result) != kResultOk)
        return nullptr;

    return static_cast<Interface*> (result);
}
} // namespace

//==============================================================================
tresult PLUGIN_API MemoryStream::queryInterface (const TUID iid, void** object)
{
    // The stream hands out itself, so the count is raised to balance the caller's later release.
    if (sameIid (iid, IBStream_iid) || sameIid (iid, FUnknown_iid))
    {
        addRef();
        *object = this;
        return kResultOk;
    }

    *object = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // Clamps the request to what remains: with 10 bytes at position 8, a request for 5 copies 2
    // and leaves position at 10.
    const auto count = (size_t) std::max (0, std::min<int32> (numBytes, (int32) (bytes.size() - position)));

    if (count > 0)
        std::memcpy (buffer, bytes.data() + position, count);

    position += count;

    if (numBytesRead != nullptr)
        *numBytesRead = (int32) count;

    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0)
        return kInvalidArgument;

    // Writing past the end grows the buffer: position 3 in 4 bytes plus a 5-byte write resizes to
    // 8.
    if (bytes.size() < position + (size_t) numBytes)
        bytes.resize (position + (size_t) numBytes);

    if (numBytes > 0)
        std::memcpy (bytes.data() + position, buffer, (size_t) numBytes);

    position += (size_t) numBytes;

    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;

    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    // Set counts from 0, Cur from the position, and any other mode from the end; kIBSeekEnd with
    // pos -2 on 10 bytes lands on 8.
    const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? (int64) position : (int64) bytes.size();
    const auto target = base + pos;

    // Targets past the end are refused, so position never exceeds the buffer size.
    if (target < 0 || target > (int64) bytes.size())
        return kInvalidArgument;

    position = (size_t) target;

    if (result != nullptr)
        *result = target;

    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;

    *pos = (int64) position;
    return kResultTrue;
}

//==============================================================================
double ParameterChanges::lastValueOf (Vst::ParamID id) const
{
    // The first queue with the id and at least one point decides; its last added point wins.
    for (const auto& queue : queues)
        if (queue->id == id && ! queue->points.empty())
            return queue->points.back().second;

    return -1.0;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    return index >= 0 && index < (int32) queues.size() ? queues[(size_t) index].get() : nullptr;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    // Asking twice for the same id returns the existing queue and its index, so each parameter has
    // one queue.
    for (size_t i = 0; i < queues.size(); ++i)
    {
        if (queues[i]->id == id)
        {
            index = (int32) i;
            return queues[i].get();
        }
    }

    index = (int32) queues.size();
    queues.push_back (std::make_unique<Queue> (id));
    return queues.back().get();
}

tresult PLUGIN_API ParameterChanges::queryInterface (const TUID iid, void** object)
{
    // Reference counting is fixed at 1, so no addRef precedes handing out this.
    if (sameIid (iid, Vst::IParameterChanges_iid) || sameIid (iid, FUnknown_iid))
    {
        *object = this;
        return kResultOk;
    }

    *object = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API ParameterChanges::Queue::getPoint (int32 index, int32& offset, Vst::ParamValue& value)
{
    if (index < 0 || index >= (int32) points.size())
        return kInvalidArgument;

    offset = points[(size_t) index].first;
    value = points[(size_t) index].second;
    return kResultTrue;
}

tresult PLUGIN_API ParameterChanges::Queue::addPoint (int32 offset, Vst::ParamValue value, int32& index)
{
    // Points are appended in call order, with no sorting by offset.
    index = (int32) points.size();
    points.emplace_back (offset, value);
    return kResultTrue;
}

//==============================================================================
PlainVst3Instance::PlainVst3Instance (IPluginFactory& factory, double sampleRate, int maxBlock)
    : largestBlock (maxBlock)
{
    // Only the first class whose category is the audio-effect class is tried; the loop breaks
    // there even if createInstance failed.
    for (int32 i = 0; i < factory.countClasses(); ++i)
    {
        PClassInfo info {};

        if (factory.getClassInfo (i, &info) != kResultOk || std::strcmp (info.category, kVstAudioEffectClass) != 0)
            continue;

        void* object = nullptr;

        if (factory.createInstance (info.cid, Vst::IComponent_iid, &object) == kResultOk)
            component = static_cast<Vst::IComponent*> (object);

        break;
    }

    // No host context is given to initialize; if it fails the instance stays invalid and the
    // destructor only releases.
    if (component == nullptr || component->initialize (nullptr) != kResultOk)
        return;

    processor = queryOn<Vst::IAudioProcessor> (component, Vst::IAudioProcessor_iid);

    TUID controllerId {};
    void* object = nullptr;

    // A controller is optional; its initialize result is not checked, so controller may be set yet
    // uninitialised.
    if (component->getControllerClassId (controllerId) == kResultOk
        && factory.createInstance (controllerId, Vst::IEditController_iid, &object) == kResultOk)
    {
        controller = static_cast<Vst::IEditController*> (object);
        controller->initialize (nullptr);
    }

    if (processor == nullptr)
        return;

    // Stereo in and stereo out, one bus each; the arrangement result is not checked.
    Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
    processor->setBusArrangements (&stereo, 1, &stereo, 1);
    component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);

    // The order setupProcessing, setActive, setProcessing matches what the destructor undoes in
    // reverse.
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxBlock, sampleRate };
    processor->setupProcessing (setup);
    component->setActive (true);
    processor->setProcessing (true);
}

PlainVst3Instance::~PlainVst3Instance()
{
    // Both sides must be parted before either connection point is released.
    if (componentSide != nullptr && controllerSide != nullptr)
    {
        componentSide->disconnect (controllerSide);
        controllerSide->disconnect (componentSide);
    }

    for (auto* side : { componentSide, controllerSide })
        if (side != nullptr)
            side->release();

    if (controller != nullptr)
    {
        controller->terminate();
        controller->release();
    }

    // Processing and activity are switched off before the processor reference from queryOn is
    // released; the component itself is terminated last.
    if (processor != nullptr)
    {
        processor->setProcessing (false);
        component->setActive (false);
        processor->release();
    }

    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
}

tresult PlainVst3Instance::process (int numSamples, float inputLevel, Vst::IParameterChanges* inChanges,
                                    Vst::IParameterChanges* outChanges)
{
    // Negative counts become an empty buffer.
    const auto length = (size_t) std::max (numSamples, 0);
    std::vector<float> inLeft (length, inputLevel), inRight (length, -inputLevel);
    // Outputs start at 1.0, so samples the plug-in never writes stand out from real silence.
    left.assign (length, 1.0f);
    right.assign (length, 1.0f);

    float* inputs[] = { inLeft.data(), inRight.data() };
    float* outputs[] = { left.data(), right.data() };
    Vst::AudioBusBuffers in {}, out {};
    in.numChannels = out.numChannels = 2;
    in.channelBuffers32 = inputs;
    out.channelBuffers32 = outputs;

    Vst::ProcessData data {};
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = numSamples;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    data.inputParameterChanges = inChanges;
    data.outputParameterChanges = outChanges;
    return processor->process (data);
}

std::vector<uint8_t> PlainVst3Instance::getState()
{
    MemoryStream stream;
    // A failed getState and an empty state both come back as an empty vector.
    return component->getState (&stream) == kResultOk ? stream.bytes : std::vector<uint8_t> {};
}

tresult PlainVst3Instance::setState (const std::vector<uint8_t>& bytes)
{
    // The stream starts at position 0 over a copy of the bytes.
    MemoryStream stream { bytes };
    return component->setState (&stream);
}

bool PlainVst3Instance::joinController()
{
    // A set componentSide means the join already ran, so a second call returns false.
    if (controller == nullptr || componentSide != nullptr)
        return false;

    componentSide = queryOn<Vst::IConnectionPoint> (component, Vst::IConnectionPoint_iid);
    controllerSide = queryOn<Vst::IConnectionPoint> (controller, Vst::IConnectionPoint_iid);

    // When only one side answers, that side stays held and the destructor releases it.
    if (componentSide == nullptr || controllerSide == nullptr)
        return false;

    componentSide->connect (controllerSide);
    controllerSide->connect (componentSide);
    return true;
}

bool PlainVst3Instance::findParameter (const std::string& title, Vst::ParamID& id) const
{
    for (int32 i = 0; controller != nullptr && i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        controller->getParameterInfo (i, info);
        std::string name;

        // The title is read up to its terminating zero, each UTF-16 unit narrowed to char, so only
        // ASCII titles compare as expected.
        for (const auto* c = info.title; *c != 0; ++c)
            name += (char) *c;

        if (name == title)
        {
            id = info.id;
            return true;
        }
    }

    return false;
}

//==============================================================================
PlainVst3Module::PlainVst3Module (const std::string& binaryPath)
{
    handle = dlopen (binaryPath.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        return;

    using EntryFunction = bool (*) (void*);
    using FactoryFunction = IPluginFactory* (*) ();
    auto* moduleEntry = reinterpret_cast<EntryFunction> (dlsym (handle, "ModuleEntry"));
    auto* getFactory = reinterpret_cast<FactoryFunction> (dlsym (handle, "GetPluginFactory"));

    // ModuleEntry receives the dlopen handle; entered is set only when it returns true, so
    // ModuleExit pairs with a successful entry.
    if (moduleEntry == nullptr || getFactory == nullptr || ! moduleEntry (handle))
        return;

    entered = true;
    factory = getFactory();
}

PlainVst3Module::~PlainVst3Module()
{
    unload();
}

std::vector<std::string> PlainVst3Module::classList() const
{
    std::vector<std::string> result;

    for (int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
    {
        PClassInfo info {};

        if (factory->getClassInfo (i, &info) == kResultOk)
            result.push_back (std::string (info.category) + ":" + info.name);
    }

    return result;
}

bool PlainVst3Module::exitModule()
{
    // The factory is released before ModuleExit, so no module object is still referenced when the
    // module shuts down.
    if (factory != nullptr)
        factory->release();

    factory = nullptr;

    // A second call returns false, which unload ignores after an explicit exitModule.
    if (! entered)
        return false;

    entered = false;
    using ExitFunction = bool (*)();
    auto* moduleExit = reinterpret_cast<ExitFunction> (dlsym (handle, "ModuleExit"));
    return moduleExit != nullptr && moduleExit();
}

void PlainVst3Module::unload()
{
    exitModule();

    if (handle != nullptr)
        dlclose (handle);

    handle = nullptr;
}

//==============================================================================
std::string vst3BinaryPath()
{
    const auto* path = std::getenv ("TAMBERLUNE_TEST_VST3_BINARY");
    // The environment variable, when set, overrides the path built in at compile time.
    return path != nullptr ? path : TAMBERLUNE_VST3_BINARY;
}

std::string clapBinaryPath()
{
    const auto* path = std::getenv ("TAMBERLUNE_TEST_CLAP_BINARY");
    return path != nullptr ? path : TAMBERLUNE_CLAP_BINARY;
}

std::vector<std::string> otherThreadNames()
{
    std::vector<std::string> names;
    // The calling thread's kernel id as text, matching the directory names under /proc/self/task.
    const auto self = std::to_string ((long) syscall (SYS_gettid));

    if (auto* folder = opendir ("/proc/self/task"))
    {
        while (auto* entry = readdir (folder))
        {
            const std::string tid = entry->d_name;

            if (tid == "." || tid == ".." || tid == self)
                continue;

            std::ifstream comm ("/proc/self/task/" + tid + "/comm");
            std::string name;
            std::getline (comm, name);
            // A thread that ended between readdir and reading comm leaves an empty name, recorded
            // as "(gone)".
            names.push_back (name.empty() ? "(gone)" : name);
        }

        closedir (folder);
    }

    return names;
}

} // namespace tamberlune::hosttest
