/*
 * Chooses, for each run, between the shell's dialogs and Qt's own, and makes Qt's own folder
 * dialog obey Acceptable. DialogForThisRun feeds the platform and the elevation test into
 * DialogFor. Browse then either maps its Check onto the platform's browse check or runs a
 * CheckedDialog, whose UpdateConfirm judges again each path the user moves to. AskSaveFile makes
 * the same choice between Qt's static save dialog and a QFileDialog set up by MakeOwn.
 */
#include "ui/FolderBrowser.h"

#include "platform/DriveType.h"
#include "platform/FolderBrowser.h"
#include "platform/RunConditions.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPushButton>
#include <QStorageInfo>

namespace QtCommon
{
namespace FolderBrowser
{
namespace
{
// The FileOrFolder readiness test and the FolderFixedDrive refusal treat these two drive types
// alike.
bool IsRemovableOrOptical(Platform::DriveType type)
{
    return type == Platform::kDriveRemovable || type == Platform::kDriveCdRom;
}

#ifdef _WIN32
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

Dialog DialogForThisRun()
{
    // Evaluated on each call, so every dialog asks about elevation again.
    return DialogFor(kOnWindows, Platform::IsRunningAsAdministrator());
}

// Icons by the kind of entry alone, never asked of the system for the file itself.
class PlainIcons : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override
    {
        return QFileIconProvider::icon(info.isDir() ? QFileIconProvider::Folder : QFileIconProvider::File);
    }
};

// Qt's own dialog, as DialogFor describes it.
void MakeOwn(QFileDialog& dialog)
{
    dialog.setOptions(dialog.options() | QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly |
                      QFileDialog::DontResolveSymlinks);
    // Asked from the dialog's own gatherer thread, possibly until the process ends: never freed.
    static PlainIcons* const icons = new PlainIcons;
    dialog.setIconProvider(icons);
}

// A folder dialog that keeps its confirm button and its accept() to the check.
class CheckedDialog : public QFileDialog
{
public:
    CheckedDialog(QWidget* parent, Check check) : QFileDialog(parent), check_(check)
    {
        MakeOwn(*this);
        // Files can be picked only in ExistingFile mode; the folder checks use directory mode and
        // hide files.
        if (check == Check::FileOrFolder)
        {
            setFileMode(QFileDialog::ExistingFile);
        }
        else
        {
            setFileMode(QFileDialog::Directory);
            setOption(QFileDialog::ShowDirsOnly);
        }
        // Either signal changes the path the confirm button must be judged on.
        connect(this, &QFileDialog::currentChanged, this, &CheckedDialog::UpdateConfirm);
        connect(this, &QFileDialog::directoryEntered, this, &CheckedDialog::UpdateConfirm);
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        // Returning without calling a base accept() keeps the dialog open; zero or several
        // selections are refused.
        if (chosen.size() != 1 || !Acceptable(check_, chosen.front()))
            return;
        // Where files may be chosen, a folder may be too: confirming one returns it
        // instead of opening it (a double click still opens it).
        if (check_ == Check::FileOrFolder && QFileInfo(chosen.front()).isDir())
            QDialog::accept();
        else
            QFileDialog::accept();
    }

private:
    void UpdateConfirm(const QString& path)
    {
        // If no button box is found, the button stays as it is.
        if (auto* buttons = findChild<QDialogButtonBox*>())
        {
            for (QAbstractButton* button : buttons->buttons())
            {
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    button->setEnabled(Acceptable(check_, path));
            }
        }
    }

    Check check_;
};
}

bool Acceptable(Check check, const QString& path)
{
    // An empty path is refused under every check.
    if (path.isEmpty())
        return false;
    const std::wstring native = path.toStdWString();
    const QFileInfo info(path);
    switch (check)
    {
    case Check::FileOrFolder:
    {
        const QString root = QStorageInfo(path).rootPath();
        // An empty root skips the drive test: such a path is accepted. Otherwise the path passes
        // only if its drive is ready and its root exists.
        if (!root.isEmpty() && IsRemovableOrOptical(Platform::DriveTypeOf(root.toStdWString())))
            return Platform::IsDriveReady(root.toStdWString()) && QFileInfo::exists(root);
        return true;
    }
    case Check::FolderAnyDrive:
        // Anything not an existing file passes, so a folder that does not exist yet is accepted.
        return !(info.exists() && info.isFile());
    case Check::FolderFixedDrive:
        // The drive type is taken from the path itself rather than its root: a folder on a CD-ROM
        // fails even when it does not exist.
        return !(info.exists() && info.isFile()) && !IsRemovableOrOptical(Platform::DriveTypeOf(native));
    }
    // Reached only for a value outside the enum.
    return false;
}

Dialog DialogFor(bool onWindows, bool elevated)
{
    // Windows and not elevated gives Shell; (true, true), (false, false) and (false, true) all
    // give Own.
    return onWindows && !elevated ? Dialog::Shell : Dialog::Own;
}

QString Browse(Check check)
{
#ifdef _WIN32
    // Only a Windows build can take the shell's path, since DialogFor never returns Shell when
    // kOnWindows is false.
    if (DialogForThisRun() == Dialog::Shell)
    {
        // The shell's own browser, with the same checks (platform/win32/FolderBrowser.cpp).
        const Platform::BrowseCheck shellCheck = check == Check::FileOrFolder ? Platform::BrowseCheck::FileOrFolder
                                                 : check == Check::FolderAnyDrive
                                                     ? Platform::BrowseCheck::FolderAnyDrive
                                                     : Platform::BrowseCheck::FolderFixedDrive;
        return QString::fromStdWString(Platform::BrowseForFolder(shellCheck));
    }
#endif
    // The active window may be null, and then the dialog has no parent.
    CheckedDialog dialog(QApplication::activeWindow(), check);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    // On Windows "C:/Data" comes back as "C:\Data"; any count other than one gives an empty
    // string.
    return chosen.size() == 1 ? QDir::toNativeSeparators(chosen.front()) : QString();
}

QString AskSaveFile(const QString& caption, const QString& name, const QString& filter)
{
    if (DialogForThisRun() == Dialog::Shell)
        return QFileDialog::getSaveFileName(nullptr, caption, name, filter);
    QFileDialog dialog(nullptr, caption, QString(), filter);
    MakeOwn(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The proposed name is preselected; the directory was left empty, so the dialog starts in its
    // default place.
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.size() == 1 ? QDir::toNativeSeparators(chosen.front()) : QString();
}
}
}
