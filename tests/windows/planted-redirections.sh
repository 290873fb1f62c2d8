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
# The saved language is read only relative to its folder, held: not through Options that
# is a link.
# The run's own log file (--log) is checked as well: a hard link or a folder that is a link
# at its path (also a linked working folder that a relative path names) is not written
# through, and a run whose data folder cannot be used still leaves its outcome there.
# Usage: planted-redirections.sh BIN_DIR WINE_RUN (WINEPREFIX set)
set -uo pipefail
bin=$1
wine_run=$2
prefix=${WINEPREFIX:?WINEPREFIX must name the Wine prefix}
vendor="$prefix/drive_c/ProgramData/korvane"
data="$vendor/korvane antivirus"
deploy="$prefix/drive_c/korvane-deploy" # C:\korvane-deploy, where a deployment tool wants --log
outside=$(mktemp -d)
trap 'rm -rf "$outside" "$vendor" "$deploy"' EXIT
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

run() { # KORVANE_SIM [more arguments]
  run_from "" "$@"
}

run_from() { # WORKING_FOLDER (a Windows path; empty: this one) KORVANE_SIM [more arguments]
  local start=()
  # Wine's start keeps the folder as it is named (a link stays a link) and ends with the
  # program's exit code.
  [ -n "$1" ] && start=(start /wait /d "$1" /unix)
  code=0
  KORVANE_SIM="$2" KORVANE_LOG_LEVEL=${log_level:-Info} "$wine_run" "${start[@]}" "$bin/korvaneupdater.exe" --silent "${@:3}" \
    >/dev/null 2>&1 || code=$?
  log=$(cat "$data"/Logs/*.txt 2>/dev/null | tr -d '\r')
}

# Everything outside, with sizes and times: a run must leave it as it was.
outside_state() { find "$outside" -printf '%p %y %s %T@\n' | sort; }

begin() { # row name
  row=$1
  row_failed=0
  rm -rf "$vendor" "$outside"/* "$deploy"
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

# A file where a folder belongs: Logs holds the program's own files alone and is moved aside
# and made afresh; Options holds other components' files too and is never moved, only
# left unused.
for folder in Logs Options; do
  begin "a file in place of $folder"
  echo "someone's" >"$data/$folder"
  before=$(outside_state)
  run "scenario=LatestVersion,step_ms=0,language=de"
  check '[ "$code" = 0 ]' "exit status $code, not 0"
  if [ "$folder" = Logs ]; then
    check '[ -d "$data/Logs" ] && [ -n "$log" ]' "no log in a Logs made afresh"
    check 'grep -q "^someone.s$" "$data"/Logs.untrusted-*' "the file was not moved aside"
    check 'grep -qF "untrusted folder moved aside. path=\"C:\ProgramData\korvane\korvane antivirus\Logs\"" <<<"$log"' \
      "no record of the move"
  else
    check '[ "$(cat "$data/Options")" = "someone'"'"'s" ]' "the file in place of Options was moved or changed"
    check '[ -z "$(ls -d "$data"/Options.untrusted-* 2>/dev/null)" ]' "Options was moved aside"
    not_used_record korvane "korvane antivirus" Options
  fi
  end
done

# A saved language of someone else's (Russian, 7) through Options that is a link: not
# taken as the person's choice (which would skip the language's detection), since it is
# never read through the link either; the detected language is not saved through it.
begin "a saved language through Options that is a link to a folder outside"
mkdir -p "$outside/Options"
echo 7 >"$outside/Options/lang"
ln -s "$outside/Options" "$data/Options"
before=$(outside_state)
log_level=Debug run "scenario=LatestVersion,step_ms=0"
check '[ "$code" = 0 ]' "exit status $code, not 0"
check '! grep -qF "]: language changed by user. skip language detection" <<<"$log"' \
  "the language through the link was taken as the saved choice"
check 'grep -qF "]: language=" <<<"$log"' "the language was not detected"
not_used_record korvane "korvane antivirus" Options
end

begin "the --log file is a hard link to a file outside"
mkdir -p "$deploy"
echo "kept" >"$outside/victim.txt"
ln "$outside/victim.txt" "$deploy/run.log"
before=$(outside_state)
run "scenario=LatestVersion,step_ms=0" '--log=C:\korvane-deploy\run.log'
check '[ "$code" = 0 ]' "exit status $code, not 0"
check '[ "$(cat "$outside/victim.txt")" = kept ]' "the linked file was written"
check 'grep -qF "cannot open the run'"'"'s log file. path=C:\korvane-deploy\run.log. error=1142" <<<"$log"' \
  "no error record for the hard link"
end

begin "the --log folder is a link to a folder outside"
mkdir -p "$outside/deploy"
ln -s "$outside/deploy" "$deploy"
before=$(outside_state)
run "scenario=LatestVersion,step_ms=0" '--log=C:\korvane-deploy\run.log'
check '[ "$code" = 0 ]' "exit status $code, not 0"
check '[ -z "$(ls -A "$outside/deploy")" ]' "a file was made through the linked folder"
check 'grep -qF "cannot open the run'"'"'s log file. path=C:\korvane-deploy\run.log. error=1921" <<<"$log"' \
  "no error record for the linked folder"
end

begin "a relative --log file in a working folder that is a link to a folder outside"
mkdir -p "$outside/deploy"
ln -s "$outside/deploy" "$deploy"
before=$(outside_state)
run_from 'C:\korvane-deploy' "scenario=LatestVersion,step_ms=0" '--log=run.log'
check '[ "$code" = 0 ]' "exit status $code, not 0"
check '[ -z "$(ls -A "$outside/deploy")" ]' "a file was made through the linked working folder"
check 'grep -qF "cannot open the run'"'"'s log file. path=run.log. error=1921" <<<"$log"' \
  "no error record for the linked working folder"
end

begin "a silent run with --log but no usable data folder"
rmdir "$data"
mkdir -p "$outside/suite" "$deploy"
ln -s "$outside/suite" "$data"
before=$(outside_state)
run "scenario=Update,reboot=1,step_ms=0" '--log=C:\korvane-deploy\run.log'
check '[ "$code" = $((3010 % 256)) ]' "exit status $code, not 3010's low byte"
check '[ -z "$log" ]' "a log was written in the suite's folder"
runlog=$(tr -d '\r' <"$deploy/run.log" 2>/dev/null)
check 'grep -qF "]: exit code=3010" <<<"$runlog"' "the run's log file has no outcome"
check 'grep -qF "untrusted folder not used. path=\"C:\ProgramData\korvane\korvane antivirus" <<<"$runlog"' \
  "the run's log file does not say why there is no log"
log=$runlog
end

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
