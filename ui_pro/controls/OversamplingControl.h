// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/controls/OversamplingQuality.h"
#include "ui_pro/overlays/KeyboardFocusKeeper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace quarnwell::ui_pro::controls
{

/** Footer tile that shows the oversampling factor ("OS:" over e.g. "2x") and,
    when clicked, opens a list of the four qualities above itself. The owner
    supplies the current quality, applies a chosen one and says whether
    choosing is allowed through Callbacks; without them the tile only shows. */
class OversamplingControl : public juce::Component
{
public:
    struct Callbacks
    {
        std::function<OversamplingQuality()> getQuality;
        std::function<void (OversamplingQuality)> setQuality;
        std::function<bool()> isEnabled; // empty counts as true
    };

    /** The list, laid over the whole host component while open. */
    class Popup : public juce::Component
    {
    public:
        explicit Popup (OversamplingControl& ownerControl);

        /** Index into the row order under a point, or -1 outside the rows. */
        int rowAt (juce::Point<int> position) const;
        int getHoveredIndex() const noexcept { return hoveredIndex; }

        void mouseMove (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        bool keyPressed (const juce::KeyPress& key) override;
        void paint (juce::Graphics& g) override;

    private:
        OversamplingControl& owner;
        int hoveredIndex = -1;
        overlays::KeyboardFocusKeeper focusKeeper { *this };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Popup)
    };

    OversamplingControl();
    ~OversamplingControl() override;

    void setCallbacks (Callbacks newCallbacks);
    void clearCallbacks();

    /** Reads the owner's quality again and repaints. */
    void refresh();

    /** Applies a quality chosen by the user; false when nothing changed. */
    bool selectQuality (OversamplingQuality quality);

    void showPopup();
    void hidePopup();
    void setPopupOpen (bool shouldBeOpen);
    void togglePopup();

    /** Display-only: show a factor (at least 1) or a quality; both drop the callbacks. */
    void showFactor (int newFactor);
    void showQuality (OversamplingQuality quality);

    bool isInteractive() const;
    bool isPopupOpen() const noexcept { return popupOpen; }
    Popup* getPopup() const noexcept { return popup.get(); }
    int getCurrentQuality() const noexcept { return currentQuality; }
    int getDisplayedFactor() const;

    juce::String getCaptionText() const { return "OS:"; }
    juce::String getValueText() const { return juce::String (getDisplayedFactor()) + "x"; }
    juce::String getSummaryText() const { return getCaptionText() + "\n" + getValueText(); }
    juce::Rectangle<int> getPreferredBounds() const;

    /** The parent's parent, else the parent; null without a parent. */
    juce::Component* getPopupHost() const;

    /** The list panel in the host's coordinates (design canvas without a parent). */
    juce::Rectangle<int> getListBounds() const;

    /** The row rectangles of a list panel, top row first. */
    static juce::Rectangle<int> getRowBounds (juce::Rectangle<int> panel, int rowIndex);

    /** Paints the up-pointing chevron centred in an area. */
    static void paintChevron (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void()> onOpen, onClose;

private:
    Callbacks callbacks;
    int currentQuality = 1;
    int factor = 2;
    bool popupOpen = false;
    bool buttonHovered = false;
    std::unique_ptr<Popup> popup;

    void setHovered (bool hovered);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OversamplingControl)
};

} // namespace quarnwell::ui_pro::controls
