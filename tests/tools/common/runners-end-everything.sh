#!/usr/bin/env bash
# Every runner (and start.sh) ends every process it started on a signal, and then ends by that
# signal: Ctrl-C once or twice (SIGINT to its process group, as a terminal sends it), SIGTERM
# or SIGHUP to its PID, SIGTERM to a `timeout` that runs it with its output through `tee` (as
# CI runs it), and a reader of its output that went away. Then the trainer's runner on a port
# in use and with a report that fails, and the shoot-outs' runner with matches played to
# their end (each marked "complete") and with a report that fails.
#
# The runners run from a scratch copy of the project whose programs are stand-ins: cmake and
# the reports do nothing, the team's program waits (it ignores SIGINT with SLOW=1, so that its
# stop takes five seconds), and the server is the stand-in server, which only binds the
# players' port. Each records its PID, so that what is left can be counted.
#
#   runners-end-everything.sh STAND_IN_SERVER   (ports SHOT_TEST_PORT+6 to +8; default 6296)
set -u
root=$(cd "$(dirname "$0")/../../.." && pwd)
stand_in=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
port=$(( ${SHOT_TEST_PORT:-6290} + 6 ))
work=$(mktemp -d "${TMPDIR:-/tmp}/runners-end-everything-XXXXXX")
trap 'rm -rf "$work"' EXIT

copy=$work/project
mkdir -p "$copy/tools/common" "$copy/tools/match" "$copy/tools/shootout" "$copy/tools/shots" \
         "$copy/tools/trainer" "$copy/Configs" "$copy/build" "$work/bin"
for script in common/runner-common.sh match/play-match.sh shootout/play-shootouts.sh \
              shots/shot-test.sh trainer/run-trainer.sh; do
    cp "$root/tools/$script" "$copy/tools/$script"
done
cp "$root/start.sh" "$copy/start.sh"
: > "$copy/build/CMakeCache.txt"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/cmake"
for report in match_report shootout_report shot_report; do
    printf '#!/bin/sh\n[ "${FAILING_REPORT:-}" = %s ] && exit 3\nexit 0\n' "$report" > "$copy/build/$report"
done
printf '#!/bin/sh\nexit 0\n' > "$copy/build/shot_trainer"
echo '-40 0 -2.5 0.3' > "$copy/tools/shots/goalie-shots.txt"
cat > "$copy/build/soccer_team" <<'TEAM'
#!/usr/bin/env bash
echo $$ >> "$PIDS"
exec perl -e '$SIG{TERM} = sub { exit 0 }; $SIG{INT} = $ENV{SLOW} ? "IGNORE" : sub { exit 0 }; sleep 60'
TEAM
# With TRAINER_RUN the server's output and text log show a trainer's run of one cycle; with
# SHOOT_OUTS a match that ends in a shoot-out, at the left goal in the first match and the
# right one in the next, and the server quits a second later.
cat > "$work/server" <<SERVER
#!/usr/bin/env bash
for arg; do [[ \$arg == server::port=* ]] && port=\${arg#*=}; done
echo \$\$ >> "\$PIDS"
seconds=60
if [[ -n "\${TRAINER_RUN:-}" ]]; then
    for n in \$(seq 11); do echo "player (Ours \$n) connected"; done
    echo "offline coach connected"
    printf '1,0\t(referee play_on)\n' > match.rcl
elif [[ -n "\${SHOOT_OUTS:-}" ]]; then
    echo >> "\$SHOOT_OUTS"
    goal=l
    (( \$(wc -l < "\$SHOOT_OUTS") % 2 )) || goal=r
    for team in Left Right; do
        for n in \$(seq 11); do echo "player (\$team \$n) connected"; done
    done
    printf '0,0\t(referee %s)\n' play_on penalty_onfield_\$goal penalty_setup_l penalty_setup_r time_over > match.rcl
    seconds=1
fi
exec "$stand_in" --port "\$port" --max-seconds \$seconds
SERVER
chmod +x "$work/bin/cmake" "$work/server" "$copy"/build/* "$copy"/tools/*/*.sh "$copy/start.sh"
export PATH="$work/bin:$PATH"

source "$root/tests/tools/common/check.sh"

# What a row's runner left: the stand-ins still running, and the players' port if bound.
left_behind()
{
    local pid left=()
    for _ in $(seq 20); do
        left=()
        while read -r pid; do
            kill -0 "$pid" 2> /dev/null && left+=("$pid")
        done < "$PIDS"
        grep -q ":$(printf '%04X' "$port") " /proc/net/udp /proc/net/udp6 2> /dev/null && left+=("port $port")
        (( ${#left[@]} == 0 )) && break
        sleep 0.1
    done
    echo "${left[*]}"
}

# name|runner and its options|processes started before the signal|how it is ended|status
#   int: SIGINT to its group; int-twice: two of them 0.3 s apart; term, hup: to its PID;
#   timeout-tee: SIGTERM to `timeout 600 bash -c 'RUNNER 2>&1 | tee LOG'`;
#   head: its output read by `head -n 1`, which ends after the first line
server="--server $work/server"
rows=(
    "play-match, Ctrl-C twice during a slow stop|tools/match/play-match.sh $server|12|int-twice|130"
    "play-match, SIGTERM to its timeout, output through tee|tools/match/play-match.sh $server|12|timeout-tee|"
    "play-match, SIGHUP|tools/match/play-match.sh $server|12|hup|129"
    "play-match, output reader gone|tools/match/play-match.sh $server|1|head|141"
    "play-shootouts, SIGTERM to its PID|tools/shootout/play-shootouts.sh $server|12|term|143"
    "play-shootouts, SIGHUP|tools/shootout/play-shootouts.sh $server|12|hup|129"
    "shot-test, SIGHUP|tools/shots/shot-test.sh $server|2|hup|129"
    "run-trainer, SIGHUP|tools/trainer/run-trainer.sh $server|12|hup|129"
    "run-trainer, Ctrl-C|tools/trainer/run-trainer.sh $server|12|int|130"
    "start.sh, Ctrl-C|start.sh|11|int|130"
    "start.sh, SIGHUP|start.sh|11|hup|129"
)
for row in "${rows[@]}"; do
    IFS='|' read -r name runner count how expected <<< "$row"
    begun=$SECONDS
    export PIDS=$work/pids-$RANDOM
    : > "$PIDS"
    folder=$work/out-$RANDOM
    read -r -a command <<< "$copy/$runner"
    [[ $runner == start.sh ]] || command+=(--port "$port" --out "$folder")
    [[ $how == int-twice ]] && export SLOW=1
    # Job control puts each run in a process group of its own and leaves SIGINT to it, as a
    # terminal does.
    set -m
    case $how in
        timeout-tee)
            timeout 600 bash -c '"$@" 2>&1 | tee "$0.log" > /dev/null' "$folder" "${command[@]}" & ;;
        head)
            bash -o pipefail -c '"$@" 2> "$0.log" | head -n 1 > /dev/null' "$folder" "${command[@]}" & ;;
        *)
            "${command[@]}" > "$folder.log" 2>&1 & ;;
    esac
    job=$!
    set +m
    unset SLOW
    for _ in $(seq 300); do
        (( $(wc -l < "$PIDS") >= count )) && break
        kill -0 "$job" 2> /dev/null || break
        sleep 0.1
    done
    sent=$SECONDS
    case $how in
        int) kill -INT -- "-$job" ;;
        int-twice) kill -INT -- "-$job"; sleep 0.3; kill -INT -- "-$job" ;;
        term|timeout-tee) kill -TERM "$job" ;;
        hup) kill -HUP "$job" ;;
    esac
    wait "$job" 2> /dev/null
    status=$?
    took=$((SECONDS - sent))
    echo "($name: $((SECONDS - begun)) s in all)"
    left=$(left_behind)
    [[ -z "$expected" ]] || check "$name: status $expected" $(( status == expected )) "status $status"
    check "$name: ended within 30 s" $(( took <= 30 )) "$took s"
    check "$name: nothing left" "$( [[ -z $left ]] && echo 1 || echo 0 )" "still running: $left"
    # Whatever a failed row left is ended here, so that the next row has its ports.
    [[ -z $left ]] || xargs kill -KILL < "$PIDS" 2> /dev/null
done

# The trainer's runner fails naming the port in use, and fails when the report does.
"$stand_in" --port $((port + 1)) --max-seconds 30 > /dev/null &
holder=$!
for _ in $(seq 50); do
    grep -q ":$(printf '%04X' $((port + 1))) " /proc/net/udp 2> /dev/null && break
    sleep 0.1
done
export PIDS=$work/pids-in-use
: > "$PIDS"
"$copy/tools/trainer/run-trainer.sh" $server --port "$port" --out "$work/in-use" > /dev/null 2> "$work/in-use.err"
status=$?
first=$(head -n 1 "$work/in-use.err")
check "run-trainer, port in use: status 1" $(( status == 1 )) "status $status"
check "run-trainer, port in use: named" "$( [[ $first == *"UDP port $((port + 1)) is in use"* ]] && echo 1 || echo 0 )" "'$first'"
check "run-trainer, port in use: nothing started" $(( $(wc -l < "$PIDS") == 0 )) "$(cat "$PIDS")"
kill "$holder" 2> /dev/null
wait "$holder" 2> /dev/null

export PIDS=$work/pids-report
: > "$PIDS"
TRAINER_RUN=1 FAILING_REPORT=match_report "$copy/tools/trainer/run-trainer.sh" $server --port "$port" --cycles 1 \
    --out "$work/report" > /dev/null 2> "$work/report.err"
status=$?
check "run-trainer, report fails: status 1" $(( status == 1 )) "status $status"
check "run-trainer, report fails: said" "$(grep -q 'the match report failed (status 3)' "$work/report.err" && echo 1 || echo 0)" \
    "$(cat "$work/report.err")"
left=$(left_behind)
check "run-trainer, report fails: nothing left" "$( [[ -z $left ]] && echo 1 || echo 0 )" "still running: $left"

# The shoot-outs' runner marks each match that ended normally, and fails when its report does.
for failing in "" shootout_report; do
    export PIDS=$work/pids-shoot-outs-$failing SHOOT_OUTS=$work/shoot-outs-$failing
    : > "$PIDS"
    folder=$work/shoot-outs-out-$failing
    FAILING_REPORT=$failing "$copy/tools/shootout/play-shootouts.sh" $server --port "$port" --out "$folder" \
        > "$folder.log" 2> "$folder.err"
    status=$?
    unset SHOOT_OUTS
    name="play-shootouts, two shoot-outs${failing:+, the report failing}"
    if [[ -z $failing ]]; then
        check "$name: status 0" $(( status == 0 )) "status $status: $(cat "$folder.err")"
    else
        check "$name: status 1" $(( status == 1 )) "status $status"
        check "$name: said" "$(grep -q 'the shoot-out report failed (status 3)' "$folder.err" && echo 1 || echo 0)" \
            "$(cat "$folder.err")"
    fi
    check "$name: both marked complete" \
        "$( [[ -e $folder/match-1/complete && -e $folder/match-2/complete && ! -e $folder/match-3 ]] && echo 1 || echo 0)" \
        "$(ls "$folder" "$folder"/match-*)"
    left=$(left_behind)
    check "$name: nothing left" "$( [[ -z $left ]] && echo 1 || echo 0 )" "still running: $left"
done

(( failures == 0 )) || { echo "outputs kept in $work"; trap - EXIT; }
exit $(( failures > 0 ))
