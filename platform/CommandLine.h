#pragma once

#include <string>
#include <vector>

namespace Platform
{
// The process's command line as one wide text, the arguments joined and quoted the way
// Windows programs receive them (on Windows GetCommandLineW itself).
std::wstring ProcessCommandLine();

// The program's arguments, its path first, as wide texts that keep every character:
// on Windows split from the wide command line (CommandLineToArgvW), since main's argv
// holds only what the ANSI code page can show; here main's own, as file names are read.
std::vector<std::wstring> GetArguments(int argc, char** argv);

// Joins arguments by the quoting rules that CommandLineToArgvW undoes.
std::wstring JoinCommandLine(const std::vector<std::wstring>& arguments);
}
