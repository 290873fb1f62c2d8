#include "platform/ProcessInfo.h"

#include "platform/win32/Handle.h"
#include "platform/win32/WindowsApi.h"

#include <cwctype>

namespace Platform
{
namespace
{
using Detail::Handle;

std::wstring Lowered(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}
}

unsigned long CurrentProcessId()
{
    return ::GetCurrentProcessId();
}

bool IsProgramRunning(unsigned long processId, const std::wstring& programStem)
{
    if (processId == 0)
        return false;
    const Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (process.Get() == nullptr)
        return ::GetLastError() != ERROR_INVALID_PARAMETER; // no such process; else alive but closed to us
    DWORD exitCode = 0;
    if (::GetExitCodeProcess(process.Get(), &exitCode) && exitCode != STILL_ACTIVE)
        return false;
    wchar_t image[32768];
    DWORD length = sizeof image / sizeof image[0];
    if (!::QueryFullProcessImageNameW(process.Get(), 0, image, &length))
        return true; // alive, but its program cannot be seen: assume it is ours
    std::wstring name(image, length);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot != 0)
        name.resize(dot);
    // File names are compared as the system compares them: without regard to case.
    return Lowered(name) == Lowered(programStem);
}
}
