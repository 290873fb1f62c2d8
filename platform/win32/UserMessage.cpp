#include "platform/UserMessage.h"

#include "platform/win32/WindowsApi.h"

namespace Platform
{
void ShowUserMessage(const std::wstring& title, const std::wstring& text)
{
    // Line ends as an edit control and a copy to the clipboard want them.
    std::wstring shown;
    for (wchar_t c : text)
    {
        if (c == L'\n')
            shown += L'\r';
        shown += c;
    }
    ::MessageBoxW(nullptr, shown.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}
}
