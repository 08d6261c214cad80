#!/usr/bin/env bash
# Every runner answers a bad option with one line naming it and a pointer to --help, status 1,
# and --help with its usage, status 0. Nothing is started: options are read first.
set -u
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/runner-usage-XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail_row() { echo "FAILED: $1"; failures=$((failures + 1)); }
for runner in match/play-match.sh shootout/play-shootouts.sh trainer/run-trainer.sh shots/shot-test.sh; do
    for row in "--bogus|unknown option '--bogus'" "--port 0|bad port '0'" "--port|missing value after --port"; do
        IFS='|' read -r given expected <<< "$row"
        # shellcheck disable=SC2086
        "$root/tools/$runner" $given > "$work/out" 2> "$work/err"
        status=$?
        line="$root/tools/$runner: $expected (see $root/tools/$runner --help)"
        if (( status != 1 )); then
            fail_row "$runner $given: status $status"
        elif [[ -s "$work/out" || "$(cat "$work/err")" != "$line" ]]; then
            fail_row "$runner $given: expected only '$line' on standard error; got: $(cat "$work/out" "$work/err")"
        else
            echo "ok: $runner $given"
        fi
    done
    "$root/tools/$runner" --help > "$work/out" 2> "$work/err"
    status=$?
    if (( status != 0 )) || [[ -s "$work/err" ]] || ! grep -q '^Usage: ' "$work/out"; then
        fail_row "$runner --help: status $status, $(cat "$work/err")"
    else
        echo "ok: $runner --help"
    fi
done
exit $(( failures > 0 ))
