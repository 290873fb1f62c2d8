#pragma once

#include <boost/filesystem/path.hpp>
#include <boost/log/sinks/text_file_backend.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform
{
class HeldFolder;
}

namespace Log
{
// Keeps the program's log folder within its limits across runs. Every regular file named
// "<date>_<time>.<micro>_<stem>_pid=<id>.txt" counts, whatever its process id; files of
// any other name are never touched, nor are the files of another run that is still
// going, nor a link or a folder with a log file's name (a file is deleted through a
// handle that does not follow links). The limits are applied when the sink starts (so that old files make room
// first) and whenever a finished file is handed over: the oldest files are deleted
// while the total of the finished ones would pass the size limit or the folder would
// hold more files than the count limit (the file this run writes next counts too).
// Nothing is deleted to make room on a nearly full disk: any user can fill a disk, and an
// elevated run must not delete the suite's history for them.
class LogFileCollector : public boost::log::sinks::file::collector
{
public:
    // `held`, when given, is `folder` held open: files are deleted relative to it. Without
    // it the folder is opened for each clean-up.
    LogFileCollector(boost::filesystem::path folder, std::wstring stem, unsigned long processId,
                     std::uint64_t maxSize, int maxFiles, std::shared_ptr<Platform::HeldFolder> held = nullptr);

    void store_file(const boost::filesystem::path& file) override;
    std::uintmax_t scan_for_files(boost::log::sinks::file::scan_method method,
                                  const boost::filesystem::path& pattern = boost::filesystem::path(),
                                  unsigned int* counter = nullptr) override;

    // The process id in a log file name of this program, or 0 when the name is not one;
    // both names as PathHelper::MessageText gives them.
    static unsigned long ProcessIdOf(const std::string& fileName, const std::string& stem);

private:
    struct LogFile
    {
        boost::filesystem::path path;
        std::uintmax_t size;
        unsigned long owner;
        bool live; // another run still writes it
    };

    // This program's log files in the folder, oldest first (names begin with their time).
    std::vector<LogFile> List() const;
    // Applies the limits to the files listed; `incoming` (may be empty) is the finished
    // file just handed over.
    void MakeRoom(const boost::filesystem::path& incoming, const std::vector<LogFile>& files);

    const boost::filesystem::path folder_;
    const std::wstring stem_;
    const std::string stemText_; // as ProcessIdOf compares it
    const unsigned long processId_;
    const std::uint64_t maxSize_;
    const std::size_t maxFiles_;
    const std::shared_ptr<Platform::HeldFolder> held_;

    std::mutex mutex_;
};
}
