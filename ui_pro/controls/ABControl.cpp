/*
 * Draws a two-segment A/B switch and turns clicks on a segment into slot requests to the owner.
 * refresh pulls the enabled flag from the callbacks, and the active slot too when the owner
 * supplies it, and repaints only on change. selectSlot sets the slot locally, calls the owner,
 * then refreshes so the owner's report overrides the local value. The mouse handlers track the
 * hovered segment through segmentAt, and paint uses activeSlot, switchEnabled and hoveredSegment
 * to draw the face, letters, separator and active underline.
 */
#include "ui_pro/controls/ABControl.h"

#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

namespace quarnwell::ui_pro::controls
{

ABControl::ABControl()
{
    // Sizes to the preferred 70 x 32 bounds, which the fixed segment rectangles assume.
    setSize (getPreferredBounds().getWidth(), getPreferredBounds().getHeight());
    // With empty callbacks this finds enabled true and slot 0, equal to the defaults, so nothing
    // changes until setCallbacks.
    refresh();
}

ABControl::~ABControl() = default;

void ABControl::setCallbacks (Callbacks newCallbacks)
{
    callbacks = std::move (newCallbacks);
    refresh();
}

void ABControl::refresh()
{
    const bool enabled = callbacks.isEnabled ? callbacks.isEnabled() : true;
    // Without a getActiveSlot callback the current activeSlot is reused, so a value set by
    // setActiveSlot or selectSlot stays.
    const int slot = callbacks.getActiveSlot ? static_cast<int> (callbacks.getActiveSlot()) : activeSlot;

    // Asked on every display tick: only a change of state needs a new picture.
    if (enabled == switchEnabled && slot == activeSlot)
        return;
    switchEnabled = enabled;
    activeSlot = slot;
    repaint();
}

void ABControl::setActiveSlot (ABSlot slot)
{
    // Repaints unconditionally; a later refresh with a getActiveSlot callback replaces this value.
    activeSlot = static_cast<int> (slot);
    repaint();
}

void ABControl::selectSlot (ABSlot slot)
{
    // Refreshing first makes the enabled check use the owner's current answer rather than the one
    // from the last tick.
    refresh();

    if (! switchEnabled)
        return;

    // Set before the callback so that a control without getActiveSlot still shows the clicked
    // slot.
    activeSlot = static_cast<int> (slot);

    if (callbacks.onSlotSelected)
    {
        // The callback may destroy this component; the SafePointer is then null, and returning
        // avoids touching freed members.
        const SafePointer<ABControl> alive (this);
        callbacks.onSlotSelected (slot);

        if (alive == nullptr)
            return;
    }

    // The owner's answer wins over the value set above.
    refresh();
}

int ABControl::segmentAt (juce::Point<int> position)
{
    // A covers x 0 to 27 and B x 42 to 69. The separator strip between them belongs to neither, so
    // a point at x 30 gives 0.
    if (getSegmentABounds().contains (position))
        return 1;
    if (getSegmentBBounds().contains (position))
        return 2;
    return 0;
}

void ABControl::mouseMove (const juce::MouseEvent& event)
{
    const int segment = segmentAt (event.getPosition());

    if (segment != hoveredSegment)
    {
        hoveredSegment = segment;
        repaint();
    }
}

void ABControl::mouseExit (const juce::MouseEvent&)
{
    if (hoveredSegment != 0)
    {
        hoveredSegment = 0;
        repaint();
    }
}

void ABControl::mouseUp (const juce::MouseEvent& event)
{
    const int segment = segmentAt (event.getPosition());

    // Only the release position counts, so a press on A released over B selects B, and a release
    // over the separator does nothing.
    if (segment == 1)
        selectSlot (ABSlot::A);
    else if (segment == 2)
        selectSlot (ABSlot::B);
}

void ABControl::paint (juce::Graphics& g)
{
    const auto& t = style::abControlTokens();
    const auto& palette = style::palette();
    const auto radius = (float) t.cornerRadius;

    const auto bounds = getLocalBounds().toFloat();
    // Inset by half a pixel so the hairline border falls on pixel centres; jmax keeps a zero-sized
    // component from giving a negative size.
    const juce::Rectangle<float> face (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                       juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                       juce::jmax (0.0f, bounds.getHeight() - 1.0f));

    primitives::paintInsetPanel (g, face, switchEnabled ? t.face : t.faceDisabled, radius);
    g.setColour (palette.border);
    g.drawRoundedRectangle (face, radius, style::strokeTokens().hairline);

    // The slot index 0 means A and 1 means B, matching ABSlot, while the hover numbers 1 and 2
    // come from segmentAt.
    paintSegment (g, getSegmentABounds(), "A", 0, hoveredSegment == 1);

    g.setColour (switchEnabled ? t.separatorColour : t.textDisabled);
    g.setFont (style::sansFont (style::fontTokens().abLetter.height));
    g.drawText ("/", getSeparatorBounds(), juce::Justification::centred, false);

    paintSegment (g, getSegmentBBounds(), "B", 1, hoveredSegment == 2);
}

void ABControl::paintSegment (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& letter, int slot,
                              bool hovered)
{
    const auto& t = style::abControlTokens();
    const bool active = activeSlot == slot;

    if (switchEnabled && hovered)
    {
        const juce::Rectangle<float> fill ((float) area.getX() + 1.0f, (float) area.getY() + 1.0f,
                                           (float) juce::jmax (0, area.getWidth() - 2),
                                           (float) juce::jmax (0, area.getHeight() - 2));
        g.setColour (t.faceHover);
        g.fillRoundedRectangle (fill, (float) t.cornerRadius);
    }

    // Disabled greys every letter, the active one included; otherwise the active letter takes
    // textActive, and the second sansFont argument marks it active.
    const auto letterColour = ! switchEnabled ? t.textDisabled : (active ? t.textActive : t.textColour);
    g.setColour (letterColour);
    g.setFont (style::sansFont (style::fontTokens().abLetter.height, active));
    g.drawText (letter, area, juce::Justification::centred, false);

    if (! active)
        return;

    // The underline spans the segment less underlineInset on each side and sits underlineBottom
    // above the segment's bottom. With inset 6, a 28-wide segment gets a 16-wide bar starting 6
    // pixels in.
    const juce::Rectangle<float> bar (
        (float) (area.getX() + t.underlineInset), (float) (area.getBottom() - t.underlineBottom - t.underlineHeight),
        (float) juce::jmax (area.getWidth() - 2 * t.underlineInset, 0), (float) t.underlineHeight);
    g.setColour (switchEnabled ? t.underlineColour : t.textDisabled);
    g.fillRect (bar);

    // The glow is drawn only when enabled; a disabled active slot keeps a plain grey bar.
    if (switchEnabled)
        primitives::paintGlowDot (g, bar.getCentre(), 0.7f * bar.getWidth(), t.underlineColour, 0.45f);
}

} // namespace quarnwell::ui_pro::controls
