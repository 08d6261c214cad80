#!/usr/bin/env bash
# Plays one match on the real simulation server in real time and prints its report.
#
#   tools/match/play-match.sh [options]
#
# The server runs in a fresh output folder with automatic kick-off, the given half length,
# no extra halves and no penalty shoot-out unless asked; its game and text logs (match.rcg,
# match.rcl), its output and every team process's standard output and error stay in that
# folder, with the list of processes the report reads ("processes"). Each side is our team (this project's
# build, or another checkout's, for a before/after match) or any command that starts a
# team. Everything started here is ended by its PID: at the end, on Ctrl-C (once or twice),
# SIGTERM, SIGHUP or a closed output pipe, and when a team fails to connect; after a signal
# the runner then ends by it, so that a script that runs it stops as well. A team command's processes are the ones of the session
# it was started in (or below it) that hold a UDP socket, also when its start script left
# them in the background and exited.

set -u

usage()
{
    cat <<USAGE
Usage: $0 [options]
  --port PORT              players' port; the trainer's is PORT+1, the online coach's
                           PORT+2 (default 6000)
  --half CYCLES            cycles in each of the two halves, a multiple of 10 (default 300)
  --out DIR                output folder, new or empty (default build/matches/TIME-PORT)
  --server PATH            the server (else \$RCSSSERVER, else
                           ../shared/rcssserver/rcssserver from the project's root)
  --server-param KEY=VALUE extra server parameter, repeatable; comes after the runner's
                           own and so overrides them (e.g. server::drop_ball_time=200)
  --left-name NAME         left team's name (default Left)
  --right-name NAME        right team's name (default Right)
  --left-dir DIR           a checkout of this project to play the left side: its
  --right-dir DIR          build/soccer_team runs from DIR, which holds Configs/ (default:
                           this project); the online coach plays when Configs/Coach.conf
                           is there
  --left-program PATH      the executable for that side instead of DIR/build/soccer_team
  --right-program PATH     (e.g. a sanitizer build)
  --left-command CMD       any command that starts a whole team instead, run by bash in
  --right-command CMD      the output folder with TEAM_NAME, SERVER_HOST, PLAYER_PORT,
                           TRAINER_PORT and COACH_PORT in its environment; its players
                           and coach are the processes of its session holding a UDP
                           socket (also when it leaves them in the background and exits)
  --penalties              a level match ends in a penalty shoot-out (short halves make one
                           likely, e.g. --half 100)
  --check                  also run the report's checks; exit 1 when one fails
  --help                   show this text
The exit status is 0 when the match was played to its end (and the checks passed). It says
at its start how long the match takes and the most the runner waits in all.
USAGE
}

root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/common/runner-common.sh" || exit 1

# ---------------------------------------------------------------------------------------
# Options

port=6000
half=300
out=""
server=""
server_params=()
check=0
penalties=false
declare -A name=([l]=Left [r]=Right)
declare -A dir=([l]="$root" [r]="$root")
declare -A program=([l]="" [r]="")
declare -A command=([l]="" [r]="")

while (( $# > 0 )); do
    option=$1
    case "$option" in
        --help)
            usage; exit 0 ;;
        --check)
            check=1; shift; continue ;;
        --penalties)
            penalties=true; shift; continue ;;
    esac
    case "$option" in
        --port|--half|--out|--server|--server-param|--left-name|--right-name|--left-dir|--right-dir|\
        --left-program|--right-program|--left-command|--right-command) ;;
        *) bad_usage "unknown option '$option'" ;;
    esac
    (( $# >= 2 )) || bad_usage "missing value after $option"
    value=$2
    case "$option" in
        --half)
            require_half "$value" ;;
        --port|--out|--server)
            take_shared_option "$option" "$value" ;;
        --server-param)
            [[ "$value" =~ ^[a-z_]+::[A-Za-z0-9_]+=[^[:space:]]*$ ]] \
                || bad_usage "bad server parameter '$value' (KEY=VALUE, e.g. server::drop_ball_time=200)"
            server_params+=("$value") ;;
        --left-name|--right-name)
            require_team_name "$value"
            name[${option:2:1}]=$value ;;
        --left-dir|--right-dir)
            [[ -d "$value/Configs" ]] || bad_usage "no Configs/ folder in '$value'"
            dir[${option:2:1}]=$(cd "$value" && pwd) ;;
        --left-program|--right-program)
            [[ -f "$value" && -x "$value" ]] || bad_usage "'$value' is not an executable file"
            program[${option:2:1}]=$(cd "$(dirname "$value")" && pwd)/$(basename "$value") ;;
        --left-command|--right-command)
            [[ -n "$value" ]] || bad_usage "empty team command"
            command[${option:2:1}]=$value ;;
    esac
    shift 2
done
[[ "${name[l]}" != "${name[r]}" ]] || bad_usage "both teams are named '${name[l]}'"

# The server: --server, else $RCSSSERVER, else next to the project.
find_server

# ---------------------------------------------------------------------------------------
# The output folder and the programs

make_out_folder "$root/build/matches/$(date +%Y%m%d-%H%M%S)-$port"

# Our own build, brought up to date (the team's program when a side uses it, and the
# report); another checkout's program must already be built.
echo "Bringing the team and the report in $root/build up to date (a first build takes minutes) ..."
build_ours
report=$root/build/match_report
for side in l r; do
    if [[ -z "${command[$side]}" && -z "${program[$side]}" ]]; then
        program[$side]=${dir[$side]}/build/soccer_team
        [[ -x "${program[$side]}" ]] || fail "no team program '${program[$side]}': build that checkout first"
    fi
done

# ---------------------------------------------------------------------------------------
# Processes: everything started is recorded here and ended by its PID.

server_pid=""
pids=()                 # team processes, in the order started or found
# Per process: its output name, team and role; its CPU ticks at the first play_on, at the
# end of the match and at the latest reading; how it ended before the match did, or with it
# (at time_over). Its start time is recorded at launch (record_start).
declare -A proc_name proc_team proc_role proc_start proc_end proc_last proc_ended proc_with_match
declare -A proc_gone_at  # SECONDS when it was found ended
declare -A command_pid   # side: the leader of its team command (a session of its own)
clock_ticks=$(getconf CLK_TCK)

# utime + stime in clock ticks into proc_last while the process runs. Builtins only: this
# runs every poll, so a process that quits at time_over still has a recent figure.
read_cpu()
{
    is_alive "$1" && (( ${#stat_fields[@]} > 12 )) && proc_last[$1]=$(( stat_fields[11] + stat_fields[12] ))
    return 0
}

end_started_on_exit

# ---------------------------------------------------------------------------------------
# The server

require_free_ports

# Kick-off waits are in cycles; a generous bound for the whole match: four times its
# nominal length and two minutes.
limit=$(( (2 * half / 10) * 4 + 120 ))
# A shoot-out adds at most 2 x (pen_nr_kicks + pen_max_extra_kicks) rounds, each of at most
# pen_before_setup_wait + pen_setup_wait + pen_ready_wait + pen_taken_wait cycles (the
# server's defaults unless set with --server-param).
if [[ $penalties == true ]]; then
    declare -A pen=([nr_kicks]=5 [max_extra_kicks]=5 [before_setup_wait]=10 [setup_wait]=70
                    [ready_wait]=10 [taken_wait]=150)
    for param in "${server_params[@]}"; do
        key=${param#server::pen_}
        key=${key%%=*}
        [[ "$param" == server::pen_* && -n "${pen[$key]:-}" && "${param#*=}" =~ ^[0-9]{1,5}$ ]] \
            && pen[$key]=$((10#${param#*=}))
    done
    limit=$(( limit + 2 * (pen[nr_kicks] + pen[max_extra_kicks])
              * (pen[before_setup_wait] + pen[setup_wait] + pen[ready_wait] + pen[taken_wait]) / 10 ))
fi
# The runner's own bound, all its waits added up: the server's port (10 s), the first left
# player (30 s), both teams (30 s), the match (`limit`), ending the teams (7 s), the server's
# own end (30 s) and ending what is left (14 s), with 10 s for starting the teams and the
# report. CI's limit for its match stage stays above it.
bound=$(( 10 + 30 + 30 + limit + 7 + 30 + 14 + 10 ))


server_args=(
    server::port=$port server::coach_port=$((port + 1)) server::olcoach_port=$((port + 2))
    server::synch_mode=false server::auto_mode=true
    server::half_time=$((half / 10)) server::nr_extra_halfs=0 server::penalty_shoot_outs=$penalties
    server::game_log_fixed=true server::game_log_fixed_name=match
    server::text_log_fixed=true server::text_log_fixed_name=match
    "${server_params[@]}"
)
printf '%s\n' "$server" "${server_args[@]}" > "$out/server.args"
# The server writes its configuration under a folder named "~" in its working folder.
(cd "$out" && exec setsid "$server" "${server_args[@]}" > server.out 2> server.err) &
server_pid=$!
record_start "$server_pid"
if ! wait_for_udp_port "$port" "$server_pid"; then
    tail -n 10 "$out/server.err" >&2
    fail "the server did not start (see $out/server.err)"
fi
# Measured: a default match (2 x 300 cycles) takes about 105 s in all; 60 s of it is play,
# the rest the teams' start, the server's waits before kick-off and the second half and
# after time_over. A shoot-out adds about 150 s (170 s in all for 2 x 100 cycles and 9
# rounds, 231 s for 12).
about=$(( 2 * half / 10 + 45 ))
[[ $penalties == true ]] && about="$about ($(( about + 150 )) with a shoot-out)"
echo "Server on ports $port-$((port + 2)), output in $out; the match takes about $about s in all," \
     "at most $bound s"

# ---------------------------------------------------------------------------------------
# The teams

start_process()   # side role name program args...
{
    local side=$1 role=$2 pname=$3
    shift 3
    (cd "${dir[$side]}" && exec setsid "$@" > "$out/$pname.out" 2> "$out/$pname.err") &
    local pid=$!
    record_start "$pid"
    pids+=("$pid")
    proc_name[$pid]=$pname
    proc_team[$pid]=${name[$side]}
    proc_role[$pid]=$role
}

start_team()      # side
{
    local side=$1 prefix
    prefix=$( [[ $side == l ]] && echo left || echo right )
    if [[ -n "${command[$side]}" ]]; then
        (cd "$out" && TEAM_NAME=${name[$side]} SERVER_HOST=127.0.0.1 PLAYER_PORT=$port \
            TRAINER_PORT=$((port + 1)) COACH_PORT=$((port + 2)) \
            exec setsid bash -c "${command[$side]}" > "$out/$prefix-command.out" 2> "$out/$prefix-command.err") &
        command_pid[$side]=$!
        add_session "$!"
        return
    fi
    local run=("${program[$side]}")
    # The server numbers the players in the order they connect: the goalkeeper comes first.
    start_process "$side" goalie "$prefix-01" "${run[@]}" --goalie --team "${name[$side]}" \
        --host 127.0.0.1 --player-port "$port"
    sleep 0.3
    local n
    for n in 02 03 04 05 06 07 08 09 10 11; do
        start_process "$side" player "$prefix-$n" "${run[@]}" --team "${name[$side]}" \
            --host 127.0.0.1 --player-port "$port"
        sleep 0.1
    done
    if [[ -f "${dir[$side]}/Configs/Coach.conf" ]]; then
        start_process "$side" coach "$prefix-coach" "${run[@]}" --coach --team "${name[$side]}" \
            --host 127.0.0.1 --coach-port $((port + 2))
    fi
}

connected_players()   # team name
{
    grep -c "player ($1 [0-9]*) connected" "$out/server.out" 2> /dev/null
}

connected_coach()     # team name
{
    grep -q "online coach ($1) connected" "$out/server.out" 2> /dev/null
}

# Records the team processes that have ended: before the match did, or, with `with_match`,
# with it. A team command's processes are not this script's children, so their status is
# unknown.
ended_processes()   # [with_match]
{
    local pid status
    for pid in "${pids[@]}"; do
        [[ -z "${proc_ended[$pid]:-}${proc_with_match[$pid]:-}" ]] || continue
        is_alive "$pid" && continue
        if [[ "${proc_role[$pid]}" == process ]]; then
            status=unknown
        else
            take_status "$pid"
            status=$ended
        fi
        if [[ -n "${1:-}" ]]; then
            proc_with_match[$pid]=$status
        else
            proc_ended[$pid]=$status
            proc_gone_at[$pid]=$SECONDS
        fi
    done
}

# The server gives the left side to the team whose first player connects first: the right
# team starts once a left player is in (a team command may take a while to start its own).
start_team l
# Deadlines in seconds of the clock: under load each turn of these loops takes far more than
# its sleep.
deadline=$((SECONDS + 30))
while (( SECONDS < deadline )); do
    left_in=$(connected_players "${name[l]}")
    (( ${left_in:-0} > 0 )) && break
    is_running "$server_pid" || break
    sleep 0.1
done
start_team r

# All players (and the coaches of our own teams) must connect within 30 s.
connect_missing()
{
    local side missing=()
    for side in l r; do
        local players
        players=$(connected_players "${name[$side]}")
        (( players >= 11 )) || missing+=("${name[$side]}: $players of 11 players")
        if [[ -z "${command[$side]}" && -f "${dir[$side]}/Configs/Coach.conf" ]]; then
            connected_coach "${name[$side]}" || missing+=("${name[$side]}: no online coach")
        fi
    done
    local IFS=';'
    echo "${missing[*]}"
}
missing=$(connect_missing)
deadline=$((SECONDS + 30))
while (( SECONDS < deadline )); do
    [[ -n "$missing" ]] || break
    sleep 0.1
    missing=$(connect_missing)
    ended_processes
    for pid in "${pids[@]}"; do
        [[ -n "${proc_ended[$pid]:-}" ]] && break 2
    done
    is_running "$server_pid" || break
done
missing=$(connect_missing)
if [[ -n "$missing" ]]; then
    for pid in "${pids[@]}"; do
        [[ -n "${proc_ended[$pid]:-}" ]] && echo "${proc_name[$pid]} ended: ${proc_ended[$pid]}" >&2
    done
    fail "a team failed to connect (${missing//;/, }); outputs are in $out"
fi
echo "Both teams connected: ${name[l]} (left) and ${name[r]} (right)"

# ---------------------------------------------------------------------------------------
# The match: CPU is sampled at the first play_on and at time_over.

log_has()
{
    grep -q -F "$1" "$out/match.rcl" 2> /dev/null
}

# The latest CPU reading of every process still running.
read_all_cpu()
{
    local pid
    for pid in "${pids[@]}"; do
        [[ -n "${proc_ended[$pid]:-}${proc_with_match[$pid]:-}" ]] || read_cpu "$pid"
    done
}

# A team command's processes join the list at the first play_on.
adopt_command_processes()
{
    local side pid
    for side in "${!command_pid[@]}"; do
        is_started_session "${command_pid[$side]}" || continue
        for pid in $(command_processes "${command_pid[$side]}"); do
            [[ -z "${proc_name[$pid]:-}" ]] || continue
            record_start "$pid"
            proc_name[$pid]=$( [[ $side == l ]] && echo left || echo right )-process-$pid
            proc_team[$pid]=${name[$side]}
            proc_role[$pid]=process
            pids+=("$pid")
        done
    done
}

# The server writes its text log in blocks, so time_over may show there a little after the
# players saw it: a process found ended this many seconds before the runner saw time_over
# ended with the match (many teams quit the moment it comes).
time_over_lag=2

started=$SECONDS
outcome=""
while :; do
    if log_has "(referee play_on)"; then
        adopt_command_processes
        read_all_cpu
        for pid in "${pids[@]}"; do
            [[ -n "${proc_last[$pid]:-}" && -z "${proc_ended[$pid]:-}" ]] && proc_start[$pid]=${proc_last[$pid]}
        done
        break
    fi
    is_running "$server_pid" || { outcome="the server ended before kick-off"; break; }
    (( SECONDS - started < limit )) || { outcome="no kick-off after $limit s"; break; }
    ended_processes
    sleep 0.2
done
if [[ -z "$outcome" ]]; then
    echo "Kick-off"
    while :; do
        if log_has "(referee time_over)"; then
            # Each process's CPU at its last reading: now, or just before it quit.
            read_all_cpu
            ended_processes with_match
            for pid in "${pids[@]}"; do
                if [[ -n "${proc_ended[$pid]:-}" ]] && (( proc_gone_at[$pid] >= SECONDS - time_over_lag )); then
                    proc_with_match[$pid]=${proc_ended[$pid]}
                    unset "proc_ended[$pid]"
                fi
                [[ -z "${proc_ended[$pid]:-}" && -n "${proc_last[$pid]:-}" ]] && proc_end[$pid]=${proc_last[$pid]}
            done
            break
        fi
        is_running "$server_pid" || { outcome="the server ended before time_over"; break; }
        (( SECONDS - started < limit )) || { outcome="no time_over after $limit s"; break; }
        ended_processes
        read_all_cpu
        sleep 0.5
    done
fi

# Processes that ended during the match are recorded (after time_over they ended with it);
# the rest are ended now.
if [[ -n "$outcome" ]]; then
    ended_processes
else
    ended_processes with_match
fi
declare -A early_status
for pid in "${pids[@]}"; do
    [[ -n "${proc_ended[$pid]:-}" ]] && early_status[$pid]=${proc_ended[$pid]}
done
running=()
for pid in "${pids[@]}"; do
    [[ -z "${proc_ended[$pid]:-}${proc_with_match[$pid]:-}" ]] && is_alive "$pid" && running+=("$pid")
done
stop_processes "${running[@]}"
declare -A after_status
for pid in "${pids[@]}"; do
    [[ -z "${early_status[$pid]:-}" ]] || continue
    if [[ -n "${proc_with_match[$pid]:-}" ]]; then
        [[ "${proc_with_match[$pid]}" != unknown ]] && after_status[$pid]=${proc_with_match[$pid]}
    elif [[ "${proc_role[$pid]}" != process ]]; then
        take_status "$pid"
        after_status[$pid]=$ended
    fi
done
# After time_over the server quits by itself (auto_mode) once its game-over wait has passed.
deadline=$((SECONDS + 30))
while (( SECONDS < deadline )) && is_running "$server_pid"; do
    sleep 0.1
done
stop_started

{
    echo "(runner (clock_ticks_per_second $clock_ticks) (half_cycles $half)$( [[ -n "$outcome" ]] && echo " (aborted \"$outcome\")"))"
    for pid in "${pids[@]}"; do
        line="(process (name ${proc_name[$pid]}) (team ${proc_team[$pid]}) (role ${proc_role[$pid]}) (pid $pid)"
        [[ -n "${proc_start[$pid]:-}" ]] && line+=" (cpu_ticks_at_play_on ${proc_start[$pid]})"
        [[ -n "${proc_end[$pid]:-}" ]] && line+=" (cpu_ticks_at_end ${proc_end[$pid]})"
        [[ -n "${early_status[$pid]:-}" ]] && line+=" (ended_early ${early_status[$pid]})"
        [[ -n "${after_status[$pid]:-}" ]] && line+=" (ended_after ${after_status[$pid]})"
        echo "$line)"
    done
} > "$out/processes"

[[ -z "$outcome" ]] || echo "$0: match not played to its end: $outcome" >&2
report_options=()
(( check )) && report_options+=(--check)
"$report" "${report_options[@]}" "$out"
status=$?
[[ -z "$outcome" ]] || exit 1
exit $status
