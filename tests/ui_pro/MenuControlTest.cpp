/*
 * Tests a menu button that opens a popup list over the window holding it, and reports open, close
 * and choice through callbacks. Helpers build items by kind. MenuFixture hosts the button in a
 * 1672 by 868 window and records every callback, with keepOpen deciding what onItemSelected
 * returns. The tests cover which items are selectable, label trimming, scale limits, where the
 * list sits inside the window, closing on outside clicks, choosing rows, rows below a too-tall
 * panel, closing by Escape, emptying or destruction, replacing rows during a choice, and the
 * button's colour.
 */
#include "tests/ui_pro/HeaderTestSupport.h"
#include "tests/support/ComponentImages.h"
#include "ui_pro/controls/MenuControl.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quarnwell::ui_pro::controls;
using test_support::clickAt;
using test_support::paintOf;

namespace
{
// The kind is cast from int so a test can pass a value outside the enum, as the "unknown kind"
// case does with 9.
MenuItem item (const char* id, int kind, const char* label = "Row")
{
    MenuItem m;
    m.id = id;
    m.kind = static_cast<MenuItem::Kind> (kind);
    m.label = label;
    return m;
}

// Ids run row0, row1 and so on in order, and every label is "Row".
std::vector<MenuItem> actions (int count)
{
    std::vector<MenuItem> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back (item (juce::String ("row" + juce::String (i)).toRawUTF8(), MenuItem::Action));
    return rows;
}

/** A window-sized host with the menu button in it. */
struct MenuFixture : ::testing::Test
{
    // These are declared before menu, so they are destroyed after it. The close that the menu's
    // destruction reports can still increment closed.
    int opened = 0, closed = 0; // outlive the menu, whose destruction reports a close
    std::vector<juce::String> chosen;
    // The value onItemSelected returns. True keeps the popup open after a choice, and false lets
    // it close.
    bool keepOpen = false;
    juce::Component window;
    MenuControl menu;

    MenuFixture()
    {
        window.setSize (1672, 868);
        window.addAndMakeVisible (menu);
        menu.setTopLeftPosition (1500, 18);
        menu.onOpen = [this] { ++opened; };
        menu.onClose = [this] { ++closed; };
        menu.onItemSelected = [this] (const MenuItem& m)
        {
            chosen.push_back (m.id);
            return keepOpen;
        };
    }

    /** The centre of a row of the open list, in the popup's coordinates. */
    juce::Point<int> rowCentre (int index) const
    {
        // The index must be within the rows laid out for the current list bounds.
        return menu.getRowBounds (menu.getListBounds())[(size_t) index].getCentre();
    }

    void clickPopup (juce::Point<int> p)
    {
        // A failed assertion returns only from this helper, so the calling test goes on.
        ASSERT_NE (menu.getPopup(), nullptr);
        clickAt (*menu.getPopup(), p.x, p.y);
    }
};
} // namespace

TEST (MenuItem, Selectable)
{
    auto link = item ("docs", MenuItem::Link);
    // The copy is taken before the address is set, so blankLink keeps only the whitespace address
    // set next.
    auto blankLink = link;
    blankLink.url = "   ";
    link.url = "https://example.com/manual";
    auto disabled = item ("a", MenuItem::Action);
    disabled.enabled = false;

    const struct
    {
        MenuItem m;
        bool selectable;
        const char* name;
    } cases[] = {
        { item ("a", MenuItem::Action), true, "action" },
        { item ("a", MenuItem::Plain), true, "plain" },
        { item ("a", MenuItem::Toggle), true, "toggle" },
        { link, true, "link" },
        { blankLink, false, "link without address" },
        { item (" ", MenuItem::Action), false, "blank id" },
        { disabled, false, "disabled" },
        { item ("a", MenuItem::Separator), false, "separator" },
        { item ("a", MenuItem::Header), false, "header" },
        { item ("a", 9), false, "unknown kind" },
    };
    // Actions, plain rows, toggles and links with an address are selectable. Links with a blank
    // address, blank ids, disabled items, separators, headers and unknown kinds are not.
    for (const auto& c : cases)
        EXPECT_EQ (MenuControl::isItemSelectable (c.m), c.selectable) << c.name;

    const auto eula = makeEulaMenuItem ("https://example.com/eula");
    EXPECT_EQ (eula.id, "eula");
    EXPECT_EQ (eula.kind, MenuItem::Link);
    EXPECT_EQ (eula.label, "EULA");
    EXPECT_EQ (eula.description, "View the End User License Agreement");
    EXPECT_EQ (eula.group, "Legal");
    EXPECT_TRUE (MenuControl::isItemSelectable (eula));
}

TEST (MenuControl, LabelsAreTrimmedAndUnlabelledRowsNamed)
{
    MenuControl menu;
    // A new menu is 38 by 32 at the origin. The list-placement numbers below rely on that width
    // and height.
    EXPECT_EQ (menu.getBounds(), juce::Rectangle<int> (0, 0, 38, 32));
    menu.setItems ({ item ("a", MenuItem::Action, "   "), item ("h", MenuItem::Header, ""),
                     item ("s", MenuItem::Separator, ""), item ("t", MenuItem::Toggle, "  Dark  ") });
    const auto& items = menu.getItems();
    EXPECT_EQ (items[0].label, "Untitled");
    EXPECT_EQ (items[1].label, "");
    EXPECT_EQ (items[2].label, "");
    EXPECT_EQ (items[3].label, "Dark");
}

TEST (MenuControl, Scale)
{
    const struct
    {
        float in, out;
    } cases[] = {
        { std::numeric_limits<float>::quiet_NaN(), 1.0f },
        { 10.0f, 4.0f },
        { 0.1f, 0.25f },
        { 1.0005f, 1.0f },
        { 2.0f, 2.0f },
    };
    // A fresh menu is used for each case, so no scale carries over. NaN gives 1, values are held
    // to 0.25 through 4, and 1.0005 reads as exactly 1.
    for (const auto& c : cases)
    {
        MenuControl menu;
        menu.setScale (c.in);
        EXPECT_FLOAT_EQ (menu.getScale(), c.out) << c.in;
    }
}

TEST_F (MenuFixture, ListBoundsStayInsideTheWindow)
{
    const struct
    {
        juce::Point<int> button;
        int rows;
        float scale;
        juce::Rectangle<int> expected;
        const char* name;
    } cases[] = {
        { { 1500, 18 }, 3, 1.0f, { 1218, 58, 320, 220 }, "three rows: minimum height" },
        { { 1500, 18 }, 20, 1.0f, { 1218, 58, 320, 620 }, "twenty rows: maximum height" },
        { { 1630, 18 }, 3, 1.0f, { 1340, 58, 320, 220 }, "near the right edge" },
        { { 10, 18 }, 3, 1.0f, { 12, 58, 320, 220 }, "near the left edge" },
        { { 1500, 800 }, 3, 1.0f, { 1218, 636, 320, 220 }, "near the bottom" },
        { { 1500, 18 }, 3, 2.0f, { 898, 66, 640, 440 }, "scaled list" },
    };
    // The list's right edge lines up with the button's right edge and sits 8 pixels below it, kept
    // 12 pixels inside the window. A button at 1500 ends at 1538, so a 320-wide list starts at
    // 1218 with its top at 18 + 32 + 8 = 58. At scale 2 the list is 640 wide from 898, with a
    // 16-pixel gap. Near the right edge the list is held at 1660 - 320 = 1340, and near the left
    // at 12.
    for (const auto& c : cases)
    {
        menu.setTopLeftPosition (c.button);
        menu.setItems (actions (c.rows));
        menu.setScale (c.scale);
        EXPECT_EQ (menu.getListBounds(), c.expected) << c.name;
    }

    // In a short window the panel moves up, above the button.
    window.setSize (1672, 400);
    menu.setScale (1.0f);
    menu.setTopLeftPosition (1500, 300);
    // There is no room below the button at y 300, so the list ends 12 pixels above the window
    // bottom: 400 - 12 - 220 = 168.
    EXPECT_EQ (menu.getListBounds().getY(), 400 - 12 - 220);

    // Inside a nested parent the anchor is converted to the window.
    juce::Component header;
    window.addAndMakeVisible (header);
    header.setBounds (100, 50, 600, 68);
    header.addAndMakeVisible (menu);
    menu.setTopLeftPosition (400, 18);
    window.setSize (1672, 868);
    // The button's window position is 100 + 400 = 500 across and 50 + 18 = 68 down. Its right edge
    // at 538 gives a list left edge of 538 - 320, and the top is 68 + 32 + 8 = 108.
    EXPECT_EQ (menu.getListBounds().getTopLeft(), juce::Point<int> (500 + 38 - 320, 50 + 50 + 8));
}

TEST_F (MenuFixture, OpensOverTheWholeWindowAndClosesOnClicksOutsideTheList)
{
    menu.setItems (actions (3));
    // Clicking the button opens the popup.
    clickAt (menu, 10, 10);
    ASSERT_TRUE (menu.isPopupOpen());
    auto* popup = menu.getPopup();
    ASSERT_NE (popup, nullptr);
    EXPECT_EQ (popup->getParentComponent(), &window);
    // The popup is a child of the window and covers all of it, so a click anywhere lands on it.
    EXPECT_EQ (popup->getBounds(), window.getLocalBounds());
    EXPECT_EQ (opened, 1);

    // Opening an open menu reports no second open.
    menu.setPopupOpen (true); // already open
    EXPECT_EQ (opened, 1);

    // This click lands in the list's padding, not on a row. It neither chooses nor closes.
    clickPopup (menu.getListBounds().getTopLeft() + juce::Point<int> (3, 3)); // padding
    EXPECT_TRUE (menu.isPopupOpen());

    // A click outside the list closes the popup and removes it, leaving the menu as the window's
    // only child.
    clickPopup ({ 5, 5 });
    EXPECT_FALSE (menu.isPopupOpen());
    EXPECT_EQ (menu.getPopup(), nullptr);
    EXPECT_EQ (window.getNumChildComponents(), 1);
    EXPECT_EQ (closed, 1);
    EXPECT_TRUE (chosen.empty());

    // Closing a closed menu reports no second close.
    menu.setPopupOpen (false); // already closed
    EXPECT_EQ (closed, 1);
}

TEST_F (MenuFixture, ChoosingARow)
{
    auto blankLink = item ("site", MenuItem::Link, "Web site");
    auto rows = std::vector<MenuItem> { item ("h", MenuItem::Header, "Help"), item ("s", MenuItem::Separator),
                                        blankLink, item ("toggle", MenuItem::Toggle, "Tooltips"),
                                        item ("reset", MenuItem::Action, "Reset") };
    menu.setItems (rows);
    menu.showPopup();

    // The header, the separator and the link without an address are inert. Clicking them chooses
    // nothing and leaves the list open.
    for (int inert : { 0, 1, 2 })
        clickPopup (rowCentre (inert));
    EXPECT_TRUE (chosen.empty());
    EXPECT_TRUE (menu.isPopupOpen());

    keepOpen = true;
    // With keepOpen true the handler's result keeps the list open after a choice.
    clickPopup (rowCentre (3));
    EXPECT_EQ (chosen, (std::vector<juce::String> { "toggle" }));
    EXPECT_TRUE (menu.isPopupOpen());

    keepOpen = false;
    clickPopup (rowCentre (4));
    EXPECT_EQ (chosen.back(), "reset");
    EXPECT_FALSE (menu.isPopupOpen());
    EXPECT_EQ (closed, 1);

    // Choosing by id or index also works with the popup closed. It fails for an unknown id, an
    // index out of range, or when no handler is set, even for the valid index 4.
    EXPECT_TRUE (menu.selectItemById ("reset")); // closed menus choose too
    EXPECT_FALSE (menu.selectItemById ("missing"));
    EXPECT_FALSE (menu.selectItem (-1));
    EXPECT_FALSE (menu.selectItem (5));

    menu.onItemSelected = nullptr;
    EXPECT_FALSE (menu.selectItem (4));
}

TEST_F (MenuFixture, RowsBelowATooTallPanelCannotBeClicked)
{
    menu.setItems (actions (20));
    menu.showPopup();
    const auto panel = menu.getListBounds();
    const auto rows = menu.getRowBounds (panel);
    // Twenty rows reach past the panel's bottom. Row 13 can still be hit, but the last row returns
    // -1 from rowAt.
    EXPECT_GT (rows.back().getY(), panel.getBottom());
    EXPECT_EQ (menu.getPopup()->rowAt (rows[13].getCentre()), 13);
    EXPECT_EQ (menu.getPopup()->rowAt (rows.back().getCentre()), -1);
}

TEST_F (MenuFixture, EscapeEmptyListsAndDestructionClose)
{
    menu.setItems (actions (2));
    menu.showPopup();
    // Return and Down are not consumed. Only Escape is consumed, and it closes the list.
    EXPECT_FALSE (menu.getPopup()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (menu.getPopup()->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (menu.getPopup()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (menu.isPopupOpen());

    menu.showPopup();
    // Emptying the items closes an open popup and reports the second close.
    menu.setItems ({});
    EXPECT_FALSE (menu.isPopupOpen());
    EXPECT_EQ (closed, 2);

    {
        MenuControl shortLived;
        window.addAndMakeVisible (shortLived);
        shortLived.onClose = [this] { ++closed; };
        shortLived.setItems (actions (1));
        shortLived.showPopup();
        // The window holds the menu, shortLived and shortLived's popup.
        EXPECT_EQ (window.getNumChildComponents(), 3);
    }
    // Destroying an open menu reports a close and takes its popup out of the window.
    EXPECT_EQ (closed, 3);
    EXPECT_EQ (window.getNumChildComponents(), 1);
}

TEST_F (MenuFixture, TheOwnerMayReplaceTheRowsWhileHandlingAChoice)
{
    menu.setItems (actions (3));
    menu.onItemSelected = [this] (const MenuItem& m)
    {
        // The expected "row2" needs the item passed to the handler to stay readable after setItems
        // replaces the rows.
        menu.setItems (actions (1)); // frees the list the chosen row came from
        chosen.push_back (m.id);
        return true;
    };
    menu.showPopup();
    clickPopup (rowCentre (2));
    EXPECT_EQ (chosen, (std::vector<juce::String> { "row2" }));
    EXPECT_EQ (menu.getItems().size(), 1u);
    EXPECT_TRUE (menu.isPopupOpen());
}

TEST_F (MenuFixture, ButtonLooksOpenWhileTheListIsOpen)
{
    const auto closedLook = paintOf (menu);
    // The same top-bar pixel is read closed, open and after disabling, and each reading has its
    // own colour.
    EXPECT_EQ (closedLook.getPixelAt (19, 9), juce::Colour (0xFFAAB2BA)); // the top bar
    menu.showPopup();
    EXPECT_EQ (paintOf (menu).getPixelAt (19, 9), juce::Colour (0xFFF67F2D));
    menu.setEnabled (false);
    EXPECT_EQ (paintOf (menu).getPixelAt (19, 9), juce::Colour (0xFF4A535B));
}
