#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>

namespace test_support
{

/** A component and its children painted into a new transparent image of its size. */
inline juce::Image paintOf (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

/** A component and its children painted at a scale into a new transparent
    image of its scaled size, within an area (in its own units) only. */
inline juce::Image paintOfAreaAt (juce::Component& component, float scale, juce::Rectangle<int> area)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (component.getWidth()) * scale),
                       juce::roundToInt (static_cast<float> (component.getHeight()) * scale), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.reduceClipRegion (area);
    component.paintEntireComponent (g, true);
    return image;
}

/** True when both images hold the same pixels. */
inline bool sameImages (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** True when any pixel inside the rectangle is not fully transparent. */
inline bool anyPainted (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;
    return false;
}

/** True when both images agree inside the rectangle. */
inline bool sameInside (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** True when two colours differ by at most tolerance in every channel (alpha too). */
inline bool nearColour (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

/** Counts the pixels of an area whose colour is close to a colour (each of red, green
    and blue within tolerance). */
inline int countPixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 6)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (nearColour (image.getPixelAt (x, y).withAlpha (colour.getAlpha()), colour, tolerance))
                ++n;
    return n;
}

/** Counts the pixels where two images of one size differ by more than tolerance in any channel. */
inline int countDifferentPixels (const juce::Image& a, const juce::Image& b, int tolerance = 0)
{
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! nearColour (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                ++n;
    return n;
}

/** The folder a snapshot program writes into: its first argument, else the working
    directory; created when missing. */
inline juce::File snapshotFolder (int argc, char** argv)
{
    const juce::File folder (argc > 1 ? juce::String (argv[1])
                                      : juce::File::getCurrentWorkingDirectory().getFullPathName());
    folder.createDirectory();
    return folder;
}

/** Writes an image to file as PNG, replacing what was there. */
inline bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

/** Writes an image to folder/name.png. */
inline bool writeImage (const juce::Image& image, const juce::File& folder, const juce::String& name)
{
    return writePng (image, folder.getChildFile (name + ".png"));
}

/** Writes a component and its children, drawn at a scale, to folder/name.png. */
inline bool writeSnapshot (juce::Component& component, const juce::File& folder, const juce::String& name, float scale)
{
    return writeImage (component.createComponentSnapshot (component.getLocalBounds(), true, scale), folder, name);
}

/** As writeSnapshot, and prints which file it wrote or failed to write. */
inline bool writeSnapshotAndReport (juce::Component& component, const juce::File& folder, const juce::String& name,
                                    float scale)
{
    const bool ok = writeSnapshot (component, folder, name, scale);
    std::cout << (ok ? "wrote " : "FAILED ") << folder.getChildFile (name + ".png").getFullPathName() << "\n";
    return ok;
}

} // namespace test_support
