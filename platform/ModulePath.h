#pragma once

#include <string>

// The full path of a loaded module, or of the program itself for a null module
// (GetModuleFileNameW on Windows). Returns the number of characters, 0 on failure (last
// error set).
namespace Platform
{
using ModuleHandle = void*;

unsigned long GetModulePath(ModuleHandle module, std::wstring& path);
}
