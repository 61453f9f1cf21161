#!/usr/bin/env bash
# Times cfgshow in a release build, reports how it compares with a raw input
# and output floor and checks the targets, each printed with its figure:
#   - realistic.ccf (about 2,000 codes of every protocol, 512 KiB) against the
#     floor (copy_listing, a C program without the C++ runtime: one read of
#     the file, one write of a buffer of the listing's size filled with
#     memset, into the same folder): the median of the wall time ratios of
#     runs taken in turn at most 1.5, the median of the CPU time ratios at
#     most 2; and the start-up: --version against the floor on an empty file,
#     the median difference of the CPU times of runs taken in turn, at most
#     0.5 ms;
#   - realistic.ccf lists in under 8 MiB of peak memory, with no lseek and
#     write calls in the tens (strace); its JSON listing, which holds the
#     extended decoder set's decodes too, in at most 2 x the time of its text
#     listing (reported beside it: the text with them, -x);
#   - every crafted worst case ends in under 2 s with a listing under 64 MiB:
#     without a library, with the stand-in library claiming nothing (every
#     reference to a code is then analysed again) and with it claiming every
#     protocol (the built-in decodes are then all left out, so only the work
#     limit ends the listing); their JSON listings (with the extended decodes)
#     and their text listings with the extended decodes (-x) too end in under
#     2 s, the JSON each under 330 MiB (its own bound of 320 MiB, and the code
#     being listed), the -x text under 64 MiB;
#   - every export (lirc, flipper, broadlink, csv, esphome) of the realistic file and of
#     every crafted case ends in under 2 s, writes at most 64 MiB and takes
#     at most 256 MiB of memory;
#   - --decode of 100 MB of codes, a line each, takes under 16 MiB of memory.
# Then runs the Google Benchmark of the analysis of single codes, and checks
# the mean time per code of every code of realistic.ccf: at most 1 us through
# the built-in decoders, and through the extended decoder set at most 3 x
# the built-in set's time (the medians of several runs). Every part runs even
# when an earlier one missed its target; the script fails at the end if any
# did.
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

status=0
python3 - "$build" "$files" <<'PY' || status=$?
import os, shutil, subprocess, sys, time

build, files = sys.argv[1], sys.argv[2]
runs = 7

def run(argv, env=None, stdin=None, repeats=runs):
    """Median wall time of several runs, and the largest peak resident size.

    /usr/bin/time reports the peak of the program alone (a fork of this
    script would count the script's own memory)."""
    times, peak = [], 0
    for _ in range(repeats):
        start = time.perf_counter()
        with open(stdin or os.devnull, "rb") as given:
            done = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stderr=subprocess.PIPE,
                                  text=True, env=env, stdin=given, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
        if done.returncode != 0:
            sys.exit(f"{argv} failed: {done.stderr}")
        peak = max(peak, int(done.stderr.split()[-1]))  # KiB
    times.sort()
    return times[len(times) // 2], peak

def median(values):
    values = sorted(values)
    return values[len(values) // 2]

def run_once(argv):
    """Wall and CPU seconds (user and system time) of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{argv} failed with status {child.returncode}")
    return wall, usage.ru_utime + usage.ru_stime

class Paired:
    """Runs of a and b taken in turn, after one of each not counted: the
    medians of the wall time ratios a / b, of the CPU time ratios, of the
    CPU time differences a - b and of the CPU times of each."""

    def __init__(self, a, b, pairs=15):
        run_once(a)
        run_once(b)
        walls, cpus, differences, cpu_as, cpu_bs = [], [], [], [], []
        for _ in range(pairs):
            wall_a, cpu_a = run_once(a)
            wall_b, cpu_b = run_once(b)
            walls.append(wall_a / wall_b)
            cpus.append(cpu_a / max(cpu_b, 1e-6))
            differences.append(cpu_a - cpu_b)
            cpu_as.append(cpu_a)
            cpu_bs.append(cpu_b)
        self.wall_ratio, self.cpu_ratio = median(walls), median(cpus)
        self.cpu_difference = median(differences)
        self.cpu_a, self.cpu_b = median(cpu_as), median(cpu_bs)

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
against_floor = Paired([cfgshow, ccf], floor)
per_word = Paired([cfgshow, ccf], floor + ["--per-word"]).wall_ratio
json_ratio = Paired([cfgshow, "-f", "json", ccf], [cfgshow, ccf]).wall_ratio
# The same floor writing the JSON listing's size against writing the text's:
# what the JSON's bytes alone cost, before any work.
subprocess.run([cfgshow, "-f", "json", ccf], check=True, stdout=subprocess.DEVNULL)
json_bytes = os.path.getsize(os.path.join(files, "realistic.json"))
json_floor = Paired([copy, ccf, os.path.join(files, "copy.json"), str(json_bytes)], floor).wall_ratio
extended_ratio = Paired([cfgshow, "-x", "-o", os.path.join(files, "realistic.x.txt"), ccf],
                        [cfgshow, ccf]).wall_ratio
empty = os.path.join(files, "empty.ccf")
open(empty, "wb").close()
empty_floor = [copy, empty, os.path.join(files, "copy.txt"), "0"]
startup = Paired([cfgshow, "--version"], empty_floor, pairs=31)
floor_noise = Paired(empty_floor, empty_floor, pairs=31).cpu_difference
print(f"realistic.ccf: {os.path.getsize(ccf)} bytes, {codes} codes, listing {size} bytes, "
      f"{seconds:.4f} s, peak {peak / 1024:.1f} MiB (under 8)")
print(f"  / raw floor in C (one read, one write of a memset buffer): "
      f"wall {against_floor.wall_ratio:.2f} (at most 1.5), CPU {against_floor.cpu_ratio:.2f} "
      f"(at most 2) (medians of paired runs; CPU {against_floor.cpu_a * 1000:.1f} ms against "
      f"{against_floor.cpu_b * 1000:.1f} ms)")
print(f"  / a copy that formats every word with fprintf: wall {per_word:.2f}")
print(f"  JSON listing (with extended decodes) / text listing: wall {json_ratio:.2f} (at most 2; "
      f"the floor writing the JSON's {json_bytes} bytes / writing the text's: {json_floor:.2f})")
print(f"  text listing with extended decodes (-x) / text listing: wall {extended_ratio:.2f} "
      f"(the JSON listing so about {json_ratio / extended_ratio:.2f} x the -x text)")
print(f"start-up: --version against the floor on an empty file: "
      f"{startup.cpu_difference * 1000:+.2f} ms of CPU (at most +0.50; median of paired differences; "
      f"{startup.cpu_a * 1000:.2f} ms against {startup.cpu_b * 1000:.2f} ms; "
      f"the floor against itself {floor_noise * 1000:+.2f} ms)")
if peak >= 8 * 1024 or json_ratio > 2:
    failed.append("realistic")
if against_floor.wall_ratio > 1.5 or against_floor.cpu_ratio > 2:
    failed.append("realistic against the floor")
if startup.cpu_difference > 0.0005:
    failed.append("start-up")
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
      f"{'largest listing':>16} {'json':>7} {'json bytes':>10} {'-x':>7} {'-x bytes':>9}")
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
    extended = os.path.join(files, name + ".x.txt")
    extended_time, _ = run([cfgshow, "-x", "-o", extended, ccf])
    extended_size = os.path.getsize(extended)
    os.remove(extended)
    line = (f"{name:28} {os.path.getsize(ccf):7} {times[0]:7.3f}s {times[1]:11.3f}s "
            f"{times[2]:10.3f}s {max(sizes):16} {json_time:6.3f}s {json_size:10} "
            f"{extended_time:6.3f}s {extended_size:9}")
    if (max(times) >= 2 or max(sizes) >= 64 << 20 or json_time >= 2 or json_size >= 330 << 20
            or extended_time >= 2 or extended_size >= 64 << 20):
        failed.append(name)
        line += "  MISSED"
    print(line)

# The exports of the realistic file and of every crafted case, without a
# library: their own bound and that of the walk.
def output_bytes(path):
    # An export of no code the format can hold writes nothing.
    if not os.path.exists(path):
        return 0
    if os.path.isdir(path):
        return sum(os.path.getsize(os.path.join(path, f)) for f in os.listdir(path))
    return os.path.getsize(path)

export_peak_mib = 256
kExports = ("lirc", "flipper", "broadlink", "csv", "esphome")
print(f"\n{'export of':28} {'lirc':>8} {'flipper':>8} {'broadlink':>10} {'csv':>8} {'esphome':>8} "
      f"{'largest output':>15} {'peak':>10}")
for name in ["realistic"] + names:
    ccf = os.path.join(files, name + ".ccf")
    seconds, largest, peak = [], 0, 0
    for export in kExports:
        out = os.path.join(files, name + "." + export)
        t, p = run([cfgshow, "-f", export, "-o", out, ccf], repeats=3)
        seconds.append(t)
        largest = max(largest, output_bytes(out))
        peak = max(peak, p)
        if os.path.isdir(out):
            shutil.rmtree(out)
        elif os.path.exists(out):
            os.remove(out)
    line = (f"{name:28} {seconds[0]:7.3f}s {seconds[1]:7.3f}s {seconds[2]:9.3f}s "
            f"{seconds[3]:7.3f}s {seconds[4]:7.3f}s {largest:15} {peak / 1024:6.1f} MiB")
    if max(seconds) >= 2 or largest > 64 << 20 or peak > export_peak_mib * 1024:
        failed.append(name + " exports")
        line += "  MISSED"
    print(line)

# --decode of 100 MB of codes, the realistic file's a line each, over and
# over: read, decoded and written a line at a time, in flat memory.
with open(os.path.join(files, "realistic.txt")) as listing:
    dumps = [line.strip() for line in listing
             if line.startswith("\t") and all(len(w) == 4 for w in line.split())]
codes = os.path.join(files, "codes.txt")
with open(codes, "w") as out:
    block = "\n".join(dumps) + "\n"
    for _ in range(100_000_000 // len(block) + 1):
        out.write(block)
seconds, peak = run([cfgshow, "--decode"], stdin=codes, repeats=3)
line = (f"\n--decode of {os.path.getsize(codes)} bytes of codes: {seconds:.2f} s, "
        f"peak {peak / 1024:.1f} MiB (under 16)")
if peak >= 16 * 1024:
    failed.append("--decode memory")
    line += "  MISSED"
print(line)
os.remove(codes)
if failed:
    sys.exit("targets missed: " + ", ".join(failed))
PY

if cmake --build "$build" --target analysis_benchmark >/dev/null 2>&1; then
  "$build/bench/analysis_benchmark"
  "$build/bench/analysis_benchmark" --benchmark_filter=RealisticFile --benchmark_repetitions=9 \
    --benchmark_report_aggregates_only=true --benchmark_format=json | python3 -c '
import json, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("aggregate_name") == "median"]
# A pass over every code of the file, in ns, and the codes of a pass.
passes = {b["run_name"]: b["real_time"] * {"ms": 1e6, "us": 1e3, "ns": 1}[b["time_unit"]]
          for b in runs}
codes = {b["run_name"]: b["codes"] for b in runs}
built_in = passes["RealisticFileBuiltInSet"] / codes["RealisticFileBuiltInSet"]
extended = passes["RealisticFileExtendedSet"] / codes["RealisticFileExtendedSet"]
ratio = extended / built_in
print(f"realistic.ccf codes, mean time per code (medians of 9 runs): built-in set "
      f"{built_in / 1000:.2f} us (at most 1), extended set {extended / 1000:.2f} us, "
      f"extended / built-in {ratio:.2f} (at most 3)")
missed = [name for name, bad in (("the built-in set", built_in > 1000),
                                 ("the extended set", ratio > 3)) if bad]
sys.exit("targets missed: " + ", ".join(missed) if missed else 0)
' || status=$?
else
  echo "analysis_benchmark not built (Google Benchmark missing): no time per code" >&2
  status=1
fi
exit $status
