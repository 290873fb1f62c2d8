#pragma once

#include <string>

// SHBrowseForFolderW, the shell's folder browser, and the rule by which its OK button
// follows the selection. Windows only: on Linux the window shows Qt's folder dialog.
namespace Platform
{
enum class BrowseCheck
{
    FileOrFolder,    // files too (BIF_BROWSEINCLUDEFILES); a removable or optical drive only with a medium in it
    FolderAnyDrive,  // folders on any drive
    FolderFixedDrive // folders, but not on removable or optical drives
};

enum class OkButton
{
    Unchanged,
    Enable,
    Disable
};

// What becomes of OK when the selection changes to an item with this file-system path
// (empty: the item has none):
//   FileOrFolder: disabled without a path; for a path on a removable or optical drive
//     (the type of its root, "X:\"), enabled exactly when the drive has a medium and its
//     root exists, else disabled; unchanged otherwise (also for a path without a drive
//     letter).
//   FolderAnyDrive: disabled without a path or for an existing regular file.
//   FolderFixedDrive: as FolderAnyDrive, and disabled when the system reports the type
//     of the path itself (GetDriveTypeW) as removable or optical.
OkButton SelectionRule(BrowseCheck check, const std::wstring& path);

// Runs the browser over the thread's active window (BIF_RETURNONLYFSDIRS, BIF_UAHINT,
// BIF_NONEWFOLDERBUTTON; with files for FileOrFolder), with the rule above on every
// selection change; returns the chosen path, empty when cancelled.
std::wstring BrowseForFolder(BrowseCheck check);
}
