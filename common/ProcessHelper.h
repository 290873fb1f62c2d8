#pragma once

#include "platform/ModulePath.h"
#include "platform/Shell.h"

#include <boost/filesystem/path.hpp>

#include <string>

namespace ProcessHelper
{
namespace Process
{
// Full path of a loaded module, or of the program itself for a null module; throws
// ExceptionHelper::Windows "Couldn't get module file name" when it cannot be read.
boost::filesystem::path Path(Platform::ModuleHandle module = nullptr);

// Whether the run is unattended (--silent or --passive): no one asked for what a link
// would open, so ShellOpen opens nothing. Set once at start, before any window exists.
void SetUnattendedRun(bool unattended);

// Whether the target is a web address: the scheme http: or https:, in any case.
bool IsWebAddress(const std::wstring& target);

// Opens a file, folder or address for the person at the desktop, never with the run's own
// elevated rights (Platform::OpenForDesktopUser), on a worker thread, and waits for that
// thread. Nothing is opened, and an info record says why, for an empty target, in an
// unattended run, without an interactive desktop, and when the desktop shell cannot take
// the request. Nothing is reported to the caller.
void ShellOpen(const std::wstring& target, Platform::WindowHandle owner);
}
}
