// The editor's footer row and lane meter strips: the oversampling choice,
// latency, sample-rate, output-mode and CPU read-outs, the meter pairs and
// the version label, refreshed on every timer tick.

#include "editor/TamberluneAudioProcessorEditor.h"

#include "editor/ProductInfo.h"
#include "engine/TamberluneAudioProcessor.h"
#include "engine/parameters/ParameterChoices.h"
#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

#include <cmath>

namespace controls = quarnwell::ui_pro::controls;
namespace style = quarnwell::ui_pro::style;

namespace
{
// The footer bar sits this much higher on the editor's canvas than its token rectangle.
constexpr int footerLift = 83;
// Level at or below which a meter reads as silence: meterDbToGain returns 0 there, and
// nextOutputMode counts the side signal as silent.
constexpr float meterFloorDb = -96.0f;
// Number of consecutive silent-side ticks after which a two-channel output reads as mono.
constexpr int monoTickThreshold = 5;
// Used by the latency read-out whenever the processor reports no positive sample rate, so the
// division never divides by zero.
constexpr double fallbackSampleRate = 48000.0;
// ARGB colour shared by every input meter, whatever the lane roles are.
constexpr juce::uint32 inputMeterGrey = 0xFF5D666Bu;

// The oversampling control's qualities are the parameter's, index for index.
constexpr bool sameIndex (controls::OversamplingQuality shown, tamberlune::Quality quality)
{
    // The static_assert below runs this at compile time, so reordering either enum fails the build
    // instead of mislabelling the control.
    return static_cast<int> (shown) == tamberlune::choiceIndex (quality);
}
static_assert (sameIndex (controls::OversamplingQuality::Live, tamberlune::Quality::live)
               && sameIndex (controls::OversamplingQuality::Design, tamberlune::Quality::design)
               && sameIndex (controls::OversamplingQuality::Mix, tamberlune::Quality::mix)
               && sameIndex (controls::OversamplingQuality::Master, tamberlune::Quality::master));
} // namespace

// Maps dB to a linear gain in 0..1. For example, -6 dB gives 10^(-0.3), about 0.501, and +3 dB
// gives about 1.41, which is clamped to 1. NaN, either infinity and anything at or below -96 dB
// give 0.
float TamberluneAudioProcessorEditor::meterDbToGain (float dB)
{
    if (! std::isfinite (dB) || dB <= meterFloorDb)
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, std::pow (10.0f, dB / 20.0f));
}

float TamberluneAudioProcessorEditor::latencyInMs (int latencySamples, double sampleRate)
{
    // For example, 480 samples at 48000 Hz give 480 * 1000 / 48000 = 10 ms.
    const double rate = sampleRate > 0.0 ? sampleRate : fallbackSampleRate;
    return static_cast<float> (latencySamples * 1000.0 / rate);
}

// Returns 0 for mono, 1 for stereo and 2 for three or more outputs. silentSideTicks is the
// caller's counter, kept between calls.
int TamberluneAudioProcessorEditor::nextOutputMode (int numOutputs, float outputSideDb, int& silentSideTicks)
{
    if (numOutputs <= 1)
    {
        // Preloading the counter to the threshold makes a later switch to two outputs with a
        // silent side read mono on the first tick: 5 + 1 = 6, which is not below 5.
        silentSideTicks = monoTickThreshold;
        return 0;
    }
    if (numOutputs >= 3)
    {
        // Cleared, so a later two-channel layout needs five silent ticks before it reads mono.
        silentSideTicks = 0;
        return 2;
    }

    // A stereo output whose side signal stays silent for five ticks in a row reads as mono.
    if (std::isfinite (outputSideDb) && outputSideDb <= meterFloorDb)
        silentSideTicks = juce::jmin (silentSideTicks + 1, monoTickThreshold + 1);
    else
        silentSideTicks = 0;
    // The counter is capped at 6 so it cannot grow without bound. Ticks 1 to 4 of silence still
    // read stereo and the fifth reads mono. One audible or NaN side reading resets the counter and
    // returns to stereo.
    return silentSideTicks < monoTickThreshold ? 1 : 0;
}

void TamberluneAudioProcessorEditor::setUpFooter()
{
    oversamplingControl.setCallbacks (
        { [this]
          {
              // No parameter reads as index 0, Live.
              const auto quality = tamberlune::qualityAt (getChoiceParameter (tamberlune::ids::quality));
              // The cast is valid only because of the static_assert at the top tying control
              // indices to choice indices.
              return static_cast<controls::OversamplingQuality> (tamberlune::choiceIndex (quality));
          },
          [this] (controls::OversamplingQuality quality)
          {
              // The control's index goes through qualityAt before it is written, so the stored
              // index is whatever quality that index maps to.
              const auto chosen = tamberlune::qualityAt (static_cast<int> (quality));
              setChoiceParameter (tamberlune::ids::quality, tamberlune::choiceIndex (chosen));
          },
          [] { return true; } });

    outputModeControl.setKnobVisible (false);

    // Rectangles are x, y, width and height inside the footer bar; the oversampling control and
    // meters are placed on the editor by layOutFooter.
    footerBar.addItem (&latencyControl, { 124, 6, 80, 44 });
    footerBar.addItem (&sampleRateControl, { 212, 6, 100, 44 });
    footerBar.addItem (&outputModeControl, { 1370, 6, 130, 44 });
    footerBar.addItem (&cpuUsageControl, { 1510, 6, 72, 44 });

    versionLabel.setText ("v" + tamberlune::getProductInfo().version, juce::dontSendNotification);
    versionLabel.setColour (juce::Label::textColourId, style::palette().textPrimary);
    versionLabel.setJustificationType (juce::Justification::centredRight);
    versionLabel.setFont (style::sansFont (style::fontTokens().versionLabel.height));
    // Clicks fall through to whatever lies beneath the label.
    versionLabel.setInterceptsMouseClicks (false, false);
}

void TamberluneAudioProcessorEditor::layOutFooter()
{
    // Each lane's meter strip fills the column at the right of its plate.
    for (size_t lane = 0; lane < meterStrips.size(); ++lane)
    {
        // A missing plate gives an empty rectangle, so its strip gets zero size.
        const auto plate = insetPlates[lane] != nullptr ? insetPlates[lane]->getBounds() : juce::Rectangle<int>();
        // For example, a 1210-wide plate gets a 90-wide column starting at its right edge minus
        // 90; a plate narrower than 90 is covered whole.
        const int columnWidth = juce::jmin (plate.getWidth(), 90);
        meterStrips[lane].setBounds (plate.getRight() - columnWidth, plate.getY(), columnWidth, plate.getHeight());
    }
    meterStrips[0].setVisible (true);
    // With link on, only the first strip shows; refreshMeterColours also leaves the second strip's
    // colours untouched then.
    meterStrips[1].setVisible (! getBoolParameter (tamberlune::ids::link));

    const auto& footer = style::footerBarTokens();
    // Meters start 4 below the lifted bar's top and are 8 shorter than the bar, so they sit
    // centred in it.
    const int meterTop = footer.y - footerLift + 4;
    oversamplingControl.setBounds (footer.x + 12, footer.y - footerLift + 6, 104, 44);
    inputMeterPair.setBounds (footer.x + 320, meterTop, 505, footer.height - 8);
    outputMeterPair.setBounds (footer.x + 845, meterTop, 505, footer.height - 8);
    // Level with the read-outs' value rows: 20 below the bar's top plus the bar's own 6.
    versionLabel.setBounds (footer.x + 1592, footer.y - footerLift + 20 + 6, juce::jmax (footer.width - 1602, 0), 18);
}

// withCpuLoad lets a caller leave the CPU read-out unchanged on a tick while everything else
// refreshes.
void TamberluneAudioProcessorEditor::refreshTelemetry (bool withCpuLoad)
{
    const auto telemetry = tamberluneProcessor.getFooterTelemetry();
    if (withCpuLoad)
        cpuUsageControl.setCpuPercent (telemetry.cpuLoad);
    sampleRateControl.setSampleRate (telemetry.sampleRate);
    latencyControl.setLatencyMs (latencyInMs (telemetry.latencySamples, telemetry.sampleRate));

    oversamplingControl.refresh();

    const auto& meters = tamberluneProcessor.getMeters();
    // monoTicks carries the silent-side count from one tick to the next.
    const int mode =
        nextOutputMode (tamberluneProcessor.getTotalNumOutputChannels(), meters.outputSideDb.get(), monoTicks);
    outputModeControl.setMode (mode);

    const bool linked = getBoolParameter (tamberlune::ids::link);
    // While audioIdle is set, every meter reads 0 whatever the stored levels are.
    const auto gainOf = [this] (float dB) { return audioIdle ? 0.0f : meterDbToGain (dB); };
    const float in1 = gainOf (meters.lane1InputDb.get());
    const float out1 = gainOf (meters.lane1OutputDb.get());
    // When linked, the second lane repeats the first lane's levels instead of reading its own
    // meters.
    const float in2 = linked ? in1 : gainOf (meters.lane2InputDb.get());
    const float out2 = linked ? out1 : gainOf (meters.lane2OutputDb.get());

    inputMeterPair.setLevels (in1, in2);
    outputMeterPair.setLevels (out1, out2);
    // Each strip takes one lane's input and output, while each pair takes one level per lane.
    meterStrips[0].setLevels (in1, out1);
    meterStrips[1].setLevels (in2, out2);
}

void TamberluneAudioProcessorEditor::refreshMeterColours()
{
    const bool linked = getBoolParameter (tamberlune::ids::link);
    const bool midSide =
        tamberlune::stereoModeAt (getChoiceParameter (tamberlune::ids::stereoMode)) == tamberlune::StereoMode::midSide;
    const auto grey = juce::Colour (inputMeterGrey);
    // laneAccentRole returns a plain int, so it is cast back to the style enum here.
    const auto lane1 = style::colourFor (static_cast<style::AccentColorRole> (laneAccentRole (linked, midSide, 0)));
    const auto lane2 = style::colourFor (static_cast<style::AccentColorRole> (laneAccentRole (linked, midSide, 1)));

    // Input meters stay grey; output meters take the lane colours.
    inputMeterPair.setColours (grey, grey);
    outputMeterPair.setColours (lane1, lane2);
    meterStrips[0].setColours (grey, lane1);
    if (! linked)
        meterStrips[1].setColours (grey, lane2);
}
