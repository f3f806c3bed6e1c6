#!/usr/bin/python3
"""Cuts the default font down to the glyphs the game can show, for the web build.

    subset_font.py FONT OUT FOLDER...

Keeps printable ASCII (numbers, names, scores) and every other character found
in the folders' scene files (.json) and sources (.h, .cpp), where the game's
default texts are. The font may be a collection (.ttc): its first face is used.
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix in (".json", ".h", ".cpp") and path.is_file():
                chars.update(c for c in path.read_text(encoding="utf-8") if c.isprintable() and ord(c) >= 0x80)
    return chars


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    font_file, out_file, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    chars = characters(folders)
    font = TTFont(font_file, fontNumber=0, lazy=False)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False  # the game draws at many sizes through FreeType's own autohinter
    options.drop_tables += ["FFTM"]  # a font-editor timestamp, of no use to FreeType
    subsetter = subset.Subsetter(options=options)
    subsetter.populate(text="".join(sorted(chars)))
    subsetter.subset(font)
    font.save(out_file)
    cmap = font.getBestCmap()
    missing = sorted(c for c in chars if ord(c) not in cmap)
    if missing:
        print(f"subset_font: the font has no glyph for {''.join(missing)!r}", file=sys.stderr)
    print(f"subset_font: {len(cmap)} characters, {pathlib.Path(out_file).stat().st_size} bytes")


if __name__ == "__main__":
    main()
