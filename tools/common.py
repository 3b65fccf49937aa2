"""Paths and drawing helpers shared by the resource generators."""
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
RES = os.path.join(ROOT, "resources")
DOCS_ART = os.path.join(ROOT, "docs", "art")

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
FONT_FALLBACK = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# The palette of the whole game: warm cream board, leafy green, tangerine, berry.
CREAM = (255, 246, 224)
CREAM_DARK = (250, 226, 184)
WOOD = (214, 142, 74)
WOOD_DARK = (128, 74, 34)
GREEN = (88, 178, 72)
GREEN_DARK = (44, 112, 40)
ORANGE = (255, 150, 40)
ORANGE_DARK = (196, 88, 16)
BERRY = (226, 60, 96)
BERRY_DARK = (150, 24, 60)
SKY = (96, 196, 240)
SKY_DARK = (30, 110, 170)
GOLD = (255, 208, 60)
WHITE = (255, 255, 255)
INK = (70, 40, 20)


# Pixels per unit of the pictures being drawn: 1 for the game's own art, 2 while a generator
# draws the twice-size set (resources/2x/). The helpers below take their sizes in units.
SCALE = 1
TWICE = "2x"


def res(*parts):
    p = os.path.join(RES, *parts)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    return p


def twice_res(*parts):
    """Where the twice-size twin of the resource `parts` goes."""
    return res(TWICE, *parts)


def list_twins(names):
    """Adds resource names to the twice-size set's list, which the engine reads."""
    path = twice_res("pictures")
    have = set()
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            have = {line.strip() for line in f if line.strip() and not line.startswith("#")}
    # a name whose twin is gone (a generator stopped making it) leaves the list too
    have = {n for n in have | set(names) if os.path.exists(twice_res(n))}
    with open(path, "w", encoding="utf-8") as f:
        f.write("# Pictures of the twice-size set, each at 2x/NAME beside NAME; tools/ writes it.\n")
        f.write("".join(n + "\n" for n in sorted(have)))


def fit(im, size):
    """im centred on a transparent canvas of exactly `size` (cut where it is larger): a twin
    drawn at twice the size may come out a pixel or two off where text measures differently."""
    if im.size == tuple(size):
        return im
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    out.alpha_composite(im.convert("RGBA") if im.mode != "RGBA" else im,
                        (max(0, (size[0] - im.width) // 2), max(0, (size[1] - im.height) // 2)),
                        (max(0, (im.width - size[0]) // 2), max(0, (im.height - size[1]) // 2)))
    return out


def font(size):
    path = FONT_BOLD if os.path.exists(FONT_BOLD) else FONT_FALLBACK
    return ImageFont.truetype(path, size * SCALE)


def supersample(w, h, draw_fn, factor=4):
    """Draws at factor× and scales down, for smooth edges on shapes PIL draws aliased. w, h
    and the drawing are in units: draw_fn gets k big pixels a unit."""
    k = factor * SCALE
    big = Image.new("RGBA", (w * k, h * k), (0, 0, 0, 0))
    draw_fn(big, ImageDraw.Draw(big), k)
    return big.resize((w * SCALE, h * SCALE), Image.LANCZOS)


def shadow(im, radius=4, offset=(0, 4), alpha=110):
    """Adds a soft drop shadow under an RGBA picture (same size; content must leave a margin)."""
    a = im.split()[3].point(lambda v: v * alpha // 255)
    sh = Image.new("RGBA", im.size, (60, 30, 10, 0))
    sh.putalpha(a)
    sh = sh.filter(ImageFilter.GaussianBlur(radius * SCALE))
    base = Image.new("RGBA", im.size, (0, 0, 0, 0))
    base.alpha_composite(sh, (offset[0] * SCALE, offset[1] * SCALE))
    base.alpha_composite(im)
    return base


def rounded_panel(w, h, radius, fill, border, border_w, highlight=True):
    """A friendly rounded panel: fill, darker border, a soft highlight on the upper half."""
    def draw(big, d, k):
        d.rounded_rectangle((0, 0, w * k - 1, h * k - 1), radius * k, fill=border)
        bw = border_w * k
        d.rounded_rectangle((bw, bw, w * k - 1 - bw, h * k - 1 - bw), max(1, (radius - border_w) * k), fill=fill)
        if highlight:
            hl = tuple(min(255, c + 28) for c in fill) + (255,)
            d.rounded_rectangle((bw + 2 * k, bw + 2 * k, w * k - 1 - bw - 2 * k, (h * k) // 2),
                                max(1, (radius - border_w - 2) * k), fill=hl)
            d.rectangle((bw + 2 * k, (h * k) // 2 - radius * k // 2, w * k - 1 - bw - 2 * k, (h * k) // 2), fill=hl)
    return supersample(w, h, draw)


def outlined_text(text, size, fill, outline, stroke, pad=None):
    """Text with a thick outline and a small shadow, cropped to its extent."""
    f = font(size)
    pad = (pad if pad is not None else stroke + 6) * SCALE
    stroke *= SCALE
    box = ImageDraw.Draw(Image.new("RGBA", (1, 1))).textbbox((0, 0), text, font=f, stroke_width=stroke)
    w, h = box[2] - box[0] + 2 * pad, box[3] - box[1] + 2 * pad
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    d.text((pad - box[0], pad - box[1]), text, font=f, fill=fill, stroke_width=stroke, stroke_fill=outline)
    return shadow(im, radius=2, offset=(0, 3), alpha=120)


def mix(base, top, a):
    """The opaque colour of `top` laid at opacity a (0..1) over `base` (PIL replaces, not blends,
    when drawing on RGBA pictures)."""
    return tuple(round(b + (t - b) * a) for b, t in zip(base[:3], top[:3])) + (255,)
