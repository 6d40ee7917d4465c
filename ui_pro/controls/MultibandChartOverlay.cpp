/*
 * Draws and edits a three-band split over a chart: two crossover handles kept at least a factor of
 * √2 apart, a rotated frequency tag above each that also drags its handle, a tint over the
 * selected band, and one dashed mix line with a labelled box per band. Every handle or tag move
 * goes through handleFrequencyChanged, which moves the handle, tightens both allowed ranges,
 * updates the tag's text and place, and then tells the owner. Tags and mix boxes dodge the owner's
 * keep-clear areas by a search over candidate edge positions, and noteMarks reports when their
 * rectangles change. The overlay and its tags paint unclipped, so their repaints go through the
 * first ancestor that clips.
 */
#include "ui_pro/controls/MultibandChartOverlay.h"

#include "ui_pro/style/FontFactory.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quarnwell::ui_pro::controls
{
namespace
{
// The least ratio between the two crossovers, half an octave: with the low one at 1000 Hz the high
// one can go no lower than about 1414.2 Hz.
constexpr float sqrtTwo = 1.4142135f;
// Ends of the logarithmic axis; their ratio of 1000 is the base of the tag-drag mapping in
// wireHandle.
constexpr float axisMinimum = 20.0f;
constexpr float axisMaximum = 20000.0f;

const juce::Colour mixLineColour (0xFF4D535Bu);
const juce::Colour boxFill (0xFF0A0D11u);
const juce::Colour labelColour (0xFFE6E8ECu);
const juce::Colour tagOutline (0xFF8A92A0u);
const float dashPattern[] = { 5.0f, 4.0f };

bool isBand (int band)
{
    // Valid band indices match the three-entry bandMix and bandColours arrays and the Band enum.
    return band >= 0 && band <= 2;
}
} // namespace

//==============================================================================
bool MultibandChartOverlay::HitForwardingHandle::hitTest (int x, int y)
{
    // Only the knob rectangle claims the press; the rest of the handle, which is as wide as the
    // overlay, lets clicks fall through to the overlay for band selection and mix boxes.
    return getKnobBounds().contains (x, y);
}

namespace
{
/** Repaints an area of a component that paints unclipped (the overlay and its
    tags reach past the overlay's bounds) in the first ancestor that clips:
    a plain repaint stops at the parent's bounds, and what the component
    drew beyond them would stay on the window and in any picture of it. */
void repaintUnclipped (juce::Component& component, juce::Rectangle<int> area)
{
    auto* target = &component;
    // Climbs past every unclipped component, stopping at the top if none clips.
    while (target->isPaintingUnclipped() && target->getParentComponent() != nullptr)
        target = target->getParentComponent();
    // The area is converted from the original component's coordinates into the target's before
    // repainting.
    target->repaint (target->getLocalArea (&component, area));
}
} // namespace

//==============================================================================
MultibandChartOverlay::FrequencyTag::FrequencyTag()
{
    // The cursor tells the user that a tag drags sideways only.
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

MultibandChartOverlay::FrequencyTag::~FrequencyTag() = default;

void MultibandChartOverlay::FrequencyTag::setFrequency (float hz)
{
    // An unchanged frequency needs no repaint.
    if (juce::exactlyEqual (hz, frequency))
        return;

    frequency = hz;
    // The tag paints unclipped, so its own repaint would be cut at the overlay's edge.
    repaintUnclipped (*this, getLocalBounds());
}

juce::String MultibandChartOverlay::FrequencyTag::textFor (float hz)
{
    // A handle within half a hertz of either axis end has collapsed its outer band, so the tag
    // offers to create one instead of showing a frequency.
    if (hz <= lowEndStop || hz >= highEndStop)
        return "Create band";

    // Examples: 1234 Hz gives "1.23 kHz", 12345 Hz gives "12.3 kHz", and 440.4 Hz gives "440 Hz".
    if (hz >= 1000.0f)
    {
        const float khz = hz / 1000.0f;
        return juce::String (khz, khz < 10.0f ? 2 : 1) + " kHz";
    }
    return juce::String (juce::roundToInt (hz)) + " Hz";
}

void MultibandChartOverlay::FrequencyTag::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // Inset by half a pixel so the one-pixel outline lands on pixel centres; jmax keeps the size
    // non-negative on a tiny tag.
    const juce::Rectangle<float> body (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));

    g.setColour (boxFill);
    g.fillRoundedRectangle (body, 4.0f);
    g.setColour (tagOutline.withAlpha (0.85f));
    g.drawRoundedRectangle (body, 4.0f, 1.0f);

    const float cx = w * 0.5f, cy = h * 0.5f;
    juce::Graphics::ScopedSaveState saved (g);
    // Rotated a quarter turn anticlockwise about the centre so the text reads from bottom to top.
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, cx, cy));
    g.setColour (labelColour);
    g.setFont (style::sansFont (12.0f, true));
    // The text rectangle swaps width and height around the same centre, so after rotation it fills
    // the tag: a 22 by 74 tag has its centre at (11, 37) and a text area of (-26, 26, 74, 22).
    g.drawFittedText (textFor (frequency), juce::Rectangle<float> (cx - h / 2.0f, cy - w / 2.0f, h, w).toNearestInt(),
                      juce::Justification::centred, 1);
}

void MultibandChartOverlay::FrequencyTag::mouseDown (const juce::MouseEvent& e)
{
    // Kept relative to the handle's line, which need not cross the tag's middle.
    grabX = e.getPosition().x - handleOffset;
    // The owner's drag-start runs only after grabX is stored.
    if (onDragStart)
        onDragStart();
}

void MultibandChartOverlay::FrequencyTag::mouseDrag (const juce::MouseEvent& e)
{
    // The pointer in the overlay's coordinates, less the grab offset, is where the handle line
    // should go: a tag at x 100 grabbed at local 15 with handleOffset 11 gives grabX 4, and a drag
    // back to local 15 reports 111, the same line.
    const int parentX = getX() + e.getPosition().x;
    if (onDrag)
        onDrag (parentX - grabX);
}

void MultibandChartOverlay::FrequencyTag::mouseUp (const juce::MouseEvent&)
{
    if (onDragEnd)
        onDragEnd();
}

//==============================================================================
MultibandChartOverlay::MultibandChartOverlay()
{
    // Tags reach past the overlay's bounds, so its painting must not be cut there either.
    setPaintingIsUnclipped (true);

    // Both handles start at the axis ends, which are also the end stops, so at first both tags
    // read "Create band" and no band is highlighted.
    handles[0].setFrequency (axisMinimum);
    handles[1].setIndex (1);
    handles[1].setFrequency (axisMaximum);

    // Handles are added before tags, so the tags sit above the handles and get first pick of
    // clicks where they overlap.
    for (auto& handle : handles)
        addAndMakeVisible (handle);
    for (auto& tag : tags)
    {
        tag.setPaintingIsUnclipped (true);
        addAndMakeVisible (tag);
    }

    tags[0].setFrequency (axisMinimum);
    tags[1].setFrequency (axisMaximum);

    wireHandle (0);
    wireHandle (1);
    // Ranges are set only after both handles have frequencies, since each range reads the other
    // handle.
    updateAllowedRanges();
}

MultibandChartOverlay::~MultibandChartOverlay() = default;

// Handle callbacks forward to the overlay's own; each tag callback calls the matching handle
// callback, so a tag drag takes exactly the path of a handle drag, captured by reference to
// handles that live as long as the overlay.
void MultibandChartOverlay::wireHandle (int i)
{
    auto& handle = handles[(size_t) i];
    auto& tag = tags[(size_t) i];

    handle.onDragStart = [this]
    {
        if (onCrossoverDragStarted)
            onCrossoverDragStarted();
    };
    handle.onDragEnd = [this]
    {
        if (onCrossoverDragEnded)
            onCrossoverDragEnded();
    };
    handle.onFrequencyChanged = [this, i] (float hz) { handleFrequencyChanged (i, hz); };

    tag.onDragStart = [&handle]
    {
        if (handle.onDragStart)
            handle.onDragStart();
    };
    tag.onDrag = [this, &handle] (int x)
    {
        // Position to fraction of the width, clamped to 0..1; jmax guards a zero width against
        // division by zero.
        const float t = juce::jlimit (0.0f, 1.0f, (float) x / (float) juce::jmax (getWidth(), 1));
        // Logarithmic mapping hz = 20 × 1000^t: t 0 gives 20 Hz, t 0.5 about 632.5 Hz, t 1 gives
        // 20000 Hz; the value passes through clampToAllowedRange before it is reported.
        const float hz = handle.clampToAllowedRange (axisMinimum * std::exp (std::log (1000.0f) * t));
        if (handle.onFrequencyChanged)
            handle.onFrequencyChanged (hz);
    };
    tag.onDragEnd = [&handle]
    {
        if (handle.onDragEnd)
            handle.onDragEnd();
    };
}

void MultibandChartOverlay::handleFrequencyChanged (int i, float hz)
{
    // The handle is set first because updateAllowedRanges and the tag position both read it.
    handles[(size_t) i].setFrequency (hz);
    updateAllowedRanges();
    tags[(size_t) i].setFrequency (hz);
    updateTagBounds();

    // Handle 0 reports the low crossover; any other index the high one.
    auto& callback = i == 0 ? onLowCrossoverChanged : onHighCrossoverChanged;
    if (callback)
        callback (hz);
    repaint();
}

void MultibandChartOverlay::updateAllowedRanges()
{
    // The low handle may go up to the high one divided by √2 and the high handle down to the low
    // one times √2: with the high one at 4000 Hz the low one stops near 2828.4 Hz.
    handles[0].setAllowedRange (axisMinimum, handles[1].getFrequency() / sqrtTwo);
    handles[1].setAllowedRange (handles[0].getFrequency() * sqrtTwo, axisMaximum);
}

void MultibandChartOverlay::updateTagBounds()
{
    for (int i = 0; i < 2; ++i)
    {
        const auto bounds = tagBoundsFor (i);
        auto& tag = tags[(size_t) i];
        // A tag that moves is repainted at both its old and new place, each through
        // repaintUnclipped, since either may lie past the overlay's edge.
        if (bounds != tag.getBounds())
        {
            // Where it was and where it goes, also past the overlay's edges.
            repaintUnclipped (tag, tag.getLocalBounds());
            // The new area is expressed in the tag's local coordinates by subtracting its current
            // position, before setBounds moves it.
            repaintUnclipped (tag, bounds - tag.getPosition());
        }
        tag.setBounds (bounds);
        // The tag learns where the handle line crosses it, which grabX in mouseDown depends on.
        tags[(size_t) i].setHandleOffset (handles[(size_t) i].getHandleX() - bounds.getX());
    }
    // Runs after both tags are placed so onMarksMoved sees their final bounds.
    noteMarks();
}

namespace
{
/** The candidate closest to the preferred spot (by the sum of the two shifts) that
    the test accepts, or nothing. */
template <typename Value, typename Accept>
std::optional<juce::Point<Value>> nearestAccepted (juce::Point<Value> preferred, const std::vector<Value>& xs,
                                                   const std::vector<Value>& ys, Accept accept)
{
    // Cost is the sum of the horizontal and vertical shifts; on a tie the first candidate found is
    // kept.
    std::optional<juce::Point<Value>> best;
    Value bestCost {};
    for (const auto x : xs)
        for (const auto y : ys)
        {
            const Value cost = std::abs (x - preferred.x) + std::abs (y - preferred.y);
            // The cheap cost check comes first, so the accept test only runs for candidates that
            // would improve on the best.
            if ((! best || cost < bestCost) && accept (juce::Point<Value> { x, y }))
            {
                best = juce::Point<Value> { x, y };
                bestCost = cost;
            }
        }
    // Empty when either list is empty or no candidate passes.
    return best;
}

template <typename Value>
void keepWithin (std::vector<Value>& values, Value lo, Value hi)
{
    // Keeps values in the inclusive range lo..hi.
    values.erase (std::remove_if (values.begin(), values.end(), [lo, hi] (Value v) { return v < lo || v > hi; }),
                  values.end());
}
} // namespace

bool MultibandChartOverlay::isClear (juce::Rectangle<float> area) const
{
    // With no keep-clear areas every rectangle is clear.
    return std::none_of (keepClear.begin(), keepClear.end(),
                         [area] (const juce::Rectangle<float>& r) { return r.intersects (area); });
}

juce::Rectangle<int> MultibandChartOverlay::tagBoundsFor (int i) const
{
    // Above its handle, and inside the overlay's height where that allows.
    const int hx = handles[(size_t) i].getHandleX();
    // tagTop when the tag fits below it, else raised to fit the height, but never above 0: at
    // height 200 top is 15, at height 60 it is 0.
    const int top = juce::jmax (0, juce::jmin (tagTop, getHeight() - tagHeight));
    // Centred on the handle line, so a handle at x 100 gives a tag from 89 to 111.
    const juce::Rectangle<int> preferred (hx - tagWidth / 2, top, tagWidth, tagHeight);
    if (isClear (preferred.toFloat()))
        return preferred;

    // Sideways only as far as the handle's line stays on the tag; up or down
    // only inside the overlay. Each edge of a nearby area is a place to try.
    std::vector<int> xs { preferred.getX(), juce::jlimit (0, juce::jmax (getWidth() - tagWidth, 0), preferred.getX()) };
    std::vector<int> ys { top };
    for (const auto& r : keepClear)
    {
        // Each area adds the positions that put the tag just right of it, just left of it, just
        // below it and just above it.
        xs.push_back ((int) std::ceil (r.getRight()));
        xs.push_back ((int) std::floor (r.getX()) - tagWidth);
        ys.push_back ((int) std::ceil (r.getBottom()));
        ys.push_back ((int) std::floor (r.getY()) - tagHeight);
    }
    // The tag's left edge must lie in hx − 21 ... hx, so the handle line crosses one of its 22
    // columns: for hx 100 that is 79 to 100.
    keepWithin (xs, hx - tagWidth + 1, hx);
    // The upper limit is at least top, so that candidate survives even on an overlay shorter than
    // a tag.
    keepWithin (ys, 0, juce::jmax (getHeight() - tagHeight, top));

    const auto place =
        nearestAccepted (preferred.getPosition(), xs, ys,
                         [this] (juce::Point<int> p) {
                             return isClear ({ (float) p.x, (float) p.y, (float) tagWidth, (float) tagHeight });
                         });
    // With no clear place the tag stays where it would be without keep-clear areas.
    return place ? preferred.withPosition (*place) : preferred;
}

void MultibandChartOverlay::setKeepClearAreas (std::vector<juce::Rectangle<float>> areas)
{
    // An identical list leaves every placement as it is.
    if (areas == keepClear)
        return;
    keepClear = std::move (areas);
    updateTagBounds();
    repaint();
}

void MultibandChartOverlay::noteMarks()
{
    std::vector<juce::Rectangle<float>> marks;
    // Tags come first and then the shown boxes, so any change of count, order or position counts
    // as a move.
    for (const auto& tag : tags)
        marks.push_back (tag.getBounds().toFloat());
    for (const auto& box : getShownMixBoxes())
        marks.push_back (box);

    // Only a real change is reported, so repeated calls with the same layout stay silent.
    if (marks == notedMarks)
        return;
    notedMarks = std::move (marks);
    if (onMarksMoved)
        onMarksMoved();
}

//==============================================================================
void MultibandChartOverlay::setCrossovers (float lowHz, float highHz)
{
    // Both handles move at once: neither may be held back by the other's old
    // position, so open both ranges first and let the spacing rule settle them.
    for (auto& handle : handles)
        handle.setAllowedRange (axisMinimum, axisMaximum);
    handles[0].setFrequency (lowHz);
    handles[1].setFrequency (highHz);
    // The spacing rule is applied only once both new positions are in.
    updateAllowedRanges();
    for (size_t i = 0; i < 2; ++i)
        tags[i].setFrequency (handles[i].getFrequency());
    updateTagBounds();
    repaint();
}

float MultibandChartOverlay::getLowCrossover() const noexcept
{
    return handles[0].getFrequency();
}
float MultibandChartOverlay::getHighCrossover() const noexcept
{
    return handles[1].getFrequency();
}

void MultibandChartOverlay::setBandMix (int band, float percent)
{
    if (! isBand (band))
        return;

    // Clamped to 0..100: 150 becomes 100 and −5 becomes 0.
    const float mix = percent > 0.0f ? juce::jmin (percent, 100.0f) : 0.0f; // NaN lands on 0 too
    if (juce::exactlyEqual (mix, bandMix[(size_t) band]))
        return;

    bandMix[(size_t) band] = mix;
    // The box moves with the mix line, so the marks are checked.
    noteMarks();
    repaint();
}

float MultibandChartOverlay::getBandMix (int band) const noexcept
{
    return isBand (band) ? bandMix[(size_t) band] : 0.0f;
}

void MultibandChartOverlay::setSelectedBand (int band)
{
    // Any value is stored; paint highlights only 0..2.
    if (band == selectedBand)
        return;

    selectedBand = band;
    repaint();
}

void MultibandChartOverlay::setBandColours (juce::Colour low, juce::Colour mid, juce::Colour high)
{
    // Same three colours mean no repaint.
    if (bandColours[0] == low && bandColours[1] == mid && bandColours[2] == high)
        return;
    bandColours = { low, mid, high };
    repaint();
}

juce::Colour MultibandChartOverlay::getBandColour (int band) const noexcept
{
    return isBand (band) ? bandColours[(size_t) band] : juce::Colour();
}

//==============================================================================
namespace
{
struct BandSpan
{
    int start, end;
};

BandSpan spanOf (int band, int lowX, int highX, int width)
{
    // Low runs from the left edge to the low handle, mid between the handles, and any other band
    // from the high handle to the right edge.
    if (band == 0)
        return { 0, lowX };
    if (band == 1)
        return { lowX, highX };
    return { highX, width };
}
} // namespace

juce::Rectangle<float> MultibandChartOverlay::mixBoxBounds (int band, int lowX, int highX) const
{
    // Clamped so the bandMix index stays valid.
    band = juce::jlimit (0, 2, band);
    const auto span = spanOf (band, lowX, highX, getWidth());
    // At least one pixel, so the mix fraction still maps to a position on a flat overlay.
    const float usable = (float) juce::jmax (getHeight() - 2 * margin, 1);
    // Mix 100 puts the line at the top margin, 0 at the bottom: height 118 gives usable 100, and
    // mix 75 gives y 34.
    const float y = (float) margin + (1.0f - bandMix[(size_t) band] / 100.0f) * usable;

    const float start = (float) span.start, end = (float) span.end;
    // Rightmost left edge keeps the box inside both the band and the overlay, but never left of
    // the band's start.
    const float upper = juce::jmax (start, juce::jmin ((float) getWidth() - mixBoxWidth, end - mixBoxWidth));
    // Centred in the band, then clamped: a band from 100 to 300 gives x 168; one from 100 to 130
    // gives x 100 with the box reaching past the band's end.
    const float x = juce::jlimit (start, upper, (start + end) / 2.0f - mixBoxWidth / 2.0f);
    const juce::Rectangle<float> preferred (x, y - mixBoxHeight / 2.0f, mixBoxWidth, mixBoxHeight);
    if (isClear (preferred))
        return preferred;

    // Along the band, or up or down as far as the mix line stays inside the box.
    std::vector<float> xs { preferred.getX() }, ys { preferred.getY() };
    for (const auto& r : keepClear)
    {
        xs.push_back (r.getRight());
        xs.push_back (r.getX() - mixBoxWidth);
        ys.push_back (r.getBottom());
        ys.push_back (r.getY() - mixBoxHeight);
    }
    keepWithin (xs, start, upper);
    // The box's top may move between y − 17 and y − 1, so the mix line always stays inside the
    // 18-pixel box.
    keepWithin (ys, y - mixBoxHeight + 1.0f, y - 1.0f);

    const auto place = nearestAccepted (preferred.getPosition(), xs, ys,
                                        [this] (juce::Point<float> p) {
                                            return isClear ({ p.x, p.y, mixBoxWidth, mixBoxHeight });
                                        });
    return place ? preferred.withPosition (*place) : preferred;
}

bool MultibandChartOverlay::bandIsWideEnough (int band, int lowX, int highX) const
{
    const auto span = spanOf (band, lowX, highX, getWidth());
    // A band narrower than minimumBandWidth pixels shows no line and no box.
    return span.end - span.start >= minimumBandWidth;
}

std::vector<juce::Rectangle<float>> MultibandChartOverlay::getShownMixBoxes() const
{
    std::vector<juce::Rectangle<float>> boxes;
    const int lowX = handles[0].getHandleX(), highX = handles[1].getHandleX();
    for (int band = 0; band < 3; ++band)
        if (bandIsWideEnough (band, lowX, highX))
            boxes.push_back (mixBoxBounds (band, lowX, highX));
    return boxes;
}

int MultibandChartOverlay::mixBoxAt (juce::Point<int> p) const
{
    const int lowX = handles[0].getHandleX(), highX = handles[1].getHandleX();
    // Boxes are tried low, mid, high, so the first one that holds the point wins where boxes
    // overlap.
    for (int band = 0; band < 3; ++band)
        if (bandIsWideEnough (band, lowX, highX) && mixBoxBounds (band, lowX, highX).contains (p.toFloat()))
            return band;
    return -1;
}

void MultibandChartOverlay::resized()
{
    for (auto& handle : handles)
    {
        // Every handle covers the full width between the margins.
        handle.setBounds (0, margin, getWidth(), juce::jmax (getHeight() - 2 * margin, 0));
        handle.setFrequencyRange ({ axisMinimum, axisMaximum, axisMinimum, axisMaximum });
    }
    // New sizes move the handle positions, so ranges and tag places are recomputed.
    updateAllowedRanges();
    updateTagBounds();
}

void MultibandChartOverlay::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int lowX = handles[0].getHandleX(), highX = handles[1].getHandleX();
    const float usable = (float) juce::jmax (getHeight() - 2 * margin, 0);
    const auto top = (float) margin;

    // Both handles at their end stops leave one band over the whole axis, so no band is
    // highlighted.
    const bool collapsed = getLowCrossover() <= lowEndStop && getHighCrossover() >= highEndStop;
    if (! collapsed && isBand (selectedBand))
    {
        const auto span = spanOf (selectedBand, lowX, highX, width);
        g.setColour (bandColours[(size_t) selectedBand].withAlpha (0.22f));
        g.fillRect (
            juce::Rectangle<float> ((float) span.start, top, (float) juce::jmax (span.end - span.start, 0), usable));
    }

    g.setFont (style::sansFont (10.5f, true));
    for (int band = 0; band < 3; ++band)
    {
        if (! bandIsWideEnough (band, lowX, highX))
            continue;

        const auto span = spanOf (band, lowX, highX, width);
        const float mix = bandMix[(size_t) band];
        // The same height-to-mix mapping as mixBoxBounds.
        const float y = top + (1.0f - mix / 100.0f) * usable;

        // A repaint of the live chart below touches the mix line in a few
        // places at most: each dash is a shape clipped against every part of
        // the area repainted, so clip to the line's own rows first (which
        // changes none of its pixels).
        const auto lineArea = juce::Rectangle<float> ((float) span.start, y, (float) (span.end - span.start), 0.0f)
                                  .expanded (1.0f, 2.0f)
                                  .getSmallestIntegerContainer();
        if (g.clipRegionIntersects (lineArea))
        {
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (lineArea);
            g.setColour (mixLineColour);
            g.drawDashedLine (juce::Line<float> ((float) span.start, y, (float) span.end, y), dashPattern, 2, 1.5f);
        }

        const auto box = mixBoxBounds (band, lowX, highX);
        // Boxes outside the repainted area are skipped.
        if (! g.clipRegionIntersects (box.expanded (1.0f).getSmallestIntegerContainer()))
            continue;
        g.setColour (boxFill);
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (bandColours[(size_t) band].withAlpha (0.85f));
        g.drawRoundedRectangle (box, 3.0f, 1.0f);

        g.setColour (labelColour);
        // Shows the rounded mix, such as "Mix: 75%".
        g.drawFittedText ("Mix: " + juce::String (juce::roundToInt (mix)) + "%", box.toNearestInt(),
                          juce::Justification::centred, 1);
    }
}

//==============================================================================
void MultibandChartOverlay::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // Boxes are checked before the bounds test because a box may reach past the overlay's edges.
    const int box = mixBoxAt (p);
    if (box >= 0)
    {
        dragBand = box;
        if (onMixDragStarted)
            onMixDragStarted();
        return;
    }

    if (! getLocalBounds().contains (p))
        return;

    const int lowX = handles[0].getHandleX(), highX = handles[1].getHandleX();
    // Left of the low handle is band 0, right of the high one band 2, and anything from the low to
    // the high handle line, including both, band 1.
    const int band = p.x < lowX ? 0 : (p.x > highX ? 2 : 1);
    if (band == selectedBand)
        return;

    selectedBand = band;
    // A click notifies the owner, unlike setSelectedBand.
    if (onBandSelected)
        onBandSelected (static_cast<Band> (band));
    repaint();
}

void MultibandChartOverlay::mouseDrag (const juce::MouseEvent& e)
{
    // Only a drag that began on a mix box changes a mix.
    if (dragBand < 0)
        return;

    const float usable = (float) juce::jmax (getHeight() - 2 * margin, 1);
    // The inverse of the mix-line mapping, clamped to 0..100: usable 100 and a pointer at y 34
    // gives (100 − 25) × 100 / 100 = 75.
    const float mix = juce::jlimit (0.0f, 100.0f, (usable - (float) (e.getPosition().y - margin)) * 100.0f / usable);
    if (! juce::exactlyEqual (mix, bandMix[(size_t) dragBand]))
    {
        bandMix[(size_t) dragBand] = mix;
        noteMarks();
        if (onMixChanged)
            onMixChanged (static_cast<Band> (dragBand), mix);
    }
    repaint();
}

void MultibandChartOverlay::mouseUp (const juce::MouseEvent&)
{
    // onMixDragEnded runs only when a mix drag was under way.
    const bool wasMixDrag = dragBand >= 0;
    dragBand = -1;
    if (wasMixDrag && onMixDragEnded)
        onMixDragEnded();
}

bool MultibandChartOverlay::hitTest (int x, int y)
{
    // The strip between the margins always takes the click; in the margins only a mix box does.
    if (y >= margin && y < getHeight() - margin)
        return true;
    return mixBoxAt ({ x, y }) >= 0;
}

juce::MouseCursor MultibandChartOverlay::getMouseCursor()
{
    // An up-down cursor over a mix box shows that its drag changes the mix.
    return mixBoxAt (getMouseXYRelative()) >= 0 ? juce::MouseCursor::UpDownResizeCursor
                                                : juce::MouseCursor::NormalCursor;
}

} // namespace quarnwell::ui_pro::controls
