// The look of the support panel: background, header, cards, rows, the area
// behind the buttons, and the button faces and icons.
#include "ui_pro/controls/SupportDiagnosticsPanel.h"

#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

namespace quarnwell::ui_pro::controls
{

namespace
{
// dangerText matches the danger button's outline and text colours in paintButton().
const juce::Colour mutedText { 0xFF8C8D92 };
const juce::Colour valueText { 0xFFEEEEEE };
const juce::Colour cardLine { 0xFF2A2C30 };
const juce::Colour iconBoxFill { 0xFF262A30 };
const juce::Colour iconBoxLine { 0xFF353A42 };
const juce::Colour dangerText { 0xFFFF4D4F };

// Uses the same truncation as the panel's own scaled(). PanelLayout repeats resized()'s button
// arithmetic, so both files must round alike for the action area to frame the buttons.
int scaled (float n, float s)
{
    return static_cast<int> (n * s);
}

// The accent is always the linked-lane role's colour, whatever role a chart elsewhere uses.
juce::Colour accent()
{
    return style::colourFor (style::linkedLaneRole);
}

// Moves the rectangle by half a pixel and shrinks it by one, so a 1-pixel stroke lands on pixel
// centres inside r. For example, {10, 20, 100, 40} becomes {10.5, 20.5, 99, 39}. An empty size
// clamps to 0.
juce::Rectangle<float> halfUnitInside (juce::Rectangle<int> r)
{
    return { static_cast<float> (r.getX()) + 0.5f, static_cast<float> (r.getY()) + 0.5f,
             static_cast<float> (juce::jmax (r.getWidth() - 1, 0)),
             static_cast<float> (juce::jmax (r.getHeight() - 1, 0)) };
}

// Returns the text's width in whole pixels for this font.
int textWidth (const juce::Font& font, const juce::String& text)
{
    return juce::GlyphArrangement::getStringWidthInt (font, text);
}

// Negative sizes clamp to zero. Text that does not fit is cut short with an ellipsis.
void drawLeft (juce::Graphics& g, const juce::String& text, int x, int y, int w, int h)
{
    g.drawText (text, x, y, juce::jmax (w, 0), juce::jmax (h, 0), juce::Justification::centredLeft, true);
}

// The gradient spans exactly the area's own top and bottom.
void fillVertical (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom, float radius)
{
    g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
    g.fillRoundedRectangle (area, radius);
}

juce::PathStrokeType roundStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

/** Panel regions of the design space, scaled. */
struct PanelLayout
{
    juce::Rectangle<int> header, about, system, privacy, actions;

    // At scale 1 and 1672 x 941: m = 40, cardTop = 110, columnWidth = 787, actionHeight = 192,
    // actionTop = 731, privacyTop = 629 and systemHeight = 507. actionHeight repeats resized()'s
    // figures, so the area starts 14 above the first button row at 745 and ends 14 below Close.
    PanelLayout (int w, int h, float s)
    {
        const int m = scaled (40, s);
        const int columnGap = scaled (18, s);
        const int cardTop = scaled (96, s) + scaled (14, s);
        const int columnWidth = (w - 2 * m - columnGap) / 2;
        const int actionHeight =
            scaled (12, s) + 2 * scaled (14, s) + 2 * scaled (46, s) + scaled (16, s) + scaled (44, s);
        const int actionTop = h - actionHeight - scaled (18, s);
        const int privacyTop = actionTop - scaled (88, s) - scaled (14, s);
        const int systemHeight = privacyTop - scaled (12, s) - cardTop;

        header = { 0, 0, w, juce::jmax (scaled (96, s), 0) };
        // About has a fixed height, while System stretches down to 12 above the Privacy card.
        about = { m, cardTop, columnWidth, scaled (196, s) };
        system = { m + columnWidth + columnGap, cardTop, columnWidth, systemHeight };
        privacy = { m, privacyTop, w - 2 * m, scaled (88, s) };
        actions = { m, actionTop, w - 2 * m, actionHeight };
    }
};
} // namespace

// Paints card frames before their rows, because a card's fill would cover rows painted earlier.
// The buttons are child components, so they paint over all of this.
void SupportDiagnosticsPanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const float s = getScale();
    const PanelLayout layout (w, h, s);

    // The background gradient runs over the full height of the panel.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xFF15171A), 0.0f, juce::Colour (0xFF0C0D0F),
                                                       static_cast<float> (h)));
    g.fillRect (getLocalBounds());

    paintHeader (g, layout.header, s);
    paintCard (g, layout.about, "About", 0, s);
    paintCard (g, layout.system, "System", 1, s);
    paintAboutCard (g, layout.about, s);
    paintSystemCard (g, layout.system, s);
    paintCard (g, layout.privacy, "Privacy", 3, s);
    paintPrivacyCard (g, layout.privacy, s);
    paintActionArea (g, layout.actions, s);
}

void SupportDiagnosticsPanel::paintHeader (juce::Graphics& g, juce::Rectangle<int> area, float s) const
{
    const int cy = area.getY() + area.getHeight() / 2;
    const int logoSize = scaled (56, s);

    // The header draws no logo when the image failed to parse, but the text still starts where the
    // logo would end.
    if (logo != nullptr)
        logo->drawWithin (g, juce::Rectangle<int> (scaled (40, s), cy - logoSize / 2, logoSize, logoSize).toFloat(),
                          juce::RectanglePlacement::centred, 1.0f);

    const int tx = scaled (40, s) + logoSize + scaled (22, s);
    // The title height is capped at 30 before scaling.
    const auto titleFont = style::sansFont (juce::jmin (style::fontTokens().title.height, 30.0f) * s, true);
    const int ty = cy - scaled (30, s);
    const int th = scaled (30, s) + scaled (4, s);

    g.setFont (titleFont);
    g.setColour (juce::Colours::white);
    // The name is measured so the accent bar can sit 18 past its end, with the heading 18 past the
    // bar.
    const int nameWidth = textWidth (titleFont, info.pluginName);
    drawLeft (g, info.pluginName, tx, ty, nameWidth + 4, th);

    const float barX = static_cast<float> (tx + nameWidth + scaled (18, s));
    const float barWidth = static_cast<float> (juce::jmax (scaled (2, s), 1));
    g.setColour (accent());
    // The bar's height, 25.5 * s, stays fractional, unlike the truncated integer metrics around
    // it.
    g.fillRect (barX, static_cast<float> (ty + scaled (3, s)), barWidth, 25.5f * s);

    const juce::String heading ("Support / Diagnostics");
    g.setColour (juce::Colours::white);
    drawLeft (g, heading, static_cast<int> (barX + barWidth) + scaled (18, s), ty, textWidth (titleFont, heading) + 8,
              th);

    const auto subtitleFont = style::sansFont (style::fontTokens().subtitle.height * s);
    const juce::String subtitle ("SYSTEM SUMMARY & DIAGNOSTICS");
    const int subtitleWidth = textWidth (subtitleFont, subtitle);
    const int subtitleY = cy + scaled (9, s);
    const int subtitleHeight = scaled (15, s) + scaled (6, s);

    g.setFont (subtitleFont);
    g.setColour (mutedText);
    drawLeft (g, subtitle, tx, subtitleY, subtitleWidth + 8, subtitleHeight);

    // The status: "READY", or what the last save, folder or link request came to.
    const int dotX = tx + subtitleWidth + scaled (16, s);
    g.setColour (statusIsError ? dangerText : accent());
    // The dot shares the status colour: the danger colour on error, the accent otherwise.
    g.fillEllipse (static_cast<float> (dotX), static_cast<float> (cy) + 13.5f * s, 6.0f * s, 6.0f * s);

    const int statusX = dotX + scaled (14, s);
    g.setColour (statusIsError ? dangerText : mutedText);
    // The status box is at least 80 wide even if that runs past the right margin, and an over-long
    // status is cut with an ellipsis.
    drawLeft (g, statusText, statusX, subtitleY,
              juce::jmax (scaled (80, s), area.getRight() - scaled (40, s) - statusX), subtitleHeight);
}

void SupportDiagnosticsPanel::paintCard (juce::Graphics& g, juce::Rectangle<int> card, const juce::String& title,
                                         int iconKind, float s)
{
    // Draws only the frame, icon, title and separator; the rows come from paintAboutCard() and
    // paintSystemCard().
    const auto f = halfUnitInside (card);
    const float radius = 8.0f * s;
    const float x = static_cast<float> (card.getX()), y = static_cast<float> (card.getY());

    fillVertical (g, f, juce::Colour (0xFF20232A), juce::Colour (0xFF141618), radius);
    g.setColour (cardLine);
    g.drawRoundedRectangle (f, radius, 1.0f);

    // A faint highlight one pixel below the top edge, inset 12 from each side.
    g.setColour (juce::Colour (0x10FFFFFF));
    g.drawLine (f.getX() + 12.0f * s, f.getY() + 1.0f, f.getRight() - 12.0f * s, f.getY() + 1.0f, 1.0f);

    const float iconTop = y + static_cast<float> (scaled (16, s));
    // The icon box sits at (18, 16) and is 22 wide. The title starts at 40 + 10, just right of it.
    paintCardIcon (g, { x + 18.0f * s, iconTop, 22.0f * s, 22.0f * s }, iconKind, accent());

    g.setFont (style::sansFont (14.0f * s, true));
    g.setColour (accent());
    drawLeft (g, title.toUpperCase(), static_cast<int> (x + 40.0f * s) + scaled (10, s), card.getY() + scaled (16, s),
              card.getWidth() - scaled (80, s), scaled (22, s));

    // The separator lies 30 below the icon's top (46 at scale 1), above the rows that paintRows()
    // starts at 60.
    const float separatorY = iconTop + 30.0f * s;
    g.setColour (cardLine);
    g.drawLine (x + 18.0f * s, separatorY, x + static_cast<float> (card.getWidth()) - 18.0f * s, separatorY, 1.0f);
}

void SupportDiagnosticsPanel::paintCardIcon (juce::Graphics& g, juce::Rectangle<float> area, int kind,
                                             juce::Colour colour)
{
    const float x = area.getX(), y = area.getY(), b = area.getWidth();
    // k scales the 22-unit design. The 0.4 floor keeps strokes visible on tiny icons. For example,
    // the Privacy card's 18-unit icon gives k ≈ 0.82.
    const float k = juce::jmax (b / 22.0f, 0.4f);
    const float cx = x + 0.5f * b;

    // The box grows 2k past area on every side, so it paints outside the rectangle given.
    const auto box = area.expanded (2.0f * k);
    g.setColour (iconBoxFill);
    g.fillRoundedRectangle (box, 6.0f * k);
    g.setColour (iconBoxLine);
    g.drawRoundedRectangle (box, 6.0f * k, 1.0f);

    g.setColour (colour);
    const float line = 1.4f * k;

    // Any unknown kind draws only the box.
    switch (kind)
    {
        case 0: // info
            // The info icon is a ring, a dot and a stem below it.
            g.drawEllipse (area.reduced (k), line);
            g.fillEllipse (cx - k, y + 0.3f * b, 2.0f * k, 2.0f * k);
            g.fillRect (cx - k, y + 0.44f * b, 2.0f * k, 0.3f * b);
            break;

        case 1: // monitor
            g.drawRoundedRectangle (x + 0.1f * b, y + 0.2f * b, 0.8f * b, 0.5f * b, 1.5f * k, line);
            g.fillRect (cx - 0.1f * b, y + 0.7f * b, 0.2f * b, 0.1f * b);
            g.fillRect (x + 0.3f * b, y + 0.8f * b, 0.4f * b, 1.8f * k);
            break;

        case 2: // shield
        {
            // The shield is straight down the sides, with two cubic curves meeting at the bottom
            // point.
            juce::Path shield;
            shield.startNewSubPath (cx, y + 0.12f * b);
            shield.lineTo (x + 0.86f * b, y + 0.26f * b);
            shield.lineTo (x + 0.86f * b, y + 0.54f * b);
            shield.cubicTo (x + 0.86f * b, y + 0.8f * b, cx, y + 0.92f * b, cx, y + 0.92f * b);
            shield.cubicTo (cx, y + 0.92f * b, x + 0.14f * b, y + 0.8f * b, x + 0.14f * b, y + 0.54f * b);
            shield.lineTo (x + 0.14f * b, y + 0.26f * b);
            shield.closeSubPath();
            g.strokePath (shield, roundStroke (1.5f * k));
            break;
        }

        case 3: // padlock
        {
            // The padlock body is drawn as an outline; the shackle is stroked open over it, and a
            // filled dot marks the keyhole.
            g.drawRoundedRectangle (x + 0.2f * b, y + 0.42f * b, 0.6f * b, 0.42f * b, 2.0f * k, line);
            juce::Path shackle;
            shackle.startNewSubPath (x + 0.3f * b, y + 0.42f * b);
            shackle.lineTo (x + 0.3f * b, y + 0.26f * b);
            shackle.cubicTo (x + 0.3f * b, y + 0.1f * b, x + 0.7f * b, y + 0.1f * b, x + 0.7f * b, y + 0.26f * b);
            shackle.lineTo (x + 0.7f * b, y + 0.42f * b);
            g.strokePath (shackle, roundStroke (1.5f * k));
            g.fillEllipse (cx - 1.6f * k, y + 0.56f * b, 3.2f * k, 3.2f * k);
            break;
        }

        default: break;
    }
}

void SupportDiagnosticsPanel::paintInfoRow (juce::Graphics& g, int x, int y, int width, const juce::String& label,
                                            const juce::String& value, float s)
{
    // The label column is a fixed 150 wide, and the monospaced value takes the rest of the width.
    const int labelWidth = scaled (150, s);
    const int rowHeight = scaled (24, s);

    g.setFont (style::sansFont (13.5f * s));
    g.setColour (mutedText);
    drawLeft (g, label, x, y, labelWidth, rowHeight);

    g.setFont (style::monoFont (13.5f * s));
    g.setColour (valueText);
    drawLeft (g, value, x + labelWidth, y, width - labelWidth, rowHeight);
}

namespace
{
// Rows start 60 below the card's top and sit 30 apart. At scale 1, About's four rows end at 174,
// inside its 196-unit height.
template <size_t numRows>
void paintRows (juce::Graphics& g, juce::Rectangle<int> card, float s,
                const std::array<std::pair<const char*, juce::String>, numRows>& rows,
                void (*paintRow) (juce::Graphics&, int, int, int, const juce::String&, const juce::String&, float))
{
    const int x = card.getX() + scaled (22, s);
    const int width = card.getWidth() - scaled (44, s);
    int y = card.getY() + scaled (60, s);

    for (const auto& row : rows)
    {
        paintRow (g, x, y, width, row.first, row.second, s);
        y += scaled (30, s);
    }
}
} // namespace

void SupportDiagnosticsPanel::paintAboutCard (juce::Graphics& g, juce::Rectangle<int> card, float s) const
{
    const std::array<std::pair<const char*, juce::String>, 4> rows { {
        { "Plugin", info.pluginName + "  v" + info.version },
        { "Format", info.format },
        { "Architecture", info.architecture },
        { "Type", info.pluginType },
    } };
    // The static member converts to the plain function pointer that paintRows() takes.
    paintRows (g, card, s, rows, &SupportDiagnosticsPanel::paintInfoRow);
}

void SupportDiagnosticsPanel::paintSystemCard (juce::Graphics& g, juce::Rectangle<int> card, float s) const
{
    // These show the same values as the report's [System] section, with a slightly different
    // Channels format.
    const std::array<std::pair<const char*, juce::String>, 7> rows { {
        { "OS", info.osName },
        { "CPU", info.cpuName },
        { "RAM", juce::String (info.ramMb) + " MB" },
        { "Host", info.hostName.isEmpty() ? juce::String ("Standalone") : info.hostName },
        { "Sample rate", juce::String (info.sampleRate, 1) + " Hz" },
        { "Buffer", juce::String (info.bufferSize) + " samples" },
        { "Channels", info.channelLayout + "  (in: " + juce::String (info.numInputs)
                          + ", out: " + juce::String (info.numOutputs) + ")" },
    } };
    paintRows (g, card, s, rows, &SupportDiagnosticsPanel::paintInfoRow);
}

void SupportDiagnosticsPanel::paintPrivacyCard (juce::Graphics& g, juce::Rectangle<int> card, float s)
{
    const float x = static_cast<float> (card.getX()), y = static_cast<float> (card.getY());
    // The privacy box is 28 wide at (22, 52). Its icon is reduced by 5 on each side, and the text
    // starts at 22 + 44.
    const juce::Rectangle<float> box (x + static_cast<float> (scaled (22, s)),
                                      y + static_cast<float> (scaled (48, s)) + 4.0f * s, 28.0f * s, 28.0f * s);

    g.setColour (iconBoxFill);
    g.fillRoundedRectangle (box, 6.0f * s);
    g.setColour (iconBoxLine);
    g.drawRoundedRectangle (box, 6.0f * s, 1.0f);

    paintCardIcon (g, box.reduced (5.0f * s), 2, mutedText);

    g.setFont (style::sansFont (13.5f * s));
    g.setColour (valueText);
    // The notice is one 20-unit line; a narrow card cuts it with an ellipsis.
    drawLeft (g, "Diagnostics are built locally on demand. The plugin makes no automatic network requests.",
              card.getX() + scaled (22, s) + scaled (44, s), card.getY() + scaled (48, s),
              card.getWidth() - scaled (80, s), scaled (20, s));
}

void SupportDiagnosticsPanel::paintActionArea (juce::Graphics& g, juce::Rectangle<int> area, float s)
{
    // This area sits behind the button rows and is painted before the buttons, which are child
    // components.
    const auto f = halfUnitInside (area);
    const float radius = 8.0f * s;

    fillVertical (g, f, juce::Colour (0xFF181A1D), juce::Colour (0xFF0E1013), radius);
    g.setColour (cardLine);
    g.drawRoundedRectangle (f, radius, 1.0f);

    // An accent strip under the area's bottom edge spans the middle 40% of its width and is at
    // least 1 pixel thick.
    const float t = juce::jmax (2.0f * s, 1.0f);
    g.setColour (accent().withAlpha (0.35f));
    g.fillRoundedRectangle (f.getX() + 0.3f * f.getWidth(), f.getBottom() - t, 0.4f * f.getWidth(), t, s);
}

//==============================================================================
void SupportDiagnosticsPanel::IconActionButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    struct Look
    {
        juce::Colour fill, outline, text;
    };
    static const std::array<Look, 3> looks { {
        { juce::Colour (0xFF1D1F23), juce::Colour (0xFF3A3C40), juce::Colour (0xFFD2D4D7) },
        { juce::Colour (0xFFF67F2D), juce::Colour (0xFFF67F2D), juce::Colour (0xFF111213) },
        { juce::Colour (0xFF1D1F23), juce::Colour (0xFFFF4D4F), juce::Colour (0xFFFF4D4F) },
    } };
    // Out-of-range styles clamp to the nearest look: -1 draws as normal and 5 as danger.
    const auto& look = looks[static_cast<size_t> (juce::jlimit (0, 2, style))];

    const auto f = halfUnitInside (getLocalBounds());
    // k scales from the design button height of 46, with a 0.45 floor.
    const float k = juce::jmax (f.getHeight() / 46.0f, 0.45f);
    const float radius = 6.0f * k;

    // Pressed darkens and hovered brightens the fill only; the outline keeps its colour.
    g.setColour (down ? look.fill.darker (0.15f) : (highlighted ? look.fill.brighter (0.1f) : look.fill));
    g.fillRoundedRectangle (f, radius);
    g.setColour (look.outline);
    g.drawRoundedRectangle (f, radius, 1.0f);

    juce::Rectangle<float> labelArea;
    auto justification = juce::Justification::centredLeft;

    // Close has no icon and a centred label. Every other button gets an 18-unit icon at 14 and a
    // left-aligned label at 42.
    if (action == closeAction)
    {
        labelArea = { f.getX() + 14.0f * k, f.getY(), juce::jmax (f.getWidth() - 28.0f * k, 0.0f), f.getHeight() };
        justification = juce::Justification::centred;
    }
    else
    {
        paintActionIcon (g, { f.getX() + 14.0f * k, f.getY() + f.getHeight() / 2.0f - 9.0f * k, 18.0f * k, 18.0f * k },
                         action, look.text);
        labelArea = { f.getX() + 42.0f * k, f.getY(), juce::jmax (f.getWidth() - 56.0f * k, 0.0f), f.getHeight() };
    }

    g.setFont (style::sansFont (13.5f * k, true));
    g.setColour (look.text);
    g.drawText (getButtonText().toUpperCase(), labelArea.toNearestInt(), justification, false);
}

void SupportDiagnosticsPanel::paintActionIcon (juce::Graphics& g, juce::Rectangle<float> area, int actionIndex,
                                               juce::Colour colour)
{
    const float x = area.getX(), y = area.getY();
    // Using the smaller side keeps the icon square inside a non-square area.
    const float a = juce::jmin (area.getWidth(), area.getHeight());
    const float k = juce::jmax (a / 18.0f, 0.4f);
    const float cx = x + 0.5f * a;

    // P maps fractions of the icon's size to points, so (0.5, 0.5) is the centre.
    auto P = [x, y, a] (float fx, float fy) { return juce::Point<float> (x + fx * a, y + fy * a); };
    // The first point starts a sub-path and each later point extends it.
    auto polyline = [] (std::initializer_list<juce::Point<float>> points, bool closed)
    {
        juce::Path path;
        bool first = true;
        for (auto p : points)
        {
            if (first)
                path.startNewSubPath (p);
            else
                path.lineTo (p);
            first = false;
        }
        if (closed)
            path.closeSubPath();
        return path;
    };

    g.setColour (colour);
    juce::Path path;
    // Each icon is stroked at this thickness unless its case sets another.
    float thickness = 1.4f * k;

    switch (actionIndex)
    {
        case copyDiagnosticsAction: // document
            path.addRoundedRectangle (x + 0.18f * a, y + 0.12f * a, 0.58f * a, 0.72f * a, 1.5f * k);
            path.addPath (polyline ({ P (0.62f, 0.12f), P (0.76f, 0.26f) }, false));
            path.addPath (polyline ({ P (0.28f, 0.4f), P (0.66f, 0.4f) }, false));
            path.addPath (polyline ({ P (0.28f, 0.55f), P (0.66f, 0.55f) }, false));
            path.addPath (polyline ({ P (0.28f, 0.7f), P (0.56f, 0.7f) }, false));
            break;

        case saveDiagnosticsAction: // download
            thickness = 1.5f * k;
            path.addPath (polyline ({ { cx, y + 0.18f * a }, { cx, y + 0.62f * a } }, false));
            path.addPath (polyline (
                { { cx - 0.18f * a, y + 0.44f * a }, { cx, y + 0.62f * a }, { cx + 0.18f * a, y + 0.44f * a } },
                false));
            path.addPath (polyline ({ P (0.18f, 0.76f), P (0.18f, 0.86f), P (0.82f, 0.86f), P (0.82f, 0.76f) }, false));
            break;

        case contactSupportAction: // headset
            thickness = 1.6f * k;
            path.startNewSubPath (P (0.22f, 0.62f));
            path.lineTo (P (0.22f, 0.48f));
            path.cubicTo (P (0.22f, 0.2f), P (0.78f, 0.2f), P (0.78f, 0.48f));
            path.lineTo (P (0.78f, 0.62f));
            // The ear pads are filled directly; only the headband goes into the stroked path.
            g.fillRoundedRectangle (x + 0.16f * a, y + 0.56f * a, 0.16f * a, 0.24f * a, 2.0f * k);
            g.fillRoundedRectangle (x + 0.68f * a, y + 0.56f * a, 0.16f * a, 0.24f * a, 2.0f * k);
            break;

        case copyEmailAction: // envelope
            path.addRoundedRectangle (x + 0.16f * a, y + 0.26f * a, 0.68f * a, 0.48f * a, 1.5f * k);
            path.addPath (polyline ({ { x + 0.16f * a + 2.0f * k, y + 0.26f * a + 3.0f * k },
                                      { x + 0.5f * a, y + 0.5f * a + 2.0f * k },
                                      { x + 0.84f * a - 2.0f * k, y + 0.26f * a + 3.0f * k } },
                                    false));
            break;

        case resetDspAction: // warning
            thickness = 1.5f * k;
            path = polyline ({ { cx, y + 0.16f * a }, P (0.84f, 0.8f), P (0.16f, 0.8f) }, true);
            // The warning's stem and dot are filled inside the stroked triangle.
            g.fillRect (cx - 0.8f * k, y + 0.36f * a, 1.6f * k, 0.22f * a);
            g.fillEllipse (cx - 0.8f * k, y + 0.66f * a, 1.6f * k, 1.6f * k);
            break;

        case openConfigFolderAction: // folder
            path = polyline ({ P (0.16f, 0.36f), P (0.16f, 0.78f), P (0.84f, 0.78f), P (0.84f, 0.4f), P (0.52f, 0.4f),
                               P (0.44f, 0.3f), P (0.16f, 0.3f) },
                             true);
            break;

        case userManualAction: // book
            path = polyline ({ P (0.18f, 0.22f),
                               P (0.18f, 0.78f),
                               { cx, y + 0.84f * a },
                               P (0.82f, 0.78f),
                               P (0.82f, 0.22f),
                               { cx, y + 0.3f * a } },
                             true);
            path.addPath (polyline ({ { cx, y + 0.3f * a }, { cx, y + 0.84f * a } }, false));
            break;

        case quickStartAction: // rocket
            thickness = 1.3f * k;
            path.startNewSubPath (cx, y + 0.14f * a);
            path.cubicTo (P (0.3f, 0.3f), P (0.3f, 0.6f), P (0.4f, 0.68f));
            path.lineTo (P (0.6f, 0.68f));
            path.cubicTo (P (0.7f, 0.6f), P (0.7f, 0.3f), { cx, y + 0.14f * a });
            path.closeSubPath();
            path.addPath (polyline ({ P (0.4f, 0.68f), P (0.34f, 0.82f), P (0.46f, 0.78f) }, false));
            path.addPath (polyline ({ P (0.6f, 0.68f), P (0.66f, 0.82f), P (0.54f, 0.78f) }, false));
            g.fillEllipse (cx - 1.6f * k, y + 0.36f * a, 3.2f * k, 3.2f * k);
            break;

        // Returns before the stroke, so Close and any unknown action leave the area untouched.
        default: // Close and anything else: no icon
            return;
    }

    // Every icon shares one stroke with curved joins and round caps.
    g.strokePath (path, roundStroke (thickness));
}

} // namespace quarnwell::ui_pro::controls
