/*
 * Undo and redo buttons on a CommandButtonPair: button 1 is undo at the left and button 2 is redo
 * beside it. The owner's Callbacks drive everything. refreshEnabledState polls the two predicates
 * and caches the answers that isButtonEnabled reports, runAction runs the chosen action, and
 * paintIcon draws a curved arrow whose head points left for undo and right for redo.
 */
#include "ui_pro/controls/UndoRedoControl.h"

#include "ui_pro/style/DesignTokens.h"

namespace quarnwell::ui_pro::controls
{

UndoRedoControl::UndoRedoControl()
{
    const auto& t = style::undoRedoTokens();
    setSize (t.width, t.height);
    // The flags start false, so this only repaints when the predicates already answer true.
    refreshEnabledState();
}

UndoRedoControl::~UndoRedoControl() = default;

void UndoRedoControl::setCallbacks (Callbacks newCallbacks)
{
    callbacks = std::move (newCallbacks);
    // New callbacks may answer differently, so they are polled at once rather than at the next
    // refresh.
    refreshEnabledState();
}

void UndoRedoControl::refreshEnabledState()
{
    // Without a predicate there is nothing to undo or redo.
    const bool canUndo = callbacks.canUndo && callbacks.canUndo();
    const bool canRedo = callbacks.canRedo && callbacks.canRedo();
    // Asked on every display tick: only a change of state needs a new picture.
    if (canUndo == undoEnabled && canRedo == redoEnabled)
        return;
    undoEnabled = canUndo;
    redoEnabled = canRedo;
    repaint();
}

juce::Rectangle<int> UndoRedoControl::getButtonBounds (int which) const
{
    const auto& t = style::undoRedoTokens();
    // Any value other than 1 gives the redo slot; with a width of 30 and a gap of 4, redo would
    // start at x 34.
    const int x = which == 1 ? 0 : t.buttonWidth + t.buttonGap;
    return { x, 0, t.buttonWidth, t.buttonHeight };
}

void UndoRedoControl::runAction (int which)
{
    const auto& action = which == 1 ? callbacks.undo : callbacks.redo;

    if (action)
    {
        const auto copy = action; // the action may replace the callbacks
        // The local copy stays alive until the call returns, even if setCallbacks replaces the
        // member it came from.
        copy();
    }
}

void UndoRedoControl::paintIcon (juce::Graphics& g, int which, juce::Rectangle<int> area, juce::Colour colour) const
{
    const auto& t = style::undoRedoTokens();
    // There is a 9 px margin at each side and an 8 px margin above and below; jmax keeps a small
    // area from giving a negative width or height.
    const float L = (float) area.getX() + 9.0f;
    const float T = (float) area.getY() + 8.0f;
    const float W = (float) juce::jmax (area.getWidth() - 18, 0);
    const float H = (float) juce::jmax (area.getHeight() - 16, 0);
    const float R = L + W;
    const float cy = T + H * 0.5f;
    const float tipOffset = 4.0f;
    const float headBack = tipOffset + t.arrowHeadLength;
    const float spread = t.arrowHeadHalfHeight;

    juce::Path path;

    if (which == 1)
    {
        // The curve starts 4 px below the middle near the right edge, arcs up near the top and
        // ends at the back of the head, which is arrowHeadLength behind the tip.
        path.startNewSubPath (R - 2.0f, cy + 4.0f);
        path.cubicTo (R - 2.0f, T + 1.0f, L + W * 0.5f - 1.0f, T, L + headBack, cy);
        const juce::Point<float> tip (L + tipOffset, cy + 1.0f);
        // Each arm is its own subpath from the tip, so the arms are stroked as two lines and are
        // not joined to the curve.
        path.startNewSubPath (tip);
        path.lineTo (L + headBack, cy + 1.0f - spread);
        path.startNewSubPath (tip);
        path.lineTo (L + headBack, cy + 1.0f + spread);
    }
    else
    {
        // Redo mirrors undo about the area's vertical centre, so its head points right.
        path.startNewSubPath (L + 2.0f, cy + 4.0f);
        path.cubicTo (L + 2.0f, T + 1.0f, L + W * 0.5f + 1.0f, T, R - headBack, cy);
        const juce::Point<float> tip (R - tipOffset, cy + 1.0f);
        path.startNewSubPath (tip);
        path.lineTo (R - headBack, cy + 1.0f - spread);
        path.startNewSubPath (tip);
        path.lineTo (R - headBack, cy + 1.0f + spread);
    }

    g.setColour (colour);
    g.strokePath (path,
                  juce::PathStrokeType (t.iconThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace quarnwell::ui_pro::controls
