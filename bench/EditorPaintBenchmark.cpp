// Full paints of the editor at its design size into an image, with JUCE's
// software renderer: what a repaint of the whole window costs at 30 Hz, what
// the first paint after a resize costs (the background drawn anew), and what
// one timer tick asks to repaint after a tick's worth of audio.
#include "bench/ControlEditor.h"
#include "bench/GuiBenchmarkSupport.h"
#include "editor/TamberluneAudioProcessorEditor.h"
#include "engine/TamberluneAudioProcessor.h"
#include "tests/support/ProgrammeMaterial.h"
#include "ui_pro/style/FontFactory.h"

#include <chrono>
#include <cstdlib>
#include <cxxabi.h>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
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

/** Which editor a benchmark with a kind argument measures: ours (0) or the
    control (1), JUCE's resizable demo plug-in's, at the same window sizes. */
enum class EditorKind
{
    tamberlune = 0,
    control = 1
};

EditorKind kindArgument (const benchmark::State& state, size_t index)
{
    return state.range (index) != 0 ? EditorKind::control : EditorKind::tamberlune;
}

std::unique_ptr<juce::AudioProcessor> makeProcessor (EditorKind kind)
{
    if (kind == EditorKind::control)
        return tamberlune::bench::makeControlProcessor();
    return std::make_unique<TamberluneAudioProcessor>();
}

/** Whether the process has made an editor of either kind yet: the first pays
    for what every later one shares (text tables, fonts, pictures). */
bool anEditorWasMade = false;

std::unique_ptr<juce::AudioProcessorEditor> makeEditor (EditorKind kind, juce::AudioProcessor& processor)
{
    anEditorWasMade = true;
    if (kind == EditorKind::control)
        return std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor());
    return std::make_unique<TamberluneAudioProcessorEditor> (static_cast<TamberluneAudioProcessor&> (processor));
}

/** A window size at a scale of the design canvas, for either kind. */
juce::Point<int> designSizeAt (double scale)
{
    return { juce::roundToInt (TamberluneAudioProcessorEditor::canvasWidth() * scale),
             juce::roundToInt (TamberluneAudioProcessorEditor::canvasHeight() * scale) };
}

struct NewEditorCosts
{
    double makeSeconds = 0.0, paintSeconds = 0.0;
    long paintFaults = 0;
};

/** CPU seconds of making a new editor at a size and of its first paint
    (every cached picture it shows is built then). */
NewEditorCosts newEditorAndFirstPaint (EditorKind kind, juce::AudioProcessor& processor, double scale = 1.0)
{
    const auto start = threadCpuSeconds();
    auto editor = makeEditor (kind, processor);
    const auto size = designSizeAt (scale);
    editor->setSize (size.x, size.y);
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());
    const auto made = threadCpuSeconds();
    const auto faults = threadPageFaults();
    tamberlune::bench::paintInto (*editor, image);
    return { made - start, threadCpuSeconds() - made, threadPageFaults() - faults };
}

// A new editor's first paint, as a host's "open editor" costs it, in CPU
// time: the editor is made outside the timed part. The first editor of the
// process is reported apart when this benchmark makes it (run one kind alone,
// with a filter, to see each kind's): its first paint loads the typeface's
// glyphs and builds the pictures that later editors of that size reuse. Ours
// has its text set up first, as a host's first prepareToPlay starts it (the
// set-up's cost is reported too); the control sets up JUCE's text and finds
// its system font while it is made. A new editor's making and its paint's
// page faults are reported alongside.
void editorFirstPaintOfANewEditor (benchmark::State& state)
{
    const auto kind = kindArgument (state, 1);
    const auto processor = makeProcessor (kind);
    static std::optional<NewEditorCosts> firstInProcess;
    static EditorKind firstKind = EditorKind::tamberlune;
    static double textSetUpSeconds = 0.0;
    if (! anEditorWasMade)
    {
        firstKind = kind;
        if (kind == EditorKind::tamberlune)
        {
            const auto start = threadCpuSeconds();
            quarnwell::ui_pro::style::prepareText();
            textSetUpSeconds = threadCpuSeconds() - start;
        }
        firstInProcess = newEditorAndFirstPaint (kind, *processor, 0.5); // as it opens
    }
    const double scale = static_cast<double> (state.range (0)) / 100.0;
    newEditorAndFirstPaint (kind, *processor, scale); // the pictures every editor of this size shares
    long faults = 0;
    double makeSeconds = 0.0;
    for (auto _ : state)
    {
        const auto costs = newEditorAndFirstPaint (kind, *processor, scale);
        faults += costs.paintFaults;
        makeSeconds += costs.makeSeconds;
        state.SetIterationTime (costs.paintSeconds);
    }
    if (firstInProcess.has_value() && kind == firstKind)
    {
        state.counters["first_in_process_text_set_up_ms"] = 1e3 * textSetUpSeconds;
        state.counters["first_in_process_make_ms"] = 1e3 * firstInProcess->makeSeconds;
        state.counters["first_in_process_paint_ms"] = 1e3 * firstInProcess->paintSeconds;
        state.counters["first_in_process_make_and_paint_ms"] =
            1e3 * (firstInProcess->makeSeconds + firstInProcess->paintSeconds);
        state.counters["first_in_process_paint_page_faults"] = static_cast<double> (firstInProcess->paintFaults);
    }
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

// Resizing the window to sizes it already had: each step sets the size and
// paints the whole window, as the host's window does after a resize.
// Arg 0: which size (0 to 2), arg 1: the editor's kind.
void editorResizeToSizesSeenBefore (benchmark::State& state)
{
    const auto kind = kindArgument (state, 1);
    const auto processor = makeProcessor (kind);
    const auto editor = makeEditor (kind, *processor);
    const std::pair<int, int> sizes[] = { { 3332, 1730 }, { 2999, 1557 }, { 1998, 1037 } };
    juce::Image image (juce::Image::ARGB, 3332, 1730, true, juce::SoftwareImageType());
    for (const auto& [w, h] : sizes) // each size once, as a drag leaves it
    {
        editor->setSize (w, h);
        tamberlune::bench::paintInto (*editor, image);
    }

    // Each step comes from one of the other two sizes, in turn.
    const auto target = static_cast<size_t> (state.range (0));
    size_t from = (target + 1) % std::size (sizes);
    for (auto _ : state)
    {
        const auto& [fromWidth, fromHeight] = sizes[from];
        editor->setSize (fromWidth, fromHeight);
        tamberlune::bench::paintInto (*editor, image);
        from = from == (target + 1) % std::size (sizes) ? (target + 2) % std::size (sizes)
                                                        : (target + 1) % std::size (sizes);

        const auto& [w, h] = sizes[target];
        const auto start = threadCpuSeconds();
        editor->setSize (w, h);
        tamberlune::bench::paintInto (*editor, image);
        state.SetIterationTime (threadCpuSeconds() - start);
    }
    state.counters["width"] = sizes[target].first;
}

// A corner drag from 1000 to 3300 wide and back in 50-pixel steps, each step
// a resize and a paint of the whole window, as the host's window asks for.
// Arg 1 puts the editor in a window on the screen, as a host does; arg 0
// keeps it off screen, where every step paints its new size at once (what
// every step cost before the preview). Once the size rests at either end,
// ours builds the new size's pictures a band per timer tick and then paints
// from them: each band and that paint is a message of its own, timed as a
// step of the rest. Reported in ms of CPU: the longest step of the drag, all
// its steps, the longest step of a rest, a rest's whole cost and its last
// paint. Arg 1: the editor's kind (the control has nothing to build once the
// size rests: its rest is its one paint).
void editorCornerDrag (benchmark::State& state)
{
    const bool onScreen = state.range (0) != 0;
    const auto kind = kindArgument (state, 1);
    const auto processor = makeProcessor (kind);
    const auto editorOwner = makeEditor (kind, *processor);
    auto& editor = *editorOwner;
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

    double longest = 0.0, total = 0.0, longestRest = 0.0;
    double restFar = 0.0, restBack = 0.0, restFarPaint = 0.0, restBackPaint = 0.0;
    int bands = 0;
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
        if (auto* ours = dynamic_cast<TamberluneAudioProcessorEditor*> (&editor))
            for (bool pending = true; pending; ++bands)
            {
                const auto start = threadCpuSeconds();
                pending = ours->getResizePreview().buildNextBand();
                longestRest = std::max (longestRest, threadCpuSeconds() - start);
            }
        const auto paintStart = threadCpuSeconds();
        tamberlune::bench::paintInto (editor, image);
        const auto end = threadCpuSeconds();
        longestRest = std::max (longestRest, end - paintStart);
        return std::make_pair (end - restStart, end - paintStart);
    };

    for (auto _ : state)
    {
        const auto start = threadCpuSeconds();
        const auto [far, farPaint] = drag (out);
        const auto [near, nearPaint] = drag (back);
        restFar += far;
        restFarPaint += farPaint;
        restBack += near;
        restBackPaint += nearPaint;
        state.SetIterationTime (threadCpuSeconds() - start);
    }

    const auto n = static_cast<double> (juce::jmax<juce::int64> (1, state.iterations()));
    state.counters["steps"] = static_cast<double> (out.size() + back.size());
    state.counters["longest_step_ms"] = 1e3 * longest;
    state.counters["drag_cpu_ms"] = 1e3 * total / n;
    state.counters["longest_rest_step_ms"] = 1e3 * longestRest;
    state.counters["rest_bands"] = bands / n;
    state.counters["rested_at_3300_cpu_ms"] = 1e3 * restFar / n;
    state.counters["rested_at_3300_paint_ms"] = 1e3 * restFarPaint / n;
    state.counters["rested_at_1000_cpu_ms"] = 1e3 * restBack / n;
    state.counters["rested_at_1000_paint_ms"] = 1e3 * restBackPaint / n;
    if (onScreen)
        editor.removeFromDesktop();
}

// A timer tick after a tick's worth of audio (three blocks), then a paint of
// exactly the areas the tick asked to repaint, as the window would, into an
// image the window's size. The tick and the paint are timed together in CPU
// time; the tick's share, the repainted area and the message thread's share
// of a core at the editor's 30 ticks a second are reported alongside. Args:
// the window size in percent of the design canvas; the material (0 a steady
// tone, 2 tones with noise, 3 pink noise, 4 drum bursts: all but the first
// move the whole spectrum every tick); the editor's kind (0 ours, 1 the
// control, whose timer shows the host's position).
void editorTickRepaint (benchmark::State& state)
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;
    constexpr int ticksPerSecond = 30;
    const auto size = designSizeAt (static_cast<double> (state.range (0)) / 100.0);
    const auto material = static_cast<test_support::Material> (state.range (1));
    const auto kind = kindArgument (state, 2);

    const auto processor = makeProcessor (kind);
    processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    const auto editor = makeEditor (kind, *processor);
    editor->setSize (size.x, size.y);
    editor->setVisible (true);
    auto* timer = dynamic_cast<juce::Timer*> (editor.get());
    juce::Image image (juce::Image::ARGB, size.x, size.y, true, juce::SoftwareImageType());
    tamberlune::bench::paintInto (*editor, image);

    test_support::ProgrammeMaterial source (material, sampleRate);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto playTick = [&]
    {
        for (int b = 0; b < 3; ++b)
        {
            source.fill (buffer.getArrayOfWritePointers(), 2, blockSize);
            processor->processBlock (buffer, midi);
        }
    };

    juce::RectangleList<int> dirty;
    const auto tickAndPaint = [&]
    {
        playTick();
        editor->setCachedComponentImage (new RepaintRecorder (*editor, dirty));
        dirty.clear(); // installing the recorder repaints everything
        const auto tickStart = threadCpuSeconds();
        if (timer != nullptr)
            timer->timerCallback();
        const auto tickEnd = threadCpuSeconds();
        editor->setCachedComponentImage (nullptr);

        juce::Graphics g (image);
        g.reduceClipRegion (dirty);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
        return std::make_pair (tickEnd - tickStart, threadCpuSeconds() - tickEnd);
    };

    for (int i = 0; i < 40; ++i) // analysers and meters settle
        tickAndPaint();

    double tickSeconds = 0.0, paintSeconds = 0.0, area = 0.0;
    for (auto _ : state)
    {
        const auto [tick, paint] = tickAndPaint();
        tickSeconds += tick;
        paintSeconds += paint;
        for (const auto& r : dirty)
            area += static_cast<double> (r.getWidth()) * r.getHeight();
        state.SetIterationTime (tick + paint);
    }

    const auto n = static_cast<double> (juce::jmax<juce::int64> (1, state.iterations()));
    state.SetLabel (test_support::materialName (material));
    state.counters["width"] = size.x;
    state.counters["timer_callback_ms"] = 1e3 * tickSeconds / n;
    state.counters["paint_ms"] = 1e3 * paintSeconds / n;
    state.counters["cpu_pct_at_30hz"] = 100.0 * ticksPerSecond * (tickSeconds + paintSeconds) / n;
    state.counters["repainted_kpx"] = area / n / 1000.0;
    processor->releaseResources();
}
} // namespace

BENCHMARK (editorFullPaint)->Unit (benchmark::kMillisecond);
// Arg: the window size in percent of the design canvas.
// Args: the window size in percent of the design canvas; the editor's kind
// (0 ours, 1 JUCE's resizable demo plug-in's, the control).
BENCHMARK (editorFirstPaintOfANewEditor)
    ->ArgsProduct ({ { 50, 100 }, { 0, 1 } })
    ->ArgNames ({ "size_pct", "kind" })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);
// Args: the size (3332, 2999 or 1998 wide); the editor's kind.
BENCHMARK (editorResizeToSizesSeenBefore)
    ->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })
    ->ArgNames ({ "size", "kind" })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);
BENCHMARK (editorFirstPaintByPart)->Iterations (4)->Unit (benchmark::kMillisecond);
BENCHMARK (editorFirstPaintAfterResize)->Unit (benchmark::kMillisecond);
// Args: 1 in a window on the screen, 0 off screen; the editor's kind.
BENCHMARK (editorCornerDrag)
    ->Args ({ 0, 0 })
    ->Args ({ 1, 0 })
    ->Args ({ 1, 1 })
    ->ArgNames ({ "on_screen", "kind" })
    ->Iterations (1)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);
// Args: the window size in percent of the design canvas; the material; the editor's kind.
BENCHMARK (editorTickRepaint)
    ->ArgsProduct ({ { 50, 100, 200 }, { 0, 1, 2, 3, 4 }, { 0, 1 } })
    ->ArgNames ({ "size_pct", "material", "kind" })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);
