/*
 * Tests the A/B slot switch, the undo/redo and copy/paste button pairs, and the
 * EditorCommandController that maps keyboard shortcuts onto the same callbacks. Each control gets
 * a Callbacks struct of action functions and predicates; the predicates decide which buttons are
 * enabled, and a control without callbacks starts disabled. Counters, together with the
 * countingUndoRedo and countingCopyPaste builders, record how often each action runs. The
 * controller can attach to a component tree and forward key presses from it, refresh attached
 * controls, and clear callbacks.
 */
#include "tests/ui_pro/HeaderTestSupport.h"
#include "tests/support/ComponentImages.h"
#include "ui_pro/controls/ABControl.h"
#include "ui_pro/controls/CopyPasteControl.h"
#include "ui_pro/controls/EditorCommandController.h"
#include "ui_pro/controls/UndoRedoControl.h"

#include <gtest/gtest.h>

using namespace quarnwell::ui_pro::controls;
using test_support::clickAt;
using test_support::paintOf;

namespace
{
// Cases that pass no mouse button are clicked with the left button, so this is the only other
// button the table uses.
const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);

struct Counters
{
    int undo = 0, redo = 0, copy = 0, paste = 0;
};

// The actions capture the Counters by reference, so the counters must outlive the callbacks;
// allowed is copied into the predicates.
UndoRedoControl::Callbacks countingUndoRedo (Counters& c, bool allowed = true)
{
    UndoRedoControl::Callbacks callbacks;
    callbacks.canUndo = [allowed] { return allowed; };
    callbacks.canRedo = [allowed] { return allowed; };
    callbacks.undo = [&c] { ++c.undo; };
    callbacks.redo = [&c] { ++c.redo; };
    return callbacks;
}

CopyPasteControl::Callbacks countingCopyPaste (Counters& c)
{
    CopyPasteControl::Callbacks callbacks;
    callbacks.copy = [&c] { ++c.copy; };
    callbacks.paste = [&c] { ++c.paste; };
    return callbacks;
}
} // namespace

// A default control is 70 by 32 and switches itself when it has no callbacks. x 50 lies in B, and
// x 35 on the separator changes nothing.
TEST (ABControl, WithoutCallbacksItSwitchesByItself)
{
    ABControl control;
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (0, 0, 70, 32));
    EXPECT_TRUE (control.isSwitchEnabled());
    EXPECT_EQ (control.getActiveSlotIndex(), 0);

    clickAt (control, 50, 10);
    EXPECT_EQ (control.getActiveSlotIndex(), 1);
    clickAt (control, 35, 10); // the separator
    EXPECT_EQ (control.getActiveSlotIndex(), 1);
}

// Segment 1 is A and covers columns 0 to 27, then comes a separator from 28 to 41, and segment 2
// is B from 42 to 69, across rows 0 to 31. Anything outside, such as x -1, x 70 or y 32, gives 0.
TEST (ABControl, HitTest)
{
    const struct
    {
        int x, y, segment;
    } cases[] = {
        { 0, 0, 1 },   { 27, 31, 1 }, { 28, 10, 0 }, { 41, 10, 0 }, { 42, 0, 2 },
        { 69, 31, 2 }, { 70, 10, 0 }, { 10, 32, 0 }, { -1, 10, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ABControl::segmentAt ({ c.x, c.y }), c.segment) << c.x << ", " << c.y;
}

// The callbacks are a slot getter, a select reporter and an enabled predicate, left empty here.
// The shown slot always comes from the owner's getter, and every request is reported even when the
// slot is already active: one click plus two selectA calls give three A reports. setActiveSlot
// changes only what is shown.
TEST (ABControl, TheOwnersAnswerWinsAndEveryClickIsReported)
{
    ABControl control;
    ABSlot ownerSlot = ABSlot::B;
    bool ownerAccepts = false;
    std::vector<ABSlot> reported;

    control.setCallbacks ({ [&] { return ownerSlot; },
                            [&] (ABSlot slot)
                            {
                                reported.push_back (slot);
                                if (ownerAccepts)
                                    ownerSlot = slot;
                            },
                            {} });
    EXPECT_EQ (control.getActiveSlotIndex(), 1);

    clickAt (control, 10, 10); // the owner refuses: B stays
    EXPECT_EQ (control.getActiveSlotIndex(), 1);

    ownerAccepts = true;
    control.selectA();
    control.selectA(); // already active: reported again
    EXPECT_EQ (control.getActiveSlotIndex(), 0);
    EXPECT_EQ (reported, (std::vector<ABSlot> { ABSlot::A, ABSlot::A, ABSlot::A }));

    // Showing a slot calls nobody.
    control.setActiveSlot (ABSlot::B);
    EXPECT_EQ (reported.size(), 3u);
}

// Once the enabled predicate returns false, a click neither reports nor switches. The underline at
// (14, 26) goes from a bright accent to the dim grey 0xFF4A535B.
TEST (ABControl, DisabledSwitchingOnlyRefreshesAndPaintsGrey)
{
    ABControl control;
    bool enabled = true;
    int calls = 0;
    control.setCallbacks ({ {}, [&] (ABSlot) { ++calls; }, [&] { return enabled; } });

    const auto underline = [&] { return paintOf (control).getPixelAt (14, 26); };
    EXPECT_GT (underline().getRed(), 200); // the accent with its glow

    enabled = false;
    clickAt (control, 50, 10);
    EXPECT_EQ (calls, 0);
    EXPECT_FALSE (control.isSwitchEnabled());
    EXPECT_EQ (control.getActiveSlotIndex(), 0);
    EXPECT_EQ (underline(), juce::Colour (0xFF4A535B));
}

// A default control is 78 by 32 with both buttons off. An empty canRedo keeps redo disabled even
// though a redo action exists, and the enabled state is queried again after each action, so the
// second click does nothing. Setting empty callbacks disables undo and empties its tooltip.
TEST (UndoRedoControl, EnabledFlagsFollowThePredicates)
{
    UndoRedoControl control;
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (0, 0, 78, 32));
    EXPECT_FALSE (control.isUndoEnabled());
    EXPECT_FALSE (control.isRedoEnabled());

    bool canUndo = true;
    int undos = 0;
    UndoRedoControl::Callbacks callbacks;
    callbacks.canUndo = [&] { return canUndo; };
    callbacks.undo = [&]
    {
        ++undos;
        canUndo = false;
    };
    callbacks.redo = [] {};
    control.setCallbacks (std::move (callbacks));

    EXPECT_TRUE (control.isUndoEnabled());
    EXPECT_FALSE (control.isRedoEnabled()); // an empty predicate disables

    clickAt (control, 10, 10);
    EXPECT_EQ (undos, 1);
    EXPECT_FALSE (control.isUndoEnabled()); // refreshed after the action
    clickAt (control, 10, 10);
    EXPECT_EQ (undos, 1);

    control.setCallbacks ({});
    EXPECT_FALSE (control.isUndoEnabled());
    EXPECT_EQ (control.getUndoTooltip(), juce::String());
}

// Paste is enabled only with a paste action and a predicate that is either empty or true; copy
// stays disabled because no copy action is set.
TEST (CopyPasteControl, EnabledFlagsNeedTheActionAndAllowingPredicate)
{
    const struct
    {
        bool action;
        int predicate;
        bool enabled;
    } cases[] = {
        // predicate: -1 empty, 0 false, 1 true
        { false, -1, false }, { false, 1, false }, { true, -1, true }, { true, 1, true }, { true, 0, false },
    };
    for (const auto& c : cases)
    {
        CopyPasteControl control;
        CopyPasteControl::Callbacks callbacks;
        if (c.action)
            callbacks.paste = [] {};
        if (c.predicate >= 0)
            callbacks.canPaste = [&c] { return c.predicate == 1; };
        control.setCallbacks (std::move (callbacks));
        EXPECT_EQ (control.isPasteEnabled(), c.enabled) << c.action << " " << c.predicate;
        EXPECT_FALSE (control.isCopyEnabled());
    }
}

// The counters accumulate across the rows. For undo/redo, x 35 undoes, x 36 is the gap, and x 42
// runs redo even with the right button. For copy/paste, x 19 copies, x 20 to 23 is the gap, and x
// 43 pastes, but a right click at 30 pastes nothing.
TEST (CommandButtons, HitTestsAndMouseButtons)
{
    Counters counters;
    UndoRedoControl undoRedo;
    CopyPasteControl copyPaste;
    undoRedo.setCallbacks (countingUndoRedo (counters));
    copyPaste.setCallbacks (countingCopyPaste (counters));

    const struct
    {
        juce::Component* control;
        int x;
        juce::ModifierKeys mods;
        Counters expected;
    } cases[] = {
        { &undoRedo, 35, {}, { 1, 0, 0, 0 } },           { &undoRedo, 36, {}, { 1, 0, 0, 0 } },  // the gap
        { &undoRedo, 42, rightButton, { 1, 1, 0, 0 } },                                          // any button runs redo
        { &copyPaste, 19, {}, { 1, 1, 1, 0 } },          { &copyPaste, 20, {}, { 1, 1, 1, 0 } }, // the gap, 20 to 23
        { &copyPaste, 23, {}, { 1, 1, 1, 0 } },          { &copyPaste, 43, {}, { 1, 1, 1, 1 } },
        { &copyPaste, 30, rightButton, { 1, 1, 1, 1 } }, // only the left button pastes
    };
    for (const auto& c : cases)
    {
        const auto mods =
            c.mods.isAnyMouseButtonDown() ? c.mods : juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        clickAt (*c.control, c.x, 10, mods);
        EXPECT_EQ (counters.undo, c.expected.undo) << c.x;
        EXPECT_EQ (counters.redo, c.expected.redo) << c.x;
        EXPECT_EQ (counters.copy, c.expected.copy) << c.x;
        EXPECT_EQ (counters.paste, c.expected.paste) << c.x;
    }

    EXPECT_EQ (copyPaste.getCopyTooltip(), "Copy");
    EXPECT_EQ (copyPaste.getPasteTooltip(), "Paste");
}

// The first image is taken before any callbacks, with both buttons disabled; the second is taken
// with both actions set.
TEST (CommandButtons, DisabledButtonsPaintDisabledOutlines)
{
    CopyPasteControl copyPaste;
    Counters counters;
    const auto disabled = paintOf (copyPaste);
    copyPaste.setCallbacks (countingCopyPaste (counters));
    const auto enabled = paintOf (copyPaste);

    EXPECT_FALSE (test_support::sameImages (disabled, enabled));
}

namespace
{
// Argument order differs from the constructor's: the typed character comes first here, then the
// key code, then the modifiers.
juce::KeyPress key (juce::juce_wchar text, int code, int modifiers)
{
    return juce::KeyPress (code, juce::ModifierKeys (modifiers), text);
}

// JUCE's command modifier, which is Ctrl on Windows and Linux and Cmd on macOS.
constexpr int ctrl = juce::ModifierKeys::commandModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int alt = juce::ModifierKeys::altModifier;
} // namespace

// Ctrl+Z undoes, and Ctrl+Y, Ctrl+Shift+Y and Ctrl+Shift+Z redo, while Shift on C or V and any Alt
// combination are not handled. A control character wins over the key code: 26 undoes even on key
// Q. An unmapped control character such as 1 falls back to the key code, here V. Each row uses a
// fresh controller and fresh counters.
TEST (EditorCommandController, Shortcuts)
{
    const struct
    {
        juce::KeyPress key;
        bool handled;
        Counters expected;
        const char* name;
    } cases[] = {
        { key ('z', 'Z', ctrl), true, { 1, 0, 0, 0 }, "Ctrl+Z" },
        { key ('Z', 'Z', ctrl | shift), true, { 0, 1, 0, 0 }, "Ctrl+Shift+Z" },
        { key ('y', 'Y', ctrl), true, { 0, 1, 0, 0 }, "Ctrl+Y" },
        { key ('Y', 'Y', ctrl | shift), true, { 0, 1, 0, 0 }, "Ctrl+Shift+Y" },
        { key ('c', 'C', ctrl), true, { 0, 0, 1, 0 }, "Ctrl+C" },
        { key ('v', 'V', ctrl), true, { 0, 0, 0, 1 }, "Ctrl+V" },
        { key (26, 'Q', ctrl), true, { 1, 0, 0, 0 }, "control character 26" },
        { key (1, 'V', ctrl), true, { 0, 0, 0, 1 }, "other control character: key code" },
        { key ('C', 'C', ctrl | shift), false, {}, "Ctrl+Shift+C" },
        { key ('V', 'V', ctrl | shift), false, {}, "Ctrl+Shift+V" },
        { key ('z', 'Z', ctrl | alt), false, {}, "Ctrl+Alt+Z" },
        { key ('z', 'Z', 0), false, {}, "Z" },
        { key ('a', 'A', ctrl), false, {}, "Ctrl+A" },
    };
    for (const auto& c : cases)
    {
        Counters counters;
        EditorCommandController controller;
        controller.setCallbacks ({ countingUndoRedo (counters), countingCopyPaste (counters) });
        EXPECT_EQ (controller.handleKeyPress (c.key), c.handled) << c.name;
        EXPECT_EQ (counters.undo, c.expected.undo) << c.name;
        EXPECT_EQ (counters.redo, c.expected.redo) << c.name;
        EXPECT_EQ (counters.copy, c.expected.copy) << c.name;
        EXPECT_EQ (counters.paste, c.expected.paste) << c.name;
    }
}

// Shortcuts are consumed even with no callbacks at all. The predicates gate the action, not the
// consuming: a null canUndo disables only the button, while a false canRedo blocks redo but still
// returns true. Attached buttons do not notice a predicate change until refreshControls runs, and
// clearCallbacks disables both attached controls.
TEST (EditorCommandController, ShortcutsIgnoreTheButtonsStateAndAreAlwaysConsumed)
{
    EditorCommandController controller;
    EXPECT_TRUE (controller.handleKeyPress (key ('z', 'Z', ctrl))); // nothing set at all

    Counters counters;
    UndoRedoControl undoRedo;
    CopyPasteControl copyPaste;
    controller.attachControls (&undoRedo, &copyPaste);

    auto callbacks = countingUndoRedo (counters);
    callbacks.canUndo = nullptr; // disables the button, not the shortcut
    bool canRedo = false;
    callbacks.canRedo = [&] { return canRedo; };
    controller.setCallbacks ({ callbacks, countingCopyPaste (counters) });

    EXPECT_FALSE (undoRedo.isUndoEnabled());
    EXPECT_TRUE (copyPaste.isCopyEnabled());
    EXPECT_TRUE (controller.handleKeyPress (key ('z', 'Z', ctrl)));
    EXPECT_EQ (counters.undo, 1);
    EXPECT_TRUE (controller.handleKeyPress (key ('y', 'Y', ctrl)));
    EXPECT_EQ (counters.redo, 0); // refused by its predicate, still consumed

    canRedo = true;
    EXPECT_FALSE (undoRedo.isRedoEnabled());
    controller.refreshControls();
    EXPECT_TRUE (undoRedo.isRedoEnabled());

    controller.clearCallbacks();
    EXPECT_FALSE (undoRedo.isRedoEnabled());
    EXPECT_FALSE (copyPaste.isCopyEnabled());
}

// Only 3, 22, 25 and 26 map to c, v, y and z. Every other value, including control character 24
// and the plain letter z, gives 0.
TEST (EditorCommandController, ControlCharacters)
{
    const struct
    {
        juce::juce_wchar in, out;
    } cases[] = { { 3, 'c' }, { 22, 'v' }, { 25, 'y' }, { 26, 'z' }, { 24, 0 }, { 'z', 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (EditorCommandController::controlCharacterToLetter (c.in), c.out) << (int) c.in;
}

// attachTo makes the root want keyboard focus and listens to the root and its descendants,
// skipping a TextEditor itself but not components inside it. Attaching the same root again adds no
// duplicates. A component destroyed while attached is passed over on detach, and destroying the
// controller detaches it.
TEST (EditorCommandController, KeyForwarderSkipsTextEditorsButNotTheirChildren)
{
    juce::Component root, child;
    juce::TextEditor text;
    juce::Component insideText;
    root.addAndMakeVisible (child);
    root.addAndMakeVisible (text);
    text.addAndMakeVisible (insideText);

    auto controller = std::make_unique<EditorCommandController>();
    controller->attachTo (&root);
    EXPECT_TRUE (root.getWantsKeyboardFocus());
    EXPECT_TRUE (controller->isListeningTo (&root));
    EXPECT_TRUE (controller->isListeningTo (&child));
    EXPECT_FALSE (controller->isListeningTo (&text));
    EXPECT_TRUE (controller->isListeningTo (&insideText));

    const int listened = controller->getNumListenedComponents();
    controller->attachTo (&root);
    EXPECT_EQ (controller->getNumListenedComponents(), listened);

    Counters counters;
    controller->setCallbacks ({ countingUndoRedo (counters), {} });
    EXPECT_TRUE (controller->getKeyForwarder().keyPressed (key ('z', 'Z', ctrl), &child));
    EXPECT_EQ (counters.undo, 1);

    // A component destroyed while attached is skipped on detaching.
    {
        juce::Component shortLived;
        root.addAndMakeVisible (shortLived);
        controller->attachTo (nullptr);
        controller->attachTo (&root);
        EXPECT_TRUE (controller->isListeningTo (&shortLived));
    }
    controller->detach();
    EXPECT_EQ (controller->getNumListenedComponents(), 0);
    EXPECT_EQ (controller->getRoot(), nullptr);

    controller->attachTo (&root);
    controller.reset(); // detaches itself
}
