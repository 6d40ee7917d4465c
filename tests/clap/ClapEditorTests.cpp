// The editor embedded in a window the host made with Xlib. Needs a display
// (the tests run under Xvfb with a window manager).

#include "tests/clap/ClapTestHost.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace tamberlune::claptest;

namespace
{
struct Geometry
{
    int children = 0;
    int width = 0, height = 0;
    bool viewable = false;
};

/** The plug-in's window inside the host's window, as the X server sees it. */
Geometry childOf (Display* display, Window parent)
{
    // Flushes this connection's pending requests, such as the XResizeWindow calls, and waits for
    // the server, so the tree query is not answered ahead of them.
    XSync (display, False);

    Window root = 0, parentOfParent = 0, *children = nullptr;
    unsigned int count = 0;
    Geometry g;

    // XQueryTree returns zero on failure; the Geometry then stays all zero, which callers read as
    // "no child, not viewable".
    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
        return g;

    g.children = (int) count;

    // Only the first child is measured: a second child already fails the callers' check that there
    // is exactly one.
    if (count > 0)
    {
        // Zero-initialised, and the result of XGetWindowAttributes is not checked, so a failed
        // call reports a 0×0 window that is not viewable.
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, children[0], &attributes);
        g.width = attributes.width;
        g.height = attributes.height;
        g.viewable = attributes.map_state == IsViewable;
    }

    // The list is freed only when the server returned one; with no children it can be null.
    if (children != nullptr)
        XFree (children);

    return g;
}

/** Serves the host's main loop until the plug-in's window looks as
        wanted, or a few seconds have passed (the X server runs apart). */
Geometry waitForChild (ClapTestHost& host, Display* display, Window parent,
                       const std::function<bool (const Geometry&)>& wanted)
{
    auto g = childOf (display, parent);

    // At most 150 tries of a 20 ms pump, roughly three seconds. The last snapshot comes back even
    // if it never matched, so the caller's assertions report the real state.
    for (int i = 0; i < 150 && ! wanted (g); ++i)
    {
        host.pump (20);
        g = childOf (display, parent);
    }

    return g;
}

clap_window_t x11Window (Window w)
{
    clap_window_t window {};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = w;
    return window;
}
} // namespace

TEST (ClapEditor, OpensInTheHostsWindowResizesAndCloses)
{
    Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "needs an X display (run under xvfb-run)";

    ClapTestHost host;
    ASSERT_NE (host.plugin, nullptr);
    ASSERT_NE (host.gui, nullptr);

    // Only an embedded X11 window is offered: a floating X11 window and Wayland are both refused.
    EXPECT_TRUE (host.gui->is_api_supported (host.plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (host.gui->is_api_supported (host.plugin, CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE (host.gui->is_api_supported (host.plugin, CLAP_WINDOW_API_WAYLAND, false));

    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE (host.gui->get_preferred_api (host.plugin, &api, &floating));
    EXPECT_STREQ (api, CLAP_WINDOW_API_X11);
    EXPECT_FALSE (floating);

    // The host's window is mapped and synced before any editor exists, so set_parent is handed a
    // window the server already knows.
    const auto parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 400, 300, 0, 0, 0);
    XMapWindow (display, parent);
    XSync (display, False);

    // Twice: a second editor after the first one closed.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        ASSERT_TRUE (host.gui->create (host.plugin, CLAP_WINDOW_API_X11, false));
        // The test expects the plug-in to turn down a scale the host sets.
        EXPECT_FALSE (host.gui->set_scale (host.plugin, 2.0));

        uint32_t width = 0, height = 0;
        ASSERT_TRUE (host.gui->get_size (host.plugin, &width, &height));
        ASSERT_GT (width, 0u);
        ASSERT_GT (height, 0u);
        // The parent takes the editor's reported size first, and the wait below compares the child
        // against these same numbers.
        XResizeWindow (display, parent, width, height);

        const auto window = x11Window (parent);
        ASSERT_TRUE (host.gui->set_parent (host.plugin, &window));
        ASSERT_TRUE (host.gui->show (host.plugin));

        auto g = waitForChild (host, display, parent,
                               [&] (const Geometry& c) {
                                   return c.children == 1 && c.viewable && c.width == (int) width
                                          && c.height == (int) height;
                               });
        ASSERT_EQ (g.children, 1);
        EXPECT_TRUE (g.viewable);
        EXPECT_EQ (g.width, (int) width);
        EXPECT_EQ (g.height, (int) height);

        if (host.gui->can_resize (host.plugin))
        {
            clap_gui_resize_hints_t hints {};
            ASSERT_TRUE (host.gui->get_resize_hints (host.plugin, &hints));
            EXPECT_TRUE (hints.can_resize_horizontally && hints.can_resize_vertically);

            // The enlarged size is off the ratio on purpose. For example, 600×400 asks for
            // 907×600, and adjust_size must bring it back. The checks below allow it only to
            // shrink the size, never to grow it.
            uint32_t w = width * 3 / 2 + 7, h = height * 3 / 2;
            const auto askedW = w, askedH = h;
            ASSERT_TRUE (host.gui->adjust_size (host.plugin, &w, &h));
            EXPECT_LE (w, askedW);
            EXPECT_LE (h, askedH);

            if (hints.preserve_aspect_ratio)
                EXPECT_NEAR ((double) w / h, (double) hints.aspect_ratio_width / hints.aspect_ratio_height, 0.01);

            // The parent grows first, then the plug-in is told, and get_size must then return
            // exactly the adjusted size.
            XResizeWindow (display, parent, w, h);
            ASSERT_TRUE (host.gui->set_size (host.plugin, w, h));

            uint32_t nowW = 0, nowH = 0;
            ASSERT_TRUE (host.gui->get_size (host.plugin, &nowW, &nowH));
            EXPECT_EQ (nowW, w);
            EXPECT_EQ (nowH, h);

            g = waitForChild (host, display, parent,
                              [&] (const Geometry& c) { return c.width == (int) w && c.height == (int) h; });
            EXPECT_EQ (g.width, (int) w);
            EXPECT_EQ (g.height, (int) h);

            // A tiny size comes back usable: not empty, and at the ratio.
            uint32_t tinyW = 10, tinyH = 3;
            // 10×3 is far below any workable editor size, so adjust_size has to lift it rather
            // than pass it through.
            ASSERT_TRUE (host.gui->adjust_size (host.plugin, &tinyW, &tinyH));
            EXPECT_GT (tinyW, 0u);
            EXPECT_GT (tinyH, 0u);

            if (hints.preserve_aspect_ratio)
                EXPECT_NEAR ((double) tinyW / tinyH, (double) hints.aspect_ratio_width / hints.aspect_ratio_height,
                             0.05);
        }

        ASSERT_TRUE (host.gui->hide (host.plugin));
        // Hiding keeps the child window but unmaps it; only destroy removes it, which the next
        // wait checks.
        EXPECT_FALSE (waitForChild (host, display, parent, [] (const Geometry& c) { return ! c.viewable; }).viewable);

        host.gui->destroy (host.plugin);
        EXPECT_EQ (waitForChild (host, display, parent, [] (const Geometry& c) { return c.children == 0; }).children,
                   0);
    }

    // Thread violations the host recorded over both rounds are reported once, at the end.
    for (const auto& violation : host.threadViolations())
        ADD_FAILURE() << violation;

    XDestroyWindow (display, parent);
    XCloseDisplay (display);
}
