/*
 * Draws a rotary knob with an optional caption and value text, and turns vertical mouse drags into
 * a value from 0 to 1. computeLayout splits the bounds into caption, knob square and value
 * rectangles in one of two arrangements chosen by layoutStyle. paint draws the text and hands the
 * square to paintKnob, which draws the rings, value arc, sheen and pointer, and uses paintFace for
 * the face. Most setters check or clamp their input, store it and repaint. Only drags call
 * onValueChange; setValue does not.
 */
#include "ui_pro/controls/KnobControl.h"

#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

#include <cmath>

namespace quarnwell::ui_pro::controls
{

namespace
{
// Angles run clockwise from twelve o'clock, as in addCentredArc. A value of 0 sits at 1.25 pi
// (lower left) and 1 at 2.75 pi (lower right), leaving a 90-degree gap at the bottom.
constexpr float arcStart = 1.25f * juce::MathConstants<float>::pi;
constexpr float arcSweep = 1.5f * juce::MathConstants<float>::pi;

juce::Path arcPath (juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path path;
    // The final true starts a new sub-path, so the arc is not joined to any earlier point.
    path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return path;
}

juce::PathStrokeType roundStroke (float width)
{
    return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace

KnobControl::KnobControl()
    : labelStyle { style::knobTokens().labelFontHeight, style::knobTokens().labelColour },
      valueStyle { style::knobTokens().valueFontHeight, style::knobTokens().valueColour }
{
    setSize (style::knobTokens().width, style::knobTokens().height);
}

KnobControl::~KnobControl() = default;

float KnobControl::clampValue (float v) noexcept
{
    if (! std::isfinite (v) || v < 0.0f)
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// Only repaints; it never calls onValueChange, so a value set from outside does not echo back to
// its source.
void KnobControl::setValue (float newValue)
{
    const auto clamped = clampValue (newValue);
    if (juce::exactlyEqual (clamped, value))
        return;
    value = clamped;
    repaint();
}

void KnobControl::setLabel (const juce::String& newLabel)
{
    if (newLabel == label)
        return;
    label = newLabel;
    repaint();
}

void KnobControl::setLabelVisible (bool shouldBeVisible)
{
    if (shouldBeVisible == labelVisible)
        return;
    labelVisible = shouldBeVisible;
    repaint();
}

void KnobControl::setValueVisible (bool shouldBeVisible)
{
    if (shouldBeVisible == valueVisible)
        return;
    valueVisible = shouldBeVisible;
    repaint();
}

void KnobControl::setLayoutStyle (int style)
{
    if (style == layoutStyle)
        return;
    layoutStyle = style;
    repaint();
}

void KnobControl::setValueText (const juce::String& text)
{
    // This setter has no equality check, so it always repaints. Once a text is set it replaces the
    // percentage for good, since nothing shown here clears it.
    valueText = text;
    repaint();
}

juce::String KnobControl::getDisplayedValueText() const
{
    if (valueText.has_value())
        return *valueText;
    // The value is shown as a rounded percentage: 0.456 gives 45.6, which rounds to "46%".
    return juce::String (static_cast<int> (std::nearbyint (value * 100.0f))) + "%";
}

void KnobControl::setAccentRole (int role)
{
    if (role == accentRole)
        return;
    accentRole = role;
    repaint();
}

void KnobControl::setMaxKnobDiameter (int diameter)
{
    if (diameter == maxKnobDiameter)
        return;
    maxKnobDiameter = diameter;
    repaint();
}

void KnobControl::setLabelTextStyle (TextStyle style)
{
    // A non-finite or non-positive font height is ignored and keeps the previous style; the
    // value-text setter does the same.
    if (! std::isfinite (style.fontHeight) || style.fontHeight <= 0.0f)
        return;
    labelStyle = style;
    repaint();
}

void KnobControl::setValueTextStyle (TextStyle style)
{
    if (! std::isfinite (style.fontHeight) || style.fontHeight <= 0.0f)
        return;
    valueStyle = style;
    repaint();
}

void KnobControl::setLabelGap (int gap)
{
    // A negative gap is ignored and 0 is accepted. Once set, the override replaces the token gap
    // in every later layout; the value gap behaves the same.
    if (gap < 0)
        return;
    labelGapOverride = gap;
    repaint();
}

void KnobControl::setValueGap (int gap)
{
    if (gap < 0)
        return;
    valueGapOverride = gap;
    repaint();
}

KnobControl::Layout KnobControl::computeLayout() const
{
    const auto& k = style::knobTokens();
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), h = bounds.getHeight();
    int f = bounds.getWidth() - 2 * k.paddingX;
    const int lx = x + k.paddingX;

    Layout layout;
    // With no usable width or height all three rectangles stay empty, and paint then draws
    // nothing.
    if (f <= 0 || h <= 0)
        return layout;

    const int labelGap = labelGapOverride.value_or (k.labelGap);
    const int valueGap = valueGapOverride.value_or (k.valueGap);

    // This stacked style puts the caption over the knob and the value under it, and centres the
    // whole column vertically.
    if (layoutStyle == 1)
    {
        const int g = labelVisible ? k.labelHeight : 0;
        const int hg = labelVisible ? labelGap : 0;
        const int m = valueVisible ? k.valueHeight : 0;
        const int vg = valueVisible ? valueGap : 0;
        // t is the height left for the knob once the visible rows and gaps are taken. The diameter
        // is capped by the width, by maxKnobDiameter when positive or the token otherwise, and is
        // never below 1. For example, t 60, f 90 and a limit of 50 give d 50 and top y + 5.
        const int t = h - vg - m - hg - g;
        const int u = juce::jmin (t >= 2 ? t : 1, f);
        const int limit = maxKnobDiameter > 0 ? maxKnobDiameter : k.knobDiameter;
        const int d = juce::jmin (limit, u);
        const int top = y + juce::jmax ((t - d) / 2, 0);

        if (labelVisible)
            layout.caption = { lx, top, f, g };
        layout.knob = { lx + (f - d) / 2, top + g + hg, d, d };
        if (valueVisible)
            layout.value = { lx, layout.knob.getBottom() + vg, f, m };
        return layout;
    }

    // In the default style the caption takes the top, clipped to the remaining height, and the
    // value takes a column at the right. The knob is centred in what is left.
    int e = h;
    int top = y;
    if (labelVisible)
    {
        const int captionHeight = juce::jmin (e, k.labelHeight);
        layout.caption = { lx, top, f, captionHeight };
        e -= captionHeight;
        top += captionHeight;
        const int gap = juce::jmin (e, labelGap);
        e -= gap;
        top += gap;
    }
    if (valueVisible)
    {
        // The value column is at most f wide. The knob's width then loses that column and the
        // value gap, and never goes below zero.
        const int vw = juce::jmin (k.valueWidth, f);
        layout.value = { lx + f - vw, top, vw, e };
        f -= vw;
        f -= juce::jmin (f, valueGap);
    }
    // When nothing is left the diameter is forced to 1, so the knob rectangle is never empty. For
    // example, e 70, f 50 and a token of 60 give d 50, placed 10 units down.
    const int d = juce::jmin (e, f) <= 0 ? 1 : juce::jmin (k.knobDiameter, e, f);
    layout.knob = { lx + (f - d) / 2, top + (e - d) / 2, d, d };
    return layout;
}

void KnobControl::paint (juce::Graphics& g)
{
    const auto& k = style::knobTokens();
    const auto layout = computeLayout();
    if (layout.knob.isEmpty() && layout.caption.isEmpty() && layout.value.isEmpty())
        return;

    const bool enabled = isEnabled();

    // The fixed caption and value rows can be taller than a very small knob:
    // their text must not spill over the neighbours.
    g.reduceClipRegion (getLocalBounds());

    if (labelVisible && ! layout.caption.isEmpty())
    {
        g.setColour (enabled ? labelStyle.colour : k.textDisabledColour);
        g.setFont (style::sansFont (labelStyle.fontHeight));
        // A label with a newline may wrap onto two lines; any other label stays on one.
        const int lines = label.containsChar ('\n') ? 2 : 1;
        g.drawFittedText (label, layout.caption, juce::Justification::centred, lines, 0.0f);
    }

    paintKnob (g, layout.knob.toFloat());

    if (valueVisible && ! layout.value.isEmpty())
    {
        g.setColour (enabled ? valueStyle.colour : k.textDisabledColour);
        g.setFont (style::sansFont (valueStyle.fontHeight));
        // Text is centred under the knob in the stacked style and left-aligned in the right-hand
        // column otherwise.
        const auto justification = layoutStyle == 1 ? juce::Justification::centred : juce::Justification::centredLeft;
        g.drawFittedText (getDisplayedValueText(), layout.value, justification, 1, 0.0f);
    }
}

void KnobControl::paintKnob (juce::Graphics& g, juce::Rectangle<float> square) const
{
    if (square.getWidth() <= 0.0f || square.getHeight() <= 0.0f)
        return;

    const auto& k = style::knobTokens();
    const bool enabled = isEnabled();

    // A 1-unit margin is kept inside the square on every side, so strokes stay inside it.
    const float fh = juce::jmax (square.getHeight() - 2.0f, 0.0f);
    const float fw = juce::jmax (square.getWidth() - 2.0f, 0.0f);
    const float top = square.getY() + 1.0f;
    const juce::Point<float> centre (square.getX() + 1.0f + fw / 2.0f, top + fh / 2.0f);
    const float outerRadius = juce::jmin (fh, fw) / 2.0f;
    // accentRole is stored as an int and cast back to the role enum for the colour lookup.
    const auto accent = style::colourFor (static_cast<style::AccentColorRole> (accentRole));

    const float inset = k.faceInset;
    const juce::Rectangle<float> face (square.getX() + 1.0f + inset, top + inset, juce::jmax (fw - 2.0f * inset, 0.0f),
                                       juce::jmax (fh - 2.0f * inset, 0.0f));
    const float faceRadius = juce::jmin (face.getWidth(), face.getHeight()) / 2.0f;
    const float theta = arcStart + value * arcSweep;
    const float arcEnd = arcStart + arcSweep;

    // Below 2 x faceInset + 2 units there is no face: draw no face, outline or
    // pointer, or their strokes would leave a dot at the face's clamped corner.
    if (faceRadius > 0.0f)
        paintFace (g, face, centre, enabled);

    // Radii of the track and the outer line.
    const float trackRadius = juce::jmin (outerRadius - 1.5f - k.arcInset - k.outerLineThickness,
                                          faceRadius + 0.625f + k.faceToArcGap + 1.5f);
    // The outer line sits 2 units outside the track but never beyond the square's 1-unit margin.
    const float outerLineRadius = juce::jmin (trackRadius + 2.0f, outerRadius - 1.0f);

    // A radius of 0 or less leaves no room for an arc (a negative one would
    // mirror it onto the other side of the centre).
    if (trackRadius > 0.0f)
    {
        g.setColour (enabled ? k.track : k.track.withAlpha (0.35f));
        g.strokePath (arcPath (centre, trackRadius, arcStart, arcEnd), roundStroke (k.arcThickness));
    }

    if (outerLineRadius > 0.0f)
    {
        g.setColour (enabled ? k.outerLine : k.outerLine.withMultipliedAlpha (0.35f));
        g.strokePath (arcPath (centre, outerLineRadius, arcStart, arcEnd), roundStroke (k.outerLineThickness));
    }

    if (trackRadius > 0.0f)
    {
        // Value arc with its halos.
        const auto valueArc = arcPath (centre, trackRadius, arcStart, theta);
        if (enabled)
        {
            // Two wider, fainter strokes under the main value arc form its glow; a disabled knob
            // gets only the plain grey arc.
            g.setColour (accent.withAlpha (0.22f));
            g.strokePath (valueArc, roundStroke (k.arcThickness + 4.0f));
            g.setColour (accent.withAlpha (0.4f));
            g.strokePath (valueArc, roundStroke (k.arcThickness + 2.0f));
        }
        g.setColour (enabled ? accent : k.textDisabledColour);
        g.strokePath (valueArc, roundStroke (k.arcThickness));

        // Sheen along the value arc.
        if (trackRadius + k.sheenOffset > 0.0f)
        {
            const auto sheenTop = enabled ? k.sheenTop : k.sheenTop.withMultipliedAlpha (0.3f);
            // The sheen gradient runs top to bottom across the knob square, so the sheen's colour
            // depends on height and not on the arc's angle.
            g.setGradientFill (
                juce::ColourGradient (sheenTop, centre.x, top, k.sheenBottom, centre.x, top + fh, false));
            g.strokePath (arcPath (centre, trackRadius + k.sheenOffset, arcStart, theta),
                          juce::PathStrokeType (k.sheenThickness));
        }
    }

    // Pointer.
    const float pointerOuter = juce::jmax (faceRadius - k.pointerOuterGap, 0.0f);
    // The pointer's length is 0.52 x faceRadius less the reduction token, but at least 1, and its
    // inner end is clamped at the centre.
    const float pointerInner =
        juce::jmax (pointerOuter - juce::jmax (0.52f * faceRadius - k.pointerLengthReduction, 1.0f), 0.0f);
    if (pointerOuter > 0.0f)
    {
        // x uses sin and y uses minus cos because screen y grows downward and angles run clockwise
        // from up, matching the arc paths.
        const float s = std::sin (theta), c = std::cos (theta);
        g.setColour (enabled ? accent : k.textDisabledColour);
        g.drawLine ({ centre.x + s * pointerInner, centre.y - c * pointerInner, centre.x + s * pointerOuter,
                      centre.y - c * pointerOuter },
                    k.pointerThickness);
    }
}

void KnobControl::paintFace (juce::Graphics& g, juce::Rectangle<float> face, juce::Point<float> centre,
                             bool enabled) const
{
    const auto& k = style::knobTokens();
    const float faceRadius = juce::jmin (face.getWidth(), face.getHeight()) / 2.0f;

    // Face.
    if (enabled)
        primitives::paintKnobFace (g, face, k.faceTop, k.faceBottom);
    else
    {
        g.setColour (k.faceDisabled);
        g.fillEllipse (face);
    }

    // Highlight from the top.
    {
        // The radial highlight starts near the top centre, 8% down the face, and fades out within
        // 0.58 x faceRadius along each axis.
        const juce::Point<float> from (face.getX() + 0.5f * face.getWidth(), face.getY() + 0.08f * face.getHeight());
        const auto highlight = enabled ? k.faceHighlight : k.faceHighlight.withMultipliedAlpha (0.25f);
        g.setGradientFill (juce::ColourGradient (highlight, from, k.faceHighlightEdge,
                                                 from.translated (0.58f * faceRadius, 0.58f * faceRadius), true));
        g.fillEllipse (face.reduced (0.04f * faceRadius));
    }

    // Shade towards the bottom.
    {
        const auto shade = enabled ? k.faceShade : k.faceShade.withMultipliedAlpha (0.55f);
        // The shade darkens only the face's lowest 38%, from 62% of its height down to the bottom.
        g.setGradientFill (juce::ColourGradient (k.faceHighlightEdge, centre.x, face.getY() + 0.62f * face.getHeight(),
                                                 shade, centre.x, face.getBottom(), false));
        g.fillEllipse (face.reduced (0.02f * faceRadius));
    }

    // Outlines.
    g.setColour (k.outline.withAlpha (enabled ? 0.9f : 0.35f));
    g.drawEllipse (face, k.outlineThickness);
    // The inner ring's opacity is set, like the outline's, not multiplied into its colour.
    g.setColour (k.innerRing.withAlpha (enabled ? 1.0f : 0.35f));
    g.drawEllipse (face.reduced (0.12f * faceRadius), k.innerRingThickness);
}

void KnobControl::mouseDown (const juce::MouseEvent& event)
{
    // The start point and start value are kept so each drag step is measured from the press.
    // Overshooting an end and coming back therefore tracks the pointer instead of building up
    // clamped steps.
    dragging = true;
    dragStartY = event.position.y;
    dragStartValue = value;
    if (onDragStart)
        onDragStart();
}

void KnobControl::mouseDrag (const juce::MouseEvent& event)
{
    if (! dragging)
        return;

    // With dragPixelsPerRange at 200, moving up 50 pixels from 0.5 gives 0.75; moving down lowers
    // the value.
    const auto range = static_cast<float> (style::knobTokens().dragPixelsPerRange);
    const auto v = clampValue ((dragStartY - event.position.y) / range + dragStartValue);
    // Dragging past an end keeps yielding the same clamped value, so no callback or repaint fires.
    if (juce::exactlyEqual (v, value))
        return;

    value = v;
    if (onValueChange)
        onValueChange (v);
    repaint();
}

void KnobControl::mouseUp (const juce::MouseEvent&)
{
    // A mouse-up with no drag open, for example one after a double click has ended the drag, fires
    // nothing.
    if (! dragging)
        return;
    dragging = false;
    if (onDragEnd)
        onDragEnd();
}

void KnobControl::mouseDoubleClick (const juce::MouseEvent&)
{
    // With no double-click handler, an open drag is left as it is. Otherwise the drag is ended
    // first, so onDragEnd comes before onDoubleClick and the later mouseUp finds no drag.
    if (! onDoubleClick)
        return;
    if (dragging)
    {
        dragging = false;
        if (onDragEnd)
            onDragEnd();
    }
    onDoubleClick();
}

} // namespace quarnwell::ui_pro::controls
