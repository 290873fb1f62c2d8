#include "platform/FileAccess.h"

#include "platform/LastError.h"

#include "platform/win32/Handle.h"
#include "platform/win32/WindowsApi.h"

#include <utility>

namespace Platform
{
namespace
{
using File = Detail::Handle;

bool Fail(DWORD code)
{
    ::SetLastError(code);
    return false;
}

bool WriteAll(HANDLE file, std::string_view content)
{
    while (!content.empty())
    {
        const DWORD wanted = content.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(content.size());
        DWORD written = 0;
        if (!::WriteFile(file, content.data(), wanted, &written, nullptr))
            return false;
        if (written == 0)
            return Fail(ERROR_DISK_FULL);
        content.remove_prefix(written);
    }
    return true;
}

// What lies at an open handle: only a regular file of a single name may be written or
// deleted. Sets the last error for anything else.
bool IsPlainFile(HANDLE file, bool singleName)
{
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return Fail(kErrorBadFileType);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file, &information))
        return false;
    if (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
        return Fail(kErrorBadFileType);
    if (singleName && information.nNumberOfLinks > 1)
        return Fail(kErrorTooManyLinks);
    return true;
}

// Replaces the file's access list by one entry: Everyone may read and write it. Done
// through a handle of its own that does not follow a reparse point; the file's content
// is kept whether or not this works (a user who is not the file's owner may not change
// its list, and needs not: the entry is there).
void OpenToEveryone(const std::wstring& path)
{
    File file(::CreateFileW(path.c_str(), WRITE_DAC | READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.Valid() || !IsPlainFile(file.Get(), true))
        return;
    SID_IDENTIFIER_AUTHORITY worldAuthority = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    if (!::AllocateAndInitializeSid(&worldAuthority, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone))
        return;
    EXPLICIT_ACCESSW access{};
    access.grfAccessPermissions = GENERIC_READ | GENERIC_WRITE;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = static_cast<LPWSTR>(everyone);
    PACL list = nullptr;
    if (::SetEntriesInAclW(1, &access, nullptr, &list) == ERROR_SUCCESS)
    {
        ::SetSecurityInfo(file.Get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, list, nullptr);
        ::LocalFree(list);
    }
    ::FreeSid(everyone);
}
}

bool ReadRegularFile(const std::wstring& path, std::size_t limit, std::string& content)
{
    // Others may go on reading, writing and replacing the file meanwhile.
    File file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return false;
    // A pipe or a device (CON, NUL, COM1) in the file's place is refused before any read.
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        return Fail(kErrorBadFileType);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file.Get(), &information))
        return false;
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Fail(kErrorBadFileType);
    std::string text;
    char buffer[16384];
    for (;;)
    {
        const std::size_t left = limit - text.size();
        const DWORD wanted = left < sizeof buffer ? static_cast<DWORD>(left + 1) : static_cast<DWORD>(sizeof buffer);
        DWORD got = 0;
        if (!::ReadFile(file.Get(), buffer, wanted, &got, nullptr))
            return false;
        if (got == 0)
            break;
        if (got > left)
            return Fail(kErrorFileTooLarge);
        text.append(buffer, got);
    }
    content = std::move(text);
    ::SetLastError(ERROR_SUCCESS);
    return true;
}

bool WriteSharedFile(const std::wstring& path, std::string_view content)
{
    File file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.Valid())
        return false;
    // Cut short only once it is known to be the file itself.
    if (!IsPlainFile(file.Get(), true) || !::SetEndOfFile(file.Get()))
    {
        const DWORD error = ::GetLastError();
        file.Close();
        return Fail(error);
    }
    const bool filled = WriteAll(file.Get(), content) && ::FlushFileBuffers(file.Get());
    DWORD error = filled ? ERROR_SUCCESS : ::GetLastError();
    // The close reports what the file system could not store until then.
    if (!file.Close() && filled)
        error = ::GetLastError();
    if (error != ERROR_SUCCESS)
        return Fail(error);
    OpenToEveryone(path);
    ::SetLastError(ERROR_SUCCESS);
    return true;
}

bool DeleteRegularFile(const std::wstring& path)
{
    File file(::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.Valid() || !IsPlainFile(file.Get(), false))
        return false;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!::SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof disposition))
        return false;
    ::SetLastError(ERROR_SUCCESS);
    return true;
}
}
