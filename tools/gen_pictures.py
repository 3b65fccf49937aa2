"""Backgrounds, the icon advertisement picture and the digit atlases of the number labels."""
import math
import random

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import common
import gen_symbols

# Backgrounds are stretched to the whole screen; this size sits between the narrowest and the
# tallest portrait screens, so neither stretch is large.
BG_W, BG_H = 540, 1000


def sky(top, bottom):
    S = common.SCALE
    t = np.linspace(0, 1, BG_H * S)[:, None, None]
    g = np.array(top) * (1 - t) + np.array(bottom) * t
    return Image.fromarray((g * np.ones((BG_H * S, BG_W * S, 1))).astype(np.uint8), "RGB").convert("RGBA")


def scaled(points):
    S = common.SCALE
    return [(x * S, y * S) for x, y in points]


def hills(im, colours):
    d = ImageDraw.Draw(im)
    for i, (col, base, amp, ph) in enumerate(colours):
        pts = [(0, BG_H)]
        for x in range(0, BG_W + 10, 10 // common.SCALE):
            pts.append((x, base + amp * math.sin(x / BG_W * math.pi * 2 * (1 + i * 0.4) + ph)))
        pts.append((BG_W, BG_H))
        d.polygon(scaled(pts), fill=col)


def fruit_pattern(im, symbols, count, size, alpha, seed):
    rnd = random.Random(seed)
    for i in range(count):
        s = symbols[rnd.randrange(len(symbols))].resize((size * common.SCALE, size * common.SCALE),
                                                        Image.LANCZOS).rotate(rnd.uniform(-25, 25))
        a = s.split()[3].point(lambda v: v * alpha // 255)
        s.putalpha(a)
        x = int((i % 4) * BG_W / 4 + rnd.uniform(0, BG_W / 4 - size))
        y = int((i // 4) * BG_H / math.ceil(count / 4) + rnd.uniform(0, 40))
        im.alpha_composite(s, (x * common.SCALE, y * common.SCALE))


def clouds(im, seed):
    rnd = random.Random(seed)
    layer = Image.new("RGBA", im.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for _ in range(5):
        cx, cy = rnd.uniform(0, BG_W), rnd.uniform(60, 420)
        for j in range(5):
            r = rnd.uniform(26, 46)
            ox = (j - 2) * 30
            S = common.SCALE
            d.ellipse(((cx + ox - r) * S, (cy - r * 0.8) * S, (cx + ox + r) * S, (cy + r * 0.8) * S),
                      fill=(255, 255, 255, 200))
    im.alpha_composite(layer.filter(ImageFilter.GaussianBlur(3 * common.SCALE)))


def background_main(symbols):
    im = sky((150, 214, 246), (214, 240, 250))
    # soft diagonal stripes, quiet behind the board
    layer = Image.new("RGBA", im.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for x in range(-BG_H, BG_W, 70):
        d.polygon(scaled([(x, 0), (x + 35, 0), (x + 35 + BG_H, BG_H), (x + BG_H, BG_H)]), fill=(255, 255, 255, 28))
    im.alpha_composite(layer)
    fruit_pattern(im, symbols, 20, 64, 40, 3)
    hills(im, [((150, 210, 110, 255), BG_H - 90, 14, 0.5), ((120, 190, 90, 255), BG_H - 50, 10, 2.0)])
    return im.convert("RGB")


def background_menu(symbols):
    im = sky((100, 190, 240), (200, 236, 250))
    # sun rays from the top centre
    layer = Image.new("RGBA", im.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    cx, cy = BG_W / 2, 200
    for i in range(16):
        a0, a1 = math.radians(i * 22.5), math.radians(i * 22.5 + 11)
        d.polygon(scaled([(cx, cy), (cx + 1400 * math.cos(a0), cy + 1400 * math.sin(a0)),
                          (cx + 1400 * math.cos(a1), cy + 1400 * math.sin(a1))]), fill=(255, 255, 255, 34))
    im.alpha_composite(layer)
    clouds(im, 7)
    fruit_pattern(im, symbols, 16, 90, 70, 11)
    hills(im, [((160, 218, 110, 255), BG_H - 200, 26, 0.2), ((120, 196, 84, 255), BG_H - 130, 20, 1.7),
               ((96, 176, 70, 255), BG_H - 70, 14, 3.1)])
    return im.convert("RGB")


def ad_icon(symbols):
    def draw(big, d, k):
        d.rounded_rectangle((4 * k, 8 * k, 124 * k, 126 * k), 28 * k, fill=(80, 40, 10, 90))
        d.rounded_rectangle((4 * k, 2 * k, 124 * k, 120 * k), 28 * k, fill=(255, 255, 255, 255))
        d.rounded_rectangle((10 * k, 8 * k, 118 * k, 114 * k), 22 * k, fill=common.ORANGE + (255,))
    im = common.supersample(128, 128, draw)
    fruit = symbols[10].resize((84, 84), Image.LANCZOS)
    im.alpha_composite(fruit, (22, 16))
    return im


def digits(path, cell_w, cell_h, top, bottom, outline):
    """Ten glyphs 0..9 in cells of cell_w x cell_h, first cell the character 48."""
    size = int(cell_h * 0.92)
    stroke = max(2, cell_h // 12)
    f = common.font(size)
    sheet = Image.new("RGBA", (cell_w * 10, cell_h), (0, 0, 0, 0))
    probe = ImageDraw.Draw(Image.new("RGBA", (1, 1)))
    boxes = [probe.textbbox((0, 0), str(i), font=f, stroke_width=stroke) for i in range(10)]
    # one scale and one baseline for all ten, so the digits of a number line up
    y0, y1 = min(b[1] for b in boxes), max(b[3] for b in boxes)
    h = y1 - y0
    scale = min(1.0, (cell_w - 2) / max(b[2] - b[0] for b in boxes), (cell_h - 4) / h)
    for i in range(10):
        ch = str(i)
        cell = Image.new("RGBA", (cell_w, cell_h), (0, 0, 0, 0))
        box = boxes[i]
        w = box[2] - box[0]
        tmp = Image.new("RGBA", (w + 4, h + 4), (0, 0, 0, 0))
        td = ImageDraw.Draw(tmp)
        td.text((2 - box[0], 2 - y0), ch, font=f, fill=top + (255,), stroke_width=stroke, stroke_fill=outline + (255,))
        # warmer lower half of the fill
        arr = np.array(tmp).astype(float)
        rows = np.linspace(0, 1, tmp.height)[:, None]
        fillmask = (np.abs(arr[..., :3] - np.array(top)).sum(-1) < 40)
        for c in range(3):
            arr[..., c] = np.where(fillmask, top[c] * (1 - rows) + bottom[c] * rows, arr[..., c])
        tmp = Image.fromarray(arr.astype(np.uint8), "RGBA")
        if scale < 1:
            tmp = tmp.resize((max(1, round(tmp.width * scale)), max(1, round(tmp.height * scale))), Image.LANCZOS)
        cell.alpha_composite(tmp, ((cell_w - tmp.width) // 2, (cell_h - tmp.height) // 2))
        sheet.alpha_composite(cell, (i * cell_w, 0))
    sheet.save(path, optimize=True)


def main():
    symbols = gen_symbols.emoji_images()
    background_main(symbols).save(common.res("background", "background_main.jpg"), quality=84, optimize=True)
    background_menu(symbols).save(common.res("background", "background_menu.jpg"), quality=84, optimize=True)
    # Twice the size for screens that stretch it over more than 1.5 pixels a unit: the menu's
    # clouds would otherwise come out soft there. The game's background, quiet stripes behind
    # the board, keeps one size: its twin would cost 6 MB of texture for little to see.
    common.SCALE = 2
    background_menu(symbols).save(common.twice_res("background", "background_menu.jpg"), quality=84, optimize=True)
    common.SCALE = 1
    common.list_twins(["background/background_menu.jpg"])
    ad_icon(symbols).save(common.res("pic", "ad_icon.png"), optimize=True)
    brown = (110, 50, 15)
    digits(common.res("number", "number_score.png"), 38, 64, (255, 250, 170), (255, 170, 30), brown)
    digits(common.res("number", "number_level.png"), 26, 33, (255, 255, 255), (230, 240, 255), (30, 90, 150))
    digits(common.res("number", "number_level_little.png"), 22, 28, (255, 255, 255), (230, 240, 255), (30, 90, 150))
    digits(common.res("number", "number_target.png"), 43, 52, (220, 255, 180), (110, 200, 70), (30, 90, 20))


if __name__ == "__main__":
    main()
