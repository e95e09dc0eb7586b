#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""check_pe_timestamps.py [--header-only] FILE...: no given Windows image (.exe, .dll) carries a
time stamp: 0 in its COFF header and, unless --header-only, in its export, resource and debug
directories. Read from the bytes, since objdump prints times in the local time zone. --header-only
is for the images Debian built (MinGW's run-time DLLs): their tables keep the time of Debian's
build, the same bytes on every machine with that package."""

import struct
import sys

EXPORT, RESOURCE, DEBUG = 0, 2, 6
DEBUG_ENTRY_SIZE = 28


def sections(data, coff):
    """(virtual address, virtual size, raw offset) of each section."""
    count, optional_size = struct.unpack_from('<H12xH', data, coff + 2)
    table = coff + 20 + optional_size
    result = []
    for index in range(count):
        size, address, _, raw = struct.unpack_from('<IIII', data, table + 40 * index + 8)
        result.append((address, size, raw))
    return result


def file_offset(table, rva):
    for address, size, raw in table:
        if address <= rva < address + size:
            return raw + rva - address
    raise ValueError(f'RVA {rva:#x} is in no section')


def stamps(data):
    """Every (place, time stamp) the image holds."""
    if data[:2] != b'MZ':
        raise ValueError('no MZ header')
    coff = struct.unpack_from('<I', data, 0x3C)[0] + 4
    if data[coff - 4:coff] != b'PE\0\0':
        raise ValueError('no PE signature')
    found = [('COFF header', struct.unpack_from('<I', data, coff + 4)[0])]
    optional = coff + 20
    if struct.unpack_from('<H', data, optional)[0] != 0x20B:
        raise ValueError('not a 64-bit image')
    directory_count = struct.unpack_from('<I', data, optional + 108)[0]
    table = sections(data, coff)
    for index, name in ((EXPORT, 'export directory'), (RESOURCE, 'resource directory'), (DEBUG, 'debug directory')):
        if index >= directory_count:
            continue
        rva, size = struct.unpack_from('<II', data, optional + 112 + 8 * index)
        if rva == 0:
            continue
        offset = file_offset(table, rva)
        entries = size // DEBUG_ENTRY_SIZE if index == DEBUG else 1
        for entry in range(entries):
            found.append((name, struct.unpack_from('<I', data, offset + DEBUG_ENTRY_SIZE * entry + 4)[0]))
    return found


def main(args):
    header_only = args[:1] == ['--header-only']
    files = args[1:] if header_only else args
    if not files:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    bad = 0
    for path in files:
        with open(path, 'rb') as image:
            data = image.read()
        try:
            found = stamps(data)
        except (ValueError, struct.error) as error:
            print(f'check_pe_timestamps: {path}: not a readable 64-bit Windows image: {error}', file=sys.stderr)
            bad += 1
            continue
        if header_only:
            found = found[:1]
        stamped = [f'{place} {stamp:#010x}' for place, stamp in found if stamp != 0]
        if stamped:
            print(f'check_pe_timestamps: {path}: time stamps in {", ".join(stamped)}', file=sys.stderr)
            bad += 1
        else:
            print(f'check_pe_timestamps: {path}: no time stamp in {", ".join(place for place, _ in found)}')
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
