#!/bin/bash
# Runs every built fuzz target for a while, several at a time.
#   run.sh BUILD_DIR SECONDS JOBS
# Each target starts from its seed corpus (tests/fuzz/corpus/<reader>/, only read)
# and a working corpus in BUILD_DIR/fuzz-corpus/<reader>/ that grows from run to
# run. An input that breaks a property, crashes, leaks, takes more than 10 s or
# more than 1 GB is written to BUILD_DIR/fuzz-artifacts/<reader>/ and fails the run.
# The longest input a target gets is its "// fuzz-max-len: N" line (default 4096).
set -u
build=$(cd "$1" && pwd)
seconds=$2
jobs=$3
src=$(cd "$(dirname "$0")" && pwd)

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
[ -x /usr/bin/llvm-symbolizer-14 ] && export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
# Qt looks for no display or plug-in in these targets; keep it quiet all the same.
export QT_QPA_PLATFORM=offscreen


run_one() {
  local bin=$1 name reader maxlen work artifacts log
  name=$(basename "$bin")
  reader=${name#fuzz_}
  maxlen=$(sed -n 's|^// fuzz-max-len: *\([0-9][0-9]*\).*|\1|p' "$src/$name.cpp" | head -1)
  maxlen=${maxlen:-4096}
  work="$build/fuzz-corpus/$reader"
  artifacts="$build/fuzz-artifacts/$reader"
  log="$build/fuzz-logs/$name.log"
  mkdir -p "$work" "$artifacts"
  local seeds=()
  [ -d "$src/corpus/$reader" ] && seeds=("$src/corpus/$reader")
  # The outer limit only catches a target that stops answering altogether.
  timeout --kill-after=10 $((seconds + 120)) "$bin" -max_total_time="$seconds" -max_len="$maxlen" \
    -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$work" "${seeds[@]}" >"$log" 2>&1
  local rc=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$rc" -eq 0 ]; then
    echo "$name: ok, ${runs:-?} inputs in ${seconds}s"
  else
    echo "$name: FAILED (exit $rc), log $log"
    grep -E "property violated|ERROR: |runtime error|Test unit written|SUMMARY" "$log" | head -20 | sed 's/^/  /'
  fi
  return $rc
}

targets=$(find "$build/tests/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
if [ -z "$targets" ]; then
  echo "no fuzz targets in $build/tests/fuzz"
  exit 1
fi
mkdir -p "$build/fuzz-logs"
rm -f "$build"/fuzz-logs/*.result

# A simple pool: at most $jobs targets at a time.
running=0
for bin in $targets; do
  ( run_one "$bin"; echo $? >"$build/fuzz-logs/$(basename "$bin").result" ) &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

passed=0
failed=0
for bin in $targets; do
  if [ "$(cat "$build/fuzz-logs/$(basename "$bin").result" 2>/dev/null)" = "0" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
