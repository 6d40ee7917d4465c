// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/controls/PresetItem.h"
#include "ui_pro/overlays/KeyboardFocusKeeper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace quarnwell::ui_pro::controls
{

/** The header's preset field: INIT, a numbered preset name between "<" and
    ">" steppers, and a browser popup opened under itself. It does no preset
    work: it keeps the owner's list with the browser's collection, filters,
    sort and selection, and reports every action through its callbacks. */
class PresetSelector : public juce::Component
{
public:
    /** The preset browser: toolbar, collections, table, details and footer.
        It keeps no state; it paints from and acts through its owner. */
    class BrowserPopup : public juce::Component
    {
    public:
        explicit BrowserPopup (PresetSelector& ownerToUse);
        ~BrowserPopup() override;

        /** The action name of the details button under a point, or empty. */
        static juce::String getActionAt (juce::Point<int> position);

        /** The number of shown entries in a collection, whatever the search and filters. */
        int countInCollection (int collection) const;

        /** The width of a tag chip for a tag of the given text. */
        static int tagChipWidth (const juce::String& tag);

        void paint (juce::Graphics& g) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void mouseDoubleClick (const juce::MouseEvent& event) override;
        bool keyPressed (const juce::KeyPress& key) override;

        void drawChip (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, bool active) const;

    private:
        int visibleRowAt (juce::Point<int> position, const std::vector<int>& keys) const;
        void paintToolbar (juce::Graphics& g) const;
        void paintSidebar (juce::Graphics& g) const;
        void paintList (juce::Graphics& g, const std::vector<const PresetItem*>& visible) const;
        void paintDetails (juce::Graphics& g) const;
        void paintPreview (juce::Graphics& g, bool withEntry) const;
        void paintTags (juce::Graphics& g, const juce::StringArray& tags) const;
        void paintActionButtons (juce::Graphics& g) const;
        void paintFooter (juce::Graphics& g, int visibleCount) const;

        PresetSelector& owner;
        overlays::KeyboardFocusKeeper focusKeeper { *this };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserPopup)
    };

    enum Collection
    {
        All = 0,
        Factory = 1,
        User = 2,
        Recent = 3,
        Favorites = 4
    };

    PresetSelector();
    ~PresetSelector() override;

    std::function<void()> onInit;
    std::function<void()> onPrevious;
    std::function<void()> onNext;
    std::function<void()> onBrowseClicked;
    std::function<void()> onBrowserOpened;
    std::function<void()> onBrowserClosed;
    std::function<void (int key)> onPresetChosen;
    std::function<void()> onSave;
    std::function<void()> onSaveAs;
    std::function<void()> onRename;
    std::function<void()> onDuplicate;
    std::function<void()> onDelete;
    std::function<void()> onImport;
    std::function<void()> onExport;

    /** The loaded preset's position among count presets, and its name. */
    void setCurrentPreset (int index, int count, const juce::String& name);
    void setPresets (std::vector<PresetItem> newItems);

    /** "03  Warm Console", or "--  No Preset" without a valid position. */
    juce::String getDisplayText() const;

    void setCollection (int newCollection);
    void setCategoryFilter (const juce::String& text);
    void setAuthorFilter (const juce::String& text);
    void setSearchText (const juce::String& text);
    void setSortDescending (bool descending);

    bool matchesFilter (const PresetItem& item) const;
    std::vector<const PresetItem*> getVisibleItems() const;
    std::vector<int> getVisibleKeys() const;
    const PresetItem* findItem (int key) const;
    const PresetItem* getSelectedItem() const { return findItem (selectedKey); }

    void selectKey (int key);
    /** Reports the entry as chosen and closes the browser; unknown keys do nothing. */
    void choosePreset (int key);

    /** The component the browser opens on, in whose coordinates it is placed;
        it must contain the selector. Without one (or with one that does not
        contain the selector) the browser opens on the top-level component. A
        host too small for the browser shows it scaled down to fit. */
    void setBrowserHost (juce::Component* host);

    void showBrowser();
    void closeBrowser();
    void toggleBrowser();
    void setBrowserOpen (bool shouldBeOpen);

    static juce::String getCollectionName (int collection);

    int getCurrentIndex() const noexcept { return currentIndex; }
    int getCount() const noexcept { return count; }
    const juce::String& getCurrentName() const noexcept { return currentName; }
    const std::vector<PresetItem>& getItems() const noexcept { return items; }
    int getCollection() const noexcept { return collection; }
    const juce::String& getCategoryFilter() const noexcept { return categoryFilter; }
    const juce::String& getAuthorFilter() const noexcept { return authorFilter; }
    const juce::String& getSearchText() const noexcept { return searchText; }
    bool isSortDescending() const noexcept { return sortDescending; }
    int getSelectedKey() const noexcept { return selectedKey; }
    bool isBrowserOpen() const noexcept { return browserOpen; }
    BrowserPopup* getBrowser() const noexcept { return browser.get(); }

    /** The click zones for the current size: INIT, "<", ">" and the name between them. */
    juce::Rectangle<int> getInitZone() const;
    juce::Rectangle<int> getStepperBox() const;
    juce::Rectangle<int> getPreviousZone() const;
    juce::Rectangle<int> getNextZone() const;
    juce::Rectangle<int> getNameZone() const;

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    void openBrowser();
    void keepSelectionVisible();
    void repaintBrowser();

    int currentIndex = -1;
    int count = 0;
    juce::String currentName;
    std::vector<PresetItem> items;
    int collection = All;
    juce::String categoryFilter;
    juce::String authorFilter;
    bool sortDescending = false;
    int selectedKey = -1;
    juce::String searchText;
    bool browserOpen = false;
    std::unique_ptr<BrowserPopup> browser;
    juce::Component::SafePointer<juce::Component> browserHost;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSelector)
};

} // namespace quarnwell::ui_pro::controls
