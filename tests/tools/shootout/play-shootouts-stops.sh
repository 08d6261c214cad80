#!/usr/bin/env bash
# play-shootouts.sh stops at once: on Ctrl-C (SIGINT to its process group, as a terminal
# sends it) with status 130 and every process it started gone, and on a failed match with
# that match's own error line; neither match's folder is marked "complete". The server is the stand-in (it only binds the players' port),
# the teams are commands that wait, and cmake is a stand-in, so nothing is built.
#
#   play-shootouts-stops.sh STAND_IN_SERVER   (ports SHOT_TEST_PORT+6 to +8; default 6296)
set -u
root=$(cd "$(dirname "$0")/../../.." && pwd)
stand_in=$1
port=$(( ${SHOT_TEST_PORT:-6290} + 6 ))
work=$(mktemp -d "${TMPDIR:-/tmp}/play-shootouts-stops-XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/cmake"
# The server: with QUIT_AFTER_LOG it writes a text log and quits after a second.
cat > "$work/server" <<SERVER
#!/usr/bin/env bash
for arg; do [[ \$arg == server::port=* ]] && port=\${arg#*=}; done
echo \$\$ >> "$work/pids"
if [[ -n "\${QUIT_AFTER_LOG:-}" ]]; then
    echo '0,0	(referee before_kick_off)' > match.rcl
    exec "$stand_in" --port "\$port" --max-seconds 1
fi
exec "$stand_in" --port "\$port" --max-seconds 60
SERVER
chmod +x "$work/bin/cmake" "$work/server"
export PATH="$work/bin:$PATH"
team="echo \$\$ >> $work/pids; exec sleep 60"
runner=("$root/tools/shootout/play-shootouts.sh" --port "$port" --matches 2 --server "$work/server"
        --left-command "$team" --right-command "$team")

source "$root/tests/tools/common/check.sh"

# Ctrl-C once the first match waits for its teams: job control puts the runner in a process
# group of its own and leaves SIGINT to it, as a terminal does.
set -m
"${runner[@]}" --out "$work/interrupted" > "$work/interrupted.out" 2>&1 &
job=$!
set +m
for _ in $(seq 200); do
    (( $(cat "$work/pids" 2> /dev/null | wc -l) >= 2 )) && break
    sleep 0.1
done
kill -INT -- "-$job"
sent=$SECONDS
wait "$job"
status=$?
took=$((SECONDS - sent))
check "Ctrl-C: status 130" $(( status == 130 )) "status $status"
check "Ctrl-C: ended within 10 s" $(( took <= 10 )) "$took s"
check "Ctrl-C: no second match" "$( [[ -e $work/interrupted/match-2.txt ]] && echo 0 || echo 1 )" "a match-2.txt"
check "Ctrl-C: the match not marked complete" "$( [[ -e $work/interrupted/match-1/complete ]] && echo 0 || echo 1 )" \
    "match-1/complete"
left=()
while read -r pid; do
    kill -0 "$pid" 2> /dev/null && left+=("$pid")
done < "$work/pids"
check "Ctrl-C: the server and both teams' commands ended" $(( ${#left[@]} == 0 )) "still running: ${left[*]}"

# A failed match stops the runner with its own line: one refused before anything starts,
# and one that left a text log.
rows=(
    "bad server parameter|--server-param nonsense|bad server parameter 'nonsense'"
    "server gone before the teams connected|QUIT_AFTER_LOG|a team failed to connect"
)
for row in "${rows[@]}"; do
    IFS='|' read -r name given expected <<< "$row"
    folder=$work/${name// /-}
    if [[ $given == QUIT_AFTER_LOG ]]; then
        QUIT_AFTER_LOG=1 "${runner[@]}" --out "$folder" > "$folder.out" 2> "$folder.err"
    else
        # shellcheck disable=SC2086
        "${runner[@]}" $given --out "$folder" > "$folder.out" 2> "$folder.err"
    fi
    status=$?
    first=$(head -n 1 "$folder.err")
    check "$name: status 1" $(( status == 1 )) "status $status"
    check "$name: its line" "$( [[ $first == *"$expected"* ]] && echo 1 || echo 0 )" "'$first'"
    check "$name: one line on standard error" $(( $(wc -l < "$folder.err") == 1 )) "$(cat "$folder.err")"
    check "$name: no second match" "$( [[ -e $folder/match-2.txt ]] && echo 0 || echo 1 )" "a match-2.txt"
    check "$name: not marked complete" "$( [[ -e $folder/match-1/complete ]] && echo 0 || echo 1 )" "match-1/complete"
done
(( failures == 0 )) || { echo "outputs kept in $work"; trap - EXIT; }
exit $(( failures > 0 ))
