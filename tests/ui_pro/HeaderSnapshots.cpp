// Writes pictures of the header's command controls, the menu with its open list,
// the preset selector and the preset browser, for a look by eye.
// Usage: tamberlune_ui_pro_header_snapshots <output folder>
#include "tests/ui_pro/HeaderTestSupport.h"
#include "tests/support/ComponentImages.h"
#include "ui_pro/controls/ABControl.h"
#include "ui_pro/controls/CopyPasteControl.h"
#include "ui_pro/controls/MenuControl.h"
#include "ui_pro/controls/PresetSelector.h"
#include "ui_pro/controls/UndoRedoControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace controls = quarnwell::ui_pro::controls;
using test_support::writeSnapshotAndReport;

namespace
{
/** A dark backdrop that the controls are placed on. */
class Backdrop : public juce::Component
{
public:
    // Only the top-left corner is set here, so each control keeps whatever size it already has; a
    // control that needs another size must be resized after it is placed.
    void place (juce::Component& c, int x, int y)
    {
        addAndMakeVisible (c);
        c.setTopLeftPosition (x, y);
    }

    // The whole backdrop is filled with one opaque colour, so the gaps between controls in each
    // picture are solid rather than transparent.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF0A0D0Fu)); }
};

// Builds one menu row; description and url default to empty strings and every other field keeps
// MenuItem's default, so callers set flags such as checked, destructive or enabled on the returned
// copy.
controls::MenuItem menuRow (const char* id, controls::MenuItem::Kind kind, const char* label,
                            const char* description = "", const char* url = "")
{
    controls::MenuItem item;
    item.id = id;
    item.kind = kind;
    item.label = label;
    item.description = description;
    item.url = url;
    return item;
}

// Gives 18 presets keyed 0 to 17 in array order, with each flag derived from the key. For example,
// key 5 "Deep Core" gets source 1 (key below 10), favourite (5 % 4 == 1), not recent (only keys 0
// to 2), category "Vocal" (5 % 3 == 2) and mode "Mid/Side" (odd key). Only key 2, "Iron Drive", is
// current, which matches the current preset set in main.
std::vector<controls::PresetItem> samplePresets()
{
    const char* names[] = { "Warm Console", "Tape Glue",  "Iron Drive",  "Soft Knee",  "Bright Air",  "Deep Core",
                            "Crush Lo",     "Silk Top",   "Bus Weld",    "Vocal Halo", "Drum Bite",   "Init",
                            "Smear",        "Ghost Loop", "Mid Forward", "Side Bloom", "Grain Field", "Static Hiss" };
    std::vector<controls::PresetItem> items;
    int key = 0;
    for (const auto* name : names)
    {
        controls::PresetItem item;
        item.key = key;
        item.name = name;
        item.source = key < 10 ? 1 : 2;
        item.favourite = key % 4 == 1;
        item.recent = key < 3;
        item.isCurrent = key == 2;
        item.category = key % 3 == 0 ? "Bus" : (key % 3 == 1 ? "Drums" : "Vocal");
        item.author = "Quarnwell";
        item.mode = key % 2 == 0 ? "Stereo" : "Mid/Side";
        item.description = "A saturated magnetic colour with gentle memory and a little grain on the top.";
        item.tags = { "warm", "glue", "analogue-flavoured", "bus" };
        item.created = "2026-11-02";
        item.modified = "2026-12-01";
        items.push_back (item);
        ++key;
    }
    return items;
}
} // namespace

// Each block builds its own backdrop and controls, so they are destroyed before the next block
// runs. Every snapshot call comes before `&& ok`, so one failed write never skips the later ones.
// The exit code is 1 if any write failed.
int main (int argc, char** argv)
{
    // The GUI initialiser lives for the whole of main, so the components below are created and
    // destroyed while JUCE's GUI support is running.
    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = test_support::snapshotFolder (argc, argv);
    bool ok = true;

    {
        Backdrop row;
        row.setSize (700, 52);
        // Four A/B samples: default, slot B active, one with a false-returning callback shown as
        // disabled, and one given a hover below.
        controls::ABControl ab, abB, abDisabled, abHovered;
        abB.setActiveSlot (controls::ABSlot::B);
        // Only the third callback is set, to one that always returns false; the first two are left
        // empty.
        abDisabled.setCallbacks ({ {}, {}, [] { return false; } });
        controls::UndoRedoControl undoRedo, undoRedoOff;
        // The first two callbacks return true and the next two do nothing; undoRedoOff is left
        // with no callbacks at all.
        undoRedo.setCallbacks ({ [] { return true; }, [] { return true; }, [] {}, [] {}, {}, {} });
        controls::CopyPasteControl copyPaste, copyPasteOff;
        copyPaste.setCallbacks ({ {}, {}, [] {}, [] {}, {}, {} });
        // Hovered: segment B, the redo button and the paste button.
        abHovered.mouseMove (test_support::mouseAt (abHovered, 50, 10));
        // Hover is produced by calling mouseMove directly with a synthetic event, so no real
        // pointer is needed. This happens before the controls are placed on the row.
        undoRedo.mouseMove (test_support::mouseAt (undoRedo, 50, 10));
        copyPaste.mouseMove (test_support::mouseAt (copyPaste, 30, 10));
        row.place (ab, 10, 10);
        row.place (abB, 90, 10);
        row.place (abDisabled, 170, 10);
        row.place (undoRedo, 250, 10);
        row.place (undoRedoOff, 338, 10);
        row.place (copyPaste, 426, 10);
        row.place (copyPasteOff, 480, 10);
        row.place (abHovered, 540, 10);
        ok = writeSnapshotAndReport (row, folder, "header-command-controls", 3.0f) && ok;
    }

    {
        Backdrop window;
        window.setSize (560, 420);
        controls::MenuControl menu;
        // The menu sits near the top-right of the 560-wide window. The window, not the menu, is
        // written below, so the picture shows whatever the opened list draws inside the window.
        window.place (menu, 500, 12);
        auto toggle = menuRow ("tooltips", controls::MenuItem::Toggle, "Show tooltips");
        toggle.checked = true;
        auto reset = menuRow ("reset", controls::MenuItem::Action, "Reset to Init", "Loads the first program");
        reset.destructive = true;
        auto disabled = menuRow ("folder", controls::MenuItem::Action, "Open settings folder");
        disabled.enabled = false;
        // The rows are: a header and a separator with empty ids, a link, the EULA item from
        // makeEulaMenuItem, and the three customised rows (checked toggle, destructive action,
        // disabled action).
        menu.setItems ({ menuRow ("", controls::MenuItem::Header, "Help"),
                         menuRow ("manual", controls::MenuItem::Link, "User manual", "Opens in the browser",
                                  "https://example.com"),
                         controls::makeEulaMenuItem ("https://example.com/eula"),
                         menuRow ("", controls::MenuItem::Separator, ""), toggle, reset, disabled });
        menu.showPopup();
        ok = writeSnapshotAndReport (window, folder, "header-menu-open", 2.0f) && ok;
    }

    {
        Backdrop window;
        window.setSize (1672, 740);
        controls::PresetSelector selector;
        window.place (selector, 1108, 18);
        // place only moves the selector, so it is sized afterwards to 286 x 32.
        selector.setSize (286, 32);
        // Key 2 and count 18 agree with samplePresets, where key 2 is the current item among 18.
        selector.setCurrentPreset (2, 18, "Iron Drive");
        selector.setPresets (samplePresets());
        selector.selectKey (2);
        // This picture shows the selector alone, taken before the browser is opened.
        ok = writeSnapshotAndReport (selector, folder, "header-preset-selector", 3.0f) && ok;
        selector.showBrowser();
        ok = writeSnapshotAndReport (window, folder, "header-preset-browser", 1.0f) && ok;
        // The list is emptied while the browser is still open. getBrowser is then dereferenced
        // directly, so this step depends on the browser opened above still existing.
        selector.setPresets ({});
        ok = writeSnapshotAndReport (*selector.getBrowser(), folder, "header-preset-browser-empty", 1.0f) && ok;
    }

    return ok ? 0 : 1;
}
