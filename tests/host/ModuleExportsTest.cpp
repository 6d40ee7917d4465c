// What each built module offers the dynamic linker: its entry points and nothing
// else. Every further symbol costs a host's load (a larger symbol table, and the
// module cannot be unloaded while it holds a unique one) and can bind to another
// module's copy of the same name in the host's process. And what a load needs: a
// missing library fails the load, as for any module, and never ends the host.

#include "tests/host/PlainVst3Module.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace tamberlune::hosttest;

namespace
{
/** A file's bytes, read in one piece (a module built with sanitizers is a quarter of a
    gigabyte); empty when it cannot be read. */
std::string wholeFile (const std::string& path)
{
    std::ifstream file (path, std::ios::binary | std::ios::ate);
    const auto size = file ? static_cast<std::streamoff> (file.tellg()) : std::streamoff { -1 };
    if (size <= 0)
        return {};
    std::string bytes (static_cast<size_t> (size), '\0');
    file.seekg (0);
    return file.read (bytes.data(), size) ? bytes : std::string {};
}

/** The names a 64-bit ELF file defines in its dynamic symbol table with default
    or protected visibility (what `nm -D --defined-only` lists); the first entry is
    "!" followed by the reason when the file cannot be read as such. */
std::set<std::string> exportedSymbols (const std::string& path)
{
    const auto bytes = wholeFile (path);

    const auto fits = [&bytes] (uint64_t offset, uint64_t size)
    { return offset <= bytes.size() && size <= bytes.size() - offset; };

    if (! fits (0, sizeof (Elf64_Ehdr)) || std::memcmp (bytes.data(), ELFMAG, SELFMAG) != 0
        || bytes[EI_CLASS] != ELFCLASS64)
        return { "!not a 64-bit ELF file" };

    Elf64_Ehdr header;
    std::memcpy (&header, bytes.data(), sizeof header);

    const auto section = [&] (unsigned index)
    {
        Elf64_Shdr s {};
        const auto offset = header.e_shoff + uint64_t (index) * sizeof (Elf64_Shdr);
        if (index < header.e_shnum && fits (offset, sizeof s))
            std::memcpy (&s, bytes.data() + offset, sizeof s);
        return s;
    };

    for (unsigned i = 0; i < header.e_shnum; ++i)
    {
        const auto symbols = section (i);
        if (symbols.sh_type != SHT_DYNSYM)
            continue;

        const auto names = section (symbols.sh_link);
        if (! fits (symbols.sh_offset, symbols.sh_size) || ! fits (names.sh_offset, names.sh_size))
            return { "!a section lies outside the file" };

        std::set<std::string> exported;

        for (uint64_t at = 0; at + sizeof (Elf64_Sym) <= symbols.sh_size; at += sizeof (Elf64_Sym))
        {
            Elf64_Sym symbol;
            std::memcpy (&symbol, bytes.data() + symbols.sh_offset + at, sizeof symbol);

            const auto visibility = ELF64_ST_VISIBILITY (symbol.st_other);
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= names.sh_size
                || (visibility != STV_DEFAULT && visibility != STV_PROTECTED))
                continue;

            const auto* name = bytes.data() + names.sh_offset + symbol.st_name;
            exported.emplace (name, strnlen (name, names.sh_size - symbol.st_name));
        }

        exported.erase ("");
        return exported;
    }

    return { "!no dynamic symbol table" };
}
} // namespace

TEST (ModuleExports, EachModuleExportsItsEntryPointsAlone)
{
    struct Row
    {
        const char* module;
        std::string path;
        std::set<std::string> entryPoints;
    };

    const Row rows[] = {
        { "VST3", vst3BinaryPath(), { "GetPluginFactory", "ModuleEntry", "ModuleExit" } },
        { "CLAP", clapBinaryPath(), { "clap_entry" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.module);
        const auto exported = exportedSymbols (row.path);
        ASSERT_FALSE (exported.empty()) << row.path;
        ASSERT_NE (exported.begin()->front(), '!') << *exported.begin() << ": " << row.path;

        std::vector<std::string> extra;
        for (const auto& name : exported)
            if (row.entryPoints.count (name) == 0)
                extra.push_back (name);

        EXPECT_EQ (extra.size(), 0u) << "first: " << (extra.empty() ? "" : extra.front());
        for (const auto& name : row.entryPoints)
            EXPECT_EQ (exported.count (name), 1u) << name;
    }
}

TEST (ModuleExports, AModuleWhoseLibraryIsMissingFailsToLoadAndLeavesTheHostRunning)
{
    // The libraries the editor's fonts and pictures use are ordinary needed libraries:
    // a copy of the module that names one the machine lacks is refused by the dynamic
    // linker at load, where a host can report it, instead of failing at first use.
    struct Row
    {
        const char* library;
        const char* missing; // the same length, so that the copy stays a valid module
    };
    const Row rows[] = {
        { "libpng16.so.16", "libpngXX.so.16" },
        { "libjpeg.so.62", "libjpeX.so.62" },
        { "libfontconfig.so.1", "libfontconfiX.so.1" },
        { "libfreetype.so.6", "libfreetypX.so.6" },
    };

    char folderTemplate[] = "/tmp/tamberlune-missing-library-XXXXXX";
    const char* folder = mkdtemp (folderTemplate);
    ASSERT_NE (folder, nullptr);

    for (const auto& [module, path] :
         { std::pair { "VST3", vst3BinaryPath() }, std::pair { "CLAP", clapBinaryPath() } })
    {
        const auto bytes = wholeFile (path);
        ASSERT_FALSE (bytes.empty()) << path;

        for (const auto& row : rows)
        {
            SCOPED_TRACE (std::string (module) + ", " + row.library);
            ASSERT_EQ (std::strlen (row.library), std::strlen (row.missing));

            // Every mention of the library, its name in the needed list included, names
            // the missing one.
            const std::string name (row.library, std::strlen (row.library) + 1); // with its terminator
            std::string copy = bytes;
            std::size_t renamed = 0;
            for (auto at = copy.find (name); at != std::string::npos; at = copy.find (name, at + 1), ++renamed)
                copy.replace (at, name.size() - 1, row.missing);
            ASSERT_GT (renamed, 0u) << "the module does not name " << row.library;

            const std::string copyPath = std::string (folder) + "/" + module + "-" + row.library + ".so";
            std::ofstream (copyPath, std::ios::binary) << copy;

            // In a child: this process must not keep the module (or what it loads).
            const auto child = fork();
            ASSERT_NE (child, -1);
            if (child == 0)
            {
                if (dlopen (copyPath.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr)
                    _exit (1);
                const char* error = dlerror();
                _exit (error != nullptr && std::strstr (error, row.missing) != nullptr ? 0 : 2);
            }

            int status = 0;
            ASSERT_EQ (waitpid (child, &status, 0), child);
            ASSERT_TRUE (WIFEXITED (status)) << "the load ended the host's process";
            EXPECT_NE (WEXITSTATUS (status), 1) << "the module loaded without " << row.library;
            EXPECT_EQ (WEXITSTATUS (status), 0) << "the load failed, but not for " << row.missing;
            std::remove (copyPath.c_str());
        }
    }

    rmdir (folder);
}
