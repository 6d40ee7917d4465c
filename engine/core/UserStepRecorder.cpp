/*
 * Turns the user's edits into undo steps: attach maps each processor parameter index to a table
 * index and listens to the gestures, and each gesture or scoped step begun on the message thread
 * in the user's context marks parameters as touched. touch saves a parameter's normalised value
 * the first time a step reaches it, together with the partners the link rules may move with it.
 * When the last gesture has ended and no scoped step is open, closeStep compares the saved values
 * with the current ones and hands the differences, and any actions added with addToStep, to the
 * undo manager. Undo and redo write the saved values back through the core.
 */
#include "engine/core/UserStepRecorder.h"

#include "engine/core/TamberluneCore.h"

namespace tamberlune
{
namespace
{
// The table indices of the switches whose turning on copies values (see TamberluneCore).
constexpr int linkIndex = 4;
constexpr int inGainLinkIndex = 6;
constexpr int outGainLinkIndex = 7;

/** One recorded step: the normalised values before and after, by table index. */
class ParameterStepAction final : public juce::UndoableAction
{
public:
    // One parameter's normalised value before the step first touched it and at the step's close.
    struct Change
    {
        int index;
        float before;
        float after;
    };

    ParameterStepAction (TamberluneCore& owner, std::vector<Change> recorded,
                         std::function<void (TamberluneCore&, const std::vector<std::pair<int, float>>&)> replayer)
        : core (owner),
          changes (std::move (recorded)),
          replay (std::move (replayer))
    {
    }

    // The values are already in place when the step is recorded; later calls are redos.
    bool perform() override
    {
        // The undo manager's perform calls this once while the step is recorded, when the values
        // are already in place, so the first call only marks it done.
        if (! performed)
        {
            performed = true;
            return true;
        }
        // A redo writes the after values back; undo writes the before values.
        replay (core, valuesOf (false));
        return true;
    }

    bool undo() override
    {
        replay (core, valuesOf (true));
        return true;
    }

    // Each step counts as one unit, so the manager's unit limit counts steps.
    int getSizeInUnits() override { return 1; }

private:
    // Builds (table index, value) pairs from one side of every change.
    std::vector<std::pair<int, float>> valuesOf (bool beforeValues) const
    {
        std::vector<std::pair<int, float>> values;
        values.reserve (changes.size());
        for (const auto& change : changes)
            values.emplace_back (change.index, beforeValues ? change.before : change.after);
        return values;
    }

    TamberluneCore& core;
    std::vector<Change> changes;
    std::function<void (TamberluneCore&, const std::vector<std::pair<int, float>>&)> replay;
    bool performed = false;
};
} // namespace

UserStepRecorder::UserStepRecorder (TamberluneCore& owner, juce::UndoManager& undo) : core (owner), undoManager (undo)
{
}

UserStepRecorder::~UserStepRecorder()
{
    detach();
}

void UserStepRecorder::attach()
{
    if (attached)
        return;
    attached = true;
    for (int i = 0; i < (int) numParameters; ++i)
    {
        if (auto* parameter = core.parameterAt (i))
        {
            const int processorIndex = parameter->getParameterIndex();
            // The map grows to the largest processor index seen; new slots are -1, so gestures of
            // parameters outside the table are dropped at the check below.
            if (processorIndex >= (int) tableIndexOfParameter.size())
                tableIndexOfParameter.resize ((size_t) processorIndex + 1, -1);
            if (processorIndex >= 0)
                tableIndexOfParameter[(size_t) processorIndex] = i;
            parameter->addListener (this);
        }
    }
}

void UserStepRecorder::detach()
{
    if (! attached)
        return;
    attached = false;
    for (int i = 0; i < (int) numParameters; ++i)
        if (auto* parameter = core.parameterAt (i))
            parameter->removeListener (this);
}

bool UserStepRecorder::isUserContext() const
{
    // Only message-thread writes that are neither the core's own nor inside a ScopedNonUserWrite
    // count as the user's.
    return juce::MessageManager::existsAndIsCurrentThread() && ! core.isWritingOnItsOwn() && ! core.isNonUserWrite();
}

void UserStepRecorder::beginStep (const juce::String& name)
{
    if (! isUserContext())
        return;
    // Only the outermost begin names the step. Calls outside the user's context change no depth,
    // so begin and end stay balanced only when both run in the same context.
    if (scopedDepth++ == 0)
    {
        stepName = name;
        named = true;
    }
    open = true;
}

bool UserStepRecorder::addToStep (std::unique_ptr<juce::UndoableAction>& action)
{
    // When this returns false the action is not moved, so the caller still owns it.
    if (action == nullptr || ! isUserContext() || scopedDepth == 0)
        return false;
    extraActions.push_back (std::move (action));
    return true;
}

void UserStepRecorder::endStep()
{
    if (! isUserContext() || scopedDepth == 0)
        return;
    // Gestures still open keep the step open; it closes when the last one ends.
    if (--scopedDepth == 0 && gesturing.none())
        closeStep();
}

void UserStepRecorder::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (! isUserContext() || parameterIndex < 0 || parameterIndex >= (int) tableIndexOfParameter.size())
        return;
    const int index = tableIndexOfParameter[(size_t) parameterIndex];
    if (index < 0)
        return;

    if (gestureIsStarting)
    {
        // A repeated start for a parameter already in a gesture changes nothing.
        if (gesturing[(size_t) index])
            return;
        gesturing.set ((size_t) index);
        open = true;
        touch (index);
        return;
    }

    // An end with no matching start, such as one whose start came outside the user's context, is
    // ignored.
    if (! gesturing[(size_t) index])
        return;
    gesturing.reset ((size_t) index);
    if (gesturing.none() && scopedDepth == 0)
        closeStep();
}

void UserStepRecorder::touch (int index)
{
    touchOne (index);

    // The partners the link rules may move along with this parameter.
    if (index == linkIndex)
    {
        for (const auto& pair : linkedParameterPairs)
            touchOne (parameterIndex (pair.lane2));
        return;
    }
    if (index == inGainLinkIndex || index == outGainLinkIndex)
    {
        // The in-gain switch moves pair 0's lane-2 parameter, the out-gain switch pair 1's.
        touchOne (parameterIndex (linkedParameterPairs[index == inGainLinkIndex ? 0 : 1].lane2));
        return;
    }
    if (const auto* partner = linkPartnerId (parameterIds[(size_t) index]))
        touchOne (parameterIndex (partner));
}

void UserStepRecorder::touchOne (int index)
{
    // A negative index from an unknown ID is skipped; an already touched parameter keeps its first
    // before value.
    if (index < 0 || touched[(size_t) index])
        return;
    if (auto* parameter = core.parameterAt (index))
    {
        touched.set ((size_t) index);
        before[(size_t) index] = parameter->getValue();
    }
}

void UserStepRecorder::closeStep()
{
    std::vector<ParameterStepAction::Change> changes;
    for (int i = 0; i < (int) numParameters; ++i)
    {
        if (! touched[(size_t) i])
            continue;
        const float after = core.parameterAt (i)->getValue();
        // Exact comparison: a parameter dragged away and back to where it started adds no change.
        if (! juce::exactlyEqual (after, before[(size_t) i]))
            changes.push_back ({ i, before[(size_t) i], after });
    }

    const bool hasName = named;
    const auto name = stepName;
    auto extras = std::move (extraActions);
    // A moved-from vector's contents are unspecified, so it is cleared to start the next step
    // empty.
    extraActions.clear();
    touched.reset();
    named = false;
    stepName.clear();
    open = false;

    // A step with nothing to record leaves no transaction, though its state is already reset.
    if (changes.empty() && extras.empty())
        return;

    // A named step always starts its own transaction. An unnamed one keeps a transaction
    // its caller has just begun (and its name), and otherwise starts a fresh one, so it
    // never joins the step before it.
    if (hasName)
        undoManager.beginNewTransaction (name);
    else if (undoManager.getNumActionsInCurrentTransaction() > 0)
        undoManager.beginNewTransaction();

    // All parameter changes go in one action; the extra actions follow in the order they were
    // added.
    if (! changes.empty())
        undoManager.perform (new ParameterStepAction (
            core, std::move (changes),
            [] (TamberluneCore& c, const std::vector<std::pair<int, float>>& values) { c.replayValues (values); }));
    for (auto& extra : extras)
        undoManager.perform (extra.release());
}
} // namespace tamberlune
