// Built on its own (not in a unity batch): it needs JUCE's X declarations,
// which come only with the first inclusion of the GUI module's header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "PluginXErrorHandler.h"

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

/** Holds libX11 open while the handler is installed and puts the replaced
    handler back when the module's statics go. */
class Installation
{
public:
    ~Installation()
    {
        if (setErrorHandler != nullptr && installed)
        {
            const auto current = setErrorHandler (replacedHandler.load());
            if (current != &handleXError)
                setErrorHandler (current); // another handler went over ours: it stays
        }

        if (library != nullptr)
            dlclose (library);
    }

    void install()
    {
        if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
            ownDisplay = windowSystem->getDisplay();

        if (installed)
            return;

        // Only when JUCE has loaded Xlib already: without it there is nothing to guard.
        if (library == nullptr)
            library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (library == nullptr)
            return;

        setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (library, "XSetErrorHandler"));
        if (setErrorHandler == nullptr)
            return;

        replacedHandler = setErrorHandler (&handleXError);
        installed = true;
    }

    bool isInstalled() const noexcept { return installed; }

private:
    void* library = nullptr;
    SetErrorHandler setErrorHandler = nullptr;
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
