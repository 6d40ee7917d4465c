// Threads: the table is built once, on whichever thread asks first (a function-local static),
// and never changes after; any thread may read it.
#pragma once

#include "ui_pro/style/AccentColorRole.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace quarnwell::ui_pro::style
{

/** The shared table of sizes, colours, font heights and per-control metrics of
    the component library: the palette, the accents and the metrics that its
    controls have in common. Built once on first use and never changed.

    Not every colour is here: some painters keep fixed shades of their own beside
    the code that draws them (panel fills, highlights and shadows, chart and meter
    details, the support panel's cards), and the editor has a few of its own.

    Lengths are design units of the 1672 x 951 design canvas, font sizes are
    font heights in the same units, colours are ARGB. Components read these
    values inside paint() and resized() on every call and keep no copies. */
struct DesignTokens
{
    struct Canvas
    {
        int width, height;
        int minWidth, minHeight;
    };

    struct Palette
    {
        juce::Colour background, backgroundTop, backgroundBottom, backgroundGlow;
        juce::Colour surface, surfaceRaised, surfaceDeep;
        juce::Colour overlayBackground, popupBackground, tooltipBackground, hoverWash;
        juce::Colour border, borderStrong, edgeLight, accentSoft, borderPressed;
        juce::Colour shadowStrong, shadow;
        juce::Colour textPrimary, textSecondary, textMuted, textDisabled, textBright;
        juce::Colour accent, accentActive, accentWash;
        juce::Colour warning, danger, positive;
    };

    struct Accents
    {
        static constexpr int numRoles = 30;

        juce::Colour defaultAccent;
        std::array<juce::Colour, numRoles> roles; // roles 1..30 at index role - 1
    };

    struct Spacing
    {
        int hair, tight, small, medium, large, extraLarge;
        int gap3, gap5, gap7, gap1;
        int headerHeight;
        int footerHeight, rowHeight, toolbarHeight;
    };

    struct Radii
    {
        int large, medium, small, control, tiny;
    };

    struct Strokes
    {
        float hairline, thin, medium;
    };

    struct TextStyle
    {
        float height;
        float tracking;
    };

    struct Fonts
    {
        float display, body, caption, label, micro;

        TextStyle brand, title, subtitle, selectorName, abLetter, browserHeading;
        TextStyle sectionHeading, panelLabel, largeReadout, browserCaption, buttonText;
        TextStyle browserBody, tagText, panelTitle, smallCaps, readoutValue, versionLabel;
    };

    struct Knob
    {
        int width, height, paddingX;
        int labelHeight, valueHeight, valueWidth, labelGap, valueGap;
        int compactKnobDiameter;
        int knobDiameter, dragPixelsPerRange;
        float labelFontHeight, valueFontHeight;
        float arcThickness, pointerThickness, faceInset, outlineThickness, innerRingThickness;
        float faceToArcGap, arcInset, outerLineThickness, sheenThickness, sheenOffset;
        float pointerOuterGap, pointerLengthReduction;
        juce::Colour labelColour, valueColour, textDisabledColour;
        juce::Colour faceTop, faceBottom, faceHighlight, faceHighlightEdge, faceShade;
        juce::Colour faceEdge;
        juce::Colour outline, innerRing, track, outerLine, sheenTop, sheenBottom, faceDisabled;
        juce::Colour tickColour, fallbackAccent;
        float highlightCentreX, highlightCentreY, highlightRadius;
    };

    struct InsetPlate
    {
        int contentPadding;
        int cornerRadius, cornerRadiusRecessed, cornerRadiusFramed;
        float dropShadowAlpha, topLineAlpha, rimAlpha, accentRimAlpha, accentFillAlpha;
        float dashedRimAlpha, recessAlpha, speckleAlpha, smudgeAlphaA, smudgeAlphaB, sheenAlpha;
        int speckleStepX, speckleStepY;
        juce::Colour dropShadow;
        juce::Colour fillTop0, fillMid0, fillBottom0, rim0;
        juce::Colour speckleColour, smudgeColourA, smudgeColourB, sheenColour;
        juce::Colour fillTop1, fillMid1, fillBottom1, rim1;
        juce::Colour fillTop2, fillMid2, fillBottom2, rim2;
        juce::Colour fillTop3, fillMid3, fillBottom3;
        juce::Colour fillTop4, fillMid4, fillBottom4, rim4;
    };

    struct EditorLayout
    {
        juce::Rectangle<int> presetSelectorBounds, undoRedoBounds, abControlBounds, menuBounds;
        juce::Rectangle<int> presetNavigationBounds, supportButtonBounds, statusBadgeBounds;
    };

    struct Footer
    {
        int x, y, width, height;
        int paddingX, paddingY, cornerRadius;
        juce::Colour fill, border, topLine;
    };

    /** One layout shared by the CPU, latency and sample-rate read-outs. */
    struct Readout
    {
        int width, height, cornerRadius, paddingX, labelY, valueY;
        float labelFontHeight, valueFontHeight;
        juce::Colour face, faceDisabled, border, labelColour, valueColour, textDisabled;
    };

    struct OutputMode
    {
        int width, height, cornerRadius, paddingX, labelY, valueY, textWidth;
        juce::Rectangle<int> knobBounds;
        float labelFontHeight, valueFontHeight;
        juce::Colour face, faceDisabled, border, labelColour, valueColour, textDisabled;
    };

    struct Oversampling
    {
        int width, height, cornerRadius, paddingX, labelY, valueY, chevronWidth;
        int popupWidth, rowHeight, popupPadding, popupGap, popupCornerRadius, popupMargin;
        int rowCornerRadius;
        float labelFontHeight, valueFontHeight, rowFontHeight, chevronThickness;
        juce::Colour face, faceHover, faceDisabled, border, borderActive;
        juce::Colour labelColour, valueColour, textDisabled, chevronColour, glowColour;
        juce::Colour popupShadowEdge, popupBackground, popupBorder, popupShadow;
        juce::Colour rowHover, rowSelected;
    };

    struct UndoRedo
    {
        int width, height, buttonWidth, buttonHeight, buttonGap, cornerRadius;
        float iconThickness, arrowHeadLength, arrowHeadHalfHeight;
        juce::Colour face, faceDisabled, faceHover, facePressed, border;
        juce::Colour iconColour, iconHover, iconDisabled;
    };

    struct AbControl
    {
        int width, height, segmentWidth, segmentHeight, separatorWidth, cornerRadius;
        int underlineHeight, underlineInset, underlineBottom;
        juce::Colour face, faceHover, faceDisabled;
        juce::Colour textColour, textActive, separatorColour, textDisabled, underlineColour;
    };

    struct Menu
    {
        int width, height, cornerRadius, iconWidth, iconBarHeight, iconBarGap;
        int popupWidth, popupMinHeight, popupMaxHeight;
        int rowHeight, headerRowHeight, separatorRowHeight;
        int popupCornerRadius, popupMargin, popupGap, popupPadding, rowCornerRadius;
        float labelFontHeight, descriptionFontHeight, headerFontHeight;
        juce::Colour face, faceHover, faceDisabled, border, borderActive;
        juce::Colour popupBackground, popupBorder, popupShadow, popupShadowEdge;
        juce::Colour rowHover, separatorColour;
        juce::Colour textColour, descriptionColour, headerColour, iconColour, activeColour;
        juce::Colour destructiveColour, textDisabled;
    };

    struct ResizeHandle
    {
        int size, inset, spacing;
        float thickness;
        juce::Colour colour, hoverColour, dragColour;
    };

    struct PresetBrowser
    {
        int width, height, cornerRadius, padding, rowHeight;
        juce::Rectangle<int> filterBarBounds, collectionsBounds, listBounds, detailsBounds;
        juce::Rectangle<int> statusBounds, previewBounds;
        juce::Colour previewFill, previewBorder, highlightColour;
    };

    Canvas canvas;
    Palette palette;
    Accents accents;
    Spacing spacing;
    Radii radii;
    Strokes strokes;
    Fonts fonts;
    Knob knob;
    InsetPlate insetPlate;
    EditorLayout editorLayout;
    Footer footer;
    Readout cpuUsage, latency, sampleRate;
    OutputMode outputMode;
    Oversampling oversampling;
    UndoRedo undoRedo;
    AbControl abControl;
    Menu menu;
    ResizeHandle resizeHandle;
    PresetBrowser presetBrowser;
};

/** Fills a fresh table with the library's values. */
DesignTokens createDesignTokens();

/** The shared table, built on the first call. */
const DesignTokens& tokens();

/** The whole table; callers read its canvas section. */
const DesignTokens& canvas();

const DesignTokens::Palette& palette();
juce::Colour colourFor (AccentColorRole role);

const DesignTokens::Spacing& spacingTokens();
const DesignTokens::Radii& radiusTokens();
const DesignTokens::Strokes& strokeTokens();
const DesignTokens::Fonts& fontTokens();
const DesignTokens::Knob& knobTokens();
const DesignTokens::InsetPlate& insetPlateTokens();
const DesignTokens::EditorLayout& editorLayoutTokens();
const DesignTokens::Footer& footerBarTokens();
const DesignTokens::Readout& cpuUsageTokens();
const DesignTokens::Readout& latencyTokens();
const DesignTokens::Readout& sampleRateTokens();
const DesignTokens::OutputMode& outputModeTokens();
const DesignTokens::Oversampling& oversamplingTokens();
const DesignTokens::UndoRedo& undoRedoTokens();
const DesignTokens::AbControl& abControlTokens();
const DesignTokens::Menu& menuTokens();
const DesignTokens::ResizeHandle& resizeHandleTokens();
const DesignTokens::PresetBrowser& presetSelectorTokens();

} // namespace quarnwell::ui_pro::style
