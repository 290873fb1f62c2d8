/*
 * Maps the page's dialog requests onto FolderBrowser checks and returns the chosen path, empty
 * when cancelled.
 */
#include "ui/UIExtensions.h"

#include "ui/FolderBrowser.h"

namespace QtCommon
{
QString UIExtensions::ShowSaveFileDialog(QString file_name)
{
    // The filter text is passed as it stands.
    return FolderBrowser::AskSaveFile(tr("Save File"), file_name, QStringLiteral("Xml"));
}

QString UIExtensions::ShowChooseFolderDialog(bool include_files, bool allow_cd_drive)
{
    // include_files takes precedence, so allow_cd_drive has no effect; FileOrFolder still accepts
    // a removable drive that has a medium.
    if (include_files)
        return FolderBrowser::Browse(FolderBrowser::Check::FileOrFolder);
    return FolderBrowser::Browse(allow_cd_drive ? FolderBrowser::Check::FolderAnyDrive
                                                : FolderBrowser::Check::FolderFixedDrive);
}

QString UIExtensions::ShowChooseFileDialog()
{
    return FolderBrowser::Browse(FolderBrowser::Check::FileOrFolder);
}
}
