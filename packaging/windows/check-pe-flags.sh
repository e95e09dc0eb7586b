#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-pe-flags.sh FILE...: every given Windows image (.exe, .dll) asks the loader for ASLR with
# high-entropy addresses and for DEP (DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT in its optional
# header's DllCharacteristics), and keeps its relocations, without which the loader cannot move it
# whatever it asks. Read with MinGW's objdump, or $OBJDUMP.
set -euo pipefail

objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
if [ $# -eq 0 ]; then
    echo "usage: check-pe-flags.sh FILE..." >&2
    exit 2
fi

# The flags' bits in DllCharacteristics, and IMAGE_FILE_RELOCS_STRIPPED in Characteristics.
flags=(DYNAMIC_BASE:0x40 HIGH_ENTROPY_VA:0x20 NX_COMPAT:0x100)
relocs_stripped=0x1

bad=0
for file in "$@"; do
    if ! header=$("$objdump" -p "$file" 2>/dev/null) || ! grep -q '^Magic.*PE32+' <<<"$header"; then
        echo "check-pe-flags: $file: not a 64-bit Windows image" >&2
        bad=$((bad + 1))
        continue
    fi
    dll=$(sed -n 's/^DllCharacteristics[[:space:]]*\([0-9a-fA-F]*\).*/\1/p' <<<"$header")
    characteristics=$(sed -n 's/^Characteristics[[:space:]]*0x\([0-9a-fA-F]*\).*/\1/p' <<<"$header")
    missing=()
    for flag in "${flags[@]}"; do
        if (((0x${dll:-0} & ${flag#*:}) == 0)); then
            missing+=("${flag%%:*}")
        fi
    done
    if (((0x${characteristics:-0} & relocs_stripped) != 0)); then
        missing+=(relocations)
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "check-pe-flags: $file: DllCharacteristics 0x$dll, lacks ${missing[*]}" >&2
        bad=$((bad + 1))
    else
        echo "check-pe-flags: $file: DllCharacteristics 0x$dll, ASLR (high entropy) and DEP"
    fi
done
[ "$bad" -eq 0 ]
