#!/bin/bash
# Runs the sanitizer build's tests, leaving out those labelled "engine".
#   run.sh BUILD_DIR JOBS [more ctest arguments]
# A report of AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer from
# any process fails the run: from a test itself, or from a program a test starts
# (whose output the test does not show). Every report is written to
# BUILD_DIR/sanitizer-reports/report.<pid> and printed at the end.
set -u
build=$(cd "$1" && pwd)
jobs=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"

# new_delete_type_mismatch=0: the web engine's own code (in the started program)
# frees objects with a sized delete of another type; gcc's -Wdelete-non-virtual-dtor
# (in -Wall) covers the same fault in ours.
common="log_path=$reports/report:print_suppressions=0"
export ASAN_OPTIONS="$common:detect_leaks=1:new_delete_type_mismatch=0:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp"
export UBSAN_OPTIONS="$common:halt_on_error=1:print_stacktrace=1:suppressions=$here/ubsan.supp"
[ -x /usr/bin/llvm-symbolizer-14 ] && export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14

# The tests draw offscreen; with a desktop's display within reach the offscreen
# platform loads the system's GL driver, which leaks at exit. The display tests
# start their own display and hand it to what they start.
unset DISPLAY WAYLAND_DISPLAY

cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" -LE engine "$@"
rc=$?

found=$(find "$reports" -type f | sort)
if [ -n "$found" ]; then
  echo
  echo "Sanitizer reports:"
  for f in $found; do
    echo "=== $f"
    cat "$f"
  done
  echo "test-asan: $(echo "$found" | wc -l) sanitizer report(s)"
  exit 1
fi
exit $rc
