#pragma once

#include <string>
#include <string_view>

// A file that the program only appends lines to, each at once and whole (a log that
// someone else named). Opening creates the file if it is missing, never its folder, and
// never waits: a FIFO without a reader is refused. Both calls return false with the last
// error set (GetLastError) when they fail.
namespace Platform
{
class AppendFile
{
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    bool Open(const std::wstring& path);
    // Appends the text and the system's line end.
    bool WriteLine(std::string_view text);

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};
}
