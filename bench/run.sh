#!/bin/sh
# Runs every built benchmark; a benchmark reports figures and never fails the run.
BUILD=${1:-build}
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.multimedia*=false;qt.qpa.*=false"
for b in "$BUILD"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" 2>/dev/null || echo "$(basename "$b"): did not finish"
done
exit 0
