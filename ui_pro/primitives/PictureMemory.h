#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarnwell::ui_pro::primitives
{

/** Pixel memory for the pictures components keep of themselves. A picture
    given back (its window closed, or its size changed) is kept for the next
    picture of the same format and size: a new window builds its pictures in
    memory the process already touched, instead of fresh pages, whose first
    touch costs the kernel more than painting them. At most capBytes of
    pictures are kept, the oldest let go first; all are let go when JUCE shuts
    down. Message thread only. */
class PictureMemory
{
public:
    static constexpr size_t capBytes = 32 * 1024 * 1024;

    /** How much of a new picture its first build paints. The system hands a
        new picture's memory over page by page, each on first touch, at a
        cost per page that dwarfs painting it; memory a build paints all over
        is much cheaper to get mapped in one go. A picture built only in a
        few strips is best left to come in where it is painted. */
    enum class Coverage
    {
        parts,
        whole
    };

    /** A software image of that format and size. A kept one holds the pixels
        of its last picture unless clear is true; a new one is cleared. */
    static juce::Image take (juce::Image::PixelFormat format, int width, int height, bool clear,
                             Coverage coverage = Coverage::parts);

    /** Keeps an image (one take gave) for a later take, unless something
        else still refers to it. The handle is left null. */
    static void giveBack (juce::Image& image);

    /** How many bytes of pictures are kept now. */
    static size_t keptBytes();
};

} // namespace quarnwell::ui_pro::primitives
