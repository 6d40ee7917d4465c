// What the header's controls cost to paint and to refresh at the editor's 30 Hz
// tick, what the open menu list and the preset browser cost to paint, and what
// filtering and sorting the preset list costs as it grows.
#include "bench/GuiBenchmarkSupport.h"
#include "ui_pro/controls/ABControl.h"
#include "ui_pro/controls/EditorCommandController.h"
#include "ui_pro/controls/MenuControl.h"
#include "ui_pro/controls/PresetSelector.h"

namespace
{
namespace controls = quarnwell::ui_pro::controls;
using tamberlune::bench::paintInto;

// Builds count presets from a fixed seed, so every run gets the same list: source is 2 for keys 0,
// 3, 6 and so on and 1 otherwise, every seventh key from 0 is a favourite, and categories
// alternate Bus and Drums starting at key 0.
std::vector<controls::PresetItem> presets (int count)
{
    std::vector<controls::PresetItem> items;
    juce::Random random (7);

    for (int key = 0; key < count; ++key)
    {
        controls::PresetItem item;
        item.key = key;
        // The random numbers give names whose order has nothing to do with key order, so sorting
        // has real work to do; names can repeat.
        item.name = "Preset " + juce::String (random.nextInt (100000));
        item.source = key % 3 == 0 ? 2 : 1;
        item.favourite = key % 7 == 0;
        item.category = key % 2 == 0 ? "Bus" : "Drums";
        item.tags = { "warm", "glue" };
        items.push_back (item);
    }
    return items;
}

/** The header's command strip as the editor places it. */
struct HeaderStrip
{
    juce::Component strip;
    controls::PresetSelector selector;
    controls::UndoRedoControl undoRedo;
    controls::ABControl ab;
    controls::CopyPasteControl copyPaste;
    controls::MenuControl menu;
    controls::EditorCommandController commands;
    // slot holds the A/B selection that ab reads and writes through its callbacks; it starts at A.
    controls::ABSlot slot = controls::ABSlot::A;

    HeaderStrip()
    {
        strip.setSize (620, 48);
        // The selector is sized before placeInRow, which advances x by each component's width.
        selector.setSize (286, 32);
        tamberlune::bench::placeInRow (strip, { &selector, &undoRedo, &ab, &copyPaste, &menu }, 8, 8);
        selector.setCurrentPreset (2, 10, "Warm Console");
        // The third callback always answers true.
        ab.setCallbacks ({ [this] { return slot; }, [this] (controls::ABSlot s) { slot = s; }, [] { return true; } });
        commands.attachControls (&undoRedo, &copyPaste);
        // Each group of callbacks begins with two boolean queries: the first group answers true
        // then false, the second true and true, so the attached controls meet both answers.
        commands.setCallbacks ({ { [] { return true; }, [] { return false; }, [] {}, [] {}, {}, {} },
                                 { [] { return true; }, [] { return true; }, [] {}, [] {}, {}, {} } });
    }

    ~HeaderStrip() { strip.removeAllChildren(); }
};

void headerStripPaint (benchmark::State& state)
{
    HeaderStrip header;
    juce::Image image (juce::Image::ARGB, header.strip.getWidth(), header.strip.getHeight(), true,
                       juce::SoftwareImageType());

    for (auto _ : state)
        paintInto (header.strip, image);
}

void headerStripTick (benchmark::State& state)
{
    HeaderStrip header;

    for (auto _ : state)
    {
        // Nothing changes between ticks, so this times refreshing controls whose state already
        // matches.
        header.ab.refresh();
        header.commands.refreshControls();
        // Reading the enabled state after the refresh keeps the refresh's effect observable.
        benchmark::DoNotOptimize (header.undoRedo.isUndoEnabled());
    }
}

void menuListPaint (benchmark::State& state)
{
    juce::Component window;
    window.setSize (1672, 868);
    controls::MenuControl menu;
    window.addAndMakeVisible (menu);
    // The menu sits near the top right of a 1672x868 window, where the list opens over the window.
    menu.setTopLeftPosition (1500, 18);

    // Ten rows: row 0 is a header and the rest are actions, and even rows carry a second line, so
    // both row heights are painted.
    std::vector<controls::MenuItem> items;
    for (int i = 0; i < 10; ++i)
    {
        controls::MenuItem item;
        item.id = "row" + juce::String (i);
        item.kind = i == 0 ? controls::MenuItem::Header : controls::MenuItem::Action;
        item.label = "Menu row " + juce::String (i);
        item.description = i % 2 == 0 ? "A second line" : "";
        items.push_back (item);
    }
    menu.setItems (items);
    menu.showPopup();
    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true, juce::SoftwareImageType());

    // Opening paints the whole overlay; a hover change repaints only the panel.
    const bool panelOnly = state.range (0) != 0;
    // The list bounds are the clip for argument 1 and the pixel sampled after each paint.
    const auto panel = menu.getListBounds();

    for (auto _ : state)
    {
        // A fresh Graphics each iteration, so the clip does not accumulate.
        juce::Graphics g (image);
        if (panelOnly)
            g.reduceClipRegion (panel);
        menu.getPopup()->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (panel.getCentreX(), panel.getCentreY()));
    }

    // Closes the popup before the menu and window are destroyed.
    menu.hidePopup();
}

void presetBrowserPaint (benchmark::State& state)
{
    juce::Component window;
    window.setSize (1672, 868);
    controls::PresetSelector selector;
    window.addAndMakeVisible (selector);
    selector.setBounds (1108, 18, 286, 32);
    selector.setPresets (presets ((int) state.range (0)));
    selector.showBrowser();
    auto& browser = *selector.getBrowser();
    // The browser exists only after showBrowser, so the image is sized from it at that point.
    juce::Image image (juce::Image::ARGB, browser.getWidth(), browser.getHeight(), true, juce::SoftwareImageType());

    for (auto _ : state)
        paintInto (browser, image);

    // Closes the browser before selector and window go out of scope.
    selector.closeBrowser();
}

void presetListFilterAndSort (benchmark::State& state)
{
    controls::PresetSelector selector;
    selector.setPresets (presets ((int) state.range (0)));
    // Only some preset names contain "7", so filtering both keeps and drops rows before sorting.
    selector.setSearchText ("7");

    for (auto _ : state)
        benchmark::DoNotOptimize (selector.getVisibleKeys());

    // Counting the whole list per call makes the reported rate per preset, comparable across 10,
    // 1000 and 10000 items.
    state.SetItemsProcessed (state.iterations() * state.range (0));
}

void presetListReplace (benchmark::State& state)
{
    controls::PresetSelector selector;
    const auto items = presets ((int) state.range (0));

    for (auto _ : state)
    {
        // Replaces the list with the same items each iteration; reading the selected key
        // afterwards keeps the replacement observable.
        selector.setPresets (items);
        benchmark::DoNotOptimize (selector.getSelectedKey());
    }

    // One item per preset in the list, as in the filter benchmark.
    state.SetItemsProcessed (state.iterations() * state.range (0));
}
} // namespace

BENCHMARK (headerStripPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (headerStripTick)->Unit (benchmark::kNanosecond);
BENCHMARK (menuListPaint)->ArgName ("panelOnly")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (presetBrowserPaint)->Arg (10)->Arg (1000)->Unit (benchmark::kMicrosecond);
BENCHMARK (presetListFilterAndSort)->Arg (10)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);
BENCHMARK (presetListReplace)->Arg (10)->Arg (1000)->Unit (benchmark::kMicrosecond);
