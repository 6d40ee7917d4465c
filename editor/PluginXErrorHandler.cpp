// Built on its own (not in a unity batch): it needs JUCE's X declarations,
// which come only with the first inclusion of the GUI module's header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/PluginXErrorHandler.h"

#if JUCE_LINUX || JUCE_BSD

#include <atomic>
#include <dlfcn.h>

namespace tamberlune
{
namespace
{
using ErrorHandler = int (*) (::Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

std::atomic<::Display*> ownDisplay { nullptr };
std::atomic<ErrorHandler> replacedHandler { nullptr };

int handleXError (::Display* display, XErrorEvent* event)
{
    if (display != nullptr && display == ownDisplay.load())
        return 0;

    if (const auto next = replacedHandler.load())
        return next (display, event);

    return 0;
}

/** Keeps this module mapped for the rest of the process, whatever the host's
    dlclose: Xlib may call a handler in it (ours, or the ones JUCE put in when its
    window system started, which a plug-in never takes out) whenever any X
    connection of the process fails. Does nothing when the module's file cannot be
    found (linked into a program, it is never unmapped anyway). */
void keepModuleResident()
{
    Dl_info info {};
    if (dladdr (reinterpret_cast<void*> (&handleXError), &info) == 0 || info.dli_fname == nullptr)
        return;

    // NOLOAD: the copy that is already mapped (the one holding this code), not another.
    // The handle is never closed: the module stays anyway.
    dlopen (info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

/** Puts the handler in once, for good. */
class Installation
{
public:
    void install()
    {
        if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
            ownDisplay = windowSystem->getDisplay();

        if (installed)
            return;

        // Only when JUCE has loaded Xlib already: without it there is nothing to guard.
        auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (library == nullptr)
            return;

        const auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (library, "XSetErrorHandler"));
        if (setErrorHandler == nullptr)
        {
            dlclose (library);
            return;
        }

        // Never taken out again: a handler installed over ours may pass errors on
        // to it, and taking ours out would put back JUCE's, which lives here too.
        // The library handle stays open for as long as the handler is in.
        keepModuleResident();
        replacedHandler = setErrorHandler (&handleXError);
        installed = true;
    }

    bool isInstalled() const noexcept { return installed; }

private:
    bool installed = false;
};

Installation& installation()
{
    static Installation instance;
    return instance;
}
} // namespace

void installPluginXErrorHandler()
{
    installation().install();
}

bool isPluginXErrorHandlerInstalled()
{
    return installation().isInstalled();
}

} // namespace tamberlune

#else

namespace tamberlune
{
void installPluginXErrorHandler() {}
bool isPluginXErrorHandlerInstalled()
{
    return false;
}
} // namespace tamberlune

#endif
