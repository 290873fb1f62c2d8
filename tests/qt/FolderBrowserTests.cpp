/*
 * Checks the folder browser's acceptance rule for each kind of check, its choice between the
 * shell's dialog and Qt's own, and that Qt's own dialogs come up read-only, plus the drive type of
 * a few Linux paths. Browse and AskSaveFile block inside a modal loop, so each dialog test first
 * queues a zero-delay timer. That timer fires inside the loop and drives the dialog it finds as
 * the active modal widget.
 */
#include "support/TempFolder.h"
#include "support/TextFile.h"
#include "platform/DriveType.h"
#include "ui/FolderBrowser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>

#include <gtest/gtest.h>

using namespace QtCommon::FolderBrowser;

// The empty path is rejected under all three checks, and a file passes only FileOrFolder. A path
// that does not exist is accepted by FolderFixedDrive.
TEST(FolderBrowser, ChecksFilesFoldersAndEmptySelections)
{
    Testing::TempFolder folder;
    const QString directory = QString::fromStdString(folder.Path().string());
    // The path is built before the file exists; the write below makes it name a real file.
    const QString file = QString::fromStdString((folder.Path() / "notes.txt").string());
    Testing::WriteFile(folder.Path() / "notes.txt", "x");
    // Never created, so this is a path with nothing at it.
    const QString missing = QString::fromStdString((folder.Path() / "new folder").string());

    struct Case
    {
        Check check;
        QString path;
        bool acceptable;
    } cases[] = {
        {Check::FolderFixedDrive, directory, true},  {Check::FolderFixedDrive, file, false},
        {Check::FolderFixedDrive, missing, true},    {Check::FolderFixedDrive, QString(), false},
        {Check::FolderAnyDrive, directory, true},    {Check::FolderAnyDrive, file, false},
        {Check::FolderAnyDrive, QString(), false},   {Check::FileOrFolder, file, true},
        {Check::FileOrFolder, directory, true},      {Check::FileOrFolder, QString(), false},
    };
    // The check is printed as its number, with the path, so a failure shows which row it was.
    for (const Case& c : cases)
        EXPECT_EQ(Acceptable(c.check, c.path), c.acceptable) << static_cast<int>(c.check) << " " << c.path.toStdString();
}

// The dialog as the user meets it: a folder selected and confirmed comes back, in either
// kind of browser.
TEST(FolderBrowser, ConfirmingAFolderReturnsIt)
{
    Testing::TempFolder folder;
    const QString directory = QString::fromStdString(folder.Path().string());
    for (Check check : {Check::FileOrFolder, Check::FolderAnyDrive})
    {
        // Queued before Browse, this runs only once Browse's modal loop spins, so the dialog
        // exists by then; the reference captures stay valid because Browse has not returned yet.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // An ASSERT inside this void lambda leaves only the lambda, not the test.
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(directory);
            // QFileDialog's accept is protected, so it is reached through QDialog; virtual
            // dispatch still runs QFileDialog's override, which may enter the folder instead of
            // closing.
            static_cast<QDialog*>(dialog)->accept(); // the OK button's action
            // A dialog that opened the folder instead is still there: close it.
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        });
        // Compared as std::string so a failure prints readable text.
        EXPECT_EQ(Browse(check).toStdString(), directory.toStdString()) << static_cast<int>(check);
    }
}

// Of the four combinations, only Windows without elevation gets Dialog::Shell.
TEST(FolderBrowser, OnlyARunThatIsNotElevatedOnWindowsShowsTheShellsDialog)
{
    struct Case
    {
        bool onWindows;
        bool elevated;
        Dialog dialog;
    } cases[] = {
        {true, false, Dialog::Shell},
        {true, true, Dialog::Own},
        {false, false, Dialog::Own},
        {false, true, Dialog::Own},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogFor(c.onWindows, c.elevated), c.dialog) << c.onWindows << " " << c.elevated;
}

// Qt's own dialogs, as an elevated run on Windows shows them (and every run here): Qt's
// widgets, and nothing in them renames, deletes or makes an entry; a name to save under
// comes back without anything being made.
TEST(FolderBrowser, QtsOwnDialogsChangeNothing)
{
    Testing::TempFolder folder;
    Testing::WriteFile(folder.Path() / "notes.txt", "x");
    const QString directory = QString::fromStdString(folder.Path().string());
    const QString saved = QString::fromStdString((folder.Path() / "options.xml").string());
    // Each ASSERT here returns from inspect only. The dialog must be non-native and ReadOnly, its
    // model read-only, and Qt's new-folder button present but disabled.
    const auto inspect = [](QFileDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(dialog->testOption(QFileDialog::ReadOnly));
        const auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->isReadOnly());
        const auto* newFolder = dialog->findChild<QAbstractButton*>(QStringLiteral("newFolderButton"));
        ASSERT_NE(newFolder, nullptr);
        EXPECT_FALSE(newFolder->isEnabled());
    };

    // This dialog is cancelled, so the Browse call below must come back empty.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        inspect(dialog);
        if (dialog != nullptr)
        {
            // Entering a writable folder must not loosen the dialog's read-only state, so it is
            // inspected again there.
            dialog->setDirectory(directory);
            inspect(dialog); // the folder entered is writable, the dialog still is not
            dialog->reject();
        }
    });
    EXPECT_TRUE(Browse(Check::FolderFixedDrive).isEmpty());

    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        inspect(dialog);
        if (dialog != nullptr)
        {
            // options.xml does not exist; accepting it must give back the name without creating
            // the file.
            dialog->selectFile(saved);
            static_cast<QDialog*>(dialog)->accept(); // the Save button's action
        }
    });
    EXPECT_EQ(AskSaveFile(QStringLiteral("Save File"), QStringLiteral("options.xml"), QStringLiteral("Xml")).toStdString(),
              saved.toStdString());
    // The folder still holds one file, so the save dialog made nothing.
    EXPECT_EQ(Testing::FilesIn(folder.Path()).size(), 1u) << "only notes.txt";
}

// Only the root and /dev/shm report a type; a folder below a root, existing or not, gives
// kDriveNoRootDir.
TEST(DriveType, OnlyADrivesRootHasAType)
{
    Testing::TempFolder folder;
    EXPECT_EQ(Platform::DriveTypeOf(L"/"), Platform::kDriveFixed);
    EXPECT_EQ(Platform::DriveTypeOf(L"/dev/shm"), Platform::kDriveRamDisk);
    EXPECT_EQ(Platform::DriveTypeOf(folder.Path().wstring()), Platform::kDriveNoRootDir);
    EXPECT_EQ(Platform::DriveTypeOf(L"/dev/shm/no such folder"), Platform::kDriveNoRootDir);
}
