#!/usr/bin/env python3
"""Finishes the browser build's page folder: copies the page's own files, writes the service
worker with this build's version and file list, writes a Brotli (.br) and a gzip (.gz) copy
beside every file, and prints what a phone downloads."""

import argparse
import gzip
import hashlib
import pathlib
import shutil
import subprocess
import sys

GAME = ["videopoker.js", "videopoker.wasm", "videopoker.data", "videopoker-synth.js",
        "videopoker-synth.wasm"]
PAGE = ["index.html", "manifest.webmanifest", "synth-worker.js"]
ICONS = ["icon-192.png", "icon-512.png", "icon-maskable-512.png"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True, type=pathlib.Path)
    ap.add_argument("--page", required=True, type=pathlib.Path)
    ap.add_argument("--brotli", default="brotli", help="the brotli command")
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
    # The gzip copies keep no name or time, so the same build writes the same bytes.
    packed = []
    for f in files:
        data = (a.page / f).read_bytes()
        gz = gzip.compress(data, 9, mtime=0)
        (a.page / (f + ".gz")).write_bytes(gz)
        if len(gz) < len(data) * 0.9:  # not the pictures, compressed already
            packed.append(f)
    quoted = lambda names: ", ".join("'%s'" % n for n in names)
    sw = (a.source / "sw.js.in").read_text()
    # The icons are not fetched with the game: the browser asks for them when it needs them.
    sw = sw.replace("@VERSION@", version.hexdigest()[:16])
    sw = sw.replace("@FILES@", quoted(PAGE + GAME)).replace("@LATER@", quoted(ICONS))
    sw = sw.replace("@PACKED@", quoted(packed))
    (a.page / "sw.js").write_text(sw)
    (a.page / "sw.js.gz").write_bytes(gzip.compress((a.page / "sw.js").read_bytes(), 9, mtime=0))

    # The compressed copies a server sends to a browser that takes them: written now (not with
    # the file's time), so that a server sees them as of this build.
    for f in files + ["sw.js"]:
        path = str(a.page / f)
        subprocess.run([a.brotli, "--force", "--best", "--no-copy-stat", "--output=" + path + ".br",
                        path], check=True)

    def size(f):
        return (a.page / f).stat().st_size

    # A first visit downloads the page and the game once, as Brotli (the service worker
    # keeps what the browser has just loaded); the icons come when the browser wants them.
    parts = ["%s %d KB" % (f, round(size(f + ".br") / 1024)) for f in GAME]
    total = sum(size(f + ".br") for f in PAGE + GAME + ["sw.js"])
    print("web: a first visit downloads %d KB compressed (brotli; target 1024 KB): %s"
          % (round(total / 1024), ", ".join(parts)))

if __name__ == "__main__":
    main()
