"""The program's desktop icon: a scalable SVG and PNGs of 48, 128 and 256 pixels, drawn from
one list of shapes so that they agree. Writes into desktop/icons/."""
import os

from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop", "icons")
SIZES = (48, 128, 256)

# On a 256-unit canvas: a rounded tile, two red fruit on a white link path, green leaves.
TILE = (16, 16, 240, 240, 44, (245, 160, 48))
RIM = (28, 28, 228, 228, 34, (255, 190, 90))
PATH = [(76, 168), (76, 84), (180, 84), (180, 168)]
PATH_WIDTH = 14
FRUIT = [(76, 172, 42), (180, 172, 42)]
FRUIT_COLOR = (214, 38, 48)
SHINE = [(62, 156, 11), (166, 156, 11)]
LEAF = [[(76, 130), (58, 104), (86, 96)], [(180, 130), (198, 104), (170, 96)]]
LEAF_COLOR = (70, 160, 60)
WHITE = (255, 255, 255)


def hex_color(c):
    return "#%02x%02x%02x" % c


def svg():
    x0, y0, x1, y1, r, c = TILE
    rx0, ry0, rx1, ry1, rr, rc = RIM
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
        f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}" fill="{hex_color(c)}"/>',
        f'<rect x="{rx0}" y="{ry0}" width="{rx1 - rx0}" height="{ry1 - ry0}" rx="{rr}" fill="{hex_color(rc)}"/>',
        '<polyline points="%s" fill="none" stroke="#ffffff" stroke-width="%d" stroke-linejoin="round" '
        'stroke-linecap="round"/>' % (" ".join(f"{x},{y}" for x, y in PATH), PATH_WIDTH),
    ]
    for pts in LEAF:
        parts.append('<polygon points="%s" fill="%s"/>' % (" ".join(f"{x},{y}" for x, y in pts), hex_color(LEAF_COLOR)))
    for x, y, r in FRUIT:
        parts.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{hex_color(FRUIT_COLOR)}"/>')
    for x, y, r in SHINE:
        parts.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" fill-opacity="0.7"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def png(size):
    k = 4  # drawn large, then reduced: smooth edges
    s = size * k / 256.0
    img = Image.new("RGBA", (size * k, size * k), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)

    def P(x, y):
        return (x * s, y * s)

    for x0, y0, x1, y1, r, c in (TILE, RIM):
        d.rounded_rectangle((*P(x0, y0), *P(x1, y1)), r * s, fill=c)
    w = PATH_WIDTH * s
    d.line([P(*p) for p in PATH], fill=WHITE, width=max(1, round(w)), joint="curve")
    for p in (PATH[0], PATH[-1]):
        x, y = P(*p)
        d.ellipse((x - w / 2, y - w / 2, x + w / 2, y + w / 2), fill=WHITE)
    for pts in LEAF:
        d.polygon([P(*p) for p in pts], fill=LEAF_COLOR)
    for x, y, r in FRUIT:
        d.ellipse((*P(x - r, y - r), *P(x + r, y + r)), fill=FRUIT_COLOR)
    shine = Image.new("RGBA", img.size, (0, 0, 0, 0))
    sd = ImageDraw.Draw(shine)
    for x, y, r in SHINE:
        sd.ellipse((*P(x - r, y - r), *P(x + r, y + r)), fill=(255, 255, 255, 178))
    img = Image.alpha_composite(img, shine)
    return img.resize((size, size), Image.LANCZOS)


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "morvek.svg"), "w") as f:
        f.write(svg())
    for size in SIZES:
        png(size).save(os.path.join(OUT, f"morvek_{size}.png"), optimize=True)


if __name__ == "__main__":
    main()
