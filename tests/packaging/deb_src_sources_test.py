#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The private apt's source writer (packaging/windows/deb_src_sources.py) on sources files of its
own, with the machine's apt-get as the judge of which sources apt reads: `apt-get update
--print-uris` over a private configuration lists the sources it would fetch, and fetches nothing.

usage: deb_src_sources_test.py SCRIPT
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

SCRIPT = ""

# Enabled as a .sources stanza may spell it: what apt reads as false, as true, and as neither
# (which leaves the stanza on).
ENABLED_VALUES = ["no", "No", "FALSE", "false", "off", "disable", "without", "0", "00", "0x0", "+0", "-0",
                  "yes", "true", "on", "enable", "with", "1", "0x1", "01",
                  "maybe", "2", "-1", "0ad", "0x", "08", "n",
                  # apt reads the number as a long and keeps an int of it: 2 ** 32 is 0.
                  "4294967296", "040000000000", "0x100000001"]


def stanza(uri, *extra):
    return "\n".join(["Types: deb", f"URIs: {uri}", "Suites: stable", "Components: main", *extra]) + "\n"


def write(path, data):
    with open(path, "wb") as out:
        out.write(data.encode("utf-8", "surrogateescape") if isinstance(data, str) else data)


def apt_uris(list_file, parts):
    """The URIs of the sources apt reads from these files, as bytes."""
    state = tempfile.mkdtemp()
    result = subprocess.run(
        ["apt-get", "-q", "-o", f"Dir::Etc::SourceList={list_file}", "-o", f"Dir::Etc::SourceParts={parts}",
         "-o", f"Dir::State::Lists={state}/lists", "-o", f"Dir::Cache={state}/cache", "-o", "Debug::NoLocking=1",
         "update", "--print-uris"], capture_output=True, check=True)
    return set(re.findall(rb"^'(.*?)/dists/[^']*InRelease'", result.stdout, re.M))


def run_script(list_file, parts):
    result = subprocess.run([sys.executable, SCRIPT, list_file, parts], capture_output=True, check=False)
    return result.returncode, result.stdout, result.stderr.decode("utf-8", "replace")


class Sources(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()  # pylint: disable=consider-using-with
        self.list = os.path.join(self.folder.name, "sources.list")
        self.parts = os.path.join(self.folder.name, "sources.list.d")
        self.out = os.path.join(self.folder.name, "out.d")
        os.mkdir(self.parts)
        os.mkdir(self.out)

    def tearDown(self):
        self.folder.cleanup()

    def written(self):
        """The script's stanzas, its stderr, and the URIs apt reads from the stanzas."""
        status, stdout, stderr = run_script(self.list, self.parts)
        self.assertEqual(status, 0, stderr)
        write(os.path.join(self.out, "millcalc.sources"), stdout)
        return stdout, stderr, apt_uris(os.devnull, self.out)

    def test_enabled_as_apt_reads_it(self):
        uris = {value: f"http://example.invalid/enabled-{index}" for index, value in enumerate(ENABLED_VALUES)}
        stanzas = [stanza(uri, f"Enabled: {value}") for value, uri in uris.items()]
        write(os.path.join(self.parts, "enabled.sources"), "\n".join(stanzas))
        # The one-line format has no Enabled: apt takes the option as unknown and reads the source.
        write(os.path.join(self.parts, "one-line.list"),
              "deb [enabled=no] http://example.invalid/one-line stable main\n")
        read = apt_uris(self.list, self.parts)
        self.assertIn(b"http://example.invalid/one-line", read)
        for value, skipped in (("no", True), ("0x0", True), ("yes", False), ("maybe", False), ("0ad", False)):
            self.assertEqual(uris[value].encode() not in read, skipped, f"apt's reading of Enabled: {value}")
        _, _, written = self.written()
        for value, uri in uris.items():
            with self.subTest(enabled=value):
                self.assertEqual(uri.encode() in written, uri.encode() in read)
        self.assertEqual(written, read)

    def test_no_leave_to_go_unsigned(self):
        rows = {
            "trusted.sources": stanza("http://example.invalid/trusted", "Trusted: yes"),
            "insecure.sources": stanza("http://example.invalid/insecure", "Allow-Insecure: yes"),
            "weak.sources": stanza("http://example.invalid/weak", "allow-weak: yes"),
            "downgrade.sources": stanza("http://example.invalid/downgrade", "Allow-Downgrade-To-Insecure: yes"),
            "trusted.list": "deb [trusted=yes] http://example.invalid/trusted-line stable main\n",
            "options.list":
                "deb [ arch=amd64 allow-insecure=yes signed-by=/k.gpg ] http://example.invalid/line stable main\n",
        }
        for name, text in rows.items():
            write(os.path.join(self.parts, name), text)
        stdout, stderr, written = self.written()
        self.assertEqual(written, apt_uris(self.list, self.parts))
        self.assertNotRegex(stdout.decode(), r"(?im)^(trusted|allow-)")
        self.assertIn(b"Signed-By: /k.gpg\n", stdout)
        sentences = stderr.splitlines()
        self.assertEqual(len(sentences), len(rows), stderr)
        for name in rows:
            with self.subTest(file=name):
                self.assertEqual(sum(name in line and "signature" in line for line in sentences), 1, stderr)

    def test_only_the_files_apt_reads(self):
        for name in ("ok_1-2.list", "a~b.list", "a b.list", "a+b.list", ".hidden.list", "UP.LIST", "x.sources.bak"):
            write(os.path.join(self.parts, name), f"deb http://example.invalid/{name.replace(' ', '_')} stable main\n")
        os.mkdir(os.path.join(self.parts, "folder.sources"))
        _, _, written = self.written()
        self.assertEqual(written, {b"http://example.invalid/ok_1-2.list"})
        self.assertEqual(written, apt_uris(self.list, self.parts))

    def test_bytes_that_are_not_utf8(self):
        write(self.list, b"# caf\xe9\ndeb http://example.invalid/caf\xe9 stable main\n")
        write(os.path.join(self.parts, "latin1.sources"),
              stanza("http://example.invalid/l\udce9", "# r\udce9sum\udce9"))
        stdout, stderr, written = self.written()
        self.assertEqual(stderr, "")
        self.assertIn(b"URIs: http://example.invalid/caf\xe9\n", stdout)
        self.assertEqual(written, {b"http://example.invalid/caf\xe9", b"http://example.invalid/l\xe9"})
        self.assertEqual(written, apt_uris(self.list, self.parts))


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
