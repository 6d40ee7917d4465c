// Renders the editor of a real processor to PNG files at the smallest, the
// design and the largest window size, for people to look at. Usage:
//   tamberlune_editor_snapshot <output folder>
#include "editor/CurveView.h"
#include "editor/TamberluneAudioProcessorEditor.h"
#include "engine/TamberluneAudioProcessor.h"
#include "plugin/TamberlunePluginProcessor.h"
#include "tests/support/ComponentImages.h"
#include "tests/support/ProgrammeMaterial.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>

namespace
{
using test_support::writePng;

// Feeds a 220 Hz sine at 0.4 amplitude into both channels for the given number of 512-sample
// blocks at 48 kHz, so meters and analysers have something to show. The processor is prepared only
// when its rate is not already 48 kHz, so later calls add audio to its running state instead of
// preparing it again.
void feedSomeAudio (TamberluneAudioProcessor& processor, int blocks = 40)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    // A processor at any other rate, or one never prepared, gets a two-in, two-out layout and is
    // prepared. One already at 48 kHz is left as it is.
    if (! juce::exactlyEqual (processor.getSampleRate(), sampleRate))
    {
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Being static, the phase is also shared by every processor fed here, not only by one.
    static double phase = 0.0; // one continuous tone across calls
    // Phase step per sample: 2π·220/48000 ≈ 0.0288 rad, so one cycle takes about 218 samples.
    const double step = juce::MathConstants<double>::twoPi * 220.0 / sampleRate;

    for (int block = 0; block < blocks; ++block)
    {
        // The phase advances once per sample, not per channel, so both channels get the same
        // value. Left and right are then identical and the side signal is silent.
        for (int i = 0; i < blockSize; ++i, phase += step)
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, static_cast<float> (0.4 * std::sin (phase)));

        // The block is processed in place; the loop above overwrites every sample first, so the
        // processed output is never fed back in.
        processor.processBlock (buffer, midi);
    }
}
/** Plays ticks of material into the processor with the editor's timer between them. */
void playMaterial (TamberluneAudioProcessor& processor, TamberluneAudioProcessorEditor& frame,
                   test_support::ProgrammeMaterial& source, int ticks)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int tick = 0; tick < ticks; ++tick)
    {
        // Three blocks per tick are 1536 samples, 32 ms at 48 kHz, between two editor ticks.
        for (int block = 0; block < 3; ++block)
        {
            source.fill (buffer.getArrayOfWritePointers(), 2, 512);
            processor.processBlock (buffer, midi);
        }
        // The timer is called by hand because no message loop runs here; each call is one editor
        // tick over what the processor has measured.
        frame.timerCallback();
    }
}
} // namespace

// Writes each PNG and prints "wrote" or "FAILED" for it. It returns 1 at once when the folder or
// an editor cannot be made; otherwise it returns 0 only when every image was written.
int main (int argc, char** argv)
{
    // The GUI initialiser is made first so it outlives every component and image made below.
    const juce::ScopedJuceInitialiser_GUI gui;

    // The folder comes from the first argument, resolved against the working directory, or is
    // "snapshots" there.
    const auto folder = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                 : juce::File::getCurrentWorkingDirectory().getChildFile ("snapshots");
    // An existing folder is reused; only a failure to make it ends the run.
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    TamberlunePluginProcessor processor;
    // The processor is prepared at 48 kHz and gets 40 blocks, about 0.43 s of tone, before any
    // editor exists.
    feedSomeAudio (processor);

    // Each image that is not written adds one, and the sum decides the exit status.
    int failures = 0;
    {
        // The editor is owned by this block, so it is destroyed before the next editor is created.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        // Any editor of another type ends the run with status 1.
        auto* frame = dynamic_cast<TamberluneAudioProcessorEditor*> (editor.get());
        if (frame == nullptr)
        {
            std::cerr << "the processor did not create the product's editor\n";
            return 1;
        }

        // One tick before the first snapshot, so the editor already shows the levels of the audio
        // fed above.
        frame->timerCallback();

        // 836x434 is half of 1672x868 and 3344x1736 is double it.
        for (const auto& [width, height] :
             { std::pair { 836, 434 }, std::pair { 1672, 868 }, std::pair { 3344, 1736 } })
        {
            frame->setSize (width, height);
            // The snapshot includes child components and is taken at scale 1, so its pixel size
            // should equal the bounds.
            const auto image = frame->createComponentSnapshot (frame->getLocalBounds(), true, 1.0f);
            const auto file =
                folder.getChildFile ("editor-" + juce::String (width) + "x" + juce::String (height) + ".png");

            // A snapshot of the wrong size counts as a failure, and the short-circuit then skips
            // writing the file.
            const bool sized = image.getWidth() == width && image.getHeight() == height;
            // A file of zero length counts as a failure even when writePng reports success.
            const bool written = sized && writePng (image, file) && file.getSize() > 0;
            std::cout << (written ? "wrote " : "FAILED ") << file.getFullPathName() << "\n";
            failures += written ? 0 : 1;
        }

        // Two lanes with the X-Y loop and the THD read-out, after the analysers settled.
        if (auto* link = processor.getValueTreeState().getParameter ("link"))
            link->setValueNotifyingHost (0.0f);
        // With link turned off just above, each lane has its own view: lane 0 shows the X-Y loop
        // and lane 1 the THD read-out.
        frame->getCurveView (0).setTab (TamberluneAudioProcessorEditor::CurveView::Tab::XYLoop);
        frame->getCurveView (1).setTab (TamberluneAudioProcessorEditor::CurveView::Tab::Thd);
        // 30 ticks of three blocks are 46080 samples, 0.96 s at 48 kHz, fed between ticks.
        for (int tick = 0; tick < 30; ++tick)
        {
            feedSomeAudio (processor, 3);
            frame->timerCallback();
        }
        frame->setSize (1672, 868);
        // The refresh runs after the resize, so every control shows the current parameter state in
        // the new layout.
        frame->refreshAll();
        const auto lanes = frame->createComponentSnapshot (frame->getLocalBounds(), true, 1.0f);
        const auto lanesFile = folder.getChildFile ("editor-two-lanes-1672x868.png");
        // Unlike the loop above, this write does not check the image size.
        const bool lanesWritten = writePng (lanes, lanesFile) && lanesFile.getSize() > 0;
        std::cout << (lanesWritten ? "wrote " : "FAILED ") << lanesFile.getFullPathName() << "\n";
        failures += lanesWritten ? 0 : 1;

        // Both lanes on the THD tab, with the crossovers moved off their end stops,
        // at the design and the largest size: the charts' area only.
        frame->getCurveView (0).setTab (TamberluneAudioProcessorEditor::CurveView::Tab::Thd);
        frame->getCurveView (1).setTab (TamberluneAudioProcessorEditor::CurveView::Tab::Thd);
        // Crossover targets are given in Hz and mapped into the parameter's 0..1 range; an id that
        // is not found is skipped.
        for (const auto& [id, hz] : { std::pair { "lowMidHz2", 250.0f }, std::pair { "midHighHz2", 2500.0f } })
            if (auto* crossover = processor.getValueTreeState().getParameter (id))
                crossover->setValueNotifyingHost (crossover->convertTo0to1 (hz));
        frame->refreshAll();
        for (int tick = 0; tick < 10; ++tick)
        {
            feedSomeAudio (processor, 3);
            frame->timerCallback();
        }
        for (const auto& [width, height] : { std::pair { 1672, 868 }, std::pair { 3344, 1736 } })
        {
            frame->setSize (width, height);
            // Each curve view's bounds are translated into the frame's coordinates and united. The
            // area is worked out again for each size because the layout changes with it.
            const auto charts = frame->getLocalArea (&frame->getCurveView (0), frame->getCurveView (0).getLocalBounds())
                                    .getUnion (frame->getLocalArea (&frame->getCurveView (1),
                                                                    frame->getCurveView (1).getLocalBounds()));
            const auto image = frame->createComponentSnapshot (charts, true, 1.0f);
            const auto file = folder.getChildFile ("editor-two-lane-thd-" + juce::String (width) + "x"
                                                   + juce::String (height) + ".png");
            const bool written = writePng (image, file) && file.getSize() > 0;
            std::cout << (written ? "wrote " : "FAILED ") << file.getFullPathName() << "\n";
            failures += written ? 0 : 1;
        }
        // Back to the design size, so the support panel snapshot is taken at 1672x868.
        frame->setSize (1672, 868);

        // The support panel, slid all the way in.
        frame->openSupportPanel();
        // The panel slides in on the overlay's own timer. Waiting 260 ms and then ticking the
        // overlay once is what lets the snapshot show it all the way in.
        juce::Thread::sleep (260);
        frame->getOverlay().timerCallback();
        const auto support = frame->createComponentSnapshot (frame->getLocalBounds(), true, 1.0f);
        const auto supportFile = folder.getChildFile ("editor-support-1672x868.png");
        const bool supportWritten = writePng (support, supportFile) && supportFile.getSize() > 0;
        std::cout << (supportWritten ? "wrote " : "FAILED ") << supportFile.getFullPathName() << "\n";
        failures += supportWritten ? 0 : 1;
    }

    // At the smallest size in a fresh editor: one lane on the THD tab, then the
    // preset browser open over it.
    {
        // A fresh editor on the same processor, which still has link off from the section above,
        // so link is set back on below.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto* frame = dynamic_cast<TamberluneAudioProcessorEditor*> (editor.get());
        if (frame == nullptr)
            return 1;
        if (auto* link = processor.getValueTreeState().getParameter ("link"))
            link->setValueNotifyingHost (1.0f);
        frame->setSize (836, 434);
        frame->getCurveView (0).setTab (TamberluneAudioProcessorEditor::CurveView::Tab::Thd);
        // The tone is again fed for 30 ticks, so the THD tab has settled before the refresh.
        for (int tick = 0; tick < 30; ++tick)
        {
            feedSomeAudio (processor, 3);
            frame->timerCallback();
        }
        frame->refreshAll();

        // The lambda captures failures by reference, so each snapshot it writes counts toward the
        // exit status.
        const auto write = [&] (const juce::String& name)
        {
            const auto image = frame->createComponentSnapshot (frame->getLocalBounds(), true, 1.0f);
            const auto file = folder.getChildFile (name + ".png");
            const bool written = writePng (image, file) && file.getSize() > 0;
            std::cout << (written ? "wrote " : "FAILED ") << file.getFullPathName() << "\n";
            failures += written ? 0 : 1;
        };
        write ("editor-thd-836x434");
        // The browser is opened between the two snapshots and closed again before this block
        // destroys the editor.
        frame->getPresetSelector().showBrowser();
        write ("editor-browser-836x434");
        frame->getPresetSelector().closeBrowser();
    }

    // Material that moves the whole spectrum: one lane with tones and noise
    // at every size, then two lanes, the second on the X-Y loop, with pink noise.
    {
        // A second processor, prepared directly at 48 kHz with 512-sample blocks, so its state
        // owes nothing to the sine fed to the first one.
        TamberlunePluginProcessor playing;
        playing.setPlayConfigDetails (2, 2, 48000.0, 512);
        playing.prepareToPlay (48000.0, 512);
        std::unique_ptr<juce::AudioProcessorEditor> editor (playing.createEditor());
        auto* frame = dynamic_cast<TamberluneAudioProcessorEditor*> (editor.get());
        if (frame == nullptr)
            return 1;

        const auto write = [&] (const juce::String& name)
        {
            const auto image = frame->createComponentSnapshot (frame->getLocalBounds(), true, 1.0f);
            const auto file = folder.getChildFile (name + ".png");
            const bool written = writePng (image, file) && file.getSize() > 0;
            std::cout << (written ? "wrote " : "FAILED ") << file.getFullPathName() << "\n";
            failures += written ? 0 : 1;
        };

        // One material source is kept across the three sizes, so the signal continues instead of
        // restarting at each size.
        test_support::ProgrammeMaterial tones (test_support::Material::tonesWithNoise, 48000.0);
        for (const auto& [width, height] :
             { std::pair { 836, 434 }, std::pair { 1672, 868 }, std::pair { 3344, 1736 } })
        {
            frame->setSize (width, height);
            // 20 ticks are 60 blocks, 30720 samples, 0.64 s at 48 kHz, played at each size before
            // its snapshot.
            playMaterial (playing, *frame, tones, 20);
            write ("editor-tones-noise-" + juce::String (width) + "x" + juce::String (height));
        }

        // Link off gives two lanes, and lane 1 is switched to the X-Y loop for the pink-noise
        // snapshot.
        if (auto* link = playing.getValueTreeState().getParameter ("link"))
            link->setValueNotifyingHost (0.0f);
        frame->getCurveView (1).setTab (TamberluneAudioProcessorEditor::CurveView::Tab::XYLoop);
        frame->setSize (1672, 868);
        frame->refreshAll();
        test_support::ProgrammeMaterial pink (test_support::Material::pinkNoise, 48000.0);
        playMaterial (playing, *frame, pink, 20);
        write ("editor-pink-noise-two-lanes-1672x868");
        // Resources are released while the editor still exists; the editor is destroyed at the end
        // of the block, before the processor, because it was declared later.
        playing.releaseResources();
    }

    processor.releaseResources();
    // The exit status is 0 only when no image failed.
    return failures == 0 ? 0 : 1;
}
