#pragma once

#include <string>
#include <string_view>

// A file that the program only appends to, each piece at once and whole, so that the
// pieces of other writers never cut into it and a crash keeps all that was written before
// it (a log that someone else named, a journal). Opening creates the file if it is
// missing, never its folder, and never waits: a FIFO without a reader is refused. Every
// call returns false with the last error set (GetLastError) when it fails.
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
    // Appends the bytes as they are, in one write.
    bool Write(std::string_view bytes);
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
