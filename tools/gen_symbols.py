"""The 60 board symbols, the selection frames and the link effect frames: tex/symbol_tex."""
import io
import math

from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFilter

import atlas
import common

# Chosen for distinct silhouettes, not only colours: no apple/tomato, bread/baguette,
# pancake/waffle/burger stacks, drumstick pairs or bowls that differ only in content.
SYMBOLS = [
    (0x1F347, "grapes"), (0x1F348, "melon"), (0x1F349, "watermelon"), (0x1F37C, "baby bottle"),
    (0x1F34B, "lemon"), (0x1F34C, "banana"), (0x1F34D, "pineapple"), (0x1F34E, "red apple"),
    (0x1F350, "pear"), (0x1F9CB, "bubble tea"), (0x1F352, "cherries"), (0x1F353, "strawberry"),
    (0x1FAD0, "blueberries"), (0x1F95D, "kiwi"), (0x1F965, "coconut"), (0x1F951, "avocado"),
    (0x1F346, "eggplant"), (0x1F955, "carrot"), (0x1F33D, "corn"), (0x1F336, "hot pepper"),
    (0x1FAD1, "bell pepper"), (0x1F966, "broccoli"), (0x1F9C4, "garlic"), (0x1F344, "mushroom"),
    (0x1F95C, "peanuts"), (0x1F330, "chestnut"), (0x1FADB, "pea pod"), (0x1F35E, "bread"),
    (0x1F950, "croissant"), (0x1F968, "pretzel"), (0x1F379, "tropical drink"), (0x1F9C0, "cheese"),
    (0x1F356, "meat on bone"), (0x1F953, "bacon"), (0x1F354, "hamburger"), (0x1F35F, "fries"),
    (0x1F355, "pizza"), (0x1F32D, "hot dog"), (0x1F32E, "taco"), (0x1F980, "crab"),
    (0x1F373, "fried egg in pan"), (0x1F37F, "popcorn"), (0x1F359, "rice ball"), (0x1F363, "sushi"),
    (0x1F364, "fried shrimp"), (0x1F361, "dango"), (0x1F95F, "dumpling"), (0x1F957, "salad"),
    (0x1F961, "takeout box"), (0x1F366, "soft ice cream"), (0x1F369, "doughnut"), (0x1F36A, "cookie"),
    (0x1F382, "birthday cake"), (0x1F370, "shortcake"), (0x1F9C1, "cupcake"), (0x1F36B, "chocolate bar"),
    (0x1F36C, "candy"), (0x1F36D, "lollipop"), (0x1F36E, "custard"), (0x1F36F, "honey pot"),
]
assert len(SYMBOLS) == 60 and len({c for c, _ in SYMBOLS}) == 60

CELL = 128


def emoji_images():
    font = TTFont(common.EMOJI_FONT)
    cmap = font.getBestCmap()
    strike = font["CBDT"].strikeData[0]
    out = []
    for cp, name in SYMBOLS:
        glyph = strike[cmap[cp]]
        glyph.decompile()
        im = Image.open(io.BytesIO(glyph.imageData)).convert("RGBA")
        # bitmaps are 136 wide with the drawing inside x 4..132
        im = im.crop((4, 0, 132, 128))
        # shrink a little so the symbol sits inside its tile, with a thin dark rim that keeps
        # the silhouette readable on a light tile and in greyscale
        inner = im.resize((104, 104), Image.LANCZOS)
        canvas = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
        canvas.alpha_composite(inner, (12, 12))
        rim = canvas.split()[3].filter(ImageFilter.MaxFilter(5)).point(lambda v: 255 if v > 60 else v * 4)
        rim_im = Image.new("RGBA", canvas.size, (90, 50, 25, 0))
        rim_im.putalpha(rim.point(lambda v: v * 150 // 255))
        rim_im = rim_im.filter(ImageFilter.GaussianBlur(0.8))
        rim_im.alpha_composite(canvas)
        out.append(rim_im)
    return out


def tile(fill, border, glow=None):
    def draw(big, d, k):
        if glow:
            for i in range(6, 0, -1):
                a = int(40 + 25 * (6 - i))
                d.rounded_rectangle(((1 + i) * k, (1 + i) * k, (CELL - 2 - i) * k, (CELL - 2 - i) * k), 24 * k,
                                    outline=glow + (a,), width=2 * k)
        d.rounded_rectangle((6 * k, 8 * k, (CELL - 6) * k, (CELL - 3) * k), 20 * k, fill=(120, 70, 30, 70))
        d.rounded_rectangle((6 * k, 5 * k, (CELL - 6) * k, (CELL - 6) * k), 20 * k, fill=border)
        d.rounded_rectangle((11 * k, 10 * k, (CELL - 11) * k, (CELL - 11) * k), 16 * k, fill=fill)
        top = tuple(min(255, c + 18) for c in fill[:3]) + (255,)
        d.rounded_rectangle((14 * k, 13 * k, (CELL - 14) * k, 60 * k), 14 * k, fill=top)
    return common.supersample(CELL, CELL, draw)


def selection_brackets():
    """Four corner brackets drawn over a selected tile (the effect_frame layout shows them)."""
    def draw(big, d, k):
        c = common.ORANGE_DARK + (255,)
        w, L, m = 7 * k, 30 * k, 3 * k
        s = CELL * k - 1
        for x0, y0, dx, dy in ((m, m, 1, 1), (s - m, m, -1, 1), (m, s - m, 1, -1), (s - m, s - m, -1, -1)):
            d.line((x0, y0 + dy * w // 2, x0 + dx * L, y0 + dy * w // 2), fill=c, width=w)
            d.line((x0 + dx * w // 2, y0, x0 + dx * w // 2, y0 + dy * L), fill=c, width=w)
    return common.supersample(CELL, CELL, draw)


def effect_lines():
    """Nine frames of the link beam: it flares up, pulses and thins out (0.05 s each)."""
    frames = []
    W, H = 48, CELL
    widths = [6, 14, 22, 26, 24, 20, 14, 9, 4]
    alphas = [150, 230, 255, 255, 255, 235, 200, 150, 90]
    for i, (bw, a) in enumerate(zip(widths, alphas)):
        def draw(big, d, k, bw=bw, a=a, i=i):
            cx = W * k // 2
            # outer glow, warm core, white centre
            for r, col in ((bw + 10, (255, 170, 40, a // 4)), (bw + 5, (255, 190, 60, a // 2)),
                           (bw, (255, 220, 90, a)), (max(2, bw // 3), (255, 255, 240, a))):
                d.rounded_rectangle((cx - r * k // 2, 0, cx + r * k // 2, H * k - 1), r * k // 2, fill=col)
            # sparkles travelling along the beam
            for j in range(3):
                y = ((j * 43 + i * 14) % H) * k
                rr = (3 + (i + j) % 3) * k
                d.ellipse((cx - rr, y - rr, cx + rr, y + rr), fill=(255, 255, 255, a))
        im = common.supersample(W, H, draw)
        frames.append(im)
    return frames


def contact_sheet(symbols, path):
    cols, cell, gap = 10, 45, 6
    rows = (len(symbols) + cols - 1) // cols
    w = cols * (cell + gap) + gap
    h = rows * (cell + gap) + gap
    sheet = Image.new("RGB", (w * 2 + 20, h), (255, 246, 224))
    frame0 = tile(common.WHITE + (255,), (244, 214, 170, 255)).resize((cell, cell), Image.LANCZOS)
    for i, s in enumerate(symbols):
        x = gap + (i % cols) * (cell + gap)
        y = gap + (i // cols) * (cell + gap)
        small = s.resize((cell, cell), Image.LANCZOS)
        sheet.paste(frame0, (x, y), frame0)
        sheet.paste(small, (x, y), small)
    grey = sheet.crop((0, 0, w, h)).convert("L").convert("RGB")
    sheet.paste(grey, (w + 20, 0))
    sheet.save(path, optimize=True)


def main():
    symbols = emoji_images()
    frames = [("f%02d.png" % i, im) for i, im in enumerate(symbols)]
    frames.append(("frame0.png", tile(common.WHITE + (255,), (244, 214, 170, 255))))
    frames.append(("frame1.png", tile((255, 244, 190, 255), common.ORANGE + (255,), glow=common.GOLD)))
    frames.append(("frame_select.png", selection_brackets()))
    frames += [("effect_line_%d.png" % i, im) for i, im in enumerate(effect_lines())]
    atlas.build(common.res("tex"), "symbol_tex", frames)
    import os
    os.makedirs(common.DOCS_ART, exist_ok=True)
    contact_sheet(symbols, common.os.path.join(common.DOCS_ART, "symbols_45px.png"))


if __name__ == "__main__":
    main()
