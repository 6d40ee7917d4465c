/*
 * Paints the preset browser popup and handles its clicks and keys, drawing everything at fixed
 * popup coordinates and reading all state from the owning PresetSelector. paint fetches the
 * owner's visible items once and hands them to the list and footer painters; the toolbar, sidebar
 * and details painters read the owner's getters directly. A click is tested in turn against the
 * close box, the sidebar rows, the table area and the action buttons, and the first hit makes one
 * owner call or fires one owner callback. Hit tests and painters share the layout constants and
 * the action button table below, so a click lands on what is drawn there.
 */
#include "ui_pro/controls/PresetSelector.h"

#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

namespace quarnwell::ui_pro::controls
{
namespace
{
// The most table rows a click can hit: visibleRowAt rejects row 15 and beyond, while paintList
// limits rows by the list height instead.
constexpr int maximumRows = 15;
// Sidebar row r starts at y = 92 + 40 * r and takes clicks over 34 units, so row 2 spans y 172 to
// 205 and the 6 units between rows hit nothing.
constexpr int sidebarRowTop = 92;
constexpr int sidebarRowPitch = 40;
// The y where table rows begin; the column captions sit above it, from 70 to 104, and both
// visibleRowAt and paintList count rows from here.
constexpr int tableHeaderBottom = 104;
constexpr float rowCorner = 4.0f;

/** Collections in the order of the sidebar rows. */
constexpr int sidebarCollections[] = { PresetSelector::All, PresetSelector::Factory, PresetSelector::User,
                                       PresetSelector::Favorites, PresetSelector::Recent };

// One button of the details column: the label that is drawn, its bounds in popup coordinates, and
// the action name that getActionAt returns and mouseUp matches.
struct ActionButton
{
    const char* label;
    juce::Rectangle<int> bounds;
    const char* action;
};

// The table order is the test order in getActionAt, and the action name can differ from the label,
// as with "DUPL." and "DUPLICATE".
const ActionButton actionButtons[] = {
    { "LOAD", { 834, 427, 186, 34 }, "LOAD" },     { "SAVE AS", { 834, 468, 186, 30 }, "SAVE AS" },
    { "RENAME", { 834, 503, 186, 30 }, "RENAME" }, { "DUPL.", { 834, 538, 90, 30 }, "DUPLICATE" },
    { "DELETE", { 930, 538, 90, 30 }, "DELETE" },  { "IMPORT", { 834, 573, 90, 30 }, "IMPORT" },
    { "EXPORT", { 930, 573, 90, 30 }, "EXPORT" },
};

// Tested first in mouseUp; paintToolbar draws the "X" centred in it.
const juce::Rectangle<int> closeBox { 1008, 20, 28, 34 };

/** The half-unit inset rectangle that crisp 1-unit outlines are drawn on. */
juce::Rectangle<float> outlineRect (juce::Rectangle<int> r)
{
    // For example (0, 0, 10, 10) becomes (0.5, 0.5, 9, 9); an empty rectangle keeps a size of zero
    // rather than going negative.
    return { (float) r.getX() + 0.5f, (float) r.getY() + 0.5f, juce::jmax ((float) r.getWidth() - 1.0f, 0.0f),
             juce::jmax ((float) r.getHeight() - 1.0f, 0.0f) };
}

// Fills first and then strokes, so the 1-unit outline is drawn on top of the fill.
void fillAndOutline (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour fill, juce::Colour outline, float corner)
{
    g.setColour (fill);
    g.fillRoundedRectangle (r, corner);
    g.setColour (outline);
    g.drawRoundedRectangle (r, corner, 1.0f);
}

juce::String filterLabel (const juce::String& filter)
{
    const auto trimmed = filter.trim();
    // Empty, blank or any-case "all" filters show "All"; any other filter is shown untrimmed,
    // spaces included.
    return trimmed.isEmpty() || trimmed.equalsIgnoreCase ("All") ? juce::String ("All") : filter;
}

} // namespace

// Counts from the owner's full item list, so search, category and author filters have no effect.
// Factory and User match an item's source against the collection value, 1 or 2; Favorites and
// Recent use the item flags; any other value, All included, counts every item.
int PresetSelector::BrowserPopup::countInCollection (int collection) const
{
    int count = 0;

    for (const auto& item : owner.getItems())
    {
        // Items with a negative key are left out of every count.
        if (item.key < 0)
            continue;

        const bool member = collection == PresetSelector::Factory || collection == PresetSelector::User
                                ? item.source == collection
                            : collection == PresetSelector::Favorites ? item.favourite
                            : collection == PresetSelector::Recent    ? item.recent
                                                                      : true;
        count += member ? 1 : 0;
    }

    return count;
}

PresetSelector::BrowserPopup::BrowserPopup (PresetSelector& ownerToUse) : owner (ownerToUse)
{
    // Needed for keyPressed to receive the Escape key.
    setWantsKeyboardFocus (true);
}

PresetSelector::BrowserPopup::~BrowserPopup() = default;

// Returns the action of the first button in table order whose bounds contain the point.
juce::String PresetSelector::BrowserPopup::getActionAt (juce::Point<int> position)
{
    for (const auto& button : actionButtons)
        if (button.bounds.contains (position))
            return button.action;

    return {};
}

int PresetSelector::BrowserPopup::tagChipWidth (const juce::String& tag)
{
    // Seven units per character plus 18, kept within 42 to 92: "Pad" gives 39 and so 42, "Ambient"
    // gives 67, and a 12-character tag gives 102 and so 92.
    return juce::jlimit (42, 92, 7 * tag.length() + 18);
}

int PresetSelector::BrowserPopup::visibleRowAt (juce::Point<int> position, const std::vector<int>& keys) const
{
    const auto& list = style::presetSelectorTokens().listBounds;

    // Only points inside the list bounds and below the column captions can map to a row.
    if (position.x < list.getX() || position.x >= list.getRight() || position.y < tableHeaderBottom
        || position.y >= list.getBottom())
        return -1;

    // With a row height of 34, for example, y = 180 gives (180 - 104) / 34 = 2, the third row.
    const int row = (position.y - tableHeaderBottom) / style::presetSelectorTokens().rowHeight;
    // A row past the last shown key or past maximumRows is reported as -1.
    return row < maximumRows && row < (int) keys.size() ? row : -1;
}

void PresetSelector::BrowserPopup::mouseUp (const juce::MouseEvent& event)
{
    // Closing deletes this popup: nothing of it is touched after a call into the owner.
    const auto position = event.getPosition();

    if (closeBox.contains (position))
    {
        owner.closeBrowser();
        return;
    }

    // Points in the 16 to 223 column and within the 34 units of a row pick that row's collection.
    for (int row = 0; row < (int) std::size (sidebarCollections); ++row)
    {
        const int top = sidebarRowTop + sidebarRowPitch * row;

        if (position.x >= 16 && position.x < 224 && position.y >= top && position.y < top + 34)
        {
            owner.setCollection (sidebarCollections[row]);
            return;
        }
    }

    const auto& list = style::presetSelectorTokens().listBounds;

    // Every click in the table area ends here, so a click below the last row is used up without
    // changing the selection.
    if (position.x >= list.getX() && position.x < list.getRight() && position.y >= tableHeaderBottom
        && position.y < list.getBottom())
    {
        const auto keys = owner.getVisibleKeys();

        if (const int row = visibleRowAt (position, keys); row >= 0)
            owner.selectKey (keys[(size_t) row]);

        return;
    }

    const auto action = getActionAt (position);
    // A local reference to the owner stays valid after a call that deletes this popup, unlike
    // reading the owner member again.
    auto& o = owner;

    // Empty callbacks are skipped; the copy keeps the callable alive while it runs even if it
    // clears or replaces the owner's member.
    auto fire = [] (const std::function<void()>& callback)
    {
        if (callback)
        {
            const auto copy = callback;
            copy();
        }
    };

    // choosePreset does nothing for a key it cannot find, so LOAD with no found selection has no
    // effect.
    if (action == "LOAD")
        o.choosePreset (o.getSelectedKey());
    else if (action == "SAVE AS")
        fire (o.onSaveAs);
    else if (action == "RENAME")
        fire (o.onRename);
    else if (action == "DUPLICATE")
        fire (o.onDuplicate);
    else if (action == "DELETE")
        fire (o.onDelete);
    else if (action == "IMPORT")
        fire (o.onImport);
    else if (action == "EXPORT")
        fire (o.onExport);
}

// Double-clicking a row selects it and then chooses it; a double click outside the rows does
// nothing.
void PresetSelector::BrowserPopup::mouseDoubleClick (const juce::MouseEvent& event)
{
    const auto keys = owner.getVisibleKeys();
    const int row = visibleRowAt (event.getPosition(), keys);

    if (row < 0)
        return;

    // The key is read from the local copy of the keys before any owner call, which may close and
    // delete this popup.
    const int key = keys[(size_t) row];
    auto& o = owner;
    o.selectKey (key);
    o.choosePreset (key);
}

bool PresetSelector::BrowserPopup::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    // Only Escape with Shift, Ctrl and Alt all up closes the browser; any other key returns false
    // so it is passed on to other components.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    owner.closeBrowser();
    return true;
}

void PresetSelector::BrowserPopup::drawChip (juce::Graphics& g, juce::Rectangle<int> r, const juce::String& text,
                                             bool active) const
{
    const auto& palette = style::palette();
    fillAndOutline (g, outlineRect (r), active ? palette.accentActive.withAlpha (0.2f) : palette.surfaceDeep,
                    active ? palette.accentActive : palette.border, rowCorner);

    g.setColour (active ? palette.accentActive : palette.textSecondary);
    // The text is inset 10 units on each side and its width is clamped at zero for narrow chips.
    g.drawText (text, juce::Rectangle<int> (r.getX() + 10, r.getY(), juce::jmax (r.getWidth() - 20, 0), r.getHeight()),
                juce::Justification::centred, true);
}

void PresetSelector::BrowserPopup::paint (juce::Graphics& g)
{
    const auto& palette = style::palette();
    const auto corner = (float) style::radiusTokens().medium;

    // The background is filled first so each section paints over it.
    fillAndOutline (g, outlineRect (getLocalBounds()), palette.surfaceRaised, palette.border, corner);

    // The visible list is fetched once per paint, so the table rows and the footer count come from
    // the same list.
    const auto visible = owner.getVisibleItems();

    paintToolbar (g);
    paintSidebar (g);
    paintList (g, visible);
    paintDetails (g);
    paintFooter (g, (int) visible.size());
}

void PresetSelector::BrowserPopup::paintToolbar (juce::Graphics& g) const
{
    g.setFont (style::sansFont (style::fontTokens().browserBody.height));

    // The toolbar chips are drawn only: mouseUp tests none of them apart from the close box. An
    // empty search shows the placeholder text.
    drawChip (g, { 16, 20, 254, 34 },
              owner.getSearchText().isNotEmpty() ? owner.getSearchText() : juce::String ("Search presets"), false);
    drawChip (g, { 280, 20, 38, 34 }, "FILTER", false);
    drawChip (g, { 338, 20, 150, 34 }, "Category: " + filterLabel (owner.getCategoryFilter()), false);
    drawChip (g, { 504, 20, 146, 34 }, "Author: " + filterLabel (owner.getAuthorFilter()), false);
    drawChip (g, { 662, 20, 150, 34 }, owner.isSortDescending() ? "Sort: Z -> A" : "Sort: A -> Z", false);

    g.setColour (style::palette().textSecondary);
    g.drawText ("X", closeBox, juce::Justification::centred, false);
}

// Each sidebar row shows its collection's count from countInCollection, which ignores the filters,
// so it can differ from the footer count.
void PresetSelector::BrowserPopup::paintSidebar (juce::Graphics& g) const
{
    const auto& palette = style::palette();
    const auto& fonts = style::fontTokens();
    const auto& area = style::presetSelectorTokens().collectionsBounds;

    g.setColour (palette.border);
    g.drawVerticalLine (area.getRight(), (float) area.getY(), (float) area.getBottom());

    g.setColour (palette.textSecondary);
    g.setFont (style::sansFont (fonts.browserHeading.height, true));
    g.drawText ("COLLECTIONS", juce::Rectangle<int> (16, 72, 208, 20), juce::Justification::centredLeft, true);

    g.setFont (style::sansFont (fonts.browserBody.height));

    for (int row = 0; row < (int) std::size (sidebarCollections); ++row)
    {
        const int collection = sidebarCollections[row];
        const int y = sidebarRowTop + sidebarRowPitch * row;
        const bool selected = collection == owner.getCollection();
        // The half-unit offset keeps the outline crisp, and the 207 by 33 shape covers the 16 to
        // 224 by 34 click area.
        const juce::Rectangle<float> background (16.5f, (float) y + 0.5f, 207.0f, 33.0f);

        g.setColour (selected ? palette.accentActive.withAlpha (0.18f) : palette.surfaceDeep.withAlpha (0.12f));
        g.fillRoundedRectangle (background, rowCorner);

        if (selected)
        {
            g.setColour (palette.accentActive);
            g.drawRoundedRectangle (background, rowCorner, 1.0f);
        }

        const juce::Rectangle<int> text (30, y, 180, 34);
        g.setColour (selected ? palette.accentActive : palette.textPrimary);
        g.drawText (getCollectionName (collection), text, juce::Justification::centredLeft, true);
        g.drawText (juce::String (countInCollection (collection)), text, juce::Justification::centredRight, false);
    }
}

void PresetSelector::BrowserPopup::paintList (juce::Graphics& g, const std::vector<const PresetItem*>& visible) const
{
    const auto& palette = style::palette();
    const auto& fonts = style::fontTokens();
    const auto& list = style::presetSelectorTokens().listBounds;
    const int rowHeight = style::presetSelectorTokens().rowHeight;

    g.setColour (palette.border);
    g.drawVerticalLine (list.getRight(), (float) list.getY(), (float) list.getBottom());
    g.drawHorizontalLine (tableHeaderBottom, (float) list.getX(), (float) list.getRight());

    g.setColour (palette.textMuted);
    g.setFont (style::sansFont (fonts.browserCaption.height, true));
    g.drawText ("PRESET NAME", juce::Rectangle<int> (302, 70, 188, 34), juce::Justification::centredLeft, true);
    g.drawText ("CATEGORY", juce::Rectangle<int> (500, 70, 96, 34), juce::Justification::centredLeft, true);
    g.drawText ("AUTHOR", juce::Rectangle<int> (602, 70, 98, 34), juce::Justification::centredLeft, true);
    g.drawText ("MODE", juce::Rectangle<int> (714, 70, 80, 34), juce::Justification::centredLeft, true);

    g.setFont (style::sansFont (fonts.browserBody.height));

    // Rows are limited by how many fit below the captions: for example a list bottom of 604 and a
    // row height of 34 give (604 - 104) / 34 = 14 rows.
    const int rows = juce::jmin ((int) visible.size(), (list.getBottom() - tableHeaderBottom) / rowHeight);

    for (int i = 0; i < rows; ++i)
    {
        const auto& item = *visible[(size_t) i];
        const int y = tableHeaderBottom + rowHeight * i;
        const bool selected = item.key == owner.getSelectedKey();
        // An entry is drawn as loaded if it carries the current flag or its key equals the owner's
        // current index.
        const bool loaded = item.isCurrent || item.key == owner.getCurrentIndex();
        const juce::Rectangle<float> background (239.0f, (float) y + 1.0f, 568.0f, 32.0f);

        g.setColour (selected ? palette.accentActive.withAlpha (0.22f) : palette.surfaceDeep.withAlpha (0.2f));
        g.fillRoundedRectangle (background, rowCorner);

        if (selected)
        {
            g.setColour (palette.accentActive.withAlpha (0.7f));
            g.drawRoundedRectangle (background, rowCorner, 1.0f);
        }

        if (item.favourite)
        {
            g.setColour (palette.accentActive);
            g.drawText ("*", juce::Rectangle<int> (256, y, 28, 34), juce::Justification::centred, false);
        }

        g.setColour (loaded ? palette.accentActive : palette.textPrimary);
        g.drawText (item.name, juce::Rectangle<int> (302, y, 188, 34), juce::Justification::centredLeft, true);
        g.setColour (palette.textSecondary);
        g.drawText (item.category, juce::Rectangle<int> (500, y, 96, 34), juce::Justification::centredLeft, true);
        g.drawText (item.author, juce::Rectangle<int> (602, y, 98, 34), juce::Justification::centredLeft, true);
        g.drawText (item.mode, juce::Rectangle<int> (714, y, 80, 34), juce::Justification::centredLeft, true);
    }
}

// With no selected item the header reads "No Preset", the subtitle is empty, the preview is dimmed
// and the other fields are skipped, but the action buttons are still drawn.
void PresetSelector::BrowserPopup::paintDetails (juce::Graphics& g) const
{
    const auto& palette = style::palette();
    const auto& fonts = style::fontTokens();
    const auto* item = owner.getSelectedItem();
    const auto left = juce::Justification::centredLeft;

    g.setColour (palette.textPrimary);
    g.setFont (style::sansFont (fonts.browserHeading.height, true));
    g.drawText (item != nullptr ? item->name : juce::String ("No Preset"), juce::Rectangle<int> (834, 96, 186, 30),
                left, true);

    g.setColour (palette.textSecondary);
    g.setFont (style::sansFont (fonts.browserCaption.height));
    g.drawText (item != nullptr ? item->category + "  -  " + item->mode : juce::String(),
                juce::Rectangle<int> (834, 126, 186, 24), left, true);

    paintPreview (g, item != nullptr);

    if (item != nullptr)
    {
        g.setFont (style::sansFont (fonts.browserCaption.height));

        auto field = [&g, &palette, left] (const char* label, juce::Rectangle<int> labelArea, const juce::String& value,
                                           juce::Rectangle<int> valueArea)
        {
            g.setColour (palette.textMuted);
            g.drawText (label, labelArea, left, true);
            g.setColour (palette.textPrimary);
            g.drawText (value, valueArea, left, true);
        };

        field ("Author", { 834, 240, 72, 24 }, item->author, { 906, 240, 114, 24 });

        g.setColour (palette.textMuted);
        g.drawText ("Description", juce::Rectangle<int> (834, 272, 186, 20), left, true);
        g.setColour (palette.textSecondary);
        // The description is fitted into at most two lines of the 44-unit box.
        g.drawFittedText (item->description, juce::Rectangle<int> (834, 294, 186, 44), juce::Justification::topLeft, 2);

        paintTags (g, item->tags);

        field ("Created", { 834, 374, 72, 24 }, item->created, { 906, 374, 114, 24 });
        field ("Modified", { 834, 398, 72, 24 }, item->modified, { 906, 398, 114, 24 });
    }

    paintActionButtons (g);
}

// The preview is decorative: a fixed polyline over a grid inside the preview bounds, bright with a
// selected entry and faint without one.
void PresetSelector::BrowserPopup::paintPreview (juce::Graphics& g, bool withEntry) const
{
    const auto& t = style::presetSelectorTokens();
    const auto& palette = style::palette();
    const auto area = t.previewBounds;
    const int a = area.getX(), b = area.getY(), w = area.getWidth(), h = area.getHeight();

    fillAndOutline (g, outlineRect (area), t.previewFill, palette.border, 5.0f);

    // The grid is inset 12 units left and right and 16 top and bottom, clamped at zero for a small
    // preview area.
    const int gw = juce::jmax (w - 24, 0);
    const int gh = juce::jmax (h - 32, 0);
    const int gridLeft = a + 12;
    const int gridTop = b + 16;

    g.setColour (t.previewBorder);
    // Three vertical lines split the grid into quarters; one horizontal line marks its middle.
    for (int k = 1; k <= 3; ++k)
        g.drawVerticalLine (gridLeft + (k * gw) / 4, (float) gridTop, (float) (gridTop + gh));
    g.drawHorizontalLine (gridTop + gh / 2, (float) gridLeft, (float) (gridLeft + gw));

    juce::Path curve;
    curve.startNewSubPath ((float) gridLeft, (float) (gridTop + gh - 10));
    curve.lineTo ((float) (a + 48), (float) (b + 44));
    curve.lineTo ((float) (a + 84), (float) (b + 38));
    curve.lineTo ((float) (a + 128), (float) (b + 50));
    curve.lineTo ((float) (gridLeft + gw), (float) (b + 34));
    g.setColour (t.highlightColour.withAlpha (withEntry ? 0.95f : 0.35f));
    g.strokePath (curve, juce::PathStrokeType (1.5f));

    g.setColour (palette.textMuted);
    g.setFont (style::sansFont (style::fontTokens().browserCaption.height));
    g.drawText ("PLUGIN PREVIEW", juce::Rectangle<int> (a + 10, b, juce::jmax (w - 20, 0), 16),
                juce::Justification::centredLeft, true);
}

// Tags are laid out left to right from x = 834 with a 6-unit gap, stopping at the first tag that
// would pass x = 1020, so later and shorter tags are not drawn either.
void PresetSelector::BrowserPopup::paintTags (juce::Graphics& g, const juce::StringArray& tags) const
{
    const auto& palette = style::palette();
    int x = 834;

    for (const auto& tag : tags)
    {
        const int width = tagChipWidth (tag);

        // For example two 92-wide chips end at 926 and 1020 with the gap, and a third starting at
        // 1024 is dropped.
        if (x + width > 1020)
            break;

        fillAndOutline (g, { (float) x + 0.5f, 346.5f, (float) width - 1.0f, 21.0f }, palette.surfaceDeep,
                        palette.border, rowCorner);
        g.setColour (palette.textSecondary);
        g.drawText (tag, juce::Rectangle<int> (x + 10, 346, juce::jmax (width - 20, 0), 22),
                    juce::Justification::centred, true);
        x += width + 6;
    }
}

void PresetSelector::BrowserPopup::paintActionButtons (juce::Graphics& g) const
{
    const auto& palette = style::palette();
    g.setFont (style::sansFont (style::fontTokens().browserCaption.height));

    for (const auto& button : actionButtons)
    {
        // Only LOAD gets the accent colours, as the main action.
        const bool load = juce::String (button.action) == "LOAD";
        const auto& r = button.bounds;

        fillAndOutline (g, outlineRect (r), load ? palette.accentActive.withAlpha (0.2f) : palette.surfaceDeep,
                        load ? palette.accentActive : palette.border, rowCorner);
        g.setColour (load ? palette.accentActive : palette.textSecondary);
        g.drawText (button.label, juce::Rectangle<int> (r.getX() + 10, r.getY(), r.getWidth() - 20, r.getHeight()),
                    juce::Justification::centred, true);
    }
}

void PresetSelector::BrowserPopup::paintFooter (juce::Graphics& g, int visibleCount) const
{
    const auto& palette = style::palette();
    const auto area = style::presetSelectorTokens().statusBounds.reduced (16, 0);
    const auto* selected = owner.getSelectedItem();

    g.setFont (style::sansFont (style::fontTokens().browserCaption.height));
    g.setColour (palette.textSecondary);
    // The count is of the entries that pass the search, collection and filters, unlike the sidebar
    // counts.
    g.drawText (juce::String (visibleCount) + " presets", area, juce::Justification::centredLeft, true);

    // "Loaded" shows only when the selected entry is the loaded one, by the same test paintList
    // uses.
    if (selected != nullptr && (selected->isCurrent || selected->key == owner.getCurrentIndex()))
    {
        g.setColour (palette.accentActive);
        g.drawText ("Loaded", area, juce::Justification::centredRight, false);
    }
}

} // namespace quarnwell::ui_pro::controls
