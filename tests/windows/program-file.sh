#!/usr/bin/env bash
# The program's PE file as Windows reads it (Wine shows neither of these):
#   - a program of the Windows subsystem, so that no console opens beside its window.
# Usage: program-file.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1
program=$2
headers=$("$objdump" -p "$program")
status=0

subsystem=$(awk '$1 == "Subsystem" { print $2; exit }' <<<"$headers")
if [ "$subsystem" != 00000002 ]; then
  echo "FAILED: subsystem $subsystem, not the Windows GUI subsystem (00000002)"
  status=1
fi
exit "$status"
