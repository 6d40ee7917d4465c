// Two copies of the module in one host process (the same plug-in found in two
// folders), each with an editor that has been open, then unloaded in either
// order. Xlib keeps one error handler per process, and each copy puts its own
// in front of it when its editor opens: whatever is unloaded, the handler the
// process is left with must not point into a module that is no longer mapped.
// After each unload the host makes an X error of its own. Needs a display (the
// tests run under Xvfb with a window manager).
//
// Each order runs in a child process of its own, so that a crash fails the case
// instead of ending the test program.

#include "tests/clap/ClapTestHost.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

using namespace tamberlune::claptest;

namespace
{
std::atomic<int> hostErrors { 0 };

int hostErrorHandler (Display*, XErrorEvent*)
{
    ++hostErrors;
    return 0;
}

/** The X error handler the process has now (putting it straight back). */
XErrorHandler currentErrorHandler()
{
    const auto current = XSetErrorHandler (&hostErrorHandler);
    XSetErrorHandler (current);
    return current;
}

/** A request about a window that does not exist, on the host's own connection. */
void makeXError (Display* display)
{
    XMapWindow (display, (Window) 0x1fffff0);
    XSync (display, False);
}

/** One copy of the module, driven from a thread of its own that ends before the
    copy is unloaded (as a host's plug-in thread may): the module's thread-local
    objects go with the thread, so that dlclose really unmaps the copy. On that
    thread the copy is loaded and initialised, and one instance's editor opens in a
    window of the host's and closes again; unload() deinitialises the copy there,
    ends the thread and closes the library. */
class CopyOnItsOwnThread
{
public:
    CopyOnItsOwnThread (const std::string& path, Display* display)
        : thread ([this, path, display] { run (path, display); })
    {
    }

    ~CopyOnItsOwnThread()
    {
        if (thread.joinable())
            unload();
    }

    /** Waits until the editor has closed; true when every step worked. */
    bool isReady() { return readiness.get_future().get(); }

    void unload()
    {
        release.set_value();
        thread.join();

        if (handle != nullptr)
            dlclose (handle);
    }

private:
    void run (const std::string& path, Display* display)
    {
        handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
        const auto* entry =
            handle != nullptr ? static_cast<const clap_plugin_entry_t*> (dlsym (handle, "clap_entry")) : nullptr;
        const bool initialised = entry != nullptr && entry->init (path.c_str());

        readiness.set_value (initialised && openAndCloseEditor (*entry, display));
        release.get_future().wait();

        if (initialised)
            entry->deinit();
    }

    static bool openAndCloseEditor (const clap_plugin_entry_t& entry, Display* display)
    {
        const auto* factory = static_cast<const clap_plugin_factory_t*> (entry.get_factory (CLAP_PLUGIN_FACTORY_ID));
        if (factory == nullptr)
            return false;

        ClapTestHost host ([factory] (const clap_host_t* h)
                           { return factory->create_plugin (factory, h, "com.quarnwell.tamberlune"); });
        if (host.plugin == nullptr || host.gui == nullptr
            || ! host.gui->create (host.plugin, CLAP_WINDOW_API_X11, false))
            return false;

        const auto parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 400, 300, 0, 0, 0);
        XMapWindow (display, parent);
        XSync (display, False);

        clap_window_t window {};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = parent;
        const bool shown = host.gui->set_parent (host.plugin, &window) && host.gui->show (host.plugin);
        host.pump (300);
        host.gui->destroy (host.plugin);
        host.pump (50);

        XDestroyWindow (display, parent);
        XSync (display, False);
        return shown;
    }

    void* handle = nullptr;
    std::promise<bool> readiness;
    std::promise<void> release;
    std::thread thread;
};

enum Step
{
    noDisplay = 10,
    copyDoesNotOpenItsEditor,
    noHandlerInstalled
};

/** The whole story in this process; the exit code says how far it got (0: all of it). */
[[noreturn]] void loadTwoCopiesAndUnload (const std::array<std::string, 2>& paths, bool firstLoadedGoesFirst)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        _exit (noDisplay);

    XSetErrorHandler (&hostErrorHandler);

    std::array<std::unique_ptr<CopyOnItsOwnThread>, 2> copies;
    for (size_t i = 0; i < copies.size(); ++i)
    {
        copies[i] = std::make_unique<CopyOnItsOwnThread> (paths[i], display);
        if (! copies[i]->isReady())
            _exit (copyDoesNotOpenItsEditor);
    }

    if (currentErrorHandler() == &hostErrorHandler)
        _exit (noHandlerInstalled); // the case would prove nothing

    const auto order = firstLoadedGoesFirst ? std::array<size_t, 2> { 0, 1 } : std::array<size_t, 2> { 1, 0 };
    for (const auto index : order)
    {
        copies[index]->unload();
        makeXError (display); // a crash here: the process's handler chain reaches unmapped code
    }

    XCloseDisplay (display);
    _exit (0);
}

class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamberlune-copies-XXXXXX").string();
        if (mkdtemp (pattern.data()) != nullptr)
            path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (! path.empty())
            std::filesystem::remove_all (path, ignored);
    }

    std::filesystem::path path;
};
} // namespace

TEST (ClapXErrorHandler, TwoCopiesUnloadedInEitherOrderLeaveNoHandlerInUnmappedCode)
{
    TemporaryFolder folder;
    ASSERT_FALSE (folder.path.empty());

    std::array<std::string, 2> paths;
    for (size_t i = 0; i < paths.size(); ++i)
    {
        const auto copy = folder.path / ("copy" + std::to_string (i)) / "Tamberlune.clap";
        std::filesystem::create_directories (copy.parent_path());
        std::filesystem::copy_file (TAMBERLUNE_CLAP_PATH, copy);
        paths[i] = copy.string();
    }

    struct Row
    {
        const char* order;
        bool firstLoadedGoesFirst;
    };

    for (const Row row : { Row { "first loaded unloaded first", true }, Row { "last loaded unloaded first", false } })
    {
        SCOPED_TRACE (row.order);
        const auto child = fork();
        ASSERT_NE (child, -1);

        if (child == 0)
            loadTwoCopiesAndUnload (paths, row.firstLoadedGoesFirst);

        int status = 0;
        ASSERT_EQ (waitpid (child, &status, 0), child);
        EXPECT_FALSE (WIFSIGNALED (status)) << "ended by signal " << WTERMSIG (status);
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0)
            << "stopped at step " << (WIFEXITED (status) ? WEXITSTATUS (status) : -1)
            << " (10 no display, 11 a copy did not open its editor, 12 no handler installed)";
    }
}
