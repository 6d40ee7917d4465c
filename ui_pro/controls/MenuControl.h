// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/controls/MenuItem.h"
#include "ui_pro/overlays/KeyboardFocusKeeper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace quarnwell::ui_pro::controls
{

/** The header's menu button: a small square with three bars that opens a
    drop-down list of MenuItem rows. While open, the list is drawn by a Popup
    that covers the whole top-level component, so a click anywhere outside
    the list panel closes it. */
class MenuControl : public juce::Component
{
public:
    /** The open list: an almost invisible overlay over the top-level
        component that paints the list panel inside itself. */
    class Popup : public juce::Component
    {
    public:
        explicit Popup (MenuControl& ownerToUse);
        ~Popup() override;

        /** The row under a point in the popup's coordinates, or -1. */
        int rowAt (juce::Point<int> position) const;
        int getHoveredIndex() const noexcept { return hoveredIndex; }

        void mouseMove (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        bool keyPressed (const juce::KeyPress& key) override;
        void paint (juce::Graphics& g) override;

    private:
        void paintRow (juce::Graphics& g, const MenuItem& item, juce::Rectangle<int> row, bool hovered) const;

        MenuControl& owner;
        int hoveredIndex = -1;
        overlays::KeyboardFocusKeeper focusKeeper { *this };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Popup)
    };

    MenuControl();
    ~MenuControl() override;

    /** Called with the chosen row; returning true keeps the list open. */
    std::function<bool (const MenuItem&)> onItemSelected;
    std::function<void()> onOpen;
    std::function<void()> onClose;

    /** Replaces the rows; trims labels and names unlabelled rows "Untitled". */
    void setItems (std::vector<MenuItem> newItems);
    const std::vector<MenuItem>& getItems() const noexcept { return items; }

    /** Scales the list (not the button); clamped to 0.25 ... 4, NaN gives 1. */
    void setScale (float newScale);
    float getScale() const noexcept { return scale; }

    void setPopupOpen (bool shouldBeOpen);
    void togglePopup() { setPopupOpen (! popupOpen); }
    void showPopup();
    void hidePopup();
    bool isPopupOpen() const noexcept { return popupOpen; }
    Popup* getPopup() const noexcept { return popup.get(); }

    /** Chooses a row as a click would; false when it cannot be chosen or nobody listens. */
    bool selectItem (int index);
    bool selectItemById (const juce::String& id);

    static bool isItemSelectable (const MenuItem& item);

    static juce::Rectangle<int> getPreferredBounds() { return { 0, 0, 38, 32 }; }

    /** The top-level ancestor, or null without a parent. */
    juce::Component* getPopupHost() const;

    /** The list panel in the top-level component's coordinates. */
    juce::Rectangle<int> getListBounds() const;
    int getContentHeight() const;
    int getRowHeight (const MenuItem& item) const;
    /** The rows' rectangles inside a panel, in list order. */
    std::vector<juce::Rectangle<int>> getRowBounds (juce::Rectangle<int> panel) const;

    /** A design measure multiplied by the list scale (at least 0.25). */
    float scaled (float value) const { return value * juce::jmax (scale, 0.25f); }
    int scaledInt (int value) const { return juce::roundToInt (scaled ((float) value)); }

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    std::vector<MenuItem> items;
    std::unique_ptr<Popup> popup;
    float scale = 1.0f;
    bool popupOpen = false;
    bool buttonHovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuControl)
};

} // namespace quarnwell::ui_pro::controls
