#include "platform/AppendFile.h"

#include "platform/win32/Handle.h"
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

namespace
{
std::wstring WithoutLongPrefix(const std::wstring& path)
{
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        return L"\\" + path.substr(7);
    if (path.compare(0, 4, L"\\\\?\\") == 0)
        return path.substr(4);
    return path;
}

// Whether the handle's final path, links resolved, is `path` (made whole, long names).
bool FinalPathIs(HANDLE handle, const std::wstring& path)
{
    std::wstring final(32768, L'\0');
    const DWORD finalLength =
        ::GetFinalPathNameByHandleW(handle, &final[0], static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    std::wstring whole(32768, L'\0');
    const DWORD wholeLength = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(whole.size()), &whole[0], nullptr);
    if (finalLength == 0 || finalLength >= final.size() || wholeLength == 0 || wholeLength >= whole.size())
        return false;
    whole.resize(wholeLength);
    std::wstring longer(32768, L'\0');
    const DWORD longLength = ::GetLongPathNameW(whole.c_str(), &longer[0], static_cast<DWORD>(longer.size()));
    if (longLength != 0 && longLength < longer.size())
        whole.assign(longer, 0, longLength);
    final.resize(finalLength);
    final = WithoutLongPrefix(final);
    while (whole.size() > 3 && (whole.back() == L'\\' || whole.back() == L'/'))
        whole.pop_back();
    return ::CompareStringOrdinal(final.c_str(), static_cast<int>(final.size()), whole.c_str(),
                                  static_cast<int>(whole.size()), TRUE) == CSTR_EQUAL;
}

bool Refuse(DWORD error)
{
    ::SetLastError(error);
    return false;
}
}

bool AppendFile::OpenWithoutLinks(const std::wstring& path)
{
    // The folder first, before anything is made in it: not a link, and where it says. It
    // stays open, without delete sharing, until the file is: meanwhile neither it nor a
    // folder above it can be renamed and a link put in its place.
    Detail::Handle folder;
    const std::wstring::size_type slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash != 0)
    {
        const std::wstring folderPath = path.substr(0, slash == 2 && path[1] == L':' ? 3 : slash);
        const DWORD attributes = ::GetFileAttributesW(folderPath.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
        {
            // A missing folder on the way, as opening the file itself reports it.
            if (::GetLastError() == ERROR_FILE_NOT_FOUND)
                ::SetLastError(ERROR_PATH_NOT_FOUND);
            return false;
        }
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            return Refuse(ERROR_CANT_RESOLVE_FILENAME);
        folder.Reset(::CreateFileW(folderPath.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!folder.Valid())
            return false;
        if (!FinalPathIs(folder.Get(), folderPath))
            return Refuse(ERROR_CANT_RESOLVE_FILENAME);
    }
    // A reparse point at the name is opened itself, never what it points to.
    Detail::Handle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.Valid())
        return false;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file.Get(), &information))
        return false;
    if (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
        return Refuse(ERROR_BAD_FILE_TYPE);
    if (information.nNumberOfLinks > 1)
        return Refuse(ERROR_TOO_MANY_LINKS);
    if (!FinalPathIs(file.Get(), path))
        return Refuse(ERROR_CANT_RESOLVE_FILENAME);
    if (handle_ != nullptr)
        ::CloseHandle(handle_);
    handle_ = file.Release();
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
