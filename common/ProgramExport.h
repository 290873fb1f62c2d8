#pragma once

// Marks the data of the program's services that the window library uses from the
// program itself rather than from a copy of its own (the program exports them). Functions
// need no mark; data does on Windows: exported by the program, imported by whatever is
// loaded into it and built with KORVANE_IMPORT_PROGRAM_SERVICES (the window library).
#ifdef _WIN32
#ifdef KORVANE_IMPORT_PROGRAM_SERVICES
#define KORVANE_PROGRAM_API __declspec(dllimport)
#else
#define KORVANE_PROGRAM_API __declspec(dllexport)
#endif
#else
#define KORVANE_PROGRAM_API __attribute__((visibility("default")))
#endif
