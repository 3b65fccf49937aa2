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


def res(*parts):
    p = os.path.join(RES, *parts)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    return p


def font(size):
    path = FONT_BOLD if os.path.exists(FONT_BOLD) else FONT_FALLBACK
    return ImageFont.truetype(path, size)


def supersample(w, h, draw_fn, factor=4):
    """Draws at factor× and scales down, for smooth edges on shapes PIL draws aliased."""
    big = Image.new("RGBA", (w * factor, h * factor), (0, 0, 0, 0))
    draw_fn(big, ImageDraw.Draw(big), factor)
    return big.resize((w, h), Image.LANCZOS)


def shadow(im, radius=4, offset=(0, 4), alpha=110):
    """Adds a soft drop shadow under an RGBA picture (same size; content must leave a margin)."""
    a = im.split()[3].point(lambda v: v * alpha // 255)
    sh = Image.new("RGBA", im.size, (60, 30, 10, 0))
    sh.putalpha(a)
    sh = sh.filter(ImageFilter.GaussianBlur(radius))
    base = Image.new("RGBA", im.size, (0, 0, 0, 0))
    base.alpha_composite(sh, offset)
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
    pad = pad if pad is not None else stroke + 6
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
