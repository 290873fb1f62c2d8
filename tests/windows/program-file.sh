#!/usr/bin/env bash
# The program's PE file as Windows reads it (Wine shows none of these):
#   - a program of the Windows subsystem, so that no console opens beside its window;
#   - a resource section (the manifest, version information and icon, read back under Wine
#     by the Windows tests);
#   - no console control handler (SetConsoleCtrlHandler) in its import table: no console's
#     Ctrl+C or close reaches a run;
#   - an import table of the system's known libraries only (KnownDLLs), which Windows loads
#     from System32 whatever lies beside the program: the program starts in a download
#     folder, and the libraries its import table names are loaded before it can restrict
#     the search order. Any other library is loaded later, after that.
# Usage: program-file.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1
program=$2
headers=$("$objdump" -p "$program") || { echo "FAILED: $objdump cannot read $program"; exit 1; }
status=0

subsystem=$(awk '$1 == "Subsystem" { print $2; exit }' <<<"$headers")
if [ "$subsystem" != 00000002 ]; then
  echo "FAILED: subsystem $subsystem, not the Windows GUI subsystem (00000002)"
  status=1
fi
if ! grep -q 'Resource Directory \[\.rsrc\]' <<<"$headers"; then
  echo "FAILED: no resource section"
  status=1
fi
if grep -qw SetConsoleCtrlHandler <<<"$headers"; then
  echo "FAILED: the import table names SetConsoleCtrlHandler: a console's Ctrl+C or close would reach a run"
  status=1
fi
known=" advapi32.dll combase.dll comdlg32.dll gdi32.dll imagehlp.dll imm32.dll kernel32.dll msvcrt.dll
  normaliz.dll nsi.dll ole32.dll oleaut32.dll psapi.dll rpcrt4.dll sechost.dll setupapi.dll shcore.dll
  shell32.dll shlwapi.dll user32.dll wldap32.dll ws2_32.dll "
known=" $(echo $known) "
imports=$(awk '/DLL Name:/ { print tolower($3) }' <<<"$headers" | sort -u)
if [ -z "$imports" ]; then
  echo "FAILED: no import table read"
  status=1
fi
for library in $imports; do
  if [[ $known != *" $library "* ]]; then
    echo "FAILED: the import table names $library, which is not one of the system's known libraries"
    status=1
  fi
done
exit "$status"
