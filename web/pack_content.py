#!/usr/bin/python3
"""Stages the content the web build ships: the scenes of the build list that
players reach, every file those scenes name (songs, textures, sprites,
models, animations) and the string tables of the languages (strings/*.json).

    pack_content.py [--all] CONTENT_FOLDER OUT_FOLDER

Players start on the first scene of the build list and reach another one
only where a scene names it: by its name (a level's `SceneName`) or by its
build index (a SceneLoader's `LoadSceneID`, 0 when left out). The rest (the test scenes, the
runner's input scripts, songs only those scenes play) stays behind: every
byte here is downloaded by the phone. The shipped build list keeps the
reached scenes in their order; a scene left out may not come before one
kept, as that would move the build indices scenes load by.

--all ships every scene of the build list (the browser test's package).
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


def named_scenes(value, names, found):
    """The build indices of the scenes a scene's JSON names (object ids may
    share a scene's name, so only the fields that load a scene count)."""
    if isinstance(value, list):
        for v in value:
            named_scenes(v, names, found)
    elif isinstance(value, dict):
        if value.get("type") == "SceneLoader":
            index = value.get("fields", {}).get("LoadSceneID", 0)
            if isinstance(index, int):
                found.add(index)
        name = value.get("SceneName")
        if isinstance(name, str) and name in names:
            found.add(names[name])
        for v in value.values():
            named_scenes(v, names, found)


def reached_scenes(content, scenes):
    """The build indices players can reach from the first scene."""
    names = {pathlib.PurePosixPath(s).stem: i for i, s in enumerate(scenes)}
    reached, todo = set(), [0] if scenes else []
    while todo:
        index = todo.pop()
        if index in reached or not 0 <= index < len(scenes):
            continue
        reached.add(index)
        found = set()
        named_scenes(json.loads((content / scenes[index]).read_text(encoding="utf-8")), names, found)
        todo.extend(found - reached)
    return sorted(reached)


def main():
    args = sys.argv[1:]
    ship_all = "--all" in args
    args = [a for a in args if a != "--all"]
    if len(args) != 2:
        sys.exit(__doc__)
    content = pathlib.Path(args[0]).resolve()
    out = pathlib.Path(args[1])
    build = json.loads((content / "build.json").read_text(encoding="utf-8"))
    scenes = build["scenes"]
    kept = list(range(len(scenes))) if ship_all else reached_scenes(content, scenes)
    if kept != list(range(len(kept))):
        first_gap = next(i for i in range(len(scenes)) if i not in kept)
        sys.exit(f"pack_content: {scenes[first_gap]} (build index {first_gap}) is not reached by players but comes "
                 f"before {scenes[kept[-1]]}, which is: move it after the scenes players reach in build.json")
    files = {pathlib.Path("strings") / p.name for p in (content / "strings").glob("*.json")}
    for index in kept:
        files.add(pathlib.Path(scenes[index]))
        named_files(json.loads((content / scenes[index]).read_text(encoding="utf-8")), content, files)
    if out.exists():
        shutil.rmtree(out)
    for f in sorted(files):
        (out / f).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(content / f, out / f)
    shipped = dict(build, scenes=[scenes[i] for i in kept])
    (out / "build.json").write_text(json.dumps(shipped, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
    size = sum((content / f).stat().st_size for f in files)
    left = [pathlib.PurePosixPath(scenes[i]).stem for i in range(len(scenes)) if i not in kept]
    print(f"pack_content: {len(kept)} scenes, {len(files) + 1} files, {size} bytes"
          + (f" (not reached by players, left out: {', '.join(left)})" if left else ""))


if __name__ == "__main__":
    main()
