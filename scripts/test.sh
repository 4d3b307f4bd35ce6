#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a normal build, a
# build with AddressSanitizer and UndefinedBehaviorSanitizer, and a build
# with ThreadSanitizer of the viewer's, page turns' and application's tests.
#   scripts/test.sh            all three builds
#   scripts/test.sh --quick    the normal build only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh

jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  local started=$SECONDS
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
  echo "test.sh: $dir built and tested in $((SECONDS - started)) s"
}

run_suite build -DQF_SANITIZE=OFF -DQF_TSAN=OFF
if [ "${1:-}" != "--quick" ]; then
  (
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    run_suite build-asan -DQF_SANITIZE=ON -DQF_TSAN=OFF -DQF_BENCH=OFF
  )
  (
    bash scripts/build-tsan-djvu.sh
    # The first report ends the test process with exit code 66: the test fails.
    export TSAN_OPTIONS=suppressions=$root/tests/tsan.supp:halt_on_error=1:exitcode=66:second_deadlock_stack=1:history_size=7
    run_suite build-tsan -DQF_TSAN=ON -DQF_SANITIZE=OFF -DQF_BENCH=OFF "-DQF_TEST_SUBSYSTEMS=viewer;pageturn;app"
  )
fi
