#pragma once

#include <optional>

namespace KorvaneUpdater
{
// The first step of a run, before anything is loaded from the program's folder (the crash
// reporter included) and before any window or thread of its own exists. When the run is
// elevated and others can write the program's folder (Platform::ProgramFolderOpenToOthers),
// the program goes on from a copy of itself and its libraries in a new folder of the
// suite's CleanRooms, which only administrators and SYSTEM can write, started with the
// same arguments; this process waits for it, keeps no window, and returns the copy's exit
// code (1603 when no clean room can be made: nothing is loaded from the folder then
// either). Both write their own log. Otherwise returns nothing and the run goes on here.
std::optional<int> RunFromCleanRoomWhereNeeded();
}
