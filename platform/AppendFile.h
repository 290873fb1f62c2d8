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
    // Opens as Open does a file that someone else named (the run's own log), never through
    // a link: its folder must not be a link (on Windows a reparse point, or a folder whose
    // final path is not the one asked for: 1921) and is checked before anything is
    // created in it (on Windows it is held open without delete sharing until the file is,
    // so that it cannot be swapped meanwhile); the file must be a regular file, not a link
    // (222), with one name only (1142), and on Windows its final path must be the one asked
    // for (1921).
    bool OpenWithoutLinks(const std::wstring& path);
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
