// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/controls/CommandButtonPair.h"

#include <functional>

namespace quarnwell::ui_pro::controls
{

/** Two small icon buttons, copy and paste. A button is enabled when its
    action is set and its predicate is empty or allows it. */
class CopyPasteControl : public CommandButtonPair
{
public:
    struct Callbacks
    {
        std::function<bool()> canCopy;
        std::function<bool()> canPaste;
        std::function<void()> copy;
        std::function<void()> paste;
        std::function<juce::String()> copyTooltip;
        std::function<juce::String()> pasteTooltip;
    };

    CopyPasteControl();
    ~CopyPasteControl() override;

    void setCallbacks (Callbacks newCallbacks);
    void refreshEnabledState() override;

    bool isCopyEnabled() const noexcept { return copyEnabled; }
    bool isPasteEnabled() const noexcept { return pasteEnabled; }

    void triggerCopy() { triggerButton (1); }
    void triggerPaste() { triggerButton (2); }

    juce::String getCopyTooltip() const
    {
        return callbacks.copyTooltip ? callbacks.copyTooltip() : juce::String ("Copy");
    }
    juce::String getPasteTooltip() const
    {
        return callbacks.pasteTooltip ? callbacks.pasteTooltip() : juce::String ("Paste");
    }

    juce::Rectangle<int> getPreferredBounds() const { return { 0, 0, getWidth(), getHeight() }; }

    juce::Rectangle<int> getButtonBounds (int which) const override;
    bool isButtonEnabled (int which) const override { return which == 1 ? copyEnabled : pasteEnabled; }

protected:
    /** Only the left mouse button clicks copy and paste. */
    bool acceptsClick (const juce::MouseEvent& event) const override;
    void runAction (int which) override;
    void paintIcon (juce::Graphics& g, int which, juce::Rectangle<int> area, juce::Colour colour) const override;

private:
    Callbacks callbacks;
    bool copyEnabled = false;
    bool pasteEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CopyPasteControl)
};

} // namespace quarnwell::ui_pro::controls
