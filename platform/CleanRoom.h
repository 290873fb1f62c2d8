#pragma once

#include "platform/LastError.h"

#include <string>
#include <vector>

// A program started elevated from a folder that others can write (a downloads folder, a
// share a deployment tool staged) must load nothing from there: the system's loader
// would take any library planted beside it. It runs instead from a copy of itself in a
// folder only administrators and SYSTEM can write. Only on Windows: the Linux stand-in
// build loads its libraries by their full path with a run path of its own and runs as the
// user who built it.
namespace Platform
{
// Whether an elevated run must not load from `programFolder`: on Windows, when another
// account than the system's own could write into it (OthersCanWriteFolder). Under Wine,
// which shows no folder as another's, the folder that the environment variable
// KORVANE_TEST_OPEN_PROGRAM_FOLDER names counts as such (the tests' stand-in; no other
// system honours it). Never here.
bool ProgramFolderOpenToOthers(const std::wstring& programFolder);

struct CleanRoomRun
{
    bool started = false;       // the copy ran to its end; exitCode is its own
    unsigned long exitCode = 0;
    std::wstring room;          // the folder the copy ran from
    ErrorCode error = kErrorSuccess; // why it did not start
    bool removed = false;       // the room is gone again, or was never made
};

// Makes a new folder in `parent` (a folder only administrators and SYSTEM can write)
// with the same list, copies the program and the `libraries` beside it (paths relative
// to the program's folder, `\` between their parts, in subfolders too; a missing one is
// left out) into it, checks each copy against what was read, starts the copy with the
// process's own arguments, waits for its end and removes the folder.
CleanRoomRun RunInCleanRoom(const std::wstring& parent, const std::vector<std::wstring>& libraries);
}
