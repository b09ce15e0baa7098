#!/usr/bin/env bash
# Checks that no include goes up a floor, builds Kambrio in Debug with AddressSanitizer
# and UndefinedBehaviorSanitizer (with clang, the same build makes the fuzzers), runs
# every test, and runs each fuzzer briefly at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# No include may go up a floor or against a floor's order (the table in scripts/check_floors).
python3 scripts/check_floors

jobs=$(nproc)
fuzzing=0
if [ "${KAMBRIO_SKIP_FUZZ:-0}" != 1 ] && command -v clang++ >/dev/null; then
  fuzzing=1
fi
# Each compiler's build in a folder of its own (a folder's compiler cannot change).
if [ "$fuzzing" = 1 ]; then build=${KAMBRIO_BUILD_DIR:-build/ci-clang}; else build=${KAMBRIO_BUILD_DIR:-build/ci}; fi

# A test program's tests run in a few processes rather than one each (cmake/BuildSpeed.cmake).
# The tests' own sources are compiled without line tables (cmake/BuildSpeed.cmake).
# The benches are compiled, not linked: they are not run here, and each sanitized bench program
# would take the room of the whole product again (the disk is the build's limit).
options=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DKAMBRIO_BENCH=ON -DKAMBRIO_BENCH_LINK=OFF -DKAMBRIO_TEST_EACH=OFF
         -DKAMBRIO_TEST_JOBS="$jobs" -DKAMBRIO_TEST_LINE_TABLES=OFF)
if [ "$fuzzing" = 1 ]; then
  # One build serves the tests and the fuzzers: the product is compiled once, with the
  # fuzz build's options and the sanitizers, and only the fuzz targets link the fuzzer.
  CC=clang CXX=clang++ cmake -S . -B "$build" "${options[@]}" -DKAMBRIO_FUZZ=ON -DKAMBRIO_FUZZ_WITH_TESTS=ON
else
  cmake -S . -B "$build" "${options[@]}" -DKAMBRIO_SANITIZE=ON
fi
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
# The leak checker stops the world at a test program's exit and its tracer now and then
# faults on its own under load; a test that failed only so runs again, and so does a
# desktop check (a real display server and window manager, whose timings load stretches).
# Such a test runs at most four times more, and must pass then; any other failure fails the run.
# One test more than there are cores: the tests that wait on the disk (durable writes) or
# on a display leave a core idle meanwhile, and on two cores that idle time was a quarter
# of the run.
if ! ctest --test-dir "$build" -j "$(( jobs + 1 ))" --output-on-failure --timeout 600; then
  for round in 1 2 3 4 5; do
    # run_again.py reads the last ctest run: first the whole one, then each run again.
    again=$(python3 scripts/run_again.py "$build") || exit 1
    [ "$round" != 5 ] || exit 1
    ctest --test-dir "$build" -R "$again" --output-on-failure --timeout 600 && break
  done
fi

if [ "$fuzzing" = 1 ]; then
  # 15 s per target with 8 cores or more; fewer cores share the same wall time (at least
  # 3 s each: every seed is still read, and the mutation has a few seconds).
  seconds=$(( 15 * jobs / 8 ))
  if (( seconds > 15 )); then seconds=15; elif (( seconds < 3 )); then seconds=3; fi
  seconds=${KAMBRIO_FUZZ_SECONDS:-$seconds}
  # Each target runs on its own copy of its seed corpus; up to one target per core at a time.
  run_target() {
    local target=$1 name corpus work options=()
    name=$(basename "$target"); name=${name#fuzz_}
    # Reading XML must stay fast on any input: a slow one is a finding.
    [ "$name" = xml ] && options+=(-timeout=10)
    corpus=fuzz/corpus/$name
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    if "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "${options[@]}" "$work" >"$work.log" 2>&1; then
      echo "fuzzed $name for ${seconds}s: no finding"
      rm -rf "$work" "$work.log"
    else
      tail -50 "$work.log"
      echo "fuzzer $name failed"
      return 1
    fi
  }
  export -f run_target
  export seconds
  ls "$build"/fuzz/fuzz_* | xargs -P "$jobs" -I{} bash -c 'run_target {}'
fi
