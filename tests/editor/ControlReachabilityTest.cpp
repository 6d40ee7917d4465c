// Every control of the editor can be pressed where it is drawn, the preset
// browser fits the window at every size, and the THD tab keeps its read-out
// legible under the crossover overlay.
#include "tests/editor/ContentTestSupport.h"
#include "tests/support/MouseEvents.h"
#include "ui_pro/controls/SpectrumChartComponent.h"
#include "ui_pro/controls/THDChartComponent.h"

#include <vector>

namespace controls = quarnwell::ui_pro::controls;
using Editor = TamberluneAudioProcessorEditor;
using Tab = Editor::CurveView::Tab;

namespace
{
class ControlReachability : public tamberlune::testing::EditorContent
{
protected:
    ControlReachability() { editor.setVisible (true); }

    /** A press region that must reach a component: what it is, the area in the
        editor's coordinates and the component that must get presses there. */
    struct Target
    {
        juce::String what;
        juce::Rectangle<int> area;
        const juce::Component* receiver;
        bool childrenCount = true; // a press on one of the receiver's children counts as its own
    };

    /** The part of c's local area that its ancestors leave in view, in editor coordinates. */
    juce::Rectangle<int> areaInView (const juce::Component& c, juce::Rectangle<int> local)
    {
        auto area = editor.getLocalArea (&c, local);
        for (auto* p = c.getParentComponent(); p != nullptr && p != &editor; p = p->getParentComponent())
            area = area.getIntersection (editor.getLocalArea (p, p->getLocalBounds()));
        return area.getIntersection (editor.getLocalBounds());
    }

    bool shownInEditor (const juce::Component& c)
    {
        for (auto* p = &c; p != nullptr && p != &editor; p = p->getParentComponent())
            if (! p->isVisible())
                return false;
        return true;
    }

    /** Every press target of the editor: each button and header or footer
        control in full, each knob's drawn square, the curve views' tab buttons
        and legend chips. */
    std::vector<Target> pressTargets()
    {
        std::vector<Target> targets;
        std::vector<juce::Component*> pending { &editor };
        while (! pending.empty())
        {
            auto* c = pending.back();
            pending.pop_back();
            for (auto* child : c->getChildren())
                pending.push_back (child);
            if (! shownInEditor (*c))
                continue;

            const auto name = juce::String (typeid (*c).name());
            if (auto* knob = dynamic_cast<controls::KnobControl*> (c))
                targets.push_back ({ name + " " + knob->getLabel(), areaInView (*c, knob->computeLayout().knob), c });
            else if (dynamic_cast<juce::Button*> (c) != nullptr
                     || dynamic_cast<controls::PresetSelector*> (c) != nullptr
                     || dynamic_cast<controls::CommandButtonPair*> (c) != nullptr
                     || dynamic_cast<controls::ABControl*> (c) != nullptr
                     || dynamic_cast<controls::MenuControl*> (c) != nullptr
                     || dynamic_cast<controls::OversamplingControl*> (c) != nullptr)
                targets.push_back ({ name + " " + c->getName(), areaInView (*c, c->getLocalBounds()), c });
        }

        for (int lane = 0; lane < Editor::numLanes; ++lane)
        {
            auto& view = editor.getCurveView (lane);
            if (! shownInEditor (view))
                continue;
            for (int i = 0; i < Editor::CurveView::numTabs; ++i)
                targets.push_back (
                    { "tab " + juce::String (i), areaInView (view, view.getTabBounds (i)), &view, false });
            if (view.getTab() == Tab::Spectrum)
                for (const auto& chip : controls::SpectrumChartComponent::getLegendItemBounds (view.getPlotArea()))
                    targets.push_back ({ "legend chip", areaInView (view, chip), &view, false });
        }
        return targets;
    }

    /** The points of the target's area (inset by a unit against rounding) whose
        presses land elsewhere. */
    std::vector<juce::String> misses (const Target& t)
    {
        std::vector<juce::String> found;
        const auto area = t.area.reduced (1);
        for (int y = area.getY(); y < area.getBottom(); y += 2)
            for (int x = area.getX(); x < area.getRight(); x += 2)
            {
                auto* hit = editor.getComponentAt (x, y);
                if (hit != t.receiver && ! (t.childrenCount && t.receiver->isParentOf (hit)))
                    found.push_back (
                        juce::String (x) + "," + juce::String (y) + " -> "
                        + (hit != nullptr ? juce::String (typeid (*hit).name()) : juce::String ("nothing")));
            }
        return found;
    }

    void tick() { editor.timerCallback(); }
};
} // namespace

TEST_F (ControlReachability, NoControlHidesAnothersPresses)
{
    struct Case
    {
        const char* what;
        bool linked;
        float lowMid, midHigh, mix;
        Tab tab;
    };
    const Case cases[] = {
        { "one lane, bands collapsed", true, 20.0f, 20000.0f, 1.0f, Tab::Spectrum },
        { "one lane, 500 Hz / 5 kHz", true, 500.0f, 5000.0f, 1.0f, Tab::Spectrum },
        { "two lanes, 500 Hz / 5 kHz", false, 500.0f, 5000.0f, 1.0f, Tab::Spectrum },
        { "two lanes, THD tab", false, 500.0f, 5000.0f, 1.0f, Tab::Thd },
        { "one lane, low mixes", true, 200.0f, 2000.0f, 0.0f, Tab::Spectrum },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setPlain ("link", c.linked ? 1.0f : 0.0f);
        for (const char* suffix : { "1", "2" })
        {
            setPlain ((juce::String ("lowMidHz") + suffix).toRawUTF8(), c.lowMid);
            setPlain ((juce::String ("midHighHz") + suffix).toRawUTF8(), c.midHigh);
            for (const char* band : { "Lo", "Mid", "Hi" })
                setPlain ((juce::String ("bandMix") + band + suffix).toRawUTF8(), c.mix);
        }
        for (int lane = 0; lane < Editor::numLanes; ++lane)
            editor.getCurveView (lane).setTab (c.tab);
        tick();

        const auto targets = pressTargets();
        EXPECT_GT (targets.size(), 30u);
        for (const auto& t : targets)
        {
            const auto missed = misses (t);
            EXPECT_TRUE (missed.empty()) << t.what << " " << t.area.toString() << ": " << missed.size()
                                         << " covered points, first " << (missed.empty() ? "" : missed.front());
        }
    }
}

TEST_F (ControlReachability, TheOverlappingPointsReachTheirControls)
{
    // The points where two controls meet, named: the switches' left edges under
    // the MIX knob's slot, the THD tab's lower edge under the overlay (whose low
    // band's mix box moves aside), the DIFF chip under the overlay (whose 20 kHz
    // tag moves below it).
    setPlain ("lowMidHz1", 500.0f);
    setPlain ("midHighHz1", 5000.0f);
    tick();

    auto& view = editor.getCurveView (0);
    auto& overlay = view.getOverlay();
    const auto lowBox = overlay.mixBoxBounds (0, overlay.getHandle (0).getHandleX(), overlay.getHandle (1).getHandleX())
                            .toNearestInt()
                            .translated (overlay.getX(), overlay.getY());
    const auto thdTab = view.getTabBounds (2);
    const auto tabUnderOverlay = thdTab.getIntersection (overlay.getBounds());
    ASSERT_FALSE (tabUnderOverlay.isEmpty()) << "the case needs the overlay over the tab";
    EXPECT_FALSE (lowBox.intersects (thdTab)) << lowBox.toString() << " covers the tab";

    // LINK L/R and M/S over the right end of the MIX knob's slot.
    auto& global = editor.getScaffold().getGlobalIoPanel();
    auto& mix = editor.getMixKnob();
    for (auto* button :
         { static_cast<juce::Button*> (&global.linkButton), static_cast<juce::Button*> (&global.msModeButton) })
    {
        const auto both = editor.getLocalArea (button, button->getLocalBounds())
                              .getIntersection (editor.getLocalArea (&mix, mix.getLocalBounds()));
        ASSERT_FALSE (both.isEmpty()) << "the case needs MIX under the switch";
        EXPECT_EQ (editor.getComponentAt (both.getCentre()), button);
    }

    // A press on the tab where the overlay lies switches the tab and starts no mix drag.
    const auto overlap = editor.getLocalPoint (&view, tabUnderOverlay.getCentre());
    auto* hit = editor.getComponentAt (overlap);
    ASSERT_EQ (hit, &view);
    view.mouseDown (test_support::mouseAt (view, (float) view.getLocalPoint (&editor, overlap).x,
                                           (float) view.getLocalPoint (&editor, overlap).y));
    EXPECT_EQ (view.getTab(), Tab::Thd);
    EXPECT_FLOAT_EQ (overlay.getBandMix (0), 100.0f);

    // The box, beside the tabs now, takes its presses.
    const auto boxOnly = editor.getLocalPoint (&view, juce::Point<int> (lowBox.getCentreX(), lowBox.getBottom() - 2));
    view.setTab (Tab::Spectrum);
    EXPECT_EQ (editor.getComponentAt (boxOnly), &overlay);

    // The 20 kHz tag stands below the DIFF chip; the chip keeps its presses
    // where the overlay lies over it.
    setPlain ("midHighHz1", 20000.0f);
    tick();
    const auto diff = controls::SpectrumChartComponent::getLegendItemBounds (view.getPlotArea())[2];
    const auto tag = overlay.getTag (1).getBoundsInParent().translated (overlay.getX(), overlay.getY());
    EXPECT_FALSE (tag.intersects (diff)) << tag.toString() << " covers " << diff.toString();
    ASSERT_TRUE (overlay.getBounds().contains (diff.getCentre()));
    EXPECT_EQ (editor.getComponentAt (editor.getLocalPoint (&view, diff.getCentre())), &view);
    EXPECT_EQ (editor.getComponentAt (editor.getLocalPoint (&view, tag.getCentre())), &overlay.getTag (1));
}

TEST_F (ControlReachability, ThePresetBrowserFitsTheWindowAtEverySize)
{
    using Popup = controls::PresetSelector::BrowserPopup;
    // Points of the popup, in its own units: close box, collection rows, the
    // tenth list row, details and every action button.
    const juce::Point<int> popupPoints[] = { { 1020, 36 }, { 100, 110 }, { 100, 270 }, { 500, 425 },
                                             { 900, 110 }, { 900, 444 }, { 900, 483 }, { 900, 518 },
                                             { 880, 553 }, { 975, 553 }, { 880, 588 }, { 975, 588 } };

    for (const auto& [width, height] : { std::pair { 836, 434 }, std::pair { 1672, 868 }, std::pair { 3344, 1736 } })
    {
        SCOPED_TRACE (juce::String (width) + "x" + juce::String (height));
        editor.setSize (width, height);
        auto& selector = editor.getPresetSelector();
        selector.showBrowser();
        Popup* popup = selector.getBrowser();
        ASSERT_NE (popup, nullptr);

        const auto shown = editor.getLocalArea (popup, popup->getLocalBounds());
        EXPECT_TRUE (editor.getLocalBounds().contains (shown)) << shown.toString();
        for (const auto p : popupPoints)
            EXPECT_EQ (editor.getComponentAt (editor.getLocalPoint (popup, p)), popup) << p.toString();

        // The close box closes it.
        test_support::clickAt (*popup, 1020, 36);
        EXPECT_FALSE (selector.isBrowserOpen());
    }
}

TEST_F (ControlReachability, TheThdTabShowsOneLevelScaleAndItsCaption)
{
    auto& view = editor.getCurveView (0);
    const auto plot = view.getPlotArea();
    const auto chart = controls::THDChartComponent::layoutFor (plot, 1.0f);

    // Rows where the view's own scale would put a label (every 12 dB) and the
    // chart's (every 20 dB, from its plot top) puts none.
    std::vector<juce::Rectangle<int>> viewOnlyRows;
    for (float v = 0.0f; v >= -100.0f; v -= 12.0f)
    {
        const juce::Rectangle<int> row (0, juce::roundToInt (Editor::CurveView::dbToY (v, plot, -100.0f, 0.0f) - 7.0f),
                                        juce::roundToInt (plot.getX() - 4.0f), 14);
        bool chartLabelThere = false;
        for (float n = 0.0f; n >= -100.0f; n -= 20.0f)
            chartLabelThere |=
                row.intersects (juce::Rectangle<int> (0, juce::roundToInt (chart.yForLevel (n) - 6.0f), 40, 12));
        if (! chartLabelThere)
            viewOnlyRows.push_back (row);
    }
    ASSERT_GE (viewOnlyRows.size(), 3u);

    const auto brightness = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        float best = 0.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                best = juce::jmax (best, image.getPixelAt (x, y).getBrightness());
        return best;
    };
    // Crossovers away from the end stops, so that no frequency tag hangs into the margin.
    setPlain ("lowMidHz1", 500.0f);
    setPlain ("midHighHz1", 5000.0f);
    tick();
    view.setTab (Tab::Thd);
    const auto thd = view.createComponentSnapshot (view.getLocalBounds(), true, 1.0f);
    for (const auto& row : viewOnlyRows)
        EXPECT_LT (brightness (thd, row), 0.25f) << "a second scale's label at " << row.toString();

    // The caption strip of the read-out stays clear of the overlay for any mix
    // and crossover: the picture there is the same with the overlay hidden.
    const juce::Rectangle<int> caption (juce::roundToInt (plot.getX()), juce::roundToInt (plot.getY()),
                                        juce::roundToInt (plot.getWidth()), 20);
    struct Case
    {
        float lowMid, midHigh, mix;
    };
    for (const auto c : { Case { 20.0f, 20000.0f, 1.0f }, Case { 500.0f, 5000.0f, 1.0f },
                          Case { 200.0f, 2000.0f, 0.5f }, Case { 1000.0f, 4000.0f, 0.0f } })
    {
        SCOPED_TRACE (juce::String (c.lowMid) + " " + juce::String (c.midHigh) + " " + juce::String (c.mix));
        setPlain ("lowMidHz1", c.lowMid);
        setPlain ("midHighHz1", c.midHigh);
        for (const char* id : { "bandMixLo1", "bandMixMid1", "bandMixHi1" })
            setPlain (id, c.mix);
        tick();

        EXPECT_FALSE (view.getOverlay().getBoundsInParent().intersects (caption));
        const auto withOverlay = view.createComponentSnapshot (caption, true, 1.0f);
        view.getOverlay().setVisible (false);
        const auto without = view.createComponentSnapshot (caption, true, 1.0f);
        view.getOverlay().setVisible (true);
        bool same = true;
        for (int y = 0; y < caption.getHeight(); ++y)
            for (int x = 0; x < caption.getWidth(); ++x)
                same = same && withOverlay.getPixelAt (x, y) == without.getPixelAt (x, y);
        EXPECT_TRUE (same);
    }
}

TEST (EditorSizeCap, TheLargestSizeFitsTheDisplaysUsableArea)
{
    struct Case
    {
        juce::Rectangle<int> usable;
        juce::Point<int> largest;
    };
    for (const auto c : { Case { { 0, 0, 1920, 1200 }, { 1920, 996 } }, // width limits
                          Case { { 0, 32, 1920, 1048 }, { 1920, 996 } },
                          Case { { 0, 0, 2560, 1000 }, { 1926, 1000 } }, // height limits
                          Case { { 0, 0, 3840, 2160 }, { 3344, 1736 } }, // twice the canvas at most
                          Case { { 0, 0, 800, 400 }, { 836, 434 } },     // never below the opening size
                          Case { {}, { 3344, 1736 } } })
        EXPECT_EQ (Editor::largestSizeFor (c.usable), c.largest) << c.usable.toString();
}
