#include "tests/editor/ContentTestSupport.h"
#include "tests/support/ComponentImages.h"
#include "tests/support/RepaintCounter.h"
#include "ui_pro/primitives/RootBackground.h"
#include "ui_pro/primitives/VisiblePartsImage.h"

#include <tuple>
#include <utility>

using Editor = TamberluneAudioProcessorEditor;
using Tab = Editor::CurveView::Tab;
using test_support::RepaintCounter;

namespace
{
class EditorRepaints : public tamberlune::testing::EditorContent
{
protected:
    EditorRepaints() { editor.setVisible (true); }

    juce::Image paintEditor()
    {
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        return image;
    }

    /** A paint of the editor as it is now, none of it from the window's kept
        picture of its content: what a paint with nothing kept shows. */
    juce::Image paintEditorAnew()
    {
        auto* canvas = editor.getChildComponent (1);
        EXPECT_EQ (canvas, &editor.getCanvas());
        canvas->repaint(); // the picture of the canvas forgets everything
        return paintEditor();
    }

    void keepStaticArt (bool keep)
    {
        for (int lane = 0; lane < Editor::numLanes; ++lane)
            editor.getCurveView (lane).setKeepsStaticArt (keep);
        editor.resized(); // the background learns what the views cover
    }

    void playTicks (int ticks, float amplitude = 0.4f)
    {
        for (int i = 0; i < ticks; ++i)
        {
            processSine (3, amplitude);
            editor.timerCallback();
        }
    }

    void playMaterialTicks (int ticks, test_support::Material material)
    {
        for (int i = 0; i < ticks; ++i)
        {
            processMaterial (3, material);
            editor.timerCallback();
        }
    }

    /** A picture rebuilt in parts has the pixels of one built at once but for
        a level or few on antialiased edges and gradients where the parts meet
        (a gradient's steps shift with where a clip starts a span). */
    static constexpr int pictureSeams = 6;

    static int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return n;
    }
};
} // namespace

TEST_F (EditorRepaints, KeptStaticArtPaintsTheSamePictureAsPaintingEverything)
{
    struct Case
    {
        bool linked;
        Tab tab;
    };

    for (const auto& c : { Case { true, Tab::Spectrum }, Case { true, Tab::XYLoop }, Case { true, Tab::Thd },
                           Case { false, Tab::Spectrum }, Case { false, Tab::Thd } })
    {
        SCOPED_TRACE (juce::String ("linked ") + (c.linked ? "on" : "off") + ", tab " + juce::String ((int) c.tab));
        setPlain ("link", c.linked ? 1.0f : 0.0f);
        editor.refreshAll();
        for (int lane = 0; lane < Editor::numLanes; ++lane)
            editor.getCurveView (lane).setTab (c.tab);
        playTicks (4);

        keepStaticArt (true);
        paintEditor(); // builds the pictures
        const auto kept = paintEditorAnew();
        keepStaticArt (false);
        const auto everything = paintEditorAnew();

        EXPECT_EQ (differingPixels (kept, everything), 0);
        EXPECT_FALSE (editor.getCurveView (0).isOpaque());
        keepStaticArt (true);
        EXPECT_TRUE (editor.getCurveView (0).isOpaque());
    }
}

TEST_F (EditorRepaints, TheLaneFramesArePicturedOnlyWhereTheLanePanelsLetThemShow)
{
    auto& laneStack = editor.getScaffold().getLaneStack();
    auto* picture =
        dynamic_cast<quarnwell::ui_pro::primitives::VisiblePartsImage*> (laneStack.getCachedComponentImage());
    ASSERT_NE (picture, nullptr);

    // At half size the curve views' pictures draw the lane frames' picture
    // in their corners at a scale a rounding away from the window's: one
    // picture must serve both.
    for (const auto& [linked, width, height] : { std::tuple (true, 1672, 868), std::tuple (false, 1672, 868),
                                                 std::tuple (true, 836, 434), std::tuple (false, 836, 434) })
    {
        SCOPED_TRACE (juce::String (linked ? "linked, " : "two lanes, ") + juce::String (width));
        setPlain ("link", linked ? 1.0f : 0.0f);
        editor.refreshAll();
        editor.setSize (width, height);

        // Lane A's panel below its plate, around the knob groups (and a tile
        // of the picture away from the gap between the lanes): no opaque
        // component hides it from JUCE, but the lane panel paints all of it.
        const auto& panel = editor.getLaneOuterPanel (0);
        const auto plateBottom = editor.getInsetPlate (0).getBottom();
        const auto middle = laneStack.getLocalArea (
            panel.getParentComponent(),
            juce::Rectangle<int> (200, plateBottom + 10, 1100, panel.getBottom() - plateBottom - 50));
        const auto strip = laneStack.getLocalArea (&panel, juce::Rectangle<int> (0, 0, 130, panel.getHeight()));

        // Forgotten, and repainted so that the window's picture forgets it too.
        picture->releaseResources();
        laneStack.repaint();
        const auto told = paintEditor();
        EXPECT_FALSE (picture->getBuiltArea().intersects (middle));
        EXPECT_TRUE (picture->getBuiltArea().containsRectangle (strip));

        picture->setCoveredAreas ({});
        picture->releaseResources();
        laneStack.repaint();
        const auto untold = paintEditor();
        EXPECT_TRUE (picture->getBuiltArea().intersects (middle));
        EXPECT_EQ (differingPixels (told, untold), 0);
        editor.resized();
    }
}

TEST_F (EditorRepaints, WhatTheBackgroundLeavesOutIsHiddenByWhatLiesAbove)
{
    auto* background = dynamic_cast<quarnwell::ui_pro::primitives::RootBackground*> (editor.getChildComponent (0));
    ASSERT_NE (background, nullptr);
    auto& laneStack = editor.getScaffold().getLaneStack();

    for (const auto& [linked, width, height] :
         { std::tuple (true, 1672, 868), std::tuple (false, 1672, 868), std::tuple (true, 836, 434) })
    {
        SCOPED_TRACE (juce::String (linked ? "linked, " : "two lanes, ") + juce::String (width));
        setPlain ("link", linked ? 1.0f : 0.0f);
        editor.refreshAll();
        editor.setSize (width, height);

        // The lane strip lies on no opaque component: the lane frame beneath hides it.
        const auto strip = editor.getLocalArea (&laneStack, juce::Rectangle<int> (20, 20, 100, 300));
        EXPECT_TRUE (background->getCoveredAreas().containsRectangle (strip));

        const auto leftOut = paintEditorAnew();
        background->setCoveredAreas ({});
        EXPECT_EQ (differingPixels (leftOut, paintEditorAnew()), 0);
        editor.resized();
    }
}

TEST_F (EditorRepaints, TheStaticPictureIsBuiltOncePerSizeAndTab)
{
    auto& view = editor.getCurveView (0);
    const auto& art = view.getStaticArt();

    paintEditor();
    const int built = art.getBuildCount();
    paintEditor();
    playTicks (2);
    paintEditor();
    EXPECT_EQ (art.getBuildCount(), built) << "audio and ticks reuse the picture";

    view.setTab (Tab::Thd);
    paintEditor();
    EXPECT_EQ (art.getBuildCount(), built + 1);

    editor.setSize (836, 434);
    paintEditor();
    EXPECT_EQ (art.getBuildCount(), built + 2);
}

// A window resized back and forth between three sizes built its pictures
// anew at each step: the oldest kept one was let go before the size's own
// was looked for.
TEST_F (EditorRepaints, EachOfTheLastThreeSizesIsDrawnFromKeptPicturesAsAFreshEditorDrawsIt)
{
    const juce::Rectangle<int> sizes[] = { { 1254, 651 }, { 1672, 868 }, { 1045, 542 } };
    for (const auto& size : sizes)
    {
        editor.setSize (size.getWidth(), size.getHeight());
        paintEditor();
    }

    for (const auto& size : sizes)
    {
        SCOPED_TRACE (size.toString().toStdString());
        const int built = editor.getCurveView (0).getStaticArt().getBuildCount();
        editor.setSize (size.getWidth(), size.getHeight());
        const auto resized = paintEditor();
        EXPECT_EQ (editor.getCurveView (0).getStaticArt().getBuildCount(), built);

        TamberluneAudioProcessorEditor fresh (processor);
        fresh.setVisible (true);
        fresh.setSize (size.getWidth(), size.getHeight());
        juce::Image image (juce::Image::ARGB, fresh.getWidth(), fresh.getHeight(), true, juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            fresh.paintEntireComponent (g, true);
        }
        EXPECT_EQ (differingPixels (resized, image), 0);
    }
}

// The window keeps a picture of its content per size and forgets, in every
// kept one, what a repaint asks for: what changed while it had another size
// (a tone's traces and meters, a crossover moved) shows when it comes back.
TEST_F (EditorRepaints, ASizeItHadShowsWhatChangedWhileItHadAnother)
{
    for (const auto tab : { Tab::Spectrum, Tab::XYLoop })
    {
        SCOPED_TRACE ((int) tab);
        for (int lane = 0; lane < Editor::numLanes; ++lane)
            editor.getCurveView (lane).setTab (tab);
        editor.setSize (1254, 651);
        paintEditor();
        editor.setSize (1672, 868);
        paintEditor();

        for (int tick = 0; tick < 4; ++tick)
        {
            playTicks (1, tick % 2 == 0 ? 0.9f : 0.1f);
            paintEditor();
        }
        setPlain ("lowMidHz1", tab == Tab::Spectrum ? 400.0f : 150.0f);
        editor.timerCallback();
        paintEditor();

        editor.setSize (1254, 651);
        const auto kept = paintEditor();
        EXPECT_EQ (test_support::countDifferentPixels (kept, paintEditorAnew(), pictureSeams), 0);
    }
}

TEST_F (EditorRepaints, AnIdleTickRepaintsNothingAndThePictureStaysTrue)
{
    // A fresh editor without audio: everything rests at its first state.
    editor.timerCallback();
    editor.timerCallback();
    const auto before = paintEditor();
    {
        RepaintCounter probe (editor);
        editor.timerCallback();
        EXPECT_EQ (probe.count(), 0);
    }
    EXPECT_EQ (differingPixels (before, paintEditorAnew()), 0) << "a repaint would have shown the same";
}

TEST_F (EditorRepaints, CurveViewsRepaintOnNewAnalysisOnly)
{
    auto& view = editor.getCurveView (0);
    playTicks (3);
    paintEditor();

    {
        RepaintCounter probe (view);
        editor.timerCallback(); // no audio since the last tick
        EXPECT_EQ (probe.count(), 0);

        playTicks (1);
        EXPECT_GT (probe.count(), 0) << "new audio, new traces";
    }

    for (const auto tab : { Tab::Spectrum, Tab::XYLoop, Tab::Thd })
    {
        SCOPED_TRACE ((int) tab);
        view.setTab (tab);
        playTicks (3);
        paintEditor();

        // The host stops and releases the processor: the analysers forget their data.
        RepaintCounter probe (view);
        processor.releaseResources();
        editor.timerCallback();
        EXPECT_GT (probe.count(), 0) << "the view must show the analysers' reset";
        processor.prepareToPlay (48000.0, 512);
    }
}

TEST_F (EditorRepaints, StreamedSilenceRepaintsNothingOnceTheDisplaysRestButAToneKeepsThemMoving)
{
    // A stopped transport with the engine running: the host keeps sending
    // blocks of silence, the analysers keep being updated.
    playTicks (10);
    for (const auto tab : { Tab::Spectrum, Tab::XYLoop, Tab::Thd })
    {
        SCOPED_TRACE ((int) tab);
        for (int lane = 0; lane < Editor::numLanes; ++lane)
            editor.getCurveView (lane).setTab (tab);

        playTicks (200, 0.0f); // traces, loop, history and meters fall to rest
        paintEditor();
        {
            // (The meters' fall runs on the wall clock, which these quick ticks hardly move.)
            RepaintCounter probe (editor.getCurveView (0));
            playTicks (10, 0.0f);
            EXPECT_EQ (probe.count(), 0) << "silence changes no analysis picture";
        }
        {
            RepaintCounter probe (editor.getCurveView (0));
            playTicks (10);
            EXPECT_GE (probe.count(), 9) << "a tone moves the analysis on nearly every tick";
        }
    }
}

TEST_F (EditorRepaints, NewAnalysisChangesNothingOutsideTheAreaATickRepaints)
{
    auto& view = editor.getCurveView (0);

    for (const auto tab : { Tab::Spectrum, Tab::XYLoop, Tab::Thd })
    {
        SCOPED_TRACE ((int) tab);
        view.setTab (tab);
        const auto area = view.getAnalysisArea();
        if (tab != Tab::Thd)
        {
            EXPECT_LT (area.getWidth() * area.getHeight(), view.getWidth() * view.getHeight());
        }
        view.setProcessor (&processor);
        playTicks (6);
        const auto withData = view.createComponentSnapshot (view.getLocalBounds(), true, 1.0f);
        view.setProcessor (nullptr);
        const auto without = view.createComponentSnapshot (view.getLocalBounds(), true, 1.0f);

        int inside = 0, outside = 0;
        for (int y = 0; y < withData.getHeight(); ++y)
            for (int x = 0; x < withData.getWidth(); ++x)
                if (withData.getPixelAt (x, y) != without.getPixelAt (x, y))
                    ++(area.contains (x, y) ? inside : outside);

        EXPECT_GT (inside, 0) << "the data shows";
        EXPECT_EQ (outside, 0);
    }
    view.setProcessor (&processor);
}

// With a tone playing, each tick repainted the whole plot of the spectrum
// and the loop, though only a few strips of the traces moved: most of the
// message thread's time went into painting what had not changed.
TEST_F (EditorRepaints, ASteadyToneRepaintsOnlyTheStripsWhoseMarksMoved)
{
    auto& view = editor.getCurveView (0);
    for (const auto& [tab, mostOfThePlot] : { std::pair (Tab::Spectrum, 0.4), std::pair (Tab::XYLoop, 0.8) })
    {
        SCOPED_TRACE ((int) tab);
        view.setTab (tab);
        playTicks (12);
        paintEditor();

        const auto analysis = view.getAnalysisArea();
        for (int tick = 0; tick < 4; ++tick)
        {
            RepaintCounter probe (view);
            playTicks (1);
            EXPECT_GT (probe.count(), 0) << "the tone moves the analysis";

            long repainted = 0;
            for (const auto& area : probe.areas())
                repainted += (long) area.getWidth() * area.getHeight();
            EXPECT_LT ((double) repainted, mostOfThePlot * analysis.getWidth() * analysis.getHeight());
            EXPECT_TRUE (analysis.contains (probe.areas().getBounds()));
        }
    }
}

TEST_F (EditorRepaints, ATickChangesNoPixelOutsideTheAreasItRepaints)
{
    using test_support::Material;
    struct Case
    {
        Tab tab;
        int width, height;
        /** A steady tone at changing levels, or material that moves the whole spectrum. */
        Material material;
        bool linked;
    };

    for (const auto& c : { Case { Tab::Spectrum, 1672, 868, Material::steadyTone, true },
                           Case { Tab::XYLoop, 1672, 868, Material::steadyTone, true },
                           Case { Tab::Spectrum, 836, 434, Material::steadyTone, true },
                           Case { Tab::XYLoop, 836, 434, Material::steadyTone, true },
                           Case { Tab::Spectrum, 3344, 1736, Material::steadyTone, true },
                           Case { Tab::Spectrum, 1672, 868, Material::tonesWithNoise, true },
                           Case { Tab::Spectrum, 836, 434, Material::drumBursts, true },
                           Case { Tab::Spectrum, 3344, 1736, Material::pinkNoise, true },
                           Case { Tab::XYLoop, 1672, 868, Material::pinkNoise, true },
                           Case { Tab::Thd, 1672, 868, Material::tonesWithNoise, true },
                           Case { Tab::Spectrum, 1672, 868, Material::drumBursts, false } })
    {
        SCOPED_TRACE (juce::String ((int) c.tab) + " at " + juce::String (c.width) + ", "
                      + test_support::materialName (c.material) + (c.linked ? "" : ", two lanes"));
        setPlain ("link", c.linked ? 1.0f : 0.0f);
        editor.refreshAll();
        editor.setSize (c.width, c.height);
        for (int lane = 0; lane < Editor::numLanes; ++lane)
            editor.getCurveView (lane).setTab (c.tab);
        playTicks (6);
        auto before = paintEditorAnew();

        // The tone louder, softer, silent, then again: the traces rise, fall
        // and settle. Material: six ticks of it, every one moving the traces.
        const bool tone = c.material == Material::steadyTone;
        for (const float amplitude : { 0.9f, 0.05f, 0.0f, 0.0f, 0.4f, 0.4f })
        {
            const auto step = tone ? "a tick at " + juce::String (amplitude) : juce::String ("a tick");
            juce::RectangleList<int> asked;
            {
                RepaintCounter probe (editor);
                if (tone)
                    playTicks (1, amplitude);
                else
                    playMaterialTicks (1, c.material);
                asked = probe.areas();
            }

            // What the window shows once it repainted what the tick asked for.
            auto window = before.createCopy();
            {
                juce::Graphics g (window);
                g.reduceClipRegion (asked);
                editor.paintEntireComponent (g, true);
            }
            // The window's kept picture, rebuilt where the tick asked, shows
            // what a paint with nothing kept shows.
            const auto kept = paintEditor();
            const auto after = paintEditorAnew();
            EXPECT_EQ (test_support::countDifferentPixels (window, after, pictureSeams), 0)
                << "the window after " << step;
            EXPECT_EQ (test_support::countDifferentPixels (kept, after, pictureSeams), 0) << "kept after " << step;
            int changedElsewhere = 0;
            for (int y = 0; y < after.getHeight(); ++y)
                for (int x = 0; x < after.getWidth(); ++x)
                    if (after.getPixelAt (x, y) != before.getPixelAt (x, y) && ! asked.containsPoint ({ x, y }))
                        ++changedElsewhere;
            EXPECT_EQ (changedElsewhere, 0) << "after " << step;
            before = after;
        }
    }
}
