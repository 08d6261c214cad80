#!/usr/bin/env bash
# Plays short level matches that end in a penalty shoot-out (tools/match/play-match.sh --penalties)
# until each side has had its rounds at each goal, then prints the shoot-outs' table
# (build/shootout_report). The server picks the goal of a shoot-out at random
# ("penalty_onfield_l" or "_r"), and both teams kick at that goal, so it takes at least two
# shoot-outs; a match that is not level has none. Each match stays in its own folder.
#
#   tools/shootout/play-shootouts.sh [options]

set -u

usage()
{
    cat <<USAGE
Usage: $0 [options]
  --port PORT        players' port of every match (PORT to PORT+2; default 6000)
  --matches N        at most N matches (default 10)
  --half CYCLES      cycles in each half (default 100: a level match is likely)
  --out DIR          output folder, new or empty (default build/shootouts/TIME-PORT); the
                     matches go to DIR/match-1, DIR/match-2, ... and their outputs to
                     DIR/match-1.txt, ...
  --server PATH, --server-param KEY=VALUE, --left-dir DIR, --right-dir DIR,
  --left-program PATH, --right-program PATH, --left-command CMD, --right-command CMD,
  --left-name NAME, --right-name NAME
                     passed on to tools/match/play-match.sh (see its --help)
  --help             show this text
The exit status is 0 when each side has had rounds at each goal, 1 otherwise. The first
match that fails stops the runner with that match's error line (status 1), and so does a
report that fails. Each match that ended normally has a file "complete" in its folder.
Ctrl-C, SIGTERM or SIGHUP ends it and every process of the match at once, and it ends by
that signal (Ctrl-C: status 130).
USAGE
}

root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/common/runner-common.sh" || exit 1

port=6000
matches=10
half=100
out=""
server=""
passed=()
while (( $# > 0 )); do
    case "$1" in
        --help) usage; exit 0 ;;
        --port|--matches|--half|--out|--server|--server-param|--left-dir|--right-dir|--left-program|\
        --right-program|--left-command|--right-command|--left-name|--right-name) ;;
        *) bad_usage "unknown option '$1'" ;;
    esac
    (( $# >= 2 )) || bad_usage "missing value after $1"
    case "$1" in
        --matches)
            [[ "$2" =~ ^[0-9]{1,3}$ ]] && (( 10#$2 >= 1 )) || bad_usage "bad number of matches '$2'"
            matches=$((10#$2)) ;;
        --half)
            require_half "$2" ;;
        --port|--out|--server)
            take_shared_option "$1" "$2" ;;
        *)
            passed+=("$1" "$2") ;;
    esac
    shift 2
done

find_server
passed+=(--server "$server")
make_out_folder "$root/build/shootouts/$(date +%Y%m%d-%H%M%S)-$port"
echo "Bringing the shoot-out report in $root/build up to date ..."
build_ours shootout_report
# Each match runs in the background so that a signal to this runner alone (SIGTERM to its
# PID, SIGHUP) is taken at once, not when the match ends: it is passed on to play-match.sh
# as SIGTERM (a background job ignores SIGINT), which ends the match's processes; this runner
# then ends by the signal it got.
server_pid=""
pids=()
end_started_on_exit

# A match takes about 2 x half / 10 + 45 s (play-match.sh), a shoot-out about 150 s more
# (measured with --half 100: 170 s for a match with a shoot-out of 9 rounds, 213 s for 12).
match_seconds=$(( 2 * half / 10 + 45 + 150 ))
echo "A match with a shoot-out takes about $(( match_seconds / 60 )) minutes; two are needed at the" \
     "least (about $(( 2 * match_seconds / 60 )) minutes), at most $matches are played (about" \
     "$(( matches * match_seconds / 60 )) minutes)"

# Goals at which each side has had rounds: "l l" is the left team at the left goal.
declare -A had=()
# Whether each side has had rounds at each goal.
had_all()
{
    [[ -n "${had[l l]:-}" && -n "${had[l r]:-}" && -n "${had[r l]:-}" && -n "${had[r r]:-}" ]]
}
# The line a failed match ended with: play-match.sh's own last error line, else the last
# line of its output.
failure_line()   # output file
{
    local prefix="$root/tools/match/play-match.sh: " line
    line=$(awk -v prefix="$prefix" 'index($0, prefix) == 1 { line = $0 } END { print line }' "$1")
    [[ -n "$line" ]] || line=$(grep -a -v '^[[:space:]]*$' "$1" | tail -n 1)
    echo "${line#"$prefix"}"
}
folders=()
for (( k = 1; k <= matches; k++ )); do
    match=$out/match-$k
    echo "Match $k of at most $matches (output in $match.txt) ..."
    "$root/tools/match/play-match.sh" --port "$port" --half "$half" --penalties --out "$match" "${passed[@]}" \
        > "$match.txt" 2>&1 &
    runners=("$!")
    wait "$!"
    status=$?
    runners=()
    if (( status != 0 )); then
        echo "$0: match $k failed (status $status, output in $match.txt): $(failure_line "$match.txt")" >&2
        exit $(( status > 128 ? status : 1 ))
    fi
    # Only a match that ended normally is marked: the report leaves out a folder without it
    # (a failed or interrupted match's).
    : > "$match/complete"
    folders+=("$match")
    goal=$(grep -a -m 1 -o 'referee penalty_onfield_[lr]' "$match/match.rcl")
    if [[ -z "$goal" ]]; then
        echo "  no shoot-out: $(grep -a -m 1 '^Match ' "$match.txt")"
        continue
    fi
    goal=${goal: -1}
    for side in l r; do
        grep -a -q "referee penalty_setup_$side)" "$match/match.rcl" && had[$side $goal]=1
    done
    echo "  shoot-out at the $( [[ $goal == l ]] && echo left || echo right ) goal"
    had_all && break
done

echo
"$root/build/shootout_report" "${folders[@]}" || fail "the shoot-out report failed (status $?)"
if ! had_all; then
    echo "$0: after $matches matches a side has not had rounds at each goal" >&2
    exit 1
fi
