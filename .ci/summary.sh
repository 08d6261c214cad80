# CI's closing lines, sourced by .ci/run (and its test).
#
#   ci_summary FUZZERS FUZZ_FAULTS MATCH FAILED_STAGES CTEST_LOG...
#
# Counts the tests that passed, failed and were skipped in CTest's logs and names the skipped
# ones: CTest counts a skipped test as passed ("100% tests passed, 0 tests failed out of 872")
# and lists it only under "The following tests did not run:" as "(Skipped)". A log without
# CTest's summary (its stage stopped before the tests ran) is named. FAILED_STAGES is one
# text, the stages separated by ", ". Prints the summary, last, and returns 1 when a stage
# failed.
ci_summary()
{
  local fuzzers=$1 fuzz_faults=$2 match=$3 failed_stages=$4
  shift 4
  local passed=0 failed=0 skipped_names=() missing=() log line total failures
  for log in "$@"; do
    line=$(grep -h 'tests failed out of' "$log" 2>/dev/null | tail -n 1)
    if [[ -z $line ]]; then
      missing+=("$(basename "$log")")
      continue
    fi
    echo "$line"
    # "100% tests passed, 0 tests failed out of 872"
    read -r _ _ _ failures _ _ _ _ total <<< "$line"
    failed=$((failed + failures))
    passed=$((passed + total - failures))
    while IFS= read -r line; do
      skipped_names+=("$line")
    done < <(sed -n 's/^[[:space:]]*[0-9][0-9]* - \(.*\) (Skipped)$/\1/p' "$log")
  done
  passed=$((passed - ${#skipped_names[@]}))

  local summary="ci: $passed passed, $failed failed, ${#skipped_names[@]} skipped"
  if (( ${#skipped_names[@]} > 0 )); then
    # Each name once, with how many suites skipped it when more than one did.
    local names
    names=$(printf '%s\n' "${skipped_names[@]}" | sort | uniq -c \
      | awk '{count = $1; sub(/^ *[0-9]+ /, ""); printf "%s%s%s", (NR > 1 ? ", " : ""), $0, (count > 1 ? " x" count : "")}')
    summary+=" ($names)"
  fi
  if (( ${#missing[@]} > 0 )); then
    local logs
    printf -v logs '%s, ' "${missing[@]}"
    summary+="; no test summary in ${logs%, }"
  fi
  summary+="; $fuzzers fuzz targets, $fuzz_faults with faults; real match $match"
  if [[ -n $failed_stages ]]; then
    echo "$summary; failed stages: $failed_stages"
    return 1
  fi
  echo "$summary"
}
