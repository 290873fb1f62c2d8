/*
 * Process helpers: module paths, a case-insensitive check for web addresses, and ShellOpen.
 * ShellOpen opens nothing for an empty target, in an unattended run or without a desktop, and
 * otherwise opens on a worker thread that it joins. The unattended flag is an atomic that
 * SetUnattendedRun writes and ShellOpen reads.
 */
#include "common/ProcessHelper.h"

#include "common/ExceptionHelper.h"
#include "common/Log.h"
#include "platform/CrashSignals.h"
#include "platform/LastError.h"

#include <atomic>
#include <cwctype>
#include <thread>

namespace ProcessHelper
{
namespace Process
{
namespace
{
std::atomic<bool> unattendedRun{false};

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    std::size_t i = 0;
    for (; prefix[i] != L'\0'; ++i)
    {
        if (i >= text.size() || std::towlower(static_cast<std::wint_t>(text[i])) != static_cast<std::wint_t>(prefix[i]))
            return false;
    }
    return true;
}
}

boost::filesystem::path Path(Platform::ModuleHandle module)
{
    std::wstring path;
    // A zero result counts as failure.
    if (Platform::GetModulePath(module, path) == 0)
        BOOST_THROW_EXCEPTION(ExceptionHelper::Windows("Couldn't get module file name"));
    return boost::filesystem::path(path);
}

void SetUnattendedRun(bool unattended)
{
    unattendedRun.store(unattended);
}

bool IsWebAddress(const std::wstring& target)
{
    return StartsWithNoCase(target, L"http:") || StartsWithNoCase(target, L"https:");
}

void ShellOpen(const std::wstring& target, Platform::WindowHandle owner)
{
    if (target.empty())
    {
        LOG_INFO(L"nothing to open: the link is empty");
        return;
    }
    if (unattendedRun.load())
    {
        LOG_INFO(L"not opened in an unattended run. target=" << target);
        return;
    }
    if (!Platform::HasInteractiveDesktop())
    {
        LOG_INFO(L"not opened: no interactive desktop. target=" << target);
        return;
    }
    bool opened = false;
    Platform::ErrorCode error = Platform::kErrorSuccess;
    // The target and both results are captured by reference. join comes before they are read, so
    // the locals outlive the thread and its writes are seen.
    std::thread worker([&target, owner, &opened, &error] {
        Platform::PrepareThreadForCrashes();
        opened = Platform::OpenForDesktopUser(owner, target);
        // The error is taken on the worker, right after the open ran there.
        error = Platform::GetLastError();
    });
    worker.join();
    if (!opened)
        LOG_INFO(L"not opened: the desktop's shell did not take it. target=" << target << L". error=" << error);
}
}
}
