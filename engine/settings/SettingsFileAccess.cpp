#include "engine/settings/SettingsFileAccess.h"

#if ! JUCE_WINDOWS
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quarnwell::engine::settings
{

#if ! JUCE_WINDOWS
namespace
{
using FileStatus = struct stat;

/** Closes the descriptor when it goes. */
struct Descriptor
{
    explicit Descriptor (int fdToOwn) noexcept : fd (fdToOwn) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    const int fd;
    JUCE_DECLARE_NON_COPYABLE (Descriptor)
};

int openWithoutBlocking (const juce::File& file)
{
    // O_NONBLOCK: opening a FIFO for reading never waits for a writer, and nothing
    // that could become this process's terminal is taken on.
    int fd = -1;
    do
        fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}
} // namespace
#endif

SettingsFileKind settingsFileKind (const juce::File& file)
{
#if JUCE_WINDOWS
    if (! file.exists())
        return SettingsFileKind::missing;
    return file.existsAsFile() ? SettingsFileKind::regular : SettingsFileKind::other;
#else
    FileStatus info {};

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? SettingsFileKind::missing : SettingsFileKind::other;

    return S_ISREG (info.st_mode) ? SettingsFileKind::regular : SettingsFileKind::other;
#endif
}

bool isReadableSettingsFile (const juce::File& file)
{
    return settingsFileKind (file) == SettingsFileKind::regular && file.getSize() <= maxSettingsFileBytes;
}

std::optional<juce::MemoryBlock> readSettingsFileBytes (const juce::File& file)
{
#if JUCE_WINDOWS
    if (! isReadableSettingsFile (file))
        return std::nullopt;

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return std::nullopt;

    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes, maxSettingsFileBytes + 1);
#else
    const Descriptor descriptor (openWithoutBlocking (file));

    if (descriptor.fd < 0)
        return std::nullopt;

    // Judged on what was opened, not on the path looked at before: whatever is
    // swapped in meanwhile, only a regular file is read.
    FileStatus info {};

    if (::fstat (descriptor.fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size > maxSettingsFileBytes)
        return std::nullopt;

    // The size may grow while it is read: never read past the limit.
    juce::MemoryBlock bytes ((size_t) maxSettingsFileBytes + 1);
    size_t filled = 0;

    while (filled < bytes.getSize())
    {
        const auto got =
            ::read (descriptor.fd, static_cast<char*> (bytes.getData()) + filled, bytes.getSize() - filled);

        if (got == 0)
            break;

        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }

        filled += (size_t) got;
    }

    bytes.setSize (filled);
#endif

    if ((juce::int64) bytes.getSize() > maxSettingsFileBytes)
        return std::nullopt;

    return bytes;
}

juce::String loadSettingsFileText (const juce::File& file)
{
    const auto bytes = readSettingsFileBytes (file);

    if (! bytes.has_value() || bytes->isEmpty())
        return {};

    return juce::String::createStringFromData (bytes->getData(), (int) bytes->getSize());
}

SettingsFileStamp SettingsFileStamp::of (const juce::File& file)
{
    const auto kind = settingsFileKind (file);
    return { kind, kind == SettingsFileKind::regular ? readSettingsFileBytes (file) : std::nullopt };
}

} // namespace quarnwell::engine::settings
