#pragma once

#include "app/ProgramArguments.h"
#include "kernel_bridge/Kernel/IDirector.h"

#include <boost/filesystem/path.hpp>

namespace KorvaneUpdater
{
// The install folder of an unattended run: the one the switches name, or else
// "korvane/korvane antivirus" in the program files folder. Throws as
// PathHelper::Special::FolderPath does.
boost::filesystem::path UnattendedInstallDirectory(const RunOptions& options);

// What an unattended run (--silent, --passive) installs with, once the kernel has
// detected the scenario, in this order: a compatible install where the kernel finds
// incompatible products, the install folder, the desktop shortcut.
void SetUnattendedOptions(KorvaneUpdaterKernel::IDirector& director, KorvaneUpdaterKernel::IInstallOptions& kernelOptions,
                          const RunOptions& options);
}
