#include "platform/HeldFolder.h"

#include "platform/posix/FileDescriptor.h"
#include "platform/LastError.h"
#include "platform/TextConversion.h"
#include "platform/TrustedFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

namespace Platform
{
namespace
{
bool Fail(ErrorCode code)
{
    SetLastError(code);
    return false;
}

bool WriteAll(int fd, std::string_view content)
{
    while (!content.empty())
    {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A write that takes nothing without an error only happens on a full device.
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A link at a name opened with O_NOFOLLOW (ELOOP), a FIFO without a writer that the
// open refused (ENXIO): not a file or folder of its own.
ErrorCode OpenError(int error)
{
    return error == ELOOP || error == ENXIO ? kErrorBadFileType : ErrorFromErrno(error);
}

// Fills the new file and gives it its name; the caller removes it when this fails.
bool FillAndRename(int folder, FileDescriptor& file, const std::string& temporary, const std::string& name,
                   std::string_view content)
{
    if (::fchmod(file.Get(), 0666) != 0 || !WriteAll(file.Get(), content) || ::fsync(file.Get()) != 0)
        return false;
    // The close reports what the file system could not store until then.
    if (::close(file.Release()) != 0)
        return false;
    return ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
}
}

std::shared_ptr<HeldFolder> HeldFolder::Open(const std::wstring& root, const std::wstring& folder)
{
    const std::vector<std::wstring> chain = Detail::FolderChain(root, folder, L'/');
    if (folder != root && (chain.empty() || folder[root.size()] != L'/'))
    {
        SetLastError(kErrorPathNotFound);
        return nullptr;
    }
    std::shared_ptr<HeldFolder> held = std::make_shared<HeldFolder>(
        ::open(root.empty() ? "/" : WideToFileName(root).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), nullptr);
    if (held->handle_ < 0)
    {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    std::size_t above = root.size();
    for (const std::wstring& path : chain)
    {
        const std::string name = WideToFileName(path.substr(above + 1));
        above = path.size();
        const int fd = ::openat(static_cast<int>(held->handle_), name.c_str(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
        {
            // A link to a folder at the name (ELOOP), or a file there (ENOTDIR).
            struct stat status{};
            const int error = errno;
            const bool link = ::fstatat(static_cast<int>(held->handle_), name.c_str(), &status,
                                        AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
            SetLastError(link ? kErrorCantResolveFilename : error == ENOTDIR ? kErrorBadFileType : ErrorFromErrno(error));
            return nullptr;
        }
        held = std::make_shared<HeldFolder>(fd, held);
    }
    return held;
}

HeldFolder::HeldFolder(std::intptr_t handle, std::shared_ptr<void> above) : handle_(handle), above_(std::move(above))
{
}

HeldFolder::~HeldFolder()
{
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

bool HeldFolder::ReadRegularFile(const std::wstring& name, std::size_t limit, std::string& content) const
{
    if (!Detail::IsPlainName(name))
        return Fail(kErrorInvalidName);
    // Non-blocking, so that a FIFO or a device opens at once and is refused below.
    const FileDescriptor file(::openat(static_cast<int>(handle_), WideToFileName(name).c_str(),
                                       O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
    if (file.Get() < 0)
        return Fail(OpenError(errno));
    struct stat status{};
    if (::fstat(file.Get(), &status) != 0)
        return Fail(ErrorFromErrno(errno));
    if (!S_ISREG(status.st_mode))
        return Fail(kErrorBadFileType);
    if (status.st_nlink > 1)
        return Fail(kErrorTooManyLinks);

    // The size may change while the file is read; only what is read counts.
    std::string text;
    char buffer[16384];
    for (;;)
    {
        const std::size_t left = limit - text.size();
        const std::size_t wanted = left < sizeof buffer ? left + 1 : sizeof buffer;
        const ssize_t got = ::read(file.Get(), buffer, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Fail(ErrorFromErrno(errno));
        if (got == 0)
            break;
        if (static_cast<std::size_t>(got) > left)
            return Fail(kErrorFileTooLarge);
        text.append(buffer, static_cast<std::size_t>(got));
    }
    content = std::move(text);
    SetLastError(kErrorSuccess);
    return true;
}

bool HeldFolder::WriteSharedFile(const std::wstring& name, std::string_view content) const
{
    if (!Detail::IsPlainName(name))
        return Fail(kErrorInvalidName);
    const int folder = static_cast<int>(handle_);
    const std::string target = WideToFileName(name);

    // A hidden name that no reader of the file looks for, made anew (never through a
    // link), readable and writable by its owner only until filled.
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string temporary;
    int made = -1;
    for (unsigned attempt = 0; attempt < 100; ++attempt)
    {
        temporary = "." + target + "." + std::to_string(::getpid()) + "-" + std::to_string(ticks) + "-" +
                    std::to_string(attempt);
        made = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (made >= 0 || errno != EEXIST)
            break;
    }
    FileDescriptor file(made);
    if (file.Get() < 0)
        return Fail(ErrorFromErrno(errno));
    if (FillAndRename(folder, file, temporary, target, content))
    {
        SetLastError(kErrorSuccess);
        return true;
    }
    const int error = errno;
    ::unlinkat(folder, temporary.c_str(), 0);
    return Fail(ErrorFromErrno(error));
}

bool HeldFolder::HasEntry(const std::wstring& name) const
{
    struct stat status{};
    return Detail::IsPlainName(name) &&
           ::fstatat(static_cast<int>(handle_), WideToFileName(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           !S_ISLNK(status.st_mode);
}

bool HeldFolder::DeleteRegularFile(const std::wstring& name) const
{
    if (!Detail::IsPlainName(name))
        return Fail(kErrorInvalidName);
    const std::string entry = WideToFileName(name);
    struct stat status{};
    if (::fstatat(static_cast<int>(handle_), entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return Fail(ErrorFromErrno(errno));
    if (!S_ISREG(status.st_mode))
        return Fail(kErrorBadFileType);
    if (::unlinkat(static_cast<int>(handle_), entry.c_str(), 0) != 0)
        return Fail(ErrorFromErrno(errno));
    SetLastError(kErrorSuccess);
    return true;
}
}
