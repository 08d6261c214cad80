#!/usr/bin/env bash
# The match runner finds a team command's players by their session, also when the start
# script put them in the background and exited at once, and tells them (they hold a UDP
# socket) from the scripts and waits around them (they hold none).
set -u
root=$(cd "$(dirname "$0")/../../.." && pwd)
usage() { :; }
source "$root/tools/common/runner-common.sh" || exit 1

failures=0
check()   # what expected actual
{
    if [[ "$2" == "$3" ]]; then
        echo "ok: $1"
    else
        echo "FAILED: $1: expected '$2', got '$3'"
        failures=$((failures + 1))
    fi
}

# A stand-in player: a UDP socket (bash opens one for /dev/udp) held by a waiting process.
player='exec 3<> /dev/udp/127.0.0.1/9; exec sleep 30'
leaders=()
for kind in exits stays; do
    script="bash -c '$player' & bash -c '$player' & sleep 30 &"
    [[ $kind == stays ]] && script+=" wait"
    setsid bash -c "$script" < /dev/null > /dev/null 2>&1 &
    leader=$!
    leaders+=("$leader")
    # Both players have their socket within a few seconds.
    found=""
    for _ in $(seq 50); do
        found=$(command_processes "$leader" | wc -l)
        (( found == 2 )) && break
        sleep 0.1
    done
    check "start script that $kind: its two players" 2 "$found"
    members=$(session_processes "$leader" | sort -u | wc -l)
    expected=3
    [[ $kind == stays ]] && expected=4
    check "start script that $kind: its session's processes" "$expected" "$members"
done

# Ending every process of both sessions.
all=()
for leader in "${leaders[@]}"; do
    all+=($(session_processes "$leader"))
done
stop_processes "${all[@]}"
left=0
for leader in "${leaders[@]}"; do
    left=$((left + $(session_processes "$leader" | wc -l)))
done
check "all ended" 0 "$left"
wait 2> /dev/null
exit $(( failures > 0 ))
