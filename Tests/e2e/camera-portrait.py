#!/usr/bin/env python3
"""Close portraits as a camera takes them, and what a screenshot shows of one.

    camera-portrait.py draw KIND OUT.png        the portrait KIND as a PNG, and beside it OUT.png.parts:
                                                which part of the person each pixel of the sharp
                                                drawing is (P5 PGM: 0 background, 1 face, 2 the rest
                                                of the head, 3 neck and shirt)
    camera-portrait.py cut SHOT.png PARTS X Y W H [EX EY EW EH]...
                                                what a preview in the rectangle of the screenshot kept
                                                of each part: "face F head H body B background G",
                                                F, H and B the shares of each part shown, G the share
                                                of what is shown that is background; the rectangles
                                                after it (buttons over the preview) are left out
    camera-portrait.py skin SHOT.png KIND X Y W H [EX EY EW EH]...
                                                how many pixels of the rectangle, but for the
                                                rectangles after it, have the colour of the
                                                portrait's face

KINDS are a face near the colour of a light warm wall; one before a window with sky; a dark face
and dark hair before a dark wall; one before patches of the person's own skin, hair and shirt,
which no cut can tell from the person; and a bookshelf with nobody before it. Each picture is softened by a lens blur and grained, and
the person's shirt leaves the frame at both sides and at the bottom. A preview is read as the cut
picture fitted into the rectangle: since the shirt runs from edge to edge, what the preview shows
spans the picture's width and ends at its bottom row."""
import math
import random
import struct
import sys
import zlib

BACKGROUND, FACE, HEAD, BODY = range(4)

# width, height, wall, skin, hair, shirt, lens blur (σ in pixels), grain (σ), degrees turned
KINDS = {
    "warm-wall": (640, 640, "warm", (226, 184, 155), (70, 48, 34), (178, 42, 48), 0.9, 6, 0),
    "window": (600, 720, "window", (196, 140, 104), (28, 24, 22), (60, 118, 72), 1.4, 4, 5),
    "dark-wall": (480, 600, "dark", (122, 82, 60), (24, 20, 20), (204, 160, 60), 0.7, 5, -8),
    "patches": (640, 640, "patches", (226, 184, 155), (70, 48, 34), (178, 42, 48), 1.0, 6, 0),
    "bookshelf": (640, 480, "shelf", None, None, None, 0.9, 6, 0),
}
SPINES = [(170, 40, 40), (40, 90, 160), (210, 170, 60), (50, 120, 70), (230, 225, 210), (120, 60, 130), (200, 110, 50),
          (30, 30, 35)]


def books(w, h):
    """Each shelf's books, a shelf 0.3 of the shorter side high: where each book ends, its colour
    and the share of the shelf it stands."""
    s, shelves = min(w, h), []
    for shelf in range(math.ceil(h / (0.3 * s))):
        chosen, row, x = random.Random(shelf), [], 0
        while x < w:
            x += int(s * (0.025 + 0.035 * chosen.random())) + 1
            row.append((x, chosen.choice(SPINES), 0.62 + 0.3 * chosen.random()))
        shelves.append(row)
    return shelves


def wall(kind, x, y, w, h, shelves=None):
    fx, fy = x / w, y / h
    if kind == "shelf":
        height = 0.3 * min(w, h)
        at = y % height / height
        if at > 0.9:
            return (110, 72, 42)
        for end, colour, stands in shelves[int(y // height)]:
            if x < end:
                return colour if at >= 0.9 - stands else (45, 34, 28)
        return (45, 34, 28)
    if kind == "warm":
        f = 1 - 0.04 * (fx + fy) / 2
        return (236 * f, 222 * f, 200 * f)
    if kind == "patches":
        return KINDS["patches"][3:6][(x // 64 * 7 + y // 64 * 3) % 3]
    if kind == "dark":
        f = 1 - 0.1 * fy
        return (38 * f, 36 * f, 40 * f)
    # A window with sky in a dark wooden frame on the left, a grey wall around it.
    x0, x1, y0, y1, bar = 0.04 * w, 0.5 * w, 0.04 * h, 0.6 * h, 0.025 * w
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return (186, 180, 170)
    if x < x0 + bar or x > x1 - bar or y < y0 + bar or y > y1 - bar or abs(x - (x0 + x1) / 2) < bar / 2:
        return (96, 70, 50)
    t = (y - y0) / (y1 - y0)
    return (110 + 85 * t, 165 + 57 * t, 230 + 16 * t)


def scaled(colour, f):
    return tuple(c * f for c in colour)


def person(skin, hair, shirt):
    """The person's shapes, topmost first: (kind, centre u, v, radius u, v, colour, part), in
    shorter sides of the picture from the face's centre, upright."""
    dark, white = (40, 30, 28), (225, 222, 215)
    shapes = []
    for side in (-0.048, 0.048):
        shapes += [
            ("ellipse", side, -0.016, 0.009, 0.008, (40, 28, 24), FACE),
            ("ellipse", side, -0.016, 0.02, 0.008, white, FACE),
            ("ellipse", side, -0.019, 0.026, 0.011, dark, FACE),
            ("ellipse", side, -0.018, 0.036, 0.02, scaled(skin, 0.72), FACE),
            ("ellipse", side, -0.05, 0.034, 0.011, scaled(hair, 0.6), FACE),
        ]
    shapes += [
        ("ellipse", 0, 0.1, 0.042, 0.013, (150, 62, 66), FACE),
        ("ellipse", 0, 0.055, 0.02, 0.014, scaled(skin, 0.7), FACE),
        ("ellipse", 0, 0.02, 0.01, 0.03, scaled(skin, 1.06), FACE),
        ("ellipse", 0, -0.13, 0.125, 0.05, hair, HEAD),
        ("ellipse", 0, 0.02, 0.122, 0.16, skin, FACE),
        ("ellipse", -0.128, 0.01, 0.028, 0.048, scaled(skin, 0.92), HEAD),
        ("ellipse", 0.128, 0.01, 0.028, 0.048, scaled(skin, 0.92), HEAD),
        ("ellipse", 0, -0.04, 0.16, 0.2, hair, HEAD),
        ("box", 0, 0.23, 0.065, 0.13, scaled(skin, 0.88), BODY),
        ("ellipse", 0, 0.8, 0.62, 0.5, shirt, BODY),
        ("box", 0, 1.8, 0.62, 1.0, shirt, BODY),
    ]
    return shapes


def holds(shape, u, v):
    kind, cu, cv, ru, rv = shape[:5]
    du, dv = (u - cu) / ru, (v - cv) / rv
    return du * du + dv * dv <= 1 if kind == "ellipse" else abs(du) <= 1 and abs(dv) <= 1


def drawn(name):
    """The sharp drawing: its size, its colours (one list a channel) and its parts."""
    w, h, backdrop, skin, hair, shirt, _, _, degrees = KINDS[name]
    s = min(w, h)
    cx, cy, pivot = w / 2, h / 2 - 0.06 * s, 0.36
    turn = math.radians(degrees)
    cs, sn = math.cos(turn), math.sin(turn)
    shapes = person(skin, hair, shirt) if skin else []
    shelves = books(w, h) if backdrop == "shelf" else None
    channels = [[0.0] * (w * h) for _ in range(3)]
    parts = bytearray(w * h)
    for y in range(h):
        for x in range(w):
            # The pixel's centre turned back upright about the neck's foot, in shorter sides.
            dx, dy = (x + 0.5 - cx) / s, (y + 0.5 - cy) / s - pivot
            u, v = dx * cs + dy * sn, -dx * sn + dy * cs + pivot
            colour = None
            for shape in shapes:
                if holds(shape, u, v):
                    colour = shape[5]
                    parts[y * w + x] = shape[6]
                    break
            if colour is None:
                colour = wall(backdrop, x, y, w, h, shelves)
            i = y * w + x
            channels[0][i], channels[1][i], channels[2][i] = colour
    return w, h, channels, parts


def blurred(values, w, h, sigma):
    """A Gaussian blur of about that σ: binomial passes of (1, 2, 1) / 4, each of variance ½, along
    rows and columns, the edges carried on."""
    for _ in range(max(1, round(2 * sigma * sigma))):
        rows = []
        for y in range(h):
            row = values[y * w:(y + 1) * w]
            padded = [row[0]] + row + [row[-1]]
            rows += [(a + 2 * b + c) / 4 for a, b, c in zip(padded, padded[1:], padded[2:])]
        above = rows[:w] + rows[:-w]
        below = rows[w:] + rows[-w:]
        values = [(a + 2 * b + c) / 4 for a, b, c in zip(above, rows, below)]
    return values


def png(path, w, h, channels):
    rgb = bytearray()
    for y in range(h):
        rgb.append(0)
        for x in range(y * w, (y + 1) * w):
            rgb += bytes(max(0, min(255, round(c[x]))) for c in channels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(rgb), 6)) + chunk(b"IEND", b""))


def draw(name, out):
    w, h, channels, parts = drawn(name)
    sigma, grain = KINDS[name][6:8]
    noise = random.Random(name)
    channels = [[v + noise.gauss(0, grain) for v in blurred(c, w, h, sigma)] for c in channels]
    png(out, w, h, channels)
    with open(out + ".parts", "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (w, h) + bytes(parts))


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                sys.exit(f"{path}: not an 8-bit RGB or RGBA PNG")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    step = 3 if colour == 2 else 4
    stride = w * step
    raw = zlib.decompress(idat)
    rows, prior = [], bytearray(stride)
    for y in range(h):
        kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if kind else 0):
            left = row[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + prior[i]) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + prior[i]) // 2) & 255
            elif kind == 4:
                up, corner = prior[i], prior[i - step] if i >= step else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        prior = bytearray(row)
        if step == 4:
            del row[3::4]
        rows.append(bytes(row))
    return w, h, rows


def read_parts(path):
    data = open(path, "rb").read()
    _, size, _, pixels = data.split(b"\n", 3)
    w, h = map(int, size.split())
    return w, h, pixels


def cut(shot, parts_path, x, y, w, h, left_out):
    _, _, rows = read_png(shot)
    pw, ph, parts = read_parts(parts_path)

    def colour(sx, sy):
        return rows[sy][3 * sx:3 * sx + 3]

    counts = {}
    for sy in range(y, y + h):
        for sx in range(x, x + w):
            counts[colour(sx, sy)] = counts.get(colour(sx, sy), 0) + 1
    backdrop = max(counts, key=counts.get)

    def inside(sx, sy):
        return not any(ex <= sx < ex + ew and ey <= sy < ey + eh for ex, ey, ew, eh in left_out)

    def shown(sx, sy):
        return max(abs(a - b) for a, b in zip(colour(sx, sy), backdrop)) > 8

    marked = [(sx, sy) for sy in range(y, y + h) for sx in range(x, x + w) if inside(sx, sy) and shown(sx, sy)]
    if not marked:
        print("face 0 head 0 body 0 background 0")
        return
    left, right = min(p[0] for p in marked), max(p[0] for p in marked)
    top, bottom = min(p[1] for p in marked), max(p[1] for p in marked)
    scale = (right - left + 1) / pw
    if (bottom - top + 1) / scale > ph * 1.03:
        print(f"face 0 head 0 body 0 background 0: what is shown ({right - left + 1} x {bottom - top + 1}) "
              "does not span the picture's width")
        return
    # Each pixel of the preview over the picture's bottom rows, read as the picture's pixel there.
    total, kept = [0] * 4, [0] * 4
    for sy in range(bottom - round(ph * scale) + 1, bottom + 1):
        py = ph - 1 - int((bottom - sy + 0.5) / scale)
        for sx in range(left, right + 1):
            part = parts[max(0, py) * pw + min(pw - 1, int((sx - left + 0.5) / scale))]
            if py < 0 or not inside(sx, sy):
                continue
            total[part] += 1
            if y <= sy < y + h and shown(sx, sy):
                kept[part] += 1
    share = [kept[p] / total[p] if total[p] else 0 for p in range(4)]
    print(f"face {share[FACE]:.2f} head {share[HEAD]:.2f} body {share[BODY]:.2f} "
          f"background {kept[BACKGROUND] / max(1, sum(kept)):.2f}")


def skin(shot, name, x, y, w, h, left_out):
    _, _, rows = read_png(shot)
    want = KINDS[name][3]
    found = 0
    for sy in range(y, y + h):
        row = rows[sy]
        for sx in range(x, x + w):
            if not any(ex <= sx < ex + ew and ey <= sy < ey + eh for ex, ey, ew, eh in left_out):
                found += sum(abs(a - b) for a, b in zip(row[3 * sx:3 * sx + 3], want)) < 45
    print(found)


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "draw":
        draw(args[0], args[1])
    elif command in ("cut", "skin"):
        numbers = list(map(int, args[2:]))
        rectangles = [tuple(numbers[i:i + 4]) for i in range(4, len(numbers), 4)]
        (cut if command == "cut" else skin)(args[0], args[1], *numbers[:4], rectangles)
    else:
        sys.exit(__doc__)
