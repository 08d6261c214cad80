#!/usr/bin/env bash
# shot-test.sh on the real server fails, in one line, when its keeper ends before the last
# shot, instead of counting the shots after it against an empty goal. The keeper is a
# command that connects as our goalkeeper and ends three seconds later. Skipped (77) without
# the server ($RCSSSERVER, else ../shared/rcssserver beside the project).
#
#   keeper-ends.sh PROGRAMS_DIR   (shot_trainer and shot_report; ports SHOT_TEST_PORT+6 to +8)
set -u
root=$(cd "$(dirname "$0")/../../.." && pwd)
server=${RCSSSERVER:-$root/../shared/rcssserver/rcssserver}
[[ -x "$server" ]] || { echo "skipped: no server at $server"; exit 77; }
port=$(( ${SHOT_TEST_PORT:-6290} + 6 ))
work=$(mktemp -d "${TMPDIR:-/tmp}/keeper-ends-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Three shots of about 6 s each.
printf -- '-40 0 -2.5 0.3\n-40 0 -2.5 0.3\n-40 0 -2.5 0.3\n' > "$work/shots.txt"
keeper='exec 3<> /dev/udp/127.0.0.1/$PLAYER_PORT
printf "(init %s (version 13) (goalie))" "$TEAM_NAME" >&3
sleep 3'
started=$SECONDS
"$root/tools/shots/shot-test.sh" --port "$port" --still 5 --shots "$work/shots.txt" --out "$work/run" \
    --programs "$1" --server "$server" --keeper-command "$keeper" > "$work/out" 2> "$work/err"
status=$?
took=$((SECONDS - started))
first=$(head -n 1 "$work/err")
if (( status == 1 )) && [[ $first == *"the keeper ended during the shots"* ]] && (( $(wc -l < "$work/err") == 1 )); then
    echo "ok: status 1 after $took s: $first"
    exit 0
fi
echo "FAILED: status $status after $took s; standard error:"
cat "$work/err"
echo "outputs kept in $work"
trap - EXIT
exit 1
