#pragma once

// The system's headers for the Windows implementations of the platform layer, included
// by them alone: no portable header of the platform layer includes them.
#include <windows.h>

#include <aclapi.h>
#include <shellapi.h>
#include <shlobj.h>
