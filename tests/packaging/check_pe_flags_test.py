#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The PE-flag check (packaging/windows/check-pe-flags.sh) on images made to lack each flag: tiny
programs linked by MinGW without ASLR, high-entropy addresses, DEP or relocations, and copies of a
good image with one header bit cleared or set, so that each flag is missed alone.

usage: check_pe_flags_test.py SCRIPT MINGW_GCC
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

SCRIPT = ""
COMPILER = ""

# Linker options and what the check must find missing in the image they make.
LINKED = {
    "no ASLR": ("-Wl,--disable-dynamicbase", {"DYNAMIC_BASE", "HIGH_ENTROPY_VA"}),
    "no high entropy": ("-Wl,--disable-high-entropy-va", {"HIGH_ENTROPY_VA"}),
    "no DEP": ("-Wl,--disable-nxcompat", {"NX_COMPAT"}),
    "no relocations": ("-Wl,--disable-reloc-section", {"DYNAMIC_BASE", "HIGH_ENTROPY_VA", "relocations"}),
}
# Bits of a good image changed in a copy: (header, bit, set it), and what goes missing.
FLIPPED = {
    "DYNAMIC_BASE cleared": ("DllCharacteristics", 0x40, False, {"DYNAMIC_BASE"}),
    "HIGH_ENTROPY_VA cleared": ("DllCharacteristics", 0x20, False, {"HIGH_ENTROPY_VA"}),
    "NX_COMPAT cleared": ("DllCharacteristics", 0x100, False, {"NX_COMPAT"}),
    "RELOCS_STRIPPED set": ("Characteristics", 0x1, True, {"relocations"}),
}


def header_offsets(image):
    """Offsets of the COFF Characteristics and the optional header's DllCharacteristics."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    assert image[pe:pe + 4] == b"PE\0\0"
    return {"Characteristics": pe + 4 + 18, "DllCharacteristics": pe + 24 + 70}


class PeFlags(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()  # pylint: disable=consider-using-with
        with open(os.path.join(self.folder.name, "main.c"), "w", encoding="utf-8") as source:
            source.write("int main(void) { return 0; }\n")

    def tearDown(self):
        self.folder.cleanup()

    def link(self, name, *options):
        path = os.path.join(self.folder.name, name)
        subprocess.run([COMPILER, "-o", path, os.path.join(self.folder.name, "main.c"), *options], check=True)
        return path

    def check(self, *files):
        return subprocess.run([SCRIPT, *files], capture_output=True, text=True, check=False)

    def assert_lacks(self, path, missing):
        result = self.check(path)
        self.assertNotEqual(result.returncode, 0, result.stdout)
        found = re.search(r"lacks (.*)$", result.stderr, re.M)
        self.assertIsNotNone(found, result.stderr)
        self.assertEqual(set(found.group(1).split()), missing)

    def test_good_images_pass(self):
        result = self.check(self.link("good.exe"), self.link("good.dll", "-shared"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.count("ASLR (high entropy) and DEP"), 2)

    def test_linked_without_each_flag(self):
        for name, (option, missing) in LINKED.items():
            with self.subTest(name):
                self.assert_lacks(self.link(name.replace(" ", "-") + ".exe", option), missing)

    def test_one_bit_changed(self):
        with open(self.link("good.exe"), "rb") as good:
            image = bytearray(good.read())
        offsets = header_offsets(image)
        for name, (header, bit, on, missing) in FLIPPED.items():
            with self.subTest(name):
                copy = bytearray(image)
                value = struct.unpack_from("<H", copy, offsets[header])[0]
                struct.pack_into("<H", copy, offsets[header], value | bit if on else value & ~bit)
                path = os.path.join(self.folder.name, name.replace(" ", "-") + ".exe")
                with open(path, "wb") as out:
                    out.write(copy)
                self.assert_lacks(path, missing)

    def test_one_bad_among_good_fails_naming_it(self):
        good = self.link("good.exe")
        bad = self.link("bad.exe", "-Wl,--disable-nxcompat")
        text = os.path.join(self.folder.name, "notes.exe")
        with open(text, "w", encoding="utf-8") as out:
            out.write("not an image\n")
        result = self.check(good, bad, text)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(f"{good}: DllCharacteristics", result.stdout)
        self.assertRegex(result.stderr, rf"(?m)^check-pe-flags: {re.escape(bad)}: .* lacks NX_COMPAT$")
        self.assertRegex(result.stderr, rf"(?m)^check-pe-flags: {re.escape(text)}: not a 64-bit Windows image$")


if __name__ == "__main__":
    SCRIPT, COMPILER = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main()
