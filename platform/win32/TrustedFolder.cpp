#include "platform/TrustedFolder.h"

#include "platform/RunConditions.h"

#include "platform/win32/FolderSecurity.h"
#include "platform/win32/Handle.h"
#include "platform/win32/WindowsApi.h"

#include <sddl.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Platform
{
namespace Detail
{
namespace
{
// TrustedInstaller: S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464.
bool IsTrustedInstaller(PSID sid)
{
    static SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID trustedInstaller = nullptr;
    if (!::AllocateAndInitializeSid(&ntAuthority, 6, SECURITY_SERVICE_ID_BASE_RID, 956008885, 3418522649,
                                    1831038044, 1853292631, 2271478464, 0, 0, &trustedInstaller))
        return false;
    const bool equal = ::EqualSid(sid, trustedInstaller) != FALSE;
    ::FreeSid(trustedInstaller);
    return equal;
}

bool IsTrustedAccount(PSID sid, PSID wineAdministrator)
{
    return ::IsWellKnownSid(sid, WinLocalSystemSid) || ::IsWellKnownSid(sid, WinBuiltinAdministratorsSid) ||
           IsTrustedInstaller(sid) || (wineAdministrator != nullptr && ::EqualSid(sid, wineAdministrator));
}

// Rights by which another account could put something into a folder, take something out
// of it, change its attributes or who may do any of it.
constexpr ACCESS_MASK kWriteRights = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD | FILE_WRITE_ATTRIBUTES |
                                     FILE_WRITE_EA | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL |
                                     MAXIMUM_ALLOWED;

// The kinds of entry that grant rights: the plain and the conditional (callback) ones
// name their account where the plain one does; the compound and object ones are judged
// by their rights alone.
bool GrantsPlainly(BYTE type)
{
    return type == ACCESS_ALLOWED_ACE_TYPE || type == ACCESS_ALLOWED_CALLBACK_ACE_TYPE;
}

bool GrantsOtherwise(BYTE type)
{
    return type == ACCESS_ALLOWED_COMPOUND_ACE_TYPE || type == ACCESS_ALLOWED_OBJECT_ACE_TYPE ||
           type == ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE || type > ACCESS_MAX_MS_V5_ACE_TYPE;
}
}

FolderTrust JudgeFolderSecurity(PSECURITY_DESCRIPTOR descriptor, PSID wineAdministrator)
{
    PSID owner = nullptr;
    BOOL ownerDefaulted = FALSE;
    if (!::GetSecurityDescriptorOwner(descriptor, &owner, &ownerDefaulted) || owner == nullptr ||
        !IsTrustedAccount(owner, wineAdministrator))
        return FolderTrust::ForeignOwner;
    BOOL present = FALSE;
    PACL list = nullptr;
    BOOL listDefaulted = FALSE;
    if (!::GetSecurityDescriptorDacl(descriptor, &present, &list, &listDefaulted) || !present || list == nullptr)
        return FolderTrust::OpenToOthers; // no list: everyone may do anything
    for (DWORD i = 0; i < list->AceCount; ++i)
    {
        void* entry = nullptr;
        if (!::GetAce(list, i, &entry))
            return FolderTrust::OpenToOthers;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Denials take rights away; audit and label entries grant none.
        if (!GrantsPlainly(header->AceType) && !GrantsOtherwise(header->AceType))
            continue;
        // Every granting entry starts with its header and its rights.
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        if ((allowed->Mask & kWriteRights) == 0)
            continue;
        if (GrantsOtherwise(header->AceType))
            return FolderTrust::OpenToOthers;
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        // CREATOR OWNER only stands for whoever creates an entry below; that entry's own
        // owner is judged when it is used.
        if (!IsTrustedAccount(sid, wineAdministrator) && !::IsWellKnownSid(sid, WinCreatorOwnerSid))
            return FolderTrust::OpenToOthers;
    }
    return FolderTrust::Trusted;
}

bool RunsUnderWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

PSECURITY_DESCRIPTOR NewProtectedFolderDescriptor()
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // FA: full control; 0x1200a9: read and execute (FILE_GENERIC_READ | FILE_GENERIC_EXECUTE).
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)", SDDL_REVISION_1, &descriptor, nullptr))
        return nullptr;
    return descriptor;
}
}

namespace
{
using Detail::FolderTrust;

struct LocalMemory
{
    void operator()(void* memory) const { ::LocalFree(memory); }
};

using Detail::Handle;

// The account of the process's token, or null.
std::unique_ptr<void, LocalMemory> ProcessAccount()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    const bool read = size != 0 && ::GetTokenInformation(token, TokenUser, user.data(), size, &size);
    ::CloseHandle(token);
    if (!read)
        return nullptr;
    PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    const DWORD length = ::GetLengthSid(sid);
    void* copy = ::LocalAlloc(LMEM_FIXED, length);
    if (copy == nullptr || !::CopySid(length, copy, sid))
    {
        ::LocalFree(copy);
        return nullptr;
    }
    return std::unique_ptr<void, LocalMemory>(copy);
}

enum class Found
{
    Missing,
    Folder,
    ReparsePoint,
    NotAFolder,
    Unknown
};

// What is at the path, the entry itself; with the handle open on it. The handle is opened
// not to follow a reparse point, but a system may open what a link points to all the same
// (as Wine does): the path's own attributes tell the entry apart from it then.
Found Inspect(const std::wstring& path, Handle& handle)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
    {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Found::Missing : Found::Unknown;
    }
    // Without delete sharing: while the handle is open, no one renames, deletes or replaces
    // the entry (a folder judged trustworthy is held so for as long as it is used).
    handle.Reset(::CreateFileW(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    FILE_ATTRIBUTE_TAG_INFO opened{};
    if (!handle.Valid() ||
        !::GetFileInformationByHandleEx(handle.Get(), FileAttributeTagInfo, &opened, sizeof opened))
        return Found::Unknown;
    if ((attributes | opened.FileAttributes) & FILE_ATTRIBUTE_REPARSE_POINT)
        return Found::ReparsePoint;
    if (!(opened.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return Found::NotAFolder;
    return Found::Folder;
}

FolderTrust Judge(HANDLE folder, PSID wineAdministrator)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                          nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return FolderTrust::ForeignOwner;
    const FolderTrust trust = Detail::JudgeFolderSecurity(descriptor, wineAdministrator);
    ::LocalFree(descriptor);
    return trust;
}

bool CreateFolder(const std::wstring& path, bool elevated)
{
    if (!elevated)
        return ::CreateDirectoryW(path.c_str(), nullptr) != FALSE;
    std::unique_ptr<void, LocalMemory> descriptor(Detail::NewProtectedFolderDescriptor());
    if (!descriptor)
        return false;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
    return ::CreateDirectoryW(path.c_str(), &attributes) != FALSE;
}

// Gives a folder of a trusted owner the program's own access list, on the folder judged
// (its handle opened again) and on it alone: SetKernelObjectSecurity carries nothing down
// to the entries below, as SetSecurityInfo would (a planted hard link below would hand the
// program's list to another file). The entries below keep what they have; each is judged
// by its own handle when it is used.
bool CloseToOthers(HANDLE judged)
{
    Handle folder(::ReOpenFile(judged, READ_CONTROL | WRITE_DAC, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT));
    std::unique_ptr<void, LocalMemory> descriptor(Detail::NewProtectedFolderDescriptor());
    if (!folder.Valid() || !descriptor)
        return false;
    return ::SetKernelObjectSecurity(folder.Get(), DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                     descriptor.get()) != FALSE;
}

// Renames the entry itself, through a handle on it, to a name of its own beside it: a link
// is renamed, never what it points to. Refused (ERROR_CANT_ACCESS_FILE) where the system
// opens what a reparse point points to rather than the point itself.
bool MoveAside(const std::wstring& path, bool reparsePoint, std::wstring& movedTo)
{
    Handle entry(::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    FILE_ATTRIBUTE_TAG_INFO opened{};
    if (!entry.Valid() || !::GetFileInformationByHandleEx(entry.Get(), FileAttributeTagInfo, &opened, sizeof opened))
        return false;
    if (reparsePoint != ((opened.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0))
    {
        ::SetLastError(ERROR_CANT_ACCESS_FILE);
        return false;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt)
    {
        movedTo = path + L".untrusted-" + std::to_wstring(::GetTickCount64()) + L"-" + std::to_wstring(attempt);
        const std::wstring target = L"\\??\\" + movedTo; // the system's own form of the path
        std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
        auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        rename->ReplaceIfExists = FALSE;
        rename->RootDirectory = nullptr;
        rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
        std::copy(target.begin(), target.end(), rename->FileName);
        if (::SetFileInformationByHandle(entry.Get(), FileRenameInfo, rename, static_cast<DWORD>(buffer.size())))
            return true;
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}
}

SecuredFolder SecureFolder(const std::wstring& root, const std::wstring& folder, bool create, bool moveAside)
{
    SecuredFolder secured;
    const bool elevated = IsRunningAsAdministrator();
    const std::unique_ptr<void, LocalMemory> wineAdministrator =
        elevated && Detail::RunsUnderWine() ? ProcessAccount() : nullptr;
    auto held = std::make_shared<std::vector<Handle>>();
    const auto fail = [&secured](const std::wstring& path, DWORD error) {
        secured.failed = path;
        secured.error = error != ERROR_SUCCESS ? error : ERROR_ACCESS_DENIED;
        return secured;
    };
    const std::vector<std::wstring> chain = Detail::FolderChain(root, folder, L'\\');
    for (const std::wstring& path : chain)
    {
        // Only the folder itself may be moved aside, and only where the caller says it
        // holds nothing but the program's own files: the folders above it hold other
        // components' files too.
        const bool movable = moveAside && &path == &chain.back();
        // Each pass looks again at what is there now: a folder made or moved aside by the
        // one before is judged like any other.
        for (int pass = 0;; ++pass)
        {
            Handle handle;
            const Found found = Inspect(path, handle);
            if (found == Found::Missing && !create)
            {
                secured.usable = true;
                secured.held = held;
                return secured;
            }
            if (found == Found::Missing)
            {
                if (pass >= 2 || (!CreateFolder(path, elevated) && ::GetLastError() != ERROR_ALREADY_EXISTS))
                    return fail(path, ::GetLastError());
                continue;
            }
            if (found == Found::Unknown)
                return fail(path, ::GetLastError());
            const FolderTrust trust = found != Found::Folder ? FolderTrust::ForeignOwner
                                      : elevated            ? Judge(handle.Get(), wineAdministrator.get())
                                                            : FolderTrust::Trusted;
            if (trust == FolderTrust::Trusted)
            {
                // Held without delete sharing until the caller is done with the folder.
                held->push_back(std::move(handle));
                break;
            }
            // Not elevated: a folder of its own is used as it is; anything else is not used.
            if (!elevated || pass >= 2)
                return fail(path, found == Found::Folder ? ERROR_ACCESS_DENIED : kErrorBadFileType);
            if (trust == FolderTrust::OpenToOthers && CloseToOthers(handle.Get()))
                continue;
            if (!movable)
                return fail(path, found == Found::Folder ? ERROR_ACCESS_DENIED : kErrorBadFileType);
            handle.Close();
            std::wstring movedTo;
            if (!MoveAside(path, found == Found::ReparsePoint, movedTo))
                return fail(path, ::GetLastError());
            secured.movedFrom = path;
            secured.movedTo = movedTo;
        }
    }
    secured.usable = true;
    secured.held = held;
    if (!held->empty())
    {
        // The folder itself, through which its files are opened, holding those above it.
        const HANDLE last = held->back().Release();
        held->pop_back();
        secured.folder = std::make_shared<HeldFolder>(reinterpret_cast<std::intptr_t>(last), held);
        secured.held = secured.folder;
    }
    return secured;
}

bool OthersCanWriteFolder(const std::wstring& folder)
{
    if (!IsRunningAsAdministrator())
        return false;
    const std::unique_ptr<void, LocalMemory> wineAdministrator = Detail::RunsUnderWine() ? ProcessAccount() : nullptr;
    Handle handle(::CreateFileW(folder.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle.Valid())
    {
        // A missing folder holds nothing to write through; the open that follows says so.
        const DWORD error = ::GetLastError();
        return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    }
    return Judge(handle.Get(), wineAdministrator.get()) != FolderTrust::Trusted;
}
}
