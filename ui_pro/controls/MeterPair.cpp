/*
 * A pair of meter rows. Each row has a caption label and a SmallMeter, with a dB read-out drawn to
 * the meter's right. setLevelsAt passes one clock reading to both meters, then reads each meter's
 * resulting dB back and repaints that row's read-out only when its text changes. The read-out
 * rectangle is always derived from the meter's current bounds, so resized() moves the read-outs
 * along with the meters.
 */
#include "ui_pro/controls/MeterPair.h"

#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

namespace quarnwell::ui_pro::controls
{

MeterPair::MeterPair (juce::String captionA, juce::String captionB)
{
    // The two captions are moved into an array so the loop can index them by row.
    const juce::String captions[] = { std::move (captionA), std::move (captionB) };

    for (size_t row = 0; row < 2; ++row)
    {
        addAndMakeVisible (meters[row]);
        auto& label = captionLabels[row];
        addAndMakeVisible (label);
        label.setText (captions[row], juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, style::palette().textPrimary);
        label.setJustificationType (juce::Justification::centredLeft);
        label.setFont (style::sansFont (10.0f, true));
        label.setBorderSize (juce::BorderSize<int> (0));
        label.setInterceptsMouseClicks (false, false);
    }
    // With both flags false, neither the pair nor its children take clicks, so they fall through
    // to whatever is behind.
    setInterceptsMouseClicks (false, false);
}

MeterPair::~MeterPair() = default;

void MeterPair::setLevels (float aLinear, float bLinear)
{
    setLevelsAt (aLinear, bLinear, juce::Time::getMillisecondCounterHiRes());
}

void MeterPair::setLevelsAt (float aLinear, float bLinear, double nowMs)
{
    meters[0].setLevelAt (aLinear, nowMs);
    meters[1].setLevelAt (bLinear, nowMs);
    // The meters repaint themselves; the pair draws only the read-outs, and
    // repaints one only when its text changes.
    for (size_t row = 0; row < 2; ++row)
    {
        const float db = meters[row].getLevelDb();
        // readoutDb is stored even when the text is the same, so paint always shows the latest
        // level. A change too small to alter the text, such as -12.34 to -12.31, causes no
        // repaint.
        const bool textChanged = readoutText (db) != readoutText (readoutDb[row]);
        readoutDb[row] = db;
        if (textChanged)
            repaint (readoutArea (meters[row].getBounds()));
    }
}

void MeterPair::setColours (juce::Colour a, juce::Colour b)
{
    meters[0].setColour (a);
    meters[1].setColour (b);
}

juce::Rectangle<int> MeterPair::readoutArea (juce::Rectangle<int> meter)
{
    // 6 pixels right of the meter, 40 wide, and reaching 4 pixels above and below it.
    return { meter.getRight() + 6, meter.getY() - 4, 40, meter.getHeight() + 8 };
}

juce::String MeterPair::readoutText (float db)
{
    // Levels at or below -47.9 read "-"; any other level is shown with one decimal place.
    return db <= -47.9f ? juce::String ("-") : juce::String (db, 1);
}

void MeterPair::paint (juce::Graphics& g)
{
    g.setColour (style::palette().textSecondary);
    g.setFont (style::sansFont (9.5f));

    for (size_t row = 0; row < 2; ++row)
    {
        g.drawText (readoutText (readoutDb[row]), readoutArea (meters[row].getBounds()),
                    juce::Justification::centredLeft, true);
    }
}

void MeterPair::resized()
{
    const int innerWidth = juce::jmax (0, getWidth() - 8);
    // A 2-pixel margin at top and bottom, with the rest split into two equal rows.
    const int rowHeight = juce::jmax (0, (juce::jmax (0, getHeight()) - 4) / 2);

    for (int row = 0; row < 2; ++row)
    {
        const int rowTop = 2 + row * rowHeight;
        captionLabels[(size_t) row].setBounds (4, rowTop, 36, rowHeight);
        // For example, a 200 × 40 pair gets an 18-high row; row 0's meter sits at (46, 6), 104
        // wide and 9 high. Its read-out then spans x 156 to 196.
        meters[(size_t) row].setBounds (46, rowTop + rowHeight / 4, juce::jmax (1, innerWidth - 88),
                                        juce::jmax (1, rowHeight / 2));
    }
}

} // namespace quarnwell::ui_pro::controls
