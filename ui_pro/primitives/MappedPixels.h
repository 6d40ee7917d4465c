#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarnwell::ui_pro::primitives
{

/** The pixels of a software image whose memory is mapped in, cleared, all
    at once when it is made, rather than page by page as painting first
    touches it: for a picture that is about to be painted all over, that
    costs the system about half as much. Images made on it draw, and are
    drawn, exactly like JUCE's software images. Where the memory cannot be
    mapped so, it is allocated as JUCE's own images' is. Any thread, like
    any image. */
class MappedPixels : public juce::ImagePixelData
{
public:
    MappedPixels (juce::Image::PixelFormat format, int width, int height);
    ~MappedPixels() override;

    /** A cleared image of that format and size on pixels mapped in at once. */
    static juce::Image makeImage (juce::Image::PixelFormat format, int width, int height);

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    Ptr clone() override;
    std::unique_ptr<juce::ImageType> createType() const override;
    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                               juce::Image::BitmapData::ReadWriteMode mode) override;

private:
    const int pixelStride, lineStride;
    const size_t byteCount;
    juce::uint8* pixels = nullptr;
    bool mapped = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappedPixels)
};

} // namespace quarnwell::ui_pro::primitives
