#include "platform/UserMessage.h"

#include "platform/TextConversion.h"

#include "platform/win32/WindowsApi.h"

namespace Platform
{
namespace
{
// Line ends as Windows wants them.
std::wstring WithCarriageReturns(const std::wstring& text)
{
    std::wstring shown;
    for (wchar_t c : text)
    {
        if (c == L'\n')
            shown += L'\r';
        shown += c;
    }
    return shown;
}

// The text on the standard output the program was given (a file or a pipe of a script
// that reads it), as UTF-8.
bool WriteToRedirectedOutput(const std::wstring& text)
{
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = ::GetFileType(output);
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE)
        return false;
    const std::string bytes = WideToUtf8(text);
    DWORD written = 0;
    return ::WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != FALSE;
}

// The text in the console of the program that started this one, if it has one. The
// program is attached to that console only for the write: a run is never tied to it.
bool WriteToParentConsole(const std::wstring& text)
{
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    bool written = false;
    const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE)
    {
        // The prompt came back when the program started: the text begins on a line of its own.
        const std::wstring shown = L"\r\n" + text;
        DWORD count = 0;
        written = ::WriteConsoleW(console, shown.c_str(), static_cast<DWORD>(shown.size()), &count, nullptr) != FALSE;
        ::CloseHandle(console);
    }
    ::FreeConsole();
    return written;
}
}

void ShowUserMessage(const std::wstring& title, const std::wstring& text)
{
    const std::wstring shown = WithCarriageReturns(text);
    if (WriteToRedirectedOutput(shown) || WriteToParentConsole(shown))
        return;
    ::MessageBoxW(nullptr, shown.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}
}
