/*
 * Tests the level meters: the shared dB scale, a segmented strip with input and output bars and an
 * optional gain-reduction column, a horizontal small meter, and a captioned pair of small meters
 * with readouts. Helpers paint a meter into an image and sort one pixel per segment into unlit,
 * bar colour, amber or red, so lit segments can be counted. Levels are set with explicit
 * millisecond times, so fall rates are checked against a simulated clock. A repaint counter checks
 * that held levels ask for no repaint and that a level change repaints only the segments that
 * changed.
 */
#include "tests/ui_pro/ChartsTestSupport.h"
#include "ui_pro/controls/MeterPair.h"
#include "ui_pro/controls/MeterScale.h"
#include "ui_pro/controls/MeterStrip.h"
#include "ui_pro/controls/SmallMeter.h"
#include "ui_pro/style/DesignTokens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using quarnwell::ui_pro::controls::MeterPair;
using quarnwell::ui_pro::controls::MeterStrip;
using quarnwell::ui_pro::controls::SmallMeter;
namespace meterScale = quarnwell::ui_pro::controls::meterScale;
namespace style = quarnwell::ui_pro::style;
namespace support = quarnwell::ui_pro::charts_testing;

namespace
{
// These non-finite inputs must be handled by every level and gain-reduction setter.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// True if the component or any of its children take mouse clicks. The meters are expected to take
// none.
bool interceptsClicks (const juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self || children;
}

enum class Lit
{
    unlit,
    bar,
    amber,
    red
};

// Unlit is checked first, then red, then amber, then the bar colour. Any other colour counts as
// unlit.
Lit classify (juce::Colour c, juce::Colour bar)
{
    const auto& palette = style::palette();
    if (c == meterScale::unlitSegment)
        return Lit::unlit;
    if (c == palette.danger)
        return Lit::red;
    if (c == palette.warning)
        return Lit::amber;
    return c == bar ? Lit::bar : Lit::unlit;
}

/** The colours of a strip's input bar segments, top (0) to bottom (31), read below each highlight. */
std::vector<Lit> stripSegments (MeterStrip& strip, juce::Colour barColour)
{
    // paint is called directly into an image, with no parent or window needed.
    const auto picture =
        support::imageOf (strip.getWidth(), strip.getHeight(), [&] (juce::Graphics& g) { strip.paint (g); });
    // The layout without a gain-reduction column matches a strip that has never had
    // setGainReduction called.
    const auto layout = MeterStrip::layoutFor (strip.getLocalBounds(), false);
    // The 32 segments share the bar height, so the pitch is a fractional pixel count.
    const float pitch = (float) layout.barHeight / 32.0f;
    std::vector<Lit> segments;
    // Each segment is read at the centre of column 0, the input bar, 0.7 of a pitch-less-one-pixel
    // below its top. For a 90 by 300 strip the bar is 258 high, giving a pitch of about 8.06.
    // Segment 0 is then read at barTop + 4 = 24.
    for (int i = 0; i < 32; ++i)
        segments.push_back (
            classify (picture.getPixelAt (layout.columnX[0] + layout.columnWidth / 2,
                                          layout.barTop + (int) ((float) i * pitch + 0.7f * (pitch - 1.0f))),
                      barColour));
    return segments;
}

std::vector<Lit> smallSegments (SmallMeter& meter)
{
    const auto picture =
        support::imageOf (meter.getWidth(), meter.getHeight(), [&] (juce::Graphics& g) { meter.paint (g); });
    // For the 240-wide meter used below the pitch is 10, so segment i is read at x = 10i + 6.
    const float pitch = (float) meter.getWidth() / 24.0f;
    std::vector<Lit> segments;
    for (int i = 0; i < 24; ++i)
        segments.push_back (
            classify (picture.getPixelAt ((int) ((float) i * pitch + 0.7f * (pitch - 1.0f)), meter.getHeight() / 2),
                      meter.getColour()));
    return segments;
}

/** Count of lit segments and the number of red and amber ones among them. */
struct Lighting
{
    int lit = 0, red = 0, amber = 0;
    bool operator== (const Lighting& o) const { return lit == o.lit && red == o.red && amber == o.amber; }
};

Lighting lightingOf (const std::vector<Lit>& segments)
{
    Lighting l;
    for (auto s : segments)
    {
        // Red and amber segments also count as lit.
        l.lit += s != Lit::unlit;
        l.red += s == Lit::red;
        l.amber += s == Lit::amber;
    }
    return l;
}

std::ostream& operator<< (std::ostream& os, const Lighting& l)
{
    return os << l.lit << " lit, " << l.red << " red, " << l.amber << " amber";
}
} // namespace

TEST (Meters, GainToMeterLevel)
{
    struct Case
    {
        float gain, db;
    };
    // Gains of zero, below zero, NaN or tiny sit at the -48 floor, and 4 and infinity sit at the
    // +12 ceiling. 0.01 gives -40, and 0.5 gives 20·log10(0.5) ≈ -6.0206.
    for (const auto& c :
         { Case { 0.0f, -48.0f }, Case { -1.0f, -48.0f }, Case { 1.0e-6f, -48.0f }, Case { notANumber, -48.0f },
           Case { 1.0e-3f, -48.0f }, Case { 0.01f, -40.0f }, Case { 1.0f, 0.0f }, Case { 0.5f, -6.0206f },
           Case { 4.0f, 12.0f }, Case { infinity, 12.0f } })
        EXPECT_NEAR (meterScale::linearToMeterDb (c.gain), c.db, 1.0e-3f) << c.gain;

    struct CountCase
    {
        float db;
        int strip, small;
    };
    // The counts match rounding the level's share of the -48 to 12 range. 0 dB is 48/60 of it:
    // 25.6 of 32 segments, shown as 26, and 19.2 of 24, shown as 19. Levels below the floor light
    // nothing, and levels above the ceiling light everything.
    for (const auto& c : { CountCase { -48.0f, 0, 0 }, CountCase { 0.0f, 26, 19 }, CountCase { 6.0f, 29, 22 },
                           CountCase { 12.0f, 32, 24 }, CountCase { 40.0f, 32, 24 }, CountCase { -60.0f, 0, 0 } })
    {
        EXPECT_EQ (meterScale::litSegmentCount (c.db, 32), c.strip) << c.db;
        EXPECT_EQ (meterScale::litSegmentCount (c.db, 24), c.small) << c.db;
    }
}

TEST (Meters, SegmentsLightFromTheBottomWithAmberAndRedTops)
{
    MeterStrip strip;
    strip.setSize (90, 300);
    const juce::Colour barColour (0xFF444B4Du);
    SmallMeter small;
    small.setSize (240, 8);

    struct Case
    {
        float gain;
        Lighting strip, small;
    };
    // At +12 dB every segment is lit. The strip's top 4 are red and the next 3 amber, while the
    // small meter has 3 red and 2 amber.
    for (const auto& c : { Case { 0.0f, { 0, 0, 0 }, { 0, 0, 0 } }, Case { 1.0f, { 26, 0, 1 }, { 19, 0, 0 } },
                           Case { 2.0f, { 29, 1, 3 }, { 22, 1, 2 } }, // +6.02 dB
                           Case { 4.0f, { 32, 4, 3 }, { 24, 3, 2 } } })
    {
        // A rise is applied at once, so the painted segments match the target with no settling.
        strip.setLevelsAt (c.gain, c.gain, 1000.0); // a rise is immediate whatever the clock says
        small.setLevelAt (c.gain, 1000.0);
        const auto segments = stripSegments (strip, barColour);
        EXPECT_EQ (lightingOf (segments), c.strip) << c.gain;
        EXPECT_EQ (lightingOf (smallSegments (small)), c.small) << c.gain;
        // Bars grow from the bottom: the lit ones are the last ones.
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ (segments[(size_t) i] != Lit::unlit, 31 - i < c.strip.lit) << c.gain << " segment " << i;

        // The very late time lets each bar fall to the floor, so the next case starts from
        // silence.
        strip.setLevelsAt (0.0f, 0.0f, 1.0e9); // a long pause lets everything fall
        small.setLevelAt (0.0f, 1.0e9);
    }
}

TEST (Meters, FallIsLimitedByWallClockTime)
{
    MeterStrip strip;
    SmallMeter small;
    // The first update sets the level directly, so the input reads +12 and the silent output reads
    // the -48 floor.
    strip.setLevelsAt (4.0f, 0.0f, 5000.0); // first update: no fall, straight to target
    small.setLevelAt (4.0f, 5000.0);
    EXPECT_FLOAT_EQ (strip.getInDb(), 12.0f);
    EXPECT_FLOAT_EQ (strip.getOutDb(), -48.0f);

    double now = 5000.0;
    // Thirty updates a second, each falling 1.2 dB, is 36 dB a second. After 50 updates 12 - 60 =
    // -48, the floor, for both meters.
    for (int update = 1; update <= 50; ++update)
    {
        now += 1000.0 / 30.0;
        strip.setLevelsAt (0.0f, 0.0f, now);
        small.setLevelAt (0.0f, now);
        EXPECT_NEAR (strip.getInDb(), 12.0f - 1.2f * (float) update, 1.0e-3f) << update;
    }
    EXPECT_NEAR (small.getLevelDb(), -48.0f, 1.0e-3f);

    // A 500 ms stall lets a bar fall 18 dB in one step; a target above the fall line stops it.
    strip.setLevelsAt (1.0f, 0.0f, now += 100.0);
    strip.setLevelsAt (0.0f, 0.0f, now += 500.0);
    EXPECT_NEAR (strip.getInDb(), -18.0f, 1.0e-3f);
    strip.setLevelsAt (0.1f, 0.0f, now += 1000.0);
    EXPECT_NEAR (strip.getInDb(), -20.0f, 1.0e-3f);

    // A gain that is not a number reads as silence and does not stick.
    small.setLevelAt (notANumber, now += 10.0);
    small.setLevelAt (1.0f, now += 10.0);
    EXPECT_FLOAT_EQ (small.getLevelDb(), 0.0f);
}

TEST (Meters, StripGainReductionAndSetters)
{
    MeterStrip strip;
    strip.setSize (90, 300);
    EXPECT_FALSE (strip.isShowingGainReduction());
    EXPECT_FALSE (interceptsClicks (strip));

    support::RepaintCounter probe (strip);
    // The column appears on the first call even at 0, and that asks for exactly one repaint.
    strip.setGainReduction (0.0f); // the first call shows the column even with 0
    EXPECT_TRUE (strip.isShowingGainReduction());
    EXPECT_EQ (probe.count(), 1);

    struct Case
    {
        float in, shown;
        bool repaints;
    };
    // A negative value shows as its magnitude and 100 is capped at 36. 6.005 after 6 reads 6.0 and
    // asks for no repaint. NaN and infinity both read as 0, and infinity repaints nothing because
    // 0 is already shown.
    for (const auto& c : { Case { -6.0f, 6.0f, true }, Case { 6.005f, 6.0f, false }, Case { 100.0f, 36.0f, true },
                           Case { notANumber, 0.0f, true }, Case { infinity, 0.0f, false } })
    {
        probe.reset();
        strip.setGainReduction (c.in);
        EXPECT_FLOAT_EQ (strip.getGainReductionDb(), c.shown) << c.in;
        EXPECT_EQ (probe.count() > 0, c.repaints) << c.in;
    }

    probe.reset();
    // These calls ask for no repaint, so they match what the strip already shows. Changing one
    // colour and one caption then ask for one repaint each, for a count of 2.
    strip.setColours (juce::Colour (0xFF444B4Du), juce::Colour (0xFF444B4Du));
    strip.setCaptions ("IN", "OUT");
    strip.setGainReductionColour (juce::Colour (0xFFFF665Fu));
    EXPECT_EQ (probe.count(), 0);
    strip.setColours (juce::Colours::red, juce::Colour (0xFF444B4Du));
    strip.setCaptions ("L", "OUT");
    strip.setLevelsAt (0.0f, 0.0f, 1.0); // already at the floor: nothing to repaint
    EXPECT_EQ (probe.count(), 2);
}

TEST (Meters, StripLayout)
{
    struct Case
    {
        int width;
        bool gainReduction;
        int columnWidth, totalWidth, firstX;
    };
    // A 90-wide strip gets 15-pixel columns from x 4 with the gain-reduction column, or 24-pixel
    // columns from x 5 without. The second column starts 4 pixels after the first. Narrow widths
    // keep 1-pixel columns.
    for (const auto& c : { Case { 90, true, 15, 53, 4 }, Case { 90, false, 24, 52, 5 }, Case { 20, false, 1, 6, 4 },
                           Case { 8, false, 1, 6, 4 } })
    {
        const auto layout = MeterStrip::layoutFor ({ 0, 0, c.width, 300 }, c.gainReduction);
        EXPECT_EQ (layout.columnWidth, c.columnWidth) << c.width;
        EXPECT_EQ (layout.totalWidth, c.totalWidth) << c.width;
        EXPECT_EQ (layout.columnX[0], c.firstX) << c.width;
        EXPECT_EQ (layout.columnX[1], c.firstX + c.columnWidth + 4) << c.width;
    }

    const auto layout = MeterStrip::layoutFor ({ 0, 0, 90, 300 }, false);
    EXPECT_EQ (layout.captionHeight, 14);
    EXPECT_EQ (layout.barTop, 20);
    // The bar starts at row 20 and takes what remains of 292 after 16 and 18 rows.
    EXPECT_EQ (layout.barHeight, 292 - 16 - 18);
    EXPECT_EQ (layout.scaleX, 4 + 54);

    const auto tiny = MeterStrip::layoutFor ({ 0, 0, 6, 10 }, true);
    // A strip too small for a bar gets a bar height of 0 but still keeps columns at least 1 pixel
    // wide.
    EXPECT_EQ (tiny.barHeight, 0);
    EXPECT_GE (tiny.columnWidth, 1);
}

TEST (Meters, PairShowsTheFallingLevel)
{
    MeterPair pair ("IN L", "IN R");
    EXPECT_FALSE (interceptsClicks (pair));
    EXPECT_EQ (pair.getCaptionLabel (0).getText(), "IN L");
    EXPECT_EQ (pair.getCaptionLabel (1).getText(), "IN R");
    EXPECT_EQ (pair.getCaptionLabel (0).findColour (juce::Label::textColourId), style::palette().textPrimary);
    EXPECT_FALSE (interceptsClicks (pair.getCaptionLabel (1)));
    EXPECT_FLOAT_EQ (pair.getReadoutDb (0), -60.0f);

    pair.setSize (200, 40);
    EXPECT_EQ (pair.getCaptionLabel (1).getBounds(), juce::Rectangle<int> (4, 20, 36, 18));
    EXPECT_EQ (pair.getMeter (0).getBounds(), juce::Rectangle<int> (46, 6, 104, 9));
    EXPECT_EQ (pair.getMeter (1).getBounds(), juce::Rectangle<int> (46, 24, 104, 9));

    // The right channel rises to +6.02 dB and the left to 0 dB. 500 ms of silence then lowers each
    // by 18 dB.
    pair.setLevelsAt (1.0f, 2.0f, 100.0);
    pair.setLevelsAt (0.0f, 0.0f, 600.0);
    EXPECT_NEAR (pair.getReadoutDb (0), -18.0f, 1.0e-3f);
    EXPECT_NEAR (pair.getReadoutDb (1), 6.0206f - 18.0f, 1.0e-3f);

    pair.setColours (juce::Colours::red, juce::Colours::blue);
    EXPECT_EQ (pair.getMeter (1).getColour(), juce::Colours::blue);

    struct Case
    {
        float db;
        const char* text;
    };
    // Readouts at -47.9 or lower show "-". Higher levels show one decimal place.
    for (const auto& c :
         { Case { -60.0f, "-" }, Case { -48.0f, "-" }, Case { -47.9f, "-" }, Case { -47.8f, "-47.8" },
           Case { -12.3f, "-12.3" }, Case { 0.0f, "0.0" }, Case { 4.5f, "4.5" }, Case { 12.0f, "12.0" } })
        EXPECT_EQ (MeterPair::readoutText (c.db), c.text) << c.db;
}

TEST (Meters, AMeterHeldAtItsLevelAsksForNoRepaint)
{
    SmallMeter small;
    MeterStrip strip;
    MeterPair pair ("IN L", "IN R");
    small.setSize (200, 8);
    strip.setSize (90, 300);
    pair.setSize (505, 48);

    struct Case
    {
        const char* name;
        juce::Component& component;
        std::function<void (float, double)> setLevel;
    };

    const Case cases[] = {
        { "small meter", small, [&] (float level, double ms) { small.setLevelAt (level, ms); } },
        { "meter strip", strip, [&] (float level, double ms) { strip.setLevelsAt (level, level, ms); } },
        { "meter pair", pair, [&] (float level, double ms) { pair.setLevelsAt (level, level, ms); } },
    };

    // Each meter type runs the same rise, hold, fall and floor sequence.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        support::RepaintCounter probe (c.component);
        c.setLevel (0.5f, 1000.0);
        EXPECT_GT (probe.count(), 0) << "rising level";

        probe.reset();
        c.setLevel (0.5f, 1100.0);
        EXPECT_EQ (probe.count(), 0) << "held level";
        c.setLevel (0.1f, 1200.0);
        EXPECT_GT (probe.count(), 0) << "falling level";

        // Sixty seconds is long enough to reach the floor. A further silent update then has
        // nothing to change and must ask for no repaint.
        c.setLevel (0.0f, 60000.0); // long enough to reach the floor
        probe.reset();
        c.setLevel (0.0f, 60100.0);
        EXPECT_EQ (probe.count(), 0) << "silence at the floor";
    }
}

// A meter repainted its whole bar (a strip both of its bars) whenever its
// level moved at all, though only a segment or two came on or went off.
TEST (Meters, ALevelChangeRepaintsOnlyTheSegmentsThatCameOnOrWentOff)
{
    // Converts dB to linear gain, 10^(dB/20).
    const auto gainOf = [] (float db) { return std::pow (10.0f, db / 20.0f); };
    SmallMeter small;
    MeterStrip strip;
    small.setSize (409, 11);
    strip.setSize (56, 519);

    struct Case
    {
        const char* name;
        juce::Component& component;
        std::function<void (float, double)> setLevel;
        int segments;
    };

    // Only the strip's output bar moves, as a lane's output meter does.
    const Case cases[] = {
        { "small meter", small, [&] (float db, double ms) { small.setLevelAt (gainOf (db), ms); },
          SmallMeter::numSegments },
        { "meter strip", strip, [&] (float db, double ms) { strip.setLevelsAt (0.1f, gainOf (db), ms); },
          MeterStrip::numSegments },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The dB covered by one segment, so the steps below move by whole or partial segments.
        const float segmentDb = meterScale::spanDb / (float) c.segments;
        double now = 1000.0;
        c.setLevel (-20.0f, now);
        // This reference picture is what the first step's pixels are compared against.
        auto before = c.component.createComponentSnapshot (c.component.getLocalBounds());

        // Within a segment, then up by three, then down by one (a fall of 36 dB a second).
        struct Step
        {
            float db;
            double ms;
            int changedSegments;
        };
        // After 10 ms a tenth of a segment lights nothing. After 10 ms more, three segments come
        // on at once. A -48 target with exactly one segment's fall time, at 36 dB a second, turns
        // off one segment.
        for (const auto& step :
             { Step { -20.0f + 0.1f * segmentDb, 10.0, 0 }, Step { -20.0f + 3.0f * segmentDb, 10.0, 3 },
               Step { -48.0f, 1000.0 * (double) segmentDb / 36.0, 1 } })
        {
            SCOPED_TRACE (step.db);
            juce::RectangleList<int> asked;
            {
                // The probe lives only for this one update, so its areas are the ones that update
                // asked for.
                support::RepaintCounter probe (c.component);
                c.setLevel (step.db, now += step.ms);
                asked = probe.areas();
            }
            const auto after = c.component.createComponentSnapshot (c.component.getLocalBounds());

            int changed = 0, changedElsewhere = 0;
            for (int y = 0; y < after.getHeight(); ++y)
                for (int x = 0; x < after.getWidth(); ++x)
                    if (after.getPixelAt (x, y) != before.getPixelAt (x, y))
                    {
                        ++changed;
                        changedElsewhere += asked.containsPoint ({ x, y }) ? 0 : 1;
                    }
            // Every pixel that changed must lie inside an area that was asked for.
            EXPECT_EQ (changedElsewhere, 0);
            EXPECT_EQ (asked.isEmpty(), step.changedSegments == 0);
            EXPECT_EQ (changed > 0, step.changedSegments > 0);

            // A segment's share of the bar, and a pixel of edge either side.
            const auto bounds = asked.getBounds();
            const auto along = c.segments == SmallMeter::numSegments ? bounds.getWidth() : bounds.getHeight();
            const auto barLength = c.segments == SmallMeter::numSegments ? 409 : 519;
            // The repainted length along the bar is at most the changed segments' share plus 3
            // pixels. For a 409-pixel bar of 24 segments, three segments allow 3 * 409 / 24 = 51,
            // plus 3, so 54.
            EXPECT_LE (along, step.changedSegments * barLength / c.segments + 3);
            // The next step is compared against this step's picture.
            before = after;
        }
    }
}
