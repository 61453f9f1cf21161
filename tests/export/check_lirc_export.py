#!/usr/bin/env python3
"""Checks a lircd.conf with LIRC itself: irsimsend must read the file and
send, for every button, exactly the durations expected of it.

    check_lirc_export.py LIRCD_CONF EXPECTED_JSON
    check_lirc_export.py --folder FOLDER   every NAME.lircd.conf with its
                                           NAME.expected.json

EXPECTED_JSON names every remote and button of the file, each with the
durations of its code in microseconds, marks first, ending with the code's
final space:

    {"TV": {"Power": [9000, 4500, 560, ..., 560, 40000], ...}, ...}

LIRC sends a raw code and then its remote's gap, which is the longest final
space of the remote's codes. So each button must send its durations up to its
last mark exactly, then that gap.

irsimsend sends the buttons of the first remote that holds a name, and writes
what it sends to simsend.out in its current folder; each remote is therefore
also sent from a file of its own, in a scratch folder.

Exit status: 0 when LIRC accepts the file and sends what is expected, 1 when
not, 77 (skipped) when irsimsend is not installed, unless the environment
sets CFGSHOW_REQUIRE_LIRC=1, which makes that a failure.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
MOST_PROBLEMS_SHOWN = 20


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


def expected_sends(buttons):
    """Per button the (kind, value) pairs LIRC sends: the durations, the final
    space replaced by the gap."""
    gap = max((durations[-1] for durations in buttons.values()), default=0)
    sends = {}
    for name, durations in buttons.items():
        kinds = ["pulse", "space"] * (len(durations) // 2)
        sends[name] = list(zip(kinds, durations[:-1])) + [("space", gap)]
    return sends


def check_remote(irsimsend, remote, text, buttons, folder, problems):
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


def check(irsimsend, conf_text, expected):
    problems = []
    if not expected:
        # A file without a code to send: LIRC has nothing to read in it.
        blocks = remote_blocks(conf_text)
        if blocks:
            problems.append(f"the file holds the remotes {[n for n, _ in blocks]}, expected none")
        return problems, len(blocks), 0
    with tempfile.TemporaryDirectory(prefix="cfgshow-lirc-") as folder:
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


def check_pair(irsimsend, conf_path, expected_path):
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
    problems, remotes, buttons = check(irsimsend, conf_text, expected)
    for problem in problems[:MOST_PROBLEMS_SHOWN]:
        print(f"{conf_path}: {problem}")
    if len(problems) > MOST_PROBLEMS_SHOWN:
        print(f"... and {len(problems) - MOST_PROBLEMS_SHOWN} more")
    if problems:
        return 1
    print(f"{conf_path}: LIRC sends {buttons} buttons of {remotes} remotes as expected")
    return 0


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    irsimsend = shutil.which("irsimsend")
    if irsimsend is None:
        required = os.environ.get("CFGSHOW_REQUIRE_LIRC") == "1"
        print("irsimsend not found (Debian package lirc)" +
              (": CFGSHOW_REQUIRE_LIRC=1 makes that a failure" if required else ": skipped"))
        return 1 if required else SKIPPED
    if sys.argv[1] != "--folder":
        return check_pair(irsimsend, sys.argv[1], sys.argv[2])
    folder = sys.argv[2]
    confs = sorted(f for f in os.listdir(folder) if f.endswith(".lircd.conf"))
    if not confs:
        print(f"{folder}: no .lircd.conf files")
        return 2
    worst = 0
    for conf in confs:
        base = os.path.join(folder, conf[:-len(".lircd.conf")])
        worst = max(worst, check_pair(irsimsend, base + ".lircd.conf", base + ".expected.json"))
    return worst


if __name__ == "__main__":
    sys.exit(main())
