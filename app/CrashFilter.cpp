#include "app/CrashFilter.h"

#include "common/SuiteFolders.h"
#include "platform/CrashSignals.h"
#include "platform/DynamicLibrary.h"
#include "platform/LibraryNames.h"
#include "platform/ModulePath.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace KorvaneUpdater
{
namespace
{
using PostBugFunction = void(const std::wstring& application, Platform::CrashReportArgument exception);

// Everything the crash path needs is made before any crash: while one is handled,
// nothing may be loaded, allocated or locked, since the crash may have happened inside
// the loader or the allocator.
std::atomic<bool> alreadyReported{false};
std::atomic<PostBugFunction*> postBug{nullptr};
// The first crash, kept for a crash of the reporting thread itself (in the crash reporter).
Platform::CrashInformation firstCrash{};
std::atomic<unsigned long> reportingThread{0};
Platform::CrashFilter previousFilter = nullptr;

const std::wstring& ApplicationName()
{
    static const std::wstring name(kCrashApplicationName);
    return name;
}

// The crash reporter from the program's own folder, as the system's search order would
// find it first; never from elsewhere on a search path.
PostBugFunction* ResolvePostBug()
{
    std::wstring program;
    if (Platform::GetModulePath(nullptr, program) == 0)
        return nullptr;
    const std::wstring::size_type slash = program.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return nullptr;
    // Kept loaded for the life of the process.
    Platform::LibraryHandle library =
        Platform::LoadLibraryFrom(program.substr(0, slash + 1) + Platform::kCrashHandlerLibraryName);
    if (library == nullptr)
        return nullptr;
    Platform::ExportAddress address = Platform::FindExport(library, "PostBug");
    if (address == nullptr)
    {
        Platform::UnloadLibrary(library);
        return nullptr;
    }
    return reinterpret_cast<PostBugFunction*>(address);
}

// At a normal exit the filter that was there before (the C run-time's) takes over again.
void RestorePreviousFilter()
{
    Platform::SetUnhandledExceptionFilter(previousFilter);
}

struct CrashFilterInstaller
{
    CrashFilterInstaller()
    {
        // Before any library is loaded: what they need comes only from System32.
        Platform::RestrictLibrarySearch();
        ApplicationName();
        previousFilter = Platform::SetUnhandledExceptionFilter(CrashFilter);
        std::atexit(RestorePreviousFilter);
    }
} installer;
}

void ResolveCrashReporter()
{
    PostBugFunction* resolved = ResolvePostBug();
    if (resolved != nullptr)
        Platform::PrepareCrashReportLimit();
    postBug = resolved;
}

void SecureCrashReports()
{
    try
    {
        const KorvaneCommon::SuiteFolders::SecuredFolder secured =
            KorvaneCommon::SuiteFolders::SecureFolder(KorvaneCommon::SuiteFolders::Crashes(), false);
        KorvaneCommon::SuiteFolders::LogSecuredFolder(secured);
        if (secured.usable)
        {
            // Held for the rest of the run: the crash reporter writes into it, whenever.
            static std::shared_ptr<void> held;
            held = secured.held;
            return;
        }
    }
    catch (const std::exception&)
    {
        // No data folder to be found: the crash reporter would find none either.
    }
    postBug.store(nullptr);
}

long CrashFilter(Platform::CrashInformation* crash)
{
    if (alreadyReported.exchange(true))
    {
        // The crash reporter itself crashed (a fault or an abort in PostBug, likely after a
        // corrupted heap): nothing more is reported, and the process ends at once as the
        // first crash ends it.
        if (reportingThread.load() == crash->thread)
            Platform::EndProcessAsCrashed(firstCrash);
        // Another thread reports the first crash and then ends the process, this one with it;
        // it must not end the process before that report is written.
        Platform::SuspendCrashedThread();
    }
    firstCrash = *crash;
    reportingThread.store(crash->thread);
    if (PostBugFunction* report = postBug.load())
    {
        Platform::LimitCrashReport(firstCrash, kCrashReportTimeLimitSeconds);
        report(ApplicationName(), Platform::ReportArgumentOf(crash));
    }
    return Platform::kExceptionExecuteHandler;
}
}
