#!/usr/bin/env python3
"""Runs the commands that pages of docs/ show, as a reader would type them.

    docs_examples.py BUILD_DIR SOURCE_DIR WORK_DIR PAGE...

A page marks a block it shows for running with `<!-- runs -->` on the line
before it (invisible when the page is read). In the block (fenced or indented)
each command is one line or several joined by a trailing backslash; lines that
start with `#` are comments. In a block whose commands start with `$ `, the
lines after a command up to the next are what it prints, each of them found in
its standard output or error. A command may end in `> FILE`, its standard
output written there. Every command must exit 0.

A command is `vornex ...` (the program the build made) or a path under
`build-test/`, the build folder the README names, found in BUILD_DIR. The
commands run in WORK_DIR, which holds a copy of the content folder and an
empty docs/, so what they write (levels, screenshots) stays in the test's
folder. No display: `vornex play` plays headless; other commands draw their
screenshots on SDL's offscreen driver (which `vornex play` would take for a
display).
"""
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

build, source, work = (pathlib.Path(p).resolve() for p in sys.argv[1:4])
pages = [pathlib.Path(p) for p in sys.argv[4:]]
shutil.rmtree(work, ignore_errors=True)
work.mkdir(parents=True)
shutil.copytree(source / "content", work / "content")
(work / "docs").mkdir()
env = dict(os.environ)
env["XDG_DATA_HOME"] = str(work / "data")  # the player's records and choices stay in the test's folder
for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "VORNEX_STORE"):
    env.pop(name, None)


def blocks(page):
    """The marked blocks of a page, each as its lines."""
    lines = page.read_text().split("\n")
    for i, line in enumerate(lines):
        if line.strip() != "<!-- runs -->":
            continue
        start = i + 1
        while start < len(lines) and not lines[start].strip():
            start += 1
        if start < len(lines) and lines[start].startswith("```"):
            end = lines.index("```", start + 1)
            yield page, lines[start + 1:end]
        else:
            end = start
            while end < len(lines) and (lines[end].startswith("    ") or not lines[end].strip()):
                end += 1
            yield page, [l[4:] for l in lines[start:end]]


def commands(block):
    """(command, the lines it is shown to print) of a block."""
    prompted = any(l.startswith("$ ") for l in block)
    pending, shown, current = "", [], None
    for line in block:
        if prompted and not line.startswith("$ ") and not pending:
            if current is not None and line.strip():
                shown.append(line.strip())
            continue
        text = line[2:] if line.startswith("$ ") and not pending else line
        if not pending and (not text.strip() or text.lstrip().startswith("#")):
            continue
        pending += text.rstrip()
        if pending.endswith("\\"):
            pending = pending[:-1] + " "
            continue
        if current is not None:
            yield current, shown
        current, shown, pending = pending, [], ""
    if current is not None:
        yield current, shown


def program(word):
    """The file a command's first word names, or why it names none."""
    if word == "vornex":
        return build / "app" / "vornex", None
    if word.startswith("build-test/"):
        path = build / word[len("build-test/"):]
        return (path, None) if path.is_file() else (None, f"{word}: the build made no such program")
    return None, f"{word}: neither vornex nor a program under build-test/ (the build folder the README names)"


failures, ran = [], 0
for page, block in (b for p in pages for b in blocks(p)):
    for command, shown in commands(block):
        args = shlex.split(command, comments=True)
        exe, why = program(args[0])
        if why:
            failures.append(f"{page}: {why}")
            continue
        redirect = None
        if len(args) > 2 and args[-2] == ">":
            redirect, args = work / args[-1], args[:-2]
        run_env = dict(env)
        if args[1:2] != ["play"]:
            run_env["SDL_VIDEODRIVER"] = "offscreen"
        run = subprocess.run([str(exe)] + args[1:], cwd=work, env=run_env, capture_output=True, text=True,
                             timeout=300)
        ran += 1
        if redirect:
            redirect.write_text(run.stdout)
        output = ("" if redirect else run.stdout) + run.stderr
        if run.returncode != 0:
            failures.append(f"{page}: {command}: exit {run.returncode}:\n{run.stderr[-2000:]}")
        for line in shown:
            if line not in output:
                failures.append(f"{page}: {command}: shows \"{line}\", but printed:\n{run.stderr[-2000:]}")

if ran == 0:
    failures.append("no page marks a block <!-- runs -->")
for f in failures:
    print(f, file=sys.stderr)
print(f"{ran} commands of {len(pages)} pages, {len(failures)} failures", file=sys.stderr)
sys.exit(1 if failures else 0)
