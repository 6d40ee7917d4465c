#pragma once

#include "ui_pro/chrome/ResizeHandleLookAndFeel.h"
#include "ui_pro/layout/FooterBar.h"
#include "ui_pro/layout/HeaderBar.h"
#include "ui_pro/primitives/RootBackground.h"

#include <juce_audio_processors/juce_audio_processors.h>

class TamberluneAudioProcessor;

/** The plug-in's editor window. Its content is laid out on a 1672 x 868
    design canvas that is scaled uniformly and centred in the window; the
    background (and later the slide-in overlay) stay in window pixels. A 30 Hz
    timer refreshes the displays and runs the analysers only when audio arrived. */
class TamberluneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::Timer
{
public:
    explicit TamberluneAudioProcessorEditor (TamberluneAudioProcessor& processorToEdit);
    ~TamberluneAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** Re-reads every parameter-driven display and lays the window out again;
        used after actions that change many parameters at once. */
    void refreshAll();

    /** Size of the design canvas all content is laid out on. */
    static int canvasWidth();
    static int canvasHeight();

    float getContentScale() const noexcept { return contentScale; }
    juce::Rectangle<int> getContentBounds() const noexcept
    {
        return { contentOffsetX, contentOffsetY, contentWidth, contentHeight };
    }
    bool isAudioIdle() const noexcept { return audioIdle; }

    const juce::Component& getCanvas() const noexcept { return canvas; }
    const quarnwell::ui_pro::layout::HeaderBar& getHeaderBar() const noexcept { return headerBar; }
    const quarnwell::ui_pro::layout::FooterBar& getFooterBar() const noexcept { return footerBar; }

private:
    void applyWindowLimits();

    TamberluneAudioProcessor& tamberluneProcessor;

    quarnwell::ui_pro::chrome::ResizeHandleLookAndFeel resizeHandleLookAndFeel;
    quarnwell::ui_pro::primitives::RootBackground rootBackground;
    juce::Component canvas;
    quarnwell::ui_pro::layout::HeaderBar headerBar;
    quarnwell::ui_pro::layout::FooterBar footerBar;

    float contentScale = 1.0f;
    int contentOffsetX = 0;
    int contentOffsetY = 0;
    int contentWidth = 0;
    int contentHeight = 0;

    int lastBlockCount = 0;
    bool audioIdle = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TamberluneAudioProcessorEditor)
};
