/*
 * Tests PresetSelector on its own for list handling, and inside a test window for clicks and the
 * browser popup. The list tests cover how entries are cleaned up, which entry stays current and
 * selected, the display text, the sort order and the filters. The fixture tests map click zones to
 * callbacks and check where the popup is placed, in the top-level component or a given host. They
 * also check how the popup fits small hosts and that choosing or destruction closes it. Events are
 * logged by name and compared in order.
 */
#include "tests/ui_pro/HeaderTestSupport.h"
#include "ui_pro/controls/PresetSelector.h"

#include <gtest/gtest.h>

using namespace quarnwell::ui_pro::controls;
using test_support::clickAt;

namespace
{
// Builds an entry with only its key, name and source set, leaving every other field for the
// selector to fill in.
PresetItem preset (int key, const char* name, int source = 1)
{
    PresetItem p;
    p.key = key;
    p.name = name;
    p.source = source;
    return p;
}
} // namespace

TEST (PresetSelector, EntriesAreNormalised)
{
    PresetSelector selector;
    PresetItem blank;
    blank.key = 0;
    // A name made only of spaces counts as blank.
    blank.name = "   ";
    // Tags are trimmed, and empty or all-space tags are dropped, leaving the single tag "warm".
    blank.tags = { "  warm  ", "", "   " };
    auto padded = preset (1, "  Tape Glue ");
    padded.category = " Bus ";
    selector.setPresets ({ blank, padded });

    // getItems keeps the entries in the order they were given.
    const auto& a = selector.getItems()[0];
    EXPECT_EQ (a.name, "Untitled");
    EXPECT_EQ (a.category, "Uncategorized");
    EXPECT_EQ (a.author, "Unknown");
    EXPECT_EQ (a.mode, "Default");
    EXPECT_EQ (a.description, "No description.");
    EXPECT_EQ (a.created, "-");
    EXPECT_EQ (a.modified, "-");
    EXPECT_EQ (a.tags, juce::StringArray ("warm"));
    EXPECT_EQ (selector.getItems()[1].name, "Tape Glue");
    EXPECT_EQ (selector.getItems()[1].category, "Bus");
}

TEST (PresetSelector, OnlyTheSmallestCurrentKeyStaysCurrentAndIsSelected)
{
    PresetSelector selector;
    auto five = preset (5, "Five");
    auto two = preset (2, "Two");
    auto twoAgain = preset (2, "Two again");
    // Three entries claim to be current, two of them with key 2.
    five.isCurrent = two.isCurrent = twoAgain.isCurrent = true;
    selector.setPresets ({ five, preset (1, "One"), two, twoAgain });

    std::vector<bool> current;
    for (const auto& item : selector.getItems())
        current.push_back (item.isCurrent);
    // Only the first entry with the smallest current key keeps the flag (key 2 at index 2); key 5
    // and the later duplicate of key 2 lose it.
    EXPECT_EQ (current, (std::vector<bool> { false, false, true, false }));
    EXPECT_EQ (selector.getSelectedKey(), 2);
}

TEST (PresetSelector, SelectionFollowsNewLists)
{
    PresetSelector selector;
    selector.setPresets ({});
    EXPECT_EQ (selector.getSelectedKey(), -1);

    selector.setPresets ({ preset (4, "Delta"), preset (3, "Charlie") });
    // Display order is by name, so Charlie (key 3) comes before Delta.
    EXPECT_EQ (selector.getSelectedKey(), 3); // first in display order

    selector.selectKey (4);
    // A selected key that is still in the new list stays selected.
    selector.setPresets ({ preset (4, "Delta"), preset (9, "Alpha") });
    EXPECT_EQ (selector.getSelectedKey(), 4); // still there

    auto current = preset (7, "Zulu");
    current.isCurrent = true;
    // When the selected key is gone and an entry is current, the current entry is selected.
    selector.setPresets ({ preset (9, "Alpha"), current });
    EXPECT_EQ (selector.getSelectedKey(), 7); // gone: the current entry

    // Negative keys are hidden, so the first visible entry by name is Bravo, key 8.
    selector.setPresets ({ preset (8, "Bravo"), preset (-3, "Hidden"), preset (6, "Echo") });
    EXPECT_EQ (selector.getSelectedKey(), 8); // gone, none current: first visible

    // Selecting a hidden key or one not in the list is ignored, and key 8 stays selected.
    for (int ignored : { -3, 42 })
    {
        selector.selectKey (ignored);
        EXPECT_EQ (selector.getSelectedKey(), 8);
    }
}

TEST (PresetSelector, DisplayText)
{
    // The index is zero-based and shown as index + 1, padded to two digits and widened to three
    // when needed. An index outside 0..count - 1, or a count of zero or less, shows "--  No
    // Preset".
    const struct
    {
        int index, count;
        const char* expected;
    } cases[] = {
        { 2, 10, "03  Warm Console" }, { 8, 10, "09  Warm Console" },     { 9, 10, "10  Warm Console" },
        { 10, 10, "--  No Preset" },   { -1, 10, "--  No Preset" },       { 0, 0, "--  No Preset" },
        { 0, -4, "--  No Preset" },    { 122, 200, "123  Warm Console" },
    };
    for (const auto& c : cases)
    {
        PresetSelector selector;
        selector.setCurrentPreset (c.index, c.count, "Warm Console");
        EXPECT_EQ (selector.getDisplayText(), c.expected) << c.index << " of " << c.count;
        // Even when given a count of -4, the stored count is never negative.
        EXPECT_GE (selector.getCount(), 0);
    }
}

TEST (PresetSelector, SortOrder)
{
    PresetSelector selector;
    // Names are compared without regard to case.
    selector.setPresets ({ preset (3, "beta"), preset (7, "Alpha"), preset (1, "alpha") });
    // "alpha" and "Alpha" tie, and key 1 comes before key 7 even though key 7 was given first.
    EXPECT_EQ (selector.getVisibleKeys(), (std::vector<int> { 1, 7, 3 }));
    selector.setSortDescending (true);
    // Descending order reverses the names but keeps the tie as it was, with key 1 before key 7.
    EXPECT_EQ (selector.getVisibleKeys(), (std::vector<int> { 3, 1, 7 }));
}

TEST (PresetSelector, Filters)
{
    auto factoryBus = preset (0, "Glue", 1);
    factoryBus.category = "Bus";
    factoryBus.author = "Quarnwell";
    factoryBus.mode = "stereo";
    auto userFavourite = preset (1, "Mine", 2);
    userFavourite.favourite = true;
    userFavourite.tags = { "drums" };
    auto recentFactory = preset (2, "Recent", 1);
    recentFactory.recent = true;
    recentFactory.category = "Vocal";
    // Key -1 is hidden, so it appears in none of the cases.
    auto hidden = preset (-1, "Hidden", 1);

    struct Case
    {
        int collection;
        const char* category;
        const char* author;
        const char* search;
        std::vector<int> keys;
    };
    // Each case sets collection, category, author and search on a fresh selector; an empty string
    // means no filter. An unknown collection such as 17 acts as All. The category is trimmed and
    // compared without case, and "aLL" clears it. Search matches the mode ("STEREO") and tags
    // ("Drum" within "drums"), and a search of only spaces is ignored.
    const Case cases[] = {
        { PresetSelector::All, "", "", "", { 0, 1, 2 } },
        { PresetSelector::Factory, "", "", "", { 0, 2 } },
        { PresetSelector::User, "", "", "", { 1 } },
        { PresetSelector::Recent, "", "", "", { 2 } },
        { PresetSelector::Favorites, "", "", "", { 1 } },
        { 17, "", "", "", { 0, 1, 2 } },
        { PresetSelector::All, "  bus ", "", "", { 0 } },
        { PresetSelector::All, "aLL", "", "", { 0, 1, 2 } },
        { PresetSelector::All, "", "quarnwell", "", { 0 } },
        { PresetSelector::All, "", "", "STEREO", { 0 } },
        { PresetSelector::All, "", "", "Drum", { 1 } },
        { PresetSelector::All, "", "", "   ", { 0, 1, 2 } },
        { PresetSelector::Factory, "vocal", "", "rec", { 2 } },
    };
    for (const auto& c : cases)
    {
        PresetSelector selector;
        selector.setPresets ({ factoryBus, userFavourite, recentFactory, hidden });
        selector.setCollection (c.collection);
        selector.setCategoryFilter (c.category);
        selector.setAuthorFilter (c.author);
        selector.setSearchText (c.search);
        EXPECT_EQ (selector.getVisibleKeys(), c.keys)
            << c.collection << " '" << c.category << "' '" << c.author << "' '" << c.search << "'";
        // The selection always names a visible entry, or none.
        EXPECT_EQ (selector.getSelectedKey(), c.keys.empty() ? -1 : c.keys.front());
    }
    EXPECT_EQ (PresetSelector::getCollectionName (PresetSelector::Favorites), "Favorites");
    // An unknown collection gets the same name as All.
    EXPECT_EQ (PresetSelector::getCollectionName (17), "All Presets");
}

namespace
{
struct SelectorFixture : ::testing::Test, quarnwell::ui_pro::testing::SelectorInWindow
{
    // Records these five callbacks by name; closing and choosing are recorded as well.
    SelectorFixture()
    {
        selector.onInit = logger ("init");
        selector.onPrevious = logger ("previous");
        selector.onNext = logger ("next");
        selector.onBrowseClicked = logger ("browse");
        selector.onBrowserOpened = logger ("opened");
    }
};
} // namespace

TEST_F (SelectorFixture, ClickZones)
{
    const struct
    {
        // All clicks are at y 16. Init covers x 0..55, the gap 56..63, Previous 64..97, the browse
        // zone 98..251 and Next 252..285.
        int x;
        std::vector<juce::String> expected;
    } cases[] = {
        { 0, { "init" } },
        { 55, { "init" } },
        { 56, {} },
        { 63, {} }, // the gap
        { 64, { "previous" } },
        { 97, { "previous" } },
        { 252, { "next" } },
        { 285, { "next" } },
        { 98, { "browse", "opened" } },
        { 251, { "closed" } },
    };
    // Order matters here: the click at 98 opens the browser, and the later click at 251 closes it.
    for (const auto& c : cases)
    {
        events.clear();
        clickAt (selector, c.x, 16);
        EXPECT_EQ (events, c.expected) << c.x;
    }
    EXPECT_FALSE (selector.isBrowserOpen());

    // Closing a browser that is already closed records nothing more.
    selector.setBrowserOpen (false);
    EXPECT_EQ (events, (std::vector<juce::String> { "closed" })); // nothing more
}

TEST_F (SelectorFixture, BrowserPlacement)
{
    selector.showBrowser();
    auto* browser = selector.getBrowser();
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getParentComponent(), &window);
    // The popup is 1052 by 660, parented to the window, and sits 8 units below the selector, which
    // is at y 18 with a height of 32.
    EXPECT_EQ (browser->getBounds(), juce::Rectangle<int> (608, 58, 1052, 660));
    EXPECT_TRUE (browser->isAlwaysOnTop());
    selector.closeBrowser();

    // The left edge is the selector's x minus 383, then clamped to a 12-unit margin: a selector at
    // 400 gives 17 and one at 0 gives 12, while a host 1075 wide is too narrow and also gets 12.
    const struct
    {
        int hostWidth, selectorX;
        int expectedX;
    } cases[] = {
        { 1672, 400, 17 }, // centred under the selector
        { 1075, 500, 12 }, // narrower than 1076
        { 3344, 2000, 1617 },
        { 1672, 0, 12 },
    };
    for (const auto& c : cases)
    {
        window.setSize (c.hostWidth, 868);
        selector.setTopLeftPosition (c.selectorX, 18);
        selector.showBrowser();
        EXPECT_EQ (selector.getBrowser()->getX(), c.expectedX) << c.hostWidth << " " << c.selectorX;
        selector.closeBrowser();
    }

    // Nested in a header: placed in the top-level component's coordinates.
    juce::Component header;
    window.addAndMakeVisible (header);
    header.setBounds (20, 30, 1600, 68);
    header.addAndMakeVisible (selector);
    // In window coordinates the selector is at x 1128, which gives 745, but the right margin of
    // 1672 - 12 - 1052 = 608 caps it; y is 30 + 18 + 32 + 8 = 88.
    selector.setTopLeftPosition (1108, 18);
    selector.showBrowser();
    EXPECT_EQ (selector.getBrowser()->getParentComponent(), &window);
    EXPECT_EQ (selector.getBrowser()->getPosition(), juce::Point<int> (608, 30 + 18 + 32 + 8));
    selector.closeBrowser();
}

TEST_F (SelectorFixture, BrowserFitsASmallHostAndOpensOnTheGivenOne)
{
    // A host smaller than the popup shows it scaled down inside its margins; the
    // popup keeps its own coordinates, so its controls stay where they were drawn.
    window.setVisible (true);
    struct Case
    {
        int hostWidth, hostHeight, selectorX;
    };
    for (const auto c :
         { Case { 836, 434, 554 }, Case { 600, 868, 300 }, Case { 1672, 500, 1108 }, Case { 1076, 730, 500 } })
    {
        SCOPED_TRACE (juce::String (c.hostWidth) + "x" + juce::String (c.hostHeight));
        window.setSize (c.hostWidth, c.hostHeight);
        selector.setTopLeftPosition (c.selectorX, 18);
        selector.showBrowser();
        auto* browser = selector.getBrowser();
        ASSERT_NE (browser, nullptr);

        const auto shown = browser->getBoundsInParent();
        // The shown bounds, after any scaling, stay 11 units inside the window and below y 58.
        EXPECT_TRUE (window.getLocalBounds().reduced (11).withTop (58).contains (shown)) << shown.toString();
        // Only the transform shrinks the popup; its own width stays 1052.
        EXPECT_EQ (browser->getWidth(), 1052);
        EXPECT_EQ (shown.getY(), 58);
        // Fitted, not shrunk further than needed: it touches a margin.
        EXPECT_TRUE (shown.getBottom() >= c.hostHeight - 13 || shown.getWidth() >= c.hostWidth - 25);

        // LOAD in the popup's own coordinates is still LOAD on screen.
        const auto load = window.getLocalPoint (browser, juce::Point<int> (900, 440));
        // Hit testing goes through the transform, so LOAD's point in the popup's own coordinates
        // still reaches the popup.
        EXPECT_EQ (window.getComponentAt (load), browser);
        selector.closeBrowser();
    }

    // Given a host, the popup opens there, in its coordinates.
    window.setSize (1672, 868);
    juce::Component canvas;
    window.addAndMakeVisible (canvas);
    canvas.setBounds (100, 50, 1400, 800);
    canvas.addAndMakeVisible (selector);
    selector.setTopLeftPosition (1000, 10);
    selector.setBrowserHost (&canvas);
    selector.showBrowser();
    EXPECT_EQ (selector.getBrowser()->getParentComponent(), &canvas);
    // In canvas coordinates the selector is at x 1000, which gives 617, capped at 1400 - 12 - 1052
    // = 336; y is 10 + 32 + 8 = 50.
    EXPECT_EQ (selector.getBrowser()->getBoundsInParent(), juce::Rectangle<int> (336, 50, 1052, 660));
    selector.closeBrowser();

    // A host that does not hold the selector is not used.
    juce::Component elsewhere;
    // elsewhere does not contain the selector, so the popup falls back to the window.
    selector.setBrowserHost (&elsewhere);
    selector.showBrowser();
    EXPECT_EQ (selector.getBrowser()->getParentComponent(), &window);
    selector.closeBrowser();
}

TEST_F (SelectorFixture, ChoosingAndDestructionCloseTheBrowser)
{
    selector.setPresets ({ preset (4, "Delta") });
    selector.showBrowser();
    // Key 99 is not in the list, so nothing is chosen and the browser stays open.
    selector.choosePreset (99);
    EXPECT_TRUE (selector.isBrowserOpen());
    selector.choosePreset (4);
    EXPECT_FALSE (selector.isBrowserOpen());
    EXPECT_EQ (selector.getBrowser(), nullptr);
    // showBrowser records browse and opened just as clicking the browse zone does.
    EXPECT_EQ (events, (std::vector<juce::String> { "browse", "opened", "chosen 4", "closed" }));

    events.clear();
    {
        PresetSelector shortLived;
        window.addAndMakeVisible (shortLived);
        shortLived.onBrowserClosed = logger ("closed");
        shortLived.showBrowser();
        // The window now holds the selector, shortLived and shortLived's popup.
        EXPECT_EQ (window.getNumChildComponents(), 3);
    }
    // Destroying a selector with an open browser fires its close callback and removes the popup
    // from the window.
    EXPECT_EQ (events, (std::vector<juce::String> { "closed" }));
    EXPECT_EQ (window.getNumChildComponents(), 1);
}

TEST (PresetSelector, TheOwnerMayDeleteTheSelectorWhileItLoadsAPreset)
{
    juce::Component window;
    window.setSize (1672, 868);
    auto selector = std::make_unique<PresetSelector>();
    window.addAndMakeVisible (*selector);
    selector->setPresets ({ preset (1, "Only") });
    selector->showBrowser();
    int chosen = -1;
    // The callback deletes the selector while the selector is still handling the LOAD click.
    selector->onPresetChosen = [&] (int key)
    {
        chosen = key;
        selector.reset();
    };

    clickAt (*selector->getBrowser(), 900, 440); // LOAD
    EXPECT_EQ (chosen, 1);
    // The popup went away along with the selector, leaving the window with no children.
    EXPECT_EQ (window.getNumChildComponents(), 0);
}
