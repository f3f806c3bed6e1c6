#!/usr/bin/env python3
"""Runs every command of docs/first-level.md, in order, in an empty folder.

    first_level_page.py VORNEX PAGE WORK_DIR

The page marks what the reader does besides typing commands with HTML comments
(invisible when it is read): `<!-- file: NAME -->` before a json block saves
it as NAME; `<!-- add-to-objects: NAME -->` before a json block appends that
object to the file's `objects`; `<!-- expect: TEXT -->` after a sh block says
what its last command prints. A command ending in `# exits N` must exit N,
every other one 0. `vornex play` runs on SDL's offscreen driver for 60 frames.
"""
import json
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

vornex, page, work = os.path.abspath(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
shutil.rmtree(work, ignore_errors=True)
work.mkdir(parents=True)
env = dict(os.environ)
env["XDG_DATA_HOME"] = str(work / "data")  # the window player's records stay in the test's folder
env.pop("VORNEX_STORE", None)
env.pop("DISPLAY", None)
env.pop("WAYLAND_DISPLAY", None)

lines = page.read_text().split("\n")
failures, commands = [], 0
pending = None  # ("file" | "add-to-objects", name) for the next json block
last_output = ""
i = 0
while i < len(lines):
    line = lines[i]
    marker = re.match(r"<!-- (file|add-to-objects|expect): (.*) -->$", line.strip())
    if marker and marker.group(1) == "expect":
        if marker.group(2) not in last_output:
            failures.append(f"expected \"{marker.group(2)}\" in:\n{last_output[:2000]}")
    elif marker:
        pending = (marker.group(1), marker.group(2))
    elif line.startswith("```"):
        kind = line[3:].strip()
        end = lines.index("```", i + 1)
        block = "\n".join(lines[i + 1:end])
        i = end
        if kind == "json" and pending:
            what, name = pending
            pending = None
            if what == "file":
                (work / name).write_text(block + "\n")
            else:
                scene = json.loads((work / name).read_text())
                scene["objects"].append(json.loads(block))
                (work / name).write_text(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")
        elif kind == "sh":
            for command in block.split("\n"):
                expected = 0
                status = re.search(r"#\s*exits (\d+)\s*$", command)
                if status:
                    expected = int(status.group(1))
                command = command.split("#")[0].strip()
                if not command:
                    continue
                args = shlex.split(command)
                if args[0] != "vornex":
                    failures.append(f"not a vornex command: {command}")
                    continue
                run_env = dict(env)
                args[0] = vornex
                if args[1] == "play":
                    run_env["SDL_VIDEODRIVER"] = "offscreen"
                    args += ["--frames", "60"]
                run = subprocess.run(args, cwd=work, env=run_env, capture_output=True, text=True, timeout=120)
                commands += 1
                last_output = run.stdout + run.stderr
                if run.returncode != expected:
                    failures.append(f"{command}: exit {run.returncode}, not {expected}:\n{last_output[:2000]}")
    i += 1

# What the page says the headless run shows.
report = json.loads((work / "report.json").read_text())
if report["objects"]["Line"]["fields"]["MainLine.Over"] is not True:
    failures.append("the headless run of the page is not lost at the wall")
events = {(e["frame"], e["event"].split(".")[-1]) for e in report["events"]}
for frame, event in [(10, "OnGameStart"), (64, "OnChangeDirection"), (155, "OnGameOver")]:
    if (frame, event) not in events:
        failures.append(f"the headless run has no {event} at frame {frame}: {sorted(events)}")
if not (work / "first-level.png").is_file():
    failures.append("no screenshot first-level.png")

for f in failures:
    print(f)
print(f"{commands} commands of {page.name} run, {len(failures)} failed")
sys.exit(1 if failures or commands == 0 else 0)
