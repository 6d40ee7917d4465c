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
    before. It stays while the module is loaded, and the replaced handler is put
    back when the module is unloaded, unless another handler has been installed
    over it since (that one is left in place).

    Threads: install on the message thread, any number of times (the first call
    installs; later calls only note the connection again, which changes when
    JUCE shuts down and starts again). The handler runs on whichever thread sent
    the failing request. Without X (no libX11 loaded) nothing happens. */
void installPluginXErrorHandler();

/** True while the handler is installed. */
bool isPluginXErrorHandlerInstalled();

} // namespace tamberlune
