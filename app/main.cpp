#include "app/CleanRoom.h"
#include "app/CrashFilter.h"
#include "app/WindowLibraryLoader.h"
#include "app/ProgramArguments.h"
#include "app/ExitCode.h"
#include "app/KernelUnload.h"
#include "app/SilentMode.h"
#include "app/StartSwitches.h"
#include "app/Termination.h"
#include "app/Usage.h"
#include "common/ExceptionHelper.h"
#include "common/Log.h"
#include "common/LoggingInitialization.h"
#include "kernel_bridge/LanguageDetection.h"
#include "platform/CommandLine.h"
#include "platform/TextConversion.h"

#include <exception>

int main(int argc, char** argv)
{
    using namespace KorvaneUpdater;

    // Before any thread starts: setting up paths may touch the environment.
    Platform::UseUtf8Paths();
    if (const std::optional<int> copy = RunFromCleanRoomWhereNeeded())
        return *copy;
    ResolveCrashReporter();
    Termination::Watch();
    int result = ExitCode::Success;
    try
    {
        InitializeLogging();
        const RunOptions options = ReadRunOptions(Platform::GetArguments(argc, argv));
        // The usage alone: the kernel is not loaded.
        if (options.help)
        {
            ShowUsage();
        }
        else
        {
            SecureCrashReports();
            const bool silent = HasSilentSwitch(argc, argv);
            ApplyStartSwitches(options, silent);
            KorvaneCommon::UpdateLanguage();
            // As UTF-8 with U+FFFD for bytes that are not: the log holds no other text, and a
            // record it cannot hold is lost (a folder name in another encoding must not take
            // the version record with it).
            const std::string commandLine = CommandLineText(argc, argv);
            LOG_INFO(L"version=" << kProgramVersion << L". command_line=" << Platform::Utf8ToWide(commandLine));
            result = silent ? RunSilentMode(options) : RunWindowLibrary(argc, argv, options);
        }
    }
    catch (const boost::exception&)
    {
        LOG_ERROR(L"" << ExceptionHelper::CurrentDiagnosticText());
        result = ExitCode::InstallFailure;
    }
    catch (const std::exception& e)
    {
        LOG_ERROR(L"" << e.what());
        result = ExitCode::InstallFailure;
    }
    result = Termination::RecordExitCode(result);

    UnloadKernel(result);
    Log::Instance::Destroy();
    return result;
}
