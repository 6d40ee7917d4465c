/*
 * Image pixel storage whose memory is mapped in and cleared all at once on Linux and BSD, and
 * allocated cleared from the heap elsewhere or when mapping fails. The constructor fixes the
 * stride and size, and the destructor frees the memory the same way it was obtained. JUCE's
 * software renderer draws on it through createLowLevelContext and reaches the bytes through
 * initialiseBitmapData.
 */
#include "ui_pro/primitives/MappedPixels.h"

#include <cstdlib>
#include <cstring>
#include <new>

#if JUCE_LINUX || JUCE_BSD
#include <sys/mman.h>
#endif

namespace quarnwell::ui_pro::primitives
{

namespace
{
int pixelStrideOf (juce::Image::PixelFormat format)
{
    // Three bytes for RGB and four for ARGB; the remaining format, single channel, takes one.
    return format == juce::Image::RGB ? 3 : (format == juce::Image::ARGB ? 4 : 1);
}
} // namespace

MappedPixels::MappedPixels (juce::Image::PixelFormat format, int w, int h)
    : juce::ImagePixelData (format, juce::jmax (1, w), juce::jmax (1, h)),
      pixelStride (pixelStrideOf (format)),
      lineStride ((pixelStride * juce::jmax (1, w) + 3) & ~3),
      byteCount (static_cast<size_t> (lineStride) * static_cast<size_t> (juce::jmax (1, h)))
{
#if JUCE_LINUX || JUCE_BSD
#if JUCE_LINUX
    // MAP_POPULATE asks Linux to fault every page in during the call. BSD gets no such flag and
    // maps lazily.
    constexpr int populate = MAP_POPULATE;
#else
    constexpr int populate = 0;
#endif
    // Anonymous memory comes cleared.
    auto* memory = mmap (nullptr, byteCount, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
    if (memory != MAP_FAILED)
    {
        pixels = static_cast<juce::uint8*> (memory);
        mapped = true;
        return;
    }
#endif
    // The fallback is calloc, which also comes zeroed; a failure is raised as bad_alloc, as new
    // would do.
    pixels = static_cast<juce::uint8*> (std::calloc (byteCount, 1));
    if (pixels == nullptr)
        throw std::bad_alloc();
}

MappedPixels::~MappedPixels()
{
#if JUCE_LINUX || JUCE_BSD
    // The release must match how the memory was obtained, which mapped records.
    if (mapped)
    {
        munmap (pixels, byteCount);
        return;
    }
#endif
    std::free (pixels);
}

juce::Image MappedPixels::makeImage (juce::Image::PixelFormat format, int width, int height)
{
    return juce::Image (new MappedPixels (format, width, height));
}

std::unique_ptr<juce::LowLevelGraphicsContext> MappedPixels::createLowLevelContext()
{
    // Drawing writes pixels, so listeners are told before the context is handed out.
    sendDataChangeMessage();
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (this));
}

juce::ImagePixelData::Ptr MappedPixels::clone()
{
    // Same format and clamped size, hence the same stride and byteCount, so one copy of the bytes
    // moves everything.
    auto* copy = new MappedPixels (pixelFormat, width, height);
    std::memcpy (copy->pixels, pixels, byteCount);
    return copy;
}

std::unique_ptr<juce::ImageType> MappedPixels::createType() const
{
    return std::make_unique<juce::SoftwareImageType>();
}

void MappedPixels::initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                                         juce::Image::BitmapData::ReadWriteMode mode)
{
    // For an ARGB image 10 wide, pixel (2, 3) is 2 * 4 + 3 * 40 = 128 bytes in, and size is what
    // remains from there.
    const auto offset = static_cast<size_t> (x) * static_cast<size_t> (pixelStride)
                        + static_cast<size_t> (y) * static_cast<size_t> (lineStride);
    bitmap.data = pixels + offset;
    bitmap.size = byteCount - offset;
    bitmap.pixelFormat = pixelFormat;
    bitmap.lineStride = lineStride;
    bitmap.pixelStride = pixelStride;

    // Only writable access counts as a change.
    if (mode != juce::Image::BitmapData::readOnly)
        sendDataChangeMessage();
}

} // namespace quarnwell::ui_pro::primitives
