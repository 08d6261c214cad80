#!/usr/bin/env bash
# The runners' stop_processes sends each of its signals (SIGINT, SIGTERM, SIGKILL) only to a
# PID that still has the start time it had at the call: a process that ended while the
# runner waited may have left its PID to another process, which must not be signalled.
# The process table, kill and the waits are stand-ins, so the rows run without processes.
set -u
root=$(cd "$(dirname "$0")/../../.." && pwd)
usage() { :; }
source "$root/tools/common/runner-common.sh" || exit 1

# Stand-ins: PID 11 is the same process throughout; PID 22 shows the start times of the
# row's `phases` (at the call and SIGINT, at SIGTERM, at SIGKILL; "Z" a zombie, "-" gone).
phase=0
phases=()
sent=()
read_stat()
{
    local since=100
    [[ $1 == 22 ]] && since=${phases[phase]}
    [[ $since == - ]] && return 1
    local state=S
    [[ $since == Z ]] && { state=Z; since=100; }
    stat_fields=("$state" 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 "$since")
}
kill() { sent+=("$2$1"); }   # kill -SIGNAL PID
wait_ended() { phase=$((phase + 1)); return 1; }

failures=0
rows=(
    "same process throughout|100 100 100|22-INT 22-TERM 22-KILL"
    "PID given to another before SIGTERM|100 555 555|22-INT"
    "PID given to another before SIGKILL|100 100 555|22-INT 22-TERM"
    "ended before SIGKILL|100 100 Z|22-INT 22-TERM"
    "gone at the call|- 100 100|"
)
for row in "${rows[@]}"; do
    IFS='|' read -r name times expected <<< "$row"
    read -r -a phases <<< "$times"
    phase=0
    sent=()
    stop_processes 11 22
    mine=()
    for signal in "${sent[@]}"; do
        [[ $signal == 22-* ]] && mine+=("$signal")
    done
    others="${sent[*]}"
    if [[ "${mine[*]}" != "$expected" ]]; then
        echo "FAILED: $name: PID 22 expected '$expected', got '${mine[*]}'"
        failures=$((failures + 1))
    elif [[ "$others" != *"11-INT"*"11-TERM"*"11-KILL"* ]]; then
        echo "FAILED: $name: PID 11 expected INT, TERM and KILL, got '$others'"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
done
exit $(( failures > 0 ))
