# Installs or updates Korvane Antivirus with the updater's unattended run. The updater never
# restarts the computer: 3010 is a success with a restart pending, which the package
# manager reports; every other code is a failure, named below, with the run's log.
$ErrorActionPreference = 'Stop'

$log = Join-Path $env:TEMP "korvaneupdater.$env:ChocolateyPackageVersion.log"
$failures = @{
  1602 = 'cancelled'
  1603 = 'failed'
  1618 = 'another installation is in progress: try again later'
  350  = 'nothing done: the computer must restart first, then try again'
  112  = 'not enough disk space'
}

$packageArgs = @{
  packageName    = $env:ChocolateyPackageName
  fileType       = 'exe'
  # Placeholders: the published file's address and its SHA-256.
  url64bit       = 'https://<DOWNLOAD-HOST>/korvaneupdater.exe'
  checksum64     = '0000000000000000000000000000000000000000000000000000000000000000'
  checksumType64 = 'sha256'
  silentArgs     = "--silent `"--log=$log`""
  validExitCodes = @(0, 3010)
}

try {
  Install-ChocolateyPackage @packageArgs
} catch {
  $code = [int]$env:ChocolateyExitCode
  if ($failures.ContainsKey($code)) {
    throw "Korvane Antivirus updater: $($failures[$code]) (exit code $code; log: $log)"
  }
  throw
}
