/*
 * Tests the editor's outer frame. A fixed 1672 by 868 canvas is scaled uniformly and centred in
 * the editor, and host resizes are kept between half and double that size at the canvas aspect. It
 * also checks the corner resizer's look, audio-idle detection per timer tick, and which processor
 * class creates this editor. The EditorFrame fixture owns a processor and its editor, prepares the
 * processor on the first block it processes, and releases it on destruction only if prepared.
 */
#include "editor/ProductInfo.h"
#include "editor/TamberluneAudioProcessorEditor.h"
#include "engine/TamberluneAudioProcessor.h"
#include "plugin/TamberlunePluginProcessor.h"
#include "ui_pro/chrome/ResizeHandleLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
class EditorFrame : public ::testing::Test
{
protected:
    TamberluneAudioProcessor processor;
    TamberluneAudioProcessorEditor editor { processor };

    // The silent block still counts as a block arriving; idle detection is about arrival, not
    // content.
    void processOneBlock()
    {
        constexpr int blockSize = 256;
        if (! prepared)
        {
            // Stereo in and out at 48 kHz, prepared once per fixture.
            processor.setPlayConfigDetails (2, 2, 48000.0, blockSize);
            processor.prepareToPlay (48000.0, blockSize);
            prepared = true;
        }
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    ~EditorFrame() override
    {
        // Releases only after a prepareToPlay, keeping the two calls paired.
        if (prepared)
            processor.releaseResources();
    }

private:
    bool prepared = false;
};

// Returns the first child that is a corner resizer, or nullptr if there is none.
juce::ResizableCornerComponent* findCorner (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* corner = dynamic_cast<juce::ResizableCornerComponent*> (child))
            return corner;
    return nullptr;
}
} // namespace

TEST_F (EditorFrame, OpensAtHalfTheCanvasWithTheFrameInPlace)
{
    EXPECT_EQ (TamberluneAudioProcessorEditor::canvasWidth(), 1672);
    EXPECT_EQ (TamberluneAudioProcessorEditor::canvasHeight(), 868);

    // The editor opens at half the canvas, so the content scale is 0.5.
    EXPECT_EQ (editor.getWidth(), 836);
    EXPECT_EQ (editor.getHeight(), 434);
    EXPECT_FLOAT_EQ (editor.getContentScale(), 0.5f);
    EXPECT_EQ (editor.getContentBounds(), juce::Rectangle<int> (0, 0, 836, 434));

    EXPECT_EQ (editor.getCanvas().getBounds(), juce::Rectangle<int> (0, 0, 1672, 868));
    EXPECT_EQ (editor.getHeaderBar().getBounds(), juce::Rectangle<int> (0, 0, 1672, 68));
    EXPECT_EQ (editor.getFooterBar().getBounds(), juce::Rectangle<int> (12, 800, 1648, 56));
    EXPECT_EQ (editor.getHeaderBar().getParentComponent(), &editor.getCanvas());
    EXPECT_EQ (editor.getFooterBar().getParentComponent(), &editor.getCanvas());

    // The canvas is child 1 above an opaque child 0 that paints the unscaled background.
    EXPECT_EQ (editor.getIndexOfChildComponent (&editor.getCanvas()), 1);
    EXPECT_TRUE (editor.getChildComponent (0)->isOpaque()); // the root background under everything

    const auto& product = tamberlune::getProductInfo();
    EXPECT_EQ (editor.getHeaderBar().getBrandText(), "QUARNWELL");
    EXPECT_EQ (editor.getHeaderBar().getTitleText(), product.name);
    EXPECT_EQ (editor.getHeaderBar().getSubtitleText(), product.tagline);
    EXPECT_EQ (editor.getHeaderBar().getStatusText(), processor.getProgramName (processor.getCurrentProgram()));

    EXPECT_TRUE (editor.isTimerRunning());
    // The timer ticks at 33 ms.
    EXPECT_EQ (editor.getTimerInterval(), 33);
    EXPECT_TRUE (editor.getWantsKeyboardFocus());
}

TEST_F (EditorFrame, ScalesTheCanvasUniformlyAndCentresIt)
{
    struct Case
    {
        int width, height;
        float scale;
        juce::Rectangle<int> content;
    };

    // With 1000x434, the height limits the scale to 434/868 = 0.5, so the 836-wide content is
    // centred at (1000-836)/2 = 82. At 2x2 the scale bottoms out at 0.01, giving about 17x9
    // content centred at negative offsets.
    const Case cases[] = {
        { 836, 434, 0.5f, { 0, 0, 836, 434 } },     { 1672, 868, 1.0f, { 0, 0, 1672, 868 } },
        { 3344, 1736, 2.0f, { 0, 0, 3344, 1736 } }, { 1000, 434, 0.5f, { 82, 0, 836, 434 } },
        { 836, 600, 0.5f, { 0, 83, 836, 434 } },    { 2, 2, 0.01f, { -7, -3, 17, 9 } },
    };

    for (const auto& c : cases)
    {
        editor.setSize (c.width, c.height);
        EXPECT_FLOAT_EQ (editor.getContentScale(), c.scale) << c.width << "x" << c.height;
        EXPECT_EQ (editor.getContentBounds(), c.content) << c.width << "x" << c.height;
        // The canvas keeps its full-size bounds and is placed purely by its transform: scaled,
        // then moved to the content origin.
        EXPECT_EQ (editor.getCanvas().getTransform(), juce::AffineTransform::scale (c.scale).translated (
                                                          (float) c.content.getX(), (float) c.content.getY()));
        EXPECT_EQ (editor.getCanvas().getBounds(), juce::Rectangle<int> (0, 0, 1672, 868));
        EXPECT_EQ (editor.getChildComponent (0)->getBounds(), editor.getLocalBounds()); // background stays unscaled
    }
}

TEST_F (EditorFrame, HostResizesStayWithinLimitsAndAspect)
{
    ASSERT_TRUE (editor.isResizable());
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 836);
    EXPECT_EQ (constrainer->getMinimumHeight(), 434);
    EXPECT_EQ (constrainer->getMaximumWidth(), 3344);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1736);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1672.0 / 868.0);

    // Requests beyond the limits clamp to 3344x1736 and 836x434.
    editor.setBoundsConstrained ({ 0, 0, 9000, 9000 });
    EXPECT_EQ (editor.getBounds().getWidth(), 3344);
    EXPECT_EQ (editor.getBounds().getHeight(), 1736);

    editor.setBoundsConstrained ({ 0, 0, 100, 100 });
    EXPECT_EQ (editor.getWidth(), 836);
    EXPECT_EQ (editor.getHeight(), 434);

    // An off-aspect request is adjusted to within 0.01 of the canvas ratio.
    editor.setBoundsConstrained ({ 0, 0, 1254, 1000 });
    EXPECT_NEAR ((double) editor.getWidth() / editor.getHeight(), 1672.0 / 868.0, 0.01);
}

TEST_F (EditorFrame, CornerResizerUsesTheLibraryLook)
{
    auto* corner = findCorner (editor);
    ASSERT_NE (corner, nullptr);
    EXPECT_NE (dynamic_cast<quarnwell::ui_pro::chrome::ResizeHandleLookAndFeel*> (&corner->getLookAndFeel()), nullptr);
}

TEST_F (EditorFrame, IdleWhenNoBlockArrivedSinceTheLastTick)
{
    editor.timerCallback();
    EXPECT_TRUE (editor.isAudioIdle()) << "a fresh processor has processed nothing";

    processOneBlock();
    editor.timerCallback();
    EXPECT_FALSE (editor.isAudioIdle());

    // A second tick with no block in between reads as idle again. Two blocks before one tick still
    // count as activity.
    editor.timerCallback();
    EXPECT_TRUE (editor.isAudioIdle());

    processOneBlock();
    processOneBlock();
    editor.timerCallback();
    EXPECT_FALSE (editor.isAudioIdle());
}

TEST_F (EditorFrame, RefreshAllKeepsTheLayout)
{
    // Sizing first shows that refreshAll keeps the centred offset of 82 rather than redoing the
    // layout at the default size.
    editor.setSize (1000, 434);
    editor.refreshAll();
    EXPECT_EQ (editor.getContentBounds(), juce::Rectangle<int> (82, 0, 836, 434));
    EXPECT_EQ (editor.getHeaderBar().getStatusText(), processor.getProgramName (processor.getCurrentProgram()));
}

TEST (EditorCreation, ThePluginsProcessorOpensThisEditor)
{
    // The plugin entry point builds the plugin processor, which owns this editor; the bare engine
    // processor has none.
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (dynamic_cast<TamberlunePluginProcessor*> (processor.get()), nullptr);
    EXPECT_TRUE (processor->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    EXPECT_NE (dynamic_cast<TamberluneAudioProcessorEditor*> (editor.get()), nullptr);
}

TEST (EditorCreation, TheEngineProcessorAloneHasNoEditor)
{
    TamberluneAudioProcessor processor;
    EXPECT_FALSE (processor.hasEditor());
    EXPECT_EQ (processor.createEditor(), nullptr);
}
