#!/usr/bin/env python3
"""Validates every scene file of a content folder against the JSON Schema that
`vornex schema` writes, with Debian's python3-jsonschema, and checks that the
schema refuses what the scene reader refuses.

    validate_scenes.py VORNEX CONTENT_DIR WORK_DIR
"""
import json
import pathlib
import subprocess
import sys

import jsonschema

vornex, content, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
work.mkdir(parents=True, exist_ok=True)
schema_file = work / "scene.schema.json"
subprocess.run([vornex, "schema", "--out", str(schema_file)], check=True)
schema = json.loads(schema_file.read_text())
jsonschema.Draft7Validator.check_schema(schema)
validator = jsonschema.Draft7Validator(schema)

failures = []
scenes = sorted(content.rglob("scenes/*.json"))
if not scenes:
    failures.append(f"no scene files under {content}")
for scene in scenes:
    errors = sorted(validator.iter_errors(json.loads(scene.read_text())), key=lambda e: list(e.path))
    for e in errors[:5]:
        failures.append(f"{scene}: {'/'.join(map(str, e.path))}: {e.message}")

# What the reader refuses, the schema refuses too. The schema is stricter in
# one place: an enumeration takes only the values the game names.
line = {"id": 1, "name": "Line", "components": [{"type": "MainLine"}]}
schema_only = {"an enumeration value it does not have"}
bad = {
    "a field named with the wrong case": {"objects": [{"id": 1, "components": [
        {"type": "MeshRenderer", "fields": {"Material": "Floor"}}]}]},
    "an unknown component type": {"objects": [{"id": 1, "components": [{"type": "Spiner"}]}]},
    "a number for a boolean": {"objects": [{"id": 1, "components": [
        {"type": "BoxCollider", "fields": {"IsTrigger": 1}}]}]},
    "an enumeration value it does not have": {"objects": [{"id": 1, "components": [
        {"type": "Environment", "fields": {"fogMode": 7}}]}]},
    "an ease it does not know": {"objects": [{"id": 1, "components": [
        {"type": "FogChanger", "fields": {"Ease": "InOutWobble"}}]}]},
    "a vector of two numbers": {"objects": [{"id": 1, "position": [1, 2]}]},
    "a field's vector of two numbers": {"objects": [{"id": 1, "components": [
        {"type": "CameraFollower", "fields": {"Rotate": [45, 45]}}]}]},
    "a colour of two numbers": {"objects": [{"id": 1, "components": [
        {"type": "Environment", "fields": {"fogColor": [0.5, 0.6]}}]}]},
    "an integer beyond its field": {"objects": [{"id": 1, "components": [
        {"type": "MainLine", "fields": {"gUIObjects": {"LevelInformation": {"LevelRecordId": 4294967296}}}}]}]},
    "an unknown key of an object": {"objects": [{"id": 1, "colour": 3}]},
    "an unknown field of a nested record": {"objects": [{"id": 1, "components": [
        {"type": "MainLine", "fields": {"mainObjects": {"Sped": 3}}}]}]},
    "an unknown top-level key": {"objects": [line], "level": 1},
    "an object without an id": {"objects": [{"name": "Line"}]},
    "a listener without an operation": {"objects": [{"id": 1, "components": [
        {"type": "Button", "fields": {"onClick": [{"target": 1}]}}]}]},
}


def reader_takes(scene, name):
    path = work / f"{name}.json"
    path.write_text(json.dumps(scene))
    run = subprocess.run([vornex, "run", str(path), "--frames", "0", "--content", str(content)],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return run.returncode == 0, run.stderr.strip()


for n, (what, scene) in enumerate(bad.items()):
    if validator.is_valid(scene):
        failures.append(f"the schema takes {what}: {json.dumps(scene)}")
    takes, message = reader_takes(scene, f"bad-{n}")
    if takes != (what in schema_only):
        failures.append(f"the reader {'takes' if takes else 'refuses'} {what}: {message}")
good = {"objects": [line, {"id": 2, "name": "Fog", "components": [
    {"type": "Environment", "fields": {"fogEnabled": True, "fogMode": 1, "fogColor": [0.5, 0.6, 0.7]}},
    {"type": "FogChanger", "fields": {"Ease": "OutBounce", "Mode": 2}}]}]}
for e in validator.iter_errors(good):
    failures.append(f"the schema refuses a good scene: {e.message}")
takes, message = reader_takes(good, "good")
if not takes:
    failures.append(f"the reader refuses the good scene: {message}")

for f in failures:
    print(f)
print(f"{len(scenes)} scene files checked against the schema, {len(failures)} failed")
sys.exit(1 if failures else 0)
