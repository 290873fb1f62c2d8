#pragma once

#include <string>

// Reads one variable as wide text (GetEnvironmentVariableW on Windows). Returns the length
// of the value; 0 either for an empty value or, with the last error 203, for a missing one.
namespace Platform
{
unsigned long ReadEnvironmentVariable(const std::wstring& name, std::wstring& value);

// Sets one variable of this process and of the processes it starts
// (SetEnvironmentVariableW on Windows). Returns false, with the last error set, when it
// cannot.
bool WriteEnvironmentVariable(const std::wstring& name, const std::wstring& value);

// Removes one variable from this process's environment and from what the processes it
// starts get. On Windows from the system's environment block and from the C run-time's
// copy of it as well (which Qt reads). Returns false, with the last error set, when it
// cannot; a variable that is not there is no error.
bool RemoveEnvironmentVariable(const std::wstring& name);
}
