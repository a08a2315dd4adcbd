#!/usr/bin/env python3
"""The characters the game can draw, for the browser build's cut-down fonts.

  glyphs.py --source ROOT --unicodes-file OUT   writes them for pyftsubset --unicodes-file
  glyphs.py --source ROOT --check FONT...       exit 1 naming any a font lacks

They are gathered from the string literals of the game's code (src/, comments left out: the
scene texts, labels and formats, the table's suits and dashes, the cultures' separators),
every text of assets/content.json, printable ASCII, and the letters and signs the four
cultures write (their currency signs and accented letters), plus the replacement character
drawn for anything else (a player's name from a social network, say)."""

import argparse
import json
import pathlib
import re
import struct
import sys

# The cultures' own: the currency signs of en-US, en-GB, de-DE and fr-FR, their quotes and
# dashes, and the accented letters of German and French (Latin-1 and the French ligatures).
CULTURES = ("$£€" + "".join(chr(c) for c in range(0xA1, 0x100)) + "ŒœŸ‘’‚“”„–—…‹›" +
            "\u00a0\u202f")
ALWAYS = "".join(chr(c) for c in range(0x20, 0x7F)) + "\ufffd"

# A C++ string or character literal (any prefix, raw or not), or a comment.
TOKEN = re.compile(r'''(?P<comment>//[^\n]*|/\*.*?\*/)
                     |(?:u8|u|U|L)?R"(?P<delim>[^(\s]{0,16})\((?P<raw>.*?)\)(?P=delim)"
                     |(?:u8|u|U|L)?"(?P<str>(?:[^"\\\n]|\\.)*)"
                     |'(?:[^'\\\n]|\\.)*'
                  ''', re.S | re.X)
ESCAPE = re.compile(r'\\(u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|x[0-9a-fA-F]+|[0-7]{1,3}|.)', re.S)


def unescape(body):
    """A literal's text: \\u and \\U as characters, \\x and octal as UTF-8 bytes."""
    out = bytearray()
    pos = 0
    for m in ESCAPE.finditer(body):
        out += body[pos:m.start()].encode()
        e = m.group(1)
        if e[0] in "uU":
            out += chr(int(e[1:], 16)).encode()
        elif e[0] == "x":
            out.append(int(e[1:], 16) & 0xFF)
        elif e[0].isdigit():
            out.append(int(e, 8) & 0xFF)
        else:
            out += {"n": "\n", "t": "\t"}.get(e, e).encode()
        pos = m.end()
    out += body[pos:].encode()
    return out.decode("utf-8", errors="replace")


def json_texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_texts(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_texts(v)


def gather(root):
    chars = set(ALWAYS) | set(CULTURES)
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        for m in TOKEN.finditer(path.read_text(encoding="utf-8")):
            if m.group("raw") is not None:
                chars |= set(m.group("raw"))
            elif m.group("str") is not None:
                chars |= set(unescape(m.group("str")))
    content = root / "assets" / "content.json"
    for text in json_texts(json.loads(content.read_text(encoding="utf-8"))):
        chars |= set(text)
    return {c for c in chars if c.isprintable() or c in "\u00a0\u202f"}


def cmap(font):
    """The code points a TrueType font maps to glyphs (cmap formats 4 and 12)."""
    data = pathlib.Path(font).read_bytes()
    tables = {}
    for i in range(struct.unpack(">H", data[4:6])[0]):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag] = offset
    base = tables[b"cmap"]
    points = set()
    for i in range(struct.unpack(">H", data[base + 2:base + 4])[0]):
        _, _, offset = struct.unpack(">HHI", data[base + 4 + 8 * i:base + 12 + 8 * i])
        sub = base + offset
        fmt = struct.unpack(">H", data[sub:sub + 2])[0]
        if fmt == 4:
            n = struct.unpack(">H", data[sub + 6:sub + 8])[0] // 2
            ends = struct.unpack(">%dH" % n, data[sub + 14:sub + 14 + 2 * n])
            starts = struct.unpack(">%dH" % n, data[sub + 16 + 2 * n:sub + 16 + 4 * n])
            deltas = struct.unpack(">%dh" % n, data[sub + 16 + 4 * n:sub + 16 + 6 * n])
            ro_at = sub + 16 + 6 * n
            ranges = struct.unpack(">%dH" % n, data[ro_at:ro_at + 2 * n])
            for k in range(n):
                for c in range(starts[k], ends[k] + 1):
                    if c == 0xFFFF:
                        continue
                    if ranges[k] == 0:
                        glyph = (c + deltas[k]) & 0xFFFF
                    else:
                        at = ro_at + 2 * k + ranges[k] + 2 * (c - starts[k])
                        glyph = struct.unpack(">H", data[at:at + 2])[0]
                        glyph = (glyph + deltas[k]) & 0xFFFF if glyph else 0
                    if glyph:
                        points.add(c)
        elif fmt == 12:
            groups = struct.unpack(">I", data[sub + 12:sub + 16])[0]
            for k in range(groups):
                start, end, _ = struct.unpack(">III", data[sub + 16 + 12 * k:sub + 28 + 12 * k])
                points.update(range(start, end + 1))
    return points


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--source", required=True, type=pathlib.Path, help="the source tree")
    ap.add_argument("--unicodes-file", type=pathlib.Path)
    ap.add_argument("--check", nargs="+", metavar="FONT")
    a = ap.parse_args()
    chars = gather(a.source)
    if a.unicodes_file:
        text = "\n".join("U+%04X" % ord(c) for c in sorted(chars)) + "\n"
        if not a.unicodes_file.exists() or a.unicodes_file.read_text() != text:
            a.unicodes_file.write_text(text)
    if a.check:
        failed = False
        for font in a.check:
            missing = sorted(c for c in chars if ord(c) not in cmap(font))
            if missing:
                failed = True
                print("glyphs: %s lacks %s" % (font, " ".join("U+%04X %s" % (ord(c), c)
                                                               for c in missing)))
        print("glyphs: %d characters the game can draw, checked in %d fonts"
              % (len(chars), len(a.check)))
        sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
