#!/usr/bin/env bash
# The runners' stop_processes sends each of its signals (SIGINT, SIGTERM, SIGKILL) once, and
# only to a PID that still has the start time recorded at its launch (else the one it had at
# the call): a process that ended early may have left its PID to another process, which must
# not be signalled.
# The process table, kill and the waits are stand-ins, so the rows run without processes.
set -u
root=$(cd "$(dirname "$0")/../../.." && pwd)
usage() { :; }
source "$root/tools/common/runner-common.sh" || exit 1

# Stand-ins: PID 11 is the same process throughout; PID 22 shows the start times of the
# row's `phases` (at the call and SIGINT, at SIGTERM, at SIGKILL; "Z" a zombie, "-" gone).
# A row may name PID 22 more than once in the call, and record its start time at launch.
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
    # name|phases|signals PID 22 gets|PIDs of the call|start time recorded at launch
    "same process throughout|100 100 100|22-INT 22-TERM 22-KILL|11 22|"
    "PID given to another before SIGTERM|100 555 555|22-INT|11 22|"
    "PID given to another before SIGKILL|100 100 555|22-INT 22-TERM|11 22|"
    "ended before SIGKILL|100 100 Z|22-INT 22-TERM|11 22|"
    "gone at the call|- 100 100||11 22|"
    "named twice (a session's member and a descendant of its leader)|100 100 100|22-INT 22-TERM 22-KILL|11 22 22|"
    "PID given to another before the call|555 555 555||11 22|100"
    "recorded at launch, same process throughout|100 100 100|22-INT 22-TERM 22-KILL|11 22|100"
)
for row in "${rows[@]}"; do
    IFS='|' read -r name times expected call recorded <<< "$row"
    read -r -a phases <<< "$times"
    phase=0
    sent=()
    started_at=()
    [[ -z "$recorded" ]] || started_at[22]=$recorded
    # shellcheck disable=SC2086
    stop_processes $call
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
