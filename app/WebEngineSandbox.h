#pragma once

namespace KorvaneUpdater
{
// The web engine refuses to start as root on Linux with its sandbox on. Switches the
// sandbox off for this process when, and only when, it runs as root there; an elevated
// run on Windows keeps it.
void ConfigureWebEngineSandbox();
}
