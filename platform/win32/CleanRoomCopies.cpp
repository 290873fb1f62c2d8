#include "platform/win32/CleanRoomCopies.h"

#include "platform/win32/Handle.h"
#include "platform/win32/WindowsApi.h"

namespace Platform
{
namespace Detail
{
namespace
{
// The whole file; false with the last error set (ERROR_FILE_NOT_FOUND or
// ERROR_PATH_NOT_FOUND for a missing one).
bool ReadWhole(const std::wstring& path, std::string& bytes)
{
    Handle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file.Valid() || !::GetFileSizeEx(file.Get(), &size))
        return false;
    if (size.QuadPart > 0x40000000)
    {
        ::SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    }
    bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!::ReadFile(file.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
    {
        if (::GetLastError() == ERROR_SUCCESS)
            ::SetLastError(ERROR_HANDLE_EOF);
        return false;
    }
    return true;
}

// Writes a new file (never one that is there) and reads it back: the copy must be what
// was read from the original, byte for byte.
bool WriteChecked(const std::wstring& path, const std::string& bytes)
{
    {
        Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file.Valid() ||
            (!bytes.empty() && (!::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                             nullptr) ||
                                written != bytes.size())) ||
            !::FlushFileBuffers(file.Get()))
            return false;
    }
    std::string back;
    if (!ReadWhole(path, back))
        return false;
    if (back != bytes)
    {
        ::SetLastError(ERROR_FILE_CORRUPT);
        return false;
    }
    return true;
}

// The parts of a relative name; none for a name that could leave the folder it is
// relative to (empty, rooted, with a drive, a stream or a `.` or `..` part).
std::vector<std::wstring> PartsOf(const std::wstring& name)
{
    std::vector<std::wstring> parts;
    if (name.find_first_of(L":/") != std::wstring::npos)
        return {};
    std::wstring::size_type start = 0;
    for (;;)
    {
        const std::wstring::size_type end = name.find(L'\\', start);
        const std::wstring part = name.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (part.empty() || part == L"." || part == L"..")
            return {};
        parts.push_back(part);
        if (end == std::wstring::npos)
            return parts;
        start = end + 1;
    }
}

bool Missing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
}

bool CopyIntoCleanRoom(const std::wstring& from, const std::wstring& room, const std::vector<std::wstring>& names,
                       CleanRoomCopies& made)
{
    for (std::size_t index = 0; index < names.size(); ++index)
    {
        const std::vector<std::wstring> parts = PartsOf(names[index]);
        if (parts.empty())
        {
            ::SetLastError(ERROR_BAD_PATHNAME);
            return false;
        }
        std::string bytes;
        if (!ReadWhole(from + L"\\" + names[index], bytes))
        {
            if (Missing(::GetLastError()) && index != 0)
                continue; // a file this installation does not have
            return false;
        }
        // The folders on the way, each made once.
        std::wstring path = room;
        for (std::size_t part = 0; part + 1 < parts.size(); ++part)
        {
            path += L"\\" + parts[part];
            if (::CreateDirectoryW(path.c_str(), nullptr))
                made.folders.push_back(path);
            else if (::GetLastError() != ERROR_ALREADY_EXISTS)
                return false;
        }
        const std::wstring copy = room + L"\\" + names[index];
        const bool written = WriteChecked(copy, bytes);
        const DWORD error = ::GetLastError();
        made.files.push_back(copy);
        if (!written)
        {
            ::SetLastError(error);
            return false;
        }
    }
    return true;
}

bool RemoveCleanRoom(const std::wstring& room, const CleanRoomCopies& made)
{
    bool removed = true;
    for (const std::wstring& copy : made.files)
    {
        bool deleted = false;
        for (int attempt = 0; attempt < 40 && !deleted; ++attempt)
        {
            deleted = ::DeleteFileW(copy.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
            if (!deleted)
                ::Sleep(50);
        }
        removed = removed && deleted;
    }
    // The deepest first: each was made after the one that holds it.
    for (auto folder = made.folders.rbegin(); folder != made.folders.rend(); ++folder)
        removed = ::RemoveDirectoryW(folder->c_str()) && removed;
    return ::RemoveDirectoryW(room.c_str()) && removed;
}
}
}
