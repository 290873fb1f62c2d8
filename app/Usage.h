#pragma once

#include <string>

namespace KorvaneUpdater
{
// The program's usage: its switches, its exit codes and its files.
std::wstring UsageText();

// Shows the usage to the person who asked for it (standard output, or a message box on
// Windows).
void ShowUsage();
}
