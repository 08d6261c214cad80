#!/usr/bin/env bash
# Runs the trainer on the real simulation server: the server in coach mode
# ("server::coach=true": no referee, the trainer sets the play modes), our team and a
# trainer (our program with "--coach" and IsTrainer = True), for a number of cycles. Then it
# prints the match report, whose trainer part lists the placements and play-mode changes the
# trainer made, and checks that the server answered none of the trainer's commands with an
# error. Everything started here is ended by its PID: at the end, on failure, and on Ctrl-C,
# SIGTERM, SIGHUP or a closed output pipe, after which the runner ends by that signal.
# A process of ours (a player, the coach or the trainer) or the server that ends before the
# cycles have run fails the run, named.
#
#   tools/trainer/run-trainer.sh [options]

set -u

usage()
{
    cat <<USAGE
Usage: $0 [options]
  --port PORT      players' port; the trainer's is PORT+1, the online coach's PORT+2
                   (default 6000)
  --cycles N       cycles to run once the trainer has connected (default 450: the scenario
                   restores the players at cycles 200 and 400)
  --team NAME      our team's name, which the trainer's scenario moves (default Ours)
  --out DIR        output folder, new or empty (default build/trainer/TIME-PORT)
  --server PATH    the server (else \$RCSSSERVER, else ../shared/rcssserver/rcssserver
                   from the project's root)
  --help           show this text
The exit status is 0 when the trainer ran its cycles with every process still running, the
server answered none of its commands with an error and the report could be made. Ctrl-C,
SIGTERM or SIGHUP ends every process started, and the runner then ends by that signal.
USAGE
}

root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/common/runner-common.sh" || exit 1
port=6000
cycles=450
team=Ours
out=""
server=""
while (( $# > 0 )); do
    case "$1" in
        --help) usage; exit 0 ;;
        --port|--cycles|--team|--out|--server) ;;
        *) bad_usage "unknown option '$1'" ;;
    esac
    (( $# >= 2 )) || bad_usage "missing value after $1"
    case "$1" in
        --cycles)
            [[ "$2" =~ ^[0-9]{1,6}$ ]] && (( 10#$2 >= 1 )) || bad_usage "bad number of cycles '$2'"
            cycles=$((10#$2)) ;;
        --port|--team|--out|--server)
            take_shared_option "$1" "$2" ;;
    esac
    shift 2
done

find_server
make_out_folder "$root/build/trainer/$(date +%Y%m%d-%H%M%S)-$port"

echo "Bringing the team and the report in $root/build up to date ..."
build_ours
program=$root/build/soccer_team

# ---------------------------------------------------------------------------------------
# Processes: each one started is ended by its PID.

server_pid=""
pids=()
declare -A proc_name proc_role

end_started_on_exit

start_process()   # folder name role args...
{
    local folder=$1 pname=$2 role=$3
    shift 3
    (cd "$folder" && exec setsid "$program" "$@" > "$out/$pname.out" 2> "$out/$pname.err") &
    record_start "$!"
    pids+=("$!")
    proc_name[$!]=$pname
    proc_role[$!]=$role
}

# The first process found ended (the server, else one of ours), into `gone`: its name, how it
# ended and where its output is; false while all run.
gone=""
find_ended()
{
    local pid
    for pid in "$server_pid" "${pids[@]}"; do
        is_alive "$pid" && continue
        take_status "$pid"
        if [[ $pid == "$server_pid" ]]; then
            gone="the server ended ($ended; see $out/server.err)"
        else
            gone="${proc_name[$pid]} ended ($ended; see $out/${proc_name[$pid]}.err)"
        fi
        return 0
    done
    return 1
}

# Waits for a text in a file; fails naming the process that ended first or the text.
wait_for()        # seconds text-to-find file what
{
    local deadline=$((SECONDS + $1))
    while (( SECONDS < deadline )); do
        grep -q -F "$2" "$3" 2> /dev/null && return 0
        find_ended && fail "$4 did not connect: $gone"
        sleep 0.1
    done
    fail "$4 did not connect within $1 s (see $out)"
}

# ---------------------------------------------------------------------------------------
# The server in coach mode, our team, the trainer

require_free_ports

(cd "$out" && exec setsid "$server" server::port=$port server::coach_port=$((port + 1)) \
    server::olcoach_port=$((port + 2)) server::coach=true server::synch_mode=false \
    server::game_log_fixed=true server::game_log_fixed_name=match \
    server::text_log_fixed=true server::text_log_fixed_name=match > server.out 2> server.err) &
server_pid=$!
record_start "$server_pid"
# A client sends its init once: the players start only once the server listens.
if ! wait_for_udp_port "$port" "$server_pid"; then
    tail -n 10 "$out/server.err" >&2
    fail "the server did not start (see $out/server.err)"
fi
echo "Server in coach mode on ports $port-$((port + 2)), output in $out"

start_process "$root" ours-01 goalie --goalie --team "$team" --host 127.0.0.1 --player-port "$port"
sleep 0.3
for n in 02 03 04 05 06 07 08 09 10 11; do
    start_process "$root" "ours-$n" player --team "$team" --host 127.0.0.1 --player-port "$port"
    sleep 0.1
done
if [[ -f "$root/Configs/Coach.conf" ]]; then
    start_process "$root" ours-coach coach --coach --team "$team" --host 127.0.0.1 --coach-port $((port + 2))
fi
wait_for 30 "player ($team 11) connected" "$out/server.out" "our team"

# The trainer reads ./Configs/Coach.conf of a folder of its own.
mkdir -p "$out/trainer/Configs"
cat > "$out/trainer/Configs/Coach.conf" <<CONF
[Server]
HostName = 127.0.0.1
CoachPort = $((port + 2))
TrainerPort = $((port + 1))
Version = 13.1
OfflinePlayer = False
[Public]
TeamName = $team
IsTrainer = True
[AgentLog]
LogToFile = True
OffLogToFile = False
OutputLogAddress = .
CONF
start_process "$out/trainer" trainer trainer --coach
wait_for 30 "offline coach connected" "$out/server.out" "the trainer"
echo "Trainer connected; running $cycles cycles (about $(( cycles / 10 )) s)"

# The text log's lines begin with "CYCLE,". A generous bound: three times the nominal time
# and a minute. Bash's own notice of a child killed by a signal ("line N: PID Killed ...")
# would come on standard error from within the loop; the runner names such an end itself.
reached=0
started=$SECONDS
while (( reached < cycles )); do
    last=$(tail -n 1 "$out/match.rcl" 2> /dev/null | cut -d, -f1)
    [[ "$last" =~ ^[0-9]{1,9}$ ]] && reached=$((10#$last))
    find_ended && break
    (( SECONDS - started < cycles * 3 / 10 + 60 )) || break
    sleep 0.2
done 2> /dev/null
stop_started

{
    echo "(runner (clock_ticks_per_second $(getconf CLK_TCK)) (half_cycles 0))"
    for pid in "${pids[@]}"; do
        echo "(process (name ${proc_name[$pid]}) (team $team) (role ${proc_role[$pid]}) (pid $pid))"
    done
} > "$out/processes"
status=0
"$root/build/match_report" "$out" || { echo "$0: the match report failed (status $?)" >&2; status=1; }

if [[ -n "$gone" ]]; then
    echo "$0: $gone at cycle $reached of $cycles" >&2
    status=1
elif (( reached < cycles )); then
    echo "$0: the trainer's run stopped at cycle $reached of $cycles" >&2
    status=1
fi
errors=$(grep -c "server replied (error" "$out/trainer.err")
if (( errors > 0 )); then
    echo "$0: the server answered $errors of the trainer's commands with an error (see $out/trainer.err)" >&2
    status=1
else
    echo "The server answered none of the trainer's commands with an error."
fi
exit $status
