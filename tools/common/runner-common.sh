# Helpers shared by the runners under tools/ (match/play-match.sh, shootout/play-shootouts.sh,
# trainer/run-trainer.sh, shots/shot-test.sh). Sourced, not executed: the runner defines `root` (the project's root) first.
#
#   fail MESSAGE               prints "$0: MESSAGE" and exits 1
#   bad_usage MESSAGE          the same, with a pointer to --help
#   is_port VALUE              true for a players' port 1-65533 (PORT+2 must fit too)
#   is_team_name VALUE         true for 1 to 15 letters, digits, '-' or '_'
#   require_team_name VALUE    the usage error unless is_team_name
#   require_half VALUE         the usage error unless a half length in cycles, a multiple
#                              of 10; into `half`
#   take_shared_option OPT VAL --port, --out, --server and --team (into `port`, `out`,
#                              `server`, `team`);
#                              false for any other option
#   find_server                `server`: --server's value, else $RCSSSERVER, else the one
#                              next to the project, made absolute; fails naming where it looked
#   make_out_folder DEFAULT    `out` (DEFAULT when empty) must be new or empty; creates it
#                              and makes it absolute
#   build_ours [TARGET...]     configures $root/build (Release, no tests) when there is none
#                              and builds the TARGETs (default soccer_team and match_report)
#                              on every core; log in $out/build.log
#   udp_port_in_use PORT       true when a local UDP socket is bound to PORT
#   require_free_ports         fails naming the first of `port` to `port`+2 that is in use
#   read_stat PID              the fields of /proc/PID/stat after the command name, into
#                              `stat_fields`; false when the process is gone
#   is_running PID             true while the process runs (a zombie has ended)
#   descendants PID            every process below PID (also in sessions of their own)
#   session_processes LEADER   the live processes of the session LEADER started, and those
#                              below it
#   command_processes LEADER   those of them that hold a UDP socket: a team command's players
#                              and coach, not the scripts around them
#   runs_since PID SINCE       true while PID runs and started at SINCE (clock ticks)
#   record_start PID           records the start time of a process just started, in
#                              `started_at` (before it can end and leave its PID to another)
#   is_alive PID               true while PID runs and has the start time recorded for it
#   take_status PID            how an ended child ended, into `ended`: "exit N" or "signal N"
#   stop_processes PID...      SIGINT, up to five seconds to end, then SIGTERM, two more
#                              seconds, then SIGKILL; each once, and only to a PID that still
#                              has its recorded start time (else the one it had at the call)
#   wait_for_udp_port PORT PID true once PORT is bound (up to ten seconds of the clock),
#                              false when it is not or process PID ended first
#   add_session LEADER         records a command just started with setsid: stop_started
#                              also ends every process of its session while it is still
#                              its own (see is_started_session)
#   end_started_on_exit        for a runner whose processes are `pids` and `server_pid`
#                              (and `runners`, other runners it started in the background):
#                              ends them and those of the sessions added at exit and on
#                              SIGINT (Ctrl-C), SIGTERM, SIGHUP or SIGPIPE (stop_started ends
#                              them earlier, once); a signal during that cleanup is held
#                              until it is done; on a signal the runner then ends by it

# The options every runner shares: --port (into `port`), --out, --server and, for a runner
# with one team of ours, --team (into `team`); false for any other option.
take_shared_option()   # option value
{
    case "$1" in
        --port)
            is_port "$2" || bad_usage "bad port '$2'"
            port=$((10#$2)) ;;
        --team)
            require_team_name "$2"
            team=$2 ;;
        --out)
            [[ -n "$2" ]] || bad_usage "empty output folder"
            out=$2 ;;
        --server)
            [[ -n "$2" ]] || bad_usage "empty server path"
            server=$2 ;;
        *)
            return 1 ;;
    esac
}

require_team_name()   # value
{
    is_team_name "$1" || bad_usage "bad team name '$1' (1 to 15 letters, digits, '-' or '_')"
}

require_half()   # value
{
    [[ "$1" =~ ^[0-9]{1,6}$ ]] && (( 10#$1 >= 10 && 10#$1 % 10 == 0 )) \
        || bad_usage "bad half length '$1' (cycles, a multiple of 10)"
    half=$((10#$1))
}

fail()
{
    echo "$0: $1" >&2
    exit 1
}

bad_usage()
{
    echo "$0: $1 (see $0 --help)" >&2
    exit 1
}

is_port()
{
    [[ "$1" =~ ^[0-9]{1,5}$ ]] && (( 10#$1 >= 1 && 10#$1 <= 65533 ))
}

is_team_name()
{
    [[ "$1" =~ ^[A-Za-z0-9_-]{1,15}$ ]]
}

find_server()
{
    local looked=()
    if [[ -n "$server" ]]; then
        looked+=("--server $server")
    elif [[ -n "${RCSSSERVER:-}" ]]; then
        server=$RCSSSERVER
        looked+=("RCSSSERVER=$server")
    else
        server=$root/../shared/rcssserver/rcssserver
        looked+=("$server")
    fi
    [[ -f "$server" && -x "$server" ]] || fail "no server found; looked at: ${looked[*]}"
    server=$(cd "$(dirname "$server")" && pwd)/$(basename "$server")
}

make_out_folder()
{
    [[ -n "$out" ]] || out=$1
    if [[ -e "$out" ]] && [[ ! -d "$out" || -n "$(ls -A "$out")" ]]; then
        fail "output folder '$out' exists and is not empty"
    fi
    mkdir -p "$out" || fail "cannot create output folder '$out'"
    out=$(cd "$out" && pwd)
}

build_ours()
{
    local generator=()
    if [[ ! -f "$root/build/CMakeCache.txt" ]]; then
        command -v ninja > /dev/null 2>&1 && generator=(-G Ninja)
        cmake -S "$root" -B "$root/build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
              -DBUILD_TESTS=OFF -DBUILD_BENCH=OFF > "$out/build.log" 2>&1 \
            || { tail -n 20 "$out/build.log" >&2; fail "could not configure the build (see $out/build.log)"; }
    fi
    local targets=("$@")
    (( ${#targets[@]} > 0 )) || targets=(soccer_team match_report)
    cmake --build "$root/build" --target "${targets[@]}" --parallel "$(nproc)" >> "$out/build.log" 2>&1 \
        || { tail -n 30 "$out/build.log" >&2; fail "could not build (see $out/build.log)"; }
}

# The three ports from `port` must be free: fails naming the first one in use.
require_free_ports()
{
    local p
    for p in "$port" $((port + 1)) $((port + 2)); do
        udp_port_in_use "$p" && fail "UDP port $p is in use: choose other ports with --port"
    done
    return 0
}

udp_port_in_use()
{
    local hex
    hex=$(printf '%04X' "$1")
    grep -q ":$hex " /proc/net/udp /proc/net/udp6 2> /dev/null
}

# The command name in /proc/PID/stat may hold blanks and parentheses, so the fields start
# after the last ")". Builtins only: this runs every poll, and a failed fork must not look
# like an end.
stat_fields=()
read_stat()
{
    local line
    [[ -e /proc/$1 ]] || return 1
    read -r line < "/proc/$1/stat" 2> /dev/null || { stat_fields=(); return 0; }
    read -r -a stat_fields <<< "${line##*) }"
}

is_running()
{
    read_stat "$1" || return 1
    [[ "${stat_fields[0]:-R}" != Z ]]
}

# Microseconds since the epoch, into `now_us` (a builtin: no fork, whatever the load).
now_us=0
take_time()
{
    now_us=${EPOCHREALTIME//[!0-9]/}
}

# Waits up to `tenths` tenths of a second of the clock for the processes to end; true when
# all have. The clock, not a count of turns: under load a turn takes far longer than its
# sleep, and the runners' bounds add these waits up.
wait_ended()   # tenths PID...
{
    local end pid running
    take_time
    end=$(( now_us + $1 * 100000 ))
    shift
    while :; do
        running=0
        for pid in "$@"; do
            is_running "$pid" && { running=1; break; }
        done
        (( running )) || return 0
        take_time
        (( now_us < end )) || return 1
        sleep 0.1
    done
}

# True while PID runs and has the start time `since` (clock ticks since boot, field 22 of
# its stat line); the start time tells a process from a later one given the same PID.
# Builtins only, as in is_running.
runs_since()   # PID since
{
    is_running "$1" && [[ "${stat_fields[19]:-}" == "$2" ]]
}

# Start times (clock ticks since boot) of the processes started, taken at launch: one that
# ended early may have left its PID to another process by the time it would be stopped. A
# process already gone at launch is recorded as such.
declare -A started_at=()
record_start()   # PID
{
    started_at[$1]=gone
    read_stat "$1" && (( ${#stat_fields[@]} > 19 )) && started_at[$1]=${stat_fields[19]}
    return 0
}

# True while the process runs (a zombie has ended) and, when its start time was recorded,
# still has it (else its PID now belongs to another process). Builtins only, as in
# is_running.
is_alive()   # PID
{
    read_stat "$1" || return 1
    (( ${#stat_fields[@]} > 19 )) || return 0
    [[ "${stat_fields[0]}" != Z && "${stat_fields[19]}" == "${started_at[$1]:-${stat_fields[19]}}" ]]
}

# Takes the exit status of an ended child into `ended`: "exit N" or "signal N". (Not in
# a subshell: only this shell can wait for its children.)
ended=""
take_status()   # PID
{
    local status
    wait "$1" 2> /dev/null
    status=$?
    if (( status > 128 )); then
        ended="signal $((status - 128))"
    else
        ended="exit $status"
    fi
}

# SIGINT lets each client say goodbye to the server; one still running after five seconds
# gets SIGTERM (a process started in the background by a script ignores SIGINT), and one
# still running two seconds later is killed. Each signal goes once to each PID (one may be
# named twice: a session's member and a descendant of its leader), and only while it has
# the start time recorded at its launch, else the one it had when this was called: one that
# ended in the meantime may have been given to another process.
stop_processes()
{
    local pid signal
    local -A since=()
    local unique=()
    (( $# > 0 )) || return 0
    for pid in "$@"; do
        [[ -v "since[$pid]" ]] && continue
        since[$pid]=gone
        unique+=("$pid")
        if [[ -v "started_at[$pid]" ]]; then
            since[$pid]=${started_at[$pid]}
        elif is_running "$pid"; then
            since[$pid]=${stat_fields[19]:-}
        fi
    done
    for signal in INT TERM KILL; do
        case $signal in
            TERM) wait_ended 50 "${unique[@]}" && return 0 ;;
            KILL) wait_ended 20 "${unique[@]}" && return 0 ;;
        esac
        for pid in "${unique[@]}"; do
            runs_since "$pid" "${since[$pid]}" && kill -"$signal" "$pid" 2> /dev/null
        done
    done
    return 0
}

# Every process below `pid` (children of children, also in sessions of their own).
descendants()
{
    local pid=$1 child
    local stack=("$pid")
    while (( ${#stack[@]} > 0 )); do
        local top=${stack[-1]}
        unset 'stack[-1]'
        local file kids
        for file in /proc/"$top"/task/*/children; do
            kids=()
            read -r -a kids 2> /dev/null < "$file"
            for child in "${kids[@]}"; do
                echo "$child"
                stack+=("$child")
            done
        done
    done
}

# The live processes of the session `leader` started (its leader's PID is the session's id
# while any of them lives), and those below the leader.
session_processes()   # leader
{
    # One pass over every process's stat line (the first field is the PID; the session is
    # the fourth after the command name, which may hold blanks and parentheses).
    cat /proc/[0-9]*/stat 2> /dev/null | awk -v session="$1" '
        { rest = $0; sub(/.*\) /, "", rest); split(rest, field, " ")
          if (field[4] == session && field[1] != "Z") print $1 }'
    descendants "$1"
}

# A team command's players and coach: the processes of its session that hold a UDP socket,
# which tells them from the scripts and waits around them.
command_processes()   # leader
{
    local candidates fds=()
    candidates=$(session_processes "$1" | sort -un)
    [[ -n "$candidates" ]] || return 0
    local pid
    for pid in $candidates; do
        fds+=("/proc/$pid/fd")
    done
    local udp
    udp=" $(awk 'NR > 1 { printf "%s ", $10 }' /proc/net/udp /proc/net/udp6 2> /dev/null)"
    find "${fds[@]}" -maxdepth 1 -lname 'socket:*' -printf '%h %l\n' 2> /dev/null \
        | while read -r folder link; do
              local inode=${link//[^0-9]/}
              [[ "$udp" == *" $inode "* ]] && { pid=${folder#/proc/}; echo "${pid%/fd}"; }
          done | sort -un
}

wait_for_udp_port()
{
    local end
    take_time
    end=$(( now_us + 10000000 ))
    while (( now_us < end )); do
        udp_port_in_use "$1" && return 0
        is_running "$2" || break
        sleep 0.1
        take_time
    done
    udp_port_in_use "$1"
}

# Whether the session a command was started in with setsid is still its own: its leader
# runs, or no process has the leader's PID (which stays reserved while any process of the
# session lives, and could only be given to another once none does). The leader's start
# time, recorded as it was started, tells it from a later process given the same PID.
is_started_session()   # leader
{
    [[ ! -e /proc/$1 ]] || { read_stat "$1" && [[ "${stat_fields[19]:-}" == "${started_at[$1]:-}" ]]; }
}

stopped=0
sessions=()   # the leader of each command started with setsid (add_session)
runners=()    # runners started by this one, in the background: each ends its own processes
add_session()   # leader
{
    record_start "$1"
    sessions+=("$1")
}

# The signal that arrived while the processes were being ended; it is acted on after.
pending_signal=""
hold_signals()
{
    local signal
    for signal in INT TERM HUP PIPE; do
        # shellcheck disable=SC2064
        trap "pending_signal=\${pending_signal:-$signal}" "$signal"
    done
}

stop_started()
{
    (( stopped )) && return
    stopped=1
    # A second Ctrl-C, or any signal, must not cut the cleanup short: it is held until the end.
    hold_signals
    local members=() leader runner
    for leader in "${sessions[@]}"; do
        # shellcheck disable=SC2207
        is_started_session "$leader" && members+=($(session_processes "$leader"))
    done
    # A runner started in the background ignores SIGINT (bash gives it so), and ends its own
    # processes on SIGTERM, which may take a while: it is not hurried with SIGKILL.
    for runner in "${runners[@]}"; do
        kill -TERM "$runner" 2> /dev/null
    done
    stop_processes "${pids[@]}" "${members[@]}"
    [[ -n "${server_pid:-}" ]] && stop_processes "$server_pid"
    wait 2> /dev/null
}

# Ends the runner by `signal`, so that a shell that called it (a loop over runs) sees the
# interrupt and stops too; after "exit 130" it would go on. The exit is for a signal this
# shell cannot take.
end_by_signal()   # signal
{
    trap - EXIT "$1"
    kill -s "$1" $$
    exit $(( 128 + $(kill -l "$1") ))
}

# On Ctrl-C, SIGTERM, SIGHUP (a closed terminal) or SIGPIPE (a closed output pipe): every
# process started is ended, then the runner ends by the same signal. Standard error may be a
# pipe whose reader got the same signal: a failed write there is harmless, as SIGPIPE is held.
interrupted()   # signal
{
    hold_signals
    echo "$0: interrupted (SIG$1); ending every process started" >&2
    stop_started
    end_by_signal "$1"
}

# At any other exit (an end or a failure): the processes are ended, and a signal that came
# meanwhile ends the runner after that.
exiting()
{
    stop_started
    [[ -z "$pending_signal" ]] || end_by_signal "$pending_signal"
}

# Signals are taken from the start, before anything is started. Trapped signals are set back
# to their defaults in the programs started, so they see a closed pipe as usual.
end_started_on_exit()
{
    local signal
    for signal in INT TERM HUP PIPE; do
        # shellcheck disable=SC2064
        trap "interrupted $signal" "$signal"
    done
    trap exiting EXIT
}
