/*
 * Fills the kernel's install options for an unattended run from the switches, falling back to
 * defaults.
 */
#include "app/UnattendedOptions.h"

#include "common/Special.h"
#include "platform/SpecialFolder.h"

namespace KorvaneUpdater
{
boost::filesystem::path UnattendedInstallDirectory(const RunOptions& options)
{
    if (options.installDirectory)
        return *options.installDirectory;
    return PathHelper::Special::FolderPath(Platform::kCsidlProgramFiles) / "korvane" / "korvane antivirus";
}

void SetUnattendedOptions(KorvaneUpdaterKernel::IDirector& director, KorvaneUpdaterKernel::IInstallOptions& kernelOptions,
                          const RunOptions& options)
{
    // Only ever sets the compatible install on; without incompatibles the kernel's own setting
    // stays.
    if (director.IncompatiblesDetected())
        kernelOptions.SetCompatibleInstall(true);
    kernelOptions.SetInstallDirectory(UnattendedInstallDirectory(options));
    kernelOptions.SetCreateDesktopShortcut(options.desktopShortcut);
}
}
