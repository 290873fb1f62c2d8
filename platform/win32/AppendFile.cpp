#include "platform/AppendFile.h"

#include "platform/win32/WindowsApi.h"

#include <string>

namespace Platform
{
AppendFile::~AppendFile()
{
    if (handle_ != nullptr)
        ::CloseHandle(handle_);
}

bool AppendFile::Open(const std::wstring& path)
{
    // Append access alone: every write goes to the end, whoever else writes the file.
    // Others may read, write and delete it while it is open.
    const HANDLE file = ::CreateFileW(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    if (handle_ != nullptr)
        ::CloseHandle(handle_);
    handle_ = file;
    return true;
}

bool AppendFile::Write(std::string_view bytes)
{
    if (handle_ == nullptr)
    {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    std::string_view rest(bytes);
    while (!rest.empty())
    {
        const DWORD wanted = rest.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(rest.size());
        DWORD written = 0;
        if (!::WriteFile(handle_, rest.data(), wanted, &written, nullptr))
            return false;
        if (written == 0)
        {
            ::SetLastError(ERROR_DISK_FULL);
            return false;
        }
        rest.remove_prefix(written);
    }
    return true;
}
}
