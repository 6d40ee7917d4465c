// Full paints of the editor at its design size into an image, with JUCE's
// software renderer: what a repaint of the whole window costs at 30 Hz, what
// the first paint after a resize costs (the background drawn anew), and what
// one timer tick asks to repaint after a tick's worth of audio.
#include "GuiBenchmarkSupport.h"
#include "editor/TamberluneAudioProcessorEditor.h"
#include "engine/TamberluneAudioProcessor.h"
#include "ui_pro/style/FontFactory.h"

#include <chrono>
#include <cstdlib>
#include <cxxabi.h>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <ctime>
#include <sys/resource.h>
#include <typeinfo>
#include <utility>
#include <vector>
#include <algorithm>

namespace
{
/** CPU time of the calling thread in seconds: paints run on it alone, and
    the figure holds on a machine other work keeps busy. */
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1e-9 * static_cast<double> (now.tv_nsec);
}

/** Collects the areas repainted inside the component it is installed on,
    instead of caching anything; painting through it draws nothing. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    RepaintRecorder (juce::Component& c, juce::RectangleList<int>& areas) : owner (c), dirty (areas) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        dirty.add (owner.getLocalBounds());
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        dirty.add (area);
        return true;
    }
    void releaseResources() override {}

private:
    juce::Component& owner;
    juce::RectangleList<int>& dirty;
};

struct EditorUnderTest
{
    TamberluneAudioProcessor processor;
    TamberluneAudioProcessorEditor editor { processor };
    juce::Image image { juce::Image::ARGB, TamberluneAudioProcessorEditor::canvasWidth(),
                        TamberluneAudioProcessorEditor::canvasHeight(), true, juce::SoftwareImageType() };

    EditorUnderTest()
    {
        editor.setSize (TamberluneAudioProcessorEditor::canvasWidth(), TamberluneAudioProcessorEditor::canvasHeight());
    }

    void paint() { tamberlune::bench::paintInto (editor, image); }
};

void editorFullPaint (benchmark::State& state)
{
    EditorUnderTest under;
    under.paint();

    for (auto _ : state)
        under.paint();
}

/** Page faults the calling thread has taken so far: touching fresh memory
    (a new picture's pixels) costs the kernel's time, counted in CPU time. */
long threadPageFaults()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

struct NewEditorCosts
{
    double makeSeconds = 0.0, paintSeconds = 0.0;
    long paintFaults = 0;
};

/** CPU seconds of making a new editor at the design size and of its first
    paint (every cached picture it shows is built then). */
NewEditorCosts newEditorAndFirstPaint (TamberluneAudioProcessor& processor, double scale = 1.0)
{
    const auto start = threadCpuSeconds();
    auto editor = std::make_unique<TamberluneAudioProcessorEditor> (processor);
    editor->setSize (juce::roundToInt (TamberluneAudioProcessorEditor::canvasWidth() * scale),
                     juce::roundToInt (TamberluneAudioProcessorEditor::canvasHeight() * scale));
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());
    const auto made = threadCpuSeconds();
    const auto faults = threadPageFaults();
    tamberlune::bench::paintInto (*editor, image);
    return { made - start, threadCpuSeconds() - made, threadPageFaults() - faults };
}

// A new editor's first paint at the design size, as a host's "open editor"
// costs it, in CPU time: the editor is made outside the timed part. The first
// editor of the process is reported apart: the system's fonts are scanned
// while it is made (its layout measures text), and its first paint loads the
// typefaces' glyphs and builds the window background that later editors of
// that size reuse. A new editor's making and its paint's page faults are
// reported alongside.
void editorFirstPaintOfANewEditor (benchmark::State& state)
{
    TamberluneAudioProcessor processor;
    static const auto textSetUpSeconds = []
    {
        const auto start = threadCpuSeconds();
        quarnwell::ui_pro::style::prepareText();
        return threadCpuSeconds() - start;
    }();
    static const auto firstInProcess = newEditorAndFirstPaint (processor);
    const double scale = static_cast<double> (state.range (0)) / 100.0;
    newEditorAndFirstPaint (processor, scale); // the pictures every editor of this size shares
    long faults = 0;
    double makeSeconds = 0.0;
    for (auto _ : state)
    {
        const auto costs = newEditorAndFirstPaint (processor, scale);
        faults += costs.paintFaults;
        makeSeconds += costs.makeSeconds;
        state.SetIterationTime (costs.paintSeconds);
    }
    state.counters["first_in_process_text_set_up_ms"] = 1e3 * textSetUpSeconds;
    state.counters["first_in_process_make_ms"] = 1e3 * firstInProcess.makeSeconds;
    state.counters["first_in_process_paint_ms"] = 1e3 * firstInProcess.paintSeconds;
    state.counters["first_in_process_paint_page_faults"] = static_cast<double> (firstInProcess.paintFaults);
    const auto n = static_cast<double> (juce::jmax<juce::int64> (1, state.iterations()));
    state.counters["make_ms"] = 1e3 * makeSeconds / n;
    state.counters["paint_page_faults"] = static_cast<double> (faults) / n;
}

/** The class of a component without its namespaces, for a counter's name. */
std::string className (const juce::Component& component)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle (typeid (component).name(), nullptr, nullptr, &status);
    const juce::String name (status == 0 && demangled != nullptr ? demangled : typeid (component).name());
    std::free (demangled);
    return name.fromLastOccurrenceOf ("::", false, false).toStdString();
}

// Where a new editor's first paint goes: each large part painted on its own,
// into its own image, with the cached pictures it builds; counters in ms of CPU.
void editorFirstPaintByPart (benchmark::State& state)
{
    TamberluneAudioProcessor processor;
    std::map<std::string, double> seconds;
    for (auto _ : state)
    {
        TamberluneAudioProcessorEditor editor (processor);
        editor.setSize (TamberluneAudioProcessorEditor::canvasWidth(), TamberluneAudioProcessorEditor::canvasHeight());

        juce::Array<juce::Component*> parts;
        for (auto* child : editor.getChildren())
            for (auto* part :
                 child == &editor.getCanvas() ? child->getChildren() : juce::Array<juce::Component*> { child })
                if (part->isVisible() && ! part->getBounds().isEmpty())
                    parts.add (part);

        for (auto* part : parts)
        {
            juce::Image image (juce::Image::ARGB, part->getWidth(), part->getHeight(), true, juce::SoftwareImageType());
            const auto start = threadCpuSeconds();
            tamberlune::bench::paintInto (*part, image);
            seconds[className (*part)] += threadCpuSeconds() - start;
        }
    }

    const auto n = static_cast<double> (juce::jmax<juce::int64> (1, state.iterations()));
    for (const auto& [name, total] : seconds)
        if (1e3 * total / n >= 0.5)
            state.counters[name + "_ms"] = 1e3 * total / n;
}

void editorFirstPaintAfterResize (benchmark::State& state)
{
    EditorUnderTest under;
    const int width = TamberluneAudioProcessorEditor::canvasWidth();
    const int height = TamberluneAudioProcessorEditor::canvasHeight();
    bool wider = false;

    for (auto _ : state)
    {
        // Two pixels of width more or less: same scale, new background.
        wider = ! wider;
        under.editor.setSize (width + (wider ? 2 : 0), height);
        under.paint();
    }
}

// A timer tick after three blocks of a tone, then a paint of exactly the
// areas the tick asked to repaint, as the window would. The paint is timed;
// the tick's own cost and the repainted area are reported alongside.
// Resizing the window to sizes it already had: each step sets the size and
// paints the whole window, as the host's window does after a resize.
void editorResizeToSizesSeenBefore (benchmark::State& state)
{
    EditorUnderTest under;
    const std::pair<int, int> sizes[] = { { 3332, 1730 }, { 2999, 1557 }, { 1998, 1037 } };
    juce::Image image (juce::Image::ARGB, 3332, 1730, true, juce::SoftwareImageType());
    for (const auto& [w, h] : sizes) // each size once, as a drag leaves it
    {
        under.editor.setSize (w, h);
        tamberlune::bench::paintInto (under.editor, image);
    }

    size_t step = 0;
    for (auto _ : state)
    {
        const auto& [w, h] = sizes[step++ % std::size (sizes)];
        const auto start = threadCpuSeconds();
        under.editor.setSize (w, h);
        tamberlune::bench::paintInto (under.editor, image);
        state.SetIterationTime (threadCpuSeconds() - start);
    }
}

// A corner drag from 1000 to 3300 wide and back in 50-pixel steps, each step
// a resize and a paint of the whole window, as the host's window asks for.
// Arg 1 puts the editor in a window on the screen, as a host does; arg 0
// keeps it off screen, where every step paints its new size at once (what
// every step cost before the preview). Reported in ms of CPU: the longest
// step, all steps, and the paint once the size has rested at either end
// (the rest is a step of its own, not counted in the drag).
void editorCornerDrag (benchmark::State& state)
{
    const bool onScreen = state.range (0) != 0;
    TamberluneAudioProcessor processor;
    TamberluneAudioProcessorEditor editor (processor);
    const auto heightFor = [] (int width)
    {
        return juce::roundToInt (width * static_cast<double> (TamberluneAudioProcessorEditor::canvasHeight())
                                 / TamberluneAudioProcessorEditor::canvasWidth());
    };
    editor.setSize (1000, heightFor (1000));
    if (onScreen)
    {
        editor.addToDesktop (0);
        editor.setVisible (true);
    }
    juce::Image image (juce::Image::ARGB, 3300, heightFor (3300), true, juce::SoftwareImageType());
    tamberlune::bench::paintInto (editor, image);

    std::vector<int> out, back;
    for (int w = 1050; w <= 3300; w += 50)
        out.push_back (w);
    for (int w = 3250; w >= 1000; w -= 50)
        back.push_back (w);

    double longest = 0.0, total = 0.0, restFar = 0.0, restBack = 0.0;
    const auto drag = [&] (const std::vector<int>& widths)
    {
        const auto dragStart = threadCpuSeconds();
        for (const auto w : widths)
        {
            const auto start = threadCpuSeconds();
            editor.setSize (w, heightFor (w));
            tamberlune::bench::paintInto (editor, image);
            longest = std::max (longest, threadCpuSeconds() - start);
        }
        total += threadCpuSeconds() - dragStart;

        const auto restStart = threadCpuSeconds();
        editor.getResizePreview().sizeRested();
        tamberlune::bench::paintInto (editor, image);
        return threadCpuSeconds() - restStart;
    };

    for (auto _ : state)
    {
        const auto start = threadCpuSeconds();
        restFar += drag (out);
        restBack += drag (back);
        state.SetIterationTime (threadCpuSeconds() - start);
    }

    const auto n = static_cast<double> (juce::jmax<juce::int64> (1, state.iterations()));
    state.counters["steps"] = static_cast<double> (out.size() + back.size());
    state.counters["longest_step_ms"] = 1e3 * longest;
    state.counters["drag_cpu_ms"] = 1e3 * total / n;
    state.counters["rested_at_3300_paint_ms"] = 1e3 * restFar / n;
    state.counters["rested_at_1000_paint_ms"] = 1e3 * restBack / n;
    if (onScreen)
        editor.removeFromDesktop();
}

void editorTickRepaint (benchmark::State& state)
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;
    EditorUnderTest under;
    under.editor.setVisible (true);
    under.processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    under.processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    double phase = 0.0;
    const auto playTick = [&]
    {
        const double step = juce::MathConstants<double>::twoPi * 220.0 / sampleRate;
        for (int b = 0; b < 3; ++b)
        {
            for (int i = 0; i < blockSize; ++i, phase += step)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, 0.4f * static_cast<float> (std::sin (phase)));
            under.processor.processBlock (buffer, midi);
        }
    };

    juce::RectangleList<int> dirty;
    const auto tickAndPaint = [&]
    {
        playTick();
        under.editor.setCachedComponentImage (new RepaintRecorder (under.editor, dirty));
        dirty.clear(); // installing the recorder repaints everything
        const auto tickStart = std::chrono::steady_clock::now();
        under.editor.timerCallback();
        const auto tickEnd = std::chrono::steady_clock::now();
        under.editor.setCachedComponentImage (nullptr);

        juce::Graphics g (under.image);
        g.reduceClipRegion (dirty);
        under.editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (under.image.getPixelAt (0, 0));
        const auto paintEnd = std::chrono::steady_clock::now();
        return std::make_pair (std::chrono::duration<double> (tickEnd - tickStart).count(),
                               std::chrono::duration<double> (paintEnd - tickEnd).count());
    };

    for (int i = 0; i < 40; ++i) // analysers and meters settle
        tickAndPaint();

    double tickSeconds = 0.0, area = 0.0;
    for (auto _ : state)
    {
        const auto [tick, paint] = tickAndPaint();
        tickSeconds += tick;
        for (const auto& r : dirty)
            area += static_cast<double> (r.getWidth()) * r.getHeight();
        state.SetIterationTime (paint);
    }

    const auto n = static_cast<double> (state.iterations());
    state.counters["timer_callback_ms"] = n > 0.0 ? 1e3 * tickSeconds / n : 0.0;
    state.counters["repainted_kpx"] = n > 0.0 ? area / n / 1000.0 : 0.0;
    under.processor.releaseResources();
}
} // namespace

BENCHMARK (editorFullPaint)->Unit (benchmark::kMillisecond);
// Arg: the window size in percent of the design canvas.
BENCHMARK (editorFirstPaintOfANewEditor)->Arg (50)->Arg (100)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (editorResizeToSizesSeenBefore)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (editorFirstPaintByPart)->Iterations (4)->Unit (benchmark::kMillisecond);
BENCHMARK (editorFirstPaintAfterResize)->Unit (benchmark::kMillisecond);
// Arg: 1 in a window on the screen, 0 off screen.
BENCHMARK (editorCornerDrag)->Arg (0)->Arg (1)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (editorTickRepaint)->UseManualTime()->Unit (benchmark::kMillisecond);
