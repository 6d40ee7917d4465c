/*
 * Pins the design token tables to exact values, so any change to a size, colour or float shows up
 * as a failure that names the token. Each test builds a list of Expected rows, and expectAll
 * compares them with the row name as the message. argb, bits and rect first turn colours, floats
 * and rectangles into juce::int64, so one column type fits every row. The last test checks that
 * tokens() hands out a single shared object, across threads too, and that the section accessors
 * return references into it.
 */
#include "ui_pro/style/DesignTokens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace style = quarnwell::ui_pro::style;

namespace
{
// One checked value; name is printed on a mismatch, so a failure identifies the token without
// searching the table.
struct Expected
{
    const char* name;
    juce::int64 actual;
    juce::int64 expected;
};

// getARGB gives an unsigned 32-bit value. Widening it to int64 keeps it non-negative, so it
// compares equal to literals such as 0xFF0A0D0F.
juce::int64 argb (juce::Colour c)
{
    return static_cast<juce::int64> (c.getARGB());
}

// Copies the float's raw bits with memcpy, so floats are compared exactly with no tolerance. A
// value of -0.0f would therefore fail against bits (0.0f), as for arcInset.
juce::int64 bits (float value)
{
    juce::uint32 raw = 0;
    std::memcpy (&raw, &value, sizeof raw);
    return static_cast<juce::int64> (raw);
}

// Packs x, y, width and height into 16-bit fields, high to low. For example, rect (1108, 18, 286,
// 32) is 1108 << 48 | 18 << 32 | 286 << 16 | 32. The packing stays one-to-one only while each
// value lies in 0 to 65535.
juce::int64 rect (juce::Rectangle<int> r)
{
    return (static_cast<juce::int64> (r.getX()) << 48) | (static_cast<juce::int64> (r.getY()) << 32)
           | (static_cast<juce::int64> (r.getWidth()) << 16) | static_cast<juce::int64> (r.getHeight());
}

// Lets expected rectangles be written as four plain ints.
juce::int64 rect (int x, int y, int w, int h)
{
    return rect ({ x, y, w, h });
}

// Uses EXPECT rather than ASSERT, so every wrong row in a table is reported in one run.
void expectAll (const std::vector<Expected>& table)
{
    for (const auto& row : table)
        EXPECT_EQ (row.actual, row.expected) << row.name;
}
} // namespace

TEST (DesignTokens, CanvasHeaderAndEditorLayout)
{
    // t is the whole table. The section accessors below, such as spacingTokens(), are read
    // alongside it so both routes to a value are checked.
    const auto& t = style::tokens();
    const auto& layout = style::editorLayoutTokens();

    // The footer and the four header controls end inside the 1672-wide canvas: the menu at 1620 +
    // 38 = 1658, and the preset selector at 1108 + 286 = 1394, just left of undo/redo at 1406.
    expectAll ({
        { "canvas.width", style::canvas().canvas.width, 1672 },
        { "canvas.height", style::canvas().canvas.height, 951 },
        { "canvas.minWidth", t.canvas.minWidth, 1338 },
        { "canvas.minHeight", t.canvas.minHeight, 761 },
        { "spacing.headerHeight", style::spacingTokens().headerHeight, 68 },
        { "radii.large", style::radiusTokens().large, 12 },
        { "radii.medium", t.radii.medium, 8 },
        { "radii.control", t.radii.control, 5 },
        { "strokes.hairline", bits (style::strokeTokens().hairline), bits (1.0f) },
        { "fonts.brand", bits (style::fontTokens().brand.height), bits (19.0f) },
        { "fonts.title", bits (t.fonts.title.height), bits (38.0f) },
        { "fonts.subtitle", bits (t.fonts.subtitle.height), bits (15.0f) },
        { "fonts.selectorName", bits (t.fonts.selectorName.height), bits (15.0f) },
        { "fonts.abLetter", bits (t.fonts.abLetter.height), bits (14.0f) },
        { "fonts.browserHeading", bits (t.fonts.browserHeading.height), bits (18.0f) },
        { "fonts.browserCaption", bits (t.fonts.browserCaption.height), bits (12.0f) },
        { "fonts.browserBody", bits (t.fonts.browserBody.height), bits (14.0f) },
        { "fonts.versionLabel", bits (t.fonts.versionLabel.height), bits (14.0f) },
        { "presetSelectorBounds", rect (layout.presetSelectorBounds), rect (1108, 18, 286, 32) },
        { "undoRedoBounds", rect (layout.undoRedoBounds), rect (1406, 18, 78, 32) },
        { "abControlBounds", rect (layout.abControlBounds), rect (1498, 18, 70, 32) },
        { "menuBounds", rect (layout.menuBounds), rect (1620, 18, 38, 32) },
    });
}

TEST (DesignTokens, PaletteFooterAndResizeHandle)
{
    const auto& p = style::palette();
    const auto& f = style::footerBarTokens();
    const auto& r = style::resizeHandleTokens();

    // The footer rectangle leaves equal margins on the 1672 by 951 canvas: 12 + 1648 = 1660, so 12
    // remain on the right, and 883 + 56 = 939, so 12 remain below. footer.fill and footer.border
    // equal the palette's surfaceDeep and border values.
    expectAll ({
        { "background", argb (p.background), 0xFF0A0D0F },
        { "backgroundTop", argb (p.backgroundTop), 0xFF10161A },
        { "backgroundBottom", argb (p.backgroundBottom), 0xFF050708 },
        { "backgroundGlow", argb (p.backgroundGlow), 0x0F50788C },
        { "surfaceRaised", argb (p.surfaceRaised), 0xFF151B20 },
        { "surfaceDeep", argb (p.surfaceDeep), 0xFF07090B },
        { "overlayBackground", argb (p.overlayBackground), 0xEB0C1114 },
        { "border", argb (p.border), 0xFF252D34 },
        { "borderPressed", argb (p.borderPressed), 0x1A646E73 },
        { "textPrimary", argb (p.textPrimary), 0xFFF2F4F6 },
        { "textSecondary", argb (p.textSecondary), 0xFFAAB2BA },
        { "textMuted", argb (p.textMuted), 0xFF68727D },
        { "accentActive", argb (p.accentActive), 0xFFF67F2D },
        { "warning", argb (p.warning), 0xFFFFC857 },
        { "danger", argb (p.danger), 0xFFFF4D4F },
        { "footer.rect", rect (f.x, f.y, f.width, f.height), rect (12, 883, 1648, 56) },
        { "footer.paddingY", f.paddingY, 6 },
        { "footer.cornerRadius", f.cornerRadius, 5 },
        { "footer.fill", argb (f.fill), 0xFF07090B },
        { "footer.border", argb (f.border), 0xFF252D34 },
        { "footer.topLine", argb (f.topLine), 0xFF1B2228 },
        { "resize.inset", r.inset, 3 },
        { "resize.spacing", r.spacing, 5 },
        { "resize.thickness", bits (r.thickness), bits (1.25f) },
        { "resize.colour", argb (r.colour), 0x887F8A92 },
        { "resize.hoverColour", argb (r.hoverColour), 0xB09AA6AE },
        { "resize.dragColour", argb (r.dragColour), 0x99F67F2D },
    });
}

TEST (DesignTokens, AccentRolesCoverTheHueCircleAndItsCopies)
{
    // Indexed by role value, so entry n is the expected colour of role n for n from 0 to 30.
    const juce::int64 roles[31] = { 0xFFF67F2D, 0xFFE8B51B, 0xFFB8E620, 0xFF4CD964, 0xFF22D68A, 0xFF20C7D8, 0xFF3E87F5,
                                    0xFF7D82FF, 0xFFB26DFF, 0xFFE674FF, 0xFFFF78C9, 0xFFFF858C, 0xFFFF7668, 0xFFFF704F,
                                    0xFFFB783E, 0xFFF67F2D, 0xFFF67F2D, 0xFFE8B51B, 0xFFB8E620, 0xFF4CD964, 0xFF22D68A,
                                    0xFF20C7D8, 0xFF3E87F5, 0xFF7D82FF, 0xFFB26DFF, 0xFFE674FF, 0xFFFF78C9, 0xFFFF858C,
                                    0xFFFF7668, 0xFFE8B51B, 0xFFAAB2BA };

    // Each int is cast straight to AccentColorRole, so the test relies on roles 0 to 30 being
    // every value the table answers for.
    for (int role = 0; role <= 30; ++role)
        EXPECT_EQ (argb (style::colourFor (static_cast<style::AccentColorRole> (role))), roles[role])
            << "role " << role;

    // Values outside 0 to 30 (-1, 31 and 1000 here) fall back to the colour of role 0, which is
    // also the palette's accentActive.
    for (int outside : { -1, 31, 1000 })
        EXPECT_EQ (argb (style::colourFor (static_cast<style::AccentColorRole> (outside))), 0xFFF67F2D) << outside;

    // Each named lane role resolves to a colour that already appears in the role table above.
    EXPECT_EQ (argb (style::colourFor (style::linkedLaneRole)), 0xFFF67F2D);
    EXPECT_EQ (argb (style::colourFor (style::leftLaneRole)), 0xFF4CD964);
    EXPECT_EQ (argb (style::colourFor (style::rightLaneRole)), 0xFF3E87F5);
    EXPECT_EQ (argb (style::colourFor (style::midLaneRole)), 0xFFE674FF);
    EXPECT_EQ (argb (style::colourFor (style::sideLaneRole)), 0xFFFF7668);
}

TEST (DesignTokens, KnobMetricsAndColours)
{
    const auto& k = style::knobTokens();

    // Several knob colours repeat palette values: labelColour and valueColour equal textPrimary,
    // track equals backgroundBottom, and textDisabledColour equals the sample-rate token
    // textDisabled.
    expectAll ({
        { "width", k.width, 86 },
        { "height", k.height, 96 },
        { "paddingX", k.paddingX, 2 },
        { "labelHeight", k.labelHeight, 16 },
        { "valueHeight", k.valueHeight, 18 },
        { "valueWidth", k.valueWidth, 42 },
        { "labelGap", k.labelGap, 5 },
        { "valueGap", k.valueGap, 1 },
        { "knobDiameter", k.knobDiameter, 54 },
        { "dragPixelsPerRange", k.dragPixelsPerRange, 140 },
        { "labelFontHeight", bits (k.labelFontHeight), bits (11.0f) },
        { "valueFontHeight", bits (k.valueFontHeight), bits (13.0f) },
        { "arcThickness", bits (k.arcThickness), bits (3.0f) },
        { "pointerThickness", bits (k.pointerThickness), bits (2.5f) },
        { "faceInset", bits (k.faceInset), bits (6.0f) },
        { "outlineThickness", bits (k.outlineThickness), bits (1.25f) },
        { "innerRingThickness", bits (k.innerRingThickness), bits (1.0f) },
        { "faceToArcGap", bits (k.faceToArcGap), bits (1.0f) },
        { "arcInset", bits (k.arcInset), bits (0.0f) },
        { "outerLineThickness", bits (k.outerLineThickness), bits (1.0f) },
        { "sheenThickness", bits (k.sheenThickness), bits (1.0f) },
        { "sheenOffset", bits (k.sheenOffset), bits (-0.45f) },
        { "pointerOuterGap", bits (k.pointerOuterGap), bits (2.0f) },
        { "pointerLengthReduction", bits (k.pointerLengthReduction), bits (2.0f) },
        { "labelColour", argb (k.labelColour), 0xFFF2F4F6 },
        { "valueColour", argb (k.valueColour), 0xFFF2F4F6 },
        { "textDisabledColour", argb (k.textDisabledColour), 0xFF4A535B },
        { "faceTop", argb (k.faceTop), 0xFF20262B },
        { "faceBottom", argb (k.faceBottom), 0xFF151A1E },
        { "faceHighlight", argb (k.faceHighlight), 0x10FFFFFF },
        { "faceHighlightEdge", argb (k.faceHighlightEdge), 0x00FFFFFF },
        { "faceShade", argb (k.faceShade), 0x08000000 },
        { "outline", argb (k.outline), 0xFF6A747B },
        { "innerRing", argb (k.innerRing), 0x80515B62 },
        { "track", argb (k.track), 0xFF050708 },
        { "outerLine", argb (k.outerLine), 0x8C606A72 },
        { "sheenTop", argb (k.sheenTop), 0xBFFFF1A8 },
        { "sheenBottom", argb (k.sheenBottom), 0x00FFF1A8 },
        { "faceDisabled", argb (k.faceDisabled), 0xFF090C0E },
        { "highlightCentreX", bits (k.highlightCentreX), bits (0.5f) },
        { "highlightCentreY", bits (k.highlightCentreY), bits (0.08f) },
        { "highlightRadius", bits (k.highlightRadius), bits (0.58f) },
    });
}

TEST (DesignTokens, InsetPlateMetricsAndColours)
{
    const auto& p = style::insetPlateTokens();

    // Plate fill and rim colours come in numbered sets; set 0 uses one value for top, mid and
    // bottom, so its fill has no gradient. Set 4's fills are partly transparent while its rim is
    // opaque.
    expectAll ({
        { "cornerRadius", p.cornerRadius, 5 },
        { "cornerRadiusRecessed", p.cornerRadiusRecessed, 4 },
        { "cornerRadiusFramed", p.cornerRadiusFramed, 4 },
        { "dropShadowAlpha", bits (p.dropShadowAlpha), bits (0.5f) },
        { "topLineAlpha", bits (p.topLineAlpha), bits (0.035f) },
        { "rimAlpha", bits (p.rimAlpha), bits (0.52f) },
        { "accentRimAlpha", bits (p.accentRimAlpha), bits (0.88f) },
        { "accentFillAlpha", bits (p.accentFillAlpha), bits (0.07f) },
        { "dashedRimAlpha", bits (p.dashedRimAlpha), bits (0.62f) },
        { "recessAlpha", bits (p.recessAlpha), bits (0.34f) },
        { "speckleAlpha", bits (p.speckleAlpha), bits (0.055f) },
        { "smudgeAlphaA", bits (p.smudgeAlphaA), bits (0.05f) },
        { "smudgeAlphaB", bits (p.smudgeAlphaB), bits (0.035f) },
        { "sheenAlpha", bits (p.sheenAlpha), bits (0.03f) },
        { "speckleStepX", p.speckleStepX, 13 },
        { "speckleStepY", p.speckleStepY, 11 },
        { "dropShadow", argb (p.dropShadow), 0xFF010203 },
        { "fillTop0", argb (p.fillTop0), 0xFF14191C },
        { "fillMid0", argb (p.fillMid0), 0xFF14191C },
        { "fillBottom0", argb (p.fillBottom0), 0xFF14191C },
        { "rim0", argb (p.rim0), 0xFF354149 },
        { "speckleColour", argb (p.speckleColour), 0xFF030506 },
        { "smudgeColourA", argb (p.smudgeColourA), 0xFF030607 },
        { "smudgeColourB", argb (p.smudgeColourB), 0xFF293238 },
        { "sheenColour", argb (p.sheenColour), 0xFF20282D },
        { "fillTop1", argb (p.fillTop1), 0xFF0B1013 },
        { "fillMid1", argb (p.fillMid1), 0xFF070B0D },
        { "fillBottom1", argb (p.fillBottom1), 0xFF040608 },
        { "rim1", argb (p.rim1), 0xFF1F272E },
        { "fillTop2", argb (p.fillTop2), 0xFF11171C },
        { "fillMid2", argb (p.fillMid2), 0xFF0A0E11 },
        { "fillBottom2", argb (p.fillBottom2), 0xFF050708 },
        { "rim2", argb (p.rim2), 0xFF263038 },
        { "fillTop3", argb (p.fillTop3), 0xFF171B1C },
        { "fillMid3", argb (p.fillMid3), 0xFF111313 },
        { "fillBottom3", argb (p.fillBottom3), 0xFF080909 },
        { "fillTop4", argb (p.fillTop4), 0x33151C21 },
        { "fillMid4", argb (p.fillMid4), 0x660A0E11 },
        { "fillBottom4", argb (p.fillBottom4), 0x33050708 },
        { "rim4", argb (p.rim4), 0xFF38414A },
    });
}

TEST (DesignTokens, ControlSectionsSpotChecks)
{
    const auto& t = style::tokens();

    // Reads each section both through its own accessor and through t, including presetBrowser,
    // which presetSelectorTokens() returns by reference, as the last test shows.
    expectAll ({
        { "cpuUsage.width", style::cpuUsageTokens().width, 72 },
        { "latency.width", style::latencyTokens().width, 86 },
        { "sampleRate.width", style::sampleRateTokens().width, 82 },
        { "sampleRate.valueY", style::sampleRateTokens().valueY, 20 },
        { "outputMode.knobBounds", rect (style::outputModeTokens().knobBounds), rect (76, 0, 96, 44) },
        { "outputMode.textWidth", t.outputMode.textWidth, 72 },
        { "outputMode.valueColour", argb (t.outputMode.valueColour), 0xFFF2F4F6 },
        { "cpuUsage.face", argb (t.cpuUsage.face), 0xFF0B1013 },
        { "latency.labelColour", argb (t.latency.labelColour), 0xFFAAB2BA },
        { "sampleRate.textDisabled", argb (t.sampleRate.textDisabled), 0xFF4A535B },
        { "oversampling.chevronThickness", bits (style::oversamplingTokens().chevronThickness), bits (1.35f) },
        { "oversampling.valueColour", argb (t.oversampling.valueColour), 0xFFFFFFFF },
        { "oversampling.rowSelected", argb (t.oversampling.rowSelected), 0x33181512 },
        { "undoRedo.iconThickness", bits (style::undoRedoTokens().iconThickness), bits (1.6f) },
        { "undoRedo.iconHover", argb (t.undoRedo.iconHover), 0xFFF67F2D },
        { "abControl.separatorWidth", style::abControlTokens().separatorWidth, 14 },
        { "abControl.separatorColour", argb (t.abControl.separatorColour), 0xFF68727D },
        { "menu.descriptionFontHeight", bits (style::menuTokens().descriptionFontHeight), bits (12.5f) },
        { "menu.destructiveColour", argb (t.menu.destructiveColour), 0xFFFF4D4F },
        { "presetBrowser.rowHeight", style::presetSelectorTokens().rowHeight, 34 },
        { "presetBrowser.listBounds", rect (t.presetBrowser.listBounds), rect (238, 70, 570, 548) },
        { "presetBrowser.previewBorder", argb (t.presetBrowser.previewBorder), 0x243D4850 },
    });
}

TEST (DesignTokens, OneTableForAllCallersAndThreads)
{
    // Starts as null, so a thread that never stored its result fails the comparisons below.
    const style::DesignTokens* seen[2] = {};
    // Two threads call tokens() at the same time. When this test runs alone, one of them makes the
    // first call.
    std::thread first ([&seen] { seen[0] = &style::tokens(); });
    std::thread second ([&seen] { seen[1] = &style::tokens(); });
    // Joining both threads before reading seen makes their writes visible to this thread.
    first.join();
    second.join();

    // Both threads must see the very same object as the main thread.
    EXPECT_EQ (seen[0], &style::tokens());
    EXPECT_EQ (seen[1], &style::tokens());
    // canvas() returns the whole table, which is why the first test reads
    // style::canvas().canvas.width.
    EXPECT_EQ (&style::canvas(), &style::tokens());
    EXPECT_EQ (&style::footerBarTokens(), &style::tokens().footer);
    EXPECT_EQ (&style::presetSelectorTokens(), &style::tokens().presetBrowser);
}
