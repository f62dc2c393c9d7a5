#!/usr/bin/env bash
# Runs the tests that once failed on a busy machine without a fault, each of them many times while
# the machine is kept busy, and says how many runs passed. A red run's output is kept, so that it
# can be told from a real fault. Not part of the test suite: it takes a while (about 20 minutes for
# 20 runs each).
#
# Usage: tools/repeat-under-load.sh [<build folder> [<runs> [<busy loops>]]]
#        (defaults: build, 20 runs of each test, 8 busy loops)
#
# The load is one busy loop per processor of an eight-core machine (stress-ng's CPU workers where
# it is installed), on top of whatever else the machine runs. Run it as root, as ctest is run: the
# tests start Vantor on its fixed port, in a network namespace of their own, and mount disks in a
# mount namespace of their own.
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-20}"
loops="${3:-8}"

# The fixed port of Vantor is the network namespace's own.
if [ -z "${VANTOR_REPEAT_OWN_NETWORK:-}" ]; then
    exec env VANTOR_REPEAT_OWN_NETWORK=1 unshare -n bash -c 'ip link set lo up && exec "$@"' bash "$0" "$build" "$runs" "$loops"
fi

logs="$build/repeat-under-load"
rm -rf "$logs"
mkdir -p "$logs"

load=()
stop_load() {
    for pid in "${load[@]}"; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
}
trap stop_load EXIT
if command -v stress-ng >/dev/null 2>&1; then
    stress-ng --cpu "$loops" --quiet &
    load+=($!)
else
    for _ in $(seq "$loops"); do
        bash -c 'while :; do :; done' &
        load+=($!)
    done
fi

# repeat <name> <environment> <program> [<arguments> ...]: runs the test function given <runs> times
# through the isolation wrapper, as ctest runs it.
repeat() {
    local name="$1" environment="$2"
    shift 2
    local passed=0
    for run in $(seq "$runs"); do
        if env ${environment:+"$environment"} "$root/tests/run-isolated.sh" "$@" >"$logs/$name-$run.log" 2>&1; then
            passed=$((passed + 1))
            rm -f "$logs/$name-$run.log"
        fi
    done
    echo "$name: $passed of $runs passed"
}

tests="$build/tests/vantor"
echo "Load: $loops busy loops beside what the machine runs; load average $(cut -d' ' -f1-3 /proc/loadavg)"
repeat lostDeviceHandsTonesOnAndComesBack "" \
    "$tests/device/tst_soundcard" lostDeviceHandsTonesOnAndComesBack
repeat firstToneAfterARestartSounds "" \
    "$tests/device/tst_soundserver" firstToneAfterARestartSounds
repeat settingsFileThatDoesNotAnswer "" \
    "$tests/e2e/tst_e2e" -class TestRemoteSettings settingsFileThatDoesNotAnswer
repeat folderThatDoesNotAnswerHoldsNobody "VANTOR_TEST_MOUNTS=1" \
    "$tests/events/tst_events" -class TestEventsLog folderThatDoesNotAnswerHoldsNobody
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "$(ls -A "$logs")" ]; then
    echo "The output of each red run is in $logs"
    exit 1
fi
