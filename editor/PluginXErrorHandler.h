#pragma once

namespace tamberlune
{

/** Keeps the X errors of the editor's own X connection from ending the host.

    The JUCE inside this module talks to the X server over a connection of its
    own, but Xlib has one error handler per process, and its default one exits.
    A host that destroys its window before it detaches the editor makes the
    requests of the editor's teardown about that (now gone) window fail, and
    with the default handler the host would go down with them.

    installPluginXErrorHandler puts a handler in front of the current one that
    drops the errors of this module's connection and passes every other error
    on to the handler it replaced, so the host's own errors are handled as
    before. It stays for the rest of the process, and so does the module: Xlib
    may call the handler (or the ones JUCE installs when its window system
    starts, which it never takes out inside a plug-in, and which ours passes
    errors on to) whenever an X connection of the process fails, and a handler
    installed later may pass errors on to ours. So the first installation marks
    the module never to be unmapped (RTLD_NODELETE); a host's dlclose after
    that leaves it loaded, and loading it again finds the same copy.

    Threads: install on the message thread, any number of times (the first call
    installs; later calls only note the connection again, which changes when
    JUCE shuts down and starts again). The handler runs on whichever thread sent
    the failing request. Without X (no libX11 loaded) nothing happens. */
void installPluginXErrorHandler();

/** True while the handler is installed. */
bool isPluginXErrorHandlerInstalled();

} // namespace tamberlune
