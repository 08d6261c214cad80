#!/usr/bin/env bash
# Starts the team: the goalkeeper, ten field players and, when Configs/Coach.conf is
# present, the online coach, all from the folder that holds Configs/. Ctrl-C (or SIGTERM,
# SIGHUP, a closed output pipe) ends them all, and then the script by that signal (Ctrl-C:
# status 130). Each program that fails to start or ends with a status other than 0 is
# named on standard error, and the script then ends with status 1.
#
#   ./start.sh [-h HOST] [-p PLAYER_PORT] [-c COACH_PORT] [-t TEAM]
#   ./start.sh --build-only
#
# Options left out keep the values of Configs/Agent.conf (and Configs/Coach.conf).
# The executable is build/soccer_team; it is brought up to date with CMake first.

set -u

usage()
{
    cat <<USAGE
Usage: $0 [options]
  -h, --host HOST          server host name or address
  -p, --player-port PORT   server port for players
  -c, --coach-port PORT    server port for the online coach (for the trainer when
                           Configs/Coach.conf says IsTrainer = True)
  -t, --team NAME          team name (1 to 15 letters, digits, '-' or '_')
      --build-only         build the program and start nothing (a first build takes
                           minutes: build before starting a server, which waits only
                           for its connect_wait)
      --help               show this text
USAGE
}

fail()
{
    echo "$0: $1" >&2
    usage >&2
    exit 1
}

is_port()
{
    [[ "$1" =~ ^[0-9]{1,5}$ ]] && (( 10#$1 >= 1 && 10#$1 <= 65535 ))
}

player_options=()
coach_options=()
build_only=0
while (( $# > 0 )); do
    case "$1" in
        -h|--host)
            (( $# >= 2 )) || fail "missing value after $1"
            [[ -n "$2" && "$2" != -* ]] || fail "bad host '$2'"
            player_options+=(--host "$2"); coach_options+=(--host "$2"); shift 2 ;;
        -p|--player-port)
            (( $# >= 2 )) || fail "missing value after $1"
            is_port "$2" || fail "bad player port '$2'"
            player_options+=(--player-port "$2"); shift 2 ;;
        -c|--coach-port)
            (( $# >= 2 )) || fail "missing value after $1"
            is_port "$2" || fail "bad coach port '$2'"
            coach_options+=(--coach-port "$2"); shift 2 ;;
        -t|--team)
            (( $# >= 2 )) || fail "missing value after $1"
            [[ "$2" =~ ^[A-Za-z0-9_-]{1,15}$ ]] || fail "bad team name '$2'"
            player_options+=(--team "$2"); coach_options+=(--team "$2"); shift 2 ;;
        --build-only)
            build_only=1; shift ;;
        --help)
            usage; exit 0 ;;
        *)
            fail "unknown option '$1'" ;;
    esac
done

# The players read ./Configs: run from the folder that holds it (this script's folder).
cd "$(dirname "$0")" || exit 1
[[ -d Configs ]] || { echo "$0: no Configs/ folder in $(pwd)" >&2; exit 1; }

program=build/soccer_team
# How long it may take is said only when there is something to build: before a first build,
# else as soon as the build tool compiles or links anything (a file newer than the program
# need not be one it is built from).
announced=0
if [[ ! -x "$program" ]]; then
    echo "Building $program (a first build compiles for about 6 CPU-minutes) ..."
    announced=1
fi
need=()
command -v cmake > /dev/null 2>&1 || need+=(cmake)
command -v g++ > /dev/null 2>&1 || need+=(g++)
if (( ${#need[@]} > 0 )); then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi
# The build's output is shown only when it fails.
build_log=$(mktemp "${TMPDIR:-/tmp}/start-build.XXXXXX") || { echo "$0: cannot make a temporary file" >&2; exit 1; }
build_failed()
{
    cat "$build_log" >&2
    rm -f "$build_log"
    echo "$0: $1" >&2
    exit 1
}
# A build folder configured before (by this script or by run-tests.sh) is reused as it is.
if [[ ! -f build/CMakeCache.txt ]]; then
    generator=()
    command -v ninja > /dev/null 2>&1 && generator=(-G Ninja)
    cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF \
          -DBUILD_BENCH=OFF > "$build_log" 2>&1 || build_failed "could not configure the build"
fi
cmake --build build --target soccer_team --parallel "$(nproc)" 2>&1 | {
    while IFS= read -r line; do
        printf '%s\n' "$line" >> "$build_log"
        if (( ! announced )) && [[ $line == *"Building "* || $line == *"Linking "* ]]; then
            echo "Rebuilding $program (sources changed since it was built) ..."
            announced=1
        fi
    done
}
(( PIPESTATUS[0] == 0 )) || build_failed "$program could not be built"
[[ -x "$program" ]] || build_failed "$program was not made by the build"
rm -f "$build_log"
(( build_only )) && exit 0

# The programs started, in starting order, and what each is called in reports (while it
# has not been reported).
started=()
declare -A names=()
failed=0

# Says how the program `pid` ended when that was not a clean end, and remembers a failure.
report()
{
    local pid=$1 status=$2
    local name="${names[$pid]} (pid $pid)"
    unset "names[$pid]"
    (( status == 0 )) && return
    failed=1
    if (( status == 126 || status == 127 )); then
        echo "$0: $name failed to start" >&2
    elif (( status > 128 )); then
        echo "$0: $name was ended by signal $(( status - 128 ))" >&2
    else
        echo "$0: $name ended with status $status" >&2
    fi
}

# Ends every program on a signal, then the script by that signal. A signal during the stop
# (a second Ctrl-C) is held until it is done; a write to a closed standard error is harmless.
stop_all()   # signal
{
    trap true INT TERM HUP PIPE
    # SIGINT lets every player and the coach say goodbye to the server before it ends; one
    # still running after five seconds is killed.
    for pid in "${!names[@]}"; do
        kill -INT "$pid" 2> /dev/null
    done
    for _ in $(seq 50); do
        running=0
        for pid in "${!names[@]}"; do
            kill -0 "$pid" 2> /dev/null && running=1
        done
        (( running )) || break
        sleep 0.1
    done
    for pid in "${!names[@]}"; do
        kill -KILL "$pid" 2> /dev/null
    done
    # The shell's own notices of killed programs are left out: report names them.
    for pid in "${started[@]}"; do
        [[ -v "names[$pid]" ]] || continue
        wait "$pid" 2> /dev/null
        report "$pid" $?
    done
    trap - "$1"
    kill -s "$1" $$
    exit $(( 128 + $(kill -l "$1") ))
}
for signal in INT TERM HUP PIPE; do
    # shellcheck disable=SC2064
    trap "stop_all $signal" "$signal"
done

# Each program runs in a session of its own, so that Ctrl-C reaches this script only and
# every program gets exactly one SIGINT from it.
start_program()
{
    local name=$1
    shift
    setsid "$program" "$@" &
    started+=($!)
    names[$!]=$name
}

# The server numbers the players in the order they connect: the goalkeeper comes first.
start_program goalkeeper --goalie "${player_options[@]}"
sleep 0.5
for number in 2 3 4 5 6 7 8 9 10 11; do
    start_program "player $number" "${player_options[@]}"
    sleep 0.2
done

if [[ -f Configs/Coach.conf ]]; then
    sleep 0.5
    start_program coach --coach "${coach_options[@]}"
fi

# Each program's end is reported as it comes (bash before 5.1 waits for them in starting order).
while (( ${#names[@]} > 0 )); do
    if (( BASH_VERSINFO[0] > 5 || (BASH_VERSINFO[0] == 5 && BASH_VERSINFO[1] >= 1) )); then
        wait -n -p ended "${!names[@]}" 2> /dev/null
        status=$?
    else
        for ended in "${started[@]}"; do [[ -v "names[$ended]" ]] && break; done
        wait "$ended" 2> /dev/null
        status=$?
    fi
    report "$ended" "$status"
done
exit "$failed"
