#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes, as deb822 stanzas on stdout, a deb-src source for every source the machine's apt reads
packages from: the same URIs, suites, components and keys, from one-line lists and .sources files
alike. The Windows build fetches Qt's source through a private apt set up from these, so the
machine's own apt configuration stays as it is.

usage: deb_src_sources.py SOURCE_LIST SOURCE_PARTS_DIR
"""
import glob
import os
import sys


def one_line_entries(path):
    with open(path, encoding="utf-8") as lines:
        for line in lines:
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
            if options.get("trusted"):
                entry["Trusted"] = options["trusted"]
            yield entry


def deb822_entries(path):
    with open(path, encoding="utf-8") as text:
        paragraphs = text.read().split("\n\n")
    for paragraph in paragraphs:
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
        if not ({"deb", "deb-src"} & set(types)) or fields.get("enabled", "yes").lower() == "no":
            continue
        for uri in fields.get("uris", "").split():
            entry = {"URIs": uri, "Suites": fields.get("suites", ""), "Components": fields.get("components", "")}
            if "signed-by" in fields:
                entry["Signed-By"] = fields["signed-by"]
            if "trusted" in fields:
                entry["Trusted"] = fields["trusted"]
            yield entry


def main():
    source_list, parts = sys.argv[1], sys.argv[2]
    files = [source_list] if os.path.isfile(source_list) else []
    files += sorted(glob.glob(os.path.join(parts, "*.list")) + glob.glob(os.path.join(parts, "*.sources")))
    seen = set()
    for path in files:
        reader = deb822_entries if path.endswith(".sources") else one_line_entries
        for entry in reader(path):
            if not entry["Suites"]:
                continue
            stanza = "Types: deb-src\n" + "".join(f"{key}: {value}\n" for key, value in entry.items() if value)
            if stanza not in seen:
                seen.add(stanza)
                print(stanza)


if __name__ == "__main__":
    main()
