#!/usr/bin/env python3
"""Reads cfgshow's CSV and ESPHome exports back as their consumers would.

    check_table_exports.py CFGSHOW SCRATCH_FOLDER FILE.ccf|FOLDER ...

(a folder: every .ccf file in it)

For every file: the CSV, read with Python's csv module, has the header row and
one row per IR code action of the JSON listing, in its order, each with that
code's Pronto words; the ESPHome YAML, read with PyYAML, has a template button
per learned modulated code of the listing, in its order, whose data are the
code's words, with names and ids unique and ids that ESPHome takes. Then the
learned codes of the files, given to --decode, come back the same way.
"""
import csv
import io
import json
import os
import re
import subprocess
import sys

import yaml

# The walk of the JSON listing's IR codes, as the schema check has it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "output"))
from check_json_listing import ir_codes  # noqa: E402

HEADER = ["list", "device", "place", "name", "label", "carrier_hz", "protocol", "device_number",
          "subdevice", "function", "note", "pronto"]
ID_PATTERN = re.compile(r"[a-z_][a-z0-9_]*\Z")
MOST_DECODED_CODES = 400


def run(arguments, stdin=None):
    done = subprocess.run(arguments, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.exit(f"{arguments} failed ({done.returncode}): {done.stderr.decode(errors='replace')}")
    return done.stdout, done.stderr.decode("utf-8", errors="replace")


def is_button_code(code):
    """A learned modulated code, whole: what the ESPHome export sends."""
    return (code["format"] == 0 and code["carrier_hz"] is not None and not code.get("errors")
            and (code["once"] or code["repeat"]))


def read_csv(what, data):
    if data.find(b"\r") != -1:
        sys.exit(f"{what}: a CR in the CSV")
    rows = list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))
    if not rows or rows[0] != HEADER:
        sys.exit(f"{what}: the header row is {rows[:1]}")
    for number, row in enumerate(rows[1:], 2):
        if len(row) != len(HEADER):
            sys.exit(f"{what}: row {number} has {len(row)} fields")
    return [dict(zip(HEADER, row)) for row in rows[1:]]


def read_buttons(what, data):
    document = yaml.safe_load(data.decode("utf-8"))
    buttons = document["button"] if isinstance(document, dict) else None
    if not isinstance(buttons, list):
        sys.exit(f"{what}: no list of buttons: {str(document)[:200]}")
    names, ids, sent = set(), set(), []
    for button in buttons:
        if sorted(button) != ["id", "name", "on_press", "platform"] or \
                button["platform"] != "template":
            sys.exit(f"{what}: not a template button: {button}")
        name, button_id = button["name"], button["id"]
        if not isinstance(name, str) or name in names:
            sys.exit(f"{what}: the name {name!r} is not unique")
        if not isinstance(button_id, str) or not ID_PATTERN.match(button_id) or \
                not button_id.startswith("cfgshow_") or button_id in ids:
            sys.exit(f"{what}: the id {button_id!r} is not a unique id of the export")
        names.add(name)
        ids.add(button_id)
        (action,) = button["on_press"]
        sent.append(action["remote_transmitter.transmit_pronto"]["data"])
    return sent


def check_rows(what, rows, prontos, stopped):
    """The rows hold the codes in order; all of them unless the export stopped."""
    if len(rows) > len(prontos) or (not stopped and len(rows) != len(prontos)):
        sys.exit(f"{what}: {len(rows)} rows for {len(prontos)} codes")
    for number, (row, pronto) in enumerate(zip(rows, prontos), 1):
        if row["pronto"] != pronto:
            sys.exit(f"{what}: row {number} holds {row['pronto'][:40]}, not {pronto[:40]}")


def check_buttons(what, sent, prontos, stopped):
    if len(sent) > len(prontos) or (not stopped and len(sent) != len(prontos)):
        sys.exit(f"{what}: {len(sent)} buttons for {len(prontos)} learned modulated codes")
    for number, (data, pronto) in enumerate(zip(sent, prontos), 1):
        if data != pronto:
            sys.exit(f"{what}: button {number} sends {data[:40]}, not {pronto[:40]}")


def check_file(cfgshow, scratch, ccf):
    base = os.path.join(scratch, os.path.basename(ccf)[:-4])
    listing, _ = run([cfgshow, "-f", "json", "-o", "-", ccf])
    codes = list(ir_codes(json.loads(listing)))
    table, notes = run([cfgshow, "-f", "csv", "-o", base + ".csv", ccf])
    if codes:
        with open(base + ".csv", "rb") as table_file:
            rows = read_csv(ccf, table_file.read())
        check_rows(ccf, rows, [code["pronto"] for code in codes], "export stopped" in notes)
    elif os.path.exists(base + ".csv") or "holds no IR code to export as csv" not in notes:
        sys.exit(f"{ccf}: a file without IR code is no CSV: {notes}")
    buttons = [code["pronto"] for code in codes if is_button_code(code)]
    _, notes = run([cfgshow, "-f", "esphome", "-o", base + ".esphome.yaml", ccf])
    if buttons:
        with open(base + ".esphome.yaml", "rb") as yaml_file:
            sent = read_buttons(ccf, yaml_file.read())
        check_buttons(ccf, sent, buttons, "export stopped" in notes)
    elif os.path.exists(base + ".esphome.yaml"):
        sys.exit(f"{ccf}: an ESPHome file without a button")
    return [code for code in codes if code["format"] in (0, 256) and not code.get("errors")]


def check_decoded(cfgshow, codes):
    """--decode: a row per code, its place the line's number; a button per modulated code."""
    lines = "".join(code["pronto"] + "\n" for code in codes).encode()
    table, _ = run([cfgshow, "--decode", "-f", "csv", "-o", "-"], lines)
    rows = read_csv("--decode", table)
    check_rows("--decode", rows, [code["pronto"] for code in codes], False)
    for number, row in enumerate(rows, 1):
        if row["device"] != "decoded" or row["place"] != str(number) or row["list"] != "":
            sys.exit(f"--decode: row {number} is {row}")
    # A code of the shifted layout dumps a zero word for its format: as a code
    # given to decode it is one of format 0000. What --decode reads decides.
    listing, _ = run([cfgshow, "--decode", "-f", "json", "-o", "-"], lines)
    read = [json.loads(line) for line in listing.decode().splitlines()]
    data, _ = run([cfgshow, "--decode", "-f", "esphome", "-o", "-"], lines)
    check_buttons("--decode", read_buttons("--decode", data),
                  [code["pronto"] for code in read if is_button_code(code)], False)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    cfgshow, scratch = sys.argv[1], sys.argv[2]
    os.makedirs(scratch, exist_ok=True)
    files = []
    for given in sys.argv[3:]:
        if os.path.isdir(given):
            files += sorted(os.path.join(given, name) for name in os.listdir(given)
                            if name.endswith(".ccf"))
        else:
            files.append(given)
    decoded = []
    for ccf in files:
        decoded += check_file(cfgshow, scratch, ccf)
    if len(decoded) < 10:
        sys.exit(f"only {len(decoded)} learned codes in the files")
    unique = list({code["pronto"]: code for code in decoded}.values())
    check_decoded(cfgshow, unique[:MOST_DECODED_CODES])


if __name__ == "__main__":
    main()
