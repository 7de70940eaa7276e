#!/usr/bin/env python3
"""Reads back a picture of the recording library, for the tests.

Usage: svg_probe.py [--no-rendering] FILE.svg

Parses the file as XML (a parse error fails with exit code 1), then writes one line per finding:
  size W H                      the svg element's width and height
  panel X_SCALE Y_SCALE         for each panel, then its ticks and what is drawn in it:
  xticks LABEL ...  /  yticks LABEL ...   (a raised exponent as 10^K)
  yroom PIXELS                  the room between the y axis's title and its widest tick label
                                (negative: they overlap), the labels' widths taken generously
  note TEXT                     each note under the heading
  legend ROLE ...               the roles of the legend's entries
  polyline ROLE x,y ...         the points in data coordinates, found by inverting the axes from
  dots ROLE x,y ...             the ticks' positions and labels (each its own line)
  segments ROLE x1,y1,x2,y2 ...
  hline ROLE y  /  vline ROLE x
  png W H NONWHITE              the picture rendered by rsvg-convert: its size and the pixels
                                that are not white (not with --no-rendering)
"""

import math
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"


def inverse(ticks, scale):
    """Pixel -> value, from the first and last tick (position, label)."""
    (p0, v0), (p1, v1) = ticks[0], ticks[-1]
    if scale == "log":
        v0, v1 = math.log10(v0), math.log10(v1)
    def value(p):
        t = v0 + (p - p0) * (v1 - v0) / (p1 - p0)
        return 10 ** t if scale == "log" else t
    return value


def tick_text(text):
    """A tick's label and value: "10" with a raised exponent K is 10^K."""
    exponent = text.find(SVG + "tspan")
    if exponent is not None:
        return "%s^%s" % (text.text, exponent.text), float(text.text) ** int(exponent.text)
    return text.text, float(text.text)


def ticks_of(panel, axis):
    ticks = []
    for g in panel.iter(SVG + "g"):
        if g.get("class") == axis + "-tick":
            line, text = g.find(SVG + "line"), g.find(SVG + "text")
            label, value = tick_text(text)
            ticks.append((float(line.get("x1" if axis == "x" else "y1")), value, label))
    return ticks


def width(text, size):
    """More than the text takes: 0.7 of the size a character, 0.85 for e and +."""
    return sum((0.85 if c in "e+" else 0.7) * size for c in text)


def y_room(panel):
    """From the right edge of the rotated y title (its baseline at translate's x, its descent
    a quarter of its size) to the left edge of the widest y tick label."""
    title = next(t for t in panel.iter(SVG + "text") if t.get("class") == "y-label")
    title_right = float(title.get("transform").split("(")[1].split(",")[0]) + 0.25 * float(title.get("font-size"))
    room = float("inf")
    for g in panel.iter(SVG + "g"):
        if g.get("class") == "y-tick":
            text = g.find(SVG + "text")
            exponent = text.find(SVG + "tspan")
            used = width(text.text, float(text.get("font-size")))
            if exponent is not None:
                used += width(exponent.text, float(exponent.get("font-size")))
            room = min(room, float(text.get("x")) - used - title_right)
    return room


def number(v):
    return repr(float(v))


def probe_panel(panel, out):
    x_scale, y_scale = panel.get("data-x-scale"), panel.get("data-y-scale")
    out.append("panel %s %s" % (x_scale, y_scale))
    xt, yt = ticks_of(panel, "x"), ticks_of(panel, "y")
    out.append("xticks " + " ".join(t[2] for t in xt))
    out.append("yticks " + " ".join(t[2] for t in yt))
    out.append("yroom %r" % y_room(panel))
    for text in panel.iter(SVG + "text"):
        if text.get("class") == "note":
            out.append("note " + text.text)
    roles = [g.get("data-role") for g in panel.iter(SVG + "g") if g.get("class") == "legend-entry"]
    out.append("legend " + " ".join(roles))
    fx = inverse([(p, v) for p, v, _ in xt], x_scale)
    fy = inverse([(p, v) for p, v, _ in yt], y_scale)
    drawn = next(g for g in panel.iter(SVG + "g") if g.get("clip-path"))
    for element in drawn:
        role = element.get("class")
        if element.tag == SVG + "polyline":
            pairs = (p.split(",") for p in element.get("points").split())
            out.append("polyline %s " % role + " ".join("%s,%s" % (number(fx(float(x))), number(fy(float(y)))) for x, y in pairs))
        elif element.tag == SVG + "line" and element.get("x1") == element.get("x2"):
            out.append("vline %s %s" % (role, number(fx(float(element.get("x1"))))))
        elif element.tag == SVG + "line":
            out.append("hline %s %s" % (role, number(fy(float(element.get("y1"))))))
        elif element.tag == SVG + "g" and element.get("fill"):
            out.append("dots %s " % role + " ".join(
                "%s,%s" % (number(fx(float(c.get("cx")))), number(fy(float(c.get("cy"))))) for c in element))
        elif element.tag == SVG + "g":
            out.append("segments %s " % role + " ".join(
                "%s,%s,%s,%s" % (number(fx(float(l.get("x1")))), number(fy(float(l.get("y1")))),
                                 number(fx(float(l.get("x2")))), number(fy(float(l.get("y2"))))) for l in element))


def png_facts(path):
    """Width, height and the count of pixels that are not white, of an 8-bit RGB(A) PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG form"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    nonwhite = 0
    for row in range(height):
        start = row * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        for i in range(0, stride, channels):
            if line[i:i + 3] != b"\xff\xff\xff":
                nonwhite += 1
        previous = line
    return width, height, nonwhite


def main():
    render = sys.argv[1] != "--no-rendering"
    path = sys.argv[-1]
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        print("not XML: %s" % error, file=sys.stderr)
        return 1
    out = ["size %s %s" % (root.get("width"), root.get("height"))]
    for panel in root.iter(SVG + "g"):
        if panel.get("class") == "panel":
            probe_panel(panel, out)
    if not render:
        print("\n".join(out))
        return 0
    with tempfile.TemporaryDirectory() as directory:
        png = os.path.join(directory, "picture.png")
        rendered = subprocess.run(["rsvg-convert", "-o", png, path], capture_output=True, text=True)
        if rendered.returncode != 0:
            print("rsvg-convert failed: " + rendered.stderr, file=sys.stderr)
            return 1
        out.append("png %d %d %d" % png_facts(png))
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
