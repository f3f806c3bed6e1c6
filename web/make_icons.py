#!/usr/bin/python3
"""Draws the site's icons from the game's crown: the home-screen icons of the
web app manifest (the crown on the page's colour, with the margin a maskable
icon needs, so any shape the phone cuts keeps the whole crown) and the
favicon.

    make_icons.py CROWN_PNG BACKGROUND_HEX OUT_FOLDER
"""
import pathlib
import sys

from PIL import Image

SIZES = (192, 512)
# A maskable icon's safe zone is the centre circle of 80 % of its side.
CROWN_SHARE = 0.6


def icon(crown, side, background):
    out = Image.new("RGBA", (side, side), background)
    width = round(side * CROWN_SHARE)
    scaled = crown.resize((width, round(width * crown.height / crown.width)), Image.LANCZOS)
    out.alpha_composite(scaled, ((side - scaled.width) // 2, (side - scaled.height) // 2))
    return out


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    crown = Image.open(sys.argv[1]).convert("RGBA")
    background = "#" + sys.argv[2].lstrip("#")
    out = pathlib.Path(sys.argv[3])
    out.mkdir(parents=True, exist_ok=True)
    for side in SIZES:
        icon(crown, side, background).save(out / f"icon-{side}.png", optimize=True)
    # The favicon is the crown alone, as large as the tab's square allows.
    crown.save(out / "favicon.ico", sizes=[(16, 16), (32, 32), (48, 48)])


if __name__ == "__main__":
    main()
