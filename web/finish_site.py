#!/usr/bin/python3
"""Finishes the site folder once everything is in it: tells the page the
wasm's size (its loading bar counts the wasm's download), writes the service
worker with this build's version (a hash of the site's files) and the list
of files it caches, then precompresses the files that shrink (brotli and
gzip beside each: NAME.br, NAME.gz), for a server that sends them as they
stand (scripts/web.sh --serve, or any static host set up as docs/web.md says).

    finish_site.py SITE_FOLDER SERVICE_WORKER_TEMPLATE
"""
import gzip
import hashlib
import json
import re
import pathlib
import sys

import brotli

# Already compressed inside: a second compression saves nothing.
STORED = {".png", ".ogg", ".br", ".gz"}
# A compressed copy is kept only when it saves at least this share.
WORTH = 0.05


WASM_BYTES = re.compile(r'(<meta name="vornex-wasm-bytes" content=")\d*(")')


def write_wasm_size(page, size):
    """The page's loading bar needs the wasm's size before compression: a
    compressed response's length is not what its stream delivers."""
    text = page.read_text(encoding="utf-8")
    written, found = WASM_BYTES.subn(rf"\g<1>{size}\g<2>", text)
    if found != 1:
        sys.exit(f"finish_site: {page} has no vornex-wasm-bytes meta line")
    page.write_text(written, encoding="utf-8")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    site = pathlib.Path(sys.argv[1])
    template = pathlib.Path(sys.argv[2]).read_text(encoding="utf-8")
    for old in list(site.rglob("*.br")) + list(site.rglob("*.gz")):
        old.unlink()
    write_wasm_size(site / "index.html", (site / "vornex.wasm").stat().st_size)
    worker = site / "sw.js"
    files = sorted(p for p in site.rglob("*") if p.is_file() and p != worker)
    digest = hashlib.sha256()
    for f in files:
        digest.update(f.relative_to(site).as_posix().encode() + b"\0" + f.read_bytes())
    version = digest.hexdigest()[:16]
    names = ["./" if f.name == "index.html" and f.parent == site else f.relative_to(site).as_posix() for f in files]
    worker.write_text(template.replace("@VERSION@", version).replace("@FILES@", json.dumps(names)), encoding="utf-8")
    kept = 0
    for f in files + [worker]:
        if f.suffix in STORED:
            continue
        raw = f.read_bytes()
        for suffix, packed in ((".br", brotli.compress(raw, quality=11)), (".gz", gzip.compress(raw, 9, mtime=0))):
            if len(packed) <= (1 - WORTH) * len(raw):
                f.with_name(f.name + suffix).write_bytes(packed)
                kept += 1
    print(f"finish_site: version {version}, {len(files) + 1} files, {kept} compressed copies")


if __name__ == "__main__":
    main()
