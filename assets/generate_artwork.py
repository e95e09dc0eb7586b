#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws every picture in this folder: the auto and manual indicator pictures,
the start-up window icon, the 24 frames of the animated window icon and the
application icon, also as the Windows icon file the .exe carries.

Standard library only, so that any python3 can redraw the art; the output is
committed next to this script and the same script always writes the same bytes.
Run it from anywhere: it writes beside itself.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

FRAME_COUNT = 24
# Every size a frame is drawn at: the small and the large icon Windows asks for at 100, 125, 150
# and 200 % (16/32, 20/40, 24/48, 32/64). ui/CMakeLists.txt reads this line.
FRAME_SIZES = (16, 20, 24, 32, 40, 48, 64)
APP_ICON = "hicolor/%dx%d/apps/org.millcalc.MillCalc.png"
WINDOWS_ICON = "millcalc.ico"


# --- PNG files --------------------------------------------------------------


def _chunk(tag, data):
    body = tag + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _png(width, height, colour_type, rows, extra_chunks=()):
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    chunks = [_chunk(b"IHDR", header)]
    chunks += [_chunk(tag, data) for tag, data in extra_chunks]
    chunks.append(_chunk(b"IDAT", zlib.compress(raw, 9)))
    chunks.append(_chunk(b"IEND", b""))
    return b"\x89PNG\r\n\x1a\n" + b"".join(chunks)


def _write(relpath, data):
    path = os.path.join(HERE, relpath)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def write_rgba(relpath, image):
    rows = []
    for y in range(image.height):
        row = bytearray()
        for x in range(image.width):
            row += bytes(image.pixel8(x, y))
        rows.append(row)
    _write(relpath, _png(image.width, image.height, 6, rows))


def write_indexed(relpath, indices, palette):
    """indices: rows of palette indices; palette: RGBA tuples (alpha 0..255)."""
    plte = b"".join(bytes(rgba[:3]) for rgba in palette)
    alphas = bytes(rgba[3] for rgba in palette)
    # tRNS may stop at the last translucent entry; later ones are opaque.
    last = max(i for i, a in enumerate(alphas) if a < 255) + 1
    rows = [bytes(row) for row in indices]
    _write(relpath, _png(len(rows[0]), len(rows), 3, rows, [(b"PLTE", plte), (b"tRNS", alphas[:last])]))


class IndexedImage:
    """Palette indices read as RGBA pixels, as a canvas gives them."""

    def __init__(self, indices, palette):
        self.indices, self.palette = indices, palette
        self.width, self.height = len(indices[0]), len(indices)

    def pixel8(self, x, y):
        return self.palette[self.indices[y][x]]


def write_ico(relpath, images):
    """A Windows icon file of square RGBA images. Below 256 px each entry is a 32-bit bitmap with
    its transparency mask, as every part of Windows reads them; 256 px is PNG, as Windows keeps
    its large icons."""
    entries = []
    for image in images:
        size = image.width
        if size >= 256:
            rows = [b"".join(bytes(image.pixel8(x, y)) for x in range(size)) for y in range(size)]
            entries.append((size, _png(size, size, 6, rows)))
            continue
        # Bottom-up rows, blue-green-red-alpha; the mask has a set bit for each clear pixel.
        pixels, mask = bytearray(), bytearray()
        mask_stride = (size + 31) // 32 * 4
        for y in reversed(range(size)):
            bits = bytearray(mask_stride)
            for x in range(size):
                r, g, b, a = image.pixel8(x, y)
                pixels += bytes((b, g, r, a))
                if a == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
        entries.append((size, header + bytes(pixels) + bytes(mask)))
    offset = 6 + 16 * len(entries)
    directory, data = struct.pack("<HHH", 0, 1, len(entries)), b""
    for size, body in entries:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(body), offset + len(data))
        data += body
    _write(relpath, directory + data)


# --- Vector shapes ----------------------------------------------------------
# Every shape gives a signed distance (negative inside) in design units, its
# bounding box and its SVG form; a canvas turns distance into pixel coverage.


def _fmt(value):
    text = "%.3f" % value
    return text.rstrip("0").rstrip(".") if "." in text else text


class Box:
    def __init__(self, x0, y0, x1, y1, radius=0.0):
        self.x0, self.y0, self.x1, self.y1, self.r = x0, y0, x1, y1, radius

    def bbox(self):
        return self.x0, self.y0, self.x1, self.y1

    def distance(self, x, y):
        hw, hh = (self.x1 - self.x0) / 2, (self.y1 - self.y0) / 2
        qx = abs(x - (self.x0 + hw)) - (hw - self.r)
        qy = abs(y - (self.y0 + hh)) - (hh - self.r)
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - self.r

    def svg(self, paint):
        corner = ' rx="%s"' % _fmt(self.r) if self.r else ""
        return '<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (
            _fmt(self.x0), _fmt(self.y0), _fmt(self.x1 - self.x0), _fmt(self.y1 - self.y0), corner, paint)


class Circle:
    def __init__(self, cx, cy, radius):
        self.cx, self.cy, self.r = cx, cy, radius

    def bbox(self):
        return self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r

    def distance(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r

    def svg(self, paint):
        return '<circle cx="%s" cy="%s" r="%s" %s/>' % (_fmt(self.cx), _fmt(self.cy), _fmt(self.r), paint)


def _segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


class Capsule:
    """A segment with round ends: fingers, strokes."""

    def __init__(self, ax, ay, bx, by, radius):
        self.a, self.b, self.r = (ax, ay), (bx, by), radius

    def bbox(self):
        (ax, ay), (bx, by), r = self.a, self.b, self.r
        return min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r

    def distance(self, x, y):
        return _segment_distance(x, y, *self.a, *self.b) - self.r

    def svg(self, paint):
        colour = paint.replace("fill", "stroke")
        return '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke-width="%s" stroke-linecap="round" %s/>' % (
            _fmt(self.a[0]), _fmt(self.a[1]), _fmt(self.b[0]), _fmt(self.b[1]), _fmt(2 * self.r), colour)


class Polygon:
    def __init__(self, points):
        self.points = points

    def bbox(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return min(xs), min(ys), max(xs), max(ys)

    def distance(self, x, y):
        inside = False
        nearest = float("inf")
        points = self.points
        for i, (ax, ay) in enumerate(points):
            bx, by = points[i - 1]
            nearest = min(nearest, _segment_distance(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -nearest if inside else nearest

    def svg(self, paint):
        points = " ".join("%s,%s" % (_fmt(x), _fmt(y)) for x, y in self.points)
        return '<polygon points="%s" %s/>' % (points, paint)


class Canvas:
    """Straight RGBA floats; `scale` output pixels per design unit."""

    def __init__(self, width, height, scale=1.0):
        self.width, self.height, self.scale = width, height, scale
        self.rgba = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def paint(self, shape, colour, opacity=1.0):
        s = self.scale
        x0, y0, x1, y1 = shape.bbox()
        for py in range(max(0, int(y0 * s) - 1), min(self.height, int(y1 * s) + 2)):
            for px in range(max(0, int(x0 * s) - 1), min(self.width, int(x1 * s) + 2)):
                d = shape.distance((px + 0.5) / s, (py + 0.5) / s) * s
                cover = min(1.0, max(0.0, 0.5 - d)) * opacity
                if cover > 0.0:
                    self._blend(px, py, colour, cover)

    def dot(self, px, py, colour):
        """One whole output pixel, for detail finer than a design unit."""
        self._blend(px, py, colour, 1.0)

    def _blend(self, px, py, colour, cover):
        cell = self.rgba[py * self.width + px]
        alpha = cover + cell[3] * (1.0 - cover)
        for i in range(3):
            cell[i] = (colour[i] / 255.0 * cover + cell[i] * cell[3] * (1.0 - cover)) / alpha
        cell[3] = alpha

    def pixel8(self, x, y):
        cell = self.rgba[y * self.width + x]
        if cell[3] <= 0.0:
            return (0, 0, 0, 0)
        return tuple(int(round(max(0.0, min(1.0, c)) * 255)) for c in cell)


class Scene:
    """A painter's list of shapes, drawn to a canvas or written as SVG."""

    def __init__(self):
        self.items = []

    def add(self, shape, colour, opacity=1.0):
        self.items.append((shape, colour, opacity))

    def draw(self, canvas):
        for shape, colour, opacity in self.items:
            canvas.paint(shape, colour, opacity)

    def svg(self, size):
        lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                 % (size, size, size, size)]
        for shape, colour, opacity in self.items:
            paint = 'fill="#%02x%02x%02x"' % tuple(colour)
            if opacity < 1.0:
                paint += ' fill-opacity="%s"' % _fmt(opacity)
            lines.append("  " + shape.svg(paint))
        lines.append("</svg>")
        return "\n".join(lines) + "\n"


def render(scene, size, design_size):
    canvas = Canvas(size, size, size / design_size)
    scene.draw(canvas)
    return canvas


# --- Auto picture: a pocket calculator --------------------------------------

CALC_OUTLINE = (34, 38, 48)
CALC_BODY = (72, 82, 100)
CALC_BODY_LIGHT = (104, 116, 138)
LCD = (184, 212, 164)
LCD_INK = (36, 56, 40)
KEY = (230, 232, 236)
KEY_SHADE = (150, 156, 168)
KEY_FUNC = (164, 176, 196)
KEY_EQUALS = (242, 140, 40)

# Tiny digit glyphs for the display: 3 x 3 at 24 px, 3 x 5 at 48 px.
SMALL_DIGITS = {"4": ("#.#", "###", "..#"), "7": ("###", "..#", "..#")}
DIGITS = {
    "1": (".#.", "##.", ".#.", ".#.", "###"),
    "2": ("##.", "..#", ".#.", "#..", "###"),
    "4": ("#.#", "#.#", "###", "..#", "..#"),
    "7": ("###", "..#", ".#.", ".#.", ".#."),
}


def _glyph(canvas, glyph, left, top, colour):
    for dy, line in enumerate(glyph):
        for dx, mark in enumerate(line):
            if mark == "#":
                canvas.dot(left + dx, top + dy, colour)


def draw_calculator(size):
    """Drawn on a 24-unit grid; the 48 px copy adds key bevels and finer digits."""
    k = size // 24
    scene = Scene()
    scene.add(Box(4, 1, 19, 22, 2.5), CALC_OUTLINE)
    scene.add(Box(5, 2, 18, 21, 1.5), CALC_BODY)
    if k > 1:
        scene.add(Box(5, 2, 18, 2.5, 0.0), CALC_BODY_LIGHT)
    scene.add(Box(6, 3, 17, 8, 0.5), LCD)
    for row in range(4):
        for col in range(4):
            x, y = 6 + 3 * col, 9 + 3 * row
            colour = KEY_FUNC if row == 0 else KEY
            if row == 3 and col == 3:
                colour = KEY_EQUALS
            if k > 1:
                scene.add(Box(x, y, x + 2, y + 2, 0.5), KEY_SHADE)
                scene.add(Box(x, y, x + 2, y + 1.5, 0.5), colour)
            else:
                scene.add(Box(x, y, x + 2, y + 2), colour)
    canvas = render(scene, size, 24)
    if k == 1:
        for i, digit in enumerate("47"):
            _glyph(canvas, SMALL_DIGITS[digit], 9 + 4 * i, 4, LCD_INK)
    else:
        for i, digit in enumerate("1274"):
            _glyph(canvas, DIGITS[digit], 17 + 4 * i, 8, LCD_INK)
    return canvas


# --- Manual picture: a hand pointing with its index finger -------------------

SKIN_LINE = (112, 60, 28)
SKIN = (248, 204, 160)
SKIN_SHADE = (222, 168, 122)
NAIL = (255, 236, 220)
CUFF = (60, 104, 190)
CUFF_LINE = (26, 46, 96)
# The three curled fingers under the index finger: centre line and right end.
CURLED = ((13.0, 14.0), (16.0, 13.5), (19.0, 12.5))


def _outlined(scene, shape_at, width, fill, line):
    scene.add(shape_at(width), line)
    scene.add(shape_at(0.0), fill)


def draw_hand(size):
    """A hand pointing right, towards the field it stands for.  Edges sit on
    whole units so that the 24 px copy stays sharp."""
    k = size // 24
    scene = Scene()
    # Back to front: cuff, palm, curled fingers, index finger, thumb.
    _outlined(scene, lambda w: Box(1 - w, 8 - w, 4 + w, 20 + w, 0.5 + w), 1.0, CUFF, CUFF_LINE)
    _outlined(scene, lambda w: Box(5 - w, 7 - w, 13 + w, 20 + w, 2.5 + w), 1.0, SKIN, SKIN_LINE)
    for y, right in CURLED:
        _outlined(scene, lambda w, y=y, right=right: Capsule(9.0, y, right, y, 1.0 + w), 1.0, SKIN, SKIN_LINE)
    _outlined(scene, lambda w: Capsule(10.5, 9.5, 20.5, 9.5, 1.5 + w), 1.0, SKIN, SKIN_LINE)
    _outlined(scene, lambda w: Capsule(6.5, 6.0, 12.0, 6.0, 1.0 + w), 1.0, SKIN, SKIN_LINE)
    if k > 1:
        scene.add(Box(18.5, 8.0, 21.0, 9.5, 0.75), NAIL)
        for y, right in CURLED:
            scene.add(Box(9.0, y + 0.5, right + 0.5, y + 1.0, 0.25), SKIN_SHADE)
    return render(scene, size, 24)


# --- Dot-matrix panel: start-up icon and animation frames --------------------
# Pixel art on a 16-unit grid: a 5 x 4 matrix of dots, 2 units wide with 1-unit
# gaps, in a dark 16 x 13 panel.  Larger sizes keep the layout and round the dots.

COLS, ROWS = 5, 4

PANEL_EDGE = (22, 22, 26)
PANEL_FACE = (44, 44, 52)
PANEL_BEVEL = (84, 84, 96)
# Off, glowing, half lit, lit.
DOT_COLOURS = [(84, 54, 34), (150, 84, 22), (222, 132, 26), (255, 190, 56)]
DOT_GLINT = (255, 238, 176)


def _mix(a, b):
    return tuple((p + q + 1) // 2 for p, q in zip(a, b))


# One palette for every panel picture; the frames need at most 16 entries.
PANEL_PALETTE = (
    [(0, 0, 0, 0), PANEL_EDGE + (120,), PANEL_EDGE + (255,), PANEL_FACE + (255,), PANEL_BEVEL + (255,)]
    + [c + (255,) for c in DOT_COLOURS]
    + [DOT_GLINT + (255,)]
    # Rims: the dot's colour half over the face, so that larger dots look round.
    + [_mix(c, PANEL_FACE) + (255,) for c in DOT_COLOURS]
)
CLEAR, CORNER, EDGE, FACE, BEVEL = range(5)
DOT_INDEX = [5, 6, 7, 8]
GLINT = 9
RIM_INDEX = [10, 11, 12, 13]


WAVE_LAP = 6.0  # dot pitches from one band to the next


def wave_levels(frame):
    """Brightness 0..3 of each dot: a slightly slanted bright band with a
    fading tail sweeps left to right.  It advances a quarter pitch per frame,
    so 24 frames make exactly one lap and frame 24 is frame 0 again; each row
    lags a further quarter pitch, so some dot changes on every frame."""
    step = WAVE_LAP / FRAME_COUNT
    front = 3.0 + frame * step
    levels = []
    for row in range(ROWS):
        line = []
        for col in range(COLS):
            behind = (front - (col + row * step)) % WAVE_LAP
            line.append(3 if behind < 1.0 else 2 if behind < 2.0 else 1 if behind < 3.0 else 0)
        levels.append(line)
    return levels


def _inside_circle(px, py, cx, cy, r):
    return (px + 0.5 - cx) ** 2 + (py + 0.5 - cy) ** 2 <= r * r


def _circle_cover(px, py, r):
    """Share of pixel (px, py) inside the circle of radius r centred at (r, r)."""
    inside = 0
    for sy in range(4):
        for sx in range(4):
            inside += (px + (sx + 0.5) / 4 - r) ** 2 + (py + (sy + 0.5) / 4 - r) ** 2 <= r * r
    return inside / 16


def draw_panel(size, levels):
    """Palette indices of the panel at `size` px, a multiple of 16."""
    k = size // 16
    grid = [[CLEAR] * size for _ in range(size)]
    top, bottom = 1 * k, 14 * k
    for y in range(top, bottom):
        for x in range(size):
            edge = x == 0 or y == top or x == size - 1 or y == bottom - 1
            grid[y][x] = EDGE if edge else FACE
            if k > 1 and y == top + 1 and 0 < x < size - 1:
                grid[y][x] = BEVEL
    # Round the corners: at 16 px half a corner pixel, larger a quarter circle of k px.
    last, low = size - 1, bottom - 1
    for cy, cx, sy, sx in ((top, 0, 1, 1), (top, last, 1, -1), (low, 0, -1, 1), (low, last, -1, -1)):
        if k == 1:
            grid[cy][cx] = CORNER
            continue
        for dy in range(k):
            for dx in range(k):
                if not _inside_circle(dx, dy, k, k, k):
                    grid[cy + sy * dy][cx + sx * dx] = CLEAR
                elif not _inside_circle(dx, dy, k, k, k - 1):
                    grid[cy + sy * dy][cx + sx * dx] = EDGE
    for row in range(ROWS):
        for col in range(COLS):
            level = levels[row][col]
            x0, y0 = (1 + 3 * col) * k, (2 + 3 * row) * k
            d = 2 * k
            for y in range(y0, y0 + d):
                for x in range(x0, x0 + d):
                    cover = _circle_cover(x - x0, y - y0, d / 2)
                    if cover >= 0.7:
                        grid[y][x] = DOT_INDEX[level]
                    elif cover >= 0.2:
                        grid[y][x] = RIM_INDEX[level]
            if level == 3:
                # A glint in the upper left of each lit dot.
                g = max(1, k // 2)
                gx, gy = x0 + k // 2, y0 + k // 2
                for y in range(gy, gy + g):
                    for x in range(gx, gx + g):
                        grid[y][x] = GLINT
    return grid


def draw_smooth_panel(size, levels):
    """The panel at a size the 16-unit grid does not divide (20, 24, 40 px): the same layout as
    shapes, with edges one pixel wide as in the pixel-drawn sizes."""
    pixel = 16 / size
    scene = Scene()
    scene.add(Box(0, 1, 16, 14, 1.0), PANEL_EDGE)
    scene.add(Box(pixel, 1 + pixel, 16 - pixel, 14 - pixel, 1.0 - pixel), PANEL_FACE)
    scene.add(Box(1, 1 + pixel, 15, 1 + 2 * pixel), PANEL_BEVEL)
    for row in range(ROWS):
        for col in range(COLS):
            cx, cy = 2 + 3 * col, 3 + 3 * row
            level = levels[row][col]
            scene.add(Circle(cx, cy, 1.0), DOT_COLOURS[level])
            if level == 3:
                scene.add(Box(cx - 0.5, cy - 0.5, cx, cy), DOT_GLINT)
    return render(scene, size, 16)


# --- Application icon --------------------------------------------------------


def app_icon_scene():
    """The panel of frame 0 on a 256 grid, with an end mill standing in front of it."""
    scene = Scene()
    u = 13.0  # one pixel of the 16 px panel
    left, top = 10.0, 20.0
    scene.add(Box(left, top, left + 16 * u, top + 13 * u, 1.6 * u), PANEL_EDGE)
    scene.add(Box(left + 0.5 * u, top + 0.5 * u, left + 15.5 * u, top + 12.5 * u, 1.2 * u), PANEL_FACE)
    scene.add(Box(left + 1.2 * u, top + 0.6 * u, left + 14.8 * u, top + 1.0 * u, 0.2 * u), PANEL_BEVEL)
    levels = wave_levels(0)
    for row in range(ROWS):
        for col in range(COLS):
            cx = left + (2 + 3 * col) * u
            cy = top + (3 + 3 * row) * u
            level = levels[row][col]
            if level == 3:
                scene.add(Circle(cx, cy, 1.45 * u), DOT_COLOURS[2], 0.35)
            scene.add(Circle(cx, cy, 1.0 * u), DOT_COLOURS[level])
            if level == 3:
                scene.add(Circle(cx - 0.35 * u, cy - 0.35 * u, 0.35 * u), DOT_GLINT)
    # End mill: a round shank, then the fluted part with its flat cutting end.
    line, steel, light, dark = (40, 44, 54), (168, 176, 190), (226, 231, 238), (96, 104, 120)
    x0, x1 = 188.0, 236.0
    shank_top, flutes_top, bottom = 100.0, 164.0, 236.0
    scene.add(Box(x0 - 4, shank_top - 4, x1 + 4, bottom + 4, 7), line)
    scene.add(Box(x0, shank_top, x1, flutes_top, 3), steel)
    scene.add(Box(x0 + 7, shank_top, x0 + 15, flutes_top, 2), light)
    scene.add(Box(x1 - 8, shank_top, x1, flutes_top, 3), dark)
    scene.add(Box(x0 - 4, flutes_top - 4, x1 + 4, flutes_top, 0), line)
    scene.add(Box(x0, flutes_top, x1, bottom, 3), steel)
    # Helical flutes: bands rising to the right, as on a right-hand cutter.
    for y in (flutes_top + 4, flutes_top + 28, flutes_top + 52):
        scene.add(Polygon([(x0, y + 14), (x1, y), (x1, y + 10), (x0, y + 24)]), dark)
        scene.add(Polygon([(x0, y + 10), (x1, y - 4), (x1, y), (x0, y + 14)]), light)
    scene.add(Box(x0, bottom - 6, x1, bottom, 2), dark)
    return scene


# --- Output ------------------------------------------------------------------


def main():
    for name, draw in (("calculator", draw_calculator), ("hand", draw_hand)):
        write_rgba(name + ".png", draw(24))
        write_rgba(name + "@2x.png", draw(48))

    # The start-up icon is frame 0, so the first tick of the animation does not jump.
    still = wave_levels(0)
    for size in (16, 32):
        write_indexed("panel-%d.png" % size, draw_panel(size, still), PANEL_PALETTE)
        write_indexed("panel-%d@2x.png" % size, draw_panel(2 * size, still), PANEL_PALETTE)

    # X11 gets each frame at 32 px only: sharp on a panel at 200 %, scaled down elsewhere, and the
    # cheapest icon for the desktop to take 50 times a second (./dev bench). Windows takes from a
    # frame the two sizes its screen's DPI asks for, so it has every one.
    for size in FRAME_SIZES:
        for frame in range(FRAME_COUNT):
            path = "frames/%d/frame-%02d.png" % (size, frame)
            if size % 16 == 0:
                write_indexed(path, draw_panel(size, wave_levels(frame)), PANEL_PALETTE)
            else:
                write_rgba(path, draw_smooth_panel(size, wave_levels(frame)))

    # At 16 and 32 px the end mill would be a smudge: those sizes are the pixel-drawn panel.
    icon = app_icon_scene()
    pictures = {}
    for size in (16, 32):
        pictures[size] = IndexedImage(draw_panel(size, still), PANEL_PALETTE)
        write_indexed(APP_ICON % (size, size), pictures[size].indices, PANEL_PALETTE)
    for size in (48, 64, 128, 256):
        pictures[size] = render(icon, size, 256)
        write_rgba(APP_ICON % (size, size), pictures[size])
    _write("hicolor/scalable/apps/org.millcalc.MillCalc.svg", icon.svg(256).encode("ascii"))
    # Windows' sizes: 24 px is its small icon at 150 %, drawn as the larger ones are, since the
    # panel's pixel grid has no 24 px form.
    pictures[24] = render(icon, 24, 256)
    write_ico(WINDOWS_ICON, [pictures[size] for size in (16, 24, 32, 48, 64, 256)])


if __name__ == "__main__":
    main()
