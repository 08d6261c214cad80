#!/usr/bin/env bash
# CI's closing line from CTest logs: skipped tests are counted apart from the passed ones and
# named (once each, with how many suites skipped them), a log without CTest's summary is
# named, and the status is 1 exactly when a stage failed.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/.ci/summary.sh" || exit 1
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# CTest's own output, shortened: 5 tests of which 2 skipped, then the same 5 with 1 failed.
cat > "$logs/tests.log" <<'LOG'
5/5 Test #5: WireTextTest.NumbersIgnoreTheLocale ..........***Skipped   0.01 sec

100% tests passed, 0 tests failed out of 5

Total Test time (real) =   1.20 sec

The following tests did not run:
	  4 - ShotTestEndToEnd.ShootsTheListOnTheRealServerAndReportsTheOutcomes (Skipped)
	  5 - WireTextTest.NumbersIgnoreTheLocale (Skipped)
LOG
cat > "$logs/asan.log" <<'LOG'
80% tests passed, 1 tests failed out of 5

The following tests did not run:
	  5 - WireTextTest.NumbersIgnoreTheLocale (Skipped)

The following tests FAILED:
	  2 - KickModelTest.Clamps (Failed)
LOG
cat > "$logs/clean.log" <<'LOG'
100% tests passed, 0 tests failed out of 7
LOG
: > "$logs/empty.log"

failures=0
# name | arguments after the logs' folder | expected last line | expected status
rows=(
    "skipped apart and named once each|6 0 passed 'sanitizers' tests.log asan.log|ci: 6 passed, 1 failed, 3 skipped (ShotTestEndToEnd.ShootsTheListOnTheRealServerAndReportsTheOutcomes, WireTextTest.NumbersIgnoreTheLocale x2); 6 fuzz targets, 0 with faults; real match passed; failed stages: sanitizers|1"
    "all passed, nothing failed|6 0 skipped '' clean.log|ci: 7 passed, 0 failed, 0 skipped; 6 fuzz targets, 0 with faults; real match skipped|0"
    "a stage stopped before its tests|0 0 'not played' 'build and test (out of time), fuzz build' clean.log empty.log|ci: 7 passed, 0 failed, 0 skipped; no test summary in empty.log; 0 fuzz targets, 0 with faults; real match not played; failed stages: build and test (out of time), fuzz build|1"
)
for row in "${rows[@]}"; do
    IFS='|' read -r name arguments expected expected_status <<< "$row"
    eval "args=($arguments)"
    for i in "${!args[@]}"; do
        (( i >= 4 )) && args[i]=$logs/${args[i]}
    done
    output=$(ci_summary "${args[@]}")
    status=$?
    got="$(tail -n 1 <<< "$output") (status $status)"
    want="$expected (status $expected_status)"
    [[ $got == "$want" ]] && echo "ok: $name" && continue
    echo "FAILED: $name: expected '$want', got '$got'"
    failures=$((failures + 1))
done
exit $(( failures > 0 ))
