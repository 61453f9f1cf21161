#!/usr/bin/env bash
# Times cfgshow in a release build and checks the targets:
#   - realistic.ccf (about 2,000 codes of every protocol, 512 KiB) lists in at
#     most 2 x the time of a raw input and output floor measured in the same
#     run (copy_listing: one read of the file, one write of a buffer of the
#     listing's size in 64 KiB blocks, into the same folder), in at most 8 MiB
#     of peak memory, with no lseek and write calls in the tens (strace);
#     its JSON listing in at most 2 x the time of its text listing;
#   - every crafted worst case ends in under 2 s with a listing under 64 MiB:
#     without a library, with the stand-in library claiming nothing (every
#     reference to a code is then analysed again) and with it claiming every
#     protocol (the built-in decodes are then all left out, so only the work
#     limit ends the listing); their JSON listings too end in under 2 s, each
#     under 330 MiB (its own bound of 320 MiB, and the code being listed).
# Then runs the Google Benchmark of the analysis of single codes, and checks
# that every code of realistic.ccf takes the extended decoder set at most
# 3 x the time it takes the built-in decoders (the medians of several runs).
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
import os, shutil, subprocess, sys, time

build, files = sys.argv[1], sys.argv[2]
runs = 7

def run(argv, env=None):
    """Median wall time of several runs, and the largest peak resident size.

    /usr/bin/time reports the peak of the program alone (a fork of this
    script would count the script's own memory)."""
    times, peak = [], 0
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stderr=subprocess.PIPE, text=True,
                              env=env, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
        if done.returncode != 0:
            sys.exit(f"{argv} failed: {done.stderr}")
        peak = max(peak, int(done.stderr.split()[-1]))  # KiB
    times.sort()
    return times[len(times) // 2], peak

def paired_ratio(a, b):
    """The median of the ratios of runs of a and b taken in turn."""
    ratios = []
    for _ in range(15):
        ta, _ = run_once(a)
        tb, _ = run_once(b)
        ratios.append(ta / tb)
    ratios.sort()
    return ratios[len(ratios) // 2]

def run_once(argv):
    start = time.perf_counter()
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start, 0

cfgshow = os.path.join(build, "cfgshow")
copy = os.path.join(build, "bench", "copy_listing")
standin = os.path.join(build, "tests", "standin")
failed = []

# The realistic file.
ccf = os.path.join(files, "realistic.ccf")
txt = os.path.join(files, "realistic.txt")
seconds, peak = run([cfgshow, ccf])
size = os.path.getsize(txt)
with open(txt) as listing:
    codes = listing.read().count("\tfreq=")
floor = [copy, ccf, os.path.join(files, "copy.txt"), str(size)]
ratio = paired_ratio([cfgshow, ccf], floor)
per_word = paired_ratio([cfgshow, ccf], floor + ["--per-word"])
json_ratio = paired_ratio([cfgshow, "-f", "json", ccf], [cfgshow, ccf])
print(f"realistic.ccf: {os.path.getsize(ccf)} bytes, {codes} codes, listing {size} bytes, "
      f"{seconds:.4f} s, peak {peak / 1024:.1f} MiB")
print(f"  / raw floor (one read, 64 KiB writes): {ratio:.2f} (at most 2)")
print(f"  / a copy that formats every word with fprintf: {per_word:.2f}")
print(f"  JSON listing / text listing: {json_ratio:.2f} (at most 2)")
if ratio > 2 or peak > 8 * 1024 or json_ratio > 2:
    failed.append("realistic")
if shutil.which("strace"):
    trace = subprocess.run(["strace", "-c", "-f", cfgshow, ccf], stderr=subprocess.PIPE, text=True)
    calls = {}
    for line in trace.stderr.splitlines():
        words = line.split()
        if len(words) >= 5 and words[-1].isidentifier() and words[3].isdigit():
            calls[words[-1]] = int(words[3])
    writes, seeks = calls.get("write", 0), calls.get("lseek", 0)
    print(f"  system calls: {writes} write, {seeks} lseek (no lseek, writes in the tens)")
    if seeks != 0 or writes >= 100:
        failed.append("realistic system calls")

# The crafted worst cases, each without and with the stand-in library.
claim_all = os.path.join(files, "claim-all.txt")
with open(claim_all, "w") as script:
    script.write("claim *\n")
print(f"\n{'crafted file':28} {'input':>7} {'none':>8} {'claims none':>12} {'claims all':>11} "
      f"{'largest listing':>16} {'json':>7} {'json bytes':>10}")
names = sorted(f[:-4] for f in os.listdir(files) if f.endswith(".ccf") and f != "realistic.ccf")
for name in names:
    ccf = os.path.join(files, name + ".ccf")
    txt = os.path.join(files, name + ".txt")
    times, sizes = [], []
    for script in (None, "", claim_all):
        env = dict(os.environ)
        env.pop("CFGSHOW_STANDIN_SCRIPT", None)
        if script is not None:
            env["LD_LIBRARY_PATH"] = standin
            if script:
                env["CFGSHOW_STANDIN_SCRIPT"] = script
        t, _ = run([cfgshow, ccf], env)
        times.append(t)
        sizes.append(os.path.getsize(txt))
    json = os.path.join(files, name + ".json")
    json_time, _ = run([cfgshow, "--format", "json", ccf])
    json_size = os.path.getsize(json)
    os.remove(json)
    line = (f"{name:28} {os.path.getsize(ccf):7} {times[0]:7.3f}s {times[1]:11.3f}s "
            f"{times[2]:10.3f}s {max(sizes):16} {json_time:6.3f}s {json_size:10}")
    if max(times) >= 2 or max(sizes) >= 64 << 20 or json_time >= 2 or json_size >= 330 << 20:
        failed.append(name)
        line += "  MISSED"
    print(line)
if failed:
    sys.exit("targets missed: " + ", ".join(failed))
PY

if [ -x "$build/bench/analysis_benchmark" ] || cmake --build "$build" --target analysis_benchmark >/dev/null 2>&1; then
  "$build/bench/analysis_benchmark"
  "$build/bench/analysis_benchmark" --benchmark_filter=RealisticFile --benchmark_repetitions=9 \
    --benchmark_report_aggregates_only=true --benchmark_format=json | python3 -c '
import json, sys
medians = {b["run_name"]: b["real_time"] for b in json.load(sys.stdin)["benchmarks"]
           if b.get("aggregate_name") == "median"}
ratio = medians["RealisticFileExtendedSet"] / medians["RealisticFileBuiltInSet"]
print(f"realistic.ccf codes, extended set / built-in set: {ratio:.2f} (at most 3)")
sys.exit(0 if ratio <= 3 else "target missed: the extended set")
'
fi
