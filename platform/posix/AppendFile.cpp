/*
 * Opens a file for appending and writes byte runs to it in full, reporting each failure as a
 * Windows error code through the last error. Open or OpenWithoutLinks must succeed before Write
 * has a descriptor to use; each replaces the held descriptor only once the new one is ready, and
 * the destructor closes it.
 */
#include "platform/AppendFile.h"

#include "platform/LastError.h"
#include "platform/TextConversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace Platform
{
AppendFile::~AppendFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool AppendFile::Open(const std::wstring& path)
{
    // Non-blocking, so that a FIFO without a reader fails at once; writes then block as usual.
    const int fd = ::open(WideToFileName(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                          0644);
    if (fd < 0)
    {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    {
        SetLastError(ErrorFromErrno(errno));
        ::close(fd);
        return false;
    }
    // Only a fully set-up descriptor replaces the old one, so a failed call leaves the previous
    // file open and in use.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    return true;
}

bool AppendFile::OpenWithoutLinks(const std::wstring& path)
{
    const std::string name = WideToFileName(path);
    const std::string::size_type slash = name.find_last_of('/');
    // Only the immediate parent folder is checked for being a link; a bare name, or one directly
    // under /, has none to check.
    if (slash != std::string::npos && slash != 0)
    {
        struct stat folder{};
        if (::lstat(name.substr(0, slash).c_str(), &folder) != 0)
        {
            SetLastError(ErrorFromErrno(errno));
            return false;
        }
        if (S_ISLNK(folder.st_mode))
        {
            SetLastError(kErrorCantResolveFilename);
            return false;
        }
    }
    const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW,
                          0644);
    if (fd < 0)
    {
        // A link at the name (ELOOP), a FIFO without a reader (ENXIO), a folder (EISDIR):
        // not a file of its own.
        SetLastError(errno == ELOOP || errno == ENXIO || errno == EISDIR ? kErrorBadFileType : ErrorFromErrno(errno));
        return false;
    }
    struct stat file{};
    // The first failing check sets refusal, so every refused case closes the descriptor in one
    // place before the last error is set.
    ErrorCode refusal = kErrorSuccess;
    if (::fstat(fd, &file) != 0)
        refusal = ErrorFromErrno(errno);
    else if (!S_ISREG(file.st_mode))
        refusal = kErrorBadFileType;
    else if (file.st_nlink > 1)
        refusal = kErrorTooManyLinks;
    else
    {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            refusal = ErrorFromErrno(errno);
    }
    if (refusal != kErrorSuccess)
    {
        ::close(fd);
        SetLastError(refusal);
        return false;
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    return true;
}

bool AppendFile::Write(std::string_view bytes)
{
    if (fd_ < 0)
    {
        SetLastError(kErrorInvalidHandle);
        return false;
    }
    std::string_view rest(bytes);
    while (!rest.empty())
    {
        const ssize_t written = ::write(fd_, rest.data(), rest.size());
        // An interrupted write is retried, and a short one continues with the bytes not yet
        // written.
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes no bytes while some remain is reported as a full disk.
        if (written <= 0)
        {
            SetLastError(written == 0 ? kErrorDiskFull : ErrorFromErrno(errno));
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
}
