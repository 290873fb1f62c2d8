/*
 * Implements the Boost.Log file collector for the log folder. List reads the folder, ProcessIdOf
 * keeps only this program's names, and the files are sorted oldest first. MakeRoom then deletes
 * the oldest finished files of runs not still going until the size and count limits hold.
 * store_file first moves a finished file into the folder and scan_for_files runs at sink start.
 * Both lock mutex_, so the listing and the deletions are never interleaved between threads.
 */
#include "common/LogFileCollector.h"

#include "common/PathText.h"
#include "platform/HeldFolder.h"
#include "platform/ProcessInfo.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace Log
{
namespace
{
namespace fs = boost::filesystem;

// "YYYY.MM.DD_HH.MM.SS.ffffff_": the start time the sink writes in front of every name.
constexpr const char* kTimeShape = "dddd.dd.dd_dd.dd.dd.dddddd_";

// Each 'd' in the shape requires a digit and every other character must match exactly. Names
// shorter than the 27-character shape fail at once.
bool MatchesTimeShape(const std::string& name)
{
    const std::string shape = kTimeShape;
    if (name.size() < shape.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
    {
        const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
        if (shape[i] == 'd' ? !digit : name[i] != shape[i])
            return false;
    }
    return true;
}
}

// A maxFiles of zero or less becomes 1, which leaves room only for the file this run writes next.
// stemText_ is converted once here rather than for every name listed.
LogFileCollector::LogFileCollector(fs::path folder, std::wstring stem, unsigned long processId,
                                   std::uint64_t maxSize, int maxFiles, std::shared_ptr<Platform::HeldFolder> held)
    : folder_(std::move(folder)),
      stem_(std::move(stem)),
      stemText_(PathHelper::MessageText(fs::path(stem_))),
      processId_(processId),
      maxSize_(maxSize),
      maxFiles_(maxFiles > 0 ? static_cast<std::size_t>(maxFiles) : 1),
      held_(std::move(held))
{
}

unsigned long LogFileCollector::ProcessIdOf(const std::string& fileName, const std::string& stem)
{
    const std::string middle = "_pid=";
    const std::string suffix = ".txt";
    const std::size_t head = std::char_traits<char>::length(kTimeShape);
    // The strict comparison leaves at least one character for the id. For stem "updater" and a
    // name ending "updater_pid=4321.txt", the digits start at 27+7+5=39 and the result is 4321.
    if (!MatchesTimeShape(fileName) || fileName.size() <= head + stem.size() + middle.size() + suffix.size())
        return 0;
    if (fileName.compare(head, stem.size(), stem) != 0 ||
        fileName.compare(head + stem.size(), middle.size(), middle) != 0 ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::size_t first = head + stem.size() + middle.size();
    const std::size_t last = fileName.size() - suffix.size();
    // Nine digits, at most 999,999,999, keep id*10 within even a 32-bit unsigned long. An id of 0
    // means "not a log file", so "pid=0" is skipped.
    if (last - first > 9) // more digits than any process id has
        return 0;
    unsigned long id = 0;
    for (std::size_t i = first; i < last; ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(fileName[i])))
            return 0;
        id = id * 10 + static_cast<unsigned long>(fileName[i] - '0');
    }
    return id;
}

std::vector<LogFileCollector::LogFile> LogFileCollector::List() const
{
    std::vector<LogFile> files;
    boost::system::error_code error;
    // A folder that cannot be read, or a read error part-way, ends the listing with the files
    // found so far.
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
    {
        const fs::path& path = it->path();
        const unsigned long owner = ProcessIdOf(PathHelper::MessageText(path.filename()), stemText_);
        boost::system::error_code statusError;
        // symlink_status keeps a link with a log file's name from counting, whatever it points to.
        if (owner == 0 || !fs::is_regular_file(it->symlink_status(statusError)))
            continue;
        boost::system::error_code sizeError;
        const std::uintmax_t size = fs::file_size(path, sizeError);
        // Only another process running under the same stem makes a file live; this run's own files
        // are never live.
        const bool live = owner != processId_ && Platform::IsProgramRunning(owner, stem_);
        files.push_back(LogFile{path, sizeError ? 0 : size, owner, live});
    }
    // The time prefix is fixed-width, so name order is start-time order.
    std::sort(files.begin(), files.end(),
              [](const LogFile& a, const LogFile& b) { return a.path.filename() < b.path.filename(); });
    return files;
}

void LogFileCollector::MakeRoom(const fs::path& incoming, const std::vector<LogFile>& files)
{
    std::vector<LogFile> deletable;
    // Every listed file counts towards maxFiles_, live ones and `incoming` included, but only
    // finished files other than `incoming` are deletable. Example: limit 3 with four finished
    // files A to D gives count 5, and A and B are deleted.
    std::size_t count = 1; // the file this run writes next
    std::uintmax_t total = 0;
    std::uintmax_t incomingSize = 0;
    for (const LogFile& file : files)
    {
        ++count;
        if (file.path == incoming)
            incomingSize = file.size;
        else if (!file.live)
        {
            deletable.push_back(file);
            total += file.size;
        }
    }

    // The folder is opened only when no held folder was given and there is something to delete.
    const std::shared_ptr<Platform::HeldFolder> folder =
        held_ || deletable.empty() ? held_ : Platform::HeldFolder::Open(folder_.wstring(), folder_.wstring());
    const auto remove = [&](const LogFile& file) {
        // Only a regular file itself, in the folder held: whatever has taken its name
        // meanwhile (a link, a folder) stays. Already gone is as good as deleted.
        if (folder)
            folder->DeleteRegularFile(file.path.filename().wstring());
        // The file is counted as gone whether or not the deletion happened, so the loop still ends
        // once the limits appear met.
        total -= file.size;
        --count;
    };
    // A full disk deletes nothing: anyone can fill it, and the files are the suite's history.
    for (auto next = deletable.begin();
         next != deletable.end() && (total + incomingSize > maxSize_ || count > maxFiles_); ++next)
        remove(*next);
}

void LogFileCollector::store_file(const fs::path& file)
{
    std::lock_guard<std::mutex> lock(mutex_);
    boost::system::error_code error;
    fs::path stored = file;
    // Absolute paths are compared so that a relative and an absolute spelling of the log folder
    // match.
    if (fs::absolute(file.parent_path()) != fs::absolute(folder_))
    {
        stored = folder_ / file.filename();
        fs::create_directories(folder_, error);
        fs::rename(file, stored, error);
        // When the move fails the file stays where it was; being outside the folder, it is not
        // listed and adds nothing to incomingSize.
        if (error)
            stored = file;
    }
    MakeRoom(stored, List());
}

std::uintmax_t LogFileCollector::scan_for_files(boost::log::sinks::file::scan_method method, const fs::path&,
                                                unsigned int*)
{
    // The pattern and counter arguments are ignored; the return value counts finished files found
    // before any were deleted.
    if (method == boost::log::sinks::file::no_scan)
        return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    const std::vector<LogFile> files = List();
    const auto found = std::count_if(files.begin(), files.end(), [](const LogFile& file) { return !file.live; });
    // An empty path matches no listed file, so every finished file is deletable.
    MakeRoom(fs::path(), files);
    return static_cast<std::uintmax_t>(found);
}
}
