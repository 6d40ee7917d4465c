#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace test_support
{

/** Counts the repaint requests that reach a component (its own and its children's)
    through a stand-in cached image that the component holds while the counter
    lives, and keeps the areas they ask for, in the component's coordinates.
    The component is made visible (hidden components request no repaints) and
    paints nothing meanwhile: remove the counter before painting it. */
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& c) : component (c)
    {
        component.setVisible (true);
        component.setCachedComponentImage (new CountingImage (state, component));
        reset(); // installing the image repaints once
    }

    ~RepaintCounter() { component.setCachedComponentImage (nullptr); }

    RepaintCounter (const RepaintCounter&) = delete;
    RepaintCounter& operator= (const RepaintCounter&) = delete;

    int count() const noexcept { return state->count; }
    /** Everything the requests asked for since the counter was made or reset. */
    const juce::RectangleList<int>& areas() const noexcept { return state->areas; }
    void reset() noexcept { *state = {}; }

private:
    struct State
    {
        int count = 0;
        juce::RectangleList<int> areas;
    };

    struct CountingImage : juce::CachedComponentImage
    {
        CountingImage (std::shared_ptr<State> s, juce::Component& c) : state (std::move (s)), owner (c) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            ++state->count;
            state->areas.add (area);
            return false;
        }
        void releaseResources() override {}
        std::shared_ptr<State> state;
        juce::Component& owner;
    };

    juce::Component& component;
    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace test_support
