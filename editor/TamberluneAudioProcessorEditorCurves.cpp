// The editor's side of the curve views: analyser switching and updates, the
// crossover overlays' parameter writes and the band-dependent knob binding.
#include "editor/TamberluneAudioProcessorEditor.h"

#include "editor/CurveView.h"
#include "editor/EditorParameterIds.h"
#include "editor/ProductControlArea.h"
#include "engine/TamberluneAudioProcessor.h"

#include <cmath>

using Band = quarnwell::ui_pro::controls::MultibandChartOverlay::Band;

namespace
{
// The undo step name shared by single chart writes and whole chart drags.
const char* const changeParameterName = "Change parameter";

struct BandOverlayIds
{
    const char* lowMid;
    const char* midHigh;
    const char* lowMix;
    const char* midMix;
    const char* highMix;
};

// Indexed by lane. Each entry lists its IDs in the order wireBandOverlay and syncBandOverlay take
// them, and because the entries live for the whole program, the callbacks can keep the pointers.
constexpr BandOverlayIds laneBandIds[] = {
    { tamberlune::ids::lowMidHz1, tamberlune::ids::midHighHz1, tamberlune::ids::bandMixLo1,
      tamberlune::ids::bandMixMid1, tamberlune::ids::bandMixHi1 },
    { tamberlune::ids::lowMidHz2, tamberlune::ids::midHighHz2, tamberlune::ids::bandMixLo2,
      tamberlune::ids::bandMixMid2, tamberlune::ids::bandMixHi2 },
};
} // namespace

// Every view is given the processor, its lane and its overlay callbacks before the overlays are
// synced from the parameters and the analysers are switched on. Selecting a band on a chart
// rebinds that lane's knobs and then recolours the lanes.
void TamberluneAudioProcessorEditor::wireCurveViews()
{
    for (int lane = 0; lane < numLanes; ++lane)
    {
        auto& view = *curveViews[(size_t) lane];
        view.setProcessor (&tamberluneProcessor);
        view.setLane (lane);
        view.getOverlay().onBandSelected = [this, lane] (Band band)
        {
            bindLaneKnobsToBand (lane, static_cast<int> (band));
            refreshLaneAppearance();
        };

        const auto& ids = laneBandIds[lane];
        wireBandOverlay (view.getOverlay(), ids.lowMid, ids.midHigh, ids.lowMix, ids.midMix, ids.highMix);
    }

    syncBandOverlays();
    switchAnalysers (true);
}

// All six analysers are switched together; no analyser is left running when the others are off.
void TamberluneAudioProcessorEditor::switchAnalysers (bool on)
{
    auto& p = tamberluneProcessor;
    p.spectrumA.setEnabled (on);
    p.xyLoopA.setEnabled (on);
    p.thdA.setEnabled (on);
    p.spectrumB.setEnabled (on);
    p.xyLoopB.setEnabled (on);
    p.thdB.setEnabled (on);
}

void TamberluneAudioProcessorEditor::updateAnalysers()
{
    auto& p = tamberluneProcessor;
    p.spectrumA.update();
    p.xyLoopA.update();
    p.thdA.update();
    p.spectrumB.update();
    p.xyLoopB.update();
    p.thdB.update();
}

void TamberluneAudioProcessorEditor::repaintCurveViews()
{
    // Each view repaints only when what it shows changed.
    for (auto& view : curveViews)
        view->refreshAnalysis();
}

// The empty-ID check skips the lookup entirely, and a NaN or infinite value writes nothing. The
// plain value is converted to the parameter's 0 to 1 range before it is sent to the host.
void TamberluneAudioProcessorEditor::setParameterPlainValue (const juce::String& parameterID, float plainValue)
{
    auto& state = tamberluneProcessor.getValueTreeState();
    auto* parameter = parameterID.isEmpty() ? nullptr : state.getParameter (parameterID);
    if (parameter == nullptr || ! std::isfinite (plainValue))
        return;

    {
        // Inside a chart drag this joins the drag's step; on its own it is a step of its own.
        const tamberlune::TamberluneCore::ScopedUserStep step (tamberluneProcessor.getCore(), changeParameterName);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        parameter->endChangeGesture();
    }

    (void) state.copyState();
    commandController.refreshControls();
}

// The flag makes begin and end pair up. A second start before an end does not open another step,
// and an end without a start closes nothing.
void TamberluneAudioProcessorEditor::beginChartDrag()
{
    if (chartDragStepOpen)
        return;
    chartDragStepOpen = true;
    tamberluneProcessor.getCore().beginUserStep (changeParameterName);
}

void TamberluneAudioProcessorEditor::endChartDrag()
{
    if (! chartDragStepOpen)
        return;
    chartDragStepOpen = false;
    tamberluneProcessor.getCore().endUserStep();
    commandController.refreshControls();
}

void TamberluneAudioProcessorEditor::wireBandOverlay (quarnwell::ui_pro::controls::MultibandChartOverlay& bandOverlay,
                                                      const char* lowMidId, const char* midHighId, const char* lowMixId,
                                                      const char* midMixId, const char* highMixId)
{
    // The lambdas capture ID pointers from laneBandIds, which stay valid for as long as the
    // overlay can call them.
    bandOverlay.onLowCrossoverChanged = [this, lowMidId] (float hz) { setParameterPlainValue (lowMidId, hz); };
    bandOverlay.onHighCrossoverChanged = [this, midHighId] (float hz) { setParameterPlainValue (midHighId, hz); };
    bandOverlay.onMixChanged = [this, lowMixId, midMixId, highMixId] (Band band, float percent)
    {
        // Any band other than Low or High writes the mid mix. The percent is stored as a fraction
        // and clamped: 40 % writes 0.4, and 150 % writes 1.0.
        const char* id = band == Band::Low ? lowMixId : band == Band::High ? highMixId : midMixId;
        setParameterPlainValue (id, juce::jlimit (0.0f, 1.0f, percent / 100.0f));
    };
    // A whole drag, from press to release, is one undo step.
    bandOverlay.onCrossoverDragStarted = [this] { beginChartDrag(); };
    bandOverlay.onCrossoverDragEnded = [this] { endChartDrag(); };
    bandOverlay.onMixDragStarted = [this] { beginChartDrag(); };
    bandOverlay.onMixDragEnded = [this] { endChartDrag(); };
}

// Pushes the parameters' plain values into the overlay, with mixes scaled to percent (a stored
// 0.25 shows as 25). A null ID or an unknown parameter falls back to defaultPlainValue.
void TamberluneAudioProcessorEditor::syncBandOverlay (quarnwell::ui_pro::controls::MultibandChartOverlay& bandOverlay,
                                                      const char* lowMidId, const char* midHighId, const char* lowMixId,
                                                      const char* midMixId, const char* highMixId)
{
    auto& state = tamberluneProcessor.getValueTreeState();
    const auto plainOf = [&state] (const char* id)
    {
        if (auto* parameter = id != nullptr ? state.getParameter (id) : nullptr)
            return parameter->convertFrom0to1 (parameter->getValue());
        return tamberlune::defaultPlainValue (id);
    };

    bandOverlay.setCrossovers (plainOf (lowMidId), plainOf (midHighId));
    bandOverlay.setBandMix (0, plainOf (lowMixId) * 100.0f);
    bandOverlay.setBandMix (1, plainOf (midMixId) * 100.0f);
    bandOverlay.setBandMix (2, plainOf (highMixId) * 100.0f);
}

void TamberluneAudioProcessorEditor::syncBandOverlays()
{
    for (int lane = 0; lane < numLanes; ++lane)
        syncLaneOverlay (lane, true);
}

void TamberluneAudioProcessorEditor::followBandParameters()
{
    for (int lane = 0; lane < numLanes; ++lane)
        syncLaneOverlay (lane, false);
}

// always forces a full sync, which is the case at setup; the timer passes false so an unchanged
// lane costs no repaint.
void TamberluneAudioProcessorEditor::syncLaneOverlay (int lane, bool always)
{
    const auto& ids = laneBandIds[lane];
    auto& bandOverlay = curveViews[(size_t) lane]->getOverlay();
    auto& shown = shownCrossovers[(size_t) lane];

    auto& state = tamberluneProcessor.getValueTreeState();
    const auto plainOf = [&state] (const char* id)
    {
        if (auto* parameter = state.getParameter (id))
            return parameter->convertFrom0to1 (parameter->getValue());
        return tamberlune::defaultPlainValue (id);
    };
    const float lowMid = plainOf (ids.lowMid), midHigh = plainOf (ids.midHigh);

    // The overlay may show other crossovers than the parameters hold (it keeps
    // them apart), so compare the parameters with the ones it was last given,
    // and what it shows with what it showed then: setting the crossovers always
    // repaints, so an idle tick leaves them alone. The mixes repaint only when
    // they change.
    const bool crossoversChanged = always || ! juce::exactlyEqual (lowMid, shown.lowMidParameter)
                                   || ! juce::exactlyEqual (midHigh, shown.midHighParameter)
                                   || ! juce::exactlyEqual (bandOverlay.getLowCrossover(), shown.low)
                                   || ! juce::exactlyEqual (bandOverlay.getHighCrossover(), shown.high);
    if (crossoversChanged)
    {
        syncBandOverlay (bandOverlay, ids.lowMid, ids.midHigh, ids.lowMix, ids.midMix, ids.highMix);
        // Records both the parameters that were given and the crossovers the overlay settled on,
        // for comparison on the next tick.
        shown = { lowMid, midHigh, bandOverlay.getLowCrossover(), bandOverlay.getHighCrossover() };
        return;
    }

    // The mixes are re-sent on every tick that found the crossovers unchanged; the crossover
    // branch above has already set them.
    bandOverlay.setBandMix (0, plainOf (ids.lowMix) * 100.0f);
    bandOverlay.setBandMix (1, plainOf (ids.midMix) * 100.0f);
    bandOverlay.setBandMix (2, plainOf (ids.highMix) * 100.0f);
}

void TamberluneAudioProcessorEditor::bindLaneKnobsToBand (int lane, int band)
{
    // Out-of-range indices are clamped rather than rejected: for example, band 5 binds the high
    // band's knobs.
    lane = juce::jlimit (0, numLanes - 1, lane);
    band = juce::jlimit (0, 2, band);

    for (int k = 0; k < knobsPerLane; ++k)
        wireKnob (laneKnob (lane, k), laneAttachments[(size_t) lane][(size_t) k],
                  tamberlune::shaperKnobId (lane, band, k));
}

// Returns a hue index from 0 to 14, not a role. Roles 1 to 14 are their own hue, 17 to 28 map to
// hues 1 to 12, 29 maps to hue 1, and any other role maps to hue 0.
int TamberluneAudioProcessorEditor::shiftAccentRole (int role, int delta)
{
    int hue = 0;
    if (role >= 1 && role <= 14)
        hue = role;
    else if (role >= 17 && role <= 28)
        hue = role - 16;
    else if (role == 29)
        hue = 1;

    // The double modulo keeps the result non-negative for any delta: hue 0 with delta -1 gives (-1
    // + 15) % 15 = 14, and hue 14 with delta 3 gives 17 % 15 = 2.
    return ((hue + delta) % 15 + 15) % 15;
}
