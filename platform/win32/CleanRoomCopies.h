#pragma once

#include <string>
#include <vector>

// The copies of a clean room (platform/CleanRoom.h): the program and what it loads, which
// for the window library includes files in subfolders (the web engine's process, its
// resources and locales, the window system's plug-ins).
namespace Platform
{
namespace Detail
{
struct CleanRoomCopies
{
    std::vector<std::wstring> files;   // made, in the order made
    std::vector<std::wstring> folders; // made below the room, in the order made
};

// Copies `names` from `from` into `room`: each a path relative to the folder, with `\`
// between its parts and no `.` or `..` part; the folders on the way are made in the room
// (they take its list). Each copy is a new file, read back and compared with what was
// read. A name that is not in `from` is left out, but for the first (the program).
// False with the last error set at the first failure; `made` holds what was made by then.
bool CopyIntoCleanRoom(const std::wstring& from, const std::wstring& room, const std::vector<std::wstring>& names,
                       CleanRoomCopies& made);

// Deletes what was made and then the room itself; true when all of it is gone. A virus
// scanner may hold a new file for a moment.
bool RemoveCleanRoom(const std::wstring& room, const CleanRoomCopies& made);
}
}
