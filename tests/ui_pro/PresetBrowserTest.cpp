/*
 * Drives the preset browser popup through a fixture that opens it over twenty entries, clicking at
 * fixed points in the popup's own coordinates. The tests cover the fifteen rows that show without
 * scrolling, the collection rows and their counts, hit testing of the action buttons, loading,
 * double-click, and closing by key or close box. They also cover tag chip widths and how the
 * details pane follows the selection. Recorded events are compared as strings, in order.
 */
#include "tests/ui_pro/HeaderTestSupport.h"
#include "tests/support/ComponentImages.h"
#include "ui_pro/controls/PresetSelector.h"

#include <gtest/gtest.h>

using namespace quarnwell::ui_pro::controls;
using test_support::clickAt;
using test_support::mouseAt;
using test_support::paintOf;

namespace
{
/** A selector in a window with its browser open over twenty entries. */
struct BrowserFixture : ::testing::Test, quarnwell::ui_pro::testing::SelectorInWindow
{
    // Keys 0..11 come from source 1 and keys 12..19 from source 2. Favourites are keys 0, 5, 10
    // and 15, recent entries are keys 0..2, even keys are Bus and odd keys are Drums.
    BrowserFixture()
    {
        std::vector<PresetItem> items;
        for (int key = 0; key < 20; ++key)
        {
            PresetItem item;
            item.key = key;
            item.name = "Preset " + juce::String (key).paddedLeft ('0', 2);
            item.source = key < 12 ? 1 : 2;
            item.favourite = key % 5 == 0;
            item.recent = key < 3;
            item.category = key % 2 == 0 ? "Bus" : "Drums";
            items.push_back (item);
        }
        selector.setPresets (items);
        // The browser is already open when each test body starts.
        selector.showBrowser();
    }

    PresetSelector::BrowserPopup& browser() { return *selector.getBrowser(); }
    void click (int x, int y) { clickAt (browser(), x, y); }
};
} // namespace

TEST_F (BrowserFixture, TableShowsFifteenRowsWithoutScrolling)
{
    // Rows are 34 units tall starting at y 104, so row 3 spans 206..239 and 211 falls inside it.
    click (400, 104 + 34 * 3 + 5);
    EXPECT_EQ (selector.getSelectedKey(), 3);
    // 104 + 34 * 14 + 33 = 613, the last unit of row 14.
    click (400, 104 + 34 * 14 + 33);
    EXPECT_EQ (selector.getSelectedKey(), 14);
    click (400, 104 + 34 * 15 + 1); // the 4 units below the fifteenth row
    EXPECT_EQ (selector.getSelectedKey(), 14);
    click (237, 120); // left of the list
    EXPECT_EQ (selector.getSelectedKey(), 14);
    // All twenty entries stay visible keys, even though only fifteen rows fit in the table.
    EXPECT_EQ (selector.getVisibleKeys().size(), 20u);
    // Selecting a row records no event; only choosing or closing does.
    EXPECT_TRUE (events.empty());
}

TEST_F (BrowserFixture, CollectionRows)
{
    // Each case names a collection row, the collection it picks and how many entries show; All
    // comes last, so the checks that follow start from every entry.
    const struct
    {
        int row, collection;
        std::size_t visible;
    } cases[] = {
        { 1, PresetSelector::Factory, 12 }, { 2, PresetSelector::User, 8 }, { 3, PresetSelector::Favorites, 4 },
        { 4, PresetSelector::Recent, 3 },   { 0, PresetSelector::All, 20 },
    };
    for (const auto& c : cases)
    {
        // Collection rows are 40 units apart starting at y 92; the click lands 10 units into the
        // row.
        click (100, 92 + 40 * c.row + 10);
        EXPECT_EQ (selector.getCollection(), c.collection) << c.row;
        EXPECT_EQ (selector.getVisibleKeys().size(), c.visible) << c.row;
        // Factory holds the twelve source 1 entries and User holds the eight source 2 entries.
        EXPECT_EQ (browser().countInCollection (c.collection), (int) c.visible) << c.row;
    }

    // Counts ignore the search text and filters; the table does not.
    selector.setSearchText ("preset 1");
    selector.setCategoryFilter ("bus");
    // Matching ignores case: "preset 1" keeps Preset 10..19, and the "bus" filter keeps the even
    // keys among them.
    EXPECT_EQ (selector.getVisibleKeys(), (std::vector<int> { 10, 12, 14, 16, 18 }));
    EXPECT_EQ (browser().countInCollection (PresetSelector::All), 20);
    EXPECT_EQ (browser().countInCollection (PresetSelector::Favorites), 4);
}

TEST_F (BrowserFixture, ActionButtons)
{
    // Points paired just inside and just outside an edge: LOAD ends before x 1020, a gap at x 925
    // separates DUPLICATE from DELETE, and EXPORT ends before y 603.
    const struct
    {
        int x, y;
        const char* action;
    } cases[] = {
        { 834, 427, "LOAD" },    { 1019, 460, "LOAD" },  { 1020, 440, "" },         { 900, 462, "" },
        { 834, 468, "SAVE AS" }, { 900, 510, "RENAME" }, { 850, 550, "DUPLICATE" }, { 925, 550, "" },
        { 930, 550, "DELETE" },  { 850, 600, "IMPORT" }, { 1000, 602, "EXPORT" },   { 1000, 603, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PresetSelector::BrowserPopup::getActionAt ({ c.x, c.y }), c.action) << c.x << ", " << c.y;

    // With empty callbacks the other buttons do nothing and leave the browser open.
    for (auto p : { juce::Point<int> (900, 480), { 900, 515 }, { 850, 550 }, { 950, 550 }, { 850, 590 }, { 950, 590 } })
        click (p.x, p.y);
    EXPECT_TRUE (events.empty());
    ASSERT_TRUE (selector.isBrowserOpen());

    click (900, 440); // LOAD chooses the selected entry and closes the browser
    // Entry 0 is chosen because it comes first in display order and so is selected when the
    // browser opens.
    EXPECT_EQ (events, (std::vector<juce::String> { "chosen 0", "closed" }));
}

TEST_F (BrowserFixture, SecondaryActionsFireTheirCallbacks)
{
    selector.onSaveAs = logger ("save as");
    selector.onRename = logger ("rename");
    selector.onDuplicate = logger ("duplicate");
    selector.onDelete = logger ("delete");
    selector.onImport = logger ("import");
    selector.onExport = logger ("export");

    for (auto p : { juce::Point<int> (900, 480), { 900, 515 }, { 850, 550 }, { 950, 550 }, { 850, 590 }, { 950, 590 } })
        click (p.x, p.y);
    EXPECT_EQ (events, (std::vector<juce::String> { "save as", "rename", "duplicate", "delete", "import", "export" }));
    EXPECT_TRUE (selector.isBrowserOpen());
}

TEST_F (BrowserFixture, LoadWithoutSelectionDoesNothing)
{
    // An empty list leaves no selection, so LOAD has nothing to choose.
    selector.setPresets ({});
    EXPECT_EQ (selector.getSelectedItem(), nullptr);
    click (900, 440);
    EXPECT_TRUE (events.empty());
    EXPECT_TRUE (selector.isBrowserOpen());
}

TEST_F (BrowserFixture, DoubleClickChoosesARow)
{
    // Row 2 spans 172..205; the double-click selects it, chooses it and destroys the popup.
    browser().mouseDoubleClick (mouseAt (browser(), 400, 104 + 34 * 2 + 10));
    EXPECT_EQ (selector.getSelectedKey(), 2);
    EXPECT_EQ (events, (std::vector<juce::String> { "chosen 2", "closed" }));
    EXPECT_EQ (selector.getBrowser(), nullptr);
}

TEST_F (BrowserFixture, CloseBoxAndEscape)
{
    const auto shiftEscape = juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0);
    // Escape with Shift held and Return are both left unhandled and keep the browser open; only
    // plain Escape closes it.
    EXPECT_FALSE (browser().keyPressed (shiftEscape));
    EXPECT_FALSE (browser().keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (selector.isBrowserOpen());
    EXPECT_TRUE (browser().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (selector.isBrowserOpen());

    selector.showBrowser();
    // The close box begins at x 1008.
    click (1007, 30); // left of the close box
    EXPECT_TRUE (selector.isBrowserOpen());
    click (1008, 20);
    EXPECT_FALSE (selector.isBrowserOpen());
    // Each way of closing, by key and by close box, records one event.
    EXPECT_EQ (events, (std::vector<juce::String> { "closed", "closed" }));
}

TEST (PresetBrowser, TagChipWidths)
{
    // Widths for a short, a medium and a long tag; an empty tag gets the same 42 as "ab".
    const struct
    {
        const char* tag;
        int width;
    } cases[] = {
        { "ab", 42 },
        { "abcdef", 60 },
        { "abcdefghijklmnopqrst", 92 },
        { "", 42 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PresetSelector::BrowserPopup::tagChipWidth (c.tag), c.width) << c.tag;
}

TEST_F (BrowserFixture, DetailsPaneFollowsTheSelection)
{
    // The preview curve is bright with an entry and faint without one.
    const auto withEntry = paintOf (browser());
    selector.setPresets ({});
    const auto withoutEntry = paintOf (browser());
    const auto curvePixel = [] (const juce::Image& image)
    {
        int brightest = 0;
        // Scans column 864 of the preview, 16 units in from the top and bottom of its 74-unit box
        // that starts at y 154, for the brightest red.
        for (int y = 154 + 16; y < 154 + 74 - 16; ++y)
            brightest = juce::jmax (brightest, (int) image.getPixelAt (834 + 30, y).getRed());
        return brightest;
    };
    // With an entry present, the curve must be more than 60 levels brighter than without one.
    EXPECT_GT (curvePixel (withEntry), curvePixel (withoutEntry) + 60);
}
