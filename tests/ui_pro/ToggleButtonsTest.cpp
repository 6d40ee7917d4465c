/*
 * Runs LinkIconButton, OnOffButton and PowerButton through shared checks by way of the kinds
 * table, which makes each one from an accent colour. paintButton draws a button with chosen hover
 * and press flags into a transparent image, and the checks compare those images or single pixels.
 * The tests cover toggling on click, showing the accent only while on, press winning over hover,
 * OnOffButton's caption, and setters that repaint only on change.
 */
#include "tests/support/ComponentImages.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/RepaintCounter.h"
#include "ui_pro/controls/LinkIconButton.h"
#include "ui_pro/controls/OnOffButton.h"
#include "ui_pro/controls/PowerButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace controls = quarnwell::ui_pro::controls;

using test_support::click;
using test_support::RepaintCounter;
using test_support::sameImages;

namespace
{
// Two clearly different accents: pictures of two buttons of one kind can differ only where the
// accent is painted.
const juce::Colour orange (0xFFF67F2Du);
const juce::Colour blue (0xFF3E87F5u);

struct Kind
{
    const char* name;
    std::function<std::unique_ptr<juce::Button> (juce::Colour)> make;
};

const Kind kinds[] = {
    { "Link", [] (juce::Colour c) { return std::make_unique<controls::LinkIconButton> (c); } },
    { "OnOff", [] (juce::Colour c) { return std::make_unique<controls::OnOffButton> (c); } },
    { "Power", [] (juce::Colour c) { return std::make_unique<controls::PowerButton> (c); } },
};

// Calls each concrete type's paintButton with the given flags. A button of any other type leaves
// the image fully transparent.
juce::Image paintButton (juce::Button& button, bool highlighted, bool down)
{
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    if (auto* link = dynamic_cast<controls::LinkIconButton*> (&button))
        link->paintButton (g, highlighted, down);
    else if (auto* onOff = dynamic_cast<controls::OnOffButton*> (&button))
        onOff->paintButton (g, highlighted, down);
    else if (auto* power = dynamic_cast<controls::PowerButton*> (&button))
        power->paintButton (g, highlighted, down);
    return image;
}

int brightness (juce::Colour c)
{
    // The sum of the three channels ranges from 0 to 765, and alpha is ignored; it is enough to
    // order washes as lighter or darker.
    return c.getRed() + c.getGreen() + c.getBlue();
}
} // namespace

TEST (ToggleButtons, ToggleOnClickAndShowTheAccentOnlyWhileOn)
{
    for (const auto& kind : kinds)
    {
        auto a = kind.make (orange);
        auto b = kind.make (blue);
        EXPECT_EQ (a->getName(), kind.name);
        EXPECT_TRUE (a->getClickingTogglesState()) << kind.name;

        for (auto* button : { a.get(), b.get() })
            button->setSize (70, 32);

        // The off-state pictures are equal for the orange and blue accents, which shows the off
        // state uses nothing from the accent.
        EXPECT_TRUE (sameImages (paintButton (*a, false, false), paintButton (*b, false, false)))
            << kind.name << ": off paints no accent, no glow";

        click (*a);
        click (*b);
        EXPECT_TRUE (a->getToggleState()) << kind.name;
        // After one click each, the two pictures must differ, because only the accent separates
        // them.
        EXPECT_FALSE (sameImages (paintButton (*a, false, false), paintButton (*b, false, false)))
            << kind.name << ": on shows the accent";
    }
}

TEST (ToggleButtons, PressWashWinsOverHoverWash)
{
    for (const auto& kind : kinds)
    {
        auto button = kind.make (orange);
        button->setSize (70, 32);
        // One pixel near the left edge, halfway down the 32-pixel height, where a wash would show.
        const auto at = [] (const juce::Image& image) { return image.getPixelAt (5, 16); };

        const auto plain = at (paintButton (*button, false, false));
        const auto hovered = at (paintButton (*button, true, false));
        const auto pressed = at (paintButton (*button, true, true));
        EXPECT_GT (brightness (hovered), brightness (plain)) << kind.name;
        EXPECT_LT (brightness (pressed), brightness (plain)) << kind.name;
        // The pressed pixel is the same with or without hover, so the press wash replaces the
        // hover wash rather than adding to it.
        EXPECT_EQ (pressed, at (paintButton (*button, false, true))) << kind.name;
    }
}

TEST (OnOffButton, ReadsOffThenOnOrItsOwnCaption)
{
    controls::OnOffButton button (orange);
    button.setSize (104, 28);
    EXPECT_EQ (button.getDisplayedText(), "OFF");

    const auto countAccentPixels = [&]
    {
        const auto image = paintButton (button, false, false);
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getRed() > 180 && c.getBlue() < 110)
                    ++n;
        return n;
    };
    EXPECT_EQ (countAccentPixels(), 0);

    click (button);
    EXPECT_EQ (button.getDisplayedText(), "ON");
    EXPECT_GT (countAccentPixels(), 10) << "the text lights up in the accent";

    // A custom caption replaces OFF and ON in both states, as the second click shows.
    button.setText ("AUTO GAIN");
    EXPECT_EQ (button.getDisplayedText(), "AUTO GAIN");
    click (button);
    EXPECT_EQ (button.getDisplayedText(), "AUTO GAIN");
}

TEST (ToggleButtons, SettersRepaintOnlyOnChange)
{
    controls::OnOffButton onOff (orange);
    controls::PowerButton power (orange);
    RepaintCounter onOffRepaints (onOff), powerRepaints (power);

    // An empty text and the accent the button was built with change nothing, so neither button
    // repaints.
    onOff.setText ({});
    power.setAccent (orange);
    EXPECT_EQ (onOffRepaints.count(), 0);
    EXPECT_EQ (powerRepaints.count(), 0);

    // Real changes repaint exactly once each, and the new accent can be read back.
    onOff.setText ("M/S");
    power.setAccent (blue);
    EXPECT_EQ (onOffRepaints.count(), 1);
    EXPECT_EQ (powerRepaints.count(), 1);
    EXPECT_EQ (power.getAccent(), blue);
}
