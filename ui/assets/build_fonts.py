#!/usr/bin/env python3
"""Turns one variable font family, shipped as per-script WOFF2 subsets, into
one static TrueType file per weight with every subset merged in.

Qt 6.4 draws a variable font only at its default instance (Thin for
Montserrat, ExtraLight for Manrope) and fakes bold on top, and it does not
combine several files of one family by character range. So the app embeds
fixed weights, each holding all the scripts the interface needs.
"""

import argparse
import io
import sys

from fontTools.merge import Merger
from fontTools.ttLib import TTFont
from fontTools.varLib import instancer

STYLE_NAMES = {
    300: "Light",
    400: "Regular",
    500: "Medium",
    600: "SemiBold",
    700: "Bold",
    800: "ExtraBold",
}


def static_instance(path, weight):
    font = TTFont(path)
    axes = {axis.axisTag: axis for axis in font["fvar"].axes}
    wght = axes["wght"]
    location = {"wght": max(wght.minValue, min(wght.maxValue, weight))}
    # Pin every other axis (optical size and the like) at its default.
    for tag, axis in axes.items():
        if tag != "wght":
            location[tag] = axis.defaultValue
    static = instancer.instantiateVariableFont(font, location)
    buffer = io.BytesIO()
    static.flavor = None
    static.save(buffer)
    buffer.seek(0)
    return buffer


def set_names(font, family, weight):
    style = STYLE_NAMES.get(weight, str(weight))
    full = family if weight == 400 else f"{family} {style}"
    postscript = f"{family.replace(' ', '')}-{style}"
    name = font["name"]
    keep = {0, 5, 13, 14}
    name.names = [record for record in name.names if record.nameID in keep]
    # One family name for every weight, so the font database groups them and
    # picks by weight.
    name.setName(family, 1, 3, 1, 0x409)
    name.setName(style, 2, 3, 1, 0x409)
    name.setName(f"{postscript};{weight}", 3, 3, 1, 0x409)
    name.setName(full, 4, 3, 1, 0x409)
    name.setName(postscript, 6, 3, 1, 0x409)

    os2 = font["OS/2"]
    os2.usWeightClass = weight
    selection = os2.fsSelection & ~((1 << 0) | (1 << 5) | (1 << 6))
    if weight == 700:
        selection |= 1 << 5
    elif weight == 400:
        selection |= 1 << 6
    os2.fsSelection = selection
    head = font["head"]
    head.macStyle = (head.macStyle & ~1) | (1 if weight == 700 else 0)
    for table in ("STAT", "fvar", "avar", "HVAR", "MVAR"):
        if table in font:
            del font[table]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--family", required=True, help="family name to register")
    parser.add_argument("--slug", required=True, help="file name stem, e.g. inter")
    parser.add_argument("--out", required=True, help="output folder")
    parser.add_argument("--weights", required=True, help="comma-separated, e.g. 400,700")
    parser.add_argument("inputs", nargs="+", help="WOFF2 subsets, most common script first")
    args = parser.parse_args()

    for weight in (int(w) for w in args.weights.split(",")):
        instances = [static_instance(path, weight) for path in args.inputs]
        merged = Merger().merge(instances)
        set_names(merged, args.family, weight)
        merged.save(f"{args.out}/{args.slug}-{weight}.ttf")
    return 0


if __name__ == "__main__":
    sys.exit(main())
