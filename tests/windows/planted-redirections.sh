#!/usr/bin/env bash
# Redirections planted in the suite's data folder, as a standard user can plant them under
# C:\ProgramData before an elevated run (Wine runs every program as elevated): a suite
# folder, or the name of a log file, taken by a link to a folder outside. For each row the
# program runs silently once and must create, change and delete nothing outside the suite's
# folders, write its error record naming the planted folder (where a log can be written),
# and end as it would without the plant.
# Wine cannot make links itself: they are made here, and Wine shows a link to a folder as a
# reparse point. Windows renames a planted link itself and makes the folder afresh; Wine
# opens what a link points to even when asked for the link, so the program cannot rename
# the link itself there and, as it must then, leaves it unused: that is what the rows
# expect.
# Usage: planted-redirections.sh BIN_DIR WINE_RUN (WINEPREFIX set)
set -uo pipefail
bin=$1
wine_run=$2
prefix=${WINEPREFIX:?WINEPREFIX must name the Wine prefix}
vendor="$prefix/drive_c/ProgramData/korvane"
data="$vendor/korvane antivirus"
outside=$(mktemp -d)
trap 'rm -rf "$outside" "$vendor"' EXIT
passed=0
failed=0

check() { # condition text...
  local condition=$1
  shift
  if ! eval "$condition"; then
    echo "FAILED: $row: $*"
    row_failed=1
  fi
}

run() { # KORVANE_SIM
  code=0
  KORVANE_SIM="$1" KORVANE_LOG_LEVEL=Info "$wine_run" "$bin/korvaneupdater.exe" --silent >/dev/null 2>&1 || code=$?
  log=$(cat "$data"/Logs/*.txt 2>/dev/null | tr -d '\r')
}

# Everything outside, with sizes and times: a run must leave it as it was.
outside_state() { find "$outside" -printf '%p %y %s %T@\n' | sort; }

begin() { # row name
  row=$1
  row_failed=0
  rm -rf "$vendor" "$outside"/*
  mkdir -p "$data"
}

end() {
  check '[ "$(outside_state)" = "$before" ]' "something outside changed"
  if [ "$row_failed" = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "$log" | tail -n 20; fi
}

not_used_record() { # the folder's names below C:\ProgramData
  local windows='C:\ProgramData' part
  for part in "$@"; do windows+="\\$part"; done
  if ! grep -F "untrusted folder not used. path=\"$windows\"" <<<"$log" | grep -qF "[error]"; then
    echo "FAILED: $row: no error record naming $windows"
    row_failed=1
  fi
}

for folder in Logs Options Crashes; do
  begin "$folder is a link to a folder outside"
  mkdir -p "$outside/$folder"
  echo "kept" >"$outside/$folder/kept"
  ln -s "$outside/$folder" "$data/$folder"
  before=$(outside_state)
  if [ "$folder" = Crashes ]; then
    run "scenario=Install,step_ms=0,crash=1"
    check '[ "$code" = 5 ]' "exit status $code, not the access violation's (5)"
  else
    run "scenario=LatestVersion,step_ms=0,language=de"
    check '[ "$code" = 0 ]' "exit status $code, not 0"
  fi
  check '[ -L "$data/$folder" ]' "the link is gone"
  if [ "$folder" = Logs ]; then
    check '[ -z "$log" ]' "a log was written"
  else
    check '[ -n "$log" ]' "no log in the suite's own Logs"
    not_used_record korvane "korvane antivirus" "$folder"
  fi
  end
done

begin "the suite's folder is a link to a folder outside"
rmdir "$data"
mkdir -p "$outside/suite/Options"
ln -s "$outside/suite" "$data"
before=$(outside_state)
run "scenario=LatestVersion,step_ms=0,language=de"
check '[ "$code" = 0 ]' "exit status $code, not 0"
check '[ -L "$data" ]' "the link is gone"
check '[ -z "$log" ]' "a log was written"
end

begin "a log file's name is taken by a link to a folder outside, and by a folder"
mkdir -p "$data/Logs" "$outside/victim"
echo "kept" >"$outside/victim/kept.txt"
name() { printf '2019.01.01_10.00.%02d.000000_korvaneupdater_pid=99999.txt' "$1"; }
ln -s "$outside/victim" "$data/Logs/$(name 0)"
mkdir "$data/Logs/$(name 1)"
for i in $(seq 2 59); do echo "an earlier run" >"$data/Logs/$(name "$i")"; done
before=$(outside_state)
run "scenario=LatestVersion,step_ms=0"
check '[ "$code" = 0 ]' "exit status $code, not 0"
check '[ -L "$data/Logs/$(name 0)" ]' "the link with a log file's name was deleted"
check '[ -d "$data/Logs/$(name 1)" ]' "the folder with a log file's name was deleted"
check '[ ! -e "$data/Logs/$(name 2)" ]' "the oldest earlier log was kept: the limits were not applied"
end

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
