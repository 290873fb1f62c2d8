#pragma once

#include <string>

namespace Platform
{
using WindowHandle = void*;

constexpr int kShowNormal = 1;

// Hands a file, folder or address to the desktop's opener: ShellExecuteW on Windows,
// here "xdg-open TARGET", started with an argument vector, never through a shell.
// Returns a value above 32 when the opener was started, as Windows does; the opener
// itself is reaped in the background.
long OpenWithShell(WindowHandle owner, const std::wstring& verb, const std::wstring& file,
                   const std::wstring& parameters, const std::wstring& directory, int show);
}
