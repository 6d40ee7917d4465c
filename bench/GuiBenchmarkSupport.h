#pragma once

// Shared pieces of the benchmarks that paint components.
#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <initializer_list>

namespace tamberlune::bench
{

/** Paints a component and its children into an image of at least its size. */
inline void paintInto (juce::Component& component, juce::Image& image)
{
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    benchmark::DoNotOptimize (image.getPixelAt (component.getWidth() / 2, component.getHeight() / 2));
}

/** Makes the components visible children of parent, left to right from (gap, top) with gap between them. */
inline void placeInRow (juce::Component& parent, std::initializer_list<juce::Component*> components, int top, int gap)
{
    int x = gap;
    for (auto* c : components)
    {
        parent.addAndMakeVisible (c);
        c->setTopLeftPosition (x, top);
        x += c->getWidth() + gap;
    }
}

} // namespace tamberlune::bench
