#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarnwell::ui_pro::style
{

/** The library's one typeface, DejaVu Sans (regular or bold), compiled into
    the module: it is made from memory on first use, so no system font is
    looked up, and every machine draws the same letters. Made once per JUCE
    session (it goes with JUCE's shutdown and is made again after); safe to
    call from any thread. Never null unless the compiled-in data is damaged. */
juce::Typeface::Ptr bundledTypeface (bool bold = false);

/** The library's fonts: the bundled typeface at a height in design units,
    without fallback to the system's fonts. */
juce::Font sansFont (float height, bool bold = false);

/** The font for values set in columns: the same bundled typeface (its
    figures all have one width), so the editor keeps one typeface. */
juce::Font monoFont (float height, bool bold = false);

/** Makes the bundled typefaces and JUCE's one-time text tables (the Unicode
    data every text layout reads) ready, so that the first text measured or
    drawn after it costs no set-up. Any thread; a call made while another
    thread prepares waits for it to finish, and later calls cost nothing. No
    other thread may draw or measure text of this library while it runs. */
void prepareText();

/** Whether prepareText has run in this JUCE session (any thread). */
bool isTextPrepared();

} // namespace quarnwell::ui_pro::style
