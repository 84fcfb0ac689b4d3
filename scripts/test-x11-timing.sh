#!/usr/bin/env bash
# Runs the tests that drive programs on a real X server (tests/e2e) at the
# two ends of timing, where an idle machine runs them somewhere between:
#   slow-world  the display, the window manager and the game share one
#               processor with busy loops, while the test runs free: the
#               test's every step comes as early as it can, before the
#               windows it acts on are ready unless it waits for them;
#   slow-test   the test shares one processor with busy loops, while the
#               display, the window manager and the game run free: all
#               that happens between two looks of the test has happened.
# Each mode runs ROUNDS times (default 3); the script ends non-zero if any
# run failed, and prints one line a run.
# Usage: scripts/test-x11-timing.sh [ROUNDS] [BUILD_FOLDER]   (default build/, built)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
build=$(cd "${2:-$top/build}" && pwd)
cpus=$(nproc)
[ "$cpus" -ge 3 ] || { echo "needs at least 3 processors" >&2; exit 2; }
export SDL_AUDIODRIVER=dummy

loads=()
stop_loads() {
  [ ${#loads[@]} -eq 0 ] || kill "${loads[@]}" 2>/dev/null || true
  loads=()
}
trap stop_loads EXIT
# CPU COUNT: COUNT busy loops on processor CPU.
busy_on() {
  local i
  for ((i = 0; i < $2; i++)); do
    taskset -c "$1" bash -c 'while :; do :; done' &
    loads+=("$!")
  done
}

failures=0
run() {
  local mode=$1 round=$2 start status=0
  shift 2
  start=$(date +%s)
  (cd "$build" && "$@" ctest -R '^(E2E|X11Driver)\.' --output-on-failure >"$build/x11-timing-$mode-$round.log" 2>&1) || status=$?
  if [ "$status" -eq 0 ]; then
    echo "$mode $round: passed in $(($(date +%s) - start)) s"
  else
    echo "$mode $round: FAILED in $(($(date +%s) - start)) s, see $build/x11-timing-$mode-$round.log"
    failures=$((failures + 1))
  fi
}

for round in $(seq "$rounds"); do
  # The programs on processor 0 with two busy loops: a third of it each.
  busy_on 0 2
  run slow-world "$round" env X11_APP_CPUS=0
  stop_loads
  # The test on processor 1 with two busy loops; the programs on the rest.
  busy_on 1 2
  run slow-test "$round" env X11_APP_CPUS=2-$((cpus - 1)) taskset -c 1
  stop_loads
done
echo "$failures of $((2 * rounds)) runs failed"
[ "$failures" -eq 0 ]
