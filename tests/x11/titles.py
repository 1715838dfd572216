#!/usr/bin/env python3
"""Finds the column titles of a grid in a screenshot and fails when a title
is cut by its column. Reads a binary PGM (grey, 8 bits) on standard input:
  convert shot.png -crop WxH+X+Y +repage -colorspace Gray -depth 8 pgm:- | titles.py
The title row is the first band between two long horizontal lines whose
height fits one text line and which vertical separators cross from top to
bottom. A title whose dark pixels come within 4 pixels of its column's
edge is cut (the grid clips a title 3 pixels inside the lines). Prints the
number of whole columns looked at; exits 1 when one is cut, 2 when no title
row is found."""
import sys

data = sys.stdin.buffer.read()
head, dims, maxval, pixels = data.split(b"\n", 3)
if head != b"P5":
    sys.exit("not a binary PGM")
w, h = map(int, dims.split())
px = pixels


def at(x, y):
    return px[y * w + x]


def line_run(y):
    """Longest run of one line grey in row y: (length, start, end)."""
    best, start, level = (0, 0, 0), None, None
    for x in range(w + 1):
        v = at(x, y) if x < w else 255
        if start is not None and abs(v - level) <= 8:
            continue
        if start is not None and x - start > best[0]:
            best = (x - start, start, x - 1)
        start, level = (x, v) if 120 <= v <= 205 else (None, None)
    return best


DARK = 120
lines = [(y,) + line_run(y)[1:] for y in range(h) if line_run(y)[0] >= 200]
for (y1, a1, b1), (y2, a2, b2) in zip(lines, lines[1:]):
    if not 12 <= y2 - y1 <= 40:
        continue
    left, right = max(a1, a2), min(b1, b2)
    if right - left < 200:
        continue
    rows = range(y1 + 1, y2)
    seps = [x for x in range(left + 1, right)
            if all(at(x, y) + 12 < at(x - 1, y) and at(x, y) + 12 < at(x + 1, y) for y in rows)]
    if len(seps) < 3:
        continue
    # The lines end with the last column. When the empty part of the title
    # row follows (flat, where the titles have a gradient), that is the
    # last column's end; otherwise the view cuts the column.
    after = [at(x, y) for x in range(right + 1, min(right + 4, w)) for y in range(y1 + 1, y2 + 1)]
    if right - seps[-1] > 8 and after and min(after) >= 225 and max(after) - min(after) <= 2:
        seps.append(right + 1)
    whole, cut = 0, []
    for s, e in zip(seps, seps[1:]):
        if s - left <= 3:
            continue  # the first column may be scrolled under the left edge
        inner = range(s + 1, e)
        dark = [x for x in inner if any(at(x, y) < DARK for y in rows)]
        if not dark:
            continue
        whole += 1
        # A cut title is drawn up to its clip, a few pixels inside the
        # lines; a whole one keeps more room.
        if dark[0] <= s + 4 or dark[-1] >= e - 4:
            cut.append((s, e))
    if cut:
        print("title row at y=%d: titles cut in the columns %s" % (y1, cut))
        sys.exit(1)
    print(whole)
    sys.exit(0)
print("no title row found")
sys.exit(2)
