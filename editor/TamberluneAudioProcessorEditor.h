// Threads: message thread only, like every component; its timer runs there too.
#pragma once

#include "engine/parameters/ParameterTable.h"
#include "ui_pro/chrome/ResizeHandleLookAndFeel.h"
#include "ui_pro/controls/ABControl.h"
#include "ui_pro/controls/CopyPasteControl.h"
#include "ui_pro/controls/CpuUsageControl.h"
#include "ui_pro/controls/EffectEditorScaffold.h"
#include "ui_pro/controls/EditorCommandController.h"
#include "ui_pro/controls/KnobControl.h"
#include "ui_pro/controls/LatencyControl.h"
#include "ui_pro/controls/MenuControl.h"
#include "ui_pro/controls/MultibandChartOverlay.h"
#include "ui_pro/controls/MeterPair.h"
#include "ui_pro/controls/MeterStrip.h"
#include "ui_pro/controls/OutputModeControl.h"
#include "ui_pro/controls/OversamplingControl.h"
#include "ui_pro/controls/PresetSelector.h"
#include "ui_pro/controls/SampleRateControl.h"
#include "ui_pro/controls/SupportDiagnosticsPanel.h"
#include "ui_pro/controls/UndoRedoControl.h"
#include "ui_pro/overlays/SlideInOverlay.h"
#include "ui_pro/primitives/ResizePreview.h"
#include "ui_pro/layout/FooterBar.h"
#include "ui_pro/layout/HeaderBar.h"
#include "ui_pro/primitives/InsetPlate.h"
#include "ui_pro/primitives/RootBackground.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

class TamberluneAudioProcessor;

/** The plug-in's editor window. Its content is laid out on a 1672 x 868
    design canvas that is scaled uniformly and centred in the window; the
    background, the resize preview and the slide-in overlay stay in window pixels. A 30 Hz
    timer refreshes the displays and runs the analysers only when audio arrived. */
class TamberluneAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit TamberluneAudioProcessorEditor (TamberluneAudioProcessor& processorToEdit);
    ~TamberluneAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** Re-reads every parameter-driven display and lays the window out again;
        used after actions that change many parameters at once. */
    void refreshAll();

    /** Size of the design canvas all content is laid out on. */
    static int canvasWidth();
    static int canvasHeight();

    /** The largest window size that fits a display's usable area: at the
        canvas's aspect ratio, at most twice the canvas and never below the
        opening size. An empty area leaves twice the canvas. */
    static juce::Point<int> largestSizeFor (juce::Rectangle<int> usableArea);
    /** While the editor is on screen, caps its largest size by the usable area
        of the display it is on; called on every tick and when it is re-parented. */
    void capSizeToDisplay();
    void parentHierarchyChanged() override;

    float getContentScale() const noexcept { return contentScale; }
    juce::Rectangle<int> getContentBounds() const noexcept
    {
        return { contentOffsetX, contentOffsetY, contentWidth, contentHeight };
    }
    bool isAudioIdle() const noexcept { return audioIdle; }

    const juce::Component& getCanvas() const noexcept { return canvas; }
    const quarnwell::ui_pro::layout::HeaderBar& getHeaderBar() const noexcept { return headerBar; }
    const quarnwell::ui_pro::layout::FooterBar& getFooterBar() const noexcept { return footerBar; }

    // Header commands: programs, A/B compare, copy/paste, menu and shortcuts.
    void rebuildPresetList();
    void selectPreset (int programIndex);
    void loadInitPreset();
    /** Every parameter back to its default as one undo step (the menu's and the
        support panel's reset); the INIT program sets only its own parameters. */
    void resetToInit();
    void selectAbSlot (quarnwell::ui_pro::controls::ABSlot slot);
    void copyStateToClipboard();
    void pasteStateFromClipboard();
    void rebuildHeaderMenu();
    /** Sets a choice parameter to an index as one undoable "Change parameter" step. */
    void setChoiceParameter (const juce::String& parameterID, int index);
    bool keyPressed (const juce::KeyPress& key) override;
    /** Closes the open popup (support panel, preset browser, menu or
        oversampling list, in that order); false when none was open. */
    bool closeOpenPopup();
    /** True for a valid tree of the parameter state's type. */
    static bool isParametersTree (const juce::ValueTree& tree);

    // Footer: read-outs and meters, moved on every timer tick; the processing load
    // only when withCpuLoad (the tick shows it every cpuReadoutEveryTicks ticks: a
    // figure that changes 30 times a second cannot be read, and each change repaints).
    void refreshTelemetry (bool withCpuLoad = true);
    static constexpr int cpuReadoutEveryTicks = 8;
    /** Meter gain for a level in dB: silence at or below -96 dB or when not finite, at most 1. */
    static float meterDbToGain (float dB);
    /** The output mode for this tick (0 mono, 1 stereo, 2 multi); counts the
        ticks in a row with a silent side signal in silentSideTicks. */
    static int nextOutputMode (int numOutputs, float outputSideDb, int& silentSideTicks);
    /** Latency in milliseconds at a sample rate; 48 kHz stands in for a rate not above 0. */
    static float latencyInMs (int latencySamples, double sampleRate);

    // Support panel, slid in over the whole window.
    void openSupportPanel();
    void closeSupportPanel();

    quarnwell::ui_pro::controls::PresetSelector& getPresetSelector() noexcept { return presetSelector; }
    quarnwell::ui_pro::controls::UndoRedoControl& getUndoRedoControl() noexcept { return undoRedoControl; }
    quarnwell::ui_pro::controls::ABControl& getAbControl() noexcept { return abControl; }
    quarnwell::ui_pro::controls::MenuControl& getMenuControl() noexcept { return menuControl; }
    quarnwell::ui_pro::controls::CopyPasteControl& getCopyPasteControl() noexcept { return copyPasteControl; }
    quarnwell::ui_pro::controls::EditorCommandController& getCommandController() noexcept { return commandController; }
    int getActiveAbSlot() const noexcept { return activeAbSlot; }
    quarnwell::ui_pro::overlays::SlideInOverlay& getOverlay() noexcept { return overlay; }
    quarnwell::ui_pro::primitives::ResizePreview& getResizePreview() noexcept { return resizePreview; }
    quarnwell::ui_pro::controls::SupportDiagnosticsPanel* getSupportPanel() const noexcept
    {
        return supportPanel.get();
    }
    quarnwell::ui_pro::controls::MeterStrip& getMeterStrip (int lane) noexcept
    {
        return meterStrips[(size_t) (lane != 0)];
    }
    quarnwell::ui_pro::controls::OversamplingControl& getOversamplingControl() noexcept { return oversamplingControl; }
    quarnwell::ui_pro::controls::LatencyControl& getLatencyControl() noexcept { return latencyControl; }
    quarnwell::ui_pro::controls::SampleRateControl& getSampleRateControl() noexcept { return sampleRateControl; }
    quarnwell::ui_pro::controls::OutputModeControl& getOutputModeControl() noexcept { return outputModeControl; }
    quarnwell::ui_pro::controls::CpuUsageControl& getCpuUsageControl() noexcept { return cpuUsageControl; }
    quarnwell::ui_pro::controls::MeterPair& getInputMeterPair() noexcept { return inputMeterPair; }
    quarnwell::ui_pro::controls::MeterPair& getOutputMeterPair() noexcept { return outputMeterPair; }
    const juce::Label& getVersionLabel() const noexcept { return versionLabel; }

    // Lane panels, shaper knobs, the global column and the curve views.
    class LaneOuterPanel;
    class ProductControlArea;
    class CurveView;

    static constexpr int numLanes = 2;
    static constexpr int numProductControlAreas = 6;
    static constexpr int knobsPerLane = tamberlune::numShaperKnobs;

    /** Binds a knob to a parameter through an attachment. A drag and a double-click
        reset are each one change gesture, which the core's step recorder makes one
        undo step. An ID that names no parameter leaves the knob and the slot as they are. */
    void wireKnob (quarnwell::ui_pro::controls::KnobControl& knob, std::unique_ptr<juce::ParameterAttachment>& slot,
                   const char* parameterID);
    /** The parameter's plain value >= 0.5; false for an unknown ID. */
    bool getBoolParameter (const juce::String& parameterID) const;
    /** The parameter's plain value rounded down from +0.5; 0 for an unknown ID. */
    int getChoiceParameter (const juce::String& parameterID) const;
    /** The accent role of lane 0 or 1 for the given "link" and mid/side states. */
    static int laneAccentRole (bool linked, bool midSide, int lane);
    /** Moves a lane role's hue by delta steps around the 15 accent hues. */
    static int shiftAccentRole (int role, int delta);
    /** Colours the lanes' knob groups, crossover overlays and curve views. */
    void refreshLaneAppearance();
    /** Places one lane's row of three knob groups under its view rectangle. */
    static void layoutControlAreaRow (juce::Rectangle<int> view, ProductControlArea& a1, ProductControlArea& a2,
                                      ProductControlArea& a3);

    /** Writes a plain value as its own undoable "Change parameter" step; unknown
        IDs and non-finite values write nothing. */
    void setParameterPlainValue (const juce::String& parameterID, float plainValue);
    /** A crossover or band-mix drag on a chart opens one undo step; its end closes it. */
    void beginChartDrag();
    void endChartDrag();
    void wireBandOverlay (quarnwell::ui_pro::controls::MultibandChartOverlay& bandOverlay, const char* lowMidId,
                          const char* midHighId, const char* lowMixId, const char* midMixId, const char* highMixId);
    void syncBandOverlay (quarnwell::ui_pro::controls::MultibandChartOverlay& bandOverlay, const char* lowMidId,
                          const char* midHighId, const char* lowMixId, const char* midMixId, const char* highMixId);
    void syncBandOverlays();
    /** The timer's share: brings each lane's overlay in line with its crossover
        and band-mix parameters where they moved since it was last synced (host
        automation, link mirroring, undo). */
    void followBandParameters();
    /** The timer's share: rebuilds the preset field and list when they do not
        show the processor's current program (a host's program change). */
    void followCurrentProgram();
    /** Rebinds a lane's seven knobs to the shaper amounts of a band (0 low, 1 mid, 2 high). */
    void bindLaneKnobsToBand (int lane, int band);

    quarnwell::ui_pro::controls::EffectEditorScaffold& getScaffold() noexcept { return *scaffold; }
    quarnwell::ui_pro::controls::KnobControl& getMixKnob() noexcept { return mixKnob; }
    LaneOuterPanel& getLaneOuterPanel (int lane) noexcept { return *laneOuterPanels[(size_t) (lane != 0)]; }
    quarnwell::ui_pro::primitives::InsetPlate& getInsetPlate (int lane) noexcept
    {
        return *insetPlates[(size_t) (lane != 0)];
    }
    CurveView& getCurveView (int lane) noexcept { return *curveViews[(size_t) (lane != 0)]; }
    ProductControlArea& getProductControlArea (int index) noexcept
    {
        return *productControlAreas[(size_t) juce::jlimit (0, numProductControlAreas - 1, index)];
    }

private:
    void applyWindowLimits();
    /** Tells the root background which areas the curve views cover. */
    void coverBackgroundUnderCurveViews();
    void createLaneViews();
    void createScaffold();
    void wireContentKnobs();
    void layOutLanes();
    void wireCurveViews();
    /** Knob k (0..6, in attachment-slot order) of a lane's three knob groups. */
    quarnwell::ui_pro::controls::KnobControl& laneKnob (int lane, int k);
    void syncLaneOverlay (int lane, bool always);
    void switchAnalysers (bool on);
    void updateAnalysers();
    void repaintCurveViews();
    void setUpHeaderCommands();
    void handleMenuItem (const quarnwell::ui_pro::controls::MenuItem& item);
    void setUpFooter();
    void layOutFooter();
    void refreshMeterColours();
    void setUpSupportOverlay();

    TamberluneAudioProcessor& tamberluneProcessor;

    quarnwell::ui_pro::chrome::ResizeHandleLookAndFeel resizeHandleLookAndFeel;
    quarnwell::ui_pro::primitives::RootBackground rootBackground;
    juce::Component canvas;
    quarnwell::ui_pro::layout::HeaderBar headerBar;
    quarnwell::ui_pro::layout::FooterBar footerBar;

    quarnwell::ui_pro::controls::PresetSelector presetSelector;
    quarnwell::ui_pro::controls::UndoRedoControl undoRedoControl;
    quarnwell::ui_pro::controls::ABControl abControl;
    quarnwell::ui_pro::controls::MenuControl menuControl;
    quarnwell::ui_pro::controls::CopyPasteControl copyPasteControl;
    quarnwell::ui_pro::controls::EditorCommandController commandController;

    quarnwell::ui_pro::overlays::SlideInOverlay overlay;
    /** The canvas's content flattened with the background behind it, one
        picture per size: a resize to a size the window had is one copy. */
    quarnwell::ui_pro::primitives::VisiblePartsImage* canvasPicture = nullptr;
    /** While the window's size keeps changing, stands in for the canvas. */
    quarnwell::ui_pro::primitives::ResizePreview resizePreview;
    juce::Rectangle<int> laidOutBounds;
    std::unique_ptr<quarnwell::ui_pro::controls::SupportDiagnosticsPanel> supportPanel;

    std::unique_ptr<quarnwell::ui_pro::controls::EffectEditorScaffold> scaffold;
    std::array<std::unique_ptr<LaneOuterPanel>, numLanes> laneOuterPanels;
    std::array<std::unique_ptr<quarnwell::ui_pro::primitives::InsetPlate>, numLanes> insetPlates;
    std::array<std::unique_ptr<CurveView>, numLanes> curveViews;

    std::array<quarnwell::ui_pro::controls::MeterStrip, 2> meterStrips;

    std::array<std::unique_ptr<ProductControlArea>, numProductControlAreas> productControlAreas;
    quarnwell::ui_pro::controls::KnobControl mixKnob;

    quarnwell::ui_pro::controls::OversamplingControl oversamplingControl;
    quarnwell::ui_pro::controls::LatencyControl latencyControl;
    quarnwell::ui_pro::controls::SampleRateControl sampleRateControl;
    quarnwell::ui_pro::controls::OutputModeControl outputModeControl;
    int monoTicks = 0;
    quarnwell::ui_pro::controls::CpuUsageControl cpuUsageControl;
    quarnwell::ui_pro::controls::MeterPair inputMeterPair { "IN L", "IN R" };
    quarnwell::ui_pro::controls::MeterPair outputMeterPair { "OUT L", "OUT R" };
    juce::Label versionLabel;

    // Declared after every control they drive, so they go first.
    std::vector<std::unique_ptr<juce::ParameterAttachment>> extraAttachments;
    std::array<std::array<std::unique_ptr<juce::ParameterAttachment>, knobsPerLane>, numLanes> laneAttachments;

    /** Per lane: the crossover parameters the overlay was last given and the
        crossovers it showed for them. */
    struct ShownCrossovers
    {
        float lowMidParameter = -1.0f, midHighParameter = -1.0f, low = -1.0f, high = -1.0f;
    };
    std::array<ShownCrossovers, numLanes> shownCrossovers;

    std::array<juce::ValueTree, 2> abSlots;
    int activeAbSlot = 0;

    float contentScale = 1.0f;
    int contentOffsetX = 0;
    int contentOffsetY = 0;
    int contentWidth = 0;
    int contentHeight = 0;

    int lastBlockCount = 0;
    bool audioIdle = false;
    int ticksUntilCpuReadout = 0;
    bool chartDragStepOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TamberluneAudioProcessorEditor)
};
