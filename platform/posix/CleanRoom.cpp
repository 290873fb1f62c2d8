/*
 * A program folder never counts as open to others here, and every clean-room run fails with
 * kErrorGenFailure.
 */
#include "platform/CleanRoom.h"

namespace Platform
{
bool ProgramFolderOpenToOthers(const std::wstring&)
{
    return false;
}

CleanRoomRun RunInCleanRoom(const std::wstring&, const std::vector<std::wstring>&)
{
    CleanRoomRun run;
    run.error = kErrorGenFailure;
    run.removed = true; // none was made
    return run;
}
}
