#!/usr/bin/env python3
"""Ctrl+C on the Windows build, under wine: the temporary output is removed,
the old output stays, and the status is 130.

wine turns SIGINT into the console's Ctrl+C event only for a program whose
console is a terminal, so the program runs on a pseudo-terminal of its own
here; a Windows test program inside wine could send no such event.

    interrupt_under_wine.py WINE CFGSHOW_EXE SCRATCH_FOLDER
"""
import os
import pty
import select
import shutil
import signal
import sys
import time

PATIENCE_S = 60
OLD_OUTPUT = "old output\n"
INTERRUPTED_STATUS = 130


def hidden_entries(folder):
    return [name for name in os.listdir(folder) if name.startswith(".")]


def wait_until(condition, what):
    start = time.monotonic()
    while not condition():
        if time.monotonic() - start > PATIENCE_S:
            sys.exit(what + " did not happen in time")
        time.sleep(0.05)


def main():
    wine, program, folder = sys.argv[1:4]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    output = os.path.join(folder, "codes.txt")
    with open(output, "w") as file:
        file.write(OLD_OUTPUT)
    # --decode -o writes its hidden file first, then waits for its input.
    pid, terminal = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.execvp(wine, [wine, program, "--decode", "-o", "codes.txt"])
    try:
        wait_until(lambda: hidden_entries(folder), "the hidden output file")
        os.write(terminal, b"0000 006D 0001 0000 0010 0010\r")
        time.sleep(0.5)
        os.kill(pid, signal.SIGINT)
        start = time.monotonic()
        status = None
        while status is None and time.monotonic() - start < PATIENCE_S:
            ready, _, _ = select.select([terminal], [], [], 0.2)
            if ready:
                try:
                    os.read(terminal, 4096)
                except OSError:
                    pass
            ended, wait_status = os.waitpid(pid, os.WNOHANG)
            if ended:
                status = (os.WEXITSTATUS(wait_status) if os.WIFEXITED(wait_status)
                          else -os.WTERMSIG(wait_status))
        if status is None:
            sys.exit("the program did not end after Ctrl+C")
        pid = 0
    finally:
        if pid:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
    problems = []
    if status != INTERRUPTED_STATUS:
        problems.append(f"status {status}, not {INTERRUPTED_STATUS}")
    if hidden_entries(folder):
        problems.append("left behind: " + " ".join(hidden_entries(folder)))
    with open(output) as file:
        if file.read() != OLD_OUTPUT:
            problems.append("the old output was changed")
    if problems:
        sys.exit("; ".join(problems))
    print("Ctrl+C: status 130, the old output kept, nothing left behind")


if __name__ == "__main__":
    main()
