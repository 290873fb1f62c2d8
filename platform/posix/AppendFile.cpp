#include "platform/AppendFile.h"

#include "platform/LastError.h"
#include "platform/TextConversion.h"

#include <fcntl.h>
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
        if (written < 0 && errno == EINTR)
            continue;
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
