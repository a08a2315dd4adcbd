#!/usr/bin/env python3
"""Serves the browser build's page folder (make serve, the browser test): each file as the
smallest of its copies the browser accepts (the file, or its .br or .gz beside it when not
older than it), with Content-Encoding and Vary: Accept-Encoding. Prints "port N" once it
listens."""

import argparse
import email.utils
import functools
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".js": "text/javascript", ".data": "application/octet-stream",
         ".vps": "text/plain; charset=utf-8", ".br": "application/octet-stream"}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q > 0)."""
    allowed = {}
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for p in params.split(";"):
            key, _, value = p.strip().partition("=")
            if key == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name:
            allowed[name.strip().lower()] = q
    star = allowed.get("*", 0.0)
    return {coding for coding, _ in ENCODINGS if allowed.get(coding, star) > 0}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) or not os.path.isfile(path):
            return super().send_head()
        choices = [(os.path.getsize(path), None, path)]
        variants = False
        for coding, ext in ENCODINGS:
            # A copy older than its file is of another build: never sent for it.
            if os.path.isfile(path + ext) and os.path.getmtime(path + ext) >= os.path.getmtime(path):
                variants = True
                if coding in accepted(self.headers.get("Accept-Encoding")):
                    choices.append((os.path.getsize(path + ext), coding, path + ext))
        size, coding, chosen = min(choices, key=lambda c: c[0])
        # Asked again by a browser that holds it (the service worker's copy of what the page
        # has just loaded): answered without the body.
        modified = int(os.path.getmtime(path))
        since = self.headers.get("If-Modified-Since")
        if since and "If-None-Match" not in self.headers:
            try:
                if modified <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.sent = 0
                    self.send_response(304)
                    if variants:
                        self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return None
            except (TypeError, ValueError, IndexError, OverflowError):
                pass
        try:
            f = open(chosen, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.sent = size
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(size))
        self.send_header("Last-Modified", self.date_time_string(modified))
        if coding:
            self.send_header("Content-Encoding", coding)
        if variants:
            self.send_header("Vary", "Accept-Encoding")
        # Always asked again: a new build is taken up at once.
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def log_request(self, code="-", size="-"):
        # What went over the wire, for the browser test's transfer figure.
        self.log_message('"%s" %s %s', self.requestline, code, getattr(self, "sent", "-"))
        self.sent = "-"


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--directory", required=True)
    ap.add_argument("--bind", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8080)
    a = ap.parse_args()
    handler = functools.partial(Handler, directory=a.directory)
    with http.server.ThreadingHTTPServer((a.bind, a.port), handler) as server:
        print("serving %s at http://%s:%d/ (port %d)" % (a.directory, a.bind,
              server.server_address[1], server.server_address[1]), flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            sys.exit(0)


if __name__ == "__main__":
    main()
