#include "common/LoggingInitialization.h"

#include "common/LogInstance.h"
#include "common/SuiteFolders.h"
#include "platform/Environment.h"

#include <exception>
#include <memory>

namespace Log
{
Level::Enum LevelFromName(const std::wstring& name)
{
    static const struct
    {
        const wchar_t* name;
        Level::Enum level;
    } kLevels[] = {
        {L"Trace", Level::Trace}, {L"Debug", Level::Debug}, {L"Info", Level::Info},
        {L"Warning", Level::Warning}, {L"Error", Level::Error}, {L"Fatal", Level::Fatal},
    };
    for (const auto& entry : kLevels)
    {
        if (name == entry.name)
            return entry.level;
    }
    return Level::Error;
}

std::uint64_t SizeLimitFor(Level::Enum level)
{
    return level == Level::Debug ? 0x6400000 : 0x1400000;
}
}

namespace
{
// What InitializeLogging found of a Logs folder it could not use.
KorvaneCommon::SuiteFolders::SecuredFolder unusedLogFolder;
}

void InitializeLogging()
{
    try
    {
        const boost::filesystem::path folder = KorvaneCommon::SuiteFolders::Logs();
        // No log at all rather than one written through a folder that is not the suite's.
        const KorvaneCommon::SuiteFolders::SecuredFolder secured = KorvaneCommon::SuiteFolders::SecureFolder(folder, true);
        if (!secured.usable)
        {
            unusedLogFolder = secured;
            return;
        }
        std::wstring name;
        Platform::ReadEnvironmentVariable(L"KORVANE_LOG_LEVEL", name);
        const Log::Level::Enum level = Log::LevelFromName(name);
        auto logger = std::make_shared<Log::Logger>(folder, level, Log::SizeLimitFor(level), Log::kMaxLogFiles,
                                                    secured.folder);
        // Held for the rest of the run, which writes and deletes in it.
        static std::shared_ptr<void> held;
        held = secured.held;
        Log::Instance::Set(std::move(logger));
        KorvaneCommon::SuiteFolders::LogSecuredFolder(secured);
    }
    catch (const std::exception&)
    {
    }
}

void LogWhyTheLogFolderIsNotUsed()
{
    if (!unusedLogFolder.failed.empty())
        KorvaneCommon::SuiteFolders::LogSecuredFolder(unusedLogFolder);
}
