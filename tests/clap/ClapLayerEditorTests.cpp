// The editor resizing itself, in-process: the host is asked to follow, and
// a refusal puts the editor back. Needs a display.

#include "plugin/clap/ClapPluginInstance.h"
#include "tests/clap/ClapTestHost.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

using namespace tamberlune::claptest;

namespace
{
// The processor of the most recently made instance, set when ClapPluginInstance calls
// makeProcessor, so the test can reach the live editor directly.
juce::AudioProcessor* lastProcessor = nullptr;

juce::AudioProcessor* makeProcessor()
{
    lastProcessor = createPluginFilter();
    return lastProcessor;
}

const char* features[] = { "effect", nullptr };
const clap_plugin_descriptor_t descriptor {
    CLAP_VERSION_INIT, "test.layer", "Layer", "", "", "", "", "1", "", features
};

// Wraps makeProcessor in a ClapPluginInstance and hands the host its clap_plugin_t.
const clap_plugin_t* makeInstance (const clap_host_t* host)
{
    return (new tamberlune::clap::ClapPluginInstance (host, &descriptor, &makeProcessor))->clapPlugin();
}
} // namespace

TEST (ClapLayerEditor, TheHostIsAskedWhenTheEditorResizesItself)
{
    Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "needs an X display (run under xvfb-run)";

    ClapTestHost host (&makeInstance);
    ASSERT_NE (host.plugin, nullptr);

    const auto parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1200, 900, 0, 0, 0);
    XMapWindow (display, parent);
    XSync (display, False);

    ASSERT_TRUE (host.gui->create (host.plugin, CLAP_WINDOW_API_X11, false));
    clap_window_t window {};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = parent;
    ASSERT_TRUE (host.gui->set_parent (host.plugin, &window));
    ASSERT_TRUE (host.gui->show (host.plugin));
    // Gives the main loop time to open and embed the editor before its pointer is read.
    host.pump (200);

    auto* editor = lastProcessor->getActiveEditor();
    ASSERT_NE (editor, nullptr);

    // The accepted round runs first, so the refused round starts from the enlarged size and must
    // end on it.
    for (const bool accept : { true, false })
    {
        SCOPED_TRACE (accept);
        uint32_t askedW = 0, askedH = 0;
        // Records the size the plug-in asks for and answers with this round's verdict.
        host.onResizeRequest = [&] (uint32_t w, uint32_t h)
        {
            askedW = w;
            askedH = h;
            return accept;
        };

        uint32_t beforeW = 0, beforeH = 0;
        ASSERT_TRUE (host.gui->get_size (host.plugin, &beforeW, &beforeH));
        // Read before the resize, so exactly one new request can be checked.
        const auto requests = host.resizeRequests.load();

        // The plug-in side resizes its own editor by +40×+20; the pump lets the request reach the
        // host.
        editor->setSize (editor->getWidth() + 40, editor->getHeight() + 20);
        host.pump (50);

        EXPECT_EQ (host.resizeRequests.load(), requests + 1);
        // The asked size is exactly the old get_size plus the editor's own growth, so both report
        // in the same units.
        EXPECT_EQ (askedW, beforeW + 40);
        EXPECT_EQ (askedH, beforeH + 20);

        uint32_t afterW = 0, afterH = 0;
        ASSERT_TRUE (host.gui->get_size (host.plugin, &afterW, &afterH));
        EXPECT_EQ (afterW, accept ? askedW : beforeW);
        EXPECT_EQ (afterH, accept ? askedH : beforeH);
        // On a refusal, the editor itself must be set back to the host's size, not just the
        // reported one.
        EXPECT_EQ ((uint32_t) editor->getWidth(), afterW);
    }

    host.gui->destroy (host.plugin);
    EXPECT_EQ (lastProcessor->getActiveEditor(), nullptr);

    for (const auto& violation : host.threadViolations())
        ADD_FAILURE() << violation;

    XDestroyWindow (display, parent);
    XCloseDisplay (display);
}
