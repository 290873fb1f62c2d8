/*
 * Runs a program as a child process with posix_spawn and exactly the environment given, keeping
 * its standard output in a temporary file. PassOptions copies this process's sanitizer options
 * into that environment and, when it copies any, sends standard error to a kept file instead of
 * /dev/null. After the spawn an optional callback acts on the running child. The parent then polls
 * waitpid every 5 ms until the child ends or the time limit passes, checks standard error for
 * sanitizer reports, reads the output and decodes how the child ended.
 */
#include "support/ProgramRun.h"

#include "support/TempFolder.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

namespace Testing
{
namespace
{
// The child's standard error while the sanitizers' options are passed on: their reports
// go there (the undefined-behaviour checks write nowhere else in a build with the
// address checks, whatever log_path says).
class SanitizerOutput
{
public:
    // Null when this process runs without sanitizer options.
    static std::unique_ptr<SanitizerOutput> PassOptions(std::map<std::string, std::string>& environment)
    {
        std::unique_ptr<SanitizerOutput> output;
        // A variable the caller already set is left as given and not copied; the output object
        // exists only when at least one option was copied.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        {
            const char* options = std::getenv(name);
            if (options == nullptr || environment.count(name) != 0)
                continue;
            environment[name] = options;
            if (!output)
                output.reset(new SanitizerOutput);
        }
        return output;
    }

    std::string Path() const { return (folder_.Path() / "stderr.txt").string(); }

    void FailOnReports(const std::string& program) const
    {
        const std::string text = ReadFile(Path());
        // The first report found adds a single failure with the whole text, then the search stops.
        for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        {
            if (text.find(report) != std::string::npos)
            {
                ADD_FAILURE() << program << " reported under the sanitizers:\n" << text;
                return;
            }
        }
    }

private:
    // Private, so only PassOptions creates one, and only when options were passed on.
    SanitizerOutput() = default;
    TempFolder folder_;
};
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& givenEnvironment, int timeLimitSeconds,
                         const WhileRunning& whileRunning)
{
    auto environment = givenEnvironment;
    const auto sanitizerOutput = SanitizerOutput::PassOptions(environment);
    const std::string errorOutput = sanitizerOutput ? sanitizerOutput->Path() : "/dev/null";

    // The program's path doubles as argv[0].
    std::vector<std::string> argvStrings{program};
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers point into argvStrings, which must not grow after this loop.
    for (auto& argument : argvStrings)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    // The map is sorted by name, so envp lists the variables in name order; nothing from this
    // process is inherited.
    for (const auto& [name, value] : environment)
        envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& entry : envStrings)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Declared before the spawn and kept until the output has been read at the end.
    const TempFolder outputFolder;
    const std::string output = (outputFolder.Path() / "stdout.txt").string();
    // Both files are opened in the child before the program starts, truncated if they exist.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than setting errno; any nonzero value means no
    // child exists.
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program);

    // Counted from after the spawn, so time spent in whileRunning counts too: with a 60-second
    // limit and a 10-second callback, 50 seconds remain.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
    if (whileRunning)
    {
        try
        {
            // If the callback throws, the child is killed and reaped before the exception goes on,
            // so no process outlives the call.
            whileRunning(static_cast<int>(child));
        }
        catch (...)
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            throw;
        }
    }
    int status = 0;
    for (;;)
    {
        // WNOHANG returns 0 while the child still runs, so the loop sleeps and tries again.
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (std::chrono::steady_clock::now() > deadline)
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            // Reports are checked even when the child overran, before the timeout is thrown.
            if (sanitizerOutput)
                sanitizerOutput->FailOnReports(program);
            throw std::runtime_error(program + " did not end in time");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (sanitizerOutput)
        sanitizerOutput->FailOnReports(program);
    ProgramResult result;
    result.standardOutput = ReadFile(output);
    // exitStatus stays -1 unless the child exited, and signal stays 0 unless a signal ended it.
    if (WIFEXITED(status))
    {
        result.exited = true;
        result.exitStatus = WEXITSTATUS(status);
    }
    else if (WIFSIGNALED(status))
    {
        result.signal = WTERMSIG(status);
    }
    return result;
}
}
