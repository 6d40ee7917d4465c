/*
 * Builds the one table of design tokens and hands out read-only views of it. Each file-local fill
 * function writes one section. createDesignTokens runs them in turn on a value-initialised table,
 * and tokens() keeps the result in a function-local static that is built on the first call and
 * returned by reference afterwards. Every accessor below returns a reference into that same
 * static, so callers share one set of values that never changes after construction. colourFor maps
 * an accent role onto the accents section and falls back to the default accent for roles outside
 * 1..30.
 */
#include "ui_pro/style/DesignTokens.h"

namespace quarnwell::ui_pro::style
{
namespace
{
// juce::Colour reads the 32-bit value as 0xAARRGGBB. The top byte is alpha, so 0xFF... values are
// opaque and 0x33F67F2D is the accent colour at alpha 0x33.
juce::Colour argb (juce::uint32 value)
{
    return juce::Colour (value);
}

// The minimum size is about 80% of the default size in each direction: 1338 / 1672 ≈ 0.80 and 761
// / 951 ≈ 0.80.
void fillCanvas (DesignTokens::Canvas& c)
{
    c.width = 1672;
    c.height = 951;
    c.minWidth = 1338;
    c.minHeight = 761;
}

void fillPalette (DesignTokens::Palette& p)
{
    p.background = argb (0xFF0A0D0F);
    p.backgroundTop = argb (0xFF10161A);
    p.backgroundBottom = argb (0xFF050708);
    p.backgroundGlow = argb (0x0F50788C);
    p.surface = argb (0xFF101418);
    p.surfaceRaised = argb (0xFF151B20);
    p.surfaceDeep = argb (0xFF07090B);
    p.overlayBackground = argb (0xEB0C1114);
    p.popupBackground = argb (0xF20E1418);
    p.tooltipBackground = argb (0xF5121414);
    p.hoverWash = argb (0x09FFFFFF);
    p.border = argb (0xFF252D34);
    p.borderStrong = argb (0xFF3A4650);
    p.edgeLight = argb (0x40B4C8D2);
    p.accentSoft = argb (0xBFF67F2D);
    p.borderPressed = argb (0x1A646E73);
    p.shadowStrong = argb (0x73000000);
    p.shadow = argb (0x4D000000);
    p.textPrimary = argb (0xFFF2F4F6);
    p.textSecondary = argb (0xFFAAB2BA);
    p.textMuted = argb (0xFF68727D);
    p.textDisabled = argb (0xFF4A535B);
    p.textBright = argb (0xFFD9E0E6);
    p.accent = argb (0xFFF67F2D);
    p.accentActive = argb (0xFFF67F2D);
    p.accentWash = argb (0x33F67F2D);
    p.warning = argb (0xFFFFC857);
    p.danger = argb (0xFFFF4D4F);
    p.positive = argb (0xFF5BD78F);
}

// Roles are stored one-based at index role - 1, and the order of steps matters. The hue circle
// must be written first, because roles 17 to 29 are copies of roles already filled.
void fillAccents (DesignTokens::Accents& a)
{
    a.defaultAccent = argb (0xFFF67F2D);

    // The hue circle, roles 1 to 14.
    const juce::uint32 circle[] = {
        0xFFE8B51B, 0xFFB8E620, 0xFF4CD964, 0xFF22D68A, 0xFF20C7D8, 0xFF3E87F5, 0xFF7D82FF,
        0xFFB26DFF, 0xFFE674FF, 0xFFFF78C9, 0xFFFF858C, 0xFFFF7668, 0xFFFF704F, 0xFFFB783E
    };
    // The loop writes std::size (circle) entries, 14 today. The list must hold at most
    // Accents::numRoles colours, or the writes run past the std::array.
    for (size_t i = 0; i < std::size (circle); ++i)
        a.roles[i] = argb (circle[i]);

    // Turns a one-based role into its array index with no bounds check, so it is valid only for
    // 1..30.
    auto role = [&a] (int r) -> juce::Colour& { return a.roles[(size_t) (r - 1)]; };

    role (15) = a.defaultAccent;
    role (16) = a.defaultAccent;
    // Each role copies the one 16 below it: 17 ← 1, 19 (leftLaneRole) ← 3, 22 (rightLaneRole) ← 6,
    // 25 (midLaneRole) ← 9, 28 (sideLaneRole) ← 12. Role 16 (linkedLaneRole) was set to the
    // default accent just above.
    for (int r = 17; r <= 28; ++r)
        role (r) = role (r - 16);
    role (29) = role (1);
    // Role 30 (greyRole) has the same value as palette.textSecondary but is a separate literal, so
    // changing one does not change the other.
    role (30) = argb (0xFFAAB2BA);
}

void fillSpacing (DesignTokens::Spacing& s)
{
    s.hair = 4;
    s.tight = 4;
    s.small = 8;
    s.medium = 12;
    s.large = 16;
    s.extraLarge = 24;
    s.gap3 = 3;
    s.gap5 = 5;
    s.gap7 = 7;
    s.gap1 = 1;
    s.headerHeight = 68;
    s.footerHeight = 56;
    s.rowHeight = 28;
    s.toolbarHeight = 54;
}

void fillRadii (DesignTokens::Radii& r)
{
    r.large = 12;
    r.medium = 8;
    r.small = 6;
    r.control = 5;
    r.tiny = 4;
}

void fillStrokes (DesignTokens::Strokes& s)
{
    s.hairline = 1.0f;
    s.thin = 1.25f;
    s.medium = 1.5f;
}

void fillFonts (DesignTokens::Fonts& f)
{
    f.display = 22.0f;
    f.body = 12.0f;
    f.caption = 10.0f;
    f.label = 12.0f;
    f.micro = 9.0f;

    // TextStyle is brace-initialised in member order, height first and tracking second, so {
    // 19.0f, 1.8f } means height 19 with tracking 1.8.
    f.brand = { 19.0f, 1.8f };
    f.title = { 38.0f, 1.2f };
    f.subtitle = { 15.0f, 5.0f };
    f.selectorName = { 15.0f, 0.0f };
    f.abLetter = { 14.0f, 0.0f };
    f.browserHeading = { 18.0f, 0.8f };
    f.sectionHeading = { 15.0f, 0.6f };
    f.panelLabel = { 13.0f, 0.5f };
    f.largeReadout = { 20.0f, 0.0f };
    f.browserCaption = { 12.0f, 0.4f };
    f.buttonText = { 14.0f, 0.0f };
    f.browserBody = { 14.0f, 0.0f };
    f.tagText = { 14.0f, 0.4f };
    f.panelTitle = { 16.0f, 0.0f };
    f.smallCaps = { 12.0f, 0.3f };
    f.readoutValue = { 15.0f, 0.0f };
    f.versionLabel = { 14.0f, 0.0f };
}

// Several knob colours repeat palette values as separate literals, for example labelColour and
// valueColour (textPrimary), textDisabledColour (textDisabled) and fallbackAccent (accent). A
// palette change does not reach the knob unless these lines change too.
void fillKnob (DesignTokens::Knob& k)
{
    k.width = 86;
    k.height = 96;
    k.paddingX = 2;
    k.labelHeight = 16;
    k.valueHeight = 18;
    k.valueWidth = 42;
    k.labelGap = 5;
    k.valueGap = 1;
    k.compactKnobDiameter = 24;
    k.knobDiameter = 54;
    k.dragPixelsPerRange = 140;
    k.labelFontHeight = 11.0f;
    k.valueFontHeight = 13.0f;
    k.arcThickness = 3.0f;
    k.pointerThickness = 2.5f;
    k.faceInset = 6.0f;
    k.outlineThickness = 1.25f;
    k.innerRingThickness = 1.0f;
    k.faceToArcGap = 1.0f;
    k.arcInset = 0.0f;
    k.outerLineThickness = 1.0f;
    k.sheenThickness = 1.0f;
    k.sheenOffset = -0.45f;
    k.pointerOuterGap = 2.0f;
    k.pointerLengthReduction = 2.0f;
    k.labelColour = argb (0xFFF2F4F6);
    k.valueColour = argb (0xFFF2F4F6);
    k.textDisabledColour = argb (0xFF4A535B);
    k.faceTop = argb (0xFF20262B);
    k.faceBottom = argb (0xFF151A1E);
    k.faceHighlight = argb (0x10FFFFFF);
    k.faceHighlightEdge = argb (0x00FFFFFF);
    k.faceShade = argb (0x08000000);
    k.faceEdge = argb (0xFF3B444B);
    k.outline = argb (0xFF6A747B);
    k.innerRing = argb (0x80515B62);
    k.track = argb (0xFF050708);
    k.outerLine = argb (0x8C606A72);
    k.sheenTop = argb (0xBFFFF1A8);
    k.sheenBottom = argb (0x00FFF1A8);
    k.faceDisabled = argb (0xFF090C0E);
    k.tickColour = argb (0xFF8F9AA3);
    k.fallbackAccent = argb (0xFFF67F2D);
    k.highlightCentreX = 0.5f;
    k.highlightCentreY = 0.08f;
    k.highlightRadius = 0.58f;
}

// Fields with the same digit suffix form one fill set (top, mid, bottom and rim). Set 0 uses one
// colour for top, mid and bottom, and set 3 has no rim field in the struct.
void fillInsetPlate (DesignTokens::InsetPlate& p)
{
    p.contentPadding = 12;
    p.cornerRadius = 5;
    p.cornerRadiusRecessed = 4;
    p.cornerRadiusFramed = 4;
    p.dropShadowAlpha = 0.5f;
    p.topLineAlpha = 0.035f;
    p.rimAlpha = 0.52f;
    p.accentRimAlpha = 0.88f;
    p.accentFillAlpha = 0.07f;
    p.dashedRimAlpha = 0.62f;
    p.recessAlpha = 0.34f;
    p.speckleAlpha = 0.055f;
    p.smudgeAlphaA = 0.05f;
    p.smudgeAlphaB = 0.035f;
    p.sheenAlpha = 0.03f;
    p.speckleStepX = 13;
    p.speckleStepY = 11;
    p.dropShadow = argb (0xFF010203);
    p.fillTop0 = argb (0xFF14191C);
    p.fillMid0 = argb (0xFF14191C);
    p.fillBottom0 = argb (0xFF14191C);
    p.rim0 = argb (0xFF354149);
    p.speckleColour = argb (0xFF030506);
    p.smudgeColourA = argb (0xFF030607);
    p.smudgeColourB = argb (0xFF293238);
    p.sheenColour = argb (0xFF20282D);
    p.fillTop1 = argb (0xFF0B1013);
    p.fillMid1 = argb (0xFF070B0D);
    p.fillBottom1 = argb (0xFF040608);
    p.rim1 = argb (0xFF1F272E);
    p.fillTop2 = argb (0xFF11171C);
    p.fillMid2 = argb (0xFF0A0E11);
    p.fillBottom2 = argb (0xFF050708);
    p.rim2 = argb (0xFF263038);
    p.fillTop3 = argb (0xFF171B1C);
    p.fillMid3 = argb (0xFF111313);
    p.fillBottom3 = argb (0xFF080909);
    p.fillTop4 = argb (0x33151C21);
    p.fillMid4 = argb (0x660A0E11);
    p.fillBottom4 = argb (0x33050708);
    p.rim4 = argb (0xFF38414A);
}

// Rectangles are { x, y, width, height } in canvas units. Three widths here duplicate a control
// section's own width: undo/redo 78, A/B 70 and menu 38. Both places must change together. The
// menu ends at 1620 + 38 = 1658, which leaves 14 units to the canvas width of 1672.
void fillEditorLayout (DesignTokens::EditorLayout& e)
{
    e.presetSelectorBounds = { 1108, 18, 286, 32 };
    e.undoRedoBounds = { 1406, 18, 78, 32 };
    e.abControlBounds = { 1498, 18, 70, 32 };
    e.menuBounds = { 1620, 18, 38, 32 };
    e.presetNavigationBounds = { 1024, 18, 72, 32 };
    e.supportButtonBounds = { 1572, 18, 40, 32 };
    e.statusBadgeBounds = { 1086, 30, 56, 24 };
}

// The footer is centred with a 12-unit margin on each side: 12 + 1648 + 12 = 1672. Its bottom edge
// is at 883 + 56 = 939, which is also 12 above the canvas height of 951. Its height equals
// spacing.footerHeight.
void fillFooter (DesignTokens::Footer& f)
{
    f.x = 12;
    f.y = 883;
    f.width = 1648;
    f.height = 56;
    f.paddingX = 12;
    f.paddingY = 6;
    f.cornerRadius = 5;
    f.fill = argb (0xFF07090B);
    f.border = argb (0xFF252D34);
    f.topLine = argb (0xFF1B2228);
}

/** The colours shared by the footer read-outs and the output-mode read-out. */
template <typename Section>
void fillReadoutColours (Section& s)
{
    // Works for any section with these six colour members. Readout and OutputMode both use it,
    // while Oversampling sets its own colours and uses pure white for valueColour.
    s.face = argb (0xFF0B1013);
    s.faceDisabled = argb (0xFF090C0E);
    s.border = argb (0xFF252D34);
    s.labelColour = argb (0xFFAAB2BA);
    s.valueColour = argb (0xFFF2F4F6);
    s.textDisabled = argb (0xFF4A535B);
}

// Only the width differs between the three read-outs; every other field is the same for each call.
void fillReadout (DesignTokens::Readout& r, int width)
{
    r.width = width;
    r.height = 44;
    r.cornerRadius = 4;
    r.paddingX = 8;
    r.labelY = 6;
    r.valueY = 20;
    r.labelFontHeight = 11.0f;
    r.valueFontHeight = 15.0f;
    fillReadoutColours (r);
}

void fillOutputMode (DesignTokens::OutputMode& o)
{
    o.width = 174;
    o.height = 44;
    o.cornerRadius = 4;
    o.paddingX = 8;
    o.labelY = 6;
    o.valueY = 20;
    o.textWidth = 72;
    // The knob rectangle ends at 76 + 96 = 172, inside the width of 174. It starts right after the
    // 72-unit text width, and its height equals the read-out height of 44.
    o.knobBounds = { 76, 0, 96, 44 };
    o.labelFontHeight = 11.0f;
    o.valueFontHeight = 15.0f;
    fillReadoutColours (o);
}

void fillOversampling (DesignTokens::Oversampling& o)
{
    o.width = 72;
    o.height = 44;
    o.cornerRadius = 4;
    o.paddingX = 8;
    o.labelY = 6;
    o.valueY = 20;
    o.chevronWidth = 14;
    o.popupWidth = 180;
    o.rowHeight = 38;
    o.popupPadding = 8;
    o.popupGap = 8;
    o.popupCornerRadius = 8;
    o.popupMargin = 12;
    o.rowCornerRadius = 5;
    o.labelFontHeight = 11.0f;
    o.valueFontHeight = 15.0f;
    o.rowFontHeight = 14.0f;
    o.chevronThickness = 1.35f;
    o.face = argb (0xFF0B1013);
    o.faceHover = argb (0xFF11181D);
    o.faceDisabled = argb (0xFF090C0E);
    o.border = argb (0xFF252D34);
    o.borderActive = argb (0xBFF67F2D);
    o.labelColour = argb (0xFFAAB2BA);
    o.valueColour = argb (0xFFFFFFFF);
    o.textDisabled = argb (0xFF4A535B);
    o.chevronColour = argb (0xFF8F9AA3);
    o.glowColour = argb (0xFFF67F2D);
    o.popupShadowEdge = argb (0x01000000);
    o.popupBackground = argb (0xF80B1013);
    o.popupBorder = argb (0xFF2B343B);
    o.popupShadow = argb (0x66000000);
    o.rowHover = argb (0x2011181D);
    o.rowSelected = argb (0x33181512);
}

// The total width is two buttons plus the gap: 36 + 6 + 36 = 78.
void fillUndoRedo (DesignTokens::UndoRedo& u)
{
    u.width = 78;
    u.height = 32;
    u.buttonWidth = 36;
    u.buttonHeight = 32;
    u.buttonGap = 6;
    u.cornerRadius = 5;
    u.iconThickness = 1.6f;
    u.arrowHeadLength = 4.5f;
    u.arrowHeadHalfHeight = 3.5f;
    u.face = argb (0xFF0B1013);
    u.faceDisabled = argb (0xFF090C0E);
    u.faceHover = argb (0xFF11181D);
    u.facePressed = argb (0xFF181512);
    u.border = argb (0xFF252D34);
    u.iconColour = argb (0xFFAAB2BA);
    u.iconHover = argb (0xFFF67F2D);
    u.iconDisabled = argb (0xFF4A535B);
}

// The total width is two letter segments around the separator: 28 + 14 + 28 = 70.
void fillAbControl (DesignTokens::AbControl& a)
{
    a.width = 70;
    a.height = 32;
    a.segmentWidth = 28;
    a.segmentHeight = 32;
    a.separatorWidth = 14;
    a.cornerRadius = 5;
    a.underlineHeight = 2;
    a.underlineInset = 7;
    a.underlineBottom = 4;
    a.face = argb (0xFF0B1013);
    a.faceHover = argb (0xFF11181D);
    a.faceDisabled = argb (0xFF090C0E);
    a.textColour = argb (0xFFAAB2BA);
    a.textActive = argb (0xFFF2F4F6);
    a.separatorColour = argb (0xFF68727D);
    a.textDisabled = argb (0xFF4A535B);
    a.underlineColour = argb (0xFFF67F2D);
}

void fillMenu (DesignTokens::Menu& m)
{
    m.width = 38;
    m.height = 32;
    m.cornerRadius = 5;
    m.iconWidth = 16;
    m.iconBarHeight = 2;
    m.iconBarGap = 4;
    m.popupWidth = 320;
    m.popupMinHeight = 220;
    m.popupMaxHeight = 620;
    m.rowHeight = 42;
    m.headerRowHeight = 34;
    m.separatorRowHeight = 12;
    m.popupCornerRadius = 8;
    m.popupMargin = 12;
    m.popupGap = 8;
    m.popupPadding = 8;
    m.rowCornerRadius = 5;
    m.labelFontHeight = 15.0f;
    m.descriptionFontHeight = 12.5f;
    m.headerFontHeight = 12.0f;
    m.face = argb (0xFF0B1013);
    m.faceHover = argb (0xFF11181D);
    m.faceDisabled = argb (0xFF090C0E);
    m.border = argb (0xFF252D34);
    m.borderActive = argb (0xBFF67F2D);
    m.popupBackground = argb (0xF80B1013);
    m.popupBorder = argb (0xFF2B343B);
    m.popupShadow = argb (0x66000000);
    m.popupShadowEdge = argb (0x01000000);
    m.rowHover = argb (0x2011181D);
    m.separatorColour = argb (0xFF252D34);
    m.textColour = argb (0xFFF2F4F6);
    m.descriptionColour = argb (0xFF8F9AA3);
    m.headerColour = argb (0xFFF67F2D);
    m.iconColour = argb (0xFFAAB2BA);
    m.activeColour = argb (0xFFF67F2D);
    m.destructiveColour = argb (0xFFFF4D4F);
    m.textDisabled = argb (0xFF4A535B);
}

// dragColour is the accent colour at alpha 0x99, written as its own literal.
void fillResizeHandle (DesignTokens::ResizeHandle& r)
{
    r.size = 18;
    r.inset = 3;
    r.spacing = 5;
    r.thickness = 1.25f;
    r.colour = argb (0x887F8A92);
    r.hoverColour = argb (0xB09AA6AE);
    r.dragColour = argb (0x99F67F2D);
}

// The three columns sit side by side with an 8-unit gap: collections end at 230, the list runs
// from 238 to 808 and details from 816 to 1036. The status strip sits directly under the list at y
// = 70 + 548 = 618 and ends at 646, inside the height of 660.
void fillPresetBrowser (DesignTokens::PresetBrowser& b)
{
    b.width = 1052;
    b.height = 660;
    b.cornerRadius = 8;
    b.padding = 12;
    b.rowHeight = 34;
    b.filterBarBounds = { 16, 18, 984, 38 };
    b.collectionsBounds = { 0, 70, 230, 548 };
    b.listBounds = { 238, 70, 570, 548 };
    b.detailsBounds = { 816, 70, 220, 548 };
    b.statusBounds = { 238, 618, 570, 28 };
    b.previewBounds = { 834, 154, 186, 74 };
    b.previewFill = argb (0xFF07090B);
    b.previewBorder = argb (0x243D4850);
    b.highlightColour = argb (0xFFF67F2D);
}
} // namespace

DesignTokens createDesignTokens()
{
    // Value-initialising the table zeroes every number, and juce::Colour's default is transparent
    // black. Any field that a fill function leaves out reads as 0 instead of garbage. Each call
    // returns a fresh copy that is separate from the shared table.
    DesignTokens t {};
    fillCanvas (t.canvas);
    fillPalette (t.palette);
    fillAccents (t.accents);
    fillSpacing (t.spacing);
    fillRadii (t.radii);
    fillStrokes (t.strokes);
    fillFonts (t.fonts);
    fillKnob (t.knob);
    fillInsetPlate (t.insetPlate);
    fillEditorLayout (t.editorLayout);
    fillFooter (t.footer);
    // The three read-outs share one layout and differ only in width: CPU 72, latency 86, sample
    // rate 82.
    fillReadout (t.cpuUsage, 72);
    fillReadout (t.latency, 86);
    fillReadout (t.sampleRate, 82);
    fillOutputMode (t.outputMode);
    fillOversampling (t.oversampling);
    fillUndoRedo (t.undoRedo);
    fillAbControl (t.abControl);
    fillMenu (t.menu);
    fillResizeHandle (t.resizeHandle);
    fillPresetBrowser (t.presetBrowser);
    return t;
}

const DesignTokens& tokens()
{
    // C++ initialises a function-local static exactly once, even if several threads call at the
    // same time. Later calls skip construction and return the same object.
    static const DesignTokens table = createDesignTokens();
    return table;
}

// Returns the whole table, not the Canvas section, so callers must read .canvas from the result.
const DesignTokens& canvas()
{
    return tokens();
}
const DesignTokens::Palette& palette()
{
    return tokens().palette;
}

// The enum has int as its underlying type, so any int can arrive here. Indices 1 to 30 select
// roles[index - 1]; 0, negative values and anything above 30 give the default accent. For example,
// rightLaneRole (22) reads roles[21], which fillAccents copied from role 6.
juce::Colour colourFor (AccentColorRole role)
{
    const auto& accents = tokens().accents;
    const int index = static_cast<int> (role);

    if (index >= 1 && index <= DesignTokens::Accents::numRoles)
        return accents.roles[(size_t) (index - 1)];

    return accents.defaultAccent;
}

// Every accessor from here down returns a reference into the static table. The references remain
// valid until static destruction at program exit, and callers may hold them rather than copy the
// section.
const DesignTokens::Spacing& spacingTokens()
{
    return tokens().spacing;
}
const DesignTokens::Radii& radiusTokens()
{
    return tokens().radii;
}
const DesignTokens::Strokes& strokeTokens()
{
    return tokens().strokes;
}
const DesignTokens::Fonts& fontTokens()
{
    return tokens().fonts;
}
const DesignTokens::Knob& knobTokens()
{
    return tokens().knob;
}
const DesignTokens::InsetPlate& insetPlateTokens()
{
    return tokens().insetPlate;
}
const DesignTokens::EditorLayout& editorLayoutTokens()
{
    return tokens().editorLayout;
}
const DesignTokens::Footer& footerBarTokens()
{
    return tokens().footer;
}
const DesignTokens::Readout& cpuUsageTokens()
{
    return tokens().cpuUsage;
}
const DesignTokens::Readout& latencyTokens()
{
    return tokens().latency;
}
const DesignTokens::Readout& sampleRateTokens()
{
    return tokens().sampleRate;
}
const DesignTokens::OutputMode& outputModeTokens()
{
    return tokens().outputMode;
}
const DesignTokens::Oversampling& oversamplingTokens()
{
    return tokens().oversampling;
}
const DesignTokens::UndoRedo& undoRedoTokens()
{
    return tokens().undoRedo;
}
const DesignTokens::AbControl& abControlTokens()
{
    return tokens().abControl;
}
const DesignTokens::Menu& menuTokens()
{
    return tokens().menu;
}
const DesignTokens::ResizeHandle& resizeHandleTokens()
{
    return tokens().resizeHandle;
}
// Despite its name, this returns the presetBrowser section. The selector's position on the canvas
// is editorLayout.presetSelectorBounds.
const DesignTokens::PresetBrowser& presetSelectorTokens()
{
    return tokens().presetBrowser;
}

} // namespace quarnwell::ui_pro::style
