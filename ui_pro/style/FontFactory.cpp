#include "ui_pro/style/FontFactory.h"

#include "UiProFonts.h"

namespace quarnwell::ui_pro::style
{
namespace
{
juce::Font fontFrom (const juce::Typeface::Ptr& typeface, float height)
{
    return juce::Font (juce::FontOptions (typeface).withHeight (height).withFallbackEnabled (false));
}

/** Both weights, made from the compiled-in files once per JUCE session, with
    JUCE's one-time text tables made ready alongside. */
class BundledTypefaces final : private juce::DeletedAtShutdown
{
public:
    BundledTypefaces()
        : regular (juce::Typeface::createSystemTypefaceFor (UiProFonts::DejaVuSans_ttf,
                                                            (size_t) UiProFonts::DejaVuSans_ttfSize)),
          bold (juce::Typeface::createSystemTypefaceFor (UiProFonts::DejaVuSansBold_ttf,
                                                         (size_t) UiProFonts::DejaVuSansBold_ttfSize))
    {
        // Laying out one line unpacks JUCE's Unicode tables (on first use in
        // the process) and loads each weight's shaping tables.
        for (const auto& typeface : { regular, bold })
        {
            juce::GlyphArrangement line;
            line.addLineOfText (fontFrom (typeface, 12.0f), "0-9 dB %", 0.0f, 0.0f);
        }
    }

    ~BundledTypefaces() override { clearSingletonInstance(); }

    JUCE_DECLARE_SINGLETON_INLINE (BundledTypefaces, false)

    const juce::Typeface::Ptr regular, bold;
};
} // namespace

juce::Typeface::Ptr bundledTypeface (bool bold)
{
    auto* faces = BundledTypefaces::getInstance();
    return bold ? faces->bold : faces->regular;
}

bool isTextPrepared()
{
    return BundledTypefaces::getInstanceWithoutCreating() != nullptr;
}

juce::Font sansFont (float height, bool bold)
{
    return fontFrom (bundledTypeface (bold), height);
}

juce::Font monoFont (float height, bool bold)
{
    return sansFont (height, bold);
}

void prepareText()
{
    BundledTypefaces::getInstance();
}

} // namespace quarnwell::ui_pro::style
