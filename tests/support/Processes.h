#pragma once

#include <string>

// Other processes, for the tests of what the program does with the files of other runs.
namespace Testing
{
// The id of a process that has just ended, which no process has any more.
unsigned long EndedProcessId();

// A process that stays alive until this object goes (a suspended or sleeping one).
class RunningProcess
{
public:
    RunningProcess();
    ~RunningProcess();
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    unsigned long Id() const { return id_; }
    // The stem of its program's file name ("sleep", "cmd").
    static std::wstring Stem();

private:
    unsigned long id_ = 0;
    void* handle_ = nullptr;
};
}
