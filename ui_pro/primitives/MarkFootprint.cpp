#include "ui_pro/primitives/MarkFootprint.h"

#include <cmath>

namespace quarnwell::ui_pro::primitives
{

namespace
{
/** FNV-1a over the bytes of the values, continuing from hash. */
template <typename Value, size_t n>
juce::uint64 mix (juce::uint64 hash, const Value (&values)[n])
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (values);
    for (size_t i = 0; i < sizeof (values); ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}
} // namespace

void MarkFootprint::reset (juce::Rectangle<int> newArea, int newStripWidth, int newState)
{
    area = newArea;
    stripWidth = juce::jmax (1, newStripWidth);
    state = newState;
    strips.assign ((size_t) ((juce::jmax (0, area.getWidth()) + stripWidth - 1) / stripWidth), Strip {});
}

void MarkFootprint::addLine (juce::Point<float> a, juce::Point<float> b, float reach, int kind)
{
    if (strips.empty())
        return;

    const float left = juce::jmin (a.x, b.x) - reach, right = juce::jmax (a.x, b.x) + reach;
    const float top = juce::jmin (a.y, b.y) - reach, bottom = juce::jmax (a.y, b.y) + reach;
    const auto stripOf = [this] (float x)
    {
        const auto i = (int) std::floor ((x - (float) area.getX()) / (float) stripWidth);
        return juce::jlimit (0, (int) strips.size() - 1, i);
    };

    const float values[] = { a.x, a.y, b.x, b.y, reach, (float) kind };
    for (int i = stripOf (left), last = stripOf (right); i <= last; ++i)
    {
        auto& strip = strips[(size_t) i];
        strip.top = strip.empty ? top : juce::jmin (strip.top, top);
        strip.bottom = strip.empty ? bottom : juce::jmax (strip.bottom, bottom);
        strip.hash = mix (strip.empty ? 14695981039346656037ull : strip.hash, values);
        strip.empty = false;
    }
}

void MarkFootprint::addPath (const juce::Path& path, float reach, int kind)
{
    juce::Path::Iterator it (path);
    juce::Point<float> last;
    while (it.next())
    {
        const juce::Point<float> p (it.x1, it.y1);
        if (it.elementType == juce::Path::Iterator::lineTo)
            addLine (last, p, reach, kind);
        else if (it.elementType == juce::Path::Iterator::startNewSubPath)
            addLine (p, p, reach, kind);
        else
            jassert (it.elementType == juce::Path::Iterator::closePath); // traces are made of lines
        last = p;
    }
}

void MarkFootprint::addFillUnder (const juce::Path& path, juce::Point<float> baseLeft, juce::Point<float> baseRight,
                                  float reach, int kind)
{
    addPath (path, reach, kind);

    juce::Path::Iterator it (path);
    juce::Point<float> first, last;
    bool started = false;
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::closePath)
            continue;
        last = { it.x1, it.y1 };
        if (! started)
            first = last;
        started = true;
    }
    if (! started)
        return;
    addLine (last, baseRight, reach, kind);
    addLine (baseLeft, first, reach, kind);
}

bool MarkFootprint::isComparableWith (const MarkFootprint& before) const noexcept
{
    return area == before.area && stripWidth == before.stripWidth && state == before.state
           && strips.size() == before.strips.size();
}

juce::RectangleList<int> MarkFootprint::changedAreas (const MarkFootprint& before) const
{
    jassert (isComparableWith (before));

    // Changed strips no more than maxGapInArea strips apart make one area
    // over the rows of them all: a painter clips every shape it fills against
    // each area, so a few areas cost less than the rows they save.
    juce::RectangleList<int> areas;
    juce::Rectangle<float> run;
    const auto closeRun = [&]
    {
        if (run.isEmpty())
            return;
        const auto x = (int) run.getX(), right = (int) run.getRight();
        const auto y = (int) std::floor (run.getY()), bottom = (int) std::ceil (run.getBottom());
        areas.add ({ x, y, right - x, bottom - y });
        run = {};
    };

    int unchangedInRun = 0;
    for (size_t i = 0; i < juce::jmin (strips.size(), before.strips.size()); ++i)
    {
        const auto& now = strips[i];
        const auto& then = before.strips[i];
        if (now.empty == then.empty && now.hash == then.hash)
        {
            if (++unchangedInRun > maxGapInArea)
                closeRun();
            continue;
        }
        unchangedInRun = 0;

        const float top = now.empty ? then.top : then.empty ? now.top : juce::jmin (now.top, then.top);
        const float bottom = now.empty ? then.bottom : then.empty ? now.bottom : juce::jmax (now.bottom, then.bottom);
        const int x = area.getX() + (int) i * stripWidth;
        const juce::Rectangle<float> strip ((float) x, top, (float) juce::jmin (stripWidth, area.getRight() - x),
                                            juce::jmax (bottom - top, 1.0f));
        run = run.isEmpty() ? strip : run.getUnion (strip);
    }
    closeRun();
    return areas;
}

} // namespace quarnwell::ui_pro::primitives
