#!/usr/bin/env bash
# Fuzzes the whole path from a configuration file's bytes to its listing for
# a fixed time, with AddressSanitizer and UndefinedBehaviorSanitizer, and fails
# on any finding: a crash, a sanitizer report, an input that takes longer than
# the per-input timeout, or a listing past its bound.
#
#   scripts/fuzz.sh [seconds] [build folder]     (default: 60 s, build-fuzz)
#
# The corpus grows in <build folder>/corpus across runs; findings are written
# to <build folder>/findings/. Turn each finding into a test built from a
# builder description (tests/fuzz/) before fixing it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-build-fuzz}

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCFGSHOW_FUZZ=ON -DCFGSHOW_WERROR=ON >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target cfgshow_fuzzer make_fuzz_corpus

mkdir -p "$build/seeds" "$build/corpus" "$build/findings"
"$build/tests/fuzz/make_fuzz_corpus" "$build/seeds"

# -timeout: an input that takes longer (both listings, sanitized) is a
# finding; -max_len keeps single inputs small enough to run many.
# The fuzzer's progress goes to a log; its last lines are shown on a finding.
log="$build/fuzz.log"
status=0
"$build/tests/fuzz/cfgshow_fuzzer" "$build/corpus" "$build/seeds" \
  -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=32768 \
  -artifact_prefix="$build/findings/" -print_final_stats=1 -close_fd_mask=1 >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 60 "$log"
  echo "fuzzing found a problem (exit $status); inputs in $build/findings/"
  exit "$status"
fi
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
echo "fuzzing: no finding in $seconds s"
