#!/usr/bin/env bash
# Times cfgshow on a realistic full-size file and on the crafted worst cases,
# in a release build, and checks the targets:
#   - realistic.ccf lists in under 3 x the time of copy_listing, a program
#     that only reads the file and writes a listing of the same size, and in
#     under 16 MiB of peak memory;
#   - every crafted worst case ends in under 2 s with a listing under 64 MiB.
# Then runs the Google Benchmark of the analysis of single codes.
#
#   scripts/bench.sh [build folder]              (default: build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCFGSHOW_WERROR=ON >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target cfgshow make_bench_files copy_listing
files="$build/bench-files"
mkdir -p "$files"
"$build/bench/make_bench_files" "$files" >/dev/null

python3 - "$build" "$files" <<'PY'
import os, sys, time

build, files = sys.argv[1], sys.argv[2]
runs = 5

def run(argv):
    """Best wall time of several runs, and the largest peak resident size."""
    best, peak = None, 0
    for _ in range(runs):
        start = time.perf_counter()
        pid = os.fork()
        if pid == 0:
            os.execv(argv[0], argv)
        _, status, usage = os.wait4(pid, 0)
        elapsed = time.perf_counter() - start
        if status != 0:
            sys.exit(f"{argv} failed with status {status}")
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, usage.ru_maxrss)  # KiB on Linux
    return best, peak

cfgshow = os.path.join(build, "cfgshow")
failed = []
names = sorted(f[:-4] for f in os.listdir(files) if f.endswith(".ccf"))
print(f"{'file':26} {'input':>9} {'listing':>10} {'time':>8} {'peak':>9}  target")
for name in ["realistic"] + [n for n in names if n != "realistic"]:
    ccf = os.path.join(files, name + ".ccf")
    txt = os.path.join(files, name + ".txt")
    seconds, peak = run([cfgshow, ccf])
    size = os.path.getsize(txt)
    line = f"{name:26} {os.path.getsize(ccf):9} {size:10} {seconds:7.3f}s {peak / 1024:7.1f}MiB"
    if name == "realistic":
        with open(txt) as listing:
            codes = listing.read().count("\tfreq=")
        copy = os.path.join(build, "bench", "copy_listing")
        base, _ = run([copy, ccf, os.path.join(files, "copy.txt"), str(size)])
        ratio = seconds / base
        line += f"  {codes} codes; copy_listing {base:.3f}s, ratio {ratio:.2f} (< 3), peak < 16 MiB"
        if ratio >= 3 or peak >= 16 * 1024:
            failed.append(name)
    else:
        line += "  < 2 s, listing < 64 MiB"
        if seconds >= 2 or size >= 64 << 20:
            failed.append(name)
    print(line + ("  MISSED" if name in failed else ""))
if failed:
    sys.exit("targets missed: " + ", ".join(failed))
PY

if [ -x "$build/bench/analysis_benchmark" ] || cmake --build "$build" --target analysis_benchmark >/dev/null 2>&1; then
  "$build/bench/analysis_benchmark"
fi
