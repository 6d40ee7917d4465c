// The editor embedded in a host's window, as a plug-in's editor is shown, with
// real X mouse and key events: the keyboard focus reaches it through the
// host's X window. Needs an X display with a window manager.
// GoogleTest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ContentTestSupport.h"
#include "support/RealXInput.h"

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
