#!/usr/bin/python3
"""Stages the content the web build ships: the build list, its scenes, every
file those scenes name (songs, textures, sprites, models, animations) and the
string tables of the languages (strings/*.json).

    pack_content.py CONTENT_FOLDER OUT_FOLDER

Files no listed scene names (the runner's input scripts, songs no level
plays) stay behind: every byte here is downloaded by the phone.
"""
import json
import pathlib
import shutil
import sys


def named_files(value, content, found):
    if isinstance(value, str):
        candidate = (content / value).resolve()
        if candidate.is_file() and content in candidate.parents:
            found.add(candidate.relative_to(content))
    elif isinstance(value, list):
        for v in value:
            named_files(v, content, found)
    elif isinstance(value, dict):
        for v in value.values():
            named_files(v, content, found)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    content = pathlib.Path(sys.argv[1]).resolve()
    out = pathlib.Path(sys.argv[2])
    build = json.loads((content / "build.json").read_text(encoding="utf-8"))
    files = {pathlib.Path("build.json")}
    for scene in build["scenes"]:
        files.add(pathlib.Path(scene))
        named_files(json.loads((content / scene).read_text(encoding="utf-8")), content, files)
    files.update(p.relative_to(content) for p in (content / "strings").glob("*.json"))
    if out.exists():
        shutil.rmtree(out)
    for f in sorted(files):
        (out / f).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(content / f, out / f)
    size = sum((content / f).stat().st_size for f in files)
    print(f"pack_content: {len(files)} files, {size} bytes")


if __name__ == "__main__":
    main()
