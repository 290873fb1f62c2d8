#include "platform/Shell.h"

#include "platform/win32/WindowsApi.h"

#include <cstdint>

namespace Platform
{
long OpenWithShell(WindowHandle owner, const std::wstring& verb, const std::wstring& file,
                   const std::wstring& parameters, const std::wstring& directory, int show)
{
    const HINSTANCE result =
        ::ShellExecuteW(static_cast<HWND>(owner), verb.empty() ? nullptr : verb.c_str(), file.c_str(),
                        parameters.empty() ? nullptr : parameters.c_str(),
                        directory.empty() ? nullptr : directory.c_str(), show);
    return static_cast<long>(reinterpret_cast<std::intptr_t>(result));
}
}
