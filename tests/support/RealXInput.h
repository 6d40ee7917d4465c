#pragma once

// Real X mouse and key events through the XTEST extension, as a user's input
// arrives: the X server routes them by pointer position and input focus, and
// JUCE reads them from its own connection. The including file must define
// JUCE_GUI_BASICS_INCLUDE_XHEADERS before its first JUCE include.
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <dlfcn.h>
#include <functional>

namespace juce::detail
{
// The step of JUCE's own Linux event loop (defined in juce_events).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace test_support
{

/** Makes JUCE's event loop read the X events Xlib holds already. JUCE reads
    its X connection when the socket has data; a request with a reply sent
    from elsewhere (JUCE asks for the pointer's position after a popup goes,
    for one) moves the events that came with it into Xlib's queue, where they
    wait for the next event to arrive. A user's next mouse move brings one; a
    test sends a property change to one of JUCE's windows instead. */
inline void wakeEventLoopForQueuedEvents()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto& desktop = juce::Desktop::getInstance();
    if (windowSystem == nullptr || desktop.getNumComponents() == 0)
        return;

    auto* x = juce::X11Symbols::getInstance();
    auto* display = windowSystem->getDisplay();
    if (x->xEventsQueued (display, QueuedAlready) == 0)
        return;

    auto* peer = desktop.getComponent (0)->getPeer();
    if (peer == nullptr)
        return;

    const auto atom = x->xInternAtom (display, "TAMBERLUNE_TEST_WAKE", False);
    const long value = 1;
    x->xChangeProperty (display, (::Window) peer->getNativeHandle(), atom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*> (&value), 1);
    x->xFlush (display);
}

/** Runs the message loop until the condition holds or the time is up; true
    when it held. The window manager takes part in every click (it may hold the
    pointer until it has seen it), so a busy machine gets seconds. */
inline bool runMessagesUntil (const std::function<bool()>& condition,
                              std::chrono::milliseconds limit = std::chrono::milliseconds (8000))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end)
    {
        if (condition && condition())
            return true;
        juce::detail::dispatchNextMessageOnSystemQueue (true);
        wakeEventLoopForQueuedEvents();
    }
    return condition && condition();
}

inline void runMessagesFor (std::chrono::milliseconds time)
{
    runMessagesUntil (nullptr, time);
}

/** Sends input through XTEST on JUCE's display connection; available() is
    false where the X server or the library lacks the extension. */
class RealXInput
{
public:
    RealXInput()
    {
        library = dlopen ("libXtst.so.6", RTLD_LAZY);
        if (library == nullptr)
            return;
        fakeKey = reinterpret_cast<FakeKey> (dlsym (library, "XTestFakeKeyEvent"));
        fakeButton = reinterpret_cast<FakeButton> (dlsym (library, "XTestFakeButtonEvent"));
        fakeMotion = reinterpret_cast<FakeMotion> (dlsym (library, "XTestFakeMotionEvent"));
    }

    // The library stays loaded: it hooks the closing of the display it was used on.
    ~RealXInput() = default;

    RealXInput (const RealXInput&) = delete;
    RealXInput& operator= (const RealXInput&) = delete;

    bool available() const { return fakeKey != nullptr && fakeButton != nullptr && fakeMotion != nullptr; }

    /** A left click at a point of the screen, in physical pixels. */
    void click (juce::Point<int> screen)
    {
        fakeMotion (display(), -1, screen.x, screen.y, 0);
        flush();
        runMessagesFor (std::chrono::milliseconds (50));
        fakeButton (display(), 1, True, 0);
        fakeButton (display(), 1, False, 0);
        flush();
        runMessagesFor (std::chrono::milliseconds (100));
    }

    /** A left click at the centre of a component that is on screen. */
    void click (const juce::Component& component)
    {
        click (screenPosition (component, component.getLocalBounds().getCentre()));
    }

    /** Where a point of a component is on the screen, asked of the X server: a
        window inside another application's window does not know its own place. */
    static juce::Point<int> screenPosition (const juce::Component& component, juce::Point<int> local)
    {
        auto* peer = component.getPeer();
        if (peer == nullptr)
            return component.localPointToGlobal (local);

        auto* x = juce::X11Symbols::getInstance();
        const auto window = (::Window) peer->getNativeHandle();
        const auto root = x->xRootWindow (display(), x->xDefaultScreen (display()));
        int originX = 0, originY = 0;
        ::Window child = 0;
        x->xTranslateCoordinates (display(), window, root, 0, 0, &originX, &originY, &child);

        const auto inPeer = peer->getComponent().getLocalPoint (&component, local);
        const auto scale = peer->getPlatformScaleFactor();
        return { originX + juce::roundToInt (inPeer.x * scale), originY + juce::roundToInt (inPeer.y * scale) };
    }

    /** Presses and releases a key, named by its X key symbol (XK_Escape...). */
    void pressKey (KeySym symbol)
    {
        const auto code = juce::X11Symbols::getInstance()->xKeysymToKeycode (display(), symbol);
        fakeKey (display(), code, True, 0);
        fakeKey (display(), code, False, 0);
        flush();
        runMessagesFor (std::chrono::milliseconds (100));
    }

private:
    using FakeKey = int (*) (::Display*, unsigned int, int, unsigned long);
    using FakeButton = int (*) (::Display*, unsigned int, int, unsigned long);
    using FakeMotion = int (*) (::Display*, int, int, int, unsigned long);

    static ::Display* display() { return juce::XWindowSystem::getInstance()->getDisplay(); }
    // Only sends the requests: reading the answers here (as XSync would) would
    // queue the events away from the socket JUCE's event loop watches.
    static void flush() { juce::X11Symbols::getInstance()->xFlush (display()); }

    void* library = nullptr;
    FakeKey fakeKey = nullptr;
    FakeButton fakeButton = nullptr;
    FakeMotion fakeMotion = nullptr;
};

} // namespace test_support
