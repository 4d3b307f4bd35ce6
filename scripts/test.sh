#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a normal build, a
# build with AddressSanitizer and UndefinedBehaviorSanitizer, and a build
# with ThreadSanitizer of the library guard's, viewer's, page turns' and application's tests.
# Every build runs even when one before it fails; the end lists how each
# went, and the command fails when any build did.
#   scripts/test.sh            all three builds
#   scripts/test.sh --quick    the normal build only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh

jobs=$(nproc)
# Configures, builds and tests the build in directory $1 with the cmake
# options that follow; ctest's output is kept in the build's ctest.log.
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null &&
    cmake --build "$dir" -j "$jobs" &&
    (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" | tee ctest.log)
}

# -U: a build folder made before a subsystem was added takes the whole list anew.
normal() { run_suite "$1" -DQF_SANITIZE=OFF -DQF_TSAN=OFF -UQF_TEST_SUBSYSTEMS; }
asan() (
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite "$1" -DQF_SANITIZE=ON -DQF_TSAN=OFF -DQF_BENCH=OFF -UQF_TEST_SUBSYSTEMS
)
tsan() (
  # The first report ends the test process with exit code 66: the test fails.
  export TSAN_OPTIONS=suppressions=$root/tests/tsan.supp:halt_on_error=1:exitcode=66:second_deadlock_stack=1:history_size=7
  # That build links the DjVu library built with the sanitizer.
  bash scripts/build-tsan-djvu.sh &&
    run_suite "$1" -DQF_TSAN=ON -DQF_SANITIZE=OFF -DQF_BENCH=OFF "-DQF_TEST_SUBSYSTEMS=djvuguard;viewer;pageturn;app"
)

# Runs build $1 in directory $2 and notes how it went, with its time and
# ctest's summary line; a build that does not compile has none.
outcomes=()
failures=0
suite() {
  local name=$1 dir=$2 started=$SECONDS result=passed
  rm -f "$dir/ctest.log"
  "$name" "$dir" || { result=FAILED; failures=$((failures + 1)); }
  local summary
  summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of' "$dir/ctest.log" 2>/dev/null || echo "no tests run, the build did not get that far")
  outcomes+=("test.sh: $dir $result in $((SECONDS - started)) s: $summary")
}

suite normal build
if [ "${1:-}" != "--quick" ]; then
  suite asan build-asan
  suite tsan build-tsan
fi
printf '%s\n' "${outcomes[@]}"
[ "$failures" -eq 0 ]
