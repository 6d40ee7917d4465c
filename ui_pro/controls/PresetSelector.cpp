/*
 * Runs a preset strip with an INIT zone, previous and next arrows, and a name zone that opens or
 * closes a browser popup. The selector keeps a normalised copy of the preset list, a selected key,
 * and a collection, category, author and search filter plus a sort direction, which together
 * decide the visible list. Each filter change moves the selection back onto a visible entry. The
 * popup is created when opened, placed and scaled inside a host component, and deleted on close,
 * and std::function members report clicks, choices and open or close to the owner.
 */
#include "ui_pro/controls/PresetSelector.h"

#include "ui_pro/overlays/PopupHosting.h"
#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

#include <algorithm>
#include <cmath>

namespace quarnwell::ui_pro::controls
{
namespace
{
// Layout in component pixels: the INIT width, where the stepper starts, each arrow's width and the
// name text inset, then the popup's gap below the selector and its margin from the host's edges,
// and the smallest scale the popup may shrink to.
constexpr int initWidth = 56;
constexpr int stepperX = 64;
constexpr int stepWidth = 34;
constexpr int nameTextInset = 6;
constexpr int popupGap = 8;
constexpr int popupMargin = 12;
constexpr float minimumPopupScale = 0.05f;

// Returns the trimmed text, or the fallback when trimming leaves nothing, e.g. "   " becomes
// "Untitled" for a name.
juce::String trimmedOr (const juce::String& text, const char* fallback)
{
    const auto trimmed = text.trim();
    return trimmed.isEmpty() ? juce::String (fallback) : trimmed;
}

// Fills blank fields with display defaults so filtering and painting never meet empty text; a
// blank category becomes "Uncategorized", which an "Uncategorized" category filter then matches.
void normalise (PresetItem& item)
{
    item.name = trimmedOr (item.name, "Untitled");
    item.category = trimmedOr (item.category, "Uncategorized");
    item.author = trimmedOr (item.author, "Unknown");
    item.mode = trimmedOr (item.mode, "Default");
    item.description = trimmedOr (item.description, "No description.");
    item.created = trimmedOr (item.created, "-");
    item.modified = trimmedOr (item.modified, "-");

    // Walking backwards lets an empty tag be removed without shifting the indices still to be
    // visited.
    for (int i = item.tags.size(); --i >= 0;)
    {
        item.tags.set (i, item.tags[i].trim());

        if (item.tags[i].isEmpty())
            item.tags.remove (i);
    }
}

/** An empty filter or "All" (any letter case) lets everything through. */
bool filterIsOpen (const juce::String& filter)
{
    const auto trimmed = filter.trim();
    return trimmed.isEmpty() || trimmed.equalsIgnoreCase ("All");
}

// Matching is whole-text and case-insensitive, not a substring test, so the filter "pad" passes
// "PAD" but not "Pads".
bool passesTextFilter (const juce::String& filter, const juce::String& value)
{
    return filterIsOpen (filter) || value.equalsIgnoreCase (filter);
}

// The query is searched as a case-insensitive substring of name, category, author, mode,
// description and every tag; created and modified are never searched.
bool mentions (const PresetItem& item, const juce::String& query)
{
    if (item.name.containsIgnoreCase (query) || item.category.containsIgnoreCase (query)
        || item.author.containsIgnoreCase (query) || item.mode.containsIgnoreCase (query)
        || item.description.containsIgnoreCase (query))
        return true;

    for (const auto& tag : item.tags)
        if (tag.containsIgnoreCase (query))
            return true;

    return false;
}

// The half-pixel offset puts the hairline on pixel centres, and the clamps keep a zero-sized zone
// from giving a negative box.
void drawFieldBox (juce::Graphics& g, juce::Rectangle<int> zone)
{
    const auto& palette = style::palette();
    const auto radius = (float) style::radiusTokens().control;
    const juce::Rectangle<float> box ((float) zone.getX() + 0.5f, (float) zone.getY() + 0.5f,
                                      juce::jmax (0.0f, (float) zone.getWidth() - 1.0f),
                                      juce::jmax (0.0f, (float) zone.getHeight() - 1.0f));

    primitives::paintInsetPanel (g, box, palette.surfaceDeep, radius);
    g.setColour (palette.border);
    g.drawRoundedRectangle (box, radius, style::strokeTokens().hairline);
}
} // namespace

PresetSelector::PresetSelector() = default;

// Closing here deletes the popup and, when it was open, still fires onBrowserClosed.
PresetSelector::~PresetSelector()
{
    closeBrowser();
}

// Any value other than the four named collections reads as "All Presets".
juce::String PresetSelector::getCollectionName (int value)
{
    switch (value)
    {
        case Factory: return "Factory";
        case User: return "User";
        case Recent: return "Recent";
        case Favorites: return "Favorites";
        default: return "All Presets";
    }
}

// A negative count is stored as 0, and an unchanged index, count and name skip both repaints.
void PresetSelector::setCurrentPreset (int index, int newCount, const juce::String& name)
{
    newCount = juce::jmax (newCount, 0);

    if (index == currentIndex && newCount == count && name == currentName)
        return;

    currentIndex = index;
    count = newCount;
    currentName = name;
    repaint();
    repaintBrowser();
}

// When several entries are marked current, the smallest non-negative key wins, e.g. current keys 7
// and 3 leave 3; entries with negative keys can never be current.
void PresetSelector::setPresets (std::vector<PresetItem> newItems)
{
    int currentKey = -1;

    for (auto& item : newItems)
    {
        normalise (item);

        if (item.isCurrent && item.key >= 0)
            currentKey = currentKey < 0 ? item.key : juce::jmin (currentKey, item.key);

        // Only the one entry restored below stays current.
        item.isCurrent = false;
    }

    // With duplicate keys only the first entry carrying the winning key is marked.
    for (auto& item : newItems)
    {
        if (currentKey >= 0 && item.key == currentKey)
        {
            item.isCurrent = true;
            break;
        }
    }

    items = std::move (newItems);

    // An existing selection is kept even when filters hide it; otherwise it moves to the current
    // entry, then to the first visible one, then to -1.
    if (findItem (selectedKey) == nullptr)
    {
        selectedKey = currentKey;

        if (selectedKey < 0)
        {
            const auto keys = getVisibleKeys();
            selectedKey = keys.empty() ? -1 : keys.front();
        }
    }

    repaintBrowser();
}

juce::String PresetSelector::getDisplayText() const
{
    // Shows the one-based index padded to two digits, e.g. index 4 of 12 named "Pad" gives "05
    // Pad"; an index outside 0..count-1 shows the placeholder.
    if (currentIndex >= 0 && currentIndex < count && count > 0)
        return juce::String (currentIndex + 1).paddedLeft ('0', 2) + "  " + currentName;

    return "--  No Preset";
}

// A selection that is missing or filtered out moves to the first visible key in sort order, or -1
// when nothing is visible.
void PresetSelector::keepSelectionVisible()
{
    const auto* selected = findItem (selectedKey);

    if (selected == nullptr || ! matchesFilter (*selected))
    {
        const auto keys = getVisibleKeys();
        selectedKey = keys.empty() ? -1 : keys.front();
    }

    repaintBrowser();
}

void PresetSelector::setCollection (int newCollection)
{
    collection = newCollection;
    keepSelectionVisible();
}

void PresetSelector::setCategoryFilter (const juce::String& text)
{
    categoryFilter = text.trim();
    keepSelectionVisible();
}

void PresetSelector::setAuthorFilter (const juce::String& text)
{
    authorFilter = text.trim();
    keepSelectionVisible();
}

void PresetSelector::setSearchText (const juce::String& text)
{
    // The search text is kept as typed; matchesFilter trims it when testing.
    searchText = text;
    keepSelectionVisible();
}

// Sorting changes only order, not which entries pass, so the selection stays as it is.
void PresetSelector::setSortDescending (bool descending)
{
    sortDescending = descending;
    repaintBrowser();
}

// The Factory and User cases compare the item's source with the collection value itself, so those
// collections admit only items whose source equals that value.
bool PresetSelector::matchesFilter (const PresetItem& item) const
{
    if (item.key < 0)
        return false;

    switch (collection)
    {
        case Factory:
        case User:
            if (item.source != collection)
                return false;
            break;
        case Recent:
            if (! item.recent)
                return false;
            break;
        case Favorites:
            if (! item.favourite)
                return false;
            break;
        default: break;
    }

    if (! passesTextFilter (categoryFilter, item.category) || ! passesTextFilter (authorFilter, item.author))
        return false;

    // A whitespace-only search counts as no search.
    const auto query = searchText.trim();
    return query.isEmpty() || mentions (item, query);
}

// Filters, then sorts by trimmed lower-case name, with ties always in ascending key order whatever
// the direction, e.g. "Bass" key 9 and "bass" key 2 put key 2 first both ways. The pointers point
// into items and stop being valid once setPresets replaces it.
std::vector<const PresetItem*> PresetSelector::getVisibleItems() const
{
    // Each sort key is made once, not once per comparison.
    struct Entry
    {
        juce::String sortKey;
        const PresetItem* item;
    };

    std::vector<Entry> entries;

    for (const auto& item : items)
        if (matchesFilter (item))
            entries.push_back ({ item.name.trim().toLowerCase(), &item });

    const bool descending = sortDescending;
    std::stable_sort (entries.begin(), entries.end(),
                      [descending] (const Entry& a, const Entry& b)
                      {
                          if (a.sortKey != b.sortKey)
                              return descending ? b.sortKey < a.sortKey : a.sortKey < b.sortKey;

                          return a.item->key < b.item->key;
                      });

    std::vector<const PresetItem*> visible;
    visible.reserve (entries.size());

    for (const auto& entry : entries)
        visible.push_back (entry.item);

    return visible;
}

std::vector<int> PresetSelector::getVisibleKeys() const
{
    std::vector<int> keys;

    for (const auto* item : getVisibleItems())
        keys.push_back (item->key);

    return keys;
}

// Linear search returning the first entry with the key; a negative key never matches.
const PresetItem* PresetSelector::findItem (int key) const
{
    if (key < 0)
        return nullptr;

    for (const auto& item : items)
        if (item.key == key)
            return &item;

    return nullptr;
}

// Keys that are unknown or filtered out are ignored and leave the selection alone.
void PresetSelector::selectKey (int key)
{
    const auto* item = findItem (key);

    if (item == nullptr || ! matchesFilter (*item))
        return;

    selectedKey = key;
    repaintBrowser();
}

void PresetSelector::choosePreset (int key)
{
    // An unknown key does nothing and leaves the browser open.
    if (findItem (key) == nullptr)
        return;

    if (onPresetChosen)
    {
        // The owner may reload the list, or delete this selector, while it loads the preset.
        const auto callback = onPresetChosen;
        const SafePointer<PresetSelector> alive (this);
        callback (key);

        if (alive == nullptr)
            return;
    }

    // The browser closes after a choice whether or not a callback is set.
    closeBrowser();
}

void PresetSelector::showBrowser()
{
    if (browserOpen)
        return;

    // The flag is set before the callbacks run, so a callback that calls showBrowser again returns
    // early.
    browserOpen = true;
    openBrowser();

    if (onBrowseClicked)
        onBrowseClicked();
    if (onBrowserOpened)
        onBrowserOpened();
}

void PresetSelector::closeBrowser()
{
    // Also runs when a popup exists while the flag is already false, so that popup is still
    // deleted; the callback fires only when the browser was open.
    if (! browserOpen && browser == nullptr)
        return;

    const bool wasOpen = browserOpen;
    browserOpen = false;
    browser.reset(); // a component leaves its parent when deleted

    if (wasOpen && onBrowserClosed)
        onBrowserClosed();
}

void PresetSelector::toggleBrowser()
{
    if (browserOpen)
        closeBrowser();
    else
        showBrowser();
}

void PresetSelector::setBrowserOpen (bool shouldBeOpen)
{
    if (shouldBeOpen)
        showBrowser();
    else
        closeBrowser();
}

void PresetSelector::openBrowser()
{
    if (browser == nullptr)
        browser = std::make_unique<BrowserPopup> (*this);

    auto* parent = getParentComponent();
    // A configured host is used only while it is an ancestor of this selector, else the top-level
    // component; when that is this selector itself, the grandparent, then the parent, then this
    // selector is used.
    juce::Component* host =
        browserHost != nullptr && browserHost->isParentOf (this) ? browserHost.getComponent() : getTopLevelComponent();

    if (host == this)
        host = (parent != nullptr && parent->getParentComponent() != nullptr) ? parent->getParentComponent()
                                                                              : (parent != nullptr ? parent : this);

    overlays::moveToHost (*browser, *host);

    const auto& t = style::presetSelectorTokens();
    const auto area = host == this ? getLocalBounds() : host->getLocalArea (this, getLocalBounds());
    const bool hosted = parent != nullptr;
    // Without a parent the design canvas width stands in for the host and no scaling is applied.
    const int hostWidth = hosted ? host->getWidth() : style::tokens().canvas.width;
    const int y = area.getBottom() + popupGap;

    // A host too small for the popup gets it scaled down to fit inside its
    // margins; its own coordinates (and so its clicks) stay in design units.
    float scale = 1.0f;
    if (hosted)
    {
        // Scale is the smaller of the width and height ratios, e.g. a 400-wide popup in a 300-wide
        // host gives (300 - 24) / 400 = 0.69, then clamped to 0.05..1.
        const float room = juce::jmin ((float) (hostWidth - 2 * popupMargin) / (float) t.width,
                                       (float) (host->getHeight() - y - popupMargin) / (float) t.height);
        scale = juce::jlimit (minimumPopupScale, 1.0f, room);
    }
    const int shownWidth = (int) std::ceil ((float) t.width * scale);

    // Centres the popup under the selector, then pulls it left to keep the right margin, e.g. host
    // 300, shown width 276, centre 250: x = 112, limited to 300 - 288 = 12; the last jmax keeps
    // the left margin when the host is too narrow.
    int x = juce::jmax (area.getX() + area.getWidth() / 2 - shownWidth / 2, popupMargin);

    if (hostWidth > 0 && x > hostWidth - (shownWidth + popupMargin))
        x = hostWidth - (shownWidth + popupMargin);

    x = juce::jmax (x, popupMargin);

    // The bounds stay at design size; the transform scales about (x, y), so the top-left corner
    // stays where it was placed.
    browser->setBounds (x, y, t.width, t.height);
    browser->setTransform (scale < 1.0f ? juce::AffineTransform::scale (scale, scale, (float) x, (float) y)
                                        : juce::AffineTransform());
    browser->setAlwaysOnTop (true);
    browser->toFront (false);

    // Focus is requested only when the popup is on screen.
    if (browser->isShowing() || browser->isOnDesktop())
        browser->grabKeyboardFocus();
}

void PresetSelector::setBrowserHost (juce::Component* host)
{
    browserHost = host;
}

void PresetSelector::repaintBrowser()
{
    if (browser != nullptr)
        browser->repaint();
}

// With width 300 the zones are INIT 0..56, previous 64..98, next 266..300 and name 98..266; each
// zone is clamped so a narrow selector never gets negative widths.
juce::Rectangle<int> PresetSelector::getInitZone() const
{
    return { 0, 0, juce::jmin (initWidth, getWidth()), getHeight() };
}

juce::Rectangle<int> PresetSelector::getStepperBox() const
{
    const int x = juce::jmin (stepperX, getWidth());
    return { x, 0, getWidth() - x, getHeight() };
}

juce::Rectangle<int> PresetSelector::getPreviousZone() const
{
    const auto box = getStepperBox();
    return box.withWidth (juce::jmin (stepWidth, box.getWidth()));
}

juce::Rectangle<int> PresetSelector::getNextZone() const
{
    const auto box = getStepperBox();
    const int width = juce::jmin (stepWidth, box.getWidth());
    return box.withLeft (box.getRight() - width);
}

juce::Rectangle<int> PresetSelector::getNameZone() const
{
    const int left = getPreviousZone().getRight();
    const int right = getNextZone().getX();
    return { left, 0, juce::jmax (right - left, 0), getHeight() };
}

void PresetSelector::paint (juce::Graphics& g)
{
    const auto& palette = style::palette();
    const auto& fonts = style::fontTokens();

    drawFieldBox (g, getInitZone());
    g.setColour (palette.accentActive);
    g.setFont (style::sansFont (fonts.browserBody.height, true));
    g.drawText ("INIT", getInitZone(), juce::Justification::centred, false);

    drawFieldBox (g, getStepperBox());

    g.setColour (palette.border);
    const auto top = 2.0f;
    const auto bottom = (float) getHeight() - 2.0f;
    // Divider lines sit on the inner edges of the two arrow zones.
    g.drawVerticalLine (getPreviousZone().getRight(), top, bottom);
    g.drawVerticalLine (getNextZone().getX(), top, bottom);

    g.setColour (palette.textSecondary);
    g.setFont (style::sansFont (fonts.browserBody.height));
    g.drawText ("<", getPreviousZone(), juce::Justification::centred, false);
    g.drawText (">", getNextZone(), juce::Justification::centred, false);

    const auto name = getNameZone();
    g.setColour (palette.textPrimary);
    g.setFont (style::sansFont (fonts.selectorName.height));
    // The name text is inset 6 pixels on both sides and centred in the name zone.
    g.drawText (getDisplayText(),
                name.withTrimmedLeft (nameTextInset).withWidth (juce::jmax (name.getWidth() - 2 * nameTextInset, 0)),
                juce::Justification::centred, true);
}

void PresetSelector::mouseUp (const juce::MouseEvent& event)
{
    // Zones are tested in order on mouse up; a click in the gap between INIT and the stepper, or
    // outside all zones, does nothing.
    const auto position = event.getPosition();

    if (getInitZone().contains (position))
    {
        if (onInit)
            onInit();
    }
    else if (getPreviousZone().contains (position))
    {
        if (onPrevious)
            onPrevious();
    }
    else if (getNextZone().contains (position))
    {
        if (onNext)
            onNext();
    }
    else if (getNameZone().contains (position))
    {
        toggleBrowser();
    }
}

} // namespace quarnwell::ui_pro::controls
