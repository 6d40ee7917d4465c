#include "editor/TamberluneAudioProcessorEditor.h"

#include "editor/CurveView.h"
#include "editor/LaneOuterPanel.h"
#include "editor/PluginXErrorHandler.h"
#include "editor/ProductControlArea.h"
#include "editor/ProductInfo.h"
#include "engine/TamberluneAudioProcessor.h"
#include "ui_pro/primitives/SidePanel.h"
#include "ui_pro/primitives/VisiblePartsImage.h"
#include "ui_pro/style/DesignTokens.h"

#include <cmath>

namespace style = quarnwell::ui_pro::style;

namespace
{
// The editor lays its content out on the token canvas less this much height.
constexpr int canvasHeightTrim = 83;
constexpr int refreshRateHz = 30;
constexpr float smallestScale = 0.01f;
constexpr double openingScale = 0.5;
constexpr double largestScale = 2.0;
} // namespace

TamberluneAudioProcessorEditor::TamberluneAudioProcessorEditor (TamberluneAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      tamberluneProcessor (processorToEdit)
{
    // A host may destroy its window before it closes the editor; the requests
    // about the gone window must not end the host.
    tamberlune::installPluginXErrorHandler();

    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);

    createLaneViews();
    createScaffold();

    // The header only changes when the window is resized or a header text
    // changes: keep its pixels so that repaints over it cost an image copy
    // instead of gradients and grain. The root background keeps its own.
    quarnwell::ui_pro::primitives::VisiblePartsImage::install (headerBar);

    addAndMakeVisible (rootBackground);
    addAndMakeVisible (canvas);
    // Everything the canvas shows, with the background behind it, in one
    // picture per size: the window draws it as one copy, and a repaint
    // builds what it covers into it first.
    canvasPicture = &quarnwell::ui_pro::primitives::VisiblePartsImage::install (
        canvas, quarnwell::ui_pro::primitives::VisiblePartsImage::Backing::withBackdrop);
    setUpSupportOverlay();

    // The scaffold's lane strips and global column lie under the lane panels.
    canvas.addAndMakeVisible (*scaffold);
    scaffold->setGlobalExtraControl (&mixKnob);
    for (auto& panel : laneOuterPanels)
        canvas.addAndMakeVisible (*panel);
    for (auto& plate : insetPlates)
        canvas.addAndMakeVisible (*plate);
    for (auto& view : curveViews)
        canvas.addAndMakeVisible (*view);

    for (auto& strip : meterStrips)
        canvas.addAndMakeVisible (strip);

    for (auto& area : productControlAreas)
        canvas.addAndMakeVisible (*area);

    canvas.addAndMakeVisible (headerBar);
    canvas.addAndMakeVisible (footerBar);
    canvas.addAndMakeVisible (copyPasteControl);
    canvas.addAndMakeVisible (oversamplingControl);
    canvas.addAndMakeVisible (inputMeterPair);
    canvas.addAndMakeVisible (outputMeterPair);
    canvas.addAndMakeVisible (versionLabel);

    wireCurveViews();

    const auto& product = tamberlune::getProductInfo();
    headerBar.setBrandText ("QUARNWELL");
    headerBar.setTitleText (product.name);
    headerBar.setSubtitleText (product.tagline);
    headerBar.setStatusText (tamberluneProcessor.getProgramName (tamberluneProcessor.getCurrentProgram()));

    setUpHeaderCommands();

    wireContentKnobs();

    setUpFooter();

    // Above everything but the corner resizer that applyWindowLimits adds.
    addChildComponent (resizePreview);
    applyWindowLimits();

    // Shortcuts reach the commands from whichever component has the focus,
    // including the corner resizer made just above.
    commandController.attachTo (this);

    refreshLaneAppearance();
    refreshMeterColours();
    refreshTelemetry();

    startTimerHz (refreshRateHz);
    setSize (juce::roundToInt (canvasWidth() * openingScale), juce::roundToInt (canvasHeight() * openingScale));
}

TamberluneAudioProcessorEditor::~TamberluneAudioProcessorEditor()
{
    commandController.detach();
    endChartDrag();
    stopTimer();
    switchAnalysers (false);

    if (resizableCorner != nullptr)
        resizableCorner->setLookAndFeel (nullptr);
}

int TamberluneAudioProcessorEditor::canvasWidth()
{
    return style::canvas().canvas.width;
}

int TamberluneAudioProcessorEditor::canvasHeight()
{
    return style::canvas().canvas.height - canvasHeightTrim;
}

void TamberluneAudioProcessorEditor::applyWindowLimits()
{
    const auto width = static_cast<double> (canvasWidth());
    const auto height = static_cast<double> (canvasHeight());

    setResizable (true, true);
    setResizeLimits (static_cast<int> (width * openingScale + 0.5), static_cast<int> (height * openingScale + 0.5),
                     static_cast<int> (largestScale * width + 0.5), static_cast<int> (largestScale * height + 0.5));

    if (auto* limits = getConstrainer())
        limits->setFixedAspectRatio (width / height);

    if (resizableCorner != nullptr)
        resizableCorner->setLookAndFeel (&resizeHandleLookAndFeel);
}

juce::Point<int> TamberluneAudioProcessorEditor::largestSizeFor (juce::Rectangle<int> usableArea)
{
    const auto width = static_cast<double> (canvasWidth());
    const auto height = static_cast<double> (canvasHeight());

    double scale = largestScale;
    if (! usableArea.isEmpty())
        scale = juce::jmin (scale, usableArea.getWidth() / width, usableArea.getHeight() / height);
    scale = juce::jmax (scale, openingScale);

    // Rounded down, so that both sides stay inside the area.
    return { static_cast<int> (width * scale + 1.0e-9), static_cast<int> (height * scale + 1.0e-9) };
}

void TamberluneAudioProcessorEditor::capSizeToDisplay()
{
    // Visible on a window, asked without isShowing(): that asks the X server
    // whether the window is minimised, and a round trip on every tick leaves
    // the input events it reads on the way in Xlib's queue, where JUCE's event
    // loop does not see them until the next event wakes it.
    auto* limits = getConstrainer();
    if (limits == nullptr || getPeer() == nullptr || getWidth() <= 0)
        return;
    for (const juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return;

    const auto onScreen = getScreenBounds();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (onScreen);
    if (display == nullptr)
        return;

    // The display's area is in screen units; a host may draw the editor scaled.
    const auto toEditor = static_cast<double> (getWidth()) / juce::jmax (onScreen.getWidth(), 1);
    const auto area = display->userArea;
    const auto largest = largestSizeFor (
        { static_cast<int> (area.getWidth() * toEditor), static_cast<int> (area.getHeight() * toEditor) });

    if (limits->getMaximumWidth() != largest.x || limits->getMaximumHeight() != largest.y)
        limits->setSizeLimits (limits->getMinimumWidth(), limits->getMinimumHeight(), largest.x, largest.y);
}

void TamberluneAudioProcessorEditor::parentHierarchyChanged()
{
    juce::AudioProcessorEditor::parentHierarchyChanged();
    capSizeToDisplay();
}

void TamberluneAudioProcessorEditor::paint (juce::Graphics&)
{
    // The root background covers the whole window (JUCE leaves this out
    // where an opaque child covers the area painted).
}

void TamberluneAudioProcessorEditor::paintOverChildren (juce::Graphics&)
{
    // Called on every paint of the window, whatever covers it.
    resizePreview.windowPainted();
}

void TamberluneAudioProcessorEditor::resized()
{
    const auto bounds = getLocalBounds();
    const auto designWidth = canvasWidth();
    const auto designHeight = canvasHeight();
    const auto newContentScale =
        juce::jmax (juce::jmin (static_cast<float> (bounds.getHeight()) / static_cast<float> (designHeight),
                                static_cast<float> (bounds.getWidth()) / static_cast<float> (designWidth)),
                    smallestScale);

    resizePreview.windowResized (*this, *canvasPicture, laidOutBounds, newContentScale);
    laidOutBounds = bounds;
    resizePreview.setBounds (bounds);
    rootBackground.setBounds (bounds);
    overlay.setBounds (bounds);

    contentScale = newContentScale;
    contentWidth = juce::roundToInt (contentScale * static_cast<float> (designWidth));
    contentHeight = juce::roundToInt (contentScale * static_cast<float> (designHeight));
    contentOffsetX = bounds.getX() + (bounds.getWidth() - contentWidth) / 2;
    contentOffsetY = bounds.getY() + (bounds.getHeight() - contentHeight) / 2;

    {
        // Only the canvas's scale and place change: each kept picture stays true for its size.
        const quarnwell::ui_pro::primitives::VisiblePartsImage::KeptThroughRescale kept (*canvasPicture);
        canvas.setBounds (0, 0, designWidth, designHeight);
        canvas.setTransform (
            juce::AffineTransform::scale (contentScale)
                .translated (static_cast<float> (contentOffsetX), static_cast<float> (contentOffsetY)));
    }
    // The canvas's picture covers its area with the background in it (a
    // pixel in from its edges, which may cut pixels).
    rootBackground.setPicturedArea (getContentBounds().reduced (1));

    headerBar.setBounds (0, 0, designWidth, style::spacingTokens().headerHeight);

    const auto& footer = style::footerBarTokens();
    footerBar.setBounds (footer.x, footer.y - canvasHeightTrim, footer.width, footer.height);

    scaffold->setBounds (12, 78, 1636, 704);
    layOutLanes();

    layOutFooter();
    coverBackgroundUnderCurveViews();
}

void TamberluneAudioProcessorEditor::coverBackgroundUnderCurveViews()
{
    // The opaque curve views hide the background, but it lies outside the
    // scaled canvas, where the views cannot hide it from a repaint by
    // themselves. Leave out each visible view's area less its rounded corners
    // and a pixel of antialiased edge.
    juce::RectangleList<int> covered;
    const auto cover = [this, &covered] (juce::Rectangle<float> area)
    {
        const int left = static_cast<int> (std::ceil (area.getX()));
        const int top = static_cast<int> (std::ceil (area.getY()));
        const int right = static_cast<int> (std::floor (area.getRight()));
        const int bottom = static_cast<int> (std::floor (area.getBottom()));
        if (right > left && bottom > top)
            covered.add ({ left, top, right - left, bottom - top });
    };
    for (auto& view : curveViews)
    {
        if (! view->isVisible() || ! view->isOpaque())
            continue;
        cover (getLocalArea (view.get(), view->getLocalBounds().toFloat()).reduced (4.0f * contentScale + 1.0f));
    }

    // The lane frames' and the side panels' raised panels are opaque but for
    // their rounded corners (what of the lane frames the lane panels cover,
    // these cover in turn).
    const auto coverPanel = [this, &cover] (const juce::Component& owner, juce::Rectangle<int> panel, float corner)
    {
        const auto area = panel.toFloat();
        for (const auto& part : { area.reduced (corner, 0.0f), area.reduced (0.0f, corner) })
            cover (getLocalArea (&owner, part).reduced (1.0f));
    };
    auto& laneStack = scaffold->getLaneStack();
    for (int lane = 0; lane < 2; ++lane)
        if (laneStack.isLaneVisible (lane))
            coverPanel (laneStack, laneStack.getLaneBounds (lane), 7.0f);

    juce::Array<juce::Component*> pending { &scaffold->getGlobalIoPanel(), &scaffold->getInputOutputPanel() };
    while (! pending.isEmpty())
    {
        auto* component = pending.removeAndReturn (pending.size() - 1);
        if (! component->isVisible())
            continue;
        if (dynamic_cast<quarnwell::ui_pro::primitives::SidePanel*> (component) != nullptr)
            coverPanel (*component, component->getLocalBounds(), 6.0f);
        else
            pending.addArray (component->getChildren());
    }
    rootBackground.setCoveredAreas (covered);
}

void TamberluneAudioProcessorEditor::timerCallback()
{
    const int blockCount = tamberluneProcessor.getProcessedBlockCount();
    audioIdle = blockCount == lastBlockCount;
    lastBlockCount = blockCount;

    if (! audioIdle)
        updateAnalysers();
    repaintCurveViews();

    commandController.refreshControls();
    abControl.refresh();
    // Parameters and programs also change without the editor: host automation,
    // link mirroring, a host's program change.
    followBandParameters();
    followCurrentProgram();
    capSizeToDisplay();
    const bool cpuReadoutDue = --ticksUntilCpuReadout < 0;
    if (cpuReadoutDue)
        ticksUntilCpuReadout = cpuReadoutEveryTicks - 1;
    refreshTelemetry (cpuReadoutDue);
    refreshLaneAppearance();
    refreshMeterColours();
}

void TamberluneAudioProcessorEditor::refreshAll()
{
    refreshTelemetry();
    scaffold->refresh();
    syncBandOverlays();
    refreshLaneAppearance();
    refreshMeterColours();
    rebuildPresetList();
    commandController.refreshControls();
    abControl.refresh();
    resized();
    repaint();
}
