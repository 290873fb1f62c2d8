// The crash-report library's one export, with the contract's own types: on Windows the
// system's EXCEPTION_POINTERS as the process's unhandled-exception filter received them.

#include "simulator/crash_handler/CrashReport.h"

#include <string>

#ifdef _WIN32
extern "C" __declspec(dllexport) void PostBug(const std::wstring& application, EXCEPTION_POINTERS* exception)
{
    if (exception != nullptr && exception->ExceptionRecord != nullptr)
        KorvaneCrashHandler::WriteCrashReport(application, *exception);
}
#else
extern "C" [[gnu::visibility("default")]] void PostBug(const std::wstring& application,
                                                       Platform::CrashInformation* crash)
{
    if (crash != nullptr)
        KorvaneCrashHandler::WriteCrashReport(application, *crash);
}
#endif
