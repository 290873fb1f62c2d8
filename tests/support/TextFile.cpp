/*
 * File helpers for tests: whole files read and written as binary, text split into lines, and the
 * regular files of a folder listed or joined in name order.
 */
#include "support/TextFile.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <iterator>
#include <sstream>

namespace Testing
{
std::string ReadFile(const boost::filesystem::path& path)
{
    boost::filesystem::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const boost::filesystem::path& path, const std::string& content)
{
    // Creates missing parent folders first, so writing into a new folder works.
    boost::filesystem::create_directories(path.parent_path());
    boost::filesystem::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

std::vector<std::string> ReadLines(const boost::filesystem::path& path)
{
    std::istringstream stream(ReadFile(path));
    std::vector<std::string> lines;
    // A last line without a line end is still returned; text ending in a line end gives no extra
    // empty line.
    for (std::string line; std::getline(stream, line);)
    {
        // Lines ended by CR LF (as the log's on Windows) are lines all the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<boost::filesystem::path> FilesIn(const boost::filesystem::path& folder)
{
    std::vector<boost::filesystem::path> files;
    boost::system::error_code error;
    // An error opening or advancing the listing ends the loop, so a missing folder gives an empty
    // list.
    for (boost::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        if (boost::filesystem::is_regular_file(it->status()))
            files.push_back(it->path());
    }
    // All paths share the folder, so sorting the full paths sorts them by file name, in byte
    // order.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadAllFiles(const boost::filesystem::path& folder)
{
    std::string text;
    for (const auto& file : FilesIn(folder))
        text += ReadFile(file);
    return text;
}
}
