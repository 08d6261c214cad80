# The runners' shell tests report each check as "ok: WHAT" or "FAILED: WHAT: FOUND" and count
# the failures in `failures`. Sourced.
failures=0
check()   # what passed(1/0) what-was-found
{
    if (( $2 )); then
        echo "ok: $1"
    else
        echo "FAILED: $1: $3"
        failures=$((failures + 1))
    fi
}
