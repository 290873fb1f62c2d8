/*
 * Converts text in the system's ANSI code page to wide text in two passes, one to measure and one
 * to fill; the path setting needs no work on Windows.
 */
#include "platform/TextConversion.h"

#include "platform/win32/WindowsApi.h"

namespace Platform
{
std::wstring AnsiToWide(std::string_view text)
{
    if (text.empty())
        return {};
    // With a null buffer and a size of zero, the call only returns how many wide characters the
    // conversion needs.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// Paths are wide on Windows: the file-system library converts nothing.
void UseUtf8Paths()
{
}
}
