#pragma once

// What this run of the program stands on: the rights it runs with and whether there is
// a display to open windows on.
namespace Platform
{
// Whether the process runs with the system administrator's rights (root here).
bool IsRunningAsAdministrator();

// Whether the web engine refuses to start its sandbox in this process: here, as root;
// never on Windows, where an elevated process runs it like any other.
bool IsWebEngineSandboxRefused();

// Whether a graphical display is there to open windows on: an X11 or Wayland
// display, or a Qt platform plugin chosen explicitly.
bool HasDisplay();
}
