/*
 * Prepares runs of the korvaneupdater program with a temporary home folder, a small environment
 * and, when asked, a copy of the program and chosen libraries in a temporary folder. Run adds
 * KORVANE_SIM, which always names a journal file in the home folder, and hands over to RunProgram
 * with a 60-second limit. The other helpers read logs and the journal from that home folder.
 */
#include "support/ProgramSandbox.h"

#include "support/TextFile.h"

#include <boost/filesystem/operations.hpp>

namespace Testing
{
namespace fs = boost::filesystem;

ProgramSandbox::ProgramSandbox() : ProgramSandbox(Layout{})
{
}

// Without a copy, the program runs straight from the build's bin folder.
ProgramSandbox::ProgramSandbox(const Layout& layout, const std::string& folderName) : programFolder_(KORVANE_BIN_DIR)
{
    if (layout.copyProgram)
    {
        programFolder_ = copyFolder_.Path() / folderName;
        fs::create_directories(programFolder_);
        const fs::path bin(KORVANE_BIN_DIR);
        fs::copy_file(bin / "korvaneupdater", programFolder_ / "korvaneupdater");
        if (layout.withKernel)
            fs::copy_file(bin / "KorvaneUpdaterKernel.so", programFolder_ / "KorvaneUpdaterKernel.so");
        if (layout.withCrashHandler)
            fs::copy_file(bin / "KorvaneCrashHandler.so", programFolder_ / "KorvaneCrashHandler.so");
        if (layout.withWindowLibrary)
            fs::copy_file(bin / "KorvaneUpdaterWindow.so", programFolder_ / "KorvaneUpdaterWindow.so");
    }
    // Replaces any earlier environment with these three variables only; tests change or add to it
    // through Environment() before Run.
    environment_ = {
        {"HOME", home_.Path().string()},
        {"PATH", "/usr/bin:/bin"},
        {"KORVANE_LOG_LEVEL", "Trace"},
    };
}

fs::path ProgramSandbox::DataFolder() const
{
    return home_.Path() / ".local" / "share" / "korvane" / "korvane antivirus";
}

ProgramResult ProgramSandbox::Run(const std::vector<std::string>& arguments, const std::string& simulation,
                                  const WhileRunning& whileRunning)
{
    auto environment = environment_;
    const std::string journal = "journal=" + (home_.Path() / "journal.txt").string();
    // An empty simulation gives "journal=<home>/journal.txt"; a simulation "x" gives
    // "x,journal=<home>/journal.txt".
    environment["KORVANE_SIM"] = simulation.empty() ? journal : simulation + "," + journal;
    return RunProgram((programFolder_ / "korvaneupdater").string(), arguments, environment, 60, whileRunning);
}

std::string ProgramSandbox::LogText() const
{
    return ReadAllFiles(LogsFolder());
}

std::vector<std::string> ProgramSandbox::JournalLines() const
{
    return ReadLines(home_.Path() / "journal.txt");
}

void ProgramSandbox::ClearJournal() const
{
    boost::system::error_code error;
    // Uses the error-code overload, so clearing a journal that was never written does not throw.
    fs::remove(home_.Path() / "journal.txt", error);
}
}
