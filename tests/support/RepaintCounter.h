#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace test_support
{

/** Counts the repaint requests that reach a component (its own and its children's)
    through a stand-in cached image that the component holds while the counter
    lives. The component is made visible (hidden components request no repaints)
    and paints nothing meanwhile: remove the counter before painting it. */
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& c) : component (c)
    {
        component.setVisible (true);
        component.setCachedComponentImage (new CountingImage (counter));
        reset(); // installing the image repaints once
    }

    ~RepaintCounter() { component.setCachedComponentImage (nullptr); }

    RepaintCounter (const RepaintCounter&) = delete;
    RepaintCounter& operator= (const RepaintCounter&) = delete;

    int count() const noexcept { return *counter; }
    void reset() noexcept { *counter = 0; }

private:
    struct CountingImage : juce::CachedComponentImage
    {
        explicit CountingImage (std::shared_ptr<int> c) : n (std::move (c)) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            ++*n;
            return false;
        }
        bool invalidate (const juce::Rectangle<int>&) override
        {
            ++*n;
            return false;
        }
        void releaseResources() override {}
        std::shared_ptr<int> n;
    };

    juce::Component& component;
    std::shared_ptr<int> counter = std::make_shared<int> (0);
};

} // namespace test_support
