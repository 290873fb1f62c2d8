#include "platform/HeldFolder.h"

#include "platform/LastError.h"
#include "platform/TrustedFolder.h"

#include "platform/win32/Handle.h"
#include "platform/win32/WindowsApi.h"

#include <winternl.h>

#include <cstring>
#include <utility>
#include <vector>

namespace Platform
{
namespace
{
using File = Detail::Handle;

// What NtQueryAttributesFile answers (FILE_BASIC_INFORMATION, which not every SDK's
// winternl.h has).
struct NameAttributes
{
    LARGE_INTEGER creationTime;
    LARGE_INTEGER lastAccessTime;
    LARGE_INTEGER lastWriteTime;
    LARGE_INTEGER changeTime;
    ULONG fileAttributes;
};

using NtCreateFileCall = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER,
                                          ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
using NtQueryAttributesFileCall = NTSTATUS(NTAPI*)(POBJECT_ATTRIBUTES, NameAttributes*);
using RtlNtStatusToDosErrorCall = ULONG(NTAPI*)(NTSTATUS);

// The native calls, from ntdll (always loaded), so that the program imports nothing more.
struct NativeCalls
{
    NtCreateFileCall createFile = nullptr;
    NtQueryAttributesFileCall queryAttributes = nullptr;
    RtlNtStatusToDosErrorCall errorOf = nullptr;
};

template <typename Call>
void Resolve(HMODULE module, const char* name, Call& call)
{
    const FARPROC address = module != nullptr ? ::GetProcAddress(module, name) : nullptr;
    static_assert(sizeof call == sizeof address, "addresses differ in size");
    std::memcpy(&call, &address, sizeof call);
}

const NativeCalls& Native()
{
    static const NativeCalls calls = [] {
        NativeCalls resolved;
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        Resolve(ntdll, "NtCreateFile", resolved.createFile);
        Resolve(ntdll, "NtQueryAttributesFile", resolved.queryAttributes);
        Resolve(ntdll, "RtlNtStatusToDosError", resolved.errorOf);
        return resolved;
    }();
    return calls;
}

constexpr NTSTATUS kStatusNotADirectory = static_cast<NTSTATUS>(0xC0000103L);
constexpr NTSTATUS kStatusFileIsADirectory = static_cast<NTSTATUS>(0xC00000BAL);

bool Fail(DWORD code)
{
    ::SetLastError(code);
    return false;
}

// `name` relative to the folder `root`, as the native calls take it.
struct RelativeName
{
    RelativeName(HANDLE root, const std::wstring& name)
    {
        text.Buffer = const_cast<PWSTR>(name.c_str());
        text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
        text.MaximumLength = text.Length;
        InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, root, nullptr);
    }
    UNICODE_STRING text{};
    OBJECT_ATTRIBUTES attributes{};
};

// Opens `name` in the folder `root`, the entry itself, never what a reparse point at the
// name points to. Sets the last error (from the native status) when it fails.
bool OpenRelative(HANDLE root, const std::wstring& name, ACCESS_MASK access, ULONG share, ULONG disposition,
                  ULONG options, File& opened)
{
    const NativeCalls& native = Native();
    if (native.createFile == nullptr || native.errorOf == nullptr)
        return Fail(ERROR_PROC_NOT_FOUND);
    if (!Detail::IsPlainName(name) || name.size() > 32767)
        return Fail(ERROR_INVALID_NAME);
    RelativeName relative(root, name);
    IO_STATUS_BLOCK status{};
    HANDLE handle = nullptr;
    const NTSTATUS result = native.createFile(&handle, access | SYNCHRONIZE, &relative.attributes, &status, nullptr,
                                              FILE_ATTRIBUTE_NORMAL, share, disposition,
                                              options | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT,
                                              nullptr, 0);
    if (result == kStatusNotADirectory || result == kStatusFileIsADirectory)
        return Fail(kErrorBadFileType);
    if (result < 0)
        return Fail(native.errorOf(result));
    opened.Reset(handle);
    return true;
}

// The attributes of the entry at the name itself, or INVALID_FILE_ATTRIBUTES.
DWORD NameAttributesOf(HANDLE root, const std::wstring& name)
{
    const NativeCalls& native = Native();
    if (native.queryAttributes == nullptr || !Detail::IsPlainName(name) || name.size() > 32767)
        return INVALID_FILE_ATTRIBUTES;
    RelativeName relative(root, name);
    NameAttributes attributes{};
    return native.queryAttributes(&relative.attributes, &attributes) >= 0 ? attributes.fileAttributes
                                                                          : INVALID_FILE_ATTRIBUTES;
}

// Whether the entry at the name is a reparse point, by its own attributes: a system may
// open what a link points to all the same (as Wine does, which shows a link to a folder as
// a reparse point only here).
bool NameIsReparsePoint(HANDLE root, const std::wstring& name)
{
    const DWORD attributes = NameAttributesOf(root, name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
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

// What lies at an open handle: only a regular file (of a single name, where asked) may
// be read, written or deleted. Sets the last error for anything else.
bool IsPlainFile(HANDLE folder, const std::wstring& name, HANDLE file, bool singleName)
{
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return Fail(kErrorBadFileType);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file, &information))
        return false;
    if ((information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
        NameIsReparsePoint(folder, name))
        return Fail(kErrorBadFileType);
    if (singleName && information.nNumberOfLinks > 1)
        return Fail(kErrorTooManyLinks);
    return true;
}

// Replaces the file's access list by one entry: Everyone may read and write it. Done
// through a handle of its own, opened as the write's was; the file's content is kept
// whether or not this works (a user who is not the file's owner may not change its list,
// and needs not: the entry is there).
void OpenToEveryone(HANDLE folder, const std::wstring& name)
{
    File file;
    if (!OpenRelative(folder, name, WRITE_DAC | READ_CONTROL | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      FILE_OPEN, FILE_NON_DIRECTORY_FILE, file) ||
        !IsPlainFile(folder, name, file.Get(), true))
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

// The folders held: each opened without delete sharing, so that while it is open no one
// renames, deletes or replaces it (nor, on Windows, a folder above it).
constexpr DWORD kFolderAccess = READ_CONTROL | FILE_READ_ATTRIBUTES;
constexpr DWORD kFolderSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
}

std::shared_ptr<HeldFolder> HeldFolder::Open(const std::wstring& root, const std::wstring& folder)
{
    const std::vector<std::wstring> chain = Detail::FolderChain(root, folder, L'\\');
    if (folder != root && (chain.empty() || folder[root.size()] != L'\\'))
    {
        ::SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    File top(::CreateFileW(root.c_str(), kFolderAccess | SYNCHRONIZE, kFolderSharing, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!top.Valid())
        return nullptr;
    auto held = std::make_shared<HeldFolder>(reinterpret_cast<std::intptr_t>(top.Release()), nullptr);
    std::size_t above = root.size();
    for (const std::wstring& path : chain)
    {
        const std::wstring name = path.substr(above + 1);
        above = path.size();
        const HANDLE parent = reinterpret_cast<HANDLE>(held->handle_);
        File next;
        if (!OpenRelative(parent, name, kFolderAccess, kFolderSharing, FILE_OPEN,
                          FILE_DIRECTORY_FILE | FILE_OPEN_FOR_BACKUP_INTENT, next))
            return nullptr;
        FILE_ATTRIBUTE_TAG_INFO opened{};
        if (!::GetFileInformationByHandleEx(next.Get(), FileAttributeTagInfo, &opened, sizeof opened))
            return nullptr;
        if ((opened.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || NameIsReparsePoint(parent, name))
        {
            ::SetLastError(ERROR_CANT_RESOLVE_FILENAME);
            return nullptr;
        }
        held = std::make_shared<HeldFolder>(reinterpret_cast<std::intptr_t>(next.Release()), held);
    }
    return held;
}

HeldFolder::HeldFolder(std::intptr_t handle, std::shared_ptr<void> above) : handle_(handle), above_(std::move(above))
{
}

HeldFolder::~HeldFolder()
{
    File(reinterpret_cast<HANDLE>(handle_)).Close();
}

bool HeldFolder::ReadRegularFile(const std::wstring& name, std::size_t limit, std::string& content) const
{
    const HANDLE folder = reinterpret_cast<HANDLE>(handle_);
    // Others may go on reading, writing and replacing the file meanwhile.
    File file;
    if (!OpenRelative(folder, name, FILE_GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      FILE_OPEN, FILE_NON_DIRECTORY_FILE, file) ||
        !IsPlainFile(folder, name, file.Get(), true))
        return false;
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

bool HeldFolder::WriteSharedFile(const std::wstring& name, std::string_view content) const
{
    const HANDLE folder = reinterpret_cast<HANDLE>(handle_);
    File file;
    if (!OpenRelative(folder, name, FILE_GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      FILE_OPEN_IF, FILE_NON_DIRECTORY_FILE, file))
        return false;
    // Cut short only once it is known to be the file itself.
    if (!IsPlainFile(folder, name, file.Get(), true) || !::SetEndOfFile(file.Get()))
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
    OpenToEveryone(folder, name);
    ::SetLastError(ERROR_SUCCESS);
    return true;
}

bool HeldFolder::HasEntry(const std::wstring& name) const
{
    const DWORD attributes = NameAttributesOf(reinterpret_cast<HANDLE>(handle_), name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

bool HeldFolder::DeleteRegularFile(const std::wstring& name) const
{
    const HANDLE folder = reinterpret_cast<HANDLE>(handle_);
    File file;
    if (!OpenRelative(folder, name, DELETE | FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN, 0, file) ||
        !IsPlainFile(folder, name, file.Get(), false))
        return false;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!::SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof disposition))
        return false;
    ::SetLastError(ERROR_SUCCESS);
    return true;
}
}
