#include "ui_pro/primitives/MarkFootprint.h"

#include <cmath>
#include <limits>
#include <vector>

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
    const auto stripOf = [this] (float x)
    {
        const auto i = (int) std::floor ((x - (float) area.getX()) / (float) stripWidth);
        return juce::jlimit (0, (int) strips.size() - 1, i);
    };
    // The rows of the line's part that reaches into a strip: a long line
    // spans few rows in each strip it crosses.
    const auto start = a.x <= b.x ? a : b, end = a.x <= b.x ? b : a;
    const float run = end.x - start.x;
    const auto yAt = [&] (float x)
    { return run > 0.0f ? start.y + (end.y - start.y) * juce::jlimit (0.0f, 1.0f, (x - start.x) / run) : start.y; };

    const float values[] = { a.x, a.y, b.x, b.y, reach, (float) kind };
    for (int i = stripOf (left), last = stripOf (right); i <= last; ++i)
    {
        const float stripLeft = (float) (area.getX() + i * stripWidth) - reach;
        const float stripRight = stripLeft + (float) stripWidth + 2.0f * reach;
        float top = juce::jmin (a.y, b.y), bottom = juce::jmax (a.y, b.y);
        if (run > 0.0f)
        {
            const float y1 = yAt (stripLeft), y2 = yAt (stripRight);
            top = juce::jmin (y1, y2);
            bottom = juce::jmax (y1, y2);
        }
        top -= reach;
        bottom += reach;

        auto& strip = strips[(size_t) i];
        auto* layer = strip.layers.begin();
        while (layer < strip.layers.begin() + strip.count && layer->kind != kind)
            ++layer;
        if (layer == strip.layers.begin() + strip.count)
        {
            if (strip.count < layersPerStrip)
                *layer = { top, bottom, 14695981039346656037ull, kind }, ++strip.count;
            else
                layer = &strip.layers.back(); // more kinds than layers share the last
        }
        layer->top = juce::jmin (layer->top, top);
        layer->bottom = juce::jmax (layer->bottom, bottom);
        layer->hash = mix (layer->hash, values);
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

    // Layer by layer (marks of one kind), each changed strip over the rows of
    // its marks in both frames: the traces of a moving spectrum lie apart,
    // and the rows between them keep their pixels.
    std::vector<juce::Rectangle<int>> merged;
    for (int j = 0; j < layersPerStrip; ++j)
    {
        std::vector<juce::Rectangle<int>> changed;
        for (size_t i = 0; i < juce::jmin (strips.size(), before.strips.size()); ++i)
        {
            const bool inNow = j < strips[i].count, inThen = j < before.strips[i].count;
            if (! inNow && ! inThen)
                continue;
            const auto& now = strips[i].layers[(size_t) j];
            const auto& then = before.strips[i].layers[(size_t) j];
            if (inNow && inThen && now.kind == then.kind && now.hash == then.hash)
                continue;

            const float top = ! inNow ? then.top : ! inThen ? now.top : juce::jmin (now.top, then.top);
            const float bottom = ! inNow ? then.bottom : ! inThen ? now.bottom : juce::jmax (now.bottom, then.bottom);
            const int x = area.getX() + (int) i * stripWidth;
            const int y = (int) std::floor (top);
            const int height = juce::jmax ((int) std::ceil (bottom) - y, 1);
            changed.push_back ({ x, y, juce::jmin (stripWidth, area.getRight() - x), height });
        }
        joinNeighbours (changed, merged);
    }
    return joinMost (std::move (merged));
}

namespace
{
/** What painting an area costs: its pixels and, for each of its rows, the
    painter's clipping of every shape against it. */
juce::int64 paintCost (const juce::Rectangle<int>& r)
{
    return (juce::int64) r.getHeight() * (r.getWidth() + MarkFootprint::rowCostInColumns);
}
} // namespace

void MarkFootprint::joinNeighbours (const std::vector<juce::Rectangle<int>>& changed,
                                    std::vector<juce::Rectangle<int>>& areas)
{
    // Neighbouring strips make one area where that paints fewer pixels than
    // the rows it saves cost: one area over the rows of every strip (what a
    // whole moving spectrum gave) paints nearly the whole plot.
    bool first = true;
    for (const auto& strip : changed)
    {
        if (! first)
        {
            auto& last = areas.back();
            const auto both = last.getUnion (strip);
            if (paintCost (both) <= paintCost (last) + paintCost (strip))
            {
                last = both;
                continue;
            }
        }
        areas.push_back (strip);
        first = false;
    }
}

juce::RectangleList<int> MarkFootprint::joinMost (std::vector<juce::Rectangle<int>> areas)
{
    // Too many areas: join the two that cost least to join (the first such
    // pair in order), again and again. Each area keeps its cheapest partner
    // after it, so that a join looks again only at the rows it changed.
    const size_t n = areas.size();
    const auto extra = [&areas] (size_t i, size_t k)
    { return paintCost (areas[i].getUnion (areas[k])) - paintCost (areas[i]) - paintCost (areas[k]); };
    struct Partner
    {
        juce::int64 extra = std::numeric_limits<juce::int64>::max();
        size_t index = 0;
    };
    std::vector<bool> joined (n, false);
    std::vector<Partner> best (n);
    const auto findPartner = [&] (size_t i)
    {
        best[i] = {};
        for (size_t k = i + 1; k < n; ++k)
            if (! joined[k])
                if (const auto e = extra (i, k); e < best[i].extra)
                    best[i] = { e, k };
    };
    for (size_t i = 0; i < n; ++i)
        findPartner (i);

    for (size_t left = n; (int) left > maxAreas; --left)
    {
        size_t a = n;
        for (size_t i = 0; i < n; ++i)
            if (! joined[i] && (a == n || best[i].extra < best[a].extra))
                a = i;
        const size_t b = best[a].index;
        areas[a] = areas[a].getUnion (areas[b]);
        joined[b] = true;

        findPartner (a);
        for (size_t i = 0; i < a; ++i)
        {
            if (joined[i])
                continue;
            if (best[i].index == a || best[i].index == b)
                findPartner (i);
            else if (const auto e = extra (i, a); e < best[i].extra || (e == best[i].extra && a < best[i].index))
                best[i] = { e, a };
        }
        for (size_t i = a + 1; i < b; ++i)
            if (! joined[i] && best[i].index == b)
                findPartner (i);
    }

    juce::RectangleList<int> list;
    for (size_t i = 0; i < n; ++i)
        if (! joined[i])
            list.add (areas[i]);
    return list;
}

} // namespace quarnwell::ui_pro::primitives
