/*
 * Shows the shell's folder picker and keeps its OK button in step with the selection. The kind of
 * check travels in the dialog's lParam. On each selection change, OnBrowseEvent turns the item
 * into a path and asks SelectionRule whether to enable or disable OK, or to leave it as it is.
 */
#include "platform/FolderBrowser.h"

#include "platform/DriveType.h"

#include "platform/win32/WindowsApi.h"

namespace Platform
{
namespace
{
bool IsRemovableOrOptical(DriveType type)
{
    return type == kDriveRemovable || type == kDriveCdRom;
}

bool IsRegularFile(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The error mode is restored right after the one query, so the process's setting changes only for
// that call.
bool Exists(const std::wstring& path)
{
    // No dialog for a drive without a medium: it simply does not exist now.
    const UINT previousMode = ::SetErrorMode(SEM_FAILCRITICALERRORS);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    ::SetErrorMode(previousMode);
    return attributes != INVALID_FILE_ATTRIBUTES;
}

int CALLBACK OnBrowseEvent(HWND dialog, UINT message, LPARAM item, LPARAM check)
{
    if (message != BFFM_SELCHANGED)
        return 0;
    wchar_t path[MAX_PATH] = {};
    // An item without a file-system path gives an empty path, which SelectionRule answers with
    // Disable.
    if (!::SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(item), path))
        path[0] = L'\0';
    const OkButton button = SelectionRule(static_cast<BrowseCheck>(check), path);
    if (button != OkButton::Unchanged)
        ::SendMessageW(dialog, BFFM_ENABLEOK, 0, button == OkButton::Enable ? 1 : 0);
    return 0;
}
}

OkButton SelectionRule(BrowseCheck check, const std::wstring& path)
{
    if (path.empty())
        return OkButton::Disable;
    switch (check)
    {
    // Only drive-letter paths on removable or optical drives are judged. For "E:\pics" on an
    // optical drive with no disc, the drive is not ready, so OK is disabled.
    case BrowseCheck::FileOrFolder:
    {
        if (path.size() < 2 || path[1] != L':')
            return OkButton::Unchanged;
        const std::wstring root = path.substr(0, 2) + L"\\";
        if (!IsRemovableOrOptical(DriveTypeOf(root)))
            return OkButton::Unchanged;
        return IsDriveReady(root) && Exists(root) ? OkButton::Enable : OkButton::Disable;
    }
    // Files are refused; folders leave OK as it is.
    case BrowseCheck::FolderAnyDrive:
        return IsRegularFile(path) ? OkButton::Disable : OkButton::Unchanged;
    case BrowseCheck::FolderFixedDrive:
        return IsRegularFile(path) || IsRemovableOrOptical(DriveTypeOf(path)) ? OkButton::Disable
                                                                               : OkButton::Unchanged;
    }
    // Reached only for a check value outside the listed cases.
    return OkButton::Unchanged;
}

std::wstring BrowseForFolder(BrowseCheck check)
{
    BROWSEINFOW browse{};
    browse.hwndOwner = ::GetActiveWindow();
    // Limits the choice to file-system folders and hides the new-folder button. A file or folder
    // check adds files to the tree.
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_UAHINT | BIF_NONEWFOLDERBUTTON;
    if (check == BrowseCheck::FileOrFolder)
        browse.ulFlags |= BIF_BROWSEINCLUDEFILES;
    browse.lpfn = OnBrowseEvent;
    browse.lParam = static_cast<LPARAM>(check);
    PIDLIST_ABSOLUTE item = ::SHBrowseForFolderW(&browse);
    if (item == nullptr)
        return std::wstring();
    wchar_t path[MAX_PATH] = {};
    const BOOL converted = ::SHGetPathFromIDListW(item, path);
    ::CoTaskMemFree(item);
    return converted ? std::wstring(path) : std::wstring();
}
}
