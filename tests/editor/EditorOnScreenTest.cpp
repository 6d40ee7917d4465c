// Needs an X display: the clipboard lives in the window system, and the size
// cap follows the display the window is on.
#include "tests/editor/ContentTestSupport.h"
#include "tests/support/ComponentImages.h"
#include "ui_pro/primitives/VisiblePartsImage.h"

using Editor = TamberluneAudioProcessorEditor;

namespace
{
class EditorOnScreen : public tamberlune::testing::EditorContent
{
protected:
    /** Puts the editor in a window on the screen at a size and paints it there. */
    void showAndPaintAt (int width, int height)
    {
        editor.setSize (width, height);
        editor.addToDesktop (0);
        editor.setVisible (true);
        test_support::paintOf (editor);
    }
};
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

// A corner drag built every picture of the window at every size it passed
// through (hundreds of milliseconds a step at large sizes): while the size
// keeps changing the window now shows its last picture stretched, and builds
// the new size's once the size has rested, drawing it as a new window would.
TEST_F (EditorOnScreen, ADragShowsTheLastPictureAndTheRestedSizeAsANewWindowDrawsIt)
{
    showAndPaintAt (1254, 651);
    auto& preview = editor.getResizePreview();
    ASSERT_FALSE (preview.isResizePending());
    const auto& art = editor.getCurveView (0).getStaticArt();
    const int built = art.getBuildCount();

    for (const int width : { 1300, 1400, 1500, 1460 })
    {
        SCOPED_TRACE (width);
        editor.setSize (width, juce::roundToInt (width * 868.0 / 1672.0));
        test_support::paintOf (editor);
        EXPECT_TRUE (preview.isResizePending());
        EXPECT_EQ (art.getBuildCount(), built) << "nothing is built for a passing size";
    }

    preview.sizeRested();
    EXPECT_FALSE (preview.isResizePending());
    editor.setSize (1400, 727);
    EXPECT_FALSE (preview.isResizePending()) << "the size it rested at was never painted: nothing to show";
    const auto rested = test_support::paintOf (editor);
    EXPECT_EQ (art.getBuildCount(), built + 1);

    TamberluneAudioProcessor otherProcessor;
    Editor fresh (otherProcessor);
    fresh.setSize (editor.getWidth(), editor.getHeight());
    EXPECT_TRUE (test_support::sameImages (rested, test_support::paintOf (fresh)));
    editor.removeFromDesktop();
}

// Once a dragged size rested, its first paint built every picture of the
// window at once (hundreds of milliseconds on the host's message thread at
// large sizes): the stand-in now stays while the pictures are built a band
// of rows per timer tick, and the paint after the last band builds nothing.
TEST_F (EditorOnScreen, ARestedSizeIsBuiltABandAtATimeAndThenPaintedFromItsPictures)
{
    showAndPaintAt (1254, 651);
    auto& preview = editor.getResizePreview();
    const auto& art = editor.getCurveView (0).getStaticArt();

    editor.setSize (1600, 831);
    test_support::paintOf (editor);
    ASSERT_TRUE (preview.isResizePending());
    const int built = art.getBuildCount();

    int bands = 1;
    while (preview.buildNextBand())
    {
        ++bands;
        EXPECT_TRUE (preview.isResizePending()) << "the stand-in stays until the last band";
    }
    const int rows = preview.rowsPerBandAt (1600);
    EXPECT_EQ (bands, (831 + rows - 1) / rows);
    EXPECT_FALSE (preview.isResizePending());
    EXPECT_EQ (art.getBuildCount(), built + 1) << "built once, by the band that first showed it";

    const auto rested = test_support::paintOf (editor);
    EXPECT_EQ (art.getBuildCount(), built + 1) << "the paint after the bands builds nothing";

    TamberluneAudioProcessor otherProcessor;
    Editor fresh (otherProcessor);
    fresh.setSize (editor.getWidth(), editor.getHeight());
    // The same pixels but for a level or few on a panel's antialiased edge
    // where pictures built in different bands meet (a gradient's steps
    // shift with where a clip starts a span).
    EXPECT_EQ (test_support::countDifferentPixels (rested, test_support::paintOf (fresh), 6), 0);

    // The window painted its rested size (its background covering all of
    // it): the next drag starts on the stand-in at once.
    editor.setSize (1550, 805);
    EXPECT_TRUE (preview.isResizePending());
    EXPECT_EQ (art.getBuildCount(), built + 1);
    editor.removeFromDesktop();
}

// The first step of a drag took a picture of the whole window at the size it
// rested at: fresh memory for every pixel (22 MB at 3300 wide) and a paint of
// the window, the longest message of a drag. The stand-in now draws the
// picture the window keeps of its content, as the rested size left it.
TEST_F (EditorOnScreen, ADragStartsOnThePictureTheWindowKeepsOfItsContent)
{
    showAndPaintAt (1254, 651);
    auto* kept = dynamic_cast<quarnwell::ui_pro::primitives::VisiblePartsImage*> (
        editor.getChildComponent (1)->getCachedComponentImage());
    ASSERT_NE (kept, nullptr);
    ASSERT_EQ (&kept->getOwner(), &editor.getCanvas());
    const auto pixels = kept->getCompletePicture().getPixelData();

    editor.setSize (1300, 675);
    auto& preview = editor.getResizePreview();
    ASSERT_TRUE (preview.isResizePending());
    EXPECT_EQ (preview.getStandInPicture().getPixelData(), pixels) << "no picture of the window is taken";
    EXPECT_TRUE (kept->isPaintPutOff());

    preview.sizeRested();
    EXPECT_TRUE (preview.getStandInPicture().isNull());
    EXPECT_FALSE (kept->isPaintPutOff());
    editor.removeFromDesktop();
}

// A resize to a size the window had stood in with the stretched picture of
// the last size and built nothing until the size rested, though that size's
// picture was kept: the stand-in's stretched draw and the paint after the
// rest cost more than drawing the kept picture once. It is now drawn at once.
TEST_F (EditorOnScreen, ASizeTheWindowHadIsShownAtOnceFromItsPicture)
{
    showAndPaintAt (1254, 651);
    auto& preview = editor.getResizePreview();
    editor.setSize (1672, 868);
    ASSERT_TRUE (preview.isResizePending()) << "a new size";
    preview.sizeRested();
    test_support::paintOf (editor);
    const auto& art = editor.getCurveView (0).getStaticArt();
    const int built = art.getBuildCount();

    editor.setSize (1254, 651);
    EXPECT_FALSE (preview.isResizePending());
    const auto resized = test_support::paintOf (editor);
    EXPECT_EQ (art.getBuildCount(), built);

    TamberluneAudioProcessor otherProcessor;
    Editor fresh (otherProcessor);
    fresh.setSize (editor.getWidth(), editor.getHeight());
    EXPECT_TRUE (test_support::sameImages (resized, test_support::paintOf (fresh)));

    editor.setSize (1400, 727);
    EXPECT_TRUE (preview.isResizePending()) << "a size it never had";
    editor.removeFromDesktop();
}
