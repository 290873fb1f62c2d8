/*
 * Appends a line of text with the system's line end: CRLF on Windows, LF elsewhere.
 */
#include "platform/AppendFile.h"

#include <string>

namespace Platform
{
bool AppendFile::WriteLine(std::string_view text)
{
#ifdef _WIN32
    constexpr std::string_view kLineEnd = "\r\n";
#else
    constexpr std::string_view kLineEnd = "\n";
#endif
    // One buffer, so that Write appends the text and its line end at once.
    std::string line;
    line.reserve(text.size() + kLineEnd.size());
    line.append(text).append(kLineEnd);
    return Write(line);
}
}
