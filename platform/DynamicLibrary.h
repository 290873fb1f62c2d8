#pragma once

#include <string>

// Libraries loaded, their exports found and the libraries unloaded again (LoadLibraryExW,
// GetProcAddress and FreeLibrary on Windows). A library is loaded from exactly the
// full path given, never through a search path (a relative path is a library that is not
// there); on Windows the libraries it needs in turn come only from its own folder and
// System32. Failures set the last error to the codes Windows uses: 126 for a library that
// is not there (or whose dependencies are not), 193 for a file that is not a loadable
// library, 127 for a missing export.
namespace Platform
{
using LibraryHandle = void*;
using ExportAddress = void (*)();

// SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32): from now on the system looks
// for the libraries that loaded ones need in System32 only, never in the program's folder
// (a download folder, where anything can lie beside it) or on PATH. The first thing the
// program does. Nothing here, where libraries are found by their run paths.
void RestrictLibrarySearch();

LibraryHandle LoadLibraryFrom(const std::wstring& path);
ExportAddress FindExport(LibraryHandle library, const char* name);
bool UnloadLibrary(LibraryHandle library);
}
