#!/usr/bin/env bash
# Starts the team: the goalkeeper, ten field players and, when Configs/Coach.conf is
# present, the online coach, all from the folder that holds Configs/. Ctrl-C (or SIGTERM)
# ends them all.
#
#   ./start.sh [-h HOST] [-p PLAYER_PORT] [-c COACH_PORT] [-t TEAM]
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
  -c, --coach-port PORT    server port for the online coach
  -t, --team NAME          team name (1 to 15 letters, digits, '-' or '_')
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
echo "Building $program ..."
need=()
command -v cmake > /dev/null 2>&1 || need+=(cmake)
command -v g++ > /dev/null 2>&1 || need+=(g++)
if (( ${#need[@]} > 0 )); then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi
# A build folder configured before (by this script or by run-tests.sh) is reused as it is.
if [[ ! -f build/CMakeCache.txt ]]; then
    generator=()
    command -v ninja > /dev/null 2>&1 && generator=(-G Ninja)
    cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF \
          -DBUILD_BENCH=OFF > /dev/null || { echo "$0: could not configure the build" >&2; exit 1; }
fi
cmake --build build --target soccer_team > /dev/null \
    && [[ -x "$program" ]] || { echo "$0: $program could not be built" >&2; exit 1; }

children=()

stop_all()
{
    trap - INT TERM
    # SIGINT lets every player and the coach say goodbye to the server before it ends; one
    # still running after five seconds is killed.
    for pid in "${children[@]}"; do
        kill -INT "$pid" 2> /dev/null
    done
    for _ in $(seq 50); do
        running=0
        for pid in "${children[@]}"; do
            kill -0 "$pid" 2> /dev/null && running=1
        done
        (( running )) || break
        sleep 0.1
    done
    for pid in "${children[@]}"; do
        kill -KILL "$pid" 2> /dev/null
    done
    wait
    exit 0
}
trap stop_all INT TERM

# Each program runs in a session of its own, so that Ctrl-C reaches this script only and
# every program gets exactly one SIGINT from it.
start_program()
{
    setsid "$program" "$@" &
    children+=($!)
}

# The server numbers the players in the order they connect: the goalkeeper comes first.
start_program --goalie "${player_options[@]}"
sleep 0.5
for _ in 2 3 4 5 6 7 8 9 10 11; do
    start_program "${player_options[@]}"
    sleep 0.2
done

if [[ -f Configs/Coach.conf ]]; then
    sleep 0.5
    start_program --coach "${coach_options[@]}"
fi

wait
