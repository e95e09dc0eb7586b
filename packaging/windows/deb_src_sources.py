#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes, as deb822 stanzas on stdout, a deb-src source for every source the machine's apt reads
packages from: the same URIs, suites, components and keys, from one-line lists and .sources files
alike. The Windows build fetches Qt's source through a private apt set up from these, so the
machine's own apt configuration stays as it is.

Sources are taken as apt takes them: only the files of the parts folder apt reads, a .sources
stanza whose Enabled apt reads as false left out, and bytes that are not UTF-8 carried through as
they are, since apt reads bytes. What would let apt take a source unsigned (Trusted,
Allow-Insecure, Allow-Weak, their one-line options) is never carried over, and a sentence on
stderr says so: Qt's source comes signed or not at all.

usage: deb_src_sources.py SOURCE_LIST SOURCE_PARTS_DIR
"""
import glob
import os
import re
import sys

# apt's own names for a source's leave to skip or weaken the signature check.
UNSIGNED_OPTIONS = ("trusted", "allow-insecure", "allow-weak", "allow-downgrade-to-insecure")

# The files of the parts folder apt reads: regular files, named like this.
PART_NAME = re.compile(r"[A-Za-z0-9_.-]+\.(list|sources)")

# The whole text as C's strtol with base 0 reads it: decimal, 0x hexadecimal or 0 octal.
STRTOL_NUMBER = re.compile(r"[ \t\n\v\f\r]*([+-]?)(0[xX][0-9a-fA-F]+|0[0-7]*|[1-9][0-9]*)")


def apt_bool(text):
    """What apt's StringToBool makes of text: 1, 0, or -1 when it is neither."""
    number = STRTOL_NUMBER.fullmatch(text)
    if number:
        sign, digits = number.groups()
        if digits[:2].lower() == "0x":
            value = int(digits, 16)
        elif digits.startswith("0"):
            value = int(digits, 8)
        else:
            value = int(digits)
        value = -value if sign == "-" else value
        # strtol saturates at the long's bounds, and the result is then cut to an int.
        value = max(-(2**63), min(2**63 - 1, value))
        value = (value + 2**31) % 2**32 - 2**31
        if value in (0, 1):
            return value
    # strcasecmp in the C locale folds ASCII letters only.
    word = text.lower() if text.isascii() else text
    if word in ("no", "false", "without", "off", "disable"):
        return 0
    if word in ("yes", "true", "with", "on", "enable"):
        return 1
    return -1


def read_text(path):
    """The file's text, any byte that is not UTF-8 kept (as apt keeps it) to be written back alike."""
    with open(path, encoding="utf-8", errors="surrogateescape") as text:
        return text.read()


def refuse_unsigned(path, uri, names):
    if names:
        print(f"deb_src_sources.py: {path}: {', '.join(names)} of {uri} is not carried over: "
              "Qt's source is fetched with its signature checked or not at all.", file=sys.stderr)


def one_line_entries(path):
    for line in read_text(path).splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        kind = words.pop(0)
        if kind not in ("deb", "deb-src"):
            continue
        options = {}
        if words and words[0].startswith("["):
            text = " ".join(words)
            inside, _, rest = text[1:].partition("]")
            words = rest.split()
            for option in inside.split():
                name, _, value = option.partition("=")
                options[name.rstrip("+-").lower()] = value
        if len(words) < 2:
            continue
        entry = {"URIs": words[0], "Suites": words[1], "Components": " ".join(words[2:])}
        if "signed-by" in options:
            entry["Signed-By"] = options["signed-by"].replace(",", " ")
        unsigned = [f"[{name}={options[name]}]" for name in UNSIGNED_OPTIONS if name in options]
        refuse_unsigned(path, words[0], unsigned)
        yield entry


def deb822_entries(path):
    for paragraph in read_text(path).split("\n\n"):
        fields, name = {}, None
        for line in paragraph.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and name:
                fields[name] += "\n" + line
            elif ":" in line:
                name, _, value = line.partition(":")
                name = name.strip().lower()
                fields[name] = value.strip()
        types = fields.get("types", "").split()
        if not {"deb", "deb-src"} & set(types):
            continue
        # apt skips a stanza only when Enabled reads as false; any other value leaves it on.
        if fields.get("enabled", "") and apt_bool(fields["enabled"]) == 0:
            continue
        for uri in fields.get("uris", "").split():
            entry = {"URIs": uri, "Suites": fields.get("suites", ""), "Components": fields.get("components", "")}
            if "signed-by" in fields:
                entry["Signed-By"] = fields["signed-by"]
            unsigned = [f"{name.title()}: {fields[name]}" for name in UNSIGNED_OPTIONS if name in fields]
            refuse_unsigned(path, uri, unsigned)
            yield entry


def main():
    source_list, parts = sys.argv[1], sys.argv[2]
    files = [source_list] if os.path.isfile(source_list) else []
    files += sorted(path for path in glob.glob(os.path.join(parts, "*"))
                    if PART_NAME.fullmatch(os.path.basename(path)) and os.path.isfile(path))
    seen = set()
    for path in files:
        reader = deb822_entries if path.endswith(".sources") else one_line_entries
        for entry in reader(path):
            if not entry["Suites"]:
                continue
            stanza = "Types: deb-src\n" + "".join(f"{key}: {value}\n" for key, value in entry.items() if value)
            if stanza not in seen:
                seen.add(stanza)
                sys.stdout.buffer.write((stanza + "\n").encode("utf-8", "surrogateescape"))


if __name__ == "__main__":
    main()
