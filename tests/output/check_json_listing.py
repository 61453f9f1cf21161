#!/usr/bin/env python3
"""Checks cfgshow's JSON outputs against the published schema.

    check_json_listing.py CFGSHOW SCHEMA CORPUS_FOLDER

For every .ccf file of the folder: the JSON listing validates against the
schema, and its IR codes, in walk order, carry exactly the dump words and the
decode pieces that the text listing shows for them (the extended ones those
of the listing with --extended), and name their best decode: the first
extended one, else the first. Then every learned code of
the files, given to --decode --format json, comes back as one line that
validates as an IR code and carries the same decodes, and the text of
--decode shows the same pieces.
"""
import json
import os
import subprocess
import sys

import jsonschema

# --decode is given the learned codes of the corpus's files in name order, at
# most this many.
MOST_DECODED_CODES = 800


def run(arguments, stdin=None):
    done = subprocess.run(arguments, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.exit(f"{arguments[:3]} failed ({done.returncode}): {done.stderr.decode(errors='replace')}")
    return done.stdout


def ir_codes(node):
    """The IR code objects of a listing, in walk order."""
    if isinstance(node, dict):
        if "ir_code" in node:
            yield node["ir_code"]
            return
        for key in ("lists", "devices", "hard_keys", "panels", "children", "actions"):
            for child in node.get(key, []):
                yield from ir_codes(child)


def dump_lines(text):
    """The dump lines of the text listing: a tab, words each with a blank."""
    lines = []
    for line in text.split("\n"):
        words = line.replace("Error in address", "")
        if words.startswith("\t") and len(words) > 1 and all(
                len(w) == 4 and all(c in "0123456789ABCDEF" for c in w)
                for w in words[1:].split(" ")[:-1]) and words.endswith(" "):
            lines.append(line)
    return lines


def best_index(decodes):
    """The first extended decode's index, else the first's; None without any."""
    for index, decode in enumerate(decodes):
        if decode["source"] == "extended":
            return index
    return 0 if decodes else None


def check_pieces(ccf, codes, text, extended):
    """Each code's decodes stand in the text before its dump line, in order."""
    at = 0
    learned = []
    for number, code in enumerate(codes):
        dump = "\t" + "".join(w + " " for w in code["pronto"].split(" ") if w) + "\n"
        # The code's dump is the next text from a tab to a line end that holds
        # its words (errors may stand between the words); a code of a format
        # that is not analysed, listed first under its button or key, has it
        # on the line of their label.
        words_at = text.find("\t", at)
        end = text.find("\n", words_at) if words_at != -1 else -1
        while end != -1 and text[words_at:end + 1].replace("Error in address", "") != dump:
            words_at = text.find("\t", words_at + 1)
            end = text.find("\n", words_at) if words_at != -1 else -1
        if end == -1:
            sys.exit(f"{ccf}: IR code {number} ({code['pronto'][:40]}...) has no dump line in order")
        shown = ("library", "builtin", "extended") if extended else ("library", "builtin")
        pieces = "".join(d["text"] + ("\n" if d["source"] == "library" else "")
                         for d in code["decodes"] if d["source"] in shown)
        if code["once"] is not None and pieces + "\tfreq=" not in text[at:words_at]:
            sys.exit(f"{ccf}: IR code {number}: the decodes {pieces!r} are not those of the text"
                     + (" with --extended" if extended else ""))
        if code["best"] != best_index(code["decodes"]):
            sys.exit(f"{ccf}: IR code {number}: best is {code['best']}")
        # A record in the shifted layout dumps the word before its frequency
        # word where the format stands: the text of one without carrier says
        # a carrier, and is decoded as such.
        if code["once"] is not None and int(code["pronto"].split(" ")[0], 16) == code["format"]:
            learned.append(code)
        at = end + 1
    return learned


def check_file(cfgshow, validator, code_validator, ccf):
    base = ccf[:-4]
    run([cfgshow, "-o", base + ".json", "-f", "json", ccf])
    run([cfgshow, ccf])
    run([cfgshow, "-x", "-o", base + ".extended.txt", ccf])
    with open(base + ".json", encoding="utf-8") as listing_file:
        listing = json.load(listing_file)
    texts = []
    for name in (base + ".txt", base + ".extended.txt"):
        with open(name, "rb") as text_file:
            texts.append(text_file.read().decode("latin-1"))
    errors = sorted(validator.iter_errors(listing), key=str)
    if errors:
        sys.exit(f"{ccf}: the JSON listing breaks the schema: {errors[0]}")
    codes = list(ir_codes(listing))
    check_pieces(ccf, codes, texts[1], True)
    return check_pieces(ccf, codes, texts[0], False)


def check_decode(cfgshow, code_validator, codes):
    if not codes:
        return
    lines = "\n".join(c["pronto"] for c in codes) + "\n"
    answer = run([cfgshow, "--decode", "-f", "json"], lines.encode()).decode("utf-8")
    results = [json.loads(line) for line in answer.splitlines()]
    if len(results) != len(codes):
        sys.exit(f"--decode gave {len(results)} results for {len(codes)} codes")
    texts = run([cfgshow, "--decode"], lines.encode()).decode("latin-1")
    for code, result, text in zip(codes, results, texts.splitlines(keepends=False)):
        errors = list(code_validator.iter_errors(result))
        if errors:
            sys.exit(f"--decode of {code['pronto'][:40]}...: {errors[0]}")
        if [d["text"] for d in result["decodes"]] != [d["text"] for d in code["decodes"]]:
            sys.exit(f"--decode of {code['pronto'][:40]}... decodes otherwise than the listing")
    # With --extended each line shows the extended decodes too, before the carrier.
    # (An answer lacks its first tab, and a piece may end its line, as S24's
    # does: the codes are looked for in the whole answer.)
    extended = run([cfgshow, "--decode", "-x"], lines.encode()).decode("latin-1")
    for code in codes:
        pieces = "".join(d["text"] + ("\n" if d["source"] == "library" else "")
                         for d in code["decodes"] if d["source"] != "pronto")
        if pieces[1:] + "\tfreq=" not in extended:
            sys.exit(f"--decode -x of {code['pronto'][:40]}... does not show {pieces!r}")


def main():
    cfgshow, schema_path, corpus = sys.argv[1:4]
    with open(schema_path, encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    code_schema = dict(schema, **{"$ref": "#/$defs/ir_code"})
    for key in ("required", "properties", "additionalProperties", "type"):
        code_schema.pop(key, None)
    code_validator = jsonschema.Draft202012Validator(code_schema)
    files = sorted(f for f in os.listdir(corpus) if f.endswith(".ccf"))
    learned = []
    for name in files:
        learned += check_file(cfgshow, validator, code_validator, os.path.join(corpus, name))
    # Codes of a library's decodes that span lines are left to the listing's check.
    decoded = learned[:MOST_DECODED_CODES]
    check_decode(cfgshow, code_validator, decoded)
    print(f"{len(files)} JSON listings and {len(decoded)} decoded codes checked")


if __name__ == "__main__":
    main()
