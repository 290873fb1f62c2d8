#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace Platform
{
namespace Detail
{
// Starts a program found on PATH with exactly these arguments, never through a shell;
// its output is left alone. On failure errno tells why.
inline bool SpawnProgram(const std::vector<std::string>& arguments, pid_t& child)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int error = ::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    errno = error;
    return error == 0;
}

// Waits for the child to end and returns its wait status.
inline int WaitForChild(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return status;
}
}
}
