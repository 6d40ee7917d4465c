// The editor embedded in a host's window, as a plug-in's editor is shown, with
// real X mouse and key events: the keyboard focus reaches it through the
// host's X window. Needs an X display with a window manager.
// GoogleTest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "tests/editor/ContentTestSupport.h"
#include "tests/support/RealXInput.h"

#include <functional>

using test_support::RealXInput;
using test_support::runMessagesUntil;

namespace
{
/** The host's own window: a plain top-level window the editor is embedded in. */
class HostWindow : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

class EditorKeys : public tamberlune::testing::EditorContent
{
protected:
    HostWindow host;
    RealXInput input;

    void SetUp() override
    {
        if (! input.available())
            GTEST_SKIP() << "no XTEST";

        editor.setSize (836, 434);
        host.setBounds (60, 60, editor.getWidth(), editor.getHeight());
        host.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        host.setVisible (true);

        // As a plug-in format's wrapper does: a window of its own inside the host's.
        editor.addToDesktop (0, host.getPeer()->getNativeHandle());
        editor.setTopLeftPosition (0, 0);
        editor.setVisible (true);
        ASSERT_TRUE (runMessagesUntil ([this] { return editor.isShowing(); }));
        test_support::runMessagesFor (std::chrono::milliseconds (500));
        // The window manager places and focuses the host's window on a first click.
        input.click (editor.getHeaderBar());
        test_support::runMessagesFor (std::chrono::milliseconds (200));
    }

    void TearDown() override
    {
        editor.removeFromDesktop();
        host.removeFromDesktop();
    }

    bool browserOpen() { return editor.getPresetSelector().isBrowserOpen(); }

    /** A click on the preset name, the middle of the selector. */
    void clickPresetSelector() { input.click (editor.getPresetSelector()); }
};
} // namespace

TEST_F (EditorKeys, EscapeClosesEachPopupAndTheNextClickOnThePresetSelectorWorks)
{
    struct Case
    {
        const char* name;
        std::function<void()> open;
        std::function<bool()> isOpen;
    };

    const Case cases[] = {
        { "menu", [this] { input.click (editor.getMenuControl()); },
          [this] { return editor.getMenuControl().isPopupOpen(); } },
        { "preset browser", [this] { clickPresetSelector(); }, [this] { return browserOpen(); } },
        { "oversampling list", [this] { input.click (editor.getOversamplingControl()); },
          [this] { return editor.getOversamplingControl().isPopupOpen(); } },
        { "support panel",
          [this]
          {
              editor.openSupportPanel();
              runMessagesUntil ([this] { return ! editor.getOverlay().isAnimating(); });
          },
          [this] { return editor.getOverlay().isVisible(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.open();
        ASSERT_TRUE (runMessagesUntil (c.isOpen)) << "opens";
        input.pressKey (XK_Escape);
        EXPECT_TRUE (runMessagesUntil ([&c] { return ! c.isOpen(); })) << "Escape closes it";

        clickPresetSelector();
        EXPECT_TRUE (runMessagesUntil ([this] { return browserOpen(); })) << "the next click opens the browser";
        input.pressKey (XK_Escape);
        EXPECT_TRUE (runMessagesUntil ([this] { return ! browserOpen(); }));
        test_support::runMessagesFor (std::chrono::milliseconds (300)); // no double click with the next case
    }
}

// Tab moved the keyboard focus onto switches that draw no focus, and Return or
// Space then toggled "Link L/R", the master bypass or the input auto gain
// unseen. No key may change a parameter through a control the user cannot
// see aimed at, whatever the window's focus was given by.
TEST_F (EditorKeys, TabThenReturnOrSpaceChangesNoParameter)
{
    struct Case
    {
        const char* name;
        int tabs;
        KeySym press;
    };
    const Case cases[] = {
        { "Tab Return", 1, XK_Return },      { "Tab Tab Return", 2, XK_Return }, { "Tab Tab Tab Return", 3, XK_Return },
        { "four Tabs, Space", 4, XK_space }, { "Tab Space", 1, XK_space },
    };

    juce::Array<float> before;
    for (auto* p : processor.getParameters())
        before.add (p->getValue());
    const auto changedParameters = [&]
    {
        juce::StringArray names;
        for (int i = 0; i < before.size(); ++i)
            if (! juce::exactlyEqual (processor.getParameters()[i]->getValue(), before[i]))
                names.add (processor.getParameters()[i]->getName (64));
        return names.joinIntoString (", ");
    };

    // As JUCE's VST3 wrapper shows it: the editor inside a component of the
    // wrapper's, so that Tab has somewhere to move the focus to.
    juce::Component wrapper;
    editor.removeFromDesktop();
    wrapper.setSize (editor.getWidth(), editor.getHeight());
    wrapper.addAndMakeVisible (editor);
    wrapper.addToDesktop (0, host.getPeer()->getNativeHandle());
    wrapper.setVisible (true);
    ASSERT_TRUE (runMessagesUntil ([this] { return editor.isShowing(); }));
    test_support::runMessagesFor (std::chrono::milliseconds (300));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        input.click (editor.getHeaderBar()); // the focus starts at the editor
        for (int i = 0; i < c.tabs; ++i)
        {
            input.pressKey (XK_Tab);
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            EXPECT_EQ (dynamic_cast<juce::Button*> (focused), nullptr)
                << "a switch that draws no focus took it: " << focused->getName();
        }
        input.pressKey (c.press);
        EXPECT_EQ (changedParameters(), "");
    }
    wrapper.removeFromDesktop();
}
