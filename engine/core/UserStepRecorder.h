#pragma once

#include "engine/parameters/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <bitset>
#include <memory>
#include <vector>

namespace tamberlune
{
class TamberluneCore;

/** Turns the user's edits into undo steps of the core's undo manager.

    A step opens with the first change gesture the message thread begins on one of the
    core's parameters, or with TamberluneCore::ScopedUserStep; it closes when the last
    open gesture has ended and no scoped step is open. It records, for every parameter
    the step's gestures touched and for the partners the link rules move with them, the
    normalised value before the parameter's first gesture and the value at the close;
    a step that changed nothing is not recorded. Undo and redo write the recorded values
    back exactly and mirror nothing.

    Threads: message thread only. Gestures begun on other threads (hosts), inside a
    TamberluneCore::ScopedNonUserWrite, or while the core writes on its own (link flushes,
    replays) are ignored, so host automation and the engine-mode follower never open or
    join a user's step. Nothing here writes a parameter from inside a listener. */
class UserStepRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    UserStepRecorder (TamberluneCore& core, juce::UndoManager& undoManager);
    ~UserStepRecorder() override;

    /** Listens to the gestures of the core's parameters; call once they exist. */
    void attach();
    void detach();

    /** A scoped step: nested calls join the outermost; the outermost name is the step's name. */
    void beginStep (const juce::String& name);
    void endStep();

    bool isStepOpen() const noexcept { return open; }

    /** Adds an action of the caller's own to the open scoped step: it is performed when the
        step closes, as part of it (also when no parameter changed). Returns false, and takes
        nothing, outside the user's context or when no scoped step is open. */
    bool addToStep (std::unique_ptr<juce::UndoableAction>& action);

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    bool isUserContext() const;
    void touch (int tableIndex);
    void touchOne (int tableIndex);
    void closeStep();

    TamberluneCore& core;
    juce::UndoManager& undoManager;
    std::vector<int> tableIndexOfParameter; // by the processor's parameter index
    std::array<float, numParameters> before {};
    std::bitset<numParameters> touched, gesturing;
    std::vector<std::unique_ptr<juce::UndoableAction>> extraActions;
    int scopedDepth = 0;
    juce::String stepName;
    bool named = false;
    bool open = false;
    bool attached = false;

    JUCE_DECLARE_NON_COPYABLE (UserStepRecorder)
};
} // namespace tamberlune
