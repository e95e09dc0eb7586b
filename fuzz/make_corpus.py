#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the fuzz targets' starting corpus into fuzz/corpus/<target>/ (each directory is rewritten).

The inputs are the calculator's worked examples and the texts a user can throw at a field: commas,
several separators, signs, letters, exponents, other scripts' digits, surrogates, a 100,000-digit
number. Text is UTF-8; lone surrogates use their three-byte form, as the targets decode it.
"""

import pathlib
import shutil
import struct

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"

LONG_NUMBER = "7" + "1234567890" * 10000  # 100,001 digits: far beyond the float range


def text(value):
    return value.encode("utf-8", "surrogatepass")


# Typed texts every target starts from.
TEXTS = {
    "letter_at_end": "12a",
    "comma": "1,5",
    "several_periods": "1.2.3",
    "comma_then_period": "1,2.3",
    "separators_only": ",.,.",
    "leading_period": ".5",
    "trailing_period": "5.",
    "minus": "-5",
    "plus": "+5",
    "signs_everywhere": "+-1-+2E-+5",
    "lower_case_exponent": "1e5",
    "spaces": " 7 ",
    "grouped_thousands": "1 234 567,89",
    "apostrophe_grouping": "1'234.5",
    "cyrillic": "1\u0431\u044e2",
    "arabic_indic_digits": "\u0661\u0662\u066b\u0663",
    "fullwidth_digits": "\uff11\uff12\uff0e\uff13",
    "devanagari_digits": "\u0967\u0968",
    "surrogate_pair": "1\U0001F600,5",
    "mathematical_digits": "\U0001D7D8\U0001D7D9",
    "lone_high_surrogate": "1\ud800,5",
    "lone_low_surrogate": "\udc001.5",
    "display_exponent": "1.234568E+07",
    "negative_exponent": "2E-05",
    "exponent_after_comma": "1,5E+07",
    "exponent_without_mantissa": "E+07",
    "exponent_after_period": ".E+07",
    "exponent_not_at_end": "1E+07x",
    "exponent_without_sign": "1E07",
    "exponent_without_digits": "1E+",
    "two_exponents": "1E+07E+08",
    "huge_exponent": "1E+99999999999999999999",
    "tiny_exponent": "1E-99999999999999999999",
    "largest_float": "3.402823E+38",
    "just_above_largest_float": "3.4028236E+38",
    "double_rounding": "1.000000059604644775390625000000001",
    "many_nines": "9" * 400,
    "tiny_fraction": "." + "0" * 400 + "1",
    "zero_huge_exponent": "0E+999999",
    "long_number": LONG_NUMBER,
}

# Caret selectors of the sanitiser target: '$' at the end, a digit that index, else spread.
CARETS = {"caret_after_letter": (b"2", "1a2"), "caret_at_start": (b"0", "+5"), "caret_past_end": (b"\xff", "12")}

# Float bits for the read-and-format target, with the text that follows them.
FLOATS = {
    "zero": (0.0, ""),
    "spindle_speed": (3183.0989, "3183.098"),
    "feed": (1273.2396, "1273.239"),
    "cutting_speed": (31.415926, "31.415"),
    "feed_per_tooth": (0.2, "0.2"),
    "point_seven": (0.7, "0.699"),
    "point_three": (0.3, ",3"),
    "below_a_thousandth": (0.0009, ".0009"),
    "seven_digits": (12345.678, "12345.68"),
    "tie": (10011.625, "10011.62"),
    "largest_fixed": (9999999.0, "9999999"),
    "rounds_to_exponent": (9999999.5, "1E+07"),
    "exponent_form": (12345678.9, "1.234568E+07"),
    "overflow": (3.4028234663852886e38, "1E+400"),
    "underflow": (1e-45, "1E-400"),
    "subnormal_double": (1e-38, "1E-310"),
}
RAW_BITS = {"infinity": 0x7F800000, "nan": 0x7FC00000, "negative_zero": 0x80000000, "negative": 0xC0A00000}

# Edit sequences for the model target: field, action, caret selector, text; one edit per line.
SESSIONS = {
    "speed_then_feed": ["D=$10", "V=$100", "N=$4", "Z=$0.1"],
    "spindle_speed_given": ["D=$10", "S=$1000", "N=$4", "F=$800"],
    "truncated_feed": ["S=$1", "N=$4", "F=$2.8"],
    "arrow_in_derived_field": ["D=$10", "V=$100", "S.$", "D.$", "N.$", "Z.$", "V.$", "S.$", "F.$"],
    "typed_feed_kept": ["D=$10", "V=$100", "N=$4", "Z=$0.1", "S=$", "F=$500", "S=$2000"],
    "spindle_speed_first": ["S=$1000", "D=$10"],
    "clear_a_field": ["D=$10", "V=$100", "D=$", "V=$200"],
    "typing_and_backspace": ["D+$1", "D+$0", "V+$1", "V+$0", "V+$0", "V<$", "V<$", "V+$5"],
    "comma_and_letters": ["D=$1,5x", "V=$1a2,3.4", "S+0-", "N=$\u0664"],
    "exponent_read_back": ["D=$1", "V=$40000000", "S.$", "F=$1.234568E+07", "V=$1E+05"],
    "saturation": ["D=$1E-40", "V=$1" + "0" * 50, "N=$1E+30", "Z=$1E+30", "F.$"],
    "tiny_feed": ["S=$1000", "N=$4", "F=$1", "Z.$"],
    "paste_in_the_middle": ["D=$10", "D+1\U0001F600", "V=$100", "V+2,,5", "S.z"],
    "long_paste": ["D=$10", "V=$" + LONG_NUMBER, "N=$4", "Z=$0.1"],
}


def write(target, name, data):
    (CORPUS / target / name).write_bytes(data)


def main():
    for target in ("sanitiser_fuzzer", "read_format_fuzzer", "model_fuzzer"):
        shutil.rmtree(CORPUS / target, ignore_errors=True)
        (CORPUS / target).mkdir(parents=True)
    for name, typed in TEXTS.items():
        write("sanitiser_fuzzer", name, b"$" + text(typed))
        write("read_format_fuzzer", name, struct.pack("<f", 1.0) + text(typed))
    for name, (caret, typed) in CARETS.items():
        write("sanitiser_fuzzer", name, caret + text(typed))
    for name, (value, typed) in FLOATS.items():
        write("read_format_fuzzer", "float_" + name, struct.pack("<f", value) + text(typed))
    for name, bits in RAW_BITS.items():
        write("read_format_fuzzer", "float_" + name, struct.pack("<I", bits))
    for name, lines in SESSIONS.items():
        write("model_fuzzer", name, text("\n".join(lines) + "\n"))


if __name__ == "__main__":
    main()
