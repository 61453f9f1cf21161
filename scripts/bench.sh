#!/usr/bin/env bash
# Times cfgshow on a realistic full-size file and on the crafted worst cases,
# in a release build, and checks the targets:
#   - realistic.ccf lists in under 3 x the time of copy_listing, a program
#     that only reads the file and writes a listing of the same size, and in
#     under 16 MiB of peak memory;
#   - every crafted worst case ends in under 2 s with a listing under 64 MiB,
#     also with the stand-in decoder library loaded (with no script it claims
#     nothing and finds nothing, so the time is the tool's own: every
#     reference to a code is analysed again while a library is loaded).
# Then runs the Google Benchmark of the analysis of single codes.
#
#   scripts/bench.sh [build folder]              (default: build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCFGSHOW_WERROR=ON >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target cfgshow make_bench_files copy_listing standin_decoder
files="$build/bench-files"
mkdir -p "$files"
"$build/bench/make_bench_files" "$files" >/dev/null

python3 - "$build" "$files" <<'PY'
import os, subprocess, sys, time

build, files = sys.argv[1], sys.argv[2]
runs = 5

def run(argv, env=None):
    """Best wall time of several runs, and the largest peak resident size.

    /usr/bin/time reports the peak of the program alone (a fork of this
    script would count the script's own memory)."""
    best, peak = None, 0
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stderr=subprocess.PIPE, text=True,
                              env=env)
        elapsed = time.perf_counter() - start
        if done.returncode != 0:
            sys.exit(f"{argv} failed: {done.stderr}")
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, int(done.stderr.split()[-1]))  # KiB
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
        env = dict(os.environ, LD_LIBRARY_PATH=os.path.join(build, "tests", "standin"))
        env.pop("CFGSHOW_STANDIN_SCRIPT", None)
        with_library, _ = run([cfgshow, ccf], env)
        library_size = os.path.getsize(txt)
        line += f"  with stand-in {with_library:.3f}s {library_size:10}; < 2 s, listing < 64 MiB"
        if max(seconds, with_library) >= 2 or max(size, library_size) >= 64 << 20:
            failed.append(name)
    print(line + ("  MISSED" if name in failed else ""))
if failed:
    sys.exit("targets missed: " + ", ".join(failed))
PY

if [ -x "$build/bench/analysis_benchmark" ] || cmake --build "$build" --target analysis_benchmark >/dev/null 2>&1; then
  "$build/bench/analysis_benchmark"
fi
