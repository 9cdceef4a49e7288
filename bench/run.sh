#!/bin/sh
# Runs every built benchmark; a benchmark reports figures and never fails the run.
# Figures go to standard output; notes about incomplete runs to standard error.
# Usage: bench/run.sh [build-dir] [name-filter]
BUILD=${1:-build}
FILTER=${2:-}
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.multimedia*=false;qt.qpa.*=false"
for b in "$BUILD"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  case "$(basename "$b")" in *"$FILTER"*) ;; *) continue ;; esac
  echo "== $(basename "$b")"
  # Every wait inside is bounded; this only guards against a hung harness.
  timeout -k 30 1800 "$b" || echo "$(basename "$b"): did not finish"
done
exit 0
