#!/usr/bin/env bash
# The goalkeeper's shot test on the real simulation server: the server in coach mode with
# its referee, one goalkeeper of ours on the left (or none) and a trainer (build/shot_trainer)
# that shoots a list of shots at our goal, each after an opponents' free kick in which the
# ball lies still while the keeper positions itself (before the first one, and after each goal
# or ball out of play, the trainer puts the keeper in front of its goal). Then it prints the
# report (build/shot_report): outcomes per distance, where the keeper stood at each shot,
# refused catch commands, and with --baseline the save rate on the shots that went in without
# a keeper. Everything started here is ended by its PID: at the end, on failure, and on Ctrl-C,
# SIGTERM, SIGHUP or a closed output pipe, after which the runner ends by that signal.
# A keeper that ends before the last shot fails the run (the shots after it would be counted
# against an empty goal).
#
#   tools/shots/shot-test.sh [options]

set -u

usage()
{
    cat <<USAGE
Usage: $0 [options]
  --port PORT        players' port; the trainer's is PORT+1 (default 6000; PORT+2 is kept
                     free as well)
  --shots FILE       the shots, one a line "X Y VX VY" (default tools/shots/goalie-shots.txt)
  --keeper-dir DIR   a checkout of this project whose build/soccer_team --goalie keeps our
                     goal, run from DIR (its Configs/); default this project, built first
  --keeper-command CMD
                     any command that starts a goalkeeper instead (another team's keeper,
                     to measure it under the same test), run by bash in the output folder
                     with TEAM_NAME, SERVER_HOST and PLAYER_PORT in its environment; it must
                     connect one goalkeeper to that port under that team name (our side);
                     every process of its session is ended at the end
  --no-keeper        no goalkeeper: finds the shots that go in by themselves
  --bisector         the trainer puts the keeper on the goal's bisector at each shot
  --still STEPS      steps the ball lies still in the free kick before each shot, 1-99
                     (default 15; the server drops a free kick's ball after 100)
  --baseline DIR     a no-keeper run's output folder: the report adds the save rate
  --team NAME        our team's name (default Ours)
  --out DIR          output folder, new or empty (default build/shots/TIME-PORT)
  --server PATH      the server (else \$RCSSSERVER, else ../shared/rcssserver/rcssserver
                     from the project's root)
  --programs DIR     take shot_trainer and shot_report from DIR, built already, instead of
                     building them in build/
  --help             show this text
The exit status is 0 when every shot was shot, the keeper (if any) kept running to the
last and the server answered no trainer command with an error. A run of the 60 default
shots takes about 3 minutes; each shot takes at most --still + 45 steps of 100 ms, so 60
take at most about 7 minutes (said at the start).
USAGE
}

root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/common/runner-common.sh" || exit 1
port=6000
shots=$root/tools/shots/goalie-shots.txt
keeper_dir=$root
keeper_command=""
keeper=1
bisector=0
baseline=""
still=15
team=Ours
out=""
server=""
programs=""
while (( $# > 0 )); do
    case "$1" in
        --help) usage; exit 0 ;;
        --no-keeper) keeper=0; shift; continue ;;
        --bisector) bisector=1; shift; continue ;;
        --port|--shots|--keeper-dir|--keeper-command|--baseline|--still|--team|--out|--server|--programs) ;;
        *) bad_usage "unknown option '$1'" ;;
    esac
    (( $# >= 2 )) || bad_usage "missing value after $1"
    case "$1" in
        --shots)
            [[ -f "$2" ]] || bad_usage "no shot file '$2'"
            shots=$(cd "$(dirname "$2")" && pwd)/$(basename "$2") ;;
        --keeper-dir)
            [[ -d "$2/Configs" ]] || bad_usage "no Configs/ folder in '$2'"
            keeper_dir=$(cd "$2" && pwd) ;;
        --keeper-command)
            [[ -n "$2" ]] || bad_usage "empty keeper command"
            keeper_command=$2 ;;
        --baseline)
            [[ -f "$2/shots.txt" && -f "$2/match.rcg" ]] || bad_usage "'$2' is not a shot test's output folder"
            baseline=$(cd "$2" && pwd) ;;
        --still)
            [[ "$2" =~ ^[0-9]{1,2}$ ]] && (( 10#$2 >= 1 )) || bad_usage "bad number of still steps '$2' (1-99)"
            still=$((10#$2)) ;;
        --port|--team|--out|--server)
            take_shared_option "$1" "$2" ;;
        --programs)
            [[ -x "$2/shot_trainer" && -x "$2/shot_report" ]] || bad_usage "no shot_trainer and shot_report in '$2'"
            programs=$(cd "$2" && pwd) ;;
    esac
    shift 2
done
(( keeper || ! bisector )) || bad_usage "--bisector needs a keeper"
(( keeper || ! ${#keeper_command} )) || bad_usage "--keeper-command and --no-keeper exclude each other"

find_server
make_out_folder "$root/build/shots/$(date +%Y%m%d-%H%M%S)-$port"

if [[ -z "$programs" ]]; then
    echo "Bringing the trainer and the report in $root/build up to date ..."
    targets=(shot_trainer shot_report)
    [[ "$keeper_dir" == "$root" && -z "$keeper_command" ]] && (( keeper )) && targets+=(soccer_team)
    build_ours "${targets[@]}"
    programs=$root/build
fi
program=$keeper_dir/build/soccer_team
(( ! keeper )) || [[ -n "$keeper_command" || -x "$program" ]] || fail "no team program '$program': build that checkout first"

# The shot list is checked before anything starts (in the user's file, so that a bad line
# is named there), and kept with the run for the report.
"$programs/shot_trainer" --check --shots "$shots" || fail "bad shot file '$shots'"
cp "$shots" "$out/shots.txt" || fail "cannot copy '$shots'"
shot_count=$(grep -c -v -E '^[[:space:]]*(#|$)' "$out/shots.txt")
mode="keeper"
(( keeper )) || mode="no-keeper"
(( bisector )) && mode="bisector"
{
    echo "mode $mode"
    if [[ -n "$keeper_command" ]]; then
        echo "keeper_command $keeper_command"
    else
        echo "keeper_dir $keeper_dir"
    fi
    echo "shots $shots"
    echo "still $still"
} > "$out/run"

# ---------------------------------------------------------------------------------------
# Processes: each one started is ended by its PID.

server_pid=""
pids=()
end_started_on_exit

require_free_ports

# Coach mode keeps the referee (goals, catches, outs) but starts no kick-off; the halves are
# long enough for any shot list.
(cd "$out" && exec setsid "$server" server::port=$port server::coach_port=$((port + 1)) \
    server::olcoach_port=$((port + 2)) server::coach=true server::coach_w_referee=true \
    server::synch_mode=false server::half_time=9999 \
    server::game_log_fixed=true server::game_log_fixed_name=match \
    server::text_log_fixed=true server::text_log_fixed_name=match > server.out 2> server.err) &
server_pid=$!
record_start "$server_pid"
wait_for_udp_port "$port" "$server_pid" || fail "the server did not start (see $out/server.err)"
echo "Server in coach mode on ports $port-$((port + 2)), output in $out"

if (( keeper )) && [[ -n "$keeper_command" ]]; then
    # A session of its own: its processes are found by it, also those a start script left
    # in the background.
    (cd "$out" && TEAM_NAME=$team SERVER_HOST=127.0.0.1 PLAYER_PORT=$port \
        exec setsid bash -c "$keeper_command" > "$out/keeper.out" 2> "$out/keeper.err") &
    add_session "$!"
elif (( keeper )); then
    (cd "$keeper_dir" && exec setsid "$program" --goalie --team "$team" --host 127.0.0.1 \
        --player-port "$port" > "$out/keeper.out" 2> "$out/keeper.err") &
    record_start "$!"
    pids+=("$!")
fi
# The keeper's processes: our program, or those of the command's session that hold a UDP
# socket once it has connected.
keepers=()
if (( keeper )); then
    deadline=$((SECONDS + 30))
    while (( SECONDS < deadline )); do
        grep -q "player ($team 1) connected" "$out/server.out" 2> /dev/null && break
        (( ${#pids[@]} == 0 )) || is_alive "${pids[0]}" || break
        sleep 0.1
    done
    grep -q "player ($team 1) connected" "$out/server.out" || fail "the keeper did not connect (see $out)"
    if [[ -n "$keeper_command" ]]; then
        for pid in $(command_processes "${sessions[0]}"); do
            record_start "$pid"
            keepers+=("$pid")
        done
    else
        keepers=("${pids[0]}")
    fi
fi

# How the keeper ended, into `keeper_end`; false while one of its processes runs.
keeper_end=""
keeper_ended()
{
    (( ${#keepers[@]} > 0 )) || return 1
    local pid
    for pid in "${keepers[@]}"; do
        is_alive "$pid" && return 1
    done
    if [[ -n "$keeper_command" ]]; then
        keeper_end="its status unknown"
    else
        take_status "${keepers[0]}"
        keeper_end=$ended
    fi
}

trainer_args=(--port $((port + 1)) --shots "$out/shots.txt" --team "$team" --still "$still")
# A keeper that connected late stands where it connected: the server forbids its own move
# in the free kicks, so the trainer puts it in front of its goal before the first shot; and
# after a goal or a ball out of play, whose restart moved it.
(( keeper )) && trainer_args+=(--place-keeper)
(( bisector )) && trainer_args+=(--bisector)
(cd "$out" && exec setsid "$programs/shot_trainer" "${trainer_args[@]}" > shots.log 2> trainer.err) &
trainer_pid=$!
record_start "$trainer_pid"
pids+=("$trainer_pid")
# Each shot takes at most the still steps, 40 of flight and a few after the call, 100 ms each.
shot_seconds=$(( (still + 45 + 9) / 10 ))
echo "Trainer started ($mode): $shot_count shots, at most about $(( shot_count * shot_seconds / 60 + 1 )) minutes"

# A generous bound: twice the most a shot takes. Bash's own notice of a child killed by a
# signal ("line N: PID Killed ...") would come on standard error from within the loop; the
# runner names such an end itself, in one line.
status=0
limit=$(( shot_count * shot_seconds * 2 + 60 ))
started=$SECONDS
while is_alive "$trainer_pid"; do
    keeper_ended && break
    if (( SECONDS - started > limit )); then
        status=1
        break
    fi
    sleep 0.5
done 2> /dev/null
(( status == 0 )) || echo "$0: the trainer did not finish within $limit s" >&2
# A keeper that ended before the trainer did left it shooting at an empty goal.
if (( status == 0 )) && keeper_ended; then
    echo "$0: the keeper ended during the shots ($keeper_end; see $out/keeper.err); no report" >&2
    exit 1
fi
if (( status == 0 )); then
    wait "$trainer_pid"
    trainer_status=$?
    if (( trainer_status != 0 )); then
        echo "$0: the trainer failed (status $trainer_status; see $out/trainer.err)" >&2
        status=1
    fi
fi
stop_started

report_args=("$out")
[[ -n "$baseline" ]] && report_args+=(--baseline "$baseline")
"$programs/shot_report" "${report_args[@]}" | tee "$out/report.txt"
(( PIPESTATUS[0] == 0 )) || status=1
exit $status
