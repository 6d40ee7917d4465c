/*
 * Pools given-back images for reuse in a process-wide singleton, created on first use, that holds
 * them in a deque with the oldest at the front and a running byte total. take removes the first
 * kept image of the same format and size, or makes a new one when none matches. giveBack keeps an
 * image only when its handle was the last reference to it. keep drops the oldest images until the
 * total is back within capBytes. At JUCE shutdown the singleton is deleted and its pointer nulled,
 * so a later call creates an empty pool.
 */
#include "ui_pro/primitives/PictureMemory.h"

#include "ui_pro/primitives/MappedPixels.h"

#include <deque>
#include <utility>

namespace quarnwell::ui_pro::primitives
{

namespace
{
// Counts lineStride times height, so any padding at the end of each row is charged to the cap too.
size_t bytesOf (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return static_cast<size_t> (data.lineStride) * static_cast<size_t> (data.height);
}

/** The pictures given back, oldest first. */
class KeptPictures : private juce::DeletedAtShutdown
{
public:
    static KeptPictures& get()
    {
        if (instance == nullptr)
            instance = new KeptPictures();
        return *instance;
    }

    ~KeptPictures() override { instance = nullptr; }

    juce::Image take (juce::Image::PixelFormat format, int width, int height)
    {
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->getFormat() == format && it->getWidth() == width && it->getHeight() == height)
            {
                auto image = std::move (*it);
                kept.erase (it);
                bytes -= bytesOf (image);
                return image;
            }
        return {};
    }

    void keep (juce::Image image)
    {
        const auto size = bytesOf (image);
        // An image bigger than the whole cap is let go at once rather than pushing every kept
        // image out.
        if (size > PictureMemory::capBytes)
            return;
        kept.push_back (std::move (image));
        bytes += size;
        // Since the new image's size is at most capBytes, eviction stops before it reaches the
        // image just pushed.
        while (bytes > PictureMemory::capBytes)
        {
            bytes -= bytesOf (kept.front());
            kept.pop_front();
        }
    }

    size_t keptBytes() const noexcept { return bytes; }

private:
    KeptPictures() = default;

    static inline KeptPictures* instance = nullptr;
    std::deque<juce::Image> kept;
    size_t bytes = 0;
};
} // namespace

juce::Image PictureMemory::take (juce::Image::PixelFormat format, int width, int height, bool clear, Coverage coverage)
{
    auto image = KeptPictures::get().take (format, width, height);
    if (image.isNull())
        return coverage == Coverage::whole ? MappedPixels::makeImage (format, width, height)
                                           : juce::Image (format, width, height, true, juce::SoftwareImageType());
    // A reused image still holds its previous picture; a caller that repaints every pixel passes
    // clear false to skip this.
    if (clear)
        image.clear (image.getBounds());
    return image;
}

void PictureMemory::giveBack (juce::Image& image)
{
    auto handle = std::exchange (image, juce::Image());
    // A count of 1 means only this local handle refers to the pixels; if anything else still held
    // them, the next take would paint over them.
    if (handle.isValid() && handle.getReferenceCount() == 1)
        KeptPictures::get().keep (std::move (handle));
}

size_t PictureMemory::keptBytes()
{
    return KeptPictures::get().keptBytes();
}

} // namespace quarnwell::ui_pro::primitives
