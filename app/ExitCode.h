#pragma once

// Process exit codes, as deployment tools read them from an installer.
namespace KorvaneUpdater
{
namespace ExitCode
{
constexpr int Success = 0;
constexpr int DiskFull = 112;                  // not enough disk space for the run
constexpr int RestartFirst = 350;              // nothing done: the computer must restart before anything can be
constexpr int UserExit = 1602;                 // the run was interrupted
constexpr int InstallFailure = 1603;           // failed, or nothing could be run
constexpr int AnotherInstallRunning = 1618;
constexpr int SuccessRebootRequired = 3010;

// Each code with what it tells the caller, as the usage lists them.
struct Meaning
{
    int code;
    const wchar_t* text;
};

constexpr Meaning kMeanings[] = {
    {Success, L"completed, or nothing to do (the latest version is installed)"},
    {SuccessRebootRequired, L"completed; the computer must restart (the program never restarts it)"},
    {UserExit, L"cancelled: at the window, by a termination signal, or by the end of the session during a run"},
    {InstallFailure, L"failed: an error, a scenario that does not run unattended, or a failure at start"},
    {AnotherInstallRunning, L"another installation is in progress, or the updater already runs"},
    {RestartFirst, L"nothing done: the computer must restart before the run can be made"},
    {DiskFull, L"not enough disk space for the run"},
};
}
}
