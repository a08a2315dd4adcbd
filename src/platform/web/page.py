#!/usr/bin/env python3
"""Finishes the browser build's page folder: copies the page's own files, writes the service
worker with this build's version and file list, and prints what a phone downloads."""

import argparse
import gzip
import hashlib
import pathlib
import shutil
import sys

GAME = ["videopoker.js", "videopoker.wasm", "videopoker.data", "videopoker-synth.js",
        "videopoker-synth.wasm"]
PAGE = ["index.html", "manifest.webmanifest", "synth-worker.js"]
ICONS = ["icon-192.png", "icon-512.png", "icon-maskable-512.png"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True, type=pathlib.Path)
    ap.add_argument("--page", required=True, type=pathlib.Path)
    a = ap.parse_args()
    for name in PAGE:
        shutil.copyfile(a.source / name, a.page / name)
    files = PAGE + GAME + ICONS
    missing = [f for f in files if not (a.page / f).is_file()]
    if missing:
        sys.exit("page.py: missing from the page: " + ", ".join(missing))
    version = hashlib.sha256()
    for f in files:
        version.update((a.page / f).read_bytes())
    listing = "'./', " + ", ".join("'./%s'" % f for f in files)
    sw = (a.source / "sw.js.in").read_text()
    sw = sw.replace("@VERSION@", version.hexdigest()[:16]).replace("@FILES@", listing)
    (a.page / "sw.js").write_text(sw)

    total = 0
    parts = []
    for f in GAME:
        size = len(gzip.compress((a.page / f).read_bytes(), 9))
        total += size
        parts.append("%s %d KB" % (f, round(size / 1024)))
    print("web: wasm+script+data %d KB compressed (gzip -9; target 1024 KB): %s"
          % (round(total / 1024), ", ".join(parts)))


if __name__ == "__main__":
    main()
