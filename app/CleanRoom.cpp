/*
 * Decides at the start of a run whether it must move to a clean room. It finds the program's
 * folder from its own module path, and only when others can write that folder does it start
 * logging, secure the suite's clean-room folder and pass the kernel, crash-handler and window
 * libraries, plus every window file, to Platform::RunInCleanRoom. The copy's exit code becomes
 * this process's result. Any failure on that path, whether thrown or reported, ends in
 * InstallFailure.
 */
#include "app/CleanRoom.h"

#include "app/ExitCode.h"
#include "app/WindowFiles.h"
#include "common/Log.h"
#include "common/LoggingInitialization.h"
#include "common/PathText.h"
#include "common/SuiteFolders.h"
#include "platform/CleanRoom.h"
#include "platform/LibraryNames.h"
#include "platform/ModulePath.h"

#include <exception>
#include <string>
#include <vector>

namespace KorvaneUpdater
{
std::optional<int> RunFromCleanRoomWhereNeeded()
{
    std::wstring program;
    // A module path that cannot be read leaves the run in place rather than failing it.
    if (Platform::GetModulePath(nullptr, program) == 0)
        return std::nullopt;
    const std::wstring::size_type slash = program.find_last_of(L"\\/");
    // A path without a separator yields an empty folder, which is passed to the check as it
    // stands.
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : program.substr(0, slash);
    if (!Platform::ProgramFolderOpenToOthers(folder))
        return std::nullopt;

    // Logging starts here only on the clean-room path; a run that stays in place does not start it
    // in this function.
    InitializeLogging();
    LOG_INFO(L"others can write the program's folder: the run goes on from a clean room. folder="
             << PathHelper::Text(folder));
    try
    {
        const boost::filesystem::path rooms = KorvaneCommon::SuiteFolders::CleanRooms();
        const KorvaneCommon::SuiteFolders::SecuredFolder secured = KorvaneCommon::SuiteFolders::SecureFolder(rooms, true);
        KorvaneCommon::SuiteFolders::LogSecuredFolder(secured);
        if (secured.usable)
        {
            std::vector<std::wstring> files{Platform::kKernelLibraryName, Platform::kCrashHandlerLibraryName,
                                            Platform::kWindowLibraryName};
            // kWindowFiles ends with a null pointer, which stops the loop.
            for (const wchar_t* const* file = kWindowFiles; *file != nullptr; ++file)
                files.emplace_back(*file);
            const Platform::CleanRoomRun run = Platform::RunInCleanRoom(rooms.wstring(), files);
            if (!run.removed)
                LOG_ERROR(L"the clean room was not removed. path=" << PathHelper::Text(run.room));
            if (run.started)
            {
                LOG_INFO(L"the run from the clean room ended. clean room=" << PathHelper::Text(run.room)
                                                                           << L". exit code=" << run.exitCode);
                return static_cast<int>(run.exitCode);
            }
            // The copy did not start: control falls through to the InstallFailure return below.
            LOG_ERROR(L"cannot run from a clean room. path=" << PathHelper::Text(run.room) << L". error=" << run.error);
        }
    }
    catch (const std::exception& e)
    {
        LOG_ERROR(L"" << e.what());
    }
    // Reached when the secured folder is unusable, when the copy did not start, or when anything
    // above threw.
    LOG_ERROR(L"nothing is loaded from a folder others can write: the run ends");
    return ExitCode::InstallFailure;
}
}
