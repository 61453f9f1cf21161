#!/usr/bin/env python3
"""Checks a lircd.conf with LIRC itself: lircd must load the file without a
warning, and irsimsend must read it and send, for every button, exactly the
durations expected of it.

    check_lirc_export.py LIRCD_CONF EXPECTED_JSON
    check_lirc_export.py --folder FOLDER   every NAME.lircd.conf with its
                                           NAME.expected.json

EXPECTED_JSON names every remote and button of the file, each with the
durations of its code in microseconds, marks first, ending with the code's
final space:

    {"TV": {"Power": [9000, 4500, 560, ..., 560, 40000], ...}, ...}

LIRC sends a raw code and then its remote's gap, which is the shortest final
space of the remote's codes (1 us for a final space of 0: lircd takes no gap of
0), and at most a tenth shorter than any of them. So each button must send its
durations up to its last mark exactly, then that gap.

lircd is started with the file driver on the file, in a scratch folder, and
stopped once it is ready; it must log no warning or error about the file.

irsimsend sends the buttons of the first remote that holds a name, and writes
what it sends to simsend.out in its current folder; each remote is therefore
also sent from a file of its own, in a scratch folder.

Exit status: 0 when LIRC accepts the file and sends what is expected, 1 when
not, 77 (skipped) when irsimsend or lircd is not installed, unless the
environment sets CFGSHOW_REQUIRE_LIRC=1, which makes that a failure.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
MOST_PROBLEMS_SHOWN = 20
LIRCD_READY_SECONDS = 60
# What lircd logs about itself rather than about the file.
LIRCD_OWN_WARNINGS = ("Log re-opened", "Running as root")


def run_irsimsend(irsimsend, conf_text, folder):
    """Sends every button of the file; returns (status, names sent, durations
    sent as (kind, value) pairs)."""
    conf = os.path.join(folder, "lircd.conf")
    with open(conf, "w", encoding="utf-8", newline="\n") as out:
        out.write(conf_text)
    sent_file = os.path.join(folder, "simsend.out")
    if os.path.exists(sent_file):
        os.remove(sent_file)
    # irsimsend logs to $XDG_CACHE_HOME/irsimsend.log.
    env = dict(os.environ, XDG_CACHE_HOME=folder)
    done = subprocess.run([irsimsend, conf], cwd=folder, env=env, capture_output=True,
                          text=True, timeout=120, check=False)
    sent = []
    if os.path.exists(sent_file):
        with open(sent_file, encoding="ascii") as lines:
            for line in lines:
                kind, value = line.split()
                sent.append((kind, int(value)))
    return done.returncode, done.stdout.split(), sent


def remote_blocks(conf_text):
    """The text of each remote of the file and its name, in file order."""
    blocks = []
    current = None
    for line in conf_text.splitlines(keepends=True):
        words = line.split()
        if words == ["begin", "remote"]:
            current = {"name": None, "text": "", "in_codes": False}
        if current is None:
            continue
        current["text"] += line
        if words == ["begin", "raw_codes"]:
            current["in_codes"] = True
        elif len(words) == 2 and words[0] == "name" and not current["in_codes"]:
            current["name"] = words[1]
        elif words == ["end", "remote"]:
            blocks.append((current["name"], current["text"]))
            current = None
    return blocks


def lircd_problems(lircd, conf_path, folder):
    """Starts lircd on the file, waits until it is ready or has ended, stops it
    and returns the warnings and errors it logged about the file."""
    log = os.path.join(folder, "lircd.log")
    if os.path.exists(log):
        os.remove(log)
    command = [lircd, "--nodaemon", "--driver=file",
               "--output=" + os.path.join(folder, "lircd.socket"),
               "--pidfile=" + os.path.join(folder, "lircd.pid"),
               "--logfile=" + log, "--loglevel=info", os.path.abspath(conf_path)]
    process = subprocess.Popen(command, cwd=folder, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    text = ""
    ready = False
    deadline = time.monotonic() + LIRCD_READY_SECONDS
    while time.monotonic() < deadline and not ready:
        ended = process.poll() is not None
        if os.path.exists(log):
            with open(log, encoding="utf-8", errors="replace") as lines:
                text = lines.read()
        ready = " ready, using " in text
        if ended:
            break
        time.sleep(0.05)
    if process.poll() is None:
        process.terminate()
    _, stderr = process.communicate(timeout=30)
    problems = []
    if not ready:
        problems.append(f"lircd did not get ready (status {process.returncode}): {stderr.strip()}")
    for line in text.splitlines():
        if (" Warning: " in line or " Error: " in line) and \
                not any(own in line for own in LIRCD_OWN_WARNINGS):
            problems.append("lircd: " + line.split(": ", 1)[-1])
    return problems


def remote_gap(buttons):
    """The gap a remote of these buttons must have: the shortest final space,
    at least 1 us."""
    return max(1, min((durations[-1] for durations in buttons.values()), default=0))


def gap_problems(remote, buttons):
    """Each code's final space must be no shorter than the gap and at most a
    tenth longer."""
    gap = remote_gap(buttons)
    problems = []
    for name, durations in buttons.items():
        final_space = durations[-1]
        fits = gap == 1 if final_space == 0 else gap <= final_space <= gap * 10 / 9
        if not fits:
            problems.append(f"remote {remote}, button {name}: final space {final_space} us, "
                            f"gap {gap} us")
    return problems


def expected_sends(buttons):
    """Per button the (kind, value) pairs LIRC sends: the durations, the final
    space replaced by the gap."""
    gap = remote_gap(buttons)
    sends = {}
    for name, durations in buttons.items():
        kinds = ["pulse", "space"] * (len(durations) // 2)
        sends[name] = list(zip(kinds, durations[:-1])) + [("space", gap)]
    return sends


def check_remote(irsimsend, remote, text, buttons, folder, problems):
    problems.extend(gap_problems(remote, buttons))
    status, names, sent = run_irsimsend(irsimsend, text, folder)
    if status != 0:
        problems.append(f"remote {remote}: irsimsend ended with status {status}")
    if sorted(names) != sorted(buttons):
        problems.append(f"remote {remote}: sent the buttons {names}, expected {list(buttons)}")
        return
    sends = expected_sends(buttons)
    at = 0
    for name in names:
        expected = sends[name]
        got = sent[at:at + len(expected)]
        at += len(expected)
        if got != expected:
            first = next((i for i, pair in enumerate(got) if pair != expected[i]), len(got))
            problems.append(
                f"remote {remote}, button {name}: duration {first} sent as "
                f"{got[first] if first < len(got) else 'nothing'}, expected {expected[first]}"
                " (the buttons after it are not compared)")
            return
    if at != len(sent):
        problems.append(f"remote {remote}: {len(sent) - at} durations more than expected")


def check(irsimsend, lircd, conf_path, conf_text, expected):
    problems = []
    if not expected:
        # A file without a code to send: LIRC has nothing to read in it (and
        # lircd would say that it holds no remote).
        blocks = remote_blocks(conf_text)
        if blocks:
            problems.append(f"the file holds the remotes {[n for n, _ in blocks]}, expected none")
        return problems, len(blocks), 0
    with tempfile.TemporaryDirectory(prefix="cfgshow-lirc-") as folder:
        problems.extend(lircd_problems(lircd, conf_path, folder))
        # The whole file first: LIRC must read it and send every button.
        status, names, sent = run_irsimsend(irsimsend, conf_text, folder)
        button_count = sum(len(buttons) for buttons in expected.values())
        duration_count = sum(len(durations) for buttons in expected.values()
                             for durations in buttons.values())
        if status != 0 or len(names) != button_count or len(sent) != duration_count:
            problems.append(f"the whole file: irsimsend ended with status {status} after "
                            f"sending {len(names)} of {button_count} buttons, "
                            f"{len(sent)} of {duration_count} durations")
        blocks = remote_blocks(conf_text)
        remotes = [name for name, _ in blocks]
        if sorted(remotes) != sorted(expected):
            problems.append(f"the file holds the remotes {remotes}, expected {list(expected)}")
        for remote, text in blocks:
            if remote in expected:
                check_remote(irsimsend, remote, text, expected[remote], folder, problems)
    return problems, len(blocks), button_count


def check_pair(irsimsend, lircd, conf_path, expected_path):
    """Checks one file; prints what is wrong and returns 0, 1 or 2 (unusable)."""
    with open(conf_path, encoding="utf-8", newline="") as conf:
        conf_text = conf.read()
    with open(expected_path, encoding="utf-8") as expected_file:
        expected = json.load(expected_file)
    for remote, buttons in expected.items():
        for name, durations in buttons.items():
            if not durations or len(durations) % 2 != 0:
                print(f"{expected_path}: {remote} {name}: not a list of mark-space pairs")
                return 2
    problems, remotes, buttons = check(irsimsend, lircd, conf_path, conf_text, expected)
    for problem in problems[:MOST_PROBLEMS_SHOWN]:
        print(f"{conf_path}: {problem}")
    if len(problems) > MOST_PROBLEMS_SHOWN:
        print(f"... and {len(problems) - MOST_PROBLEMS_SHOWN} more")
    if problems:
        return 1
    print(f"{conf_path}: lircd loads it, LIRC sends {buttons} buttons of {remotes} remotes as "
          "expected")
    return 0


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    irsimsend = shutil.which("irsimsend")
    # lircd lives in /usr/sbin, which a user's PATH may leave out.
    lircd = shutil.which("lircd") or shutil.which("lircd", path="/usr/sbin:/sbin")
    if irsimsend is None or lircd is None:
        required = os.environ.get("CFGSHOW_REQUIRE_LIRC") == "1"
        print("irsimsend or lircd not found (Debian package lirc)" +
              (": CFGSHOW_REQUIRE_LIRC=1 makes that a failure" if required else ": skipped"))
        return 1 if required else SKIPPED
    if sys.argv[1] != "--folder":
        return check_pair(irsimsend, lircd, sys.argv[1], sys.argv[2])
    folder = sys.argv[2]
    confs = sorted(f for f in os.listdir(folder) if f.endswith(".lircd.conf"))
    if not confs:
        print(f"{folder}: no .lircd.conf files")
        return 2
    worst = 0
    for conf in confs:
        base = os.path.join(folder, conf[:-len(".lircd.conf")])
        worst = max(worst, check_pair(irsimsend, lircd, base + ".lircd.conf",
                                      base + ".expected.json"))
    return worst


if __name__ == "__main__":
    sys.exit(main())
