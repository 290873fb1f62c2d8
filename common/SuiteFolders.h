#pragma once

#include <boost/filesystem/path.hpp>

#include <memory>

namespace Platform
{
class HeldFolder;
}

// The suite's data folders. Each lookup throws as PathHelper::Special::FolderPath does.
namespace KorvaneCommon
{
namespace SuiteFolders
{
// common application data / korvane / korvane antivirus
boost::filesystem::path Data();
boost::filesystem::path Logs();
boost::filesystem::path Options();
boost::filesystem::path Statistics();
boost::filesystem::path Crashes();
// where an elevated run from a folder others can write goes on from a copy of itself
boost::filesystem::path CleanRooms();
// the user's roaming application data / korvane / korvane antivirus / Options
boost::filesystem::path UserOptions();

// What became of a suite folder under the common application data (Logs, Options,
// Crashes) that a privileged run is about to write into, change access in or delete in
// (platform/TrustedFolder.h). Without `create`, only what exists is checked. Only Logs,
// Crashes and CleanRooms, which hold nothing but the program's own files, may be moved
// aside; the suite's folder and Options hold other components' files and are left as
// they are, unused.
struct SecuredFolder
{
    bool usable = false;
    boost::filesystem::path movedFrom; // an untrustworthy folder moved aside, if any
    boost::filesystem::path movedTo;
    boost::filesystem::path failed;    // the folder that cannot be used, if any
    unsigned long error = 0;
    std::shared_ptr<void> held; // the folders held open (Windows) while this lives
    // The folder itself, held, when usable and there: its files are opened through it.
    std::shared_ptr<Platform::HeldFolder> folder;
};
SecuredFolder SecureFolder(const boost::filesystem::path& folder, bool create);

// A suite folder under the common application data held open for reading the files in
// it: opened through no link or reparse point below the common application data, neither
// made nor judged (what is read from it counts as a standard user's input). Null, with
// the platform's last error set, when it cannot be opened so.
std::shared_ptr<Platform::HeldFolder> OpenToRead(const boost::filesystem::path& folder);

// Logs what SecureFolder found (error records naming the folder moved aside or not used).
void LogSecuredFolder(const SecuredFolder& secured);
}
}
