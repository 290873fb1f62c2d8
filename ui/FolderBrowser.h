#pragma once

#include <QString>

namespace QtCommon
{
namespace FolderBrowser
{
enum class Check
{
    FileOrFolder,     // files too; a removable or optical drive only with a medium in it
    FolderAnyDrive,   // folders on any drive
    FolderFixedDrive  // folders, but not on removable or optical drives
};

// Whether the selection may be confirmed.
bool Acceptable(Check check, const QString& path);

// Whose dialog asks. The shell's (Windows' folder browser and file dialogs) runs the
// shell's extensions, its context menus and "open with" inside this process, with its
// token: in an elevated run that would be an administrator's shell for whoever sits at
// the desktop. So the shell's dialog only where the run is not elevated; an elevated run
// on Windows, like every run on Linux, shows Qt's own, which runs nothing and changes
// nothing: read-only (no rename, delete or new folder; the wizard needs none, as the
// shell's browser shows none and the install folder may be one that does not exist yet),
// icons by kind alone (a file's own icon would run the shell's icon handlers), shortcuts
// not resolved.
enum class Dialog
{
    Shell,
    Own
};
Dialog DialogFor(bool onWindows, bool elevated);

// Asks the user for a folder (or file) in a modal dialog over the active window, the one
// DialogFor says for this run (with the same checks in both); empty when cancelled.
QString Browse(Check check);

// Asks the user where to save a file, `name` proposed; empty when cancelled.
QString AskSaveFile(const QString& caption, const QString& name, const QString& filter);
}
}
