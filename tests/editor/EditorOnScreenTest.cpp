// Needs an X display: the clipboard lives in the window system, and the size
// cap follows the display the window is on.
#include "ContentTestSupport.h"

using Editor = TamberluneAudioProcessorEditor;

namespace
{
class EditorOnScreen : public tamberlune::testing::EditorContent
{};
} // namespace

TEST_F (EditorOnScreen, APastedStateShowsItsCrossovers)
{
    setPlain ("lowMidHz1", 1000.0f);
    setPlain ("midHighHz1", 4000.0f);
    editor.copyStateToClipboard();

    setPlain ("lowMidHz1", 100.0f);
    setPlain ("midHighHz1", 200.0f);
    editor.timerCallback();
    ASSERT_NEAR (editor.getCurveView (0).getOverlay().getHighCrossover(), 200.0f, 0.05f);

    editor.pasteStateFromClipboard();
    EXPECT_NEAR (editor.getCurveView (0).getOverlay().getLowCrossover(), 1000.0f, 0.05f);
    EXPECT_NEAR (editor.getCurveView (0).getOverlay().getHighCrossover(), 4000.0f, 0.5f);
}

TEST_F (EditorOnScreen, TheLargestSizeIsCappedByTheDisplayTheWindowIsOn)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
        GTEST_SKIP() << "no display";

    auto* limits = editor.getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMaximumWidth(), 3344) << "off screen only the canvas limit applies";

    editor.addToDesktop (juce::ComponentPeer::windowIsResizable);
    editor.setTopLeftPosition (display->userArea.getPosition());
    editor.setVisible (true);
    editor.timerCallback();

    const auto expected = Editor::largestSizeFor (display->userArea);
    EXPECT_EQ (limits->getMaximumWidth(), expected.x);
    EXPECT_EQ (limits->getMaximumHeight(), expected.y);
    EXPECT_LE (limits->getMaximumWidth(), display->userArea.getWidth());
    EXPECT_LE (limits->getMaximumHeight(), display->userArea.getHeight());

    // A corner drag towards the far corner of the screen stops at the cap.
    editor.setBoundsConstrained (editor.getBounds().withSize (9000, 9000));
    EXPECT_LE (editor.getWidth(), display->userArea.getWidth());
    EXPECT_LE (editor.getHeight(), display->userArea.getHeight());
    EXPECT_NEAR ((double) editor.getWidth() / editor.getHeight(), 1672.0 / 868.0, 0.01);

    editor.removeFromDesktop();
}
